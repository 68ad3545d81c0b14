/*
 * Turns requests from the preferences apply blocks into calls and field writes on the running
 * window: its file name cache, thumbnail views, scene, services and raw processors. Parts that may
 * not exist yet are asked for at each call; where such a part is tested and missing, a setter does
 * nothing and a query gives a neutral answer such as false or zero. Values kept in the raw
 * processors are written through forBothProcessors, so that the main view and the view grid agree.
 * Those setters only assign fields, and reprocessFile is the separate step that puts the main
 * processor to work again.
 */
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
#include "shortcuts/base/kmo_keyact.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "views/base/kmo_display_controls.h"
#include "views/kmo_view_grid.h"
#include "vocab/ext_file_list_info.h"
#include "vocab/file_type_detector.h"
#include "vocab/kmo_prefs.h"
#include "widgets/action_states.h"
#include "widgets/kmo_gui.h"
#include "window/image_controls.h"
#include "window/kmo_controllers.h"
#include "window/shown_file.h"
#include "window/window_caches.h"

// Calls f zero, one or two times, depending on which processors exist, so f must be repeatable and
// must not count on being run. A processor made after the call gets nothing from it. The body sits
// in this source file because all its callers do.
template <typename F>
void KMO_WindowFilesApplyPorts::forBothProcessors(F&& f) {
  if (p.late.rawProcessor()) f(*p.late.rawProcessor());
  if (p.gui.viewGrid && p.gui.viewGrid->rawProcessor) f(*p.gui.viewGrid->rawProcessor);
}

// ---- File types ----

void KMO_WindowFilesApplyPorts::initExtTable(const KMO_FileTypeTables& t) {
  // The tables are replaced before the cache is cleared. In the other order, a lookup between the
  // two steps could store a type found with the old tables.
  file_type_detector::initExtTable(t.analyse, t.tiff, t.png, t.heic, t.tiffExts, t.heicExts, t.rawTiffs);
  file_type_detector::clearFileTypeCache();
}

// The extension data must be built from the preferences first, because the second step posts that
// fresh result to the file name cache.
void KMO_WindowFilesApplyPorts::rebuildExtensionData() {
  p.extInfo = buildFileExtData(p.prefs);
  postFileNameCacheExtensions(p.caches.fileNameCache(), p.extInfo);
}

void KMO_WindowFilesApplyPorts::setDirRefresh(float period) {
  if (p.caches.fileNameCache()) p.caches.fileNameCache()->setDirRefresh(period);
}

// Stores the new word and returns the one it replaced, in a single exchange. If the cache holds 2
// and word is 3, the answer is 2 and the cache keeps 3. Without a cache the answer is word itself,
// so a caller comparing old with new sees no change.
unsigned KMO_WindowFilesApplyPorts::exchangePairingWord(unsigned word) {
  return p.caches.fileNameCache() ? p.caches.fileNameCache()->joinFlags.exchange(word) : word;
}

// The clear is queued to the thread the cache object lives in, so this returns before the cache is
// emptied. Code that follows must not assume that it is empty already.
void KMO_WindowFilesApplyPorts::forcedClearFileNameCache() {
  if (KMO_FileNameCache* cache = p.caches.fileNameCache())
    QMetaObject::invokeMethod(cache, &KMO_FileNameCache::fc_forcedClearCache, Qt::QueuedConnection);
}

void KMO_WindowFilesApplyPorts::setCopyMoveExtensions(const QString& text) {
  if (kmo_file_ops_service* fileOps = p.services.fileOps) fileOps->setCopyMoveExtensions(text);
}

// ---- Thumbnails, menus and XMP controls ----

QString KMO_WindowFilesApplyPorts::currentFile() {
  return p.context.currentFile();
}

bool KMO_WindowFilesApplyPorts::gridWithoutRawRead() {
  return p.imageControls.isGridWithoutRawRead();
}

QString KMO_WindowFilesApplyPorts::activeThumbnailFile() {
  return p.late.thumbnailData() ? p.late.thumbnailData()->selectedFileName(false) : QString();
}

void KMO_WindowFilesApplyPorts::refreshFileMenu(const QString& currentName) {
  p.services.fileOps->fileMenuSetupOps(1, currentName, false, -1, 0);
}

// Tests the lowest bit of the feature word: 5 gives true, 4 gives false.
bool KMO_WindowFilesApplyPorts::singleFileKeys() {
  return p.late.featureSet() & 1u;
}

bool KMO_WindowFilesApplyPorts::xmpWritable() {
  return p.services.culling->xmpWritable();
}

// A grid that exists but sits inside a hidden parent counts as not visible, since isVisible takes
// the ancestors into account.
bool KMO_WindowFilesApplyPorts::gridVisible() {
  return p.late.thumbnailData() && p.late.thumbnailData()->gridView && p.late.thumbnailData()->gridView->isVisible();
}

