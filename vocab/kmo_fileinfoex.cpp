/*
 * Adds a lock state to a listed file's information, read once during construction.
 */
#include "vocab/kmo_fileinfoex.h"

#include "vocab/file_attr.h"

KMO_FileInfoEx::KMO_FileInfoEx(const QFileInfo& file, bool readAttributes) : QFileInfo(file) {
  if (readAttributes && !file.fileName().isEmpty()) locked = file_attr_t::read(file.filePath()).locked();
}
