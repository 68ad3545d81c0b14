// The thumbnails controller in the composition root, made over the window
// with the other features' work that switching the grid starts; its
// connections are made once the thumbnail views, the sort and filter panel
// and the periodic timeline exist.
#include <QDockWidget>

#include "app/composition_root.h"
#include "browse/opening/control/opening_controller.h"
#include "culling/control/culling_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/layout_controller.h"
#include "window/kmo_window_filter_host.h"
#include "window/kmo_window_stats_host.h"
// The thumbnails controller in the composition root, made over the window;
// its connections are made once the thumbnail views, the sort and filter
// panel and the periodic timeline exist.
#include "thumbnails/control/thumbnails_controller.h"
#include "views/control/display_controller.h"
#include "views/control/windows_controller.h"

namespace {

// The window's side of the grid switch; a child of the controller, so it
// lives as long as the controller does.
class ThumbnailsWindow : public QObject, public KMO_ThumbnailsWindowPort {
 public:
  explicit ThumbnailsWindow(KMO_MainWindow& window) : w(window) {}

  KMO_WindowRoadHost* roadHost() const override { return w.root().roadHost; }
  KMO_ReturnStepsPort& returnSteps() const override { return *w.layoutController(); }
  quint32 featureSet() const override { return w.root().featureSet; }
  void forceImageRefresh(bool force) override { w.forceImageRefresh_ex(force); }
  Qt::DockWidgetArea dockWidgetArea(QDockWidget* dock) const override { return w.dockWidgetArea(dock); }

 private:
  KMO_MainWindow& w;
};

}  // namespace

bool composition::makeThumbnailsController(KMO_MainWindow& w, const kmo_window_state_t& state,
                                           kmo_controllers_t& c) {
  KMO_ThumbnailsController::services_t s;
  s.enableMultiWindowControls = [&c](bool on) { c.windowsController->enableMultiWindowControls(on); };
  s.leaveMultiWindowMode = [&c] { c.windowsController->setMultiwindowMode(0, false); };
  s.enableCopySettingsButtons = [&c] { c.windowsController->enableCopySettingsButtons(); };
  s.clearXMPButtonsCache = [&c] { c.cullingController->clearXMPButtonsCache(); };
  s.filmstripViewChanged = [&c](bool prefetch) { c.openingController->filmstripViewChanged(prefetch); };
  s.openGridFile = [&c](const QString& path) { c.openingController->openGridFile(path); };
  s.openRowFile = [&c](const QString& path) { c.openingController->openRowFile(path, 0); };
  s.openFile = [&c] { c.openingController->openFile(); };
  s.writeFullXMP = [&c](unsigned flags) { c.displayController->writeFullXMP(flags); };
  s.setActionCheckedIfChanged = [&c](const QString& id, bool checked) {
    c.displayController->setActionCheckedIfChanged(id, checked);
  };
  auto* late = new ThumbnailsWindow(w);
  const kmo_thumbnails_parts_t parts{w,
                                     state.prefs,
                                     state.keyact,
                                     state.gui,
                                     w.initialised(),
                                     w.context(),
                                     w.root().caches,
                                     w.shownFile(),
                                     w.imageControls(),
                                     w.root().actions,
                                     w.root().rawProcessor,
                                     w.thumbnailData(),
                                     w.root().foldersData,
                                     *late};
  c.thumbnailsController = new KMO_ThumbnailsController(parts, *c.openingController, std::move(s));
  late->setParent(c.thumbnailsController);
  return true;
}
