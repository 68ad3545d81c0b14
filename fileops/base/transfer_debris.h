#pragma once
// The files a group transfer makes in a destination folder besides the
// copies, and what becomes of them when the process that made them is gone.
//
// Every name starts with a point, so listings never show them, and carries
// the token of the process that made it (its id and start time), so that
// the files of a running process are never touched by another:
//   .kmo-part.TOKEN.BASE.SUFFIX      a member under its temporary name
//   .kmo-replaced.TOKEN.BASE.NAME    the file NAME a Replace set aside, kept
//                                    until the undo of the copy or move can
//                                    no longer run
//   .kmo-journal.TOKEN.BASE          what the group's members are and where
//                                    they go, written before anything moves;
//   .kmo-commit.TOKEN.BASE           the same once every member is in place
//                                    and the final names are being given
//
// A folder is swept when it is opened or written: the journals of a process
// that no longer runs are played to their end (before the commit every
// member goes back where it was; after it every member takes its final
// name), the replaced files it kept are deleted, and so are the temporary
// files the safe file write leaves (".NAME.XXXXXXXX.tmp") when they were
// last written before this process started.
#include <QList>
#include <QString>

struct KMO_Undo_record;

// This process's token.
QString kmo_transfer_owner_token();
// Whether the process a token names still runs (this process included).
bool kmo_transfer_owner_runs(const QString& token);

// The names of this process's transfer files for a group of temporary
// base `base`.
QString kmo_transfer_part_name(const QString& base, const QString& suffix);
QString kmo_transfer_replaced_name(const QString& base, const QString& fileName);
QString kmo_transfer_journal_name(const QString& base, bool committed);

// One member of a group as its journal records it.
struct kmo_transfer_entry_t {
  bool copy = true;  // the temporary file is a copy (the source stays until the end)
  QString from;
  QString temp;
  QString to;
  QString aside;  // where the file it replaces is set aside; empty when none
};

// Writes the journal `path`; one that replaces an earlier journal goes
// through a new file that takes its name, so a reader sees the old or the
// new one whole. False with errno set.
bool kmo_write_transfer_journal(const QString& path, const QList<kmo_transfer_entry_t>& entries);
// Reads a journal; false when it is missing or incomplete.
bool kmo_read_transfer_journal(const QString& path, QList<kmo_transfer_entry_t>& entries);

// What a sweep did.
struct kmo_sweep_report_t {
  int restored = 0;   // files given back their names (sources, replaced files)
  int completed = 0;  // files given their final names
  int removed = 0;    // temporary copies, set-aside files and journals deleted
  int kept = 0;       // files left under their temporary names: no way back was found
  bool any() const { return restored + completed + removed + kept > 0; }
};
// Sweeps `folder` of what a process that no longer runs left there; logs
// a line for every file it touches.
kmo_sweep_report_t kmo_sweep_transfer_debris(const QString& folder);

// Deletes the replaced files the record keeps aside: its undo can no longer
// run.
void kmo_discard_replaced_files(const KMO_Undo_record& record);
// Gives a set-aside file its name `to` back, or, when `to` is taken, the
// first free "NAME-(n).SUFFIX" beside it; answers the path it took, empty
// when it could not be renamed.
QString kmo_restore_replaced_file(const QString& aside, const QString& to);
