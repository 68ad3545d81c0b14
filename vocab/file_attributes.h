#pragma once
// The attributes that lock a file: its mode word and its flag word, where
// the user-immutable flag has the value 2. A file is locked when its owner
// may not write it (octal 0200 clear) or it is immutable. File operations
// read them before renaming or moving a file, clear the lock for the
// operation when allowed, and put them back on the file under its new name
// (or its old one, when the operation failed).
//
// The immutable flag is the file system's immutable attribute, read and set
// through the inode-flags ioctl where the file system has one (setting it
// needs CAP_LINUX_IMMUTABLE); elsewhere the flag word is 0 and only the mode
// locks a file. A symbolic link is read as itself, never followed, and its
// target is never changed through it.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The user-immutable bit of the flag word.
constexpr int kmo_flag_user_immutable = 2;

struct file_attrs_t {
  quint32 mode = 0;   // mode word (type and permission bits); 0: not read
  quint32 flags = 0;  // flag word: user flags low 16 bits, system flags high

  bool locked() const { return (mode & 0200) == 0 || (flags & kmo_flag_user_immutable) != 0; }
};

// Reads the attributes of path without following a link. On failure the
// record is left as it was. True when read.
bool getFileAttrs(file_attrs_t& attrs, const QString& path);
// Clears every flag of the file, then gives it mode 0666. A symbolic link
// is left alone. True when both changes were made.
bool unlockFile(const QString& path);
// Puts saved attributes back: the permission bits when `mode` is not 0,
// then the user flags (low 16 bits) when `flags` is not 0. A record that
// was never read changes nothing; a symbolic link is left alone.
bool restoreFileAttrs(const file_attrs_t& attrs, const QString& path);

// The mode word and flag word of path as ints (the lock state of the file
// list's entries). Outputs stay as they were when the path cannot be read.
void read_file_mode_flags(int& mode, int& flags, const QString& path);

// Reads the flag word of a regular file given by its local 8-bit path into
// `flags`; false when it has none that can be read.
using file_flags_reader_t = bool (*)(const QByteArray& nativePath, int& flags);
// Sets the flag word of a regular file; false when it cannot.
using file_flags_writer_t = bool (*)(const QByteArray& nativePath, int flags);

// Replace the reader and writer of the flag word and answer the previous
// ones (null restores the file system's). Setting the immutable flag needs
// administrator rights, so tests put their own in place.
file_flags_reader_t set_file_flags_reader(file_flags_reader_t reader);
file_flags_writer_t set_file_flags_writer(file_flags_writer_t writer);
