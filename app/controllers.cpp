// The composition root of the feature controllers: each is made here with
// the objects it works through and registered under its id, so that the
// action table's rows reach its slots.
#include <QByteArray>

#include <utility>

#include "app/kmo_app.h"
#include "mainwindow/kmo_logger.h"
#include "mainwindow/kmo_loggingthread.h"
#include "mainwindow/kmo_mainwindow.h"
#include "browse/filelist/browse_modes_controller.h"
#include "browse/opening/opening_controller.h"
#include "fileops/fileops_controller.h"
#include "folders/folders_controller.h"
#include "help/help_controller.h"
#include "lifecycle/lifecycle_controller.h"
#include "mainwindow/layout_controller.h"
#include "panels/culling_controller.h"
#include "prefs/prefs_controller.h"
#include "thumbnails/thumbnails_controller.h"
#include "views/display_controller.h"
#include "views/windows_controller.h"

bool KMO_MainWindow::initControllers() {
  openingController_ = makeOpeningController(*this);
  if (!makeHelpController()) return false;
  // Each controller is made after those whose services it is handed; the
  // few that reach a controller made after them get its services once it
  // exists.
  if (!makeBrowseModesController()) return false;
  if (!makeThumbnailsController()) return false;
  if (!makeFoldersController()) return false;
  cullingController_ =
      new KMO_CullingController(*this, *openingController_, *foldersController_, *thumbnailsController_);
  fileOpsController_ = makeFileOpsController(*this, *openingController_, *foldersController_, *cullingController_);
  displayController_ = makeDisplayController(*this, *cullingController_);
  windowsController_ = makeWindowsController(*this, *displayController_, *openingController_, *thumbnailsController_);
  displayController_->setCopySettingsButtons(windowsController_);
  displayController_->setGPURenderingSwitch([this](bool on) { openingController_->setGPURendering(on); });
  cullingController_->connectServices(*fileOpsController_, *displayController_);
  browseModesController_->connectServices(*fileOpsController_);
  thumbnailsController_->connectServices(*displayController_);
  openingController_->connectServices(*fileOpsController_, *windowsController_);
  foldersController_->connectServices(*fileOpsController_, *windowsController_);
  // What the browse modes and the thumbnails ask of the folders feature,
  // which is made after them.
  connect(browseModesController_, &KMO_BrowseModesController::wantRememberFolder, foldersController_,
          [folders = foldersController_](const QString& folder) { folders->rememberFolder(folder, 0); });
  connect(thumbnailsController_, &KMO_ThumbnailsController::thumbsDBOutgrown, foldersController_,
          &KMO_FoldersController::clearThumbsDBSizeChanged);
  if (!makeLifecycleController()) return false;
  layoutController_ = makeLayoutController(*this);
  // Every controller answers the commands of its id.
  const std::pair<kmo_controller_t, QObject*> madeControllers[] = {
      {kmo_controller_t::Opening, openingController_},         {kmo_controller_t::Help, helpController_},
      {kmo_controller_t::Folders, foldersController_},         {kmo_controller_t::Culling, cullingController_},
      {kmo_controller_t::FileOps, fileOpsController_},         {kmo_controller_t::Display, displayController_},
      {kmo_controller_t::Windows, windowsController_},         {kmo_controller_t::BrowseModes, browseModesController_},
      {kmo_controller_t::Thumbnails, thumbnailsController_},
      {kmo_controller_t::Lifecycle, lifecycleController_},
      {kmo_controller_t::Layout, layoutController_},
      {kmo_controller_t::Prefs, prefsController_},
  };
  for (const auto& [id, controller] : madeControllers) {
    if (!made(controller, (QByteArray(controllerName(id)) + " controller").constData())) return false;
    addController(id, controller);
  }
  return true;
}

bool KMO_MainWindow::makeHelpController() {
  KMO_HelpController::services_t help;
  help.window = this;
  help.prefs = &prefs;
  help.actions = &keyact.action_map;
  help.shortcuts = &keyact.shortcuts;
  help.runStats = &runStats;
  help.dialogStyle = &style.dialogStyle;
  help.featureSet = [this] { return featureSet; };
  help.documentsFolder = [] { return KMO_LifecycleController::PDFsAndScriptsDir(); };
  help.splash = [this](bool make) {
    if (make) makeSplash(false, graphicsMode, true);
    return splash;
  };
  help.tips = [this] { return gui.tips; };
  help.started = [this] { return initialised > 0; };
  help.logText = [](const QString& separator) {
    return KMO_Logger::thread ? KMO_Logger::thread->getLog(separator) : QString();
  };
  help.reveal = [this](const QString& path) { fileOpsController_->openFileInFileManager(path); };
  help.osVersion = KMO_App::osVersion();
  helpController_ = new KMO_HelpController(std::move(help), this);
  return true;
}
