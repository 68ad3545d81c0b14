// The main window's paging through the displayed list: the nine paging
// operations and their queue, opening a file by its row, the position
// display, and the parts behind them.
#include "app/kmo_mainwindow.h"
#include "browse/opening/kmo_opening_road.h"
#include "browse/opening/window_paging.h"

void KMO_MainWindow::KMO_WindowPagingDeleter::operator()(KMO_WindowPaging* parts) const { delete parts; }

// Builds the parts on the first call that finds the opening road, the host and the thumbnail model
// all set; earlier calls return null and a later one tries again. Unlike secondaryRoad(), it does
// not repeat the test once the parts exist, so they are returned until pagingParts_ is reset.
KMO_WindowPaging* KMO_MainWindow::pagingParts() {
  if (!pagingParts_ && openingRoad && roadHost && thumbnailData) pagingParts_.reset(new KMO_WindowPaging(*this));
  return pagingParts_.get();
}

void KMO_MainWindow::goToFileByIndex(int row, int dir) {
  if (KMO_WindowPaging* parts = pagingParts()) parts->openByRow().goToFileByIndex(row, dir);
}

// Also returns false when there are no parts, in which case nothing has been queued.
bool KMO_MainWindow::checkAndQueueIfBusy(qint32 op, const char* name) {
  KMO_WindowPaging* parts = pagingParts();
  return parts && parts->paging().checkAndQueueIfBusy(op, name);
}

void KMO_MainWindow::nextPrevFile(int step) {
  if (KMO_WindowPaging* parts = pagingParts()) parts->paging().nextPrevFile(step);
}

void KMO_MainWindow::firstLastFile(int end, const char* name) {
  if (KMO_WindowPaging* parts = pagingParts()) parts->paging().firstLastFile(end, name);
}

// Falls back to None, so a caller without paging parts gets a valid operation code.
qint32 KMO_MainWindow::computeNextOp() {
  KMO_WindowPaging* parts = pagingParts();
  return parts ? parts->paging().computeNextOp() : paging_ops::None;
}

// The operation is passed by reference, so the paging code can change the caller's variable;
// without parts it keeps its value.
void KMO_MainWindow::invokeNextOp(qint32& op) {
  if (KMO_WindowPaging* parts = pagingParts()) parts->paging().invokeNextOp(op);
}

void KMO_MainWindow::computeNextFile() {
  if (KMO_WindowPaging* parts = pagingParts()) parts->paging().computeNextFile();
}

namespace {

// Shared path of the eight paging slots below: they differ only in the operation code, and the
// request is ignored while the parts cannot be built.
void pageBy(KMO_MainWindow& window, PagingOps op) {
  if (KMO_WindowPaging* parts = window.pagingParts()) parts->paging().page(op);
}

}  // namespace

void KMO_MainWindow::nextFile() { pageBy(*this, paging_ops::NextFile); }
void KMO_MainWindow::prevFile() { pageBy(*this, paging_ops::PrevFile); }
void KMO_MainWindow::firstFile() { pageBy(*this, paging_ops::FirstFile); }
void KMO_MainWindow::lastFile() { pageBy(*this, paging_ops::LastFile); }
void KMO_MainWindow::next2File() { pageBy(*this, paging_ops::Next2File); }
void KMO_MainWindow::next3File() { pageBy(*this, paging_ops::Next3File); }
void KMO_MainWindow::prev2File() { pageBy(*this, paging_ops::Prev2File); }
void KMO_MainWindow::prev3File() { pageBy(*this, paging_ops::Prev3File); }

void KMO_MainWindow::positionChanged(int row, int count) {
  if (KMO_WindowPaging* parts = pagingParts()) parts->paging().positionChanged(row, count);
}
