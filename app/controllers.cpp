// The composition root of the feature controllers: each is made here with
// the objects it works through and registered under its id, so that the
// action table's rows reach its slots. The root's calls are set here for
// the window's construction.
#include <QByteArray>

#include <utility>

#include "app/base/documents_folder.h"
#include "app/composition_root.h"
#include "app/kmo_app.h"
#include "app/memory_report.h"
#include "app/test_queries.h"
#include "browse/filelist/control/browse_modes_controller.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/kmo_opening_road.h"
#include "culling/control/culling_controller.h"
#include "culling/control/window_culling.h"
#include "fileops/control/fileops_controller.h"
#include "folders/control/folders_controller.h"
#include "help/help_controller.h"
#include "lifecycle/lifecycle_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/layout_controller.h"
#include "prefs/control/prefs_controller.h"
#include "thumbnails/control/thumbnail_sizes.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "views/control/channel_views.h"
#include "views/control/colour_profiles.h"
#include "views/control/display_controller.h"
#include "views/control/exposure_commands.h"
#include "views/control/marks_commands.h"
#include "views/control/sharpening_commands.h"
#include "views/control/white_balance_commands.h"
#include "views/control/windows_controller.h"
#include "views/control/zoom_control.h"
#include "window/command_targets.h"
#include "window/creation_check.h"
#include "window/image_controls.h"
#include "window/kmo_logger.h"
#include "window/kmo_loggingthread.h"
#include "window/status_texts.h"

bool composition::composeFeatures(KMO_MainWindow& w, const kmo_window_state_t& state, kmo_controllers_t& c) {
  if (!makeOpeningController(w, state, c)) return false;
  if (!makeHelpController(w, state, c)) return false;
  // Each controller is made after those whose services it is handed; the
  // few that reach a controller made after them get its services once it
  // exists.
  if (!makeBrowseModesController(w, state, c)) return false;
  if (!makeThumbnailsController(w, state, c)) return false;
  if (!makeFoldersController(w, state, c)) return false;
  if (!makeCullingController(w, state, c)) return false;
  if (!makeFileOpsController(w, state, c)) return false;
  if (!makeDisplayController(w, state, c)) return false;
  if (!makeWindowsController(w, state, c)) return false;
  c.displayController->setCopySettingsButtons(&c.windowsController->service());
  // GPU raw processing switched off by the display: the opening road's GPU
  // rendering follows what the lifecycle allows.
  QObject::connect(&c.displayController->colourProfiles(), &KMO_ColourProfiles::gpuProcessingSwitchedOff,
                   c.openingController, [&c] {
                     c.openingController->setGPURendering(
                         static_cast<kmo_lifecycle_service*>(c.lifecycleController)->GPURenderingPossible());
                   });
  c.cullingController->connectServices(*c.fileOpsController, c.displayController->service());
  c.browseModesController->connectServices(*c.fileOpsController, c.thumbnailsController->fileList());
  connectThumbnails(c);
  c.openingController->connectServices(*c.fileOpsController, c.windowsController->service(),
                                       c.thumbnailsController->fileList());
  c.foldersController->connectServices(*c.fileOpsController, c.windowsController->service());
  // What the browse modes and the thumbnails ask of the folders feature,
  // which is made after them.
  QObject::connect(c.browseModesController, &KMO_BrowseModesController::wantRememberFolder,
                   c.foldersController, [folders = c.foldersController](const QString& folder) {
                     folders->recent().rememberFolder(folder, 0);
                   });
  QObject::connect(&c.thumbnailsController->sizes(), &KMO_ThumbnailSizes::thumbsDBOutgrown,
                   &c.foldersController->thumbsDB(), &KMO_ThumbsDBCommands::clearThumbsDBSizeChanged);
  if (!makeLifecycleController(w, state, c)) return false;
  c.layoutController = makeLayoutController(w, state);
  // The window's status texts and image controls follow the bottom bar's
  // item settings.
  if (c.layoutController) {
    w.root().statusTexts.setBarLayout(*c.layoutController);
    w.imageControls().setBarLayout(*c.layoutController);
  }
  connectLifecycleToLayout(c);
  connectPrefs(c);
  kmo_test_query_sources_t queries;
  queries.busy = [&c] {
    KMO_OpeningRoad* road = c.openingController->road();
    return road && (road->lock().isHeld() || !road->lock().pagerQueue().isEmpty());
  };
  queries.actions = &state.keyact.action_map;
  queries.memory = [&w] { return kmo_memoryReport(w); };
  queries.context = &w.context();
  queries.culling = &c.cullingController->cullingParts().culling;
  queries.undo = &c.fileOpsController->undo().stack();
  KMO_TestQueries::installIfAsked(std::move(queries), &w);
  // Every controller answers the commands of its id.
  const std::pair<kmo_controller_t, QObject*> madeControllers[] = {
      {kmo_controller_t::Opening, c.openingController},
      {kmo_controller_t::Help, c.helpController},
      {kmo_controller_t::Folders, c.foldersController},
      {kmo_controller_t::Culling, c.cullingController},
      {kmo_controller_t::FileOps, c.fileOpsController},
      {kmo_controller_t::Display, c.displayController},
      {kmo_controller_t::Windows, c.windowsController},
      {kmo_controller_t::BrowseModes, c.browseModesController},
      {kmo_controller_t::Thumbnails, c.thumbnailsController},
      {kmo_controller_t::Lifecycle, c.lifecycleController},
      {kmo_controller_t::Layout, c.layoutController},
      {kmo_controller_t::Prefs, c.prefsController},
  };
  for (const auto& [id, controller] : madeControllers) {
    if (!kmo_made(controller, (QByteArray(controllerName(id)) + " controller").constData())) return false;
    w.root().commandTargets.add(id, controller);
  }
  // What the window's own parts ask of the features.
  w.root().featureServices = {c.openingController,
                              c.browseModesController,
                              &c.thumbnailsController->fileList(),
                              c.foldersController,
                              c.cullingController,
                              c.fileOpsController,
                              &c.displayController->service(),
                              &c.windowsController->service(),
                              c.lifecycleController};
  return true;
}

