// The culling controller in the composition root: made over the window's
// preferences, panels and XMP configuration, the shared context, and the
// window's answers for what is made later, with the services of the
// opening, folders and thumbnails controllers.
#include <QObject>

#include "app/composition_root.h"
#include "browse/opening/control/opening_controller.h"
#include "culling/control/culling_controller.h"
#include "folders/control/folders_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "window/window_actions.h"
#include "window/window_caches.h"

namespace {

// The window's side of the culling commands; a child of the controller, so
// it lives as long as the controller does.
class CullingWindow : public QObject, public KMO_CullingWindowPort {
 public:
  CullingWindow(KMO_MainWindow& window, const KMO_ThumbnailHosts& hosts) : w(window), hosts(hosts) {}

  KMO_RawProcessor* rawProcessor() const override { return w.root().rawProcessor; }
  KMO_OpeningRoad* openingRoad() const override { return w.openingRoad(); }
  thumbnail_data_t* thumbnailData() const override { return w.thumbnailData(); }
  folders_data_t* foldersData() const override { return w.root().foldersData; }
  KMO_WindowFilterHost* filterHost() const override { return hosts.filter(); }
  KMO_WindowStatsHost* statsHost() const override { return hosts.stats(); }
  quint32 featureSet() const override { return w.root().featureSet; }
  bool waitForProcessing(int tries, int timeoutMs, const QString& message, bool beep,
                         bool checkThumbQueue) override {
    return w.root().caches.waitForProcessing(tries, timeoutMs, message, beep, checkThumbQueue);
  }
  void suppressFolderRefresh() override { w.root().caches.supressFolderRefresh(); }
  void setActionEnabled(const QString& id, bool enabled) override {
    w.root().actions.setActionEnabled(id, enabled);
  }

 private:
  KMO_MainWindow& w;
  const KMO_ThumbnailHosts& hosts;
};

}  // namespace

bool composition::makeCullingController(KMO_MainWindow& w, const kmo_window_state_t& state,
                                        kmo_controllers_t& c) {
  auto* late = new CullingWindow(w, c.thumbnailsController->hosts());
  const kmo_culling_parts_t parts{w,           state.prefs,     state.keyact, state.gui, state.style,
                                  state.fonts, state.xmpConfig, w.context(),  *late};
  c.cullingController = new KMO_CullingController(parts, *c.openingController, *c.foldersController,
                                                  c.thumbnailsController->fileList());
  late->setParent(c.cullingController);
  return true;
}
