// The window's state and topic objects, and what the features ask of the
// window that needs nothing of the main window's own parts.
#include "window/kmo_window.h"

#include <QDebug>
#include <QTimeLine>

#include "browse/opening/kmo_opening_road.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_h265_engine.h"
#include "decode/kmo_jpeg_cache.h"
#include "folders/kmo_file_icons.h"
#include "processing/raw_processor.h"
#include "thumbnails/thumbnail_data.h"
#include "views/zoom_commands.h"
#include "vocab/kmo_settings.h"
#include "window/command_targets.h"
#include "window/kmo_window_filmstrip.h"
#include "window/kmo_window_p.h"
#include "window/kmo_window_road_host.h"
#include "window/kmo_window_services.h"
#include "window/run_statistics.h"
#include "window/window_dialogs.h"
#include "window/window_screens.h"

KMO_WindowPrivate::KMO_WindowPrivate() = default;
// Defined here, where the includes complete the types its smart pointers own.
KMO_WindowPrivate::~KMO_WindowPrivate() = default;

// The braces fill kmo_window_state_t by position, so their order must follow that type.
kmo_window_state_t KMO_WindowPrivate::changedState() {
  return {prefs, keyact, gui, style, fonts, xmpConfig, extInfo, exifSettings};
}

KMO_Window::KMO_Window(int graphicsMode, QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags), d(std::make_unique<KMO_WindowPrivate>()) {
  // Set before the topic objects are made: each of them receives the private state, and through it
  // can reach the window.
  d->window = this;
  d->graphicsMode = graphicsMode;
  d->selectionStates = std::make_unique<KMO_SelectionStates>(*d);
  d->shownFile = std::make_unique<KMO_ShownFile>(*d);
  d->actions = std::make_unique<KMO_WindowActions>(*d);
  d->caches = std::make_unique<KMO_WindowCaches>(*d);
  d->imageControls = std::make_unique<KMO_ImageControls>(*d);
  d->statusTexts = std::make_unique<KMO_StatusTexts>(*d);
  d->dialogs = std::make_unique<KMO_WindowDialogs>(*d);
  d->screens = std::make_unique<KMO_WindowScreens>(*d);
  // The one topic object here that is given the window itself instead of its private state.
  d->commandTargets = std::make_unique<KMO_CommandTargets>(*this);
}

// Defaulted in this file because deleting d needs the complete KMO_WindowPrivate, which the
// window's header only declares.
KMO_Window::~KMO_Window() = default;

QMainWindow& KMO_Window::widget() {
  return *this;
}

// Turns a plain call through the port into the signal the file-name cache listens to, so callers
// need no access to the window's signals.
void KMO_Window::refreshShownFolderList(unsigned flags) {
  emit filecache_refreshCurrentDir(QString(), flags);
}

void KMO_Window::fileContextMenuChosen(const QString& action, const QString& file, const QString& extra) {
  emit fileContextMenuActivated(action, file, extra);
}

void KMO_Window::thumbCacheRefresh_ex(unsigned flags) {
  d->caches->refreshThumbnailCaches(flags);
}

void KMO_Window::disableXMPControls(bool clear) {
  d->imageControls->disableXMPControls(clear);
}

void KMO_Window::enableXMPControls() {
  d->imageControls->enableXMPControls();
}

void KMO_Window::refreshCurrentGridFile() {
  if (d->imageControls->gridOnScreen()) d->shownFile->setXMPFromGrid();
}

// Both values come from one settings store opened just for this call. A missing run count reads as
// 0. The summary stays in the private state, from where rootParts() passes it on.
void KMO_Window::readRunStats() {
  KMO_Settings store;
  d->runStats =
      run_stats::summary(run_stats::storedList(store.value(QStringLiteral("RunStatHist"))),
                         store.value(QStringLiteral("SuccessfulRunCount"), 0).toInt(), run_stats::today());
}
