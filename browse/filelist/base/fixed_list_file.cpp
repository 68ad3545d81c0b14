/*
 * Turns the bytes of a list file into the image files it names, and picks the order to show them
 * in. The bytes become clean lines first; each line is then made a path, tested by suffix and on
 * disk, and counted against the limits. Nothing is kept between calls, as results travel in return
 * values and the folder set.
 */
#include "browse/filelist/base/fixed_list_file.h"

#include <QDir>
#include <QTextStream>

#include <algorithm>

kmo_browse_limits_t kmo_browse_limits_t::fromSettings(int folderMode, int folderCount, int fileMode, int fileCount) {
  kmo_browse_limits_t l;
  l.folderOn = folderMode > 0;
  l.folderCount = std::clamp(folderCount, 0, 999999);
  l.fileOn = fileMode > 0;
  l.fileCount = std::clamp(fileCount, 0, 999999);
  return l;
}

QStringList listFileLines(const QByteArray& bytes) {
  QByteArray copy(bytes);
  QTextStream stream(&copy, QIODevice::ReadOnly);
  stream.setCodec("UTF-8");
  stream.setAutoDetectUnicode(true);
  QStringList lines;
  while (!stream.atEnd()) {
    QString line = stream.readLine();
    // readLine takes off LF or CR LF itself; from CR CR LF one CR stays, and this removes it
    // before the test for an empty line.
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (line.isEmpty()) continue;
    lines << QDir::fromNativeSeparators(line);
  }
  return lines;
}

void addBrowsedFolder(QSet<QString>& folders, const QString& folder) {
  const QString lower = folder.toLower();
  folders.insert(lower);
  if (!lower.endsWith(QLatin1Char('/'))) folders.insert(lower + QLatin1Char('/'));
}

namespace {

QFileInfo listedFile(const QString& line, const QString& listFolder) {
  if (QDir::isAbsolutePath(line) || listFolder.isEmpty()) return QFileInfo(line);
  return QFileInfo(QDir::cleanPath(listFolder + QLatin1Char('/') + line));
}

// A folder usually adds two entries to the set, so with a folderCount of 3 the files of "/a" give
// 2 and go on, and the first file in "/b" gives 4 and stops.
bool limitReached(const kmo_resolved_list_t& r, const kmo_browse_limits_t& limits) {
  if (limits.fileOn && r.files.size() >= limits.fileCount) return true;
  return limits.folderOn && r.folders.size() >= limits.folderCount;
}

}  // namespace

kmo_resolved_list_t resolveFixedList(const QStringList& lines, const QString& listFolder,
                                     const QSet<QString>& knownExtLower, const kmo_browse_limits_t& limits) {
  kmo_resolved_list_t r;
  for (const QString& line : lines) {
    const QFileInfo file = listedFile(line, listFolder);
    if (!knownExtLower.contains(file.suffix().toLower())) continue;
    if (file.exists() && file.isReadable()) {
      addBrowsedFolder(r.folders, file.path());
      r.files << file;
    }
    if (limitReached(r, limits)) break;
  }
  return r;
}

// Listed order overrides the path setting: (0, 1) gives 2, (1, 1) gives 1 and (1, 0) gives 0.
unsigned fixedListSortCode(int fixedListSortMode, int fullPathSort) {
  if (fixedListSortMode <= 0) return 2;
  return fullPathSort > 0 ? 1 : 0;
}
