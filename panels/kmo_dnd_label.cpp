/*
 * Takes dragged URLs, sorts the dropped local paths into readable folders and readable files, and
 * reports a single path by signal. The enter handler is the gate: the move and drop handlers
 * accept without repeating its checks.
 */
#include "panels/kmo_dnd_label.h"

#include <QDebug>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QVariant>

#include "app/base/mac_patch_url.h"

namespace {
// The main window names its start-up state in this property: 0 or less
// until start-up has finished.
const char kStartupState[] = "startupState";
}  // namespace

KMO_DND_Label::KMO_DND_Label(QWidget* parent) : QLabel(parent) { setAcceptDrops(true); }

void KMO_DND_Label::dragEnterEvent(QDragEnterEvent* event) {
  const QWidget* owner = parentWidget();
  const QVariant state = owner ? owner->property(kStartupState) : QVariant();
  // With no parent, or a parent lacking the property, the variant is invalid and the drag passes.
  // A value of 0 refuses it, 1 lets it through.
  if (state.isValid() && state.toInt() <= 0) {
    event->setDropAction(Qt::IgnoreAction);
    return;
  }
  if (event->mimeData() && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void KMO_DND_Label::dragMoveEvent(QDragMoveEvent* event) { event->acceptProposedAction(); }

void KMO_DND_Label::dropEvent(QDropEvent* event) {
  event->acceptProposedAction();
  QStringList folders, files;
  const QList<QUrl> urls = event->mimeData() ? event->mimeData()->urls() : QList<QUrl>();
  for (QUrl url : urls) {
    // The loop copies each URL so this one can be patched before toLocalFile() reads it.
    if (url.path(QUrl::FullyDecoded).startsWith(QLatin1String("/.file/id="))) macPatchUrl(url);
    const QString path = url.toLocalFile();
    // toLocalFile() is empty for URLs that are not local files, such as web links.
    if (path.isEmpty()) continue;
    const QFileInfo info(path);
    if (info.isDir() && info.isReadable())
      folders << path;
    else if (info.isFile() && info.isReadable())
      files << path;
  }
  // Folders win whatever the drop order.
  if (!folders.isEmpty()) {
    qDebug() << "Dropped dirlist:" << folders;
    emit ev_folderDropped(folders.first(), 17);
  } else if (!files.isEmpty()) {
    qDebug() << "Dropped file list:" << files << "Passing 1st one:" << files.first();
    emit ev_fileDropped(files.first());
  } else {
    qDebug() << "Dropped empty list or noreadable files";
  }
}
