// The browse-modes controller in the composition root: made over the
// window's settings, interface record, caches and actions, with the
// window's answers for the settings, the slideshow's dialog and the
// file-name cache's requests, and connected to the hot-folder watch and
// the folder panel.
#include <QObject>

#include "app/composition_root.h"
#include "browse/filelist/control/browse_modes_controller.h"
#include "browse/opening/control/opening_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "window/window_dialogs.h"

namespace {

// The window's side of the browse modes; a child of the controller, so it
// lives as long as the controller does.
class BrowseModesWindow : public QObject, public KMO_BrowseModesWindowPort {
 public:
  explicit BrowseModesWindow(KMO_MainWindow& window) : w(window) {}

  kmo_window_services_t& windowServices() override { return w.root().dialogs.services(); }
  KMO_Slideshow_dialog* slideshowDialog() const override { return w.root().dialogs.slideshowDialog(); }
  // The window's requests are connected queued to the file-name cache.
  void refreshCurrentFolder() override { emit w.filecache_refreshCurrentDir(QString(), 0); }
  void openHotfolderFiles(const DualFileInfoList& files) override {
    emit w.filecache_openHotfolderFile(files, 0);
  }
  void openFixedList(const QFileInfoList& files, const QString& source, unsigned mode,
                     unsigned sortCode) override {
    emit w.filecache_openFixedList(files, source, mode, sortCode);
  }

 private:
  KMO_MainWindow& w;
};

}  // namespace

bool composition::makeBrowseModesController(KMO_MainWindow& w, const kmo_window_state_t& state,
                                            kmo_controllers_t& c) {
  auto* late = new BrowseModesWindow(w);
  const kmo_browse_modes_parts_t parts{
      w,         w.root().foldersData, state.prefs,     state.style,      state.fonts,   state.keyact,
      state.gui, w.context(),          w.root().caches, w.root().actions, state.extInfo, w.thumbnailData(),
      *late};
  c.browseModesController = new KMO_BrowseModesController(parts, *c.openingController);
  late->setParent(c.browseModesController);
  c.browseModesController->connectSignals();
  return true;
}
