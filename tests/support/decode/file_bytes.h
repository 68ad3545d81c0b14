#pragma once
// Writes test bytes to a file (a temporary folder's), returning its path
// (empty on failure), reads a file back, gives its permission bits, and
// makes reproducible noise to fill a damaged file with.
#include <sys/stat.h>

#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <cstdint>
#include <vector>

namespace kmo::test {

inline QString writeBytes(const QString& path, const std::vector<uint8_t>& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return QString();
  file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
  return path;
}

inline QString writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return QString();
  return path;
}

// The whole content of a file; empty when it cannot be read.
inline QByteArray readBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The permission bits of a path (of a link itself, not its target); 0 when
// it does not exist.
inline mode_t modeOf(const QString& path) {
  struct stat st;
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// `size` random bytes, the same for the same seed.
inline QByteArray randomBytes(int size, quint32 seed) {
  QRandomGenerator generator(seed);
  QByteArray bytes(size, '\0');
  for (char& c : bytes) c = char(generator.bounded(256));
  return bytes;
}

}  // namespace kmo::test
