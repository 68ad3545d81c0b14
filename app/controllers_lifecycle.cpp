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
#include "browse/opening/base/kmo_open_by_path.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/control/startup_file.h"
#include "browse/opening/kmo_opening_road.h"
#include "fileops/control/external_program_commands.h"
#include "fileops/control/fileops_controller.h"
#include "folders/control/folders_controller.h"
#include "help/help_controller.h"
#include "lifecycle/lifecycle_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/layout_controller.h"
#include "panels/kmo_histogram_window.h"
#include "prefs/control/prefs_controller.h"
#include "thumbnails/control/grid_commands.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "views/base/kmo_display_controls.h"
#include "views/control/channel_views.h"
#include "views/control/display_controller.h"
#include "views/control/exposure_commands.h"
#include "views/control/marks_commands.h"
#include "views/control/sharpening_commands.h"
#include "views/control/windows_controller.h"
#include "window/window_dialogs.h"
#include "window/window_screens.h"

namespace {

// The main window's display controls as the restored view settings see them.
class WindowViewSettings : public KMO_ViewSettingsTarget {
 public:
  // The window, display and grid are borrowed, not owned. Copies of the shared pointer in the
  // lifecycle parts decide how long this object lives, so all three must outlast the last copy.
  WindowViewSettings(KMO_MainWindow& window, KMO_DisplayController& display, KMO_GridCommands& grid)
      : w(window), display(display), grid(grid) {}

  void setChannelMask(int mask) override { display.channels().setChannelMask(mask, true); }
  // The order matters: setFP takes no mode, so the new one has to be in the controls before it is
  // called. Swapped, the display would be brought up to date without the mode just restored.
  void setFocusPeakMode(int mode) override {
    display.controls().setFocusPeaking(mode);
    display.marks().setFP();
  }
  void setOverlayGridByIndex(int index) override { display.channels().setOverlayGridByIndex(index); }
  // An id missing from the map gives a null pointer and is passed over, so a stored setting whose
  // action doesn't exist here has no effect. QAction::setChecked emits toggled when the state
  // changes but never triggered, so slots connected to triggered don't run; the caller has to ask
  // for the effect itself, for example through linearMode.
  void setActionChecked(const QString& id, bool checked) override {
    if (QAction* action = w.keyact().action_map.value(id)) action->setChecked(checked);
  }
  void boostShadows() override { display.exposure().boostShadows(); }
  void boostHighlights() override { display.exposure().boostHighlights(); }
  void linearMode() override { display.exposure().linearMode(); }
  void turnUSMEX(int state) override { display.sharpening().turnUSMEX(state); }
  void turnExposureCorrection() override { display.exposure().turnExposureCorrection(); }
  void turnOE() override { display.marks().turnOE(); }
  void turnUE() override { display.marks().turnUE(); }
  // Does nothing while the histogram window or its button is absent. Checking the button from code
  // emits no clicked signal, so the grid's own mode needs the separate call to switchGridRawRead.
  void setGridRawReadButton(bool checked) override {
    if (w.gui().histogramWindow && w.gui().histogramWindow->statsButton)
      w.gui().histogramWindow->statsButton->setChecked(checked);
  }
  void switchGridRawRead() override { grid.switchGridRawRead(); }

 private:
  KMO_MainWindow& w;
  KMO_DisplayController& display;
  KMO_GridCommands& grid;
};

// The window's side of starting and closing; a child of the controller, so
// it lives as long as the controller does.
class LifecycleWindow : public QObject, public KMO_LifecycleWindowPort {
 public:
  // Both references must outlast this object. Nothing is looked up here: each answer below is
  // fetched when it is asked for, so an object the window gets after this construction is still
  // found, and a pointer should not be kept as if it were final.
  LifecycleWindow(KMO_MainWindow& window, const KMO_ThumbnailHosts& hosts) : w(window), hosts(hosts) {}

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
  // There are three answers: true, false and no value. An optional holding false still tests as
  // true in a condition, so a caller must first check that there is a value and then read it.
  std::optional<bool> unmadeSubfolderCompleter() const override {
    return w.root().dialogs.unmadeSubfolderCompleter();
  }
  std::optional<rename_dialog_state_t> unmadeRenameDialogState() const override {
    return w.root().dialogs.unmadeRenameDialogState();
  }
  KMO_WindowFilterHost* filterHost() const override { return hosts.filter(); }
  const filterSettings& filesFilter() const override { return w.filesFilter(); }
  // The layout controller is made after the lifecycle controller, and this dereferences its
  // pointer unchecked. It may therefore be called only once composeFeatures has made the layout,
  // and never from the lifecycle controller's constructor; the same holds for returnSteps.
  KMO_BarLayoutPort& barLayout() override { return *w.layoutController(); }
  KMO_ReturnStepsPort& returnSteps() override { return *w.layoutController(); }
  void evaluateScreenRetina() override { w.root().screens.evaluateScreenRetina(); }
  void changeMainScreenRetina() override { w.root().screens.changeMainScreenRetina(); }

