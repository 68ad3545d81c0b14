// Construction steps of the main window that make the decoders, caches and
// worker threads and publish the values the workers read.
#include <QDebug>
#include <QMessageBox>
#include <QThread>

#include "vocab/cache_sizes.h"
#include "app/base/custom_cameras.h"
#include "app/base/interface_state.h"
#include "vocab/pref_values.h"
#include "app/base/raw_processor_settings.h"
#include "app/base/thumbnail_settings.h"
#include "mainwindow/kmo_mainwindow.h"
#include "browse/filelist/browse_modes_controller.h"
#include "thumbnails/thumbnails_controller.h"
#include "mainwindow/kmo_window_filmstrip.h"
#include "mainwindow/kmo_window_road_host.h"
#include "mainwindow/kmo_window_services.h"
#include "fileops/base/kmo_undo_stack.h"
#include "fileops/fileops_controller.h"
#include "panels/culling_controller.h"
#include "folders/folders_controller.h"
#include "views/display_controller.h"
#include "browse/filelist/base/file_cache_settings.h"
#include "browse/filelist/base/file_ext_tables.h"
#include "browse/filelist/base/kmo_filenamecache.h"
#include "browse/opening/kmo_opening_road.h"
#include "browse/opening/main_display_adapter.h"
#include "browse/opening/opening_controller.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_h265_engine.h"
#include "decode/kmo_jpeg_cache.h"
#include "metadata/kmo_runtime_config.h"
#include "metadata/kmo_thread_controller.h"
#include "metadata/kmo_thumb_db_writer_thread.h"
#include "metadata/thread_control.h"
#include "metadata/thumbs_db_cache_params.h"
#include "widgets/action_states.h"
#include "panels/kmo_xmp_feedback.h"
#include "processing/base/lab2rgb_data.h"
#include "processing/raw_processor.h"
#include "processing/tone_curves.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view.h"
#include "views/base/kmo_display_controls.h"
#include "views/kmo_view_grid.h"
#include "views/zoom_commands.h"
#include "views/display_controller.h"
#include "views/windows_controller.h"
#include "vocab/pref_keys.h"

namespace {

// The thumbnail-database writer's request that (re)opens the database.
constexpr qint32 kOpenDatabaseRequest = 7;

LAB2RGB_data_t colourConversion(const KMO_Prefs& prefs) {
  return LAB2RGB_data_t::getLabAndFloatConversionData(prefClamped(prefs, pref_key::RAWInternalProfile),
                                                      prefInt(prefs, pref_key::ColorManagement) > 0, false);
}

}  // namespace

bool KMO_MainWindow::initThreadController() {
  threadController = new KMO_ThreadController(QThread::idealThreadCount(), this);
  return made(threadController, "metadata thread controller") &&
         made(threadController->firstThread(THR_DB_WRITER), "thumbnail-database writer") &&
         made(threadController->firstThread(THR_RECEIVER), "metadata result receiver");
}

bool KMO_MainWindow::initRawCache() {
  const qint64 memory = KMO_Prefs::systemMemory();
  const int slotCount = rawCacheSlots(prefs, memory);
  const int threads = parallel_prefetch_generic_count(slotCount, prefs);
  qDebug() << "RAW cache size:" << slotCount << "Max Prefetch threads:" << threads;
  rawCache = std::make_unique<KMO_CorvidMultiCache>(threads, slotCount, prefClamped(prefs, pref_key::MaxRAWMpix), corvidFlags(),
                                                    customCameraList(), coolscanGamma(prefs));
  if (!made(rawCache.get(), "raw-image cache")) return false;
  rawCache->setInternalJpegOpenMode(prefInt(prefs, pref_key::InternalJpegOpenMode) > 0);
  const QString vendorOptions = prefText(prefs, pref_key::DNGVendorOptions);
  if (!vendorOptions.isEmpty()) rawCache->setVendorDNGOptions(vendorOptions);
  startupLog("STARTUP: raw decoder engine started");
  return true;
}

