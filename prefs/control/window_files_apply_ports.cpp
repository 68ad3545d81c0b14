#include "prefs/control/window_files_apply_ports.h"

#include <QAction>

#include "browse/filelist/base/file_ext_tables.h"
#include "browse/filelist/base/kmo_filenamecache.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "decode/kmo_corvid_multicache.h"
#include "services/layout_ports.h"
#include "metadata/kmo_runtime_config.h"
#include "metadata/kmo_thumb_db_writer_thread.h"
#include "metadata/thumbs_db_cache_params.h"
#include "panels/kmo_gi_xmp_window.h"
#include "prefs/control/prefs_controller.h"
#include "processing/raw_processor.h"
#include "processing/tone_curves.h"
#include "render/kmo_scene.h"
#include "render/kmo_scene_base.h"
#include "services/kmo_culling_service.h"
#include "services/kmo_display_service.h"
#include "services/kmo_file_ops_service.h"
#include "services/kmo_image_service.h"
#include "services/kmo_lifecycle_service.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "views/base/kmo_display_controls.h"
#include "views/kmo_view_grid.h"
#include "vocab/file_type_detector.h"
#include "widgets/action_states.h"
#include "window/image_controls.h"
#include "window/kmo_window.h"
#include "window/shown_file.h"
#include "window/window_caches.h"

template <typename F>
void KMO_WindowFilesApplyPorts::forBothProcessors(F&& f) {
  if (w.rawProcessor()) f(*w.rawProcessor());
  if (w.gui().viewGrid && w.gui().viewGrid->rawProcessor) f(*w.gui().viewGrid->rawProcessor);
}

// ---- File types ----

void KMO_WindowFilesApplyPorts::initExtTable(const KMO_FileTypeTables& t) {
  file_type_detector::initExtTable(t.analyse, t.tiff, t.png, t.heic, t.tiffExts, t.heicExts, t.rawTiffs);
  file_type_detector::clearFileTypeCache();
}

void KMO_WindowFilesApplyPorts::rebuildExtensionData() {
  w.extInfo() = buildFileExtData(w.prefs());
  postFileNameCacheExtensions(w.caches().fileNameCache(), w.extInfo());
}

void KMO_WindowFilesApplyPorts::setDirRefresh(float period) {
  if (w.caches().fileNameCache()) w.caches().fileNameCache()->setDirRefresh(period);
}

unsigned KMO_WindowFilesApplyPorts::exchangePairingWord(unsigned word) {
  return w.caches().fileNameCache() ? w.caches().fileNameCache()->joinFlags.exchange(word) : word;
}

void KMO_WindowFilesApplyPorts::forcedClearFileNameCache() {
  if (KMO_FileNameCache* cache = w.caches().fileNameCache())
    QMetaObject::invokeMethod(cache, &KMO_FileNameCache::fc_forcedClearCache, Qt::QueuedConnection);
}

void KMO_WindowFilesApplyPorts::setCopyMoveExtensions(const QString& text) {
  if (kmo_file_ops_service* fileOps = w.services().fileOps) fileOps->setCopyMoveExtensions(text);
}

// ---- Thumbnails, menus and XMP controls ----

QString KMO_WindowFilesApplyPorts::currentFile() {
  return w.context().currentFile();
}

bool KMO_WindowFilesApplyPorts::gridWithoutRawRead() {
  return w.imageControls().isGridWithoutRawRead();
}

QString KMO_WindowFilesApplyPorts::activeThumbnailFile() {
  return w.thumbnailData() ? w.thumbnailData()->selectedFileName(false) : QString();
}

void KMO_WindowFilesApplyPorts::refreshFileMenu(const QString& currentName) {
  w.services().fileOps->fileMenuSetupOps(1, currentName, false, -1, 0);
}

bool KMO_WindowFilesApplyPorts::singleFileKeys() {
  return w.featureSet() & 1u;
}

bool KMO_WindowFilesApplyPorts::xmpWritable() {
  return w.services().culling->xmpWritable();
}

