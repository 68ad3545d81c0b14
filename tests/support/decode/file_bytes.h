#pragma once
// Writes test bytes to a file (a temporary folder's), returning its path.
#include <QFile>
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

}  // namespace kmo::test
