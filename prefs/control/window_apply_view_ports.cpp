#include "prefs/control/window_apply_view_ports.h"

#include <QAction>
#include <QStackedWidget>
#include <QThread>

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
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/thumbnail_data.h"
#include "views/base/kmo_display_controls.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "widgets/action_texts.h"
#include "widgets/kmo_tips.h"
#include "window/kmo_logger.h"
#include "window/kmo_window.h"
#include "window/selection_states.h"
#include "window/shown_file.h"
#include "window/window_actions.h"
#include "window/window_caches.h"
#include "xmp/xmp_config_from_settings.h"

// ---- Logger ----

void KMO_LoggerApplyPort::openLogFile(bool writeBuffered) {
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
  if (QAction* action = w.keyact().action_map.value(id)) {
    action->setVisible(shown);
    action->setEnabled(shown);
  }
}

void KMO_WindowApplyViewPorts::changeMainScreenRetina() {
  w.changeMainScreenRetina();
}

void KMO_WindowApplyViewPorts::setFolderRefreshSuppressed(bool suppressed) {
  if (w.foldersData() && w.foldersData()->tree) w.foldersData()->tree->setNoAutoRefresh(suppressed);
}

void KMO_WindowApplyViewPorts::setIgnoreDashes(int value) {
  KMO_Collator::ignoreDashFlag = value;
}

void KMO_WindowApplyViewPorts::requestResort() {
  w.context().listState().pendingWork.fetchAndOrOrdered(0x10);
}

void KMO_WindowApplyViewPorts::refreshSelectionCount() {
  KMO_ThumbModel* model = w.context().listModel();
  if (!model) return;
  QSet<QString> checked;
  {
    QMutexLocker lock(&model->checkMutex);
    checked = model->checkSet;
  }
  w.context().announceSelection(model->checkedCount(), KMO_SELECTION_NEW, checked, QSet<QString>());
}

void KMO_WindowApplyViewPorts::setShiftClick(int rangeStart, bool expand) {
  if (!w.thumbnailData()) return;
  w.thumbnailData()->shiftClickRangeStart = uint32_t(rangeStart);
  w.thumbnailData()->shiftClickExpand = expand;
}

KMO_PreviousXMPConfig KMO_WindowApplyViewPorts::rebuildXMPConfig() {
  KMO_PreviousXMPConfig previous{w.xmpConfig().labelSets, w.xmpConfig().settingsString};
  w.xmpConfig() = makeXMPConfigFromSettings(w.prefs(), w.xmpConfig().generation);
  return previous;
}

quint32 KMO_WindowApplyViewPorts::features() {
  return w.featureSet();
}

void KMO_WindowApplyViewPorts::setFeatures(quint32 features) {
  w.setFeatureSet(features);
}

void KMO_WindowApplyViewPorts::rebuildMenusAndKeys() {
  w.actions().hideUnusedMenuItems();
  w.actions().patchMenus();
  w.prefsController()->resetShortcuts();
}

bool KMO_WindowApplyViewPorts::gridVisible() {
  return w.gui().centralStack && w.gui().centralStack->currentIndex() == 1;
}

void KMO_WindowApplyViewPorts::setupFileMenu() {
  w.services().fileOps->fileMenuSetupOps(1, w.context().currentFile(), false, -1, 0);
}

void KMO_WindowApplyViewPorts::loadRecentCopyMoveFolders() {
  w.services().folders->loadRecentCopyToFolders();
  w.services().folders->loadRecentMoveToFolders();
}

void KMO_WindowApplyViewPorts::setupSelectionMode() {
  if (!w.thumbnailData()) return;
  const ThumbnailSelectionMode mode = thumbnailSelectionMode(w.prefs());
  w.thumbnailData()->setupSelectionMode(mode.own, mode.immediate);
}

void KMO_WindowApplyViewPorts::patchGridOverlayMenus() {
  main_actions::patchGridOverlayMenus(w.keyact(), overlayGridMenu(w.prefs()));
}

// ---- Style ----

void KMO_WindowApplyViewPorts::runStyleFactory() {
  w.prefsController()->runStyleFactory();
}

void KMO_WindowApplyViewPorts::applyInterface(bool refitExif) {
  w.prefsController()->applyInterface(refitExif);
}

void KMO_WindowApplyViewPorts::setFolderIcons(KMO_FolderIconSet icons) {
  QFileIconProvider* provider = nullptr;
  if (icons == KMO_FolderIconSet::Plain) provider = w.icons();
  if (icons == KMO_FolderIconSet::White) provider = w.whiteIcons();
  applyFolderIcons(provider, w.foldersData() ? w.foldersData()->tree : nullptr,
                   w.gui().foldersWindow ? w.gui().foldersWindow->favoritePanel : nullptr);
}

void KMO_WindowApplyViewPorts::applyDialogsFont(int step) {
  const KMO_Prefs_Dialog* dialog = w.prefsController() ? w.prefsController()->dialog() : nullptr;
  if (!dialog) return;
  // The dialog's font before any dialog style changed it.
  w.style().dialogStyle =
      makeDialogStyles(w.prefs().dialogsFont(-1), dialog->defaultMetrics, dialog->defaultPointSize);
  if (w.gui().tips) w.gui().tips->applyDialogStyle(step, w.style().dialogStyle);
}

