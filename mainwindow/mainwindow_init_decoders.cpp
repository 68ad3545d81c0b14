// Construction steps of the main window that take over the decoders, caches
// and worker threads the composition root makes, connect and start them, and
// publish the values the workers read.
#include <QDebug>
#include <QMessageBox>
#include <QThread>

#include "app/base/interface_state.h"
#include "app/base/thumbnail_settings.h"
#include "browse/filelist/base/kmo_filenamecache.h"
#include "browse/filelist/control/browse_modes_controller.h"
#include "browse/opening/control/benchmark_commands.h"
#include "browse/opening/control/opened_file_interface.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/control/opening_window_side.h"
#include "browse/opening/control/paging_window.h"
#include "browse/opening/control/secondary_openings.h"
#include "browse/opening/kmo_opening_road.h"
#include "browse/opening/main_display_adapter.h"
#include "culling/control/culling_controller.h"
#include "culling/control/window_culling.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_jpeg_cache.h"
#include "fileops/base/kmo_undo_stack.h"
#include "fileops/control/fileops_controller.h"
#include "folders/control/folders_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/window_construction.h"
#include "metadata/kmo_runtime_config.h"
#include "metadata/kmo_thread_controller.h"
#include "metadata/kmo_thumb_db_writer_thread.h"
#include "metadata/thread_control.h"
#include "metadata/thumbs_db_cache_params.h"
#include "panels/kmo_xmp_feedback.h"
#include "processing/base/lab2rgb_data.h"
#include "processing/raw_processor.h"
#include "processing/tone_curves.h"
#include "thumbnails/control/thumbnail_sizes.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "thumbnails/control/thumbnails_grid_switch.h"
#include "thumbnails/control/thumbnails_list_receiver.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "views/base/kmo_display_controls.h"
#include "views/control/after_display_answers.h"
#include "views/control/colour_profiles.h"
#include "views/control/display_controller.h"
#include "views/control/exposure_commands.h"
#include "views/control/white_balance_commands.h"
#include "views/control/windows_controller.h"
#include "views/control/zoom_control.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "views/zoom_commands.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/action_states.h"
#include "window/creation_check.h"
#include "window/kmo_window_filmstrip.h"
#include "window/kmo_window_p.h"
#include "window/kmo_window_road_host.h"
#include "window/kmo_window_services.h"
#include "window/window_dialogs.h"

namespace {

// The thumbnail-database writer's request that (re)opens the database.
constexpr qint32 kOpenDatabaseRequest = 7;

}  // namespace

// The composition root makes the thread controller, the caches, the main
// processor and the H.265 engine with their parameters; these steps take
// them over, connect and start them.
bool KMO_WindowConstruction::initThreadController() {
  return makeEngines(&kmo_composition_t::makeThreadController) &&
         kmo_made(d->threadController, "metadata thread controller");
}

bool KMO_WindowConstruction::initRawCache() {
  if (!makeEngines(&kmo_composition_t::makeRawCache) || !kmo_made(d->rawCache.get(), "raw-image cache"))
    return false;
  q->startupLog("STARTUP: raw decoder engine started");
  return true;
}

bool KMO_WindowConstruction::initRawProcessor() {
  if (!makeEngines(&kmo_composition_t::makeRawProcessor) ||
      !kmo_made(d->rawProcessor.get(), "main raw processor"))
    return false;
  q->startupLog("STARTUP: raw processing engine created");
  return true;
}

bool KMO_WindowConstruction::startMetadataWorker() {
  d->threadController->startThreads(THR_WORKER, 1);
  if (!kmo_made(d->threadController->firstThread(THR_WORKER), "metadata worker")) return false;
  q->startupLog("STARTUP: Single metadata fetcher thread started");
  return true;
}

bool KMO_WindowConstruction::initThumbnailData() {
  const ThumbnailControllerParams params = thumbnailControllerParams(d->prefs);
  d->thumbnailData = new thumbnail_data_t(d->context, params.options, uint(params.shiftClickStart),
                                          uint(params.shiftClickExpand), params.print, d->threadController,
                                          &d->keyact.shortcuts, q);
  if (!kmo_made(d->thumbnailData, "thumbnail controller") ||
      !kmo_made(d->thumbnailData->decoder, "metadata decoder"))
    return false;
  d->context.setListModel(d->thumbnailData->model);
  KMO_RuntimeConfig::instance().set(GP_EXIF_SETTINGS, KMO_GlobalParamsItem(d->exifSettings));
  const ImageSizeLimits sizes = imageSizeLimits(d->prefs);
  set_image_size_limits(sizes.pngPreviewMpix, sizes.pngMpix, sizes.tiffPreviewMpix, sizes.tiffMpix,
                        sizes.tiffSupportMode, sizes.heicPreviewMpix, sizes.heicMpix, sizes.tiffRawCheckMpix);
  q->startupLog("STARTUP: Metadata decoders started");
  return true;
}

