// The lifecycle controller in the composition root: made over the window's
// parts, with the window's answers for what is made later, and with the
// other features' work that starting and closing call on.
#include <QAction>
#include <QObject>
#include <QPushButton>

#include <memory>

#include "app/base/view_settings.h"
#include "app/composition_root.h"
#include "browse/filelist/control/browse_modes_controller.h"
#include "browse/opening/control/opening_controller.h"
#include "fileops/control/fileops_controller.h"
#include "folders/control/folders_controller.h"
#include "help/help_controller.h"
#include "lifecycle/lifecycle_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/layout_controller.h"
#include "panels/kmo_histogram_window.h"
#include "prefs/control/prefs_controller.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "views/base/kmo_display_controls.h"
#include "views/control/display_controller.h"
#include "views/control/windows_controller.h"
#include "window/window_dialogs.h"
#include "window/window_screens.h"

namespace {

// The main window's display controls as the restored view settings see them.
class WindowViewSettings : public KMO_ViewSettingsTarget {
 public:
  WindowViewSettings(KMO_MainWindow& window, KMO_DisplayController& display) : w(window), display(display) {}

  void setChannelMask(int mask) override { display.setChannelMask(mask, true); }
  void setFocusPeakMode(int mode) override {
    display.displayControls().setFocusPeaking(mode);
    display.setFP();
  }
  void setOverlayGridByIndex(int index) override { display.setOverlayGridByIndex(index); }
  void setActionChecked(const QString& id, bool checked) override {
    if (QAction* action = w.keyact().action_map.value(id)) action->setChecked(checked);
  }
  void boostShadows() override { display.boostShadows(); }
  void boostHighlights() override { display.boostHighlights(); }
  void linearMode() override { display.linearMode(); }
  void turnUSMEX(int state) override { display.turnUSMEX(state); }
  void turnExposureCorrection() override { display.turnExposureCorrection(); }
  void turnOE() override { display.turnOE(); }
  void turnUE() override { display.turnUE(); }
  void setGridRawReadButton(bool checked) override {
    if (w.gui().histogramWindow && w.gui().histogramWindow->statsButton)
      w.gui().histogramWindow->statsButton->setChecked(checked);
  }
  void switchGridRawRead() override { w.thumbnailsController()->switchGridRawRead(); }

 private:
  KMO_MainWindow& w;
  KMO_DisplayController& display;
};

// The window's side of starting and closing; a child of the controller, so
// it lives as long as the controller does.
class LifecycleWindow : public QObject, public KMO_LifecycleWindowPort {
 public:
  explicit LifecycleWindow(KMO_MainWindow& window) : w(window) {}

  void setStartupState(int state) override { w.root().startupState = state; }
  quint32 featureSet() const override { return w.root().featureSet; }
  quint32 loadReport() const override { return w.root().loadReport; }
  KMO_RawProcessor* rawProcessor() const override { return w.root().rawProcessor; }
  QWidget* splash() const override { return w.root().splash; }
  QDesktopWidget* desktop() const override { return w.root().desktop; }
  QTimeLine* animatedWBTimeline() const override { return w.root().animatedWBTimeline; }
  QTimeLine* periodicTimeline() const override { return w.root().periodicTimeline; }
  KMO_subfolderDialog* subfolderDialog() const override { return w.root().dialogs.madeSubfolderDialog(); }
  KMO_Slideshow_dialog* slideshowDialog() const override { return w.root().dialogs.madeSlideshowDialog(); }
  KMO_RenameDialog* renameDialog() const override { return w.root().dialogs.madeRenameDialog(); }
  std::optional<bool> unmadeSubfolderCompleter() const override {
    return w.root().dialogs.unmadeSubfolderCompleter();
  }
  std::optional<rename_dialog_state_t> unmadeRenameDialogState() const override {
    return w.root().dialogs.unmadeRenameDialogState();
  }
  KMO_WindowFilterHost* filterHost() const override { return w.filterHost(); }
  const filterSettings& filesFilter() const override { return w.filesFilter(); }
  KMO_BarLayoutPort& barLayout() override { return w.barLayoutPort(); }
  KMO_ReturnStepsPort& returnSteps() override { return *w.layoutController(); }
  void evaluateScreenRetina() override { w.root().screens.evaluateScreenRetina(); }
  void changeMainScreenRetina() override { w.root().screens.changeMainScreenRetina(); }

