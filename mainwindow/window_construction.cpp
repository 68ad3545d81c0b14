// The window's construction: the steps run in order, each making one part
// of the window on the parts of the steps before it.
#include "mainwindow/window_construction.h"
#include "widgets/main_actions.h"

#include <QDebug>
#include <QTimeLine>

#include <exception>
#include <memory>

#include "browse/filelist/base/kmo_filenamecache.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_h265_engine.h"
#include "decode/kmo_jpeg_cache.h"
#include "processing/raw_processor.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "window/kmo_window_filter_host.h"
#include "window/kmo_window_stats_host.h"

namespace {
// The composition root's calls, set once by the program.
kmo_composition_t& composition() {
  // Made on first use, so the record exists however early setComposition() is called. There is one
  // for the whole process, and every window's construction reads the same calls.
  static kmo_composition_t calls;
  return calls;
}
}  // namespace

// Has to be called before a window is constructed, because the steps read the record while they
// run. The assignment replaces the whole record, so a second call does not merge with the first: a
// member left unset in `calls` is unset afterwards.
void KMO_MainWindow::setComposition(const kmo_composition_t& calls) {
  composition() = calls;
}

// The construction, one step after the other; later steps use the objects
// of earlier ones.
const KMO_WindowConstruction::step_t KMO_WindowConstruction::steps[] = {
    &KMO_WindowConstruction::initLoggingThread,
    &KMO_WindowConstruction::initFolderWatcher,
    &KMO_WindowConstruction::initRawSwitch,
    &KMO_WindowConstruction::initMargins,
    &KMO_WindowConstruction::initFileIcons,
    &KMO_WindowConstruction::logMemorySize,
    &KMO_WindowConstruction::initTitle,
    &KMO_WindowConstruction::initPrefs,
    &KMO_WindowConstruction::initSplash,
    &KMO_WindowConstruction::initFileTypes,
    &KMO_WindowConstruction::openLastUsed,
    &KMO_WindowConstruction::initFoldersData,
    &KMO_WindowConstruction::initExtInfo,
    &KMO_WindowConstruction::initPrefsController,
    &KMO_WindowConstruction::initStyle,
    &KMO_WindowConstruction::showSplash,
    &KMO_WindowConstruction::initXMPConfig,
    &KMO_WindowConstruction::initExifSettings,
    &KMO_WindowConstruction::initAVX2,
    &KMO_WindowConstruction::initThreadController,
    &KMO_WindowConstruction::initRawCache,
    &KMO_WindowConstruction::initRawProcessor,
    &KMO_WindowConstruction::initShortcuts,
    &KMO_WindowConstruction::initDesktop,
    &KMO_WindowConstruction::initPrefsDialogStartValue,
    &KMO_WindowConstruction::startMetadataWorker,
    &KMO_WindowConstruction::initThumbnailData,
    &KMO_WindowConstruction::initControllers,
    &KMO_WindowConstruction::initActionsAndMenus,
    &KMO_WindowConstruction::hideFolderTreeFilter,
    &KMO_WindowConstruction::initMainWindowLayout,
    &KMO_WindowConstruction::initSubWindows,
    &KMO_WindowConstruction::patchLabels,
    &KMO_WindowConstruction::initSpecialKeys,
    &KMO_WindowConstruction::initRightClickMenu,
    &KMO_WindowConstruction::connectInterface,
    &KMO_WindowConstruction::initStatusBar,
    &KMO_WindowConstruction::initWBControlsStep,
    &KMO_WindowConstruction::connectBottomBar,
    &KMO_WindowConstruction::initNoFileState,
    &KMO_WindowConstruction::initTimelines,
    &KMO_WindowConstruction::restoreInterfaceState,
    &KMO_WindowConstruction::initFilterHosts,
    &KMO_WindowConstruction::openThumbnailDatabase,
    &KMO_WindowConstruction::restoreThumbnailDisplay,
    &KMO_WindowConstruction::publishThumbnailOptions,
    &KMO_WindowConstruction::restoreFolderPanelState,
    &KMO_WindowConstruction::initH265Engine,
    &KMO_WindowConstruction::initJpegCache,
    &KMO_WindowConstruction::migrateFileArrivalDelay,
    &KMO_WindowConstruction::initFileNameCache,
    &KMO_WindowConstruction::connectSystem,
    &KMO_WindowConstruction::initUpdateCheck,
    &KMO_WindowConstruction::applyInterfaceStep,
    &KMO_WindowConstruction::placeWindow,
    &KMO_WindowConstruction::finishConstruction,
};