 private:
  KMO_MainWindow& w;
  const KMO_ThumbnailHosts& hosts;
};

}  // namespace

// Needs the opening, thumbnails, folders, file operations, display, windows, help and browse-modes
// controllers in `c` already, since it dereferences them or connects to them. Only the layout may
// still be absent; its connections follow in connectLifecycleToLayout.
bool composition::makeLifecycleController(KMO_MainWindow& w, const kmo_window_state_t& state,
                                          kmo_controllers_t& c) {
  // Made without a parent because the parts need it before the controller that will own it exists.
  auto* late = new LifecycleWindow(w, c.thumbnailsController->hosts());
  // The values are matched to the members by position, so their order here must follow the
  // struct's declaration.
  const kmo_lifecycle_parts_t parts{
      w,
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
      *late,
      c.displayController->service(),
      c.thumbnailsController->fileList(),
      c.windowsController->service(),
      std::make_shared<WindowViewSettings>(w, *c.displayController, c.thumbnailsController->gridCommands())};
  // The window is the parent and deletes the controller. The connections below come after
  // construction, so a signal emitted inside the constructor would reach none of them.
  auto* life = new KMO_LifecycleController(parts, &w);
  c.lifecycleController = life;
  // From here the controller owns the port. Children are deleted in the QObject base destructor,
  // after the controller's own destructor body, so the port can still answer while that body runs.
  late->setParent(life);
  using Y = KMO_LifecycleController;
  QObject::connect(life, &Y::wantFocusPeakingApplied, &c.displayController->marks(),
                   &KMO_MarksCommands::setFP);
  // The program search and check run once the start-up step that asks for
  // them has returned.
  KMO_ExternalProgramCommands* programs = &c.fileOpsController->programs();
  QObject::connect(life, &Y::wantExternalProgramsSearched, programs,
                   &KMO_ExternalProgramCommands::checkForExternalPrograms, Qt::QueuedConnection);
  QObject::connect(life, &Y::wantExternalProgramsChecked, programs,
                   &KMO_ExternalProgramCommands::checkExternalProgramsPresence, Qt::QueuedConnection);
  KMO_StartupFile* startup = &c.openingController->startupFile();
  // These two are not queued, unlike the program search: with sender and receiver in the same
  // thread, the slot finishes before the emit returns, and the start-up step continues with that
  // work done.
  QObject::connect(life, &Y::wantStartupFileDecoded, startup, &KMO_StartupFile::decodeStartupFile);
  QObject::connect(life, &Y::wantStartupFilePrepared, startup, &KMO_StartupFile::prepareStartupFile);
  // The road is made after this controller; the start-up file goes to its
  // opening.
  QObject::connect(life, &Y::wantStartupFileOpened, c.openingController, [&w](const QString& path) {
    // The road is looked up at each emission, not captured now, when it would be null. If there is
    // still none when the signal comes, the path is dropped.
    if (KMO_OpeningRoad* road = w.openingRoad()) road->opening().openStartupFile(path);
  });
  QObject::connect(life, &Y::foldersPanelOpened, c.foldersController, &KMO_FoldersController::foldersOpened);
  QObject::connect(life, &Y::wantWhatsNew, c.helpController, &KMO_HelpController::showWhatsNew);
  QObject::connect(life, &Y::wantTips, c.helpController, &KMO_HelpController::showTips);
  QObject::connect(life, &Y::wantUpdateCheckStopped, c.helpController, &KMO_HelpController::stopUpdateCheck);
  QObject::connect(life, &Y::wantBrowseModesEnded, c.browseModesController,
                   &KMO_BrowseModesController::endBrowseModes);
  return true;
}

// Must run after `c.layoutController` has been set. With a null receiver QObject::connect only
// prints a warning and connects nothing, and layout requests emitted before this call are lost,
// not kept for later.
void composition::connectLifecycleToLayout(kmo_controllers_t& c) {
  using Y = KMO_LifecycleController;
  using L = KMO_LayoutController;
  KMO_LifecycleController* life = c.lifecycleController;
  QObject::connect(life, &Y::wantStatusBarCleared, c.layoutController, &L::clearStatusBar);
  QObject::connect(life, &Y::wantFullScreen, c.layoutController, &L::fullScreen);
  QObject::connect(life, &Y::wantAllWindowsHidden, c.layoutController, &L::hideAllWindows);
  QObject::connect(life, &Y::foldersFilteringRestored, c.layoutController, &L::foldersFilteringChanged);
}
