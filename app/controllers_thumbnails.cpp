// The thumbnails controller in the composition root, made over the window
// with the other features' work that switching the grid starts; its
// connections are made once the thumbnail views, the sort and filter panel
// and the periodic timeline exist.
#include "app/composition_root.h"
#include "browse/opening/control/opening_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "culling/control/culling_controller.h"
#include "window/kmo_window_filter_host.h"
#include "window/kmo_window_stats_host.h"
// The thumbnails controller in the composition root, made over the window;
// its connections are made once the thumbnail views, the sort and filter
// panel and the periodic timeline exist.
#include "thumbnails/control/thumbnails_controller.h"
#include "views/control/display_controller.h"
#include "views/control/windows_controller.h"

bool composition::makeThumbnailsController(KMO_MainWindow& w, kmo_controllers_t& c) {
  KMO_ThumbnailsController::services_t s;
  s.enableMultiWindowControls = [&c](bool on) { c.windowsController->enableMultiWindowControls(on); };
  s.leaveMultiWindowMode = [&c] { c.windowsController->setMultiwindowMode(0, false); };
  s.enableCopySettingsButtons = [&c] { c.windowsController->enableCopySettingsButtons(); };
  s.clearXMPButtonsCache = [&c] { c.cullingController->clearXMPButtonsCache(); };
  s.filmstripViewChanged = [&c](bool prefetch) { c.openingController->filmstripViewChanged(prefetch); };
  s.openDroppedFile = [&c](const QString& path, int row, unsigned flags) {
    c.openingController->openDroppedFile(path, row, flags);
  };
  s.openFile = [&c] { c.openingController->openFile(); };
  s.writeFullXMP = [&c](unsigned flags) { c.displayController->writeFullXMP(flags); };
  s.setActionCheckedIfChanged = [&c](const QString& id, bool checked) {
    c.displayController->setActionCheckedIfChanged(id, checked);
  };
  const kmo_thumbnails_parts_t parts{w,
                                     w.prefs(),
                                     w.keyact(),
                                     w.gui(),
                                     w.initialised(),
                                     w.context(),
                                     w.caches(),
                                     w.shownFile(),
                                     w.imageControls(),
                                     w.actions(),
                                     w.rawProcessor(),
                                     w.thumbnailData(),
                                     w.foldersData()};
  c.thumbnailsController = new KMO_ThumbnailsController(w, parts, *c.openingController, std::move(s));
  return true;
}