KMO_WindowConstruction::KMO_WindowConstruction(KMO_MainWindow& window, KMO_WindowPrivate& state)
    : q(&window), d(&state) {}

// Nothing is rolled back on failure: what the earlier steps stored in the window's state stays
// there, and the caller learns only that the construction stopped.
bool KMO_WindowConstruction::run() {
  for (step_t step : steps) {
    // Starts as false for each step, so one that throws a std::exception ends the run just like
    // one that answers false, with its reason in the log.
    bool ok = false;
    try {
      ok = (this->*step)();
    } catch (const std::exception& e) {
      qCritical() << "Start-up failed:" << e.what();
    }
    if (!ok) return false;
  }
  return true;
}

// The test before the call turns an unset makePrefs into a failed step. The call fills
// d->controllers, the same record initControllers() passes on later.
bool KMO_WindowConstruction::makePrefsController() {
  return composition().makePrefs && composition().makePrefs(*q, d->changedState(), d->controllers);
}

bool KMO_WindowConstruction::initControllers() {
  return composition().makeFeatures && composition().makeFeatures(*q, d->changedState(), d->controllers);
}

// `call` selects which member of the composition record to run, so steps making different engines
// share this one hand-over.
bool KMO_WindowConstruction::makeEngines(kmo_composition_t::make_engines_t kmo_composition_t::*call) {
  const kmo_composition_t::make_engines_t make = composition().*call;
  if (!make) return false;
  // A fresh record for each call, so that after it a set member means this call made it.
  kmo_window_engines_t made;
  const bool ok = make(*q, d->changedState(), made);
  // The tests keep what earlier steps made. A call that fills only jpegCache, for example, leaves
  // d->rawCache as it was, where an unconditional assignment would overwrite it with an empty
  // value. A new member of kmo_window_engines_t needs its own line here, or it is dropped with
  // `made`.
  if (made.threadController) d->threadController = made.threadController;
  if (made.rawCache) d->rawCache = std::move(made.rawCache);
  if (made.rawProcessor) d->rawProcessor = std::move(made.rawProcessor);
  if (made.animatedWBTimeline) d->animatedWBTimeline = std::move(made.animatedWBTimeline);
  if (made.periodicTimeline) d->periodicTimeline = std::move(made.periodicTimeline);
  if (made.h265Engine) d->h265Engine = std::move(made.h265Engine);
  if (made.jpegCache) d->jpegCache = std::move(made.jpegCache);
  if (made.fileNameCache) d->fileNameCache = made.fileNameCache;
  if (made.fileNameCacheThread) d->fileNameCacheThread = made.fileNameCacheThread;
  return ok;
}

// Reaches through d->controllers.thumbnailsController without a test, so that controller must
// exist before this step; initControllers stands earlier in the table.
bool KMO_WindowConstruction::initFilterHosts() {
  auto filter = std::make_unique<KMO_WindowFilterHost>(*d);
  auto stats = std::make_unique<KMO_WindowStatsHost>(*d, *filter);
  // The two hosts refer to each other, so the filter host is made first and gets the stats host
  // afterwards. This has to come before the moves below, which leave both local pointers null. The
  // moves pass on ownership but not the objects' addresses, so the links stay valid.
  filter->setStatsHost(*stats);
  d->controllers.thumbnailsController->hosts().set(std::move(filter), std::move(stats));
  return true;
}

kmo_window_build_t KMO_WindowConstruction::build() const {
  // Filled by position, so the order must match the members of kmo_window_build_t. Both viewInput_
  // and fileMenus_ are dereferenced here and must be made before the first call.
  return {*q, d->changedState(), *q->viewInput_, *q->fileMenus_, d->filesFilter, d->startGeometry};
}

// Returns nothing and so cannot stand in the step table itself; a step has to call it, and only an
// exception from it would stop the construction.
void KMO_WindowConstruction::createMenus() {
  main_actions::createMenus(d->keyact, q, d->recentFileActions, d->recentFolderActions);
}
