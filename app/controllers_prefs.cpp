// The composition root's preferences controller: made by the preferences
// dialog's construction step, since the interface style that follows it is
// measured on the dialog's font; made over the window's settings, style,
// panels and topic objects and the window's answers for what is made later
// and for what only the window does. What applying the preferences asks of
// the features made after it is connected once they exist.
#include <QComboBox>

#include "app/composition_root.h"
#include "fileops/kmo_rename_dialog.h"
#include "folders/control/folders_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/layout_controller.h"
#include "prefs/control/prefs_controller.h"
#include "services/layout_ports.h"
#include "thumbnails/control/thumbnail_sizes.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "views/control/display_controller.h"
#include "views/control/kmo_display_controls_host.h"
#include "views/control/marks_commands.h"
#include "views/control/windows_controller.h"
#include "window/creation_check.h"
#include "window/kmo_window_road_host.h"
#include "window/window_actions.h"
#include "window/window_dialogs.h"
#include "window/window_screens.h"

#include <utility>

namespace {

// The window's side of the preferences: the objects made after the
// controller and what only the window does; a child of the controller, so
// it lives as long as the controller does.
class PrefsWindow : public QObject,
                    public KMO_PrefsWindowPort,
                    public KMO_PrefsViewWindowPort,
                    public KMO_PrefsFilesWindowPort,
                    public KMO_PrefsProcessingWindowPort {
 public:
  explicit PrefsWindow(KMO_MainWindow& window) : w(window) {}

  KMO_RawProcessor* rawProcessor() const override { return w.root().rawProcessor; }
  thumbnail_data_t* thumbnailData() const override { return w.thumbnailData(); }
  KMO_OpeningRoad* openingRoad() const override { return w.openingRoad(); }
  KMO_WindowFilmstrip* filmstripParts() const override { return w.filmstripParts(); }
  KMO_BarLayoutPort& barLayout() const override { return *w.layoutController(); }
  quint32 featureSet() const override { return w.root().featureSet; }

  void setFeatureSet(quint32 features) override { w.root().featureSet = features; }
  void changeMainScreenRetina() override { w.root().screens.changeMainScreenRetina(); }

  void enableXMPControls() override { w.enableXMPControls(); }
  void disableXMPControls() override { w.disableXMPControls(true); }

  void repaintImageNow() override { w.forceImageRefresh_ex(true); }
  void updateAllViews() override { w.updateAll(); }
  bool disableRawAllowed() const override { return w.root().disableRawAllowed; }
  int browsingMode() const override { return w.root().roadHost ? int(w.root().roadHost->browsingMode()) : 0; }

 private:
  KMO_MainWindow& w;
};

}  // namespace

bool composition::composePrefs(KMO_MainWindow& w, const kmo_window_state_t& state, kmo_controllers_t& c) {
  auto* window = new PrefsWindow(w);
  const kmo_prefs_parts_t parts{w,
                                state.prefs,
                                state.keyact,
                                state.gui,
                                state.style,
                                state.fonts,
                                state.xmpConfig,
                                state.exifSettings,
                                state.extInfo,
                                w.initialised(),
                                w.root().graphicsMode,
                                w.context(),
                                w.root().caches,
                                w.root().actions,
                                w.shownFile(),
                                w.imageControls(),
                                w.root().selectionStates,
                                w.services(),
                                w.root().foldersData,
                                w.root().icons,
                                w.root().whiteIcons,
                                *window,
                                *window,
                                *window,
                                *window};
  c.prefsController = new KMO_PrefsController(parts);
  QObject::connect(c.prefsController, &KMO_PrefsController::wantRenameHistoryCleared, &w,
                   [&w] { w.root().dialogs.clearRenameHistory(); });
  window->setParent(c.prefsController);
  return kmo_made(c.prefsController, "preferences controller");
}

void composition::connectPrefs(kmo_controllers_t& c) {
  using P = KMO_PrefsController;
  KMO_PrefsController* prefs = c.prefsController;
  KMO_DisplayController* display = c.displayController;
  QObject::connect(prefs, &P::wantImageRedisplayed, display,
                   [display] { display->displayHost()->ports().window.displayImage(false); });
  QObject::connect(prefs, &P::wantImageRefreshed, display,
                   [display] { display->displayHost()->ports().window.forceImageRefresh(false); });
  QObject::connect(prefs, &P::wantExposureMarksFollowed, display, [display] {
    display->marks().turnUE();
    display->marks().turnOE();
  });
  KMO_InfoPanelsPort& panels = *c.layoutController;
  QObject::connect(prefs, &P::wantInformationPanelsUpdated, c.layoutController, [&panels] {
    panels.updateHistogram();
    panels.updateStatsWindow();
  });
  KMO_ThumbnailSizes* sizes = &c.thumbnailsController->sizes();
  QObject::connect(prefs, &P::wantThumbnailSizesFollowed, sizes, &KMO_ThumbnailSizes::filmstripSizeChanged);
  QObject::connect(prefs, &P::wantThumbnailSizesFollowed, sizes, &KMO_ThumbnailSizes::thumbnailSizeChanged);
}
