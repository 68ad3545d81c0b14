/*
 * Carries changed view preferences over to the running window: the log, menus and keys, selection,
 * styles, the main view and its scene, the grid and the metadata threads. Most methods forward to
 * one part, while styles and shortcuts go back through the controller so that there is a single
 * way to apply them. Objects that may not be made yet are looked up and tested at the time of the
 * call; a setter then does nothing and does not keep the value for later. The feature services are
 * used without a test, so they must be set before the methods that need them run. Callers also
 * have to keep an order: features before menus and keys, style tables before the interface.
 */
#include "prefs/control/window_apply_view_ports.h"

#include <QAction>
#include <QStackedWidget>
#include <QThread>
#include <QWidget>

#include "app/base/overlay_grid_menu.h"
#include "app/base/thumbnail_settings.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "folders/base/kmo_collator.h"
#include "folders/folders_data.h"
#include "folders/kmo_file_icons.h"
#include "folders/kmo_filesystemtree.h"
#include "folders/kmo_folders.h"
#include "prefs/base/kmo_interface_style.h"
#include "services/layout_ports.h"
#include "metadata/kmo_metadata_decoder.h"
#include "metadata/kmo_thread_controller.h"
#include "metadata/thread_control.h"
#include "panels/kmo_set_manual_wb.h"
#include "prefs/base/style_factory.h"
#include "prefs/control/prefs_controller.h"
#include "prefs/folder_icons.h"
#include "prefs/kmo_prefs_dialog.h"
#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "services/kmo_display_service.h"
#include "services/kmo_file_list_service.h"
#include "services/kmo_file_ops_service.h"
#include "services/kmo_folders_service.h"
#include "shortcuts/base/kmo_keyact.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/thumbnail_data.h"
#include "views/base/kmo_display_controls.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/kmo_prefs.h"
#include "widgets/action_texts.h"
#include "widgets/kmo_gui.h"
#include "widgets/kmo_tips.h"
#include "window/kmo_controllers.h"
#include "window/kmo_logger.h"
#include "window/selection_states.h"
#include "window/shown_file.h"
#include "window/window_actions.h"
#include "window/window_caches.h"
#include "xmp/kmo_xmpw_config.h"
#include "xmp/xmp_config_from_settings.h"

// ---- Logger ----

void KMO_LoggerApplyPort::openLogFile(bool writeBuffered) {
  // The file's path is the port's own field, so it must be set before the log is opened.
  logger_open_file(path, writeBuffered);
}

void KMO_LoggerApplyPort::closeLogFile(bool deleteFile) {
  logger_close_file(deleteFile);
}

void KMO_LoggerApplyPort::setSyncWrite(bool sync) {
  logger_set_sync_write(sync);
}

void KMO_LoggerApplyPort::setLogMode(int mode) {
  logger_set_mode(mode);
}

// ---- Menus, selection and sorting ----

void KMO_WindowApplyViewPorts::setActionShown(const QString& id, bool shown) {
  // value() returns null for an unknown id and, unlike the [] operator, adds no empty entry to the
  // map.
  if (QAction* action = p.keyact.action_map.value(id)) {
    action->setVisible(shown);
    // Visibility and enabling go together, so showing an action also undoes an earlier
    // setEnabled(false) on it.
    action->setEnabled(shown);
  }
}

void KMO_WindowApplyViewPorts::changeMainScreenRetina() {
  p.view.changeMainScreenRetina();
}

void KMO_WindowApplyViewPorts::setFolderRefreshSuppressed(bool suppressed) {
  if (p.foldersData && p.foldersData->tree) p.foldersData->tree->setNoAutoRefresh(suppressed);
}

void KMO_WindowApplyViewPorts::setIgnoreDashes(int value) {
  // The flag is static and so holds for every use of the collator. Setting it reorders nothing by
  // itself; the list has to be marked for sorting through requestResort.
  KMO_Collator::ignoreDashFlag = value;
}

void KMO_WindowApplyViewPorts::requestResort() {
  p.context.listState().markWork(LW_SORT);
}

void KMO_WindowApplyViewPorts::refreshSelectionCount() {
  KMO_ThumbModel* model = p.context.listModel();
  if (!model) return;
  QSet<QString> checked;
  {
    // The set is copied under the lock, and the lock is released before the announcement.
    // Receivers may come back to the model, and a plain QMutex locked twice by one thread would
    // deadlock.
    QMutexLocker lock(&model->checkMutex);
    checked = model->checkSet;
  }
  p.context.announceSelection(model->checkedCount(), KMO_SELECTION_NEW, checked, QSet<QString>());
}

void KMO_WindowApplyViewPorts::setShiftClick(int rangeStart, bool expand) {
  if (!p.late.thumbnailData()) return;
  // The conversion to unsigned makes a negative start very large: -1 becomes 4294967295.
  p.late.thumbnailData()->shiftClickRangeStart = uint32_t(rangeStart);
  p.late.thumbnailData()->shiftClickExpand = expand;
}

