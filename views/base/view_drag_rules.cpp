/*
 * Decides what a drop opens, whether an inside drag may enter and where its picture is held, from
 * plain values without touching a view.
 */
#include "views/base/view_drag_rules.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// Folder options of a folder dropped on the primary window.
constexpr unsigned kDroppedFolderOptions = 0x15;

}  // namespace

kmo_view_drop_t kmo_viewDrop(int window, const QStringList& folders, const QStringList& files,
                             bool fromInside) {
  kmo_view_drop_t drop;
  if (window >= 0) {
    if (files.isEmpty()) return drop;
    drop.kind = kmo_view_drop_t::FILE_TO_SECONDARY;
    drop.path = files.first();
    return drop;
  }
  // Folders win over files here, so files dropped together with a folder are ignored.
  if (!folders.isEmpty()) {
    drop.kind = kmo_view_drop_t::FOLDER;
    drop.path = folders.first();
    drop.flags = kDroppedFolderOptions;
  } else if (!files.isEmpty()) {
    drop.kind = kmo_view_drop_t::FILE;
    drop.path = files.first();
    drop.fromInside = fromInside;
  }
  return drop;
}

bool kmo_insideDragAcceptable(const QList<QUrl>& urls) {
  if (urls.size() != 1) return false;
  const QString path = urls.first().toLocalFile();
  // toLocalFile gives an empty string for a URL that is not a local file, such as an http one.
  if (path.isEmpty()) return false;
  const QFileInfo info(path);
  return info.exists() && info.isFile() && info.isReadable();
}

bool kmo_isFileReferenceUrl(const QUrl& url) {
  return url.path(QUrl::FullyDecoded).startsWith(QLatin1String("/.file/id="));
}

QPoint kmo_dragHotSpot(bool offsetSystem, int offset) {
  // A negative offset becomes 0 and so gives (0, 0).
  const int d = std::clamp(offset, 0, 999999);
  return offsetSystem && d > 0 ? QPoint(d, d) : QPoint(0, 0);
}