// One filled slot out of the three is enough, whereas rawLoaded looks at slot 0 alone.
bool KMO_WindowFilesApplyPorts::imageLoaded() {
  const KMO_RawProcessor* proc = p.late.rawProcessor();
  return proc && (proc->images[0].holdsData() || proc->images[1].holdsData() || proc->images[2].holdsData());
}

void KMO_WindowFilesApplyPorts::enableXMPControls() { p.files.enableXMPControls(); }

void KMO_WindowFilesApplyPorts::setXMPFromGrid() {
  p.shownFile.setXMPFromGrid();
}

void KMO_WindowFilesApplyPorts::enableRotationControls() {
  p.imageControls.enableRotationControls();
}

void KMO_WindowFilesApplyPorts::disableRotationControls() {
  p.imageControls.disableRotationControls();
}

void KMO_WindowFilesApplyPorts::disableXMPControls() { p.files.disableXMPControls(); }

// Losing availability also hides a panel that is open. Gaining it only enables the action again
// and does not bring the panel back.
void KMO_WindowFilesApplyPorts::setXMPPanelAvailable(bool available) {
  main_actions::setActionEnabled(p.keyact, QStringLiteral("Window_XMP"), available);
  if (!available && p.gui.xmpWindow) p.gui.xmpWindow->setManualVisible(false);
}

// The filmstrip and the grid are tested separately, so one still gets the setting when the other
// is missing.
void KMO_WindowFilesApplyPorts::setThumbnailDrag(bool on) {
  if (!p.late.thumbnailData()) return;
  if (p.late.thumbnailData()->filmstripView) p.late.thumbnailData()->filmstripView->setDragEnabled(on);
  if (p.late.thumbnailData()->gridView) p.late.thumbnailData()->gridView->setDragEnabled(on);
}

void KMO_WindowFilesApplyPorts::publishThumbnailOptions(int word) {
  KMO_RuntimeConfig::instance().publish(GP_THUMB_OPTIONS, KMO_GlobalParamsItem(word));
}

// The unsigned word is widened to 64 bits before publishing, so a set top bit does not make it
// negative: 0x80000000 goes out as 2147483648.
void KMO_WindowFilesApplyPorts::publishReaderOptions(quint32 word) {
  KMO_RuntimeConfig::instance().publish(GP_METADATA_OPTIONS, KMO_GlobalParamsItem(qint64(word)));
}

// ---- Thumbnail database ----

void KMO_WindowFilesApplyPorts::pushWriterRequest(int kind, const QString& folder, int sizeMB) {
  KMO_ThumbDBWriterThread::pushToQueue(ThumbsDBCache_params(kind, folder, sizeMB), true, 1);
}

void KMO_WindowFilesApplyPorts::setClearThumbsDBEnabled(bool on) {
  main_actions::setActionEnabled(p.keyact, QStringLiteral("ClearThumbsDB"), on);
}

// The parameter p hides the member p in this method, so the fields read here are those of the
// argument.
void KMO_WindowFilesApplyPorts::publishStorageOptions(const ThumbnailDbParams& p) {
  set_thumbnail_db_params(p.use, p.smallThumbs, p.compression, p.minProcMs, p.filesProcessing);
}

// ---- GPU and display ----

bool KMO_WindowFilesApplyPorts::gpuRenderingPossible() {
  return p.services.lifecycle->GPURenderingPossible();
}

void KMO_WindowFilesApplyPorts::setGPURendering(bool on) {
  p.services.image->setGPURendering(on);
}

// False when there is no view grid or no scene, as well as when the scene reports no capabilities.
bool KMO_WindowFilesApplyPorts::sceneHasGPURaw() {
  const KMO_Scene* scene = p.gui.viewGrid ? p.gui.viewGrid->scene(-1) : nullptr;
  return scene && scene->GPURenderCaps() != 0;
}

// Changes one flag and leaves the other texture flags as they are. Without a scene the request is
// dropped and not remembered, so it has to be made again once a scene exists.
void KMO_WindowFilesApplyPorts::setSyncUpload(bool on) {
  KMO_Scene* scene = p.gui.viewGrid ? p.gui.viewGrid->scene(-1) : nullptr;
  if (!scene) return;
  if (on)
    scene->textureFlags |= TEXFLAG_SYNC_UPLOAD;
  else
    scene->textureFlags &= ~unsigned(TEXFLAG_SYNC_UPLOAD);
}

int KMO_WindowFilesApplyPorts::focusPeakingBits() {
  return p.services.display->displayControls().focusPeaking();
}

void KMO_WindowFilesApplyPorts::selectShader(int resampleMode, int downsampleMode, int focusBits, int focusMode) {
  if (p.gui.viewGrid) p.gui.viewGrid->selectShader(resampleMode, downsampleMode, focusBits, focusMode);
}

