#pragma once
// What the random-action run checks on disk after a step: the photo
// folder's tree (every file's name and content hash) before and after, held
// against what the program reports it did: the undo stack's newest record
// (a copy, move, reject or rename puts its files where its pairs say; an
// undo puts them back as they were), the XMP writes (the sidecar of the
// file the program says it rated holds that rating, and no other file's
// sidecar changed), and nothing else changed.
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

#include "tests/support/program_run.h"
#include "vocab/kmo_undo_record.h"

namespace kmo::test::random_run {

struct file_state_t {
  qint64 size = 0;
  qint64 modifiedNs = 0;
  QByteArray hash;
};

// Absolute path (as the program names it) to the file's state.
using tree_t = QMap<QString, file_state_t>;

// Reads a folder tree, hashing only files whose size or time changed since
// the last read.
class TreeReader {
 public:
  // The tree under `folder` as seen through `through` (a prefix such as
  // "/proc/PID/root" that reaches another mount namespace; empty: this
  // one's), keyed by the paths under `folder` itself.
  tree_t read(const QString& folder, const QString& through = QString());
  // Adds to `tree` the state of `path` (read through `through`) when it is
  // a file: for the files of a record that lie outside the folder read.
  void add(tree_t& tree, const QString& path, const QString& through = QString());

 private:
  QHash<QString, file_state_t> known_;
};

// The candidates for the XMP of `image`: its sidecars under the naming
// schemes the program writes ("name.xmp", "name.ext.xmp", either case), and
// a JPEG itself, which takes its XMP inside.
QStringList xmpHolders(const QString& image);

// The rating a file's XMP holds (xmp:Rating as an attribute or an
// element); -99 when it holds none.
int ratingIn(const QString& path);

// The step's facts, before and after.
struct step_facts_t {
  tree_t before;
  tree_t after;
  ProgramRun::undo_top_t undoBefore;
  ProgramRun::undo_top_t undoAfter;
  std::vector<ProgramRun::xmp_write_t> writes;
  // The log lines the step wrote.
  QStringList log;
  // Paths another process changed during the step, and folders whose
  // whole content it did (a volume that came or went).
  QStringList outside;
  QStringList outsidePrefixes;
  // The prefix the files are read through (TreeReader::read).
  QString through;
  // The folder the trees were read from: files outside it (a record's
  // files elsewhere) count only for the records that name them.
  QString root;
};

// Follows the program's undo stack with the trees its records left, and
// checks each step against it.
class DiskChecker {
 public:
  // The faults of the step: empty when the tree changed as reported.
  QStringList check(const step_facts_t& facts);
  // The program started again (its undo stack is empty) or something else
  // than the program changed the tree: what was known is forgotten.
  void forget() { shadow_.clear(); }
  // Paths that another process changed: records that hold them are not
  // held against their trees.
  void taint(const QStringList& paths);

  int recordsChecked() const { return recordsChecked_; }
  int undosChecked() const { return undosChecked_; }
  int ratingsChecked() const { return ratingsChecked_; }

 private:
  struct shadow_t {
    ProgramRun::undo_top_t record;
    // The record's files as they were before it ran (absent: not there).
    tree_t before;
    bool known = true;
  };
  QStringList checkRecord(const shadow_t& pushed, const step_facts_t& facts, QSet<QString>& explained);
  QStringList checkUndo(const shadow_t& undone, const step_facts_t& facts, QSet<QString>& explained);
  QStringList checkWrites(const step_facts_t& facts, QSet<QString>& explained);

  QList<shadow_t> shadow_;
  // The files XMP writes went to since the last record was pushed or undone.
  QSet<QString> writtenSinceRecord_;
  int recordsChecked_ = 0;
  int undosChecked_ = 0;
  int ratingsChecked_ = 0;
};

}  // namespace kmo::test::random_run
