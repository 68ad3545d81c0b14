// The window-wide objects and the feature controllers, as the window's
// accessors answer them.
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/kmo_mainwindow_p.h"
#include "mainwindow/selection_states.h"
#include "mainwindow/shown_file.h"
#include "mainwindow/window_actions.h"
#include "mainwindow/window_caches.h"

#include <QTimeLine>

#include "browse/opening/kmo_opening_road.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_h265_engine.h"
#include "decode/kmo_jpeg_cache.h"
#include "folders/kmo_file_icons.h"
#include "mainwindow/kmo_window_filmstrip.h"
#include "mainwindow/kmo_window_road_host.h"
#include "processing/raw_processor.h"
#include "views/zoom_commands.h"

// One accessor a line.
// clang-format off
kmo_gui_t& KMO_MainWindow::gui() const { return d->gui; }
// The accessors are const, yet the references they return are writable, because the const covers
// the window and not the data behind d. Code that holds only a const window can therefore still
// change its state, and later calls see the change.
KMO_Prefs& KMO_MainWindow::prefs() const { return d->prefs; }
kmo_keyact_t& KMO_MainWindow::keyact() const { return d->keyact; }
kmo_interface_style_t& KMO_MainWindow::style() const { return d->style; }
kmo_fontinfo_t& KMO_MainWindow::fonts() const { return d->fonts; }
KMO_XMPWConfig& KMO_MainWindow::xmpConfig() const { return d->xmpConfig; }
ExifWindowSettings& KMO_MainWindow::exifSettings() const { return d->exifSettings; }
extFileListInfo_t& KMO_MainWindow::extInfo() const { return d->extInfo; }
// A word of bit flags handed out for writing. The road host's singleFileControls tests bit 0x1
// alone, so change single bits with |= and &= and leave the others as they are.
quint32& KMO_MainWindow::featureSet() const { return d->featureSet; }
QHash<QString, qint32>& KMO_MainWindow::runStats() const { return d->runStats; }
// The sign carries meaning: the road host takes a value above 0 as initialised, and its updateAll
// does nothing when the value is below 0. Keep both tests in mind before storing a new value here.
int& KMO_MainWindow::initialised() const { return d->initialised; }
// Reads the same field as initialised() but returns a copy. If the field is 0 when a caller saves
// this answer and is then set to 1, the saved number stays 0, while a reference kept from
// initialised() reads 1.
int KMO_MainWindow::startupState() const { return d->initialised; }
int KMO_MainWindow::graphicsMode() const { return d->graphicsMode; }
// The window's data keeps ownership and get() only lends the object, so a caller must not delete
// it. The answer is null while the holder is empty, and a kept pointer does not follow a
// replacement.
KMO_RawProcessor* KMO_MainWindow::rawProcessor() const { return d->rawProcessor.get(); }
// From here to folderWatcher() the d belongs to KMO_WindowCaches, not to the window; code that
// starts from the window reaches these through caches().
KMO_CorvidMultiCache* KMO_WindowCaches::rawCache() const { return d->rawCache.get(); }
KMO_JpegCache* KMO_WindowCaches::jpegCache() const { return d->jpegCache.get(); }
KMO_H265_Engine* KMO_WindowCaches::h265Engine() const { return d->h265Engine.get(); }
// Unlike the three above, this and the next three are plain pointers returned as stored, with no
// owning holder visible at this point.
QThread* KMO_WindowCaches::fileNameCacheThread() const { return d->fileNameCacheThread; }
KMO_FileNameCache* KMO_WindowCaches::fileNameCache() const { return d->fileNameCache; }
KMO_ThreadController* KMO_WindowCaches::threadController() const { return d->threadController; }
KMO_FileWatcher* KMO_WindowCaches::folderWatcher() const { return d->folderWatcher; }
// Can be null: the road host tests its thumbnail data before starting the queue or using the
// decoder, and new callers need the same test.
thumbnail_data_t* KMO_MainWindow::thumbnailData() const { return d->thumbnailData; }
folders_data_t* KMO_MainWindow::foldersData() const { return d->foldersData; }
KMO_FileIcons* KMO_MainWindow::icons() const { return d->icons.get(); }
KMO_FileIcons* KMO_MainWindow::whiteIcons() const { return d->whiteIcons.get(); }
QDesktopWidget* KMO_MainWindow::desktop() const { return d->desktop; }
// A reference to the pointer itself, so a caller can store a new widget or reset the field to
// null. Assigning replaces only the address; it does not delete the widget that was there before.
QWidget*& KMO_MainWindow::splash() const { return d->splash; }
QTimeLine* KMO_MainWindow::animatedWBTimeline() const { return d->animatedWBTimeline.get(); }
QTimeLine* KMO_MainWindow::periodicTimeline() const { return d->periodicTimeline.get(); }
QTimeLine* KMO_MainWindow::filmstripOpenTimeline() const { return d->filmstripOpenTimeline.get(); }
// Can be empty: the road host's browsingMode falls back to BrowseFolder when there is no opening
// road.
KMO_OpeningRoad* KMO_MainWindow::openingRoad() const { return d->openingRoad.get(); }
KMO_WindowRoadHost* KMO_MainWindow::roadHost() const { return d->roadHost.get(); }
KMO_ZoomCommands* KMO_MainWindow::zoomCommands() const { return d->zoomCommands.get(); }
KMO_WindowFilmstrip* KMO_MainWindow::filmstripParts() const { return d->filmstripParts.get(); }
// The three dialog accessors also expose the pointer field, so the code that creates or deletes a
// dialog can record that here for the other callers.
KMO_subfolderDialog*& KMO_MainWindow::subfolderDialog() const { return d->subfolderDialog; }
KMO_Slideshow_dialog*& KMO_MainWindow::slideshowDialog() const { return d->slideshowDialog; }
KMO_RenameDialog*& KMO_MainWindow::renameDialog() const { return d->renameDialog; }
KMO_FileListState& KMO_MainWindow::fileListState() const { return d->fileListState; }
filterSettings& KMO_MainWindow::filesFilter() const { return d->filesFilter; }
bool& KMO_MainWindow::statsUpdateNeeded() const { return d->statsUpdateNeeded; }
// Bind the result to a reference to edit the list. A plain auto variable makes a separate
// QStringList, and entries appended to that never reach the stored one.
QStringList& KMO_WindowActions::recentFiles() const { return d->recentFiles; }
QStringList& KMO_WindowActions::recentFolders() const { return d->recentFolders; }
// A separate list from recentFiles(): changing one through its accessor leaves the other as it
// was, so a caller that needs them in step has to update both.
QList<QAction*>& KMO_WindowActions::recentFileActions() const { return d->recentFileActions; }
QList<QAction*>& KMO_WindowActions::recentFolderActions() const { return d->recentFolderActions; }
QString& KMO_MainWindow::startupPath() const { return d->startupPath; }
bool& KMO_MainWindow::folderOpenedSinceStart() const { return d->folderOpenedSinceStart; }
bool& KMO_WindowCaches::cachesRunning() const { return d->cachesRunning; }
int& KMO_WindowCaches::filePrefetchActive() const { return d->filePrefetchActive; }
int& KMO_WindowCaches::parallelPrefetchLimit() const { return d->parallelPrefetchLimit; }
quint32& KMO_MainWindow::loadReport() const { return d->loadReport; }
quint32& KMO_MainWindow::benchmarkSettings() const { return d->benchmarkSettings; }
bool& KMO_MainWindow::disableRawAllowed() const { return d->disableRawAllowed; }
QMap<QString, QStringList>& KMO_MainWindow::copyMoveExtensions() const { return d->copyMoveExtensions; }
QHash<QString, QVariant>& KMO_MainWindow::statusBarSettings() const { return d->statusBarSettings; }
float& KMO_MainWindow::zoomPixelScale() const { return d->zoomPixelScale; }
QSize& KMO_MainWindow::lastHandledSize() const { return d->lastHandledSize; }
QSize& KMO_MainWindow::lastGridSize() const { return d->lastGridSize; }
bool& KMO_MainWindow::gridResizeWanted() const { return d->gridResizeWanted; }
QList<int>& KMO_MainWindow::returnModes() const { return d->returnModes; }
qint64& KMO_ShownFile::openingTimeStamp() const { return d->openingTimeStamp; }
int& KMO_ShownFile::rememberedImageIndex() const { return d->rememberedImageIndex; }
int& KMO_MainWindow::failedConnections() const { return d->failedConnections; }
KMO_ClockPort*& KMO_WindowCaches::refreshClock() const { return d->refreshClock; }
// Returns the stored function, not its result, so screenRatios()() is what yields the list. It can
// be replaced by assignment, and calling an empty std::function throws std::bad_function_call.
std::function<QList<kmo_screen_ratio_t>()>& KMO_MainWindow::screenRatios() const { return d->screenRatios; }
std::function<qreal()>& KMO_MainWindow::windowPixelRatio() const { return d->windowPixelRatio; }
// Replaceable in the same way: whatever is assigned here receives the menu and a position and
// returns a QAction pointer.
std::function<QAction*(QMenu&, const QPoint&)>& KMO_SelectionStates::contextMenuExec() const { return d->contextMenuExec; }
// The controllers sit together in d->controllers as plain pointers. The accessors that return a
// pointer pass on null if the entry is not set.
KMO_OpeningController* KMO_MainWindow::openingController() const { return d->controllers.openingController; }
// The one controller returned as a reference: the pointer is dereferenced without a test, so the
// help controller must exist before the first call.
KMO_HelpController& KMO_MainWindow::help() const { return *d->controllers.helpController; }
KMO_BrowseModesController* KMO_MainWindow::browseModesController() const { return d->controllers.browseModesController; }
KMO_ThumbnailsController* KMO_MainWindow::thumbnailsController() const { return d->controllers.thumbnailsController; }
KMO_FoldersController* KMO_MainWindow::foldersController() const { return d->controllers.foldersController; }
KMO_CullingController* KMO_MainWindow::cullingController() const { return d->controllers.cullingController; }
KMO_FileOpsController* KMO_MainWindow::fileOpsController() const { return d->controllers.fileOpsController; }
KMO_DisplayController* KMO_MainWindow::displayController() const { return d->controllers.displayController; }
KMO_WindowsController* KMO_MainWindow::windowsController() const { return d->controllers.windowsController; }
KMO_LifecycleController* KMO_MainWindow::lifecycleController() const { return d->controllers.lifecycleController; }
KMO_LayoutController* KMO_MainWindow::layoutController() const { return d->controllers.layoutController; }
KMO_PrefsController* KMO_MainWindow::prefsController() const { return d->controllers.prefsController; }
// This and the five accessors below dereference their holders without a test, so they may be
// called only after the parts have been created and while they still exist. During construction
// and teardown, the order of steps has to respect that.
KMO_StatusTexts& KMO_MainWindow::statusTexts() const { return *d->statusTexts; }
KMO_ImageControls& KMO_MainWindow::imageControls() const { return *d->imageControls; }
KMO_WindowCaches& KMO_MainWindow::caches() const { return *d->caches; }
KMO_WindowActions& KMO_MainWindow::actions() const { return *d->actions; }
KMO_ShownFile& KMO_MainWindow::shownFile() const { return *d->shownFile; }
KMO_SelectionStates& KMO_MainWindow::selectionStates() const { return *d->selectionStates; }
// clang-format on