bool KMO_MainWindow::initRawProcessor() {
  rawProcessor = std::make_unique<KMO_RawProcessor>(&prefs);
  if (!made(rawProcessor.get(), "main raw processor")) return false;
  KMO_RawProcessor& processor = *rawProcessor;
  processor.toneCurve = toneCurveIndex(prefs, tonecurve_count);
  processor.aeMaxIso = prefClamped(prefs, pref_key::AutoExposureMaxEffectiveISO);
  const DecodedPixelLimits limits = decodedPixelLimits(prefs);
  processor.maxJpegPixels = limits.jpeg;
  processor.maxPngPixels = limits.png;
  processor.maxTiffPixels = limits.tiff;
  processor.maxHeicPixels = limits.heic;
  processor.altMatrixMask = colorMatrixBits(prefs);
  processor.useBaselineExposure = prefInt(prefs, pref_key::UseAdobeBLE) > 0;
  processor.linearExposureReset = prefInt(prefs, pref_key::LinearModeExposureReset) > 0;
  if (const std::optional<ExposureRange> range = parseExposureRange(prefText(prefs, pref_key::ExposureAdjustmentRange))) {
    KMO_RawProcessor::kmo_min_exposure_shift = range->min;
    KMO_RawProcessor::kmo_max_exposure_shift = range->max;
  }
  startupLog("STARTUP: raw processing engine created");
  return true;
}

bool KMO_MainWindow::startMetadataWorker() {
  threadController->startThreads(THR_WORKER, 1);
  if (!made(threadController->firstThread(THR_WORKER), "metadata worker")) return false;
  startupLog("STARTUP: Single metadata fetcher thread started");
  return true;
}

bool KMO_MainWindow::initThumbnailData() {
  const ThumbnailControllerParams params = thumbnailControllerParams(prefs);
  thumbnailData = new thumbnail_data_t(params.options, uint(params.shiftClickStart), uint(params.shiftClickExpand),
                                       params.print, threadController, &keyact.shortcuts, this);
  if (!made(thumbnailData, "thumbnail controller") || !made(thumbnailData->decoder, "metadata decoder")) return false;
  KMO_RuntimeConfig::instance().set(GP_EXIF_SETTINGS, KMO_GlobalParamsItem(exifSettings));
  const ImageSizeLimits sizes = imageSizeLimits(prefs);
  set_image_size_limits(sizes.pngPreviewMpix, sizes.pngMpix, sizes.tiffPreviewMpix, sizes.tiffMpix,
                        sizes.tiffSupportMode, sizes.heicPreviewMpix, sizes.heicMpix, sizes.tiffRawCheckMpix);
  return true;
}

bool KMO_MainWindow::openThumbnailDatabase() {
  const bool use = prefInt(prefs, pref_key::p_ThumbnailDatabaseUse) > 0;
  const QString folder = use ? prefText(prefs, pref_key::p_ThumbnailDatabasePath) : QString();
  KMO_ThumbDBWriterThread::pushToQueue(
      ThumbsDBCache_params(kOpenDatabaseRequest, folder, prefClamped(prefs, pref_key::ThumbnailDatabaseSize)), true, 1);
  main_actions::setActionEnabled(keyact, QStringLiteral("ClearThumbsDB"), use);
  const ThumbnailDbParams db = thumbnailDbParams(prefs);
  set_thumbnail_db_params(db.use, db.smallThumbs, db.compression, db.minProcMs, db.filesProcessing);
  return true;
}

bool KMO_MainWindow::publishThumbnailOptions() {
  KMO_RuntimeConfig::instance().set(GP_THUMB_OPTIONS, KMO_GlobalParamsItem(thumbnailHandlingWord(prefs)));
  const bool drag = prefInt(prefs, pref_key::ThumbnailDragEnabled) > 0;
  thumbnailData->gridView->setDragEnabled(drag);
  thumbnailData->filmstripView->setDragEnabled(drag);
  if (thumbnailsController_) thumbnailsController_->thumbnailSizeChanged();
  return true;
}