KMO_PreviousXMPConfig KMO_WindowApplyViewPorts::rebuildXMPConfig() {
  // The old label sets and settings string are copied before the next line overwrites them, so the
  // caller can compare the configurations. The generation is read from the old configuration and
  // handed to the new one.
  KMO_PreviousXMPConfig previous{p.xmpConfig.labelSets, p.xmpConfig.settingsString};
  p.xmpConfig = makeXMPConfigFromSettings(p.prefs, p.xmpConfig.generation);
  return previous;
}

quint32 KMO_WindowApplyViewPorts::features() {
  return p.late.featureSet();
}

void KMO_WindowApplyViewPorts::setFeatures(quint32 features) {
  p.view.setFeatureSet(features);
}

void KMO_WindowApplyViewPorts::rebuildMenusAndKeys() {
  // The keys come last and are chosen by the feature set in force at that moment, so setFeatures
  // has to be called before this.
  p.actions.hideUnusedMenuItems();
  p.actions.patchMenus();
  controller.resetShortcuts();
}

bool KMO_WindowApplyViewPorts::gridVisible() {
  // Page 1 of the central stack is the thumbnail grid. Without a stack the answer is false.
  return p.gui.centralStack && p.gui.centralStack->currentIndex() == 1;
}

void KMO_WindowApplyViewPorts::setupFileMenu() {
  p.services.fileOps->fileMenuSetupOps(1, p.context.currentFile(), false, -1, 0);
}

void KMO_WindowApplyViewPorts::loadRecentCopyMoveFolders() {
  p.services.folders->loadRecentCopyToFolders();
  p.services.folders->loadRecentMoveToFolders();
}

void KMO_WindowApplyViewPorts::setupSelectionMode() {
  if (!p.late.thumbnailData()) return;
  const ThumbnailSelectionMode mode = thumbnailSelectionMode(p.prefs);
  p.late.thumbnailData()->setupSelectionMode(mode.own, mode.immediate);
}

void KMO_WindowApplyViewPorts::patchGridOverlayMenus() {
  // The menu entries are changed first, then the overlay is applied again so that the one in use
  // follows the new definitions.
  main_actions::patchGridOverlayMenus(p.keyact, overlayGridMenu(p.prefs));
  p.services.display->displayControls().reapplyOverlayGrid();
}

// ---- Style ----

void KMO_WindowApplyViewPorts::runStyleFactory() {
  controller.runStyleFactory();
}

void KMO_WindowApplyViewPorts::applyInterface(bool refitExif) {
  controller.applyInterface(refitExif);
}

void KMO_WindowApplyViewPorts::setFolderIcons(KMO_FolderIconSet icons) {
  // Stays null for an icon set other than Plain and White, and that null is passed on as the
  // provider.
  QFileIconProvider* provider = nullptr;
  if (icons == KMO_FolderIconSet::Plain) provider = p.icons;
  if (icons == KMO_FolderIconSet::White) provider = p.whiteIcons;
  applyFolderIcons(provider, p.foldersData ? p.foldersData->tree : nullptr,
                   p.gui.foldersWindow ? p.gui.foldersWindow->favoritePanel : nullptr);
}

void KMO_WindowApplyViewPorts::applyDialogsFont(int step) {
  // Makes the dialog if there is none yet, because its default metrics and point size are the base
  // of the calculation. Starting from these rather than from the current font keeps repeated size
  // changes from adding up.
  const KMO_Prefs_Dialog* dialog = controller.dialog();
  if (!dialog) return;
  // The dialog's font before any dialog style changed it.
  p.style.dialogStyle =
      makeDialogStyles(p.prefs.dialogsFont(-1), dialog->defaultMetrics, dialog->defaultPointSize);
  if (p.gui.tips) p.gui.tips->applyDialogStyle(step, p.style.dialogStyle);
}

void KMO_WindowApplyViewPorts::styleIconColours(QString* icon, QString* font) {
  // An absent entry is added empty.
  *icon = p.style.styleTable[QStringLiteral("filmstripIconColor")];
  *font = p.style.styleTable[QStringLiteral("filmstripIconFontColor")];
}

void KMO_WindowApplyViewPorts::listIconColours(QString* icon, QString* font) {
  // Without a decoder both colours come back as empty strings, so the outputs are set in either
  // case.
  KMO_MetadataDecoder* decoder = p.late.thumbnailData() ? p.late.thumbnailData()->decoder : nullptr;
  *icon = decoder ? decoder->signColor : QString();
  *font = decoder ? decoder->fontColor : QString();
}

void KMO_WindowApplyViewPorts::setListIconColours(const QString& icon, const QString& font) {
  KMO_MetadataDecoder* decoder = p.late.thumbnailData() ? p.late.thumbnailData()->decoder : nullptr;
  if (!decoder) return;
  decoder->signColor = icon;
  decoder->fontColor = font;
  // Comes after both assignments, so that the icons are set with the new pair of colours and not
  // with one old and one new.
  decoder->setIcons();
}

// ---- Views ----

int KMO_WindowApplyViewPorts::loadedImageChannels() {
  // The condition covers both tests: the main view must hold an image and a raw processor must
  // exist. An image with 4 colours then gives 4; in the other cases the result is 0, meaning no
  // channels are known.
  return p.selectionStates.mainViewHoldsImage() && p.late.rawProcessor() ? p.late.rawProcessor()->identity.colors : 0;
}

