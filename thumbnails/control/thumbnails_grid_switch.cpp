// Switching the central area between the thumbnail grid and the single
// image: the commands, the bottom bar, the panels and the focus follow the
// mode, and leaving the grid chooses what the image view shows.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QPushButton>
#include <QStackedWidget>

#include "browse/opening/base/kmo_open_by_path.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/kmo_opening_road.h"
#include "browse/opening/main_display_adapter.h"
#include "context/kmo_context.h"
#include "folders/folders_data.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "panels/kmo_bb_variable_text_button.h"
#include "panels/kmo_histogram_window.h"
#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "services/kmo_display_service.h"
#include "services/kmo_image_service.h"
#include "services/kmo_windows_service.h"
#include "services/layout_ports.h"
#include "thumbnails/base/grid_mode_rules.h"
#include "thumbnails/control/thumbnails_grid_switch.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "window/kmo_window_road_host.h"
#include "window/window_caches.h"
#include "xmp/kmo_xmpw_config.h"

namespace {

// Page numbers in gui.centralStack; they must match the order in which the pages were added.
constexpr int kImagePage = 0;
constexpr int kGridPage = 1;
// Every write flag except the paired JPEG ones (values 2 and 4).
constexpr unsigned kFullXMPFlags = ~6u;

// An unknown id gives null, which the helpers below accept, so a command missing from the map is
// skipped.
QAction* action(const kmo_keyact_t& keyact, const char* id) {
  return keyact.action_map.value(QLatin1String(id));
}

void setActionText(const kmo_keyact_t& keyact, const char* id, const QString& text) {
  if (QAction* a = action(keyact, id)) a->setText(text);
}

void enableAction(const kmo_keyact_t& keyact, const char* id, bool on) {
  if (QAction* a = action(keyact, id)) a->setEnabled(on);
}

// A missing action counts as unchecked, so without a "GridRawRead" command the grid behaves as if
// raw reading were off.
bool actionChecked(const kmo_keyact_t& keyact, const char* id) {
  const QAction* a = action(keyact, id);
  return a && a->isChecked();
}

void setButtonIcon(KMO_BB_SVGIconButton* button, const char* file) {
  if (!button) return;
  button->iconFile = QLatin1String(file);
  button->setIcon(QIcon(button->iconFile));
}

}  // namespace

KMO_ThumbnailsGridSwitch::KMO_ThumbnailsGridSwitch(const kmo_thumbnails_parts_t& parts,
                                                   kmo_image_service& images, QObject* parent)
    : QObject(parent), kmo_thumbnails_parts_t(parts), images_(images) {}

void KMO_ThumbnailsGridSwitch::setServices(kmo_display_service& display, kmo_windows_service& windows) {
  display_ = &display;
  windows_ = &windows;
}

// Asks the widget itself instead of keeping a flag, so the answer changes as soon as the stack
// turns its page. It is also false while a parent of the container is hidden.
bool KMO_ThumbnailsGridSwitch::gridShown() const {
  return gui.gridContainer && gui.gridContainer->isVisible();
}

// True only when the filmstrip exists, which lets enterGrid and leaveGrid use the pointer without
// a test of their own. The preference is weighed with where the dock sits at the moment of the
// call.
bool KMO_ThumbnailsGridSwitch::gridHidesFilmstrip() const {
  KMO_Filmstrip* strip = gui.filmstripWindow;
  if (!strip) return false;
  return kmo_gridHidesFilmstrip(prefInt(prefs, pref_key::GridHideFilmstripPanel), strip->isFloating(),
                                late.dockWidgetArea(strip) == Qt::BottomDockWidgetArea);
}

// The window-wide parts a switch between the grid and the image works on,
// and the state it starts from.
struct kmo_grid_switch_t {
  // Filled once at the start of a switch and passed on as const. The pointers are borrowed and
  // most may be null; current and rows keep their values from before the switch, even if a file is
  // opened during it.
  kmo_gui_t& gui;
  const kmo_keyact_t& keyact;
  const KMO_Prefs& prefs;
  thumbnail_data_t* thumbnailData;
  KMO_WindowRoadHost* roadHost;
  KMO_OpeningRoad* openingRoad;
  KMO_RawProcessor* rawProcessor;
  QWidget* imageView;
  QWidget* gridView;
  KMO_Scene* scene;
  QWidget* focusBefore;
  QString current;
  int rows;
  // The activated thumbnail's path when its activation leaves the grid.
  QString activated;
};