bool KMO_MainWindow::initH265Engine() {
  const H265PoolSizes pools = h265PoolSizes(prefs, QThread::idealThreadCount());
  h265Engine = std::make_unique<KMO_H265_Engine>(pools.pool1Threads, pools.pool2Threads, pools.pool2Size,
                                                 pools.pool3Size, pools.startThreshold);
  return made(h265Engine.get(), "H.265 engine");
}

bool KMO_MainWindow::initJpegCache() {
  const int slotCount = jpegCacheSlots(prefs, KMO_Prefs::systemMemory());
  jpegCache = std::make_unique<KMO_JpegCache>(parallel_prefetch_generic_count(slotCount, prefs), slotCount);
  if (!made(jpegCache.get(), "non-RAW image cache")) return false;
  connectJpegCache();
  jpegCache->setColorConversion(colourConversion(prefs), prefInt(prefs, pref_key::TIFFCMYKasGray) > 0);
  rawProcessor->labConversion = colourConversion(prefs);
  startupLog("STARTUP: JPEG cache started");
  return true;
}

bool KMO_MainWindow::migrateFileArrivalDelay() {
  ::migrateFileArrivalDelay(prefs);
  return true;
}

bool KMO_MainWindow::initFileNameCache() {
  fileNameCache = new KMO_FileNameCache(::buildFileExtData(prefs), directoryRefreshPeriod(prefs),
                                        fileArrivalDelay(prefs));
  if (!made(fileNameCache, "file-name cache")) return false;
  const unsigned joinMode = fileJoinFlags(prefs);
  if (joinMode != fileNameCache->joinFlags.load()) {
    fileNameCache->joinFlags = joinMode;
    fileNameCache->fc_forcedClearCache();
  }
  fileNameCacheThread = new QThread;
  if (!made(fileNameCacheThread, "file-name cache thread")) {
    delete fileNameCache;
    fileNameCache = nullptr;
    delete fileNameCacheThread;
    fileNameCacheThread = nullptr;
    return false;
  }
  fileNameCacheThread->setObjectName(QStringLiteral("FileNameCache"));
  fileNameCache->moveToThread(fileNameCacheThread);
  connectFileNameCache();
  fileNameCacheThread->start(QThread::InheritPriority);
  connectRawCache();
  connect(gui.viewGrid->view(-1), SIGNAL(ev_Resized()), displayController_, SLOT(updateSBzoomAndCursor()));
  connectFileNameCacheRequests();
  return makeOpeningRoad();
}

