/*
 * Accepts a drag only if it carries a local path, and on the drop emits the folder or the file
 * signal for the first such path.
 */
#include "views/kmo_dnd_label.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace {
// The first local file or folder of a drop, or an empty text.
QString firstLocalPath(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) return url.toLocalFile();
  return {};
}
}  // namespace

KMO_DND_Label::KMO_DND_Label(QWidget* parent) : QLabel(parent) { setAcceptDrops(true); }

void KMO_DND_Label::dragEnterEvent(QDragEnterEvent* event) {
  if (!firstLocalPath(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void KMO_DND_Label::dropEvent(QDropEvent* event) {
  const QString path = firstLocalPath(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  // A path that does not exist is not a folder either, so it goes out through the file signal.
  if (QFileInfo(path).isDir())
    emit ev_folderDropped(path, 0x11);
  else
    emit ev_fileDropped(path, 0, 0x7);
}
