/*
 * Carries out on the running main window what the preferences applier asks for through its colour,
 * cache, browse-action and XMP ports. Nearly every method is a thin forward through the parts
 * bundle `p` to a service, cache, panel or action. The raw processor, thumbnail data, filmstrip
 * parts, caches and gui panels may be absent, so they are tested in the call itself, and a missing
 * one makes the call do nothing or return a neutral value. Some settings are not set on an object
 * but published through KMO_RuntimeConfig.
 */
#include "prefs/control/window_processing_apply_ports.h"

#include <QAction>
#include <QCoreApplication>
#include <QProgressDialog>
#include <QWidget>

#include "browse/opening/base/filmstrip_position_memory.h"
#include "context/kmo_context.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_jpeg_cache.h"
#include "exif/exif_window_settings.h"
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
#include "shortcuts/base/kmo_keyact.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view_grid.h"
#include "vocab/kmo_prefs.h"
#include "widgets/kmo_gui.h"
#include "window/kmo_controllers.h"
#include "window/kmo_window_filmstrip.h"
#include "window/kmo_window_road_host.h"
#include "window/shown_file.h"
#include "window/window_actions.h"
#include "window/window_caches.h"
#include "xmp/kmo_xmpw_config.h"
#include "xmp/xmp_data.h"

namespace {

// Selects the label when an XMP record is read or written. readCurrentLabel and writeCurrentLabel
// must pass the same value, since the write fills in nothing of its record but the label.
constexpr unsigned kLabelField = 4;

}  // namespace

// ---- Colour ----

int KMO_WindowProcessingApplyPorts::internalProfile() {
  // Index 0 is also the answer without a raw processor, so 0 does not prove that one exists.
  return p.late.rawProcessor() ? p.late.rawProcessor()->outputColorSpace : 0;
}

// The processor applies a file's own profile while it processes the file
// and keeps no index of it: no file counts as bringing its own space.
int KMO_WindowProcessingApplyPorts::fileProfile() { return -1; }

// Goes through the lifecycle service instead of assigning the processor's outputColorSpace, the
// field that internalProfile reads.
void KMO_WindowProcessingApplyPorts::setInternalProfile(int index) {
  p.services.lifecycle->setInternalRawProfile(index);
}

// True only when image slot 0 is empty and slot 1 or 2 holds data. Empty, full, empty gives true;
// full, full, empty gives false; three empty slots give false as well.
bool KMO_WindowProcessingApplyPorts::showsImageWithoutRaw() {
  const KMO_RawProcessor* proc = p.late.rawProcessor();
  return proc && !proc->images[0].holdsData() && (proc->images[1].holdsData() || proc->images[2].holdsData());
}

bool KMO_WindowProcessingApplyPorts::isXTrans() {
  return p.late.rawProcessor() && p.late.rawProcessor()->isXTrans();
}

void KMO_WindowProcessingApplyPorts::setSceneColorManaged(bool on) {
  // The flag is stored before the publishing, so whatever that call sets off already finds the new
  // value. Without a view grid only the publishing happens.
  if (p.gui.viewGrid) p.gui.viewGrid->sharedBlock.gradingEnabled = on;
  p.services.lifecycle->publishDisplayColorManagement();
}

bool KMO_WindowProcessingApplyPorts::screenSharpeningAvailable() {
  // The sharpener draws through frame-buffer objects.
  return framebufferObjects();
}

// A missing view grid counts as having no frame buffers, so screen sharpening is then reported as
// unavailable too.
bool KMO_WindowProcessingApplyPorts::framebufferObjects() {
  return p.gui.viewGrid && p.gui.viewGrid->caps.frameBuffers;
}

void KMO_WindowProcessingApplyPorts::runAnisoTest() {
  // A missing grid and a missing scene end the same way: the conditional yields null and the test
  // is skipped.
  if (KMO_Scene* scene = p.gui.viewGrid ? p.gui.viewGrid->scene(-1) : nullptr) scene->executeAnisoTest();
}