bool KMO_MainWindow::makeOpeningRoad() {
  roadHost = std::make_unique<KMO_WindowRoadHost>(*this);
  KMO_WindowRoadHost& h = *roadHost;
  // The zoom commands see the primary view and the bottom bar's zoom item
  // through the display controller.
  zoomCommands = std::make_unique<KMO_ZoomCommands>(&prefs, gui.viewGrid, displayController_);
  const KMO_OpeningRoadObjects objects{*rawCache,     *jpegCache,     *fileNameCache, *thumbnailData,
                                       *rawProcessor, *gui.viewGrid, *zoomCommands};
  // The special browse modes are the browse-modes controller's, made before.
  if (!made(browseModesController_, "browse modes controller")) return false;
  KMO_BrowseModePort& browse = *browseModesController_;
  // The settings and extension tables come from the preferences store, the
  // prompts from the window's prompts object. The opening controller
  // answers the road's paging, the end of a display, the list follow-ups
  // that open no file, the hand-on of a listed file and the processing
  // lock's calls back, and the window's place and the caches around the
  // road; the folders controller the folder opening; the thumbnails
  // controller the window's and the metadata decoder's side of a delivered
  // list; the display
  // controller the end of a display.
  kmo_window_services_t& services = windowServices();
  KMO_PrefsSettings& settings = services.settings;
  KMO_OpeningController& c = *openingController_;
  KMO_FoldersController& folders = *foldersController_;
  KMO_ThumbnailsController& thumbnails = *thumbnailsController_;
  KMO_DisplayController& d = *displayController_;
  const KMO_OpeningRoadHost host{settings, services.prompts, settings, browse, c, folders,    c,
                                 c,        c,               c,        c,      thumbnails, thumbnails, c,
                                 d,        &c,              nullptr,  &fileListState};
  c.markOpenFolder = [&folders](const QString& folder) { folders.markOpenFolder(folder); };
  c.fileMenu = [this](int opts, const QString& path, bool noFiles, int count, unsigned flags) {
    fileOpsController_->fileMenuSetupOps(opts, path, noFiles, count, flags);
  };
  c.displayFollowsFile = [&d](bool keep) { d.setWBSB(keep); };
  KMO_ThumbnailsController::list_hooks_t& list = thumbnails.listHooks;
  list.rememberFolder = [&folders](const QString& folder) { folders.rememberFolder(folder, 0); };
  list.checkMultiwindowFiles = [this] { windowsController_->checkMultiwindowFiles(); };
  list.singleWindowMode = [this] { windowsController_->setMultiwindowMode(0, false); };
  list.positionChanged = [&c](int pos, int total) { c.positionChanged(pos, total); };
  list.rewriteForRename = [&c](const rename_result_t& rename) { c.rewriteForRename(rename); };
  list.rewriteRenamedSelection = [&c](const QStringList& checkedBefore, const rename_result_t& rename) {
    c.rewriteRenamedSelection(checkedBefore, rename);
  };
  list.restoreUndoSelection = [this] {
    fileOpsController_->restoreUndoSelectionActive(fileOpsController_->undoStack().undoneRecord);
  };
  list.undoLastOp = [this] { fileOpsController_->undoLastOp(); };
  d.recentFile = [&folders](const QString& path) { folders.rememberCurrentFile(path, false); };
  d.xmpWrites = [this] { return cullingController_->xmpWritable(); };
  d.ratingLabelOn = [this] { cullingController_->bottomBarRatingLabelEnable(true, false); };
  openingRoad = std::make_unique<KMO_OpeningRoad>(objects, host);
  if (!made(openingRoad.get(), "opening road")) return false;
  c.setRoad(openingRoad.get());
  c.multiwindowMenus = [this] { windowsController_->setupMultiwindowMenus(); };
  openingRoad->display().profileMaker = [this](const QString& name, const QByteArray& icc, bool grey) {
    return displayController_->checkOrCreateProfile(name, icc, grey);
  };
  openingRoad->display().copySettingsButtons = [this] { windowsController_->enableCopySettingsButtons(); };
  openingRoad->display().usmCheck = [this] { checkUSMPossible(); };
  // Each display draws the focus peaking the controls show and refreshes
  // the exposure readout; a new file also refreshes the white-balance
  // presets and takes the rating and label feedback away.
  KMO_MainDisplayAdapter& display = openingRoad->display();
  display.focusPeaking = [this] { return displayController_->displayControls().focusPeaking(); };
  display.exposureReadout = [this] { displayController_->displayExposureValue(); };
  display.wbPresetList = [this] { displayController_->updateWBControls(); };
  display.feedbackOverlayHide = [this] {
    if (gui.xmpFeedback && gui.xmpFeedback->isVisible()) gui.xmpFeedback->hide();
  };
  display.information = [this](const QString& title, const QString& text, bool styled) {
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, this);
    if (styled) box.setStyleSheet(style.dialogStyle);
    box.exec();
  };
  return makeFilmstripParts();
}

bool KMO_MainWindow::makeFilmstripParts() {
  filmstripParts = std::make_unique<KMO_WindowFilmstrip>(*this, windowServices().settings);
  return made(filmstripParts.get(), "filmstrip requests");
}
