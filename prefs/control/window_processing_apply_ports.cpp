#include "prefs/control/window_processing_apply_ports.h"

#include <QAction>
#include <QCoreApplication>
#include <QProgressDialog>

#include "browse/opening/base/filmstrip_position_memory.h"
#include "context/kmo_context.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_jpeg_cache.h"
#include "folders/kmo_folders.h"
#include "services/layout_ports.h"
#include "metadata/kmo_metadata_decoder.h"
#include "metadata/kmo_runtime_config.h"
#include "panels/kmo_exif_window.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_stats_window.h"
#include "prefs/control/prefs_controller.h"
#include "processing/output_colorspace.h"
#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "services/kmo_culling_service.h"
#include "services/kmo_display_service.h"
#include "services/kmo_file_list_service.h"
#include "services/kmo_file_ops_service.h"
#include "services/kmo_image_service.h"
#include "services/kmo_lifecycle_service.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view_grid.h"
#include "vocab/kmo_prefs.h"
#include "window/kmo_window.h"
#include "window/kmo_window_filmstrip.h"
#include "window/kmo_window_road_host.h"
#include "window/shown_file.h"
#include "window/window_actions.h"
#include "window/window_caches.h"
#include "xmp/xmp_data.h"

namespace {

constexpr unsigned kLabelField = 4;

}  // namespace

// ---- Colour ----

int KMO_WindowProcessingApplyPorts::internalProfile() {
  return w.rawProcessor() ? w.rawProcessor()->outputColorSpace : 0;
}

// The processor applies a file's own profile while it processes the file
// and keeps no index of it: no file counts as bringing its own space.
int KMO_WindowProcessingApplyPorts::fileProfile() { return -1; }

void KMO_WindowProcessingApplyPorts::setInternalProfile(int index) {
  w.services().lifecycle->setInternalRawProfile(index);
}

bool KMO_WindowProcessingApplyPorts::showsImageWithoutRaw() {
  const KMO_RawProcessor* p = w.rawProcessor();
  return p && !p->images[0].holdsData() && (p->images[1].holdsData() || p->images[2].holdsData());
}

bool KMO_WindowProcessingApplyPorts::isXTrans() {
  return w.rawProcessor() && w.rawProcessor()->isXTrans();
}

void KMO_WindowProcessingApplyPorts::setSceneColorManaged(bool on) {
  if (w.gui().viewGrid) w.gui().viewGrid->sharedBlock.gradingEnabled = on;
  w.services().lifecycle->publishDisplayColorManagement();
}

bool KMO_WindowProcessingApplyPorts::screenSharpeningAvailable() {
  // The sharpener draws through frame-buffer objects.
  return framebufferObjects();
}

bool KMO_WindowProcessingApplyPorts::framebufferObjects() {
  return w.gui().viewGrid && w.gui().viewGrid->caps.frameBuffers;
}

void KMO_WindowProcessingApplyPorts::runAnisoTest() {
  if (KMO_Scene* scene = w.gui().viewGrid ? w.gui().viewGrid->scene(-1) : nullptr) scene->executeAnisoTest();
}

void KMO_WindowProcessingApplyPorts::makeDisplayProfiles(bool rebuildAll, int previousProfile, bool withProgress) {
  if (!withProgress) {
    w.services().display->makeDisplayProfiles(rebuildAll, previousProfile, nullptr);
    return;
  }
  auto* progress = new QProgressDialog(QStringLiteral("Regenerating color transform maps"), QStringLiteral("Cancel"), 0,
                                       3, &w);
  progress->setWindowFlags(progress->windowFlags() | Qt::FramelessWindowHint);
  progress->setCancelButton(nullptr);
  progress->setMinimumWidth(350);
  progress->show();
  w.services().display->makeDisplayProfiles(rebuildAll, previousProfile, progress);
  delete progress;
}

