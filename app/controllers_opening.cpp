// The opening controller in the composition root: made over the window's
// preferences, interface record, caches, actions and the objects that
// follow the shown file, with the window's answers for what is made later
// or on first use.
#include <QObject>

#include "app/composition_root.h"
#include "browse/opening/control/opening_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/layout_controller.h"
#include "window/window_dialogs.h"

namespace {

// The window's side of the opening commands; a child of the controller, so
// it lives as long as the controller does.
class OpeningWindow : public QObject, public KMO_OpeningControllerWindowPort {
 public:
  explicit OpeningWindow(KMO_MainWindow& window) : w(window) {}

  KMO_WindowFilmstrip* filmstripParts() const override { return w.filmstripParts(); }
  kmo_window_services_t& windowServices() override { return w.root().dialogs.services(); }
  quint32 featureSet() const override { return w.root().featureSet; }
  QStatusBar* statusBar() override { return w.statusBar(); }
  KMO_InfoPanelsPort& infoPanels() override { return *w.layoutController(); }
  // The window's signals are connected queued to the caches' threads.
  void prefetchRaw(const PrefetchItemList& items, int maxParallel) override {
    emit w.corvid_prefetchFile3(items, maxParallel);
  }
  void prefetchJpeg(const PrefetchItemList& items, int maxParallel) override {
    emit w.jpeg_prefetchFile3(items, maxParallel);
  }

 private:
  KMO_MainWindow& w;
};

}  // namespace

bool composition::makeOpeningController(KMO_MainWindow& w, const kmo_window_state_t& state,
                                        kmo_controllers_t& c) {
  auto* late = new OpeningWindow(w);
  const kmo_opening_parts_t parts{w,
                                  state.prefs,
                                  state.gui,
                                  w.initialised(),
                                  w.context(),
                                  w.root().caches,
                                  w.root().actions,
                                  w.root().rawProcessor,
                                  w.thumbnailData(),
                                  w.root().foldersData,
                                  state.keyact,
                                  state.style,
                                  w.shownFile(),
                                  w.root().selectionStates,
                                  w.root().statusTexts,
                                  w.imageControls(),
                                  *late};
  c.openingController = new KMO_OpeningController(parts);
  late->setParent(c.openingController);
  return true;
}
