#pragma once
// The mode word and file flags read for one file: the source of its lock
// state.
#include "vocab/file_attributes.h"

struct file_attr_t {
  int mode = 0;   // 0 when unreadable
  int flags = 0;  // 0 when unreadable

  // Locked when the owner may not write (octal 0200 clear) or the file is
  // immutable; a file whose attributes could not be read counts as locked.
  int locked() const { return ((mode & 0200) == 0 || (flags & kmo_flag_user_immutable) != 0) ? 1 : 0; }

  static file_attr_t read(const QString& path) {
    file_attr_t a;
    read_file_mode_flags(a.mode, a.flags, path);
    return a;
  }
};