// Common path of both directions: collect the state, set the mode's controls, enter or leave the
// grid, then place the focus. keepFile and activated matter only when leaving.
void KMO_ThumbnailsGridSwitch::switchGridFor(bool grid, bool keepFile, const QString& activated) {
  if (!window.isVisible()) return;
  // Read before anything changes, because hiding a page can move the focus and the old owner
  // decides where it goes.
  QWidget* focusBefore = QApplication::focusWidget();
  qDebug() << "switchGrid:" << grid << keepFile;
  KMO_OpeningRoad* openingRoad = images_.road();
  const kmo_grid_switch_t s{gui,
                            keyact,
                            prefs,
                            thumbnailData,
                            late.roadHost(),
                            openingRoad,
                            rawProcessor,
                            gui.viewGrid ? gui.viewGrid->view(-1) : nullptr,
                            thumbnailData ? thumbnailData->gridView : nullptr,
                            gui.viewGrid ? gui.viewGrid->scene(-1) : nullptr,
                            focusBefore,
                            openingRoad ? openingRoad->state().currentFile : QString(),
                            thumbnailData && thumbnailData->model ? thumbnailData->model->rowCount() : 0,
                            activated};

  setModeControls(grid);
  QWidget* focusTarget = grid ? enterGrid(s) : leaveGrid(s, keepFile);
  if (s.roadHost) s.roadHost->setGridControls();
  // Null means the focus was elsewhere or the mode was already on; the window is then not
  // activated and the focus stays where it is.
  if (focusTarget) {
    window.activateWindow();
    focusTarget->setFocus(Qt::OtherFocusReason);
  }
}

// The statistics button belongs to the grid, while the two and four window buttons are usable only
// with the single image. This runs even when the requested mode is already shown.
void KMO_ThumbnailsGridSwitch::setModeControls(bool grid) {
  kmo_bottom_bar_t& bar = gui.bottomBar;
  if (gui.histogramWindow && gui.histogramWindow->statsButton)
    gui.histogramWindow->statsButton->setVisible(grid);
  emit wantMultiWindowControls(!grid);
  if (bar.twoWindows) bar.twoWindows->setEnabled(!grid);
  if (bar.fourWindows) bar.fourWindows->setEnabled(!grid);
  emit wantXMPButtonsCacheCleared();
}

// The open file wins. The selected thumbnail stands in for it only when the road host reports a
// grid without raw reading; otherwise the path is empty.
QString KMO_ThumbnailsGridSwitch::menuFilePath(const kmo_grid_switch_t& s) const {
  if (!s.current.isEmpty()) return s.current;
  if (s.roadHost && s.roadHost->isGridWithoutRawRead() && s.thumbnailData)
    return s.thumbnailData->selectedFileName(false);
  return QString();
}

QWidget* KMO_ThumbnailsGridSwitch::enterGrid(const kmo_grid_switch_t& s) {
  // Several image windows are closed down to the single one before the grid covers them.
  if (prefInt(s.prefs, pref_key::MultiWindowOnGridMode) > 0 && s.gui.viewGrid &&
      s.gui.viewGrid->shownCount != 0)
    if (windows_) windows_->setMultiwindowMode(0, false);
  setActionText(s.keyact, "ToggleFSGrid", QStringLiteral("Switch to single image"));
  enableAction(s.keyact, "GridRawRead", true);
  // With the grid already shown only the steps above are repeated; the image, filmstrip, return
  // steps and focus are left alone.
  if (gridShown()) return nullptr;

  // Must come before the page is turned, while the image view is still visible and can be drawn
  // empty.
  cleanImageBeforeGrid(s);
  if (gridHidesFilmstrip()) s.gui.filmstripWindow->setProgramVisible(false, KMO_DW_GridMode);
  // The grid page is chosen only if its message label exists and the stack has pages; otherwise
  // the stack goes to the image page.
  if (s.gui.centralStack)
    s.gui.centralStack->setCurrentIndex(
        s.gui.gridMessageLabel && s.gui.centralStack->count() > 0 ? kGridPage : kImagePage);
  // Focus follows the mode only if the image view had it, so a panel the user is typing in keeps
  // it.
  QWidget* focusTarget = s.focusBefore && s.focusBefore == s.imageView ? s.gridView : nullptr;
  images_.filmstripViewChanged(true);
  setButtonIcon(s.gui.bottomBar.gridButton, ":/svg/single-file.svg");
  late.returnSteps().gridEntered();
  showGridFileControls(s);
  if (s.thumbnailData && s.thumbnailData->gridView) s.thumbnailData->gridView->clearInteractionState();
  // The delayed filmstrip update is scheduled only when startThumbQueue returns true.
  if (s.thumbnailData && s.thumbnailData->startThumbQueue() && s.roadHost)
    s.roadHost->scheduleFilmstripViewTimer(100);
  if (s.scene) s.scene->cleaned = 0;
  return focusTarget;
}