void KMO_WindowApplyViewPorts::setWBButtonWidth(int mode, int channels) {
  p.late.barLayout().setWBButtonWidth(mode, channels);
}

void KMO_WindowApplyViewPorts::setManualWBPage(int page) {
  if (p.gui.manualWBDialog) p.gui.manualWBDialog->setEditMode(page);
}

void KMO_WindowApplyViewPorts::setZoomAndPanWithinVisibleArea(bool on) {
  // The inner choice yields null when there is no view grid, so one test covers both a missing
  // grid and a missing view.
  if (KMO_View* view = p.gui.viewGrid ? p.gui.viewGrid->view(-1) : nullptr)
    view->panWithinVisibleArea = on;
}

void KMO_WindowApplyViewPorts::setWheelInterval(int ms) {
  if (KMO_View* view = p.gui.viewGrid ? p.gui.viewGrid->view(-1) : nullptr) view->wheel.interval = ms;
}

int KMO_WindowApplyViewPorts::focusPeakingBits() {
  return p.services.display->displayControls().focusPeaking();
}

void KMO_WindowApplyViewPorts::setFocusPeakingBits(int bits) {
  p.services.display->displayControls().setFocusPeaking(bits);
}

void KMO_WindowApplyViewPorts::setSceneFocus(float opacity, unsigned bits) {
  if (KMO_Scene* scene = p.gui.viewGrid ? p.gui.viewGrid->scene(-1) : nullptr)
    scene->setFocus(opacity, bits);
}

void KMO_WindowApplyViewPorts::setFPindicator() {
  p.services.display->setFPindicator();
}

void KMO_WindowApplyViewPorts::setSceneColours(int backgroundGrey, int edgeColour, int detailColour,
                                               float markOpacity) {
  // Writes the same four fields as the controller's runStyleFactory, but from the arguments and
  // without looking at the start-up state. Without a scene at -1 the shared block is left
  // untouched too.
  KMO_Scene* scene = p.gui.viewGrid ? p.gui.viewGrid->scene(-1) : nullptr;
  if (!scene) return;
  KMO_Scene_SharedBlock& block = p.gui.viewGrid->sharedBlock;
  block.backgroundGrey = backgroundGrey;
  block.edgeColorIndex = edgeColour;
  block.detailColorIndex = detailColour;
  block.exposureMarkOpacity = markOpacity;
  scene->updateFramePen();
}

void KMO_WindowApplyViewPorts::setProcButtonsStyle() {
  p.late.barLayout().setProcButtonsStyle();
}

void KMO_WindowApplyViewPorts::setScrollbarsPolicy(int policy, int width) {
  // The number is taken directly as Qt's policy: 0 shows scroll bars as needed, 1 never and 2
  // always. Other values have no meaning there, so the caller must stay within 0 to 2.
  if (p.gui.viewGrid) p.gui.viewGrid->setScrollbarsPolicy(Qt::ScrollBarPolicy(policy), width);
}

void KMO_WindowApplyViewPorts::showFilmstripForGrid() {
  if (p.gui.filmstripWindow) p.gui.filmstripWindow->setProgramVisible(true, KMO_DW_GridMode);
}

void KMO_WindowApplyViewPorts::hideFloatingPanelsForGrid(bool hide) {
  // The two branches are counterparts: panels hidden on entering the grid come back through the
  // restore, and both work from the window's geometry at the time of the call.
  if (hide)
    p.gui.hideAllGrid(p.window.geometry());
  else
    p.gui.restoreGridVisibility(p.window.geometry());
}

void KMO_WindowApplyViewPorts::switchGrid(bool grid, bool keepFile) {
  p.services.fileList->switchGrid(grid, keepFile);
}

QString KMO_WindowApplyViewPorts::currentFile() {
  return p.context.currentFile();
}

void KMO_WindowApplyViewPorts::markActiveFile(const QString& path) {
  if (p.late.thumbnailData()) p.late.thumbnailData()->setFileActivationState(path, 1, false);
}

// ---- Metadata threads ----

QString KMO_WindowApplyViewPorts::metadataFolder() {
  // The current folder has priority. When it is empty, the folder recorded by the opening road is
  // used; if that road is not made yet, the result stays empty.
  const QString current = p.context.currentFolder();
  if (!current.isEmpty() || !p.late.openingRoad()) return current;
  return p.late.openingRoad()->state().openedFolder;
}

void KMO_WindowApplyViewPorts::setMDFetcherThreads(const QString& folder) {
  p.caches.setMDFetcherThreads(folder);
}

void KMO_WindowApplyViewPorts::startMetadataWorkers(int count) {
  // Starts threads of the worker kind only. Without a thread controller nothing is started and the
  // count is not remembered.
  if (p.caches.threadController()) p.caches.threadController()->startThreads(THR_WORKER, count);
}

int KMO_WindowApplyViewPorts::idealThreadCount() {
  // Qt reports 1 when it cannot find out the number of processors, so the result can serve as a
  // thread count as it is.
  return QThread::idealThreadCount();
}
