// The slideshow in the main window: the command and the stepping.
#include <QDateTime>

#include "app/kmo_mainwindow.h"
#include "browse/filelist/kmo_slideshow_runner.h"
#include "browse/filelist/window_hotfolder_host.h"

KMO_SlideshowRunner& KMO_MainWindow::slideshowParts() {
  if (!hotfolderHost) hotfolderHost = std::make_shared<KMO_WindowHotfolderHost>(*this);
  if (!slideshowParts_)
    slideshowParts_ = std::make_shared<KMO_SlideshowRunner>(slideshowState, *hotfolderHost,
                                                            [] { return QDateTime::currentMSecsSinceEpoch(); });
  return *slideshowParts_;
}

void KMO_MainWindow::slideshowMode() { slideshowParts().toggle(); }

void KMO_MainWindow::turnSlideshowOn() { slideshowParts().turnOn(); }

void KMO_MainWindow::turnSlideshowOff(bool onlyIfActive) { slideshowParts().turnOff(onlyIfActive); }

void KMO_MainWindow::slideshowNextFileSlot(int) { slideshowParts().nextFrame(); }
