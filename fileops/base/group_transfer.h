#pragma once
// Copying or moving a file group (a main file with its companions) into a
// destination folder as a unit: every member first goes under a temporary
// name into the destination, is verified, and only then do all of them take
// their final names. A failure puts things back, so a group ends complete at
// the destination or not there at all, and no source file is ever removed
// before its copy has been synced, verified and named. The temporary names
// are hidden, and a journal beside them says where everything goes, so that
// what a killed run leaves is put right when the folder is next swept
// (fileops/base/transfer_debris.h). The files a Replace takes the place of
// are kept aside under hidden names, named in the answered pairs, for the
// undo to bring back.
#include <QList>
#include <QString>
#include <QStringList>

#include "vocab/kmo_undo_filepair.h"

// The error word of copyOrMoveFileGroup.
enum : int {
  KMO_TRANSFER_DONE = 1,            // complete, or a group without members
  KMO_TRANSFER_TEMP_FAILED = 2,     // a member did not reach its temporary name; undone
  KMO_TRANSFER_REPLACE_FAILED = 4,  // a file to be replaced could not be set aside
  KMO_TRANSFER_FINAL_FAILED = 8,    // a temporary file did not take its final name
  KMO_TRANSFER_VERIFY_FAILED = 0x10,  // with 2: a copy differed from its source; removed
  KMO_TRANSFER_SOURCE_KEPT = 0x20,  // with 2: a source copied across file systems could not be removed
  KMO_TRANSFER_DISK_FULL = 0x40,    // with 2: the destination had no room (or the quota was used up)
};
// The bit of the overwrite answer that asks to replace existing files.
constexpr unsigned kmo_answer_replace = 4;

// The reason shown for an error word: the first bit set among 0x10, 0x40,
// 2, 4, 8 and 0x20; empty for none.
QString kmo_transfer_error_text(int error);

// Copies (move false) or moves the group `pairs` (from: the existing file,
// to: its final path in `destination`) and answers the pairs completed,
// empty when the group was rolled back; a pair whose `to` replaced a file
// names in `replaced` where that file is kept aside. `answer` is the overwrite answer
// word (only Replace is used); `verify` compares checksums of what was
// copied; `allowLocked` lets locked files be moved. `error` receives the
// error word.
QList<KMO_Undo_filePair> copyOrMoveFileGroup(const QList<KMO_Undo_filePair>& pairs, const QString& destination,
                                             bool move, unsigned answer, bool verify, bool allowLocked, int* error);

// True when file and folder lie on the same file system, or when that
// cannot be told. Probes the folder with a file ".kmo.writecheck".
bool checkSameFS(const QString& file, const QString& folder);

// The Base64 text of the file's MD5 digest; "error" when it cannot be read.
QString fileMD5Base64(const QString& path);

// The eight-character temporary base name of a group for a process id,
// before any collision is stepped over, and the candidate after `name`.
QString kmo_transfer_temp_start(qint64 pid);
QString kmo_transfer_temp_next(const QString& name);
// The first candidate from `start` under which none of this process's
// transfer files exists in `folder`: the temporary names for the suffixes,
// the set-aside names of the files `replacedNames` and the journal.
QString kmo_transfer_temp_name(const QString& folder, const QStringList& suffixes, const QStringList& replacedNames,
                               const QString& start);
