// Drag and drop of the image view: files and folders dropped onto a window
// are handed on (the first usable one only), and the file a window shows
// can be dragged out of it to other programs.
#include <QApplication>
#include <QDebug>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QMimeData>
#include <QMouseEvent>
#include <QOperatingSystemVersion>
#include <QUrl>

#include "thumbnails/base/thumb_view_rules.h"
#include "views/base/view_drag_rules.h"
#include "views/kmo_view.h"
#include "views/view_window_port.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

// The side of the square the drag picture is fitted into, in caption lines.
constexpr int kDragPictureLines = 9;
// Narrower drag pictures are left to the system's default picture.
constexpr int kLeastDragPictureWidth = 6;

// Systems whose drags show the picture far from the pointer unless it is
// held at an offset.
bool offsetDragSystem() {
  return QOperatingSystemVersion::current() >= QOperatingSystemVersion::MacOSMojave;
}

}  // namespace

void KMO_View::runDrag(QDrag* drag) {
  drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
}

void KMO_View::dragEnterEvent(QDragEnterEvent* e) {
  const QMimeData* data = e->mimeData();
  if (!e->source()) {
    if (data && data->hasUrls()) e->acceptProposedAction();
    return;
  }
  // A drag from inside the program: only a single readable file may come in.
  if (data && kmo_insideDragAcceptable(data->urls()))
    e->acceptProposedAction();
  else
    e->setDropAction(Qt::IgnoreAction);
}

void KMO_View::dragMoveEvent(QDragMoveEvent* e) { e->acceptProposedAction(); }

// The view takes drags itself and never hands their entry to its scene, so
// a drag that leaves again has nothing to end there either (the graphics
// view's own handling would warn of a leave without an entry).
void KMO_View::dragLeaveEvent(QDragLeaveEvent* e) { e->accept(); }

void KMO_View::dropEvent(QDropEvent* e) {
  e->acceptProposedAction();
  const QMimeData* data = e->mimeData();
  QList<QUrl> urls = data ? data->urls() : QList<QUrl>();
  if (urls.isEmpty()) return;
  QStringList paths;
  for (QUrl& url : urls) {
    if (kmo_isFileReferenceUrl(url) && windowPort) windowPort->patchUrl(url);
    paths << url.toLocalFile();
  }
  const droppedPaths_t dropped = sortDroppedPaths(paths);
  const kmo_view_drop_t drop = kmo_viewDrop(windowNumber, dropped.folders, dropped.files, e->source() != nullptr);
  switch (drop.kind) {
    case kmo_view_drop_t::FILE:
      qDebug() << "Dropped file list:" << dropped.files << "Passing 1st one:" << drop.path;
      emit ev_fileDropped(drop.path, drop.fromInside);
      break;
    case kmo_view_drop_t::FOLDER:
      qDebug() << "Dropped dirlist:" << dropped.folders;
      emit ev_folderDropped(drop.path, int(drop.flags));
      break;
    case kmo_view_drop_t::FILE_TO_SECONDARY:
      qDebug() << "SecView " << windowNumber << "Dropped file list:" << dropped.files << "Passing 1st one:"
               << drop.path;
      emit ev_fileDroppedtoSecondary(drop.path, windowNumber);
      break;
    case kmo_view_drop_t::NOTHING:
      if (windowNumber >= 0)
        qDebug() << "SecView: " << windowNumber << "Dropped empty list or noreadable files";
      else
        qDebug() << "Dropped empty list or noreadable files";
      break;
  }
}

QDrag* KMO_View::makeFileDrag() {
  if (!windowPort) return nullptr;
  const QString path = windowPort->dragFilename(windowNumber);
  if (path.isEmpty()) return nullptr;
  auto* drag = new QDrag(this);
  const QPixmap picture = windowPort->dragFilenameIcon(windowNumber);
  if (picture.width() >= kLeastDragPictureWidth) {
    const int side = kDragPictureLines * QFontMetrics(font()).height();
    drag->setPixmap(picture.scaled(side, side, Qt::KeepAspectRatio, Qt::FastTransformation));
    const int offset = prefs ? prefs->ints.value(pref_key::MacDragOffset, 650) : 650;
    drag->setHotSpot(kmo_dragHotSpot(offsetDragSystem(), offset));
  }
  auto* data = new QMimeData;
  data->setUrls({QUrl::fromLocalFile(path)});
  drag->setMimeData(data);
  return drag;
}

bool KMO_View::startFileDrag(QPoint position) {
  if ((position - dragStart).manhattanLength() <= QApplication::startDragDistance()) return false;
  if (!windowPort || !windowPort->dragSourceReady()) return false;
  QDrag* drag = makeFileDrag();
  if (!drag) return false;
  qDebug() << "Start dragging of single" << drag->mimeData()->urls().first().toLocalFile();
  execDrag(drag);
  qDebug() << "Drag finished";
  return true;
}