void KMO_WindowFilesApplyPorts::setupProcessingButtons() {
  p.late.barLayout().setupProcButtons();
  p.services.display->setupPrimarySharpener();
  if (p.gui.viewGrid) p.gui.viewGrid->setupUSMAll();
  // Comes last, after the sharpeners of the display and of the view grid have been set up.
  p.imageControls.checkUSMPossible();
}

// ---- Raw processors ----

void KMO_WindowFilesApplyPorts::setImageLimits(qint64 jpeg, qint64 png, qint64 tiff, qint64 heic) {
  // The limits are captured by reference, which is fine because the lambda runs before this method
  // returns.
  forBothProcessors([&](KMO_RawProcessor& proc) {
    proc.maxJpegPixels = jpeg;
    proc.maxPngPixels = png;
    proc.maxTiffPixels = tiff;
    proc.maxHeicPixels = heic;
  });
}

void KMO_WindowFilesApplyPorts::setCacheRawMpixLimit(int mpix) {
  if (p.caches.rawCache()) p.caches.rawCache()->setRawMpixLimit(mpix);
}

// The values are matched by position. PNG, TIFF and HEIC each give the preview limit before the
// full one, with the TIFF support mode between TIFF and HEIC and the raw check limit at the end.
void KMO_WindowFilesApplyPorts::publishImageSizeLimits(const ImageSizeLimits& s) {
  set_image_size_limits(s.pngPreviewMpix, s.pngMpix, s.tiffPreviewMpix, s.tiffMpix, s.tiffSupportMode,
                        s.heicPreviewMpix, s.heicMpix, s.tiffRawCheckMpix);
}

int KMO_WindowFilesApplyPorts::toneCurveCount() { return tonecurve_count; }

// The index is stored as it comes; toneCurveCount gives a caller the number of curves to stay
// below.
void KMO_WindowFilesApplyPorts::setToneCurve(int index) {
  forBothProcessors([index](KMO_RawProcessor& proc) { proc.toneCurve = index; });
}

bool KMO_WindowFilesApplyPorts::rawLoaded() {
  return p.late.rawProcessor() && p.late.rawProcessor()->images[0].holdsData();
}

// Asks which image is on show, not whether it holds data. Index 0 is the same slot that rawLoaded
// tests, and the two can differ, for example when the raw is loaded but another image is shown.
bool KMO_WindowFilesApplyPorts::rawShown() {
  return p.late.openingRoad() && p.late.openingRoad()->state().currentImageIndex == 0;
}

void KMO_WindowFilesApplyPorts::enableContrast(bool on) {
  p.services.display->enableContrast(on);
}

void KMO_WindowFilesApplyPorts::resetContrast() {
  p.services.display->contrastChange(0);
}

void KMO_WindowFilesApplyPorts::setBaselineExposure(bool on) {
  forBothProcessors([on](KMO_RawProcessor& proc) { proc.useBaselineExposure = on; });
}

void KMO_WindowFilesApplyPorts::setLinearExposureReset(bool on) {
  forBothProcessors([on](KMO_RawProcessor& proc) { proc.linearExposureReset = on; });
}

// Reads the main processor only, although setBoost writes both. With no main processor the answer
// is 0, even if the view grid has one.
float KMO_WindowFilesApplyPorts::boost() {
  return p.late.rawProcessor() ? p.late.rawProcessor()->toneShift : 0.0f;
}

void KMO_WindowFilesApplyPorts::setBoost(float value) {
  forBothProcessors([value](KMO_RawProcessor& proc) { proc.toneShift = value; });
}

void KMO_WindowFilesApplyPorts::setColorMatrixSources(int bits) {
  forBothProcessors([bits](KMO_RawProcessor& proc) { proc.altMatrixMask = bits; });
}

// Goes to the main processor alone, because the profile is set for the current file.
void KMO_WindowFilesApplyPorts::setColorProfile() {
  if (p.late.rawProcessor()) p.late.rawProcessor()->setColorProfile(p.context.currentFile());
}

void KMO_WindowFilesApplyPorts::reprocessFile() {
  if (p.late.rawProcessor()) p.late.rawProcessor()->reprocessFile();
}

void KMO_WindowFilesApplyPorts::refreshWBBar() {
  p.services.display->setWBSB(true);
}

void KMO_WindowFilesApplyPorts::setAutoExposureIsoCeiling(int iso) {
  forBothProcessors([iso](KMO_RawProcessor& proc) { proc.aeMaxIso = iso; });
}

// rawLoaded also covers a missing processor, so the pointer is followed only when it exists. Zero
// is the answer when no raw is loaded.
quint32 KMO_WindowFilesApplyPorts::colourFilterCode() {
  return rawLoaded() ? p.late.rawProcessor()->identity.filters : 0u;
}
