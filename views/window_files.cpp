/*
 * Answers which file a window shows by asking the host on each call, so no path is cached here.
 * dragFilenameIcon relies on dragFilename and thus shares its fallback to the selected thumbnail.
 */
#include "views/window_files.h"

namespace {

constexpr int kSecondaryWindows = 3;

}  // namespace

QString KMO_WindowFiles::dragFilename(int window) {
  if (window == -1) {
    const QString file = host_.currentFile();
    if (file.isEmpty() && host_.gridWithoutRawRead()) return host_.selectedThumbnailFile();
    return file;
  }
  if (window >= 0 && window < kSecondaryWindows) return host_.secondaryFile(window);
  return QString();
}

QPixmap KMO_WindowFiles::dragFilenameIcon(int window) {
  const QString path = dragFilename(window);
  if (path.isEmpty() || !host_.listed(path)) return QPixmap();
  const QVariant picture = host_.dragPicture(path);
  return picture.canConvert<QPixmap>() ? picture.value<QPixmap>() : QPixmap();
}

void KMO_WindowFiles::checkMultiwindowFiles() {
  QString paths[kSecondaryWindows];
  // All paths are read before any window is cleared, so clearing one cannot influence the checks
  // of the others.
  for (int i = 0; i < kSecondaryWindows; ++i) paths[i] = host_.secondaryFile(i);
  for (int i = 0; i < kSecondaryWindows; ++i)
    if (!paths[i].isEmpty() && !host_.listed(paths[i])) host_.clearSubwindow(i);
}
