#pragma once
// Bar files that differ byte for byte, for the file-operation runs that
// check where each file went.
#include <QDir>
#include <QMap>
#include <QString>
#include <QStringList>

#include "tests/support/decode/file_bytes.h"
#include "tests/support/rawlib/colour_bar_dng.h"

namespace kmo::test {

// Writes "01.dng" to "0<count>.dng" into `folder`, each of its own width;
// their bytes by name, empty when one could not be written.
inline QMap<QString, QByteArray> writeDistinctBarFiles(const QString& folder, int count) {
  QMap<QString, QByteArray> bytes;
  for (int i = 1; i <= count; ++i) {
    ColourBarLayout bars;
    bars.width = 240 + 16 * i;
    bars.height = 160;
    const QString name = QStringLiteral("0%1.dng").arg(i);
    if (!writeColourBarDng(QDir(folder).filePath(name).toStdString(), bars)) return {};
    bytes[name] = readBytes(QDir(folder).filePath(name));
  }
  return bytes;
}

// The raw files of `folder`, by name.
inline QStringList rawFilesIn(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("*.dng")}, QDir::Files, QDir::Name);
}

}  // namespace kmo::test
