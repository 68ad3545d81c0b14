// The main window's fixed file lists, the start of every list that spans
// folders, and the rule for leaving such browsing.
#include "app/kmo_mainwindow.h"
#include "browse/filelist/browse_mode_notice.h"
#include "browse/filelist/fixed_list_notice.h"
#include "browse/filelist/window_browse_lists.h"

bool fixedFileListNotify(KMO_MainWindow* window, QString styleSheet, bool& dontShowAgain, browsingMode_t mode) {
  return browseModeNotice(window, fixedFileListNoticeTitle(), fixedFileListNoticeText(mode), styleSheet,
                          dontShowAgain);
}

void KMO_MainWindow::KMO_WindowBrowseListsDeleter::operator()(KMO_WindowBrowseLists* parts) const { delete parts; }

KMO_WindowBrowseLists* KMO_MainWindow::browseListParts() {
  if (!browseListParts_ && openingRoad && roadHost) browseListParts_.reset(new KMO_WindowBrowseLists(*this));
  return browseListParts_.get();
}

void KMO_MainWindow::openFileList() {
  if (KMO_WindowBrowseLists* parts = browseListParts()) parts->lists().openFileList();
}

QStringList KMO_MainWindow::readFilenamesFromFile(const QString& path) {
  KMO_WindowBrowseLists* parts = browseListParts();
  return parts ? parts->lists().readFilenamesFromFile(path) : QStringList();
}

void KMO_MainWindow::openStaticFilelist(const QString& listPath, bool clearFirst) {
  if (KMO_WindowBrowseLists* parts = browseListParts()) parts->lists().openStaticFilelist(listPath, clearFirst);
}

void KMO_MainWindow::openStaticFilelist_ex(const QString& source, const QList<QFileInfo>& files,
                                           const QSet<QString>& folders, browsingMode_t mode, int depth,
                                           bool clearFirst) {
  if (KMO_WindowBrowseLists* parts = browseListParts())
    parts->lists().openStaticFilelist_ex(source, files, folders, mode, depth, clearFirst);
}

bool KMO_MainWindow::allowSwitchToNormalModeByFile(const QString& path, bool isFile, bool subfolderLike) {
  KMO_WindowBrowseLists* parts = browseListParts();
  return !parts || parts->lists().allowSwitchToNormalModeByFile(path, isFile, subfolderLike);
}
