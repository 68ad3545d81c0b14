// The main window's subfolder browsing, and the event passes of its long
// loops.
#include <QCoreApplication>
#include <QDateTime>

#include "app/kmo_mainwindow.h"
#include "browse/filelist/base/event_pass_timing.h"
#include "browse/filelist/window_browse_lists.h"

void KMO_MainWindow::openFolderWithSubfolders() {
  if (KMO_WindowBrowseLists* parts = browseListParts()) parts->subfolders().openFolderWithSubfolders();
}

void KMO_MainWindow::openFolderWithSubfolders_ex(const QString& path) {
  if (KMO_WindowBrowseLists* parts = browseListParts()) parts->subfolders().openFolderWithSubfolders_ex(path);
}

void KMO_MainWindow::openFolderWithSubfolders_part2(const QString& folder, int depth, bool doRefresh) {
  if (KMO_WindowBrowseLists* parts = browseListParts())
    parts->subfolders().openFolderWithSubfolders_part2(folder, depth, doRefresh);
}

void KMO_MainWindow::processEventsIfTimePassed(qint64& lastRun, qint64 intervalMs,
                                               QEventLoop::ProcessEventsFlags flags) {
  if (eventPassDue(lastRun, intervalMs, QDateTime::currentMSecsSinceEpoch())) QCoreApplication::processEvents(flags);
}
