// Opening a file directly into a secondary window: the window's slots hand
// their arguments to the secondary road, which the window makes on first
// use over the primary road's lock, state and thumbnail model.
#include <QVariant>

#include "app/kmo_mainwindow.h"
#include "app/kmo_window_road_host.h"
#include "browse/opening/base/kmo_cache_results.h"
#include "browse/opening/base/kmo_secondary_road.h"
#include "browse/opening/base/kmo_secondary_window_port.h"
#include "browse/opening/kmo_secondary_opening_road.h"
#include "browse/opening/secondary_display_adapter.h"
#include "views/kmo_view_grid.h"
#include "views/kmo_view_title.h"
#include "views/windows_controller.h"

namespace {

// The window's secondary image windows as the road sees them.
class WindowSecondaryPort : public KMO_SecondaryWindowPort {
 public:
  explicit WindowSecondaryPort(KMO_MainWindow& window) : w_(window) {}

  int secondaryWindowCount() override { return int(w_.gui.viewGrid->shownCount); }
  // Reads the path from the label's "_fullpath" property, not from its visible text. A missing
  // title, a missing label or an unset property all give an empty string.
  QString windowFile(int window) override {
    const KMO_ViewTitle* title = w_.gui.viewGrid->title(window);
    return title && title->fileNameLabel ? title->fileNameLabel->property("_fullpath").toString() : QString();
  }
  void copyToWindow(int window) override { w_.windowsController()->copyToWindow(window, false); }
  // Passes the file on by emitting the window's own signal of the same name, so whatever is
  // connected to that signal does the work.
  void internalFetchedFile2(const QString& file, const QString& pairedFile, int window, unsigned flags) override {
    emit w_.internalFetchedFile2(file, pairedFile, window, flags);
  }

 private:
  KMO_MainWindow& w_;
};

}  // namespace

// Keeps the port and the road in one object with one lifetime. The port must stay declared before
// the road: members are built in declaration order and destroyed in reverse, so the port that the
// road is given exists first and goes last.
struct KMO_MainWindow::KMO_WindowSecondaryRoad {
  // Dereferences the window's parts without testing them. secondaryRoad() makes the tests for the
  // road, host, grid and processors, so build this object only through it.
  explicit KMO_WindowSecondaryRoad(KMO_MainWindow& w)
      : port(w),
        road({*w.openingRoad, *w.rawCache, *w.jpegCache, *w.gui.viewGrid, *w.rawProcessor, *w.roadHost,
              *w.roadHost, *w.roadHost, port}) {
    // The controller is looked up when the callback runs, not when it is set. nameWindow() in the
    // display adapter invokes it as its last step.
    road.display().multiwindowMenus = [&w] { w.windowsController()->setupMultiwindowMenus(); };
  }
  WindowSecondaryPort port;
  KMO_SecondaryOpeningRoad road;
};

// The deleter is defined here, where the struct is complete, so that the delete runs its
// destructor.
void KMO_MainWindow::KMO_WindowSecondaryRoadDeleter::operator()(KMO_WindowSecondaryRoad* road) const {
  delete road;
}

// Null means that secondary opening is not possible now, and each caller must test for it. The
// parts are checked on every call, not only before the first use, so a road already built is also
// withheld once one of them is unset. The grid's own processor is among them because the display
// adapter binds a reference to it on construction.
KMO_SecondaryOpeningRoad* KMO_MainWindow::secondaryRoad() {
  if (!openingRoad || !roadHost || !gui.viewGrid || !gui.viewGrid->rawProcessor || !rawProcessor) return nullptr;
  if (!secondaryRoad_) secondaryRoad_.reset(new KMO_WindowSecondaryRoad(*this));
  return &secondaryRoad_->road;
}

// Harmless when no road was made, and not final: the next call of secondaryRoad() builds a new one
// if its conditions still hold.
void KMO_MainWindow::releaseSecondaryRoad() { secondaryRoad_.reset(); }

void KMO_MainWindow::openDroppedFile2(const QString& path, int window) {
  if (KMO_SecondaryOpeningRoad* road = secondaryRoad()) road->requests().openDroppedFile2(path, window);
}

void KMO_MainWindow::openFetchedFileSubWindow(QString file, QString paired, int window, uint flags) {
  if (KMO_SecondaryOpeningRoad* road = secondaryRoad())
    road->requests().openFetchedFileSubWindow(file, paired, window, flags);
}

// Answers of the caches that find no road hand their entries back.
void KMO_MainWindow::openFile2CorvidOnly(QString file, CorvidData_wrapper* decoder, int window, uint flags) {
  if (KMO_SecondaryOpeningRoad* road = secondaryRoad())
    road->results().openFileCorvidOnly(file, decoder, window, flags);
  else
    cancelCorvidAndJpeg(file, decoder);
}

// Without a road only the file and decoder go to the cancel call; the JPEG item is not passed
// along.
void KMO_MainWindow::openFile2CorvidAndJpeg(QString file, CorvidData_wrapper* decoder, JpegItem* item, int window,
                                            uint flags) {
  if (KMO_SecondaryOpeningRoad* road = secondaryRoad())
    road->results().openFileCorvidAndJpeg(file, decoder, item, window, flags);
  else
    cancelCorvidAndJpeg(file, decoder);
}

void KMO_MainWindow::openFile2JpegExists(QString file, QString jpeg, CorvidData_wrapper* decoder, int window,
                                         uint flags) {
  if (KMO_SecondaryOpeningRoad* road = secondaryRoad())
    road->results().openFileJpegExists(file, jpeg, decoder, window, flags);
  else
    cancelCorvidAndJpeg(file, decoder);
}

// A retry carries names but no decoder, so there is no entry to hand back when the road is
// missing.
void KMO_MainWindow::retryCorvid2(QString file, QString jpeg, int window) {
  if (KMO_SecondaryOpeningRoad* road = secondaryRoad()) road->requests().retryCorvid2(file, jpeg, window);
}