bool KMO_WindowFilesApplyPorts::gridVisible() {
  return w.thumbnailData() && w.thumbnailData()->gridView && w.thumbnailData()->gridView->isVisible();
}

bool KMO_WindowFilesApplyPorts::imageLoaded() {
  const KMO_RawProcessor* p = w.rawProcessor();
  return p && (p->images[0].holdsData() || p->images[1].holdsData() || p->images[2].holdsData());
}

void KMO_WindowFilesApplyPorts::enableXMPControls() { w.enableXMPControls(); }

void KMO_WindowFilesApplyPorts::setXMPFromGrid() {
  w.shownFile().setXMPFromGrid();
}

void KMO_WindowFilesApplyPorts::enableRotationControls() {
  w.imageControls().enableRotationControls();
}

void KMO_WindowFilesApplyPorts::disableRotationControls() {
  w.imageControls().disableRotationControls();
}

void KMO_WindowFilesApplyPorts::disableXMPControls() { w.disableXMPControls(true); }

void KMO_WindowFilesApplyPorts::setXMPPanelAvailable(bool available) {
  main_actions::setActionEnabled(w.keyact(), QStringLiteral("Window_XMP"), available);
  if (!available && w.gui().xmpWindow) w.gui().xmpWindow->setManualVisible(false);
}

void KMO_WindowFilesApplyPorts::setThumbnailDrag(bool on) {
  if (!w.thumbnailData()) return;
  if (w.thumbnailData()->filmstripView) w.thumbnailData()->filmstripView->setDragEnabled(on);
  if (w.thumbnailData()->gridView) w.thumbnailData()->gridView->setDragEnabled(on);
}

void KMO_WindowFilesApplyPorts::publishThumbnailOptions(int word) {
  KMO_RuntimeConfig::instance().publish(GP_THUMB_OPTIONS, KMO_GlobalParamsItem(word));
}

void KMO_WindowFilesApplyPorts::publishReaderOptions(quint32 word) {
  KMO_RuntimeConfig::instance().publish(GP_METADATA_OPTIONS, KMO_GlobalParamsItem(qint64(word)));
}

// ---- Thumbnail database ----

void KMO_WindowFilesApplyPorts::pushWriterRequest(int kind, const QString& folder, int sizeMB) {
  KMO_ThumbDBWriterThread::pushToQueue(ThumbsDBCache_params(kind, folder, sizeMB), true, 1);
}

void KMO_WindowFilesApplyPorts::setClearThumbsDBEnabled(bool on) {
  main_actions::setActionEnabled(w.keyact(), QStringLiteral("ClearThumbsDB"), on);
}

void KMO_WindowFilesApplyPorts::publishStorageOptions(const ThumbnailDbParams& p) {
  set_thumbnail_db_params(p.use, p.smallThumbs, p.compression, p.minProcMs, p.filesProcessing);
}

// ---- GPU and display ----

bool KMO_WindowFilesApplyPorts::gpuRenderingPossible() {
  return w.services().lifecycle->GPURenderingPossible();
}

void KMO_WindowFilesApplyPorts::setGPURendering(bool on) {
  w.services().image->setGPURendering(on);
}

bool KMO_WindowFilesApplyPorts::sceneHasGPURaw() {
  const KMO_Scene* scene = w.gui().viewGrid ? w.gui().viewGrid->scene(-1) : nullptr;
  return scene && scene->GPURenderCaps() != 0;
}

void KMO_WindowFilesApplyPorts::setSyncUpload(bool on) {
  KMO_Scene* scene = w.gui().viewGrid ? w.gui().viewGrid->scene(-1) : nullptr;
  if (!scene) return;
  if (on)
    scene->textureFlags |= TEXFLAG_SYNC_UPLOAD;
  else
    scene->textureFlags &= ~unsigned(TEXFLAG_SYNC_UPLOAD);
}

int KMO_WindowFilesApplyPorts::focusPeakingBits() {
  return w.services().display->displayControls().focusPeaking();
}

