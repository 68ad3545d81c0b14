#pragma once
// A file group of a copy or move: the image with its paired image, their
// XMP sidecars, their processing-settings sidecars and the companion files
// configured for the image's suffix, all named after the image's base name
// in its folder. Only files that exist and can be read are members, and a
// file reached by two suffixes is a member once.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "vocab/kmo_undo_filepair.h"

struct copy_move_group_inputs_t {
  QString path;    // the image as the thumbnail list names it
  QString paired;  // its paired image, or empty
  QStringList companionSuffixes;
  // The existing sidecar of an image, or empty; null when sidecars do not
  // travel ("UseXMP" off).
  std::function<QString(const QString& image)> sidecar;
  bool writeRpps = false;
  // The canonical path of an existing readable file, empty for any other
  // path. Null: asked of the file system.
  std::function<QString(const QString& path)> canonicalFile;
};

struct copy_move_group_t {
  QString baseName;          // the image's name without its last suffix
  QString folder;            // the image's canonical folder
  QStringList suffixes;      // every suffix tried, in order
  QStringList presentSuffixes;  // the suffixes of the members, in member order
  QList<KMO_Undo_filePair> pairs;  // from the member, to its name in the destination, kind -1
  QString sidecar;           // the image's own sidecar, when it travels
};

copy_move_group_t buildCopyMoveGroup(const copy_move_group_inputs_t& in, const QString& destination);

// The pairs of a group renamed to `newBase` in the destination, in member order.
void renameGroupTargets(copy_move_group_t& group, const QString& destination, const QString& newBase);

// The text after the last dot of a file name (empty without one).
QString fileSuffixOf(const QString& path);
