#pragma once
// The files of one rename and the rules it follows: a main file with the
// companions that keep its base name, the parsed pattern with its conflict
// policy and sequence counter, and the outcome of renaming one file.
#include <QList>
#include <QString>
#include <QStringList>

#include "vocab/kmo_fileinfoex.h"
#include "vocab/rename_tokens.h"

// Kinds of companion file.
enum : int {
  RENAME_PAIRED_IMAGE = 1,  // the JPEG or HEIF of a RAW+JPEG pair
  RENAME_XMP_SIDECAR = 2,
  RENAME_OTHER_FILE = 3,  // additional suffixes, processing-settings sidecar
};

struct rename_assoc_t {
  QFileInfo file;
  // Everything after the common base name and its point ("JPG", "xmp",
  // "NEF.rpps"); the new name is the new base name, a point and this.
  QString suffix;
  int kind = RENAME_OTHER_FILE;
};

struct rename_source_t {
  KMO_FileInfoEx file;
  QList<rename_assoc_t> associated;  // in the order they are renamed
  // The suffixes of companions the file does not have but would take over
  // under a new name: its sidecar's, when it has none. A file of such a name
  // beside the new name belongs to another image: a name conflict.
  QStringList adoptedSuffixes;
};

// Outcomes of renaming one source.
enum : int {
  RENAME_SAME_NAME = 0,
  RENAME_DONE = 1,
  RENAME_CONFLICT = 2,
  RENAME_FAILED = 8,
};

struct rename_error_t {
  // Conflict: the path of the group's file whose new name is taken.
  // Failure: the path of the file that was not renamed.
  QString source;
  // Conflict: the file name that is taken. Failure: the path it was to get.
  QString target;
  int code = RENAME_DONE;
};

// Conflict policy bits.
enum : int {
  RENAME_POLICY_GO_ON = 1,     // go on after a conflict ("Skip")
  RENAME_POLICY_NUMBERED = 2,  // try the suffixes -(1) to -(99)
};

struct rename_ruleset_t {
  QString pattern;  // the text the tokens were parsed from
  QList<rename_token_t> tokens;
  int policy = RENAME_POLICY_GO_ON;
  int sequence = 1;  // read and advanced for every file

  bool usesSequence() const;
  bool usesShotTime() const;
};

// The non-empty suffix of each companion, in order.
QStringList associatedSuffixes(const rename_source_t& source);