 private:
  KMO_MainWindow& w;
};

}  // namespace

bool composition::makeLifecycleController(KMO_MainWindow& w, const kmo_window_state_t& state,
                                          kmo_controllers_t& c) {
  KMO_LifecycleController::services_t life;
  life.singleWindow = [&c] { c.windowsController->setMultiwindowMode(0, false); };
  life.focusPeaking = [&c] { return c.displayController->displayControls().focusPeaking(); };
  life.applyFocusPeaking = [&c] { c.displayController->setFP(); };
  life.checkExternalPrograms = [&c](bool search) {
    KMO_FileOpsController* fileOps = c.fileOpsController;
    QMetaObject::invokeMethod(
        fileOps,
        [fileOps, search] {
          if (search)
            fileOps->checkForExternalPrograms();
          else
            fileOps->checkExternalProgramsPresence();
        },
        Qt::QueuedConnection);
  };
  life.setGPURendering = [&c](bool possible) { c.openingController->setGPURendering(possible); };
  life.folderOpenedSinceStart = [&c] { return c.openingController->folderOpenedSinceStart(); };
  life.benchmarkSettings = [&c] { return c.openingController->benchmarkSettings(); };
  life.restoreBenchmarkSettings = [&c](quint32 settings) { c.openingController->restoreBenchmarkSettings(settings); };
  life.openFolder = [&c](const QString& path, int flags) {
    c.openingController->openDroppedFolder(path, flags);
  };
  life.openStartupFile = [&c](const QString& path) { c.openingController->openStartupFile(path); };
  life.reopenClearingQueue = [&c](const QString& path) { c.openingController->reopenClearingQueue(path); };
  life.decodeStartupFile = [&c](const QString& path) { c.openingController->decodeStartupFile(path); };
  life.prepareStartupFile = [&c](const QString& path) { c.openingController->prepareStartupFile(path); };
  life.foldersOpened = [&c] { c.foldersController->foldersOpened(); };
  life.showWhatsNew = [&c] { c.helpController->showWhatsNew(); };
  life.showTips = [&c] { c.helpController->showTips(); };
  life.stopUpdateCheck = [&c] { c.helpController->stopUpdateCheck(); };
  life.endBrowseModes = [&c] { c.browseModesController->endBrowseModes(); };
  life.viewSettings = std::make_shared<WindowViewSettings>(w, *c.displayController);
  life.display = c.displayController;
  life.fileList = c.thumbnailsController;
  // The layout controller is made after this one.
  life.clearStatusBar = [&c] { c.layoutController->clearStatusBar(); };
  life.fullScreen = [&c] { c.layoutController->fullScreen(); };
  life.hideAllWindows = [&c] { c.layoutController->hideAllWindows(); };
  life.foldersFilteringChanged = [&c](bool on, const QString& path) {
    c.layoutController->foldersFilteringChanged(on, path);
  };
  auto* late = new LifecycleWindow(w);
  const kmo_lifecycle_parts_t parts{w,
                                    state.prefs,
                                    state.gui,
                                    state.style,
                                    w.root().graphicsMode,
                                    w.root().actions,
                                    w.shownFile(),
                                    w.root().foldersData,
                                    w.prefsController(),
                                    *c.openingController,
                                    w.initialised(),
                                    state.keyact,
                                    w.root().caches,
                                    w.imageControls(),
                                    w.thumbnailData(),
                                    *late};
  c.lifecycleController = new KMO_LifecycleController(parts, std::move(life), &w);
  late->setParent(c.lifecycleController);
  return true;
}