void KMO_WindowApplyViewPorts::styleIconColours(QString* icon, QString* font) {
  // An absent entry is added empty.
  *icon = w.style().styleTable[QStringLiteral("filmstripIconColor")];
  *font = w.style().styleTable[QStringLiteral("filmstripIconFontColor")];
}

void KMO_WindowApplyViewPorts::listIconColours(QString* icon, QString* font) {
  KMO_MetadataDecoder* decoder = w.thumbnailData() ? w.thumbnailData()->decoder : nullptr;
  *icon = decoder ? decoder->signColor : QString();
  *font = decoder ? decoder->fontColor : QString();
}

void KMO_WindowApplyViewPorts::setListIconColours(const QString& icon, const QString& font) {
  KMO_MetadataDecoder* decoder = w.thumbnailData() ? w.thumbnailData()->decoder : nullptr;
  if (!decoder) return;
  decoder->signColor = icon;
  decoder->fontColor = font;
  decoder->setIcons();
}

// ---- Views ----

int KMO_WindowApplyViewPorts::loadedImageChannels() {
  return w.selectionStates().mainViewHoldsImage() && w.rawProcessor() ? w.rawProcessor()->identity.colors : 0;
}

void KMO_WindowApplyViewPorts::setWBButtonWidth(int mode, int channels) {
  w.barLayoutPort().setWBButtonWidth(mode, channels);
}

void KMO_WindowApplyViewPorts::setManualWBPage(int page) {
  if (w.gui().manualWBDialog) w.gui().manualWBDialog->setEditMode(page);
}

void KMO_WindowApplyViewPorts::setZoomAndPanWithinVisibleArea(bool on) {
  if (KMO_View* view = w.gui().viewGrid ? w.gui().viewGrid->view(-1) : nullptr)
    view->panWithinVisibleArea = on;
}

void KMO_WindowApplyViewPorts::setWheelInterval(int ms) {
  if (KMO_View* view = w.gui().viewGrid ? w.gui().viewGrid->view(-1) : nullptr) view->wheel.interval = ms;
}

int KMO_WindowApplyViewPorts::focusPeakingBits() {
  return w.services().display->displayControls().focusPeaking();
}

void KMO_WindowApplyViewPorts::setFocusPeakingBits(int bits) {
  w.services().display->displayControls().setFocusPeaking(bits);
}

void KMO_WindowApplyViewPorts::setSceneFocus(float opacity, unsigned bits) {
  if (KMO_Scene* scene = w.gui().viewGrid ? w.gui().viewGrid->scene(-1) : nullptr)
    scene->setFocus(opacity, bits);
}

void KMO_WindowApplyViewPorts::setFPindicator() {
  w.services().display->setFPindicator();
}

void KMO_WindowApplyViewPorts::setSceneColours(int backgroundGrey, int edgeColour, int detailColour,
                                               float markOpacity) {
  KMO_Scene* scene = w.gui().viewGrid ? w.gui().viewGrid->scene(-1) : nullptr;
  if (!scene) return;
  KMO_Scene_SharedBlock& block = w.gui().viewGrid->sharedBlock;
  block.backgroundGrey = backgroundGrey;
  block.edgeColorIndex = edgeColour;
  block.detailColorIndex = detailColour;
  block.exposureMarkOpacity = markOpacity;
  scene->updateFramePen();
}

void KMO_WindowApplyViewPorts::setProcButtonsStyle() {
  w.barLayoutPort().setProcButtonsStyle();
}

void KMO_WindowApplyViewPorts::setScrollbarsPolicy(int policy, int width) {
  if (w.gui().viewGrid) w.gui().viewGrid->setScrollbarsPolicy(Qt::ScrollBarPolicy(policy), width);
}

void KMO_WindowApplyViewPorts::showFilmstripForGrid() {
  if (w.gui().filmstripWindow) w.gui().filmstripWindow->setProgramVisible(true, KMO_DW_GridMode);
}

void KMO_WindowApplyViewPorts::hideFloatingPanelsForGrid(bool hide) {
  if (hide)
    w.gui().hideAllGrid(w.geometry());
  else
    w.gui().restoreGridVisibility(w.geometry());
}

void KMO_WindowApplyViewPorts::switchGrid(bool grid, bool keepFile) {
  w.services().fileList->switchGrid(grid, keepFile);
}

QString KMO_WindowApplyViewPorts::currentFile() {
  return w.context().currentFile();
}

void KMO_WindowApplyViewPorts::markActiveFile(const QString& path) {
  if (w.thumbnailData()) w.thumbnailData()->setFileActivationState(path, 1, false);
}

// ---- Metadata threads ----

QString KMO_WindowApplyViewPorts::metadataFolder() {
  const QString current = w.context().currentFolder();
  if (!current.isEmpty() || !w.openingRoad()) return current;
  return w.openingRoad()->state().openedFolder;
}

void KMO_WindowApplyViewPorts::setMDFetcherThreads(const QString& folder) {
  w.caches().setMDFetcherThreads(folder);
}

void KMO_WindowApplyViewPorts::startMetadataWorkers(int count) {
  if (w.caches().threadController()) w.caches().threadController()->startThreads(THR_WORKER, count);
}

int KMO_WindowApplyViewPorts::idealThreadCount() {
  return QThread::idealThreadCount();
}
