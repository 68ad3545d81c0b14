// The watcher of the current folder: a change on disk makes the file-name
// cache read the folder again.
#include <QMetaObject>

#include "app/kmo_mainwindow.h"
#include "browse/filelist/base/kmo_filenamecache.h"

void KMO_MainWindow::fileMonitorDetectsChange() {
  // The cache lives on its own thread: only a queued call reaches it.
  if (fileNameCache) QMetaObject::invokeMethod(fileNameCache, "fc_dirChanged", Qt::QueuedConnection);
}