bool KMO_WindowConstruction::openThumbnailDatabase() {
  const bool use = prefInt(d->prefs, pref_key::p_ThumbnailDatabaseUse) > 0;
  const QString folder = use ? prefText(d->prefs, pref_key::p_ThumbnailDatabasePath) : QString();
  KMO_ThumbDBWriterThread::pushToQueue(
      ThumbsDBCache_params(kOpenDatabaseRequest, folder,
                           prefClamped(d->prefs, pref_key::ThumbnailDatabaseSize)),
      true, 1);
  main_actions::setActionEnabled(d->keyact, QStringLiteral("ClearThumbsDB"), use);
  const ThumbnailDbParams db = thumbnailDbParams(d->prefs);
  set_thumbnail_db_params(db.use, db.smallThumbs, db.compression, db.minProcMs, db.filesProcessing);
  return true;
}

bool KMO_WindowConstruction::publishThumbnailOptions() {
  KMO_RuntimeConfig::instance().set(GP_THUMB_OPTIONS, KMO_GlobalParamsItem(thumbnailHandlingWord(d->prefs)));
  const bool drag = prefInt(d->prefs, pref_key::ThumbnailDragEnabled) > 0;
  d->thumbnailData->gridView->setDragEnabled(drag);
  d->thumbnailData->filmstripView->setDragEnabled(drag);
  if (d->controllers.thumbnailsController)
    d->controllers.thumbnailsController->sizes().thumbnailSizeChanged();
  return true;
}

bool KMO_WindowConstruction::initH265Engine() {
  return makeEngines(&kmo_composition_t::makeH265Engine) && kmo_made(d->h265Engine.get(), "H.265 engine");
}

bool KMO_WindowConstruction::initJpegCache() {
  if (!makeEngines(&kmo_composition_t::makeJpegCache) || !kmo_made(d->jpegCache.get(), "non-RAW image cache"))
    return false;
  connectJpegCache();
  q->startupLog("STARTUP: JPEG cache started");
  return true;
}

bool KMO_WindowConstruction::migrateFileArrivalDelay() {
  ::migrateFileArrivalDelay(d->prefs);
  return true;
}

bool KMO_WindowConstruction::initFileNameCache() {
  // The cache comes moved to its thread; the thread starts once the cache's
  // connections are made.
  if (!makeEngines(&kmo_composition_t::makeFileNameCache) || !kmo_made(d->fileNameCache, "file-name cache") ||
      !kmo_made(d->fileNameCacheThread, "file-name cache thread"))
    return false;
  q->connectFileNameCache();
  d->fileNameCacheThread->start(QThread::InheritPriority);
  connectRawCache();
  q->connect(d->gui.viewGrid->view(-1), &KMO_View::ev_Resized, &d->controllers.displayController->zoom(),
             &KMO_ZoomControl::updateSBzoomAndCursor);
  connectFileNameCacheRequests();
  return makeOpeningRoad();
}

