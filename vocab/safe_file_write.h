#pragma once
// Replacing a small file without ever leaving it half written: the new
// content goes to a temporary file in the same folder, is synced to the disk,
// gets the old file's mode (and owner, where allowed) and then takes the
// file's name in one rename. A
// symbolic link keeps pointing where it did: its target is replaced. An
// existing file that is not writable (no write permission for anyone, or
// none for this process) is left alone. Whatever fails (a full disk, a
// used-up quota, no descriptor left …), the old file stays byte for byte as
// it was. Only a folder that refuses new files (no write permission on it,
// a name it will not take) while the file itself is writable makes the
// write rewrite the file in place; room for the new content is then made
// before the first old byte is overwritten, and the old bytes are put back
// when the new ones still do not go in. Every call goes through
// kmo_file_io().
#include <sys/types.h>

#include <QByteArray>
#include <QString>

// Whether an errno value says that the disk or the user's quota is full.
bool kmo_disk_full_error(int error);

struct safe_write_result_t {
  // The step that failed, or Written.
  enum stage_t { Written, NotWritable, Open, Write, Sync, Mode, Close, Rename };
  stage_t stage = Written;
  int error = 0;         // errno of the failing call
  qint64 written = 0;    // bytes written before a failure
  bool inPlace = false;  // the file was rewritten in place
  bool ok() const { return stage == Written; }
  // The write failed because the disk (or the user's quota on it) is full.
  bool diskFull() const { return !ok() && kmo_disk_full_error(error); }
};

// Writes data as the whole content of path; a new file gets `newMode`
// (less the process's umask).
safe_write_result_t kmo_safe_write_file(const QString& path, const QByteArray& data, mode_t newMode = 0664);
