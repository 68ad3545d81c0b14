#pragma once
// Replacing a small file without ever leaving it half written: the new
// content goes to a temporary file in the same folder, is synced to the disk,
// gets the old file's mode (and owner, where allowed) and then takes the
// file's name in one rename. A
// symbolic link keeps pointing where it did: its target is replaced. An
// existing file that is not writable (no write permission for anyone, or
// none for this process) is left alone. Only a folder that cannot take a new
// file makes the write fall back to rewriting the file in place. Every call
// goes through kmo_file_io().
#include <sys/types.h>

#include <QByteArray>
#include <QString>

struct safe_write_result_t {
  // The step that failed, or Written.
  enum stage_t { Written, NotWritable, Open, Write, Sync, Mode, Close, Rename };
  stage_t stage = Written;
  int error = 0;         // errno of the failing call
  qint64 written = 0;    // bytes written before a failure
  bool inPlace = false;  // the file was rewritten in place
  bool ok() const { return stage == Written; }
};

// Writes data as the whole content of path; a new file gets `newMode`
// (less the process's umask).
safe_write_result_t kmo_safe_write_file(const QString& path, const QByteArray& data, mode_t newMode = 0664);
