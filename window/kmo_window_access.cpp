// The window-wide objects and the feature controllers, as the window's
// accessors answer them.
#include "window/command_targets.h"
#include "window/kmo_window.h"
#include "window/kmo_window_p.h"
#include "window/selection_states.h"
#include "window/shown_file.h"
#include "window/window_actions.h"
#include "window/window_caches.h"
#include "window/window_dialogs.h"
#include "window/window_screens.h"

#include <QTimeLine>

#include "browse/opening/kmo_opening_road.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_h265_engine.h"
#include "decode/kmo_jpeg_cache.h"
#include "fileops/kmo_rename_dialog.h"
#include "folders/kmo_file_icons.h"
#include "processing/raw_processor.h"
#include "views/zoom_commands.h"
#include "widgets/kmo_slideshow_dialog.h"
#include "widgets/kmo_subfolder_dialog.h"
#include "window/kmo_window_filmstrip.h"
#include "window/kmo_window_road_host.h"

// One accessor a line.
// clang-format off
const kmo_gui_t& KMO_Window::gui() const { return d->gui; }
const KMO_Prefs& KMO_Window::prefs() const { return d->prefs; }
const kmo_keyact_t& KMO_Window::keyact() const { return d->keyact; }
// Returned by reference, so a caller that keeps it sees the value move from 0 to 1 and later to -1
// without asking again.
const int& KMO_Window::initialised() const { return d->initialised; }
// Reads the same field as initialised(), but by value, as the startupState property needs it.
int KMO_Window::startupState() const { return d->initialised; }
// The caches stay owned by the private state: callers get a plain pointer they must not delete,
// and null while the cache has not been made.
KMO_CorvidMultiCache* KMO_WindowCaches::rawCache() const { return d->rawCache.get(); }
KMO_JpegCache* KMO_WindowCaches::jpegCache() const { return d->jpegCache.get(); }
KMO_H265_Engine* KMO_WindowCaches::h265Engine() const { return d->h265Engine.get(); }
QThread* KMO_WindowCaches::fileNameCacheThread() const { return d->fileNameCacheThread; }
KMO_FileNameCache* KMO_WindowCaches::fileNameCache() const { return d->fileNameCache; }
KMO_ThreadController* KMO_WindowCaches::threadController() const { return d->threadController; }
KMO_FileWatcher* KMO_WindowCaches::folderWatcher() const { return d->folderWatcher; }
thumbnail_data_t* KMO_Window::thumbnailData() const { return d->thumbnailData; }
KMO_Context& KMO_Window::context() const { return d->context; }
// Null until the opening road is made. Code that can run earlier has to test for that, as
// KMO_WindowFilterHost::browsingMode() does.
KMO_OpeningRoad* KMO_Window::openingRoad() const { return d->openingRoad.get(); }
// Also null at first, since the filmstrip parts are built only after the thumbnail controller, the
// panels and the opening road.
KMO_WindowFilmstrip* KMO_Window::filmstripParts() const { return d->filmstripParts.get(); }
const filterSettings& KMO_Window::filesFilter() const { return d->filesFilter; }
// The const covers only the topic object, not the window state behind it: callers get the list
// itself and can change it in place. The same holds for the other accessors here that return a
// non-const reference.
QStringList& KMO_WindowActions::recentFiles() const { return d->recentFiles; }
QStringList& KMO_WindowActions::recentFolders() const { return d->recentFolders; }
QList<QAction*>& KMO_WindowActions::recentFileActions() const { return d->recentFileActions; }
QList<QAction*>& KMO_WindowActions::recentFolderActions() const { return d->recentFolderActions; }
// A live switch, not a copy: assigning through the reference changes what every other reader of
// the window state sees.
bool& KMO_WindowCaches::cachesRunning() const { return d->cachesRunning; }
int& KMO_WindowCaches::filePrefetchActive() const { return d->filePrefetchActive; }
int& KMO_WindowCaches::parallelPrefetchLimit() const { return d->parallelPrefetchLimit; }
qint64& KMO_ShownFile::openingTimeStamp() const { return d->openingTimeStamp; }
int& KMO_ShownFile::rememberedImageIndex() const { return d->rememberedImageIndex; }
// A reference to the pointer, so a caller can exchange the clock itself and not merely use it.
KMO_ClockPort*& KMO_WindowCaches::refreshClock() const { return d->refreshClock; }
// The function object is handed out by reference, so a caller can put another one in its place.
std::function<QAction*(QMenu&, const QPoint&)>& KMO_SelectionStates::contextMenuExec() const { return d->contextMenuExec; }
const kmo_feature_services_t& KMO_Window::services() const { return d->services; }
// Safe to dereference without a test, because the constructor makes this object and shownFile's
// before the window can be used.
KMO_ImageControls& KMO_Window::imageControls() const { return *d->imageControls; }
KMO_ShownFile& KMO_Window::shownFile() const { return *d->shownFile; }
// clang-format on

kmo_window_root_t KMO_Window::rootParts() const {
  // Filled by position, so the order must match kmo_window_root_t. The entries taken with get()
  // are the pointers as they stand at this call: a record taken before an object is made keeps
  // null for it, even after the object exists.
  return {*d->actions,
          *d->caches,
          *d->statusTexts,
          *d->selectionStates,
          *d->dialogs,
          *d->screens,
          *d->commandTargets,
          d->services,
          d->initialised,
          d->featureSet,
          d->graphicsMode,
          d->loadReport,
          d->zoomPixelScale,
          d->xmpConfig,
          d->style,
          d->exifSettings,
          d->disableRawAllowed,
          d->runStats,
          d->icons.get(),
          d->whiteIcons.get(),
          d->rawProcessor.get(),
          d->foldersData,
          d->desktop,
          d->splash,
          d->animatedWBTimeline.get(),
          d->periodicTimeline.get(),
          d->roadHost.get(),
          d->zoomCommands.get()};
}

// Hands over the smart pointers themselves, where rootParts() hands over what they point to. That
// lets the main window fill or reset them, for example animatedWBTimeline. The order must match
// kmo_window_owned_t.
kmo_window_owned_t KMO_Window::ownedParts() const {
  return {d->splash,       d->animatedWBTimeline, d->periodicTimeline,    d->openingRoad,
          d->zoomCommands, d->jpegCache,          d->h265Engine,          d->rawCache,
          d->rawProcessor, d->threadController,   d->fileNameCacheThread, d->fileNameCache,
          d->gui.viewGrid};
}