void KMO_WindowFilesApplyPorts::selectShader(int resampleMode, int downsampleMode, int focusBits, int focusMode) {
  if (w.gui().viewGrid) w.gui().viewGrid->selectShader(resampleMode, downsampleMode, focusBits, focusMode);
}

void KMO_WindowFilesApplyPorts::setupProcessingButtons() {
  w.barLayoutPort().setupProcButtons();
  w.services().display->setupPrimarySharpener();
  if (w.gui().viewGrid) w.gui().viewGrid->setupUSMAll();
  w.imageControls().checkUSMPossible();
}

// ---- Raw processors ----

void KMO_WindowFilesApplyPorts::setImageLimits(qint64 jpeg, qint64 png, qint64 tiff, qint64 heic) {
  forBothProcessors([&](KMO_RawProcessor& p) {
    p.maxJpegPixels = jpeg;
    p.maxPngPixels = png;
    p.maxTiffPixels = tiff;
    p.maxHeicPixels = heic;
  });
}

void KMO_WindowFilesApplyPorts::setCacheRawMpixLimit(int mpix) {
  if (w.caches().rawCache()) w.caches().rawCache()->setRawMpixLimit(mpix);
}

void KMO_WindowFilesApplyPorts::publishImageSizeLimits(const ImageSizeLimits& s) {
  set_image_size_limits(s.pngPreviewMpix, s.pngMpix, s.tiffPreviewMpix, s.tiffMpix, s.tiffSupportMode,
                        s.heicPreviewMpix, s.heicMpix, s.tiffRawCheckMpix);
}

int KMO_WindowFilesApplyPorts::toneCurveCount() { return tonecurve_count; }

void KMO_WindowFilesApplyPorts::setToneCurve(int index) {
  forBothProcessors([index](KMO_RawProcessor& p) { p.toneCurve = index; });
}

bool KMO_WindowFilesApplyPorts::rawLoaded() {
  return w.rawProcessor() && w.rawProcessor()->images[0].holdsData();
}

bool KMO_WindowFilesApplyPorts::rawShown() {
  return w.openingRoad() && w.openingRoad()->state().currentImageIndex == 0;
}

void KMO_WindowFilesApplyPorts::enableContrast(bool on) {
  w.services().display->enableContrast(on);
}

void KMO_WindowFilesApplyPorts::resetContrast() {
  w.services().display->contrastChange(0);
}

void KMO_WindowFilesApplyPorts::setBaselineExposure(bool on) {
  forBothProcessors([on](KMO_RawProcessor& p) { p.useBaselineExposure = on; });
}

void KMO_WindowFilesApplyPorts::setLinearExposureReset(bool on) {
  forBothProcessors([on](KMO_RawProcessor& p) { p.linearExposureReset = on; });
}

float KMO_WindowFilesApplyPorts::boost() {
  return w.rawProcessor() ? w.rawProcessor()->toneShift : 0.0f;
}

void KMO_WindowFilesApplyPorts::setBoost(float value) {
  forBothProcessors([value](KMO_RawProcessor& p) { p.toneShift = value; });
}

void KMO_WindowFilesApplyPorts::setColorMatrixSources(int bits) {
  forBothProcessors([bits](KMO_RawProcessor& p) { p.altMatrixMask = bits; });
}

void KMO_WindowFilesApplyPorts::setColorProfile() {
  if (w.rawProcessor()) w.rawProcessor()->setColorProfile(w.context().currentFile());
}

void KMO_WindowFilesApplyPorts::reprocessFile() {
  if (w.rawProcessor()) w.rawProcessor()->reprocessFile();
}

void KMO_WindowFilesApplyPorts::refreshWBBar() {
  w.services().display->setWBSB(true);
}

void KMO_WindowFilesApplyPorts::setAutoExposureIsoCeiling(int iso) {
  forBothProcessors([iso](KMO_RawProcessor& p) { p.aeMaxIso = iso; });
}

quint32 KMO_WindowFilesApplyPorts::colourFilterCode() {
  return rawLoaded() ? w.rawProcessor()->identity.filters : 0u;
}