bool KMO_WindowConstruction::makeOpeningRoad() {
  d->roadHost = std::make_unique<KMO_WindowRoadHost>(*d);
  // The zoom commands see the primary view and the bottom bar's zoom item
  // through the display's zoom control.
  d->zoomCommands = std::make_unique<KMO_ZoomCommands>(
      &d->prefs, d->gui.viewGrid, &d->controllers.displayController->zoom().statusPort());
  const KMO_OpeningRoadObjects objects{*d->rawCache,      *d->jpegCache,    *d->fileNameCache,
                                       *d->thumbnailData, *d->rawProcessor, *d->gui.viewGrid,
                                       *d->zoomCommands};
  // The special browse modes are the browse-modes controller's, made before.
  if (!kmo_made(d->controllers.browseModesController, "browse modes controller")) return false;
  KMO_BrowseModePort& browse = *d->controllers.browseModesController;
  // The settings and extension tables come from the preferences store, the
  // prompts from the window's prompts object. The opening controller
  // answers the window's side of the road's paging parts, the list
  // follow-ups that open no file and the processing lock's calls back, and
  // the window's place and the caches around the road, and keeps the
  // benchmark's settings word; the folders controller
  // the folder opening; the thumbnails controller the grid switch and the
  // window's and the metadata decoder's side of a delivered list; the display controller the
  // end of a display.
  kmo_window_services_t& services = d->dialogs->services();
  KMO_PrefsSettings& settings = services.settings;
  KMO_OpeningController& c = *d->controllers.openingController;
  KMO_FoldersController& folders = *d->controllers.foldersController;
  KMO_ThumbnailsListReceiver& thumbnails = d->controllers.thumbnailsController->listReceiver();
  KMO_DisplayController& displayCtl = *d->controllers.displayController;
  const KMO_OpeningRoadHost host{settings,
                                 services.prompts,
                                 settings,
                                 browse,
                                 c.windowSide(),
                                 d->controllers.thumbnailsController->gridSwitch(),
                                 folders.road(),
                                 c.windowSide(),
                                 c.pagingWindow(),
                                 c.openedFile(),
                                 c.benchmark().settings(),
                                 c.windowSide(),
                                 thumbnails,
                                 d->controllers.thumbnailsController->listMetadata(),
                                 c,
                                 displayCtl.afterDisplay().port(),
                                 nullptr,
                                 &d->context.listState()};
  KMO_OpenedFileInterface& openedFile = c.openedFile();
  QObject::connect(&openedFile, &KMO_OpenedFileInterface::fileMenuFollows, &c,
                   [d = d](int opts, const QString& path, bool noFiles, int count, unsigned flags) {
                     d->controllers.fileOpsController->entries().fileMenuSetupOps(opts, path, noFiles, count,
                                                                                  flags);
                   });
  QObject::connect(&openedFile, &KMO_OpenedFileInterface::displayControlsFollow, &displayCtl.whiteBalance(),
                   &KMO_WhiteBalanceCommands::setWBSB);
  d->openingRoad = std::make_unique<KMO_OpeningRoad>(objects, host);
  if (!kmo_made(d->openingRoad.get(), "opening road")) return false;
  d->context.setOpeningState(&d->openingRoad->state());
  // The file-name cache's lists and the image caches' answers for the main
  // view go straight to the road; the caches' answers are queued to this
  // thread.
  d->openingRoad->connectFileNameCache();
  d->openingRoad->connectCaches();
  c.setRoad(d->openingRoad.get());
  QObject::connect(&c.secondaryOpenings(), &KMO_SecondaryOpenings::multiwindowMenusFollow, &c,
                   [d = d] { d->controllers.windowsController->setupMultiwindowMenus(); });
  // Each display draws the focus peaking the controls show, makes the
  // grading maps of embedded profiles with the display's colour management
  // and refreshes the exposure readout; a new file also refreshes the
  // white-balance presets, the copy-settings entries and the sharpening
  // check, and takes the rating and label feedback away.
  using D = KMO_MainDisplayAdapter;
  D& display = d->openingRoad->display();
  display.answerWith(displayCtl.controls(), displayCtl.colourProfiles());
  kmo_windows_service& windows = d->controllers.windowsController->service();
  QObject::connect(&display, &D::copySettingsButtonsFollow, d->controllers.windowsController,
                   [&windows] { windows.enableCopySettingsButtons(); });
  KMO_ImageControls& imageControls = q->imageControls();
  QObject::connect(&display, &D::sharpeningCheckWanted, q,
                   [&imageControls] { imageControls.checkUSMPossible(); });
  QObject::connect(&display, &D::exposureReadoutFollows, &displayCtl.exposure(),
                   &KMO_ExposureCommands::displayExposureValue);
  QObject::connect(&display, &D::whiteBalancePresetsFollow, &displayCtl.whiteBalance(),
                   &KMO_WhiteBalanceCommands::updateWBControls);
  QObject::connect(&display, &D::feedbackOverlayHidden, q, [d = d] {
    if (d->gui.xmpFeedback && d->gui.xmpFeedback->isVisible()) d->gui.xmpFeedback->hide();
  });
  QObject::connect(&display, &D::informationWanted, q,
                   [q = q, d = d](const QString& title, const QString& text, bool styled) {
                     QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, q);
                     if (styled) box.setStyleSheet(d->style.dialogStyle);
                     box.exec();
                   });
  return makeFilmstripParts();
}

bool KMO_WindowConstruction::makeFilmstripParts() {
  d->filmstripParts = std::make_unique<KMO_WindowFilmstrip>(*d, d->dialogs->services().settings);
  d->controllers.thumbnailsController->setFilmstripParts(d->filmstripParts.get());
  return kmo_made(d->filmstripParts.get(), "filmstrip requests");
}
