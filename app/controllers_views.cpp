// The display and side-by-side windows controllers in the composition root:
// made over the window's objects and the shared context, with the window's
// answers for what is made after them, and the services of the culling,
// thumbnails and opening controllers.
#include <QObject>
#include <QStatusBar>

#include "app/composition_root.h"
#include "browse/opening/control/opening_controller.h"
#include "culling/control/culling_controller.h"
#include "folders/control/folders_controller.h"
#include "folders/control/recent_folders.h"
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/layout_controller.h"
#include "prefs/control/prefs_controller.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "views/control/after_display_answers.h"
#include "views/control/display_controller.h"
#include "views/control/windows_controller.h"
#include "window/kmo_window_filter_host.h"

namespace {

// The window's side of the display; a child of the controller, so it lives
// as long as the controller does.
class DisplayWindow : public QObject, public KMO_DisplayControllerWindowPort {
 public:
  explicit DisplayWindow(KMO_MainWindow& window) : w(window) {}

  // The pointers here are fetched on each call, unlike the objects in the parts, which are fixed
  // when the controller is made. The road can be null; the thumbnails' row opening tests it for
  // that reason.
  KMO_OpeningRoad* openingRoad() const override { return w.openingRoad(); }
  KMO_WindowFilmstrip* filmstripParts() const override { return w.filmstripParts(); }
  KMO_ZoomCommands* zoomCommands() const override { return w.root().zoomCommands; }
  KMO_InfoPanelsPort& infoPanels() const override { return *w.layoutController(); }
  // The same layout controller answers here and in infoPanels, each time under another interface.
  // Both dereference it, so it must exist by the first call.
  KMO_BarLayoutPort& barLayout() const override { return *w.layoutController(); }
  KMO_PrefsDialogService* prefsService() const override { return w.prefsController(); }
  quint32 featureSet() const override { return w.root().featureSet; }
  float zoomPixelScale() const override { return w.root().zoomPixelScale; }
  void enableXMPControls() override { w.enableXMPControls(); }
  void disableXMPControls(bool clear) override { w.disableXMPControls(clear); }
  void forceImageRefresh(bool force) override { w.forceImageRefresh_ex(force); }
  // Qt holds back the bar's painting while updates are off and repaints it when they come on
  // again, so each off needs a later on or the bar keeps its old look. Without a bar the call does
  // nothing.
  void setStatusBarUpdates(bool on) override {
    if (QStatusBar* bar = w.statusBar()) bar->setUpdatesEnabled(on);
  }

 private:
  KMO_MainWindow& w;
};

// The window's side of the side-by-side windows; a child of the controller.
class WindowsWindow : public QObject, public KMO_WindowsWindowPort {
 public:
  // The hosts belong to the thumbnails controller and are kept by reference, so this object must
  // not be asked about the grid once that controller is gone.
  WindowsWindow(KMO_MainWindow& window, const KMO_ThumbnailHosts& hosts) : w(window), hosts(hosts) {}

  KMO_OpeningRoad* openingRoad() const override { return w.openingRoad(); }
  KMO_InfoPanelsPort& infoPanels() const override { return *w.layoutController(); }
  void forceImageRefresh(bool force) override { w.forceImageRefresh_ex(force); }
  // The filter host is looked up on each call because it may not be there yet; until it is, the
  // answer is false.
  bool gridWithoutRawRead() const override { return hosts.filter() && hosts.filter()->gridWithoutRawRead(); }

 private:
  KMO_MainWindow& w;
  const KMO_ThumbnailHosts& hosts;
};

}  // namespace

// Comes after the culling and thumbnails controllers, which are dereferenced here, and before
// makeWindowsController, which takes this controller's service. The thumbnails controller gets the
// same service later, in connectThumbnails.
bool composition::makeDisplayController(KMO_MainWindow& w, const kmo_window_state_t& state,
                                        kmo_controllers_t& c) {
  // On the heap rather than the stack, because the parts carry a reference to it that has to stay
  // good after this function returns.
  auto* late = new DisplayWindow(w);
  const kmo_display_parts_t parts{w,
                                  state.gui,
                                  w.initialised(),
                                  w.context(),
                                  w.root().caches,
                                  w.root().rawProcessor,
                                  state.prefs,
                                  state.keyact,
                                  state.style,
                                  state.fonts,
                                  w.imageControls(),
                                  w.shownFile(),
                                  w.root().statusTexts,
                                  w.root().selectionStates,
                                  w.thumbnailData(),
                                  *late};
  c.displayController =
      new KMO_DisplayController(parts, *c.cullingController, c.thumbnailsController->fileList(), &w);
  // From here Qt deletes the window's side together with the controller. Children go in the
  // QObject destructor, which runs after the controller's own members are destroyed, so those can
  // still ask the window while they end.
  late->setParent(c.displayController);
  // A shown file goes into the folders feature's recent-files list.
  QObject::connect(&c.displayController->afterDisplay(), &KMO_AfterDisplayAnswers::wantRememberCurrentFile,
                   c.foldersController, [folders = c.foldersController](const QString& path) {
                     // The fixed false fills a parameter that the signal does not carry. The
                     // folders controller is captured by pointer, so the lambda does not need c
                     // after this function returns.
                     folders->recent().rememberCurrentFile(path, false);
                   });
  return true;
}

// Comes after the opening, thumbnails and display controllers, which are dereferenced without a
// test, and before connectThumbnails, which uses the windows controller made here.
bool composition::makeWindowsController(KMO_MainWindow& w, const kmo_window_state_t& state,
                                        kmo_controllers_t& c) {
  // Takes the thumbnails controller's hosts as well as the window, because the grid answer comes
  // from the filter host and not from the window.
  auto* late = new WindowsWindow(w, c.thumbnailsController->hosts());
  const kmo_windows_parts_t parts{state.gui,         state.keyact, w.root().actions,  w.root().rawProcessor,
                                  w.initialised(),   w.context(),  w.imageControls(), w.root().caches,
                                  w.thumbnailData(), *late};
  c.windowsController =
      new KMO_WindowsController(parts, state.prefs, c.displayController->service(), *c.openingController,
                                c.thumbnailsController->fileList(), &w);
  late->setParent(c.windowsController);
  return true;
}
