#pragma once
// The attributes of a file that decide whether it may be changed: its mode
// word and its file flags, where the user-immutable flag has the value 2.
#include <QByteArray>
#include <QString>

// The user-immutable bit of the file flags.
constexpr int kmo_flag_user_immutable = 2;

// Reads the mode word and the file flags of a path. On success stores the
// mode (file type and permission bits) and the flags; a file system without
// such flags gives 0. When the path cannot be read, both outputs stay as
// they were, so a caller that starts both at 0 sees 0 for a missing file.
void read_file_mode_flags(int& mode, int& flags, const QString& path);

// Reads the file flags of a regular file given by its local 8-bit path into
// `flags`; false when it has none that can be read.
using file_flags_reader_t = bool (*)(const QByteArray& nativePath, int& flags);

// Replaces the reader of the file flags and returns the previous one. The
// immutable flag can only be set with administrator rights, so tests put a
// reader of their own in its place.
file_flags_reader_t set_file_flags_reader(file_flags_reader_t reader);