void KMO_WindowProcessingApplyPorts::processEvents() {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void KMO_WindowProcessingApplyPorts::forceImageRefreshNow() { w.forceImageRefresh_ex(true); }

void KMO_WindowProcessingApplyPorts::updateAllViews() { w.updateAll(); }

void KMO_WindowProcessingApplyPorts::publishThumbnailConversion(const LAB2RGB_data_t& data) {
  KMO_RuntimeConfig::instance().publish(GP_CONVERSION, KMO_GlobalParamsItem(data));
}

void KMO_WindowProcessingApplyPorts::setImageConversion(const LAB2RGB_data_t& data, bool cmykAsGray) {
  if (w.caches().jpegCache()) w.caches().jpegCache()->setColorConversion(data, cmykAsGray);
  if (w.rawProcessor()) w.rawProcessor()->labConversion = data;
  if (w.gui().viewGrid && w.gui().viewGrid->rawProcessor)
    w.gui().viewGrid->rawProcessor->labConversion = data;
}

QByteArray KMO_WindowProcessingApplyPorts::displayProfileData() {
  return w.services().display->displayProfileData();
}

QByteArray KMO_WindowProcessingApplyPorts::outputSpaceProfile(int index) {
  const output_colorspace_t* space = KMO_RawProcessor::profileByIndex(index);
  return space ? w.services().display->profileFileData(space->icc) : QByteArray();
}

int KMO_WindowProcessingApplyPorts::publishedThumbnailSpace() { return KMO_RuntimeConfig::intValue(GP_PROFILE_KIND); }

void KMO_WindowProcessingApplyPorts::setThumbnailColorProfile(int index, const QByteArray& profile,
                                                              const QByteArray& display) {
  if (w.thumbnailData() && w.thumbnailData()->decoder)
    w.thumbnailData()->decoder->setThumbnailColorProfile(index, profile, display);
}

void KMO_WindowProcessingApplyPorts::rememberFilmstripPosition() {
  if (w.filmstripParts()) w.filmstripParts()->memory().rememberCurrentFilmstripPosition();
}

void KMO_WindowProcessingApplyPorts::restoreFilmstripPosition() {
  if (w.filmstripParts()) w.filmstripParts()->memory().restoreCurrentFilmstripPosition(true);
}

void KMO_WindowProcessingApplyPorts::requestVisibleThumbnails() {
  w.services().image->filmstripViewChanged(true);
}

void KMO_WindowProcessingApplyPorts::updateProgramLabels() {
  w.actions().updateLabels();
}

// ---- Caches ----

void KMO_WindowProcessingApplyPorts::setThumbnailBudgetKB(int kib) {
  if (w.thumbnailData() && w.thumbnailData()->decoder)
    w.thumbnailData()->decoder->metadataCache().budgetKB = kib;
}

void KMO_WindowProcessingApplyPorts::setMetadataEntryLimit(int entries) {
  if (w.thumbnailData() && w.thumbnailData()->decoder)
    w.thumbnailData()->decoder->metadataCache().maxEntries = entries;
}

qint64 KMO_WindowProcessingApplyPorts::systemMemoryMiB() { return KMO_Prefs::systemMemory(); }

void KMO_WindowProcessingApplyPorts::setRawCacheSize(int count) {
  if (w.caches().rawCache()) w.caches().rawCache()->setCacheSize(count);
}

void KMO_WindowProcessingApplyPorts::setRawThreading(int parallel) {
  if (w.caches().rawCache()) w.caches().rawCache()->setThreading(parallel);
}

void KMO_WindowProcessingApplyPorts::setJpegCacheSize(int count) {
  if (w.caches().jpegCache()) w.caches().jpegCache()->setCacheSize(count);
}

void KMO_WindowProcessingApplyPorts::setJpegThreading(int parallel) {
  if (w.caches().jpegCache()) w.caches().jpegCache()->setThreading(parallel);
}

quint32 KMO_WindowProcessingApplyPorts::rawOptionWord() {
  return w.caches().rawCache() ? w.caches().rawCache()->optionWord() : 0;
}

void KMO_WindowProcessingApplyPorts::setRawOptionWord(quint32 bits) {
  if (w.caches().rawCache()) w.caches().rawCache()->setOptionWord(bits);
}

bool KMO_WindowProcessingApplyPorts::disableRawAllowed() {
  return w.disableRawAllowed();
}

void KMO_WindowProcessingApplyPorts::setInternalJpegOpenMode(bool on) {
  if (w.caches().rawCache()) w.caches().rawCache()->setInternalJpegOpenMode(on);
}

// ---- Browse and file-operation actions ----

QString KMO_WindowProcessingApplyPorts::currentFilePath() {
  return w.context().currentFile();
}

QString KMO_WindowProcessingApplyPorts::currentFolderPath() {
  return w.services().fileOps->fileOpsWorkingFolder();
}

int KMO_WindowProcessingApplyPorts::browsingMode() {
  return w.roadHost() ? int(w.roadHost()->browsingMode()) : 0;
}

bool KMO_WindowProcessingApplyPorts::undeleteEnabled() {
  return w.services().fileOps->undeleteEnabled();
}

quint32 KMO_WindowProcessingApplyPorts::featureWord() {
  return w.featureSet();
}

void KMO_WindowProcessingApplyPorts::setActionEnabled(const QString& id, bool enabled) {
  if (QAction* a = w.keyact().action_map.value(id)) a->setEnabled(enabled);
}

void KMO_WindowProcessingApplyPorts::setActionVisible(const QString& id, bool visible) {
  if (QAction* a = w.keyact().action_map.value(id)) a->setVisible(visible);
}

void KMO_WindowProcessingApplyPorts::setActionText(const QString& id, const QString& text) {
  if (QAction* a = w.keyact().action_map.value(id)) a->setText(text);
}

void KMO_WindowProcessingApplyPorts::setPanelsTranslucentOutside(bool translucent) {
  const kmo_gui_t& g = w.gui();
  KMO_DockWidget* panels[] = {g.xmpWindow,   g.sortFilterWindow, g.exifWindow,   g.histogramWindow,
                              g.statsWindow, g.filmstripWindow,  g.foldersWindow};
  for (KMO_DockWidget* panel : panels) {
    if (!panel) continue;
    panel->opacityOutsideParent = translucent;
    panel->dockMayChanged();
  }
}

// ---- XMP ----

bool KMO_WindowProcessingApplyPorts::rawDataLoaded() {
  return w.rawProcessor() && w.rawProcessor()->images[0].holdsData();
}

bool KMO_WindowProcessingApplyPorts::gridVisible() {
  return w.services().fileList->gridShown();
}

void KMO_WindowProcessingApplyPorts::writeRPPS(unsigned mask) {
  w.services().display->writeRPPS(mask);
}

void KMO_WindowProcessingApplyPorts::writeFullXMP(unsigned mask) {
  w.services().display->writeFullXMP(mask);
}

QStringList KMO_WindowProcessingApplyPorts::xmpLabels() {
  return w.xmpConfig().xmpLabels();
}

void KMO_WindowProcessingApplyPorts::setXMPPanelButtons(bool rejectButton, bool readOnly, const QStringList& labels) {
  if (w.gui().xmpWindow) w.gui().xmpWindow->setToolTipsAndRatingButton(rejectButton, readOnly, labels);
}

void KMO_WindowProcessingApplyPorts::refreshXMPTexts() {
  w.services().culling->setBottomBarRejectButton();
  w.services().culling->setBottomLabelEditorColorAndTooltip();
  w.actions().patchXMPLabels();
  w.actions().patchExposureLabels();
}

void KMO_WindowProcessingApplyPorts::setStatusBarVisibility() { w.barLayoutPort().setStatusBarVisibility(); }

void KMO_WindowProcessingApplyPorts::showXMPPanel() {
  if (w.gui().xmpWindow) w.gui().xmpWindow->setManualVisible(true);
}

void KMO_WindowProcessingApplyPorts::publishExifGps(bool shown, int dataSource) {
  w.exifSettings().useGPS = shown;
  w.exifSettings().gpsDataSource = dataSource;
  KMO_RuntimeConfig::instance().publish(GP_EXIF_SETTINGS, KMO_GlobalParamsItem(w.exifSettings()));
}

void KMO_WindowProcessingApplyPorts::publishXMPConfig() {
  KMO_RuntimeConfig::instance().publish(GP_XMP_CONFIG, KMO_GlobalParamsItem(w.xmpConfig()));
}

bool KMO_WindowProcessingApplyPorts::readCurrentLabel(int* label) {
  const QString path = currentFilePath();
  if (path.isEmpty() || !w.rawProcessor()) return false;
  XMPData record;
  if (!w.services().culling->getXMPData_uc(path, w.rawProcessor()->xmpPacket, record, kLabelField))
    return false;
  *label = record.label;
  return true;
}

void KMO_WindowProcessingApplyPorts::writeCurrentLabel(int label) {
  XMPData record;
  record.label = label;
  w.services().culling->setCFXMPData(QString(), record, kLabelField);
}