bool composition::makeHelpController(KMO_MainWindow& w, const kmo_window_state_t& state,
                                     kmo_controllers_t& c) {
  KMO_HelpController::services_t help;
  help.window = &w;
  help.prefs = &state.prefs;
  help.actions = &state.keyact.action_map;
  help.shortcuts = &state.keyact.shortcuts;
  help.runStats = &w.root().runStats;
  help.dialogStyle = &state.style.dialogStyle;
  help.featureSet = [&w] { return w.root().featureSet; };
  help.documentsFolder = [] { return PDFsAndScriptsDir(); };
  help.splash = [&w](bool make) {
    if (make) w.makeSplash(false, w.root().graphicsMode, true);
    return w.root().splash;
  };
  help.tips = [&w] { return w.gui().tips; };
  help.started = [&w] { return w.initialised() > 0; };
  help.logText = [](const QString& separator) {
    return KMO_Logger::thread ? KMO_Logger::thread->getLog(separator) : QString();
  };
  help.reveal = [&c](const QString& path) { c.fileOpsController->programs().openFileInFileManager(path); };
  help.osVersion = KMO_App::osVersion();
  c.helpController = new KMO_HelpController(std::move(help), &w);
  return true;
}

kmo_composition_t composition::calls() {
  kmo_composition_t calls;
  calls.makePrefs = &composePrefs;
  calls.makeFeatures = &composeFeatures;
  calls.makeThreadController = &makeThreadController;
  calls.makeRawCache = &makeRawCache;
  calls.makeRawProcessor = &makeRawProcessor;
  calls.makeTimelines = &makeTimelines;
  calls.makeH265Engine = &makeH265Engine;
  calls.makeJpegCache = &makeJpegCache;
  calls.makeFileNameCache = &makeFileNameCache;
  return calls;
}

namespace {
// Every program that makes the window takes this file whole, so the window
// finds the composition root before its construction.
const bool compositionSet = [] {
  KMO_MainWindow::setComposition(composition::calls());
  return true;
}();
}  // namespace