// "GridCleanImageOnSwitch": the image view is drawn empty once before the
// grid covers it, so that the next single image does not flash the last one.
void KMO_ThumbnailsGridSwitch::cleanImageBeforeGrid(const kmo_grid_switch_t& s) {
  if (prefInt(s.prefs, pref_key::GridCleanImageOnSwitch) <= 0 || !s.scene) return;
  qDebug() << "scene clean started";
  s.scene->cleaned = 1;
  s.scene->update();
  // update() only posts a paint, so the event loop is run briefly to carry it out while cleaned is
  // 1. User input is left in the queue, so no click or key can start another switch in the middle
  // of this one.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 1);
  qDebug() << "scene clean finished";
  s.scene->cleaned = 0;
}

// With the grid's raw reading on, the XMP and rotation controls follow the
// grid's active file; with it off, no file is open behind the grid.
void KMO_ThumbnailsGridSwitch::showGridFileControls(const kmo_grid_switch_t& s) {
  // With raw reading off, the file and the processor's data are dropped and the XMP state is taken
  // from the grid; the file menu setup at the end is not reached.
  if (!actionChecked(s.keyact, "GridRawRead")) {
    if (s.roadHost) s.roadHost->noFile(s.rows, true);
    if (s.rawProcessor) s.rawProcessor->clearData();
    if (s.roadHost) s.roadHost->setXMPFromGrid();
    return;
  }
  // At 0 or below the kept image is not shown again as it stands, so the scene is marked as
  // showing none.
  if (prefInt(s.prefs, pref_key::GridRawHandling) <= 0 && s.scene) {
    s.scene->imageShown = false;
    s.scene->update();
  }
  if (!s.roadHost) return;
  // Bit 0 of the feature set decides whether these controls are touched: 5 (binary 101) updates
  // them, 6 (binary 110) leaves them as they are.
  if (late.featureSet() & 1) {
    if (s.roadHost->xmpWritable()) {
      s.roadHost->enableXMPControls();
      s.roadHost->enableRotationControls();
    } else {
      s.roadHost->disableRotationControls();
      s.roadHost->disableXMPControls(false);
    }
  }
  s.roadHost->fileMenuSetupOps(1, menuFilePath(s), false, -1, 0);
}

// Mirror of enterGrid: turns back to the image page, then chooses the image unless keepFile is
// set, and restores the filmstrip.
QWidget* KMO_ThumbnailsGridSwitch::leaveGrid(const kmo_grid_switch_t& s, bool keepFile) {
  if (s.scene) s.scene->cleaned = 0;
  setActionText(s.keyact, "ToggleFSGrid", QStringLiteral("Switch to image grid"));
  enableAction(s.keyact, "GridRawRead", false);
  if (!gridShown()) return nullptr;

  // Read once, before any file is opened, so that clearing the scene and choosing the image rest
  // on the same answer.
  const bool imageHeld = (s.rawProcessor && s.rawProcessor->holdsAnyImage());
  // The scene keeps its image only when "GridRawHandling" is above 0 and the processor holds one;
  // with 0 it is cleared even if an image is held.
  if ((prefInt(s.prefs, pref_key::GridRawHandling) <= 0 || !imageHeld) && s.scene) s.scene->setNoImage();
  if (s.gui.centralStack) s.gui.centralStack->setCurrentIndex(kImagePage);
  QWidget* focusTarget = s.focusBefore && s.focusBefore == s.gridView ? s.imageView : nullptr;
  setButtonIcon(s.gui.bottomBar.gridButton, ":/svg/gridthumbs.svg");
  if (s.scene) s.scene->update();
  late.returnSteps().gridLeft();

  // With keepFile set, showImageAfterGrid is not called at all, so no file is opened and no
  // refresh follows.
  const bool refresh = !keepFile && showImageAfterGrid(s, imageHeld);
  if (s.roadHost) s.roadHost->fileMenuSetupOps(1, menuFilePath(s), false, -1, 0);
  if (gridHidesFilmstrip()) {
    s.gui.filmstripWindow->setProgramVisible(true, KMO_DW_GridMode);
    // The returning dock changes the space left to the other panels, so the folder list scrolls to
    // its current entry again.
    if (foldersData) foldersData->rescrollCurrent();
  }
  // Comes last, after the filmstrip is back in the layout.
  if (refresh) late.forceImageRefresh(false);
  return focusTarget;
}

