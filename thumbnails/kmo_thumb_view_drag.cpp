// Files dragged out of the thumbnail views to other applications, and
// files or folders dropped onto them from outside.
#include <QApplication>
#include <QDebug>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QUrl>

#include "app/base/kmo_fontinfo.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/base/thumb_view_rules.h"
#include "thumbnails/kmo_thumb_view.h"

// The view draws no rubber band and has no drag selection: a move only
// starts a drag-out of files.
void KMO_ThumbView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton) || !dragOutEnabled || !pressIndex.isValid())
    return;
  if ((event->localPos().toPoint() - pressPos).manhattanLength() < QApplication::startDragDistance())
    return;
  startDragOut();
}

QStringList thumbDragPaths(const QModelIndex& pressed, bool altHeld) {
  const QString pressedPath = pressed.data(TMR_PATH).toString();
  QStringList paths;
  const auto* thumbs = qobject_cast<const KMO_ThumbModel*>(pressed.model());
  if (!altHeld && thumbs && pressed.data(TMR_CHECKED).toBool())
    paths = thumbs->checkedFilesSetAndList(QString()).pathList;
  else
    paths << pressedPath;
  paths.removeAll(QString());
  return paths;
}

QPixmap thumbDragImage(const QPixmap& thumbnail, int fontHeight, int fileCount) {
  const int h = fontHeight;
  if (thumbnail.isNull())
    return thumbnail;
  QPixmap image = thumbnail.scaled(9 * h, 9 * h, Qt::KeepAspectRatio, Qt::FastTransformation);
  if (fileCount > 1) {
    QPainter painter(&image);
    painter.setBrush(QBrush(Qt::gray, Qt::SolidPattern));
    painter.drawRect(QRect(QPoint(0, 0), QPoint(image.width() - 1, h + 2)));
    painter.setPen(Qt::black);
    QFont note(kmo_interface_font_family());
    note.setPointSize(qMax(1, h / 2));
    note.setItalic(true);
    painter.setFont(note);
    painter.drawText(QPoint(h, h - 1), dragCountText(fileCount));
  }
  return image;
}

void KMO_ThumbView::startDragOut() {
  const QStringList paths =
      thumbDragPaths(pressIndex, QGuiApplication::keyboardModifiers() & Qt::AltModifier);
  if (paths.isEmpty()) {
    qDebug() << "attempt to drag an empty list, returning";
    return;
  }
  QList<QUrl> urls;
  for (const QString& path : paths)
    urls << QUrl::fromLocalFile(path);

  auto* drag = new QDrag(this);
  const QPixmap image = thumbDragImage(pressIndex.data(TMR_SECOND_THUMBNAIL).value<QPixmap>(),
                                       QFontMetrics(font()).height(), urls.size());
  if (!image.isNull())
    drag->setPixmap(image);
  drag->setHotSpot(QPoint(0, 0));
  auto* mime = new QMimeData();
  mime->setUrls(urls);
  drag->setMimeData(mime);
  qDebug() << "Start drag of" << urls.size() << "files, 1st one is" << urls.first();
  drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
  qDebug() << "Drag (list) finished";
}

// Drops are refused before the main window has finished starting (or once
// it closes) and from the program's own drags.
void KMO_ThumbView::dragEnterEvent(QDragEnterEvent* event) {
  const bool starting = startupMarker && *startupMarker <= 0;
  if (starting || event->source()) {
    event->setDropAction(Qt::IgnoreAction);
    event->ignore();
    return;
  }
  if (event->mimeData()->hasUrls())
    event->acceptProposedAction();
}

void KMO_ThumbView::dragMoveEvent(QDragMoveEvent* event) { event->acceptProposedAction(); }

// Only the first folder, or else the first file, is passed on: a folder
// drop opens that folder, a file drop opens that file in its folder.
void KMO_ThumbView::dropEvent(QDropEvent* event) {
  event->acceptProposedAction();
  const QMimeData* mime = event->mimeData();
  if (!mime || !mime->hasUrls())
    return;
  QStringList paths;
  for (const QUrl& url : mime->urls())
    paths << url.toLocalFile();
  const droppedPaths_t dropped = sortDroppedPaths(paths);
  if (!dropped.folders.isEmpty()) {
    qDebug() << "KMO_ThumbView Dropped dirlist:" << dropped.folders;
    emit ev_folderDropped(dropped.folders.first(), 17);
  } else if (!dropped.files.isEmpty()) {
    qDebug() << "KMO_ThumbView Dropped file list:" << dropped.files << "Passing 1st one:" << dropped.files.first();
    emit ev_fileDropped(dropped.files.first());
  } else {
    qDebug() << "KMO_ThumbView Dropped empty list or noreadable files";
  }
}