// Both paths make the same service call and differ only in the progress dialog, which is null
// without progress. The dialog has a range of 0 to 3, and nothing here advances it; that is left
// to the service that receives the pointer.
void KMO_WindowProcessingApplyPorts::makeDisplayProfiles(bool rebuildAll, int previousProfile, bool withProgress) {
  if (!withProgress) {
    p.services.display->makeDisplayProfiles(rebuildAll, previousProfile, nullptr);
    return;
  }
  auto* progress = new QProgressDialog(QStringLiteral("Regenerating color transform maps"), QStringLiteral("Cancel"), 0,
                                       3, &p.window);
  progress->setWindowFlags(progress->windowFlags() | Qt::FramelessWindowHint);
  // A null button removes the one made from the "Cancel" text above, so no button to break off the
  // rebuild is offered.
  progress->setCancelButton(nullptr);
  progress->setMinimumWidth(350);
  progress->show();
  p.services.display->makeDisplayProfiles(rebuildAll, previousProfile, progress);
  // The dialog dies as soon as the call returns, so the service must not keep the pointer any
  // longer than that.
  delete progress;
}

void KMO_WindowProcessingApplyPorts::processEvents() {
  // Paints and other pending events run, while key and mouse input stays queued for later. The
  // user therefore cannot start something new while preferences are half applied.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void KMO_WindowProcessingApplyPorts::forceImageRefreshNow() { p.processing.repaintImageNow(); }

void KMO_WindowProcessingApplyPorts::updateAllViews() { p.processing.updateAllViews(); }

// Covers thumbnails only. setImageConversion is the counterpart for images, and neither calls the
// other, so a change that concerns both needs both calls.
void KMO_WindowProcessingApplyPorts::publishThumbnailConversion(const LAB2RGB_data_t& data) {
  KMO_RuntimeConfig::instance().publish(GP_CONVERSION, KMO_GlobalParamsItem(data));
}

// Hands the same conversion to up to three holders. Each is tested by itself, so that a missing
// one does not keep the others from being updated; leaving one out would let it go on with the old
// conversion. `cmykAsGray` reaches the JPEG cache alone.
void KMO_WindowProcessingApplyPorts::setImageConversion(const LAB2RGB_data_t& data, bool cmykAsGray) {
  if (p.caches.jpegCache()) p.caches.jpegCache()->setColorConversion(data, cmykAsGray);
  if (p.late.rawProcessor()) p.late.rawProcessor()->labConversion = data;
  // The grid has its own pointer to a processor. Should it be the one just updated, this merely
  // repeats the assignment.
  if (p.gui.viewGrid && p.gui.viewGrid->rawProcessor)
    p.gui.viewGrid->rawProcessor->labConversion = data;
}

QByteArray KMO_WindowProcessingApplyPorts::displayProfileData() {
  return p.services.display->displayProfileData();
}

QByteArray KMO_WindowProcessingApplyPorts::outputSpaceProfile(int index) {
  const output_colorspace_t* space = KMO_RawProcessor::profileByIndex(index);
  // An index for which no output space is found gives an empty array, which the caller has to
  // expect.
  return space ? p.services.display->profileFileData(space->icc) : QByteArray();
}

int KMO_WindowProcessingApplyPorts::publishedThumbnailSpace() { return KMO_RuntimeConfig::intValue(GP_PROFILE_KIND); }

void KMO_WindowProcessingApplyPorts::setThumbnailColorProfile(int index, const QByteArray& profile,
                                                              const QByteArray& display) {
  // The decoder can be missing even when the thumbnail data exists, so both are tested, the
  // container first.
  if (p.late.thumbnailData() && p.late.thumbnailData()->decoder)
    p.late.thumbnailData()->decoder->setThumbnailColorProfile(index, profile, display);
}

// The first half of a pair with restoreFilmstripPosition: call it before a step that may move the
// filmstrip and the other one afterwards. Without filmstrip parts both do nothing, so the pair
// needs no test by the caller.
void KMO_WindowProcessingApplyPorts::rememberFilmstripPosition() {
  if (p.late.filmstripParts()) p.late.filmstripParts()->memory().rememberCurrentFilmstripPosition();
}

void KMO_WindowProcessingApplyPorts::restoreFilmstripPosition() {
  if (p.late.filmstripParts()) p.late.filmstripParts()->memory().restoreCurrentFilmstripPosition(true);
}

void KMO_WindowProcessingApplyPorts::requestVisibleThumbnails() {
  p.services.image->filmstripViewChanged(true);
}

void KMO_WindowProcessingApplyPorts::updateProgramLabels() {
  p.actions.updateLabels();
}

// ---- Caches ----

void KMO_WindowProcessingApplyPorts::setThumbnailBudgetKB(int kib) {
  // Only the limit is assigned here and in setMetadataEntryLimit; neither call itself drops
  // entries that are already held.
  if (p.late.thumbnailData() && p.late.thumbnailData()->decoder)
    p.late.thumbnailData()->decoder->metadataCache().budgetKB = kib;
}

void KMO_WindowProcessingApplyPorts::setMetadataEntryLimit(int entries) {
  if (p.late.thumbnailData() && p.late.thumbnailData()->decoder)
    p.late.thumbnailData()->decoder->metadataCache().maxEntries = entries;
}

qint64 KMO_WindowProcessingApplyPorts::systemMemoryMiB() { return KMO_Prefs::systemMemory(); }

void KMO_WindowProcessingApplyPorts::setRawCacheSize(int count) {
  // Without a cache the value is dropped, not kept for a cache made later. The same goes for the
  // other cache setters here.
  if (p.caches.rawCache()) p.caches.rawCache()->setCacheSize(count);
}

void KMO_WindowProcessingApplyPorts::setRawThreading(int parallel) {
  if (p.caches.rawCache()) p.caches.rawCache()->setThreading(parallel);
}

void KMO_WindowProcessingApplyPorts::setJpegCacheSize(int count) {
  if (p.caches.jpegCache()) p.caches.jpegCache()->setCacheSize(count);
}

void KMO_WindowProcessingApplyPorts::setJpegThreading(int parallel) {
  if (p.caches.jpegCache()) p.caches.jpegCache()->setThreading(parallel);
}

quint32 KMO_WindowProcessingApplyPorts::rawOptionWord() {
  return p.caches.rawCache() ? p.caches.rawCache()->optionWord() : 0;
}

// The word is passed on whole, so to change one bit, start from rawOptionWord(). With binary 0110
// read, setting bit 0 means passing 0111; passing 0001 would hand over a word with the other two
// bits cleared.
void KMO_WindowProcessingApplyPorts::setRawOptionWord(quint32 bits) {
  if (p.caches.rawCache()) p.caches.rawCache()->setOptionWord(bits);
}

bool KMO_WindowProcessingApplyPorts::disableRawAllowed() {
  return p.processing.disableRawAllowed();
}

void KMO_WindowProcessingApplyPorts::setInternalJpegOpenMode(bool on) {
  // This switch belongs to the raw cache, although its name speaks of JPEG.
  if (p.caches.rawCache()) p.caches.rawCache()->setInternalJpegOpenMode(on);
}

// ---- Browse and file-operation actions ----

QString KMO_WindowProcessingApplyPorts::currentFilePath() {
  return p.context.currentFile();
}

// Asked from the file-operations service and not derived from currentFilePath, so do not assume
// that the current file lies in this folder.
QString KMO_WindowProcessingApplyPorts::currentFolderPath() {
  return p.services.fileOps->fileOpsWorkingFolder();
}

int KMO_WindowProcessingApplyPorts::browsingMode() {
  return p.processing.browsingMode();
}

bool KMO_WindowProcessingApplyPorts::undeleteEnabled() {
  return p.services.fileOps->undeleteEnabled();
}

quint32 KMO_WindowProcessingApplyPorts::featureWord() {
  return p.late.featureSet();
}

void KMO_WindowProcessingApplyPorts::setActionEnabled(const QString& id, bool enabled) {
  // value() gives a null pointer for an unknown id, so an id without an action is ignored.
  // setActionVisible and setActionText rely on the same lookup.
  if (QAction* a = p.keyact.action_map.value(id)) a->setEnabled(enabled);
}

void KMO_WindowProcessingApplyPorts::setActionVisible(const QString& id, bool visible) {
  if (QAction* a = p.keyact.action_map.value(id)) a->setVisible(visible);
}

void KMO_WindowProcessingApplyPorts::setActionText(const QString& id, const QString& text) {
  if (QAction* a = p.keyact.action_map.value(id)) a->setText(text);
}

void KMO_WindowProcessingApplyPorts::setPanelsTranslucentOutside(bool translucent) {
  const kmo_gui_t& g = p.gui;
  // Any of these may be null and is skipped below. A new dock panel has to be added to this list
  // to follow the translucency setting.
  KMO_DockWidget* panels[] = {g.xmpWindow,   g.sortFilterWindow, g.exifWindow,   g.histogramWindow,
                              g.statsWindow, g.filmstripWindow,  g.foldersWindow};
  for (KMO_DockWidget* panel : panels) {
    if (!panel) continue;
    panel->opacityOutsideParent = translucent;
    // Called after the flag is set, so that the panel already has the new value when it looks at
    // its docking.
    panel->dockMayChanged();
  }
}

// ---- XMP ----

bool KMO_WindowProcessingApplyPorts::rawDataLoaded() {
  // Slot 0 alone counts. It is the slot that showsImageWithoutRaw requires to be empty, so the two
  // cannot both be true for the same state.
  return p.late.rawProcessor() && p.late.rawProcessor()->images[0].holdsData();
}

bool KMO_WindowProcessingApplyPorts::gridVisible() {
  return p.services.fileList->gridShown();
}

void KMO_WindowProcessingApplyPorts::writeRPPS(unsigned mask) {
  p.services.display->writeRPPS(mask);
}

void KMO_WindowProcessingApplyPorts::writeFullXMP(unsigned mask) {
  p.services.display->writeFullXMP(mask);
}

QStringList KMO_WindowProcessingApplyPorts::xmpLabels() {
  return p.xmpConfig.xmpLabels();
}

void KMO_WindowProcessingApplyPorts::setXMPPanelButtons(bool rejectButton, bool readOnly, const QStringList& labels) {
  if (p.gui.xmpWindow) p.gui.xmpWindow->setToolTipsAndRatingButton(rejectButton, readOnly, labels);
}

// Nothing is passed along, so the callees work from settings held elsewhere; those must be up to
// date before this is called.
void KMO_WindowProcessingApplyPorts::refreshXMPTexts() {
  p.services.culling->setBottomBarRejectButton();
  p.services.culling->setBottomLabelEditorColorAndTooltip();
  p.actions.patchXMPLabels();
  p.actions.patchExposureLabels();
}

void KMO_WindowProcessingApplyPorts::setStatusBarVisibility() { p.late.barLayout().setStatusBarVisibility(); }

void KMO_WindowProcessingApplyPorts::showXMPPanel() {
  if (p.gui.xmpWindow) p.gui.xmpWindow->setManualVisible(true);
}

void KMO_WindowProcessingApplyPorts::publishExifGps(bool shown, int dataSource) {
  // Two fields change but the whole structure is published, so its other fields go out as they
  // stand. Publishing before these assignments would send the old GPS values.
  p.exifSettings.useGPS = shown;
  p.exifSettings.gpsDataSource = dataSource;
  KMO_RuntimeConfig::instance().publish(GP_EXIF_SETTINGS, KMO_GlobalParamsItem(p.exifSettings));
}

void KMO_WindowProcessingApplyPorts::publishXMPConfig() {
  // Sends the configuration as it is at this moment, so edits to it have to be made before the
  // call.
  KMO_RuntimeConfig::instance().publish(GP_XMP_CONFIG, KMO_GlobalParamsItem(p.xmpConfig));
}

// Returns false when there is no current file, no raw processor, or no success from the service.
// `*label` is then left untouched, so the caller must check the result or preset the variable.
bool KMO_WindowProcessingApplyPorts::readCurrentLabel(int* label) {
  const QString path = currentFilePath();
  if (path.isEmpty() || !p.late.rawProcessor()) return false;
  XMPData record;
  if (!p.services.culling->getXMPData_uc(path, p.late.rawProcessor()->xmpPacket, record, kLabelField))
    return false;
  *label = record.label;
  return true;
}

void KMO_WindowProcessingApplyPorts::writeCurrentLabel(int label) {
  XMPData record;
  // The only member filled in; the rest of the record keeps its defaults, and kLabelField goes
  // along to limit the write to the label.
  record.label = label;
  p.services.culling->setCFXMPData(QString(), record, kLabelField);
}
