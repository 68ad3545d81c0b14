/*
 * Sets up the main window, gives access to its controllers and takes it apart again. The
 * constructor makes two helper objects and then runs KMO_WindowConstruction, whose failure is kept
 * as a flag for the caller to query. The controller accessors read through a reference into the
 * window's shared state, so they return a controller as soon as it is entered there. Closing is
 * handed to the lifecycle controller, and the destructor cuts the panels' signals before it
 * releases the components.
 */
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/file_context_menus.h"
#include "mainwindow/layout_controller.h"
#include "mainwindow/view_input.h"
#include "mainwindow/window_construction.h"
#include "thumbnails/thumbnail_data.h"
#include "window/kmo_window_p.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QThread>
#include <QTimeLine>

#include <exception>
#include <iterator>

#include "browse/filelist/base/kmo_filenamecache.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/kmo_opening_road.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_h265_engine.h"
#include "decode/kmo_jpeg_cache.h"
#include "folders/kmo_file_icons.h"
#include "help/help_controller.h"
#include "lifecycle/lifecycle_controller.h"
#include "metadata/kmo_thread_controller.h"
#include "panels/kmo_dock_widget.h"
#include "prefs/control/prefs_controller.h"
#include "processing/raw_processor.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "views/zoom_commands.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "window/command_targets.h"
#include "window/kmo_window_filmstrip.h"
#include "window/kmo_window_filter_host.h"
#include "window/kmo_window_road_host.h"
#include "window/kmo_window_services.h"
#include "window/kmo_window_stats_host.h"

bool KMO_MainWindow::constructionFailed() const {
  return constructionFailed_;
}

// The returned copy holds references, so changes made through it reach the live window.
kmo_window_state_t KMO_MainWindow::stateForTest() {
  return state_;
}

kmo_window_root_t KMO_MainWindow::root() const {
  return rootParts();
}

// The base class is built first because both initializers after it read its state through d.
KMO_MainWindow::KMO_MainWindow(bool noCommandLine, int graphicsMode, bool startupLogging, int argc,
                               char** argv, QWidget* parent, Qt::WindowFlags flags)
    : KMO_Window(graphicsMode, parent, flags), controllers_(d->controllers), state_(d->changedState()) {
  // Stored before run(), so that the construction steps can read the arguments from the shared
  // state.
  d->constructionArgs_ = {noCommandLine, startupLogging, argc, argv};
  // Both helpers exist before the first construction step, so any step may use them.
  fileMenus_ = new KMO_FileContextMenus(*this);
  viewInput_ = new KMO_ViewInput(*this);
  constructionFailed_ = !KMO_WindowConstruction(*this, *d).run();
  // Dropped as soon as construction ends; code that runs later can't rely on it.
  d->lastUsed_.reset();
  // The argument array belongs to the caller, so the pointer isn't kept beyond construction; the
  // argument count and the two switches stay.
  d->constructionArgs_.argv = nullptr;
}

// Disconnecting has to come before the release, so that no panel signal arrives while the
// components go away. Without a lifecycle controller the release runs as if the processing lock
// were held.
KMO_MainWindow::~KMO_MainWindow() {
  // Qt hides and deletes the panels only after this destructor: their
  // signals must not reach a window whose members are gone, nor its
  // controllers, which work through those members.
  for (KMO_DockWidget* panel : findChildren<KMO_DockWidget*>()) {
    panel->disconnect(this);
    for (QObject* controller : root().commandTargets.controllers())
      if (controller) panel->disconnect(controller);
    // The sort and filter panel's requests and the histogram's statistics
    // switch reach objects the thumbnails controller holds.
    if (controllers_.thumbnailsController)
      for (QObject* part : controllers_.thumbnailsController->children()) panel->disconnect(part);
  }
  // The controllers are child objects and still here; a window whose
  // construction stopped early may have none of them.
  releaseComponents(
      controllers_.lifecycleController ? controllers_.lifecycleController->processingLockAtClose() : true);
}

// A window without a lifecycle controller, such as one whose construction stopped early, has no
// closing sequence to run and simply accepts the event.
void KMO_MainWindow::closeEvent(QCloseEvent* event) {
  // Closing the window ends the program: the lifecycle controller runs the
  // closing sequence.
  if (controllers_.lifecycleController)
    controllers_.lifecycleController->closeEvent(event);
  else
    event->accept();
}

void KMO_MainWindow::startupLog(const char* line) const {
  // A preference that isn't set reads as 0, so nothing is logged by default.
  if (prefs().ints.value(pref_key::StartupLogging) > 0) qDebug() << line;
}

// One accessor a line.
// clang-format off
KMO_OpeningController* KMO_MainWindow::openingController() const { return controllers_.openingController; }
// Returns a reference where its neighbours return pointers, so it can't report a missing
// controller: call it only once the help controller has been made.
KMO_HelpController& KMO_MainWindow::help() const { return *controllers_.helpController; }
KMO_BrowseModesController* KMO_MainWindow::browseModesController() const { return controllers_.browseModesController; }
KMO_ThumbnailsController* KMO_MainWindow::thumbnailsController() const { return controllers_.thumbnailsController; }
KMO_FoldersController* KMO_MainWindow::foldersController() const { return controllers_.foldersController; }
KMO_CullingController* KMO_MainWindow::cullingController() const { return controllers_.cullingController; }
KMO_FileOpsController* KMO_MainWindow::fileOpsController() const { return controllers_.fileOpsController; }
KMO_DisplayController* KMO_MainWindow::displayController() const { return controllers_.displayController; }
KMO_WindowsController* KMO_MainWindow::windowsController() const { return controllers_.windowsController; }
KMO_LifecycleController* KMO_MainWindow::lifecycleController() const { return controllers_.lifecycleController; }
KMO_LayoutController* KMO_MainWindow::layoutController() const { return controllers_.layoutController; }
KMO_PrefsController* KMO_MainWindow::prefsController() const { return controllers_.prefsController; }
QSize KMO_MainWindow::lastHandledSize() const { return lastHandledSize_; }
// No real window measures -1 by -1, so the next size can't match the remembered one.
void KMO_MainWindow::refitBarOnNextResize() { lastHandledSize_ = QSize(-1, -1); }
void KMO_MainWindow::setLastHandledSizeForTest(const QSize& size) { lastHandledSize_ = size; }
// clang-format on