// The image the grid's raw reading kept is shown again (reprocessed under
// "GridRawHandling" 0); otherwise the grid's selected file is opened.
bool KMO_ThumbnailsGridSwitch::showImageAfterGrid(const kmo_grid_switch_t& s, bool imageHeld) {
  // Returns true only when the held image was reprocessed and the caller must refresh the view; an
  // image kept as it is and a newly opened file both give false.
  const bool rawRead = actionChecked(s.keyact, "GridRawRead");
  const bool texturesHeld = s.scene && s.scene->texturesValid;
  // A thumbnail the user activated goes before the selection, which may be another file.
  const QString selected = !s.activated.isEmpty() ? s.activated
                           : s.thumbnailData      ? s.thumbnailData->selectedFileName(true)
                                                  : QString();
  // imageHeld already implies a processor, which is why rawProcessor is used below without a test.
  // A missing scene counts as having no textures.
  if (rawRead && imageHeld && texturesHeld) {
    const bool writeXMP = s.roadHost && s.roadHost->xmpWritable() &&
                          prefInt(s.prefs, pref_key::ForceXMPCreate) > 0 && s.rawProcessor->images[0].flags;
    if (prefInt(s.prefs, pref_key::GridRawHandling) > 0) {
      if (writeXMP && display_) display_->writeFullXMP(kFullXMPFlags);
      return false;
    }
    // Reprocessing comes before the XMP is written and the image displayed, so both work on the
    // new result.
    s.rawProcessor->reprocessFile();
    if (writeXMP && display_) display_->writeFullXMP(kFullXMPFlags);
    if (s.openingRoad) s.openingRoad->display().displayImage(false);
    if (windows_) windows_->enableCopySettingsButtons();
    alignZoomAfterGrid();
    return true;
  }
  // A path shorter than two characters counts as no selection. A held image without a selection is
  // then reported as no file; with raw reading off and nothing selected, nothing is done.
  if (rawRead && imageHeld && selected.size() < 2) {
    if (s.roadHost) s.roadHost->noFile(s.rows, true);
  } else if (selected.size() >= 2 && s.openingRoad) {
    s.openingRoad->opening().openGridFile(selected);
  }
  return false;
}

// Carries a fit mode over to the reshown image and sets the zoom commands to match. Without a fit
// mode on the view or in the preference, the zoom and its buttons stay untouched.
void KMO_ThumbnailsGridSwitch::alignZoomAfterGrid() {
  KMO_View* view = gui.viewGrid ? gui.viewGrid->view(-1) : nullptr;
  if (!view) return;
  const int nextZoom = prefInt(prefs, pref_key::ImageZoomNextFile);
  // Fit to screen wins over fit to width: a view in KMO_FIT_WIDTH with the preference at 2 ends up
  // fitted to the screen. With the preference at 3, a view in neither mode is fitted to its width.
  const bool fitScreen = view->fitMode == KMO_FIT_SCREEN || nextZoom == 2;
  const bool fitWidth = !fitScreen && (view->fitMode == KMO_FIT_WIDTH || nextZoom == 3);
  if (!fitScreen && !fitWidth) return;
  if (display_) display_->setActionCheckedIfChanged(QStringLiteral("FitToScreen"), fitScreen);
  if (QAction* a = action(keyact, "FitToWidth")) a->setChecked(fitWidth);
  // Both commands stand for a zoom that is not a fit, so they are unchecked whichever fit was
  // chosen.
  for (const char* id : {"ActualPixels", "ToggleZoom"})
    if (QAction* a = action(keyact, id)) a->setChecked(false);
  if (gui.bottomBar.zoomRatio) gui.bottomBar.zoomRatio->setChecked(true);
  // The mode is stored before the fitting call, so that the view already has it when it computes
  // the new scale.
  view->fitMode = fitScreen ? KMO_FIT_SCREEN : KMO_FIT_WIDTH;
  view->fitImageToScreenSize(view->size(), true);
}
