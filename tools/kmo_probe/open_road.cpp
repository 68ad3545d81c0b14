/*
 * Drives one file through a real opening road and reports what the primary view ended up showing.
 * Parts holds the caches, thumbnail model, worker threads and the road, and fixes the order in
 * which they are built and stopped. The port classes answer the road with constants, or pass its
 * calls on to the thumbnail model, the metadata decoder or the view grid. OpenRoad::open sets the
 * pair, sends the request and pumps the event loop until the processing lock is free or time runs
 * out. It then reads the result from scene, view, processor and road.
 */
#include "tools/kmo_probe/open_road.h"

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <cstdio>

#include "app/base/raw_processor_settings.h"
#include "browse/filelist/base/file_cache_settings.h"
#include "browse/filelist/base/file_ext_tables.h"
#include "browse/filelist/base/kmo_filenamecache.h"
#include "browse/opening/base/file_list_metadata_port.h"
#include "browse/opening/base/file_list_road_port.h"
#include "browse/opening/base/file_list_window_port.h"
#include "browse/opening/base/folder_window_port.h"
#include "browse/opening/base/kmo_after_display_ports.h"
#include "browse/opening/base/kmo_browse_mode_port.h"
#include "browse/opening/base/kmo_cache_control_port.h"
#include "browse/opening/base/kmo_extension_tables_port.h"
#include "browse/opening/base/kmo_grid_switch_port.h"
#include "browse/opening/base/kmo_open_by_path.h"
#include "browse/opening/base/kmo_opening_dispatch.h"
#include "browse/opening/base/kmo_opening_model_port.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_opening_window_port.h"
#include "browse/opening/base/kmo_paging_window_port.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/base/kmo_processing_lock_host.h"
#include "browse/opening/base/kmo_prompt_port.h"
#include "browse/opening/base/kmo_road_interface_port.h"
#include "browse/opening/base/kmo_settings_port.h"
#include "browse/opening/kmo_opening_road.h"
#include "browse/opening/main_display_adapter.h"
#include "browse/opening/thumb_list_adapter.h"
#include "context/kmo_context.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_jpeg_cache.h"
#include "metadata/kmo_metadata_decoder.h"
#include "metadata/kmo_thread_controller.h"
#include "metadata/thread_control.h"
#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "thumbnails/thumbnail_data.h"
#include "tools/kmo_probe/metadata_outcome.h"
#include "tools/kmo_probe/raw_cache_run.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "views/zoom_commands.h"
#include "views/zoom_ports.h"
#include "vocab/cache_sizes.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"

namespace kmo_probe {

namespace {

// The main window around the road, reduced to what a probe needs: the
// settings from the preferences, the thumbnail model's lookups with the
// paired image of the command line put in, the boxes noted instead of
// shown, the primary view repainted, everything else quiet.
class ProbeWindow : public KMO_SettingsPort,
                    public KMO_PromptPort,
                    public KMO_ExtensionTablesPort,
                    public KMO_OpeningModelPort,
                    public KMO_BrowseModePort,
                    public KMO_OpeningWindowPort,
                    public KMO_GridSwitchPort,
                    public KMO_CacheControlPort,
                    public KMO_RoadInterfacePort,
                    public KMO_ProcessingLockHost {
 public:
  // Both objects must outlive the window. The preferences are kept by reference, so these lookups
  // follow a later change, while the caches took their settings once, when Parts was built.
  ProbeWindow(KMO_Prefs& prefs, thumbnail_data_t& thumbs) : prefs_(prefs), thumbs_(thumbs) {}

  // Set by open before each request and kept until the next one. When empty, the pairing found by
  // the thumbnail model stands.
  QString pair;  // the paired image asked for on the command line
  // Collects titles from exec and plain texts from the unsupportedImage methods of this class and
  // of ProbePanels, in order of arrival. ProbePanels writes through a reference, so the list has
  // to exist before the panels do.
  QStringList boxes;

  // Settings.
  int intValue(const pref_key_t& key, int def) override { return prefs_.ints.value(key, def); }
  QString stringValue(const pref_key_t& key) override { return prefs_.strings.value(key); }

  // Prompt: the box is noted and answered with OK.
  bool exec(const KMO_MessageBox& box) override {
    // Only the title reaches the run's result; the text can be read on stderr alone. Nothing here
    // waits for a user, so a box cannot stall the run.
    boxes << box.title;
    fprintf(stderr, "box: %s: %s\n", qPrintable(box.title), qPrintable(box.text));
    return true;
  }
  // Qt's own file dialogs return an empty path when they are cancelled, so a request to choose a
  // file or a folder reads as a cancelled one.
  QString getOpenFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString getExistingDirectory(const QString&, const QString&) override { return {}; }

  // The leading :: is needed: inside the class the bare name finds this member, which takes no
  // argument, and hides the free function.
  extFileListInfo_t buildFileExtData() override { return ::buildFileExtData(prefs_); }

  int indexOfPath(const QString& path) override { return thumbs_.indexOfPath(path); }
  DualFileInfo fileInfoByPath(const QString& path) override {
    DualFileInfo entry = thumbs_.fileInfoByPath(path);
    // The pair is added only when the model knows the path, so an unknown path still gives an
    // entry with an empty main file. The change is made on the local entry and replaces whatever
    // pair the model had found.
    if (!pair.isEmpty() && !entry.mainFile.filePath().isEmpty()) entry.pairedFile = QFileInfo(pair);
    return entry;
  }
  // Goes through the method above so that both lookups report the same pair.
  DualFileInfo fileDataForPath(const QString& path) override { return fileInfoByPath(path); }
  // Clearing and row selection act on the real thumbnail model, which open later reads to fill in
  // the listed files and the active one.
  void clearFiles() override { thumbs_.clearFiles(); }
  int filmstripCurrentRow() override { return thumbs_.filmstripCurrentRow(); }
  void selectFilmstripRow(int row) override { thumbs_.selectFilmstripRow(row); }

  browsingMode_t browsingMode() override { return BrowseFolder; }
  bool allowSwitchToNormalModeByFile(const QString&, bool, bool) override { return true; }
  void turnHotfolderOff(bool) override {}
  void turnSlideshowOff(bool) override {}
  void openStaticFilelist(const QString&, bool) override {}

  void setCurrentFolder(const QString&) override {}
  // The answers about the grid and the filmstrip have to agree with each other: here, in
  // gridViewVisible and filmstripOnScreen, and in the other two port classes, nothing but the
  // single view is on screen.
  bool gridShown() const override { return false; }
  void switchGrid(bool, bool) override {}
  bool fullscreenChecked() override { return false; }
  void raiseWindow() override {}
  void showFolderPanel() override {}
  void currentFolderChanged(const QString&) override {}
  void setProcessCurrentDir(const QString&) override {}

  // Starts nothing, because the constructor of Parts starts the JPEG cache itself and sets the
  // road's cachesRunning flag.
  void startAllCaches() override {}
  void setMDFetcherThreads(const QString&) override {}
  void pauseThumbnailFetcher() override {}

  bool gridViewVisible() override { return false; }
  bool isGridWithoutRawRead() override { return false; }
  bool filmstripOnScreen() override { return false; }
  void showFoldersPanel() override {}
  bool isRaw(const QString& path, int) override {
    // The suffix is the text after the last dot, put in upper case to match the table: shot.v2.nef
    // is looked up as NEF. The table is built anew on each call, so it follows the current
    // preferences.
    return ::buildFileExtData(prefs_).rawExt.contains(QFileInfo(path).suffix().toUpper());
  }
  bool fileSelected(const QString&) const override { return false; }
  void setCurrentFile(const QString&, unsigned) override {}
  void fileMenuSetupOps(int, const QString&, bool, int, unsigned) override {}
  void setXMPFromGrid() override {}
  void noFile(int, bool) override {}
  void clearMainProcessorData() override {}
  // Only the text is noted, and nothing goes to stderr, unlike a box that comes through exec.
  void unsupportedImage(const QString& text, const QString&) override { boxes << text; }
  void clearExifDisplay() override {}
  void updateExif(const QString&, const QString&) override {}
  void dimInformationPanels() override {}
  bool histogramDisabled() override { return false; }
  void disableHistogram(bool) override {}
  void setWBSB(bool) override {}
  void updateStatusBar(float, int) override {}
  void updateStatusBarSelectionStatus(bool) override {}
  void updateStatusBarFilename(bool, const QString&) override {}
  void setStatusBarUpdatesEnabled(bool) override {}
  void setActionEnabled(const QString&, bool) override {}
  void scheduleFilmstripViewTimer(int) override {}

  bool thumbQueueHasPaths() override { return false; }
  void restoreCursor() override {}
  int startThumbQueue() override { return 0; }
  void restartFilmstripLater() override {}

 private:
  KMO_Prefs& prefs_;
  // An adapter of the window's own over the shared thumbnail data. The result is read through the
  // road's adapter instead.
  KMO_ThumbListAdapter thumbs_;
};

// The window's side of the road's paging parts: an empty list to page
// through and prefetch around, quiet caches, views and boxes; the probe
// opens its files by path only.
class ProbePaging : public KMO_PagingWindowPort {
 public:
  // The row answers must fit together: no rows, no active row, no row for any path, and empty
  // lists for checked rows and their items. A change to one of them needs the others changed too.
  int rowCount() override { return 0; }
  int activeRow() override { return -1; }
  QString pathOfRow(int) override { return {}; }
  // False means that there is no such row; the two output strings are left as the caller passed
  // them.
  bool rowFiles(int, QString&, QString&) override { return false; }
  int rowOfPath(const QString&) override { return -1; }
  QString pagingFile() override { return {}; }
  void setPositionText(const QString&) override {}
  void setPositionEnabled(bool) override {}
  void setActionEnabled(const QString&, bool) override {}
  void setPrevNextButtons(bool, bool) override {}
  QString currentFile() override { return {}; }
  bool largeJumps() override { return false; }
  bool ownSelection(int) override { return false; }
  void clearFiles() override {}
  bool gridShown() override { return false; }
  void moveGridCursor(int) override {}
  void selectRow(int) override {}
  bool gridRawRead() override { return false; }
  QString gridActiveFile() override { return {}; }
  void setFileActivationState(const QString&, int, bool) override {}
  QSet<QString> rawContents(int* decoding) override {
    // The counter is optional, so a null pointer is accepted. When given, it is set to 0 to match
    // the empty set returned.
    if (decoding) *decoding = 0;
    return {};
  }
  QSet<QString> jpegContents(int* decoding) override {
    if (decoding) *decoding = 0;
    return {};
  }
  void refreshRawLA(const QHash<QString, int>&) override {}
  void refreshJpegLA(const QHash<QString, int>&) override {}
  void prefetchRaw(const PrefetchItemList&, int) override {}
  void prefetchJpeg(const PrefetchItemList&, int) override {}
  int activeMetadataWorkers() override { return 0; }
  Kind fileKind(const QString&) override { return Other; }
  bool isRaw(const QString&, int) override { return false; }
  QList<int> checkedRows(const QSet<QString>&) override { return {}; }
  QList<int> checkedRows() override { return {}; }
  QList<DualFileInfo> itemsOfRows(const QList<int>&) override { return {}; }
  QList<DualFileInfo> itemsOfPaths(const QStringList&) override { return {}; }
  // Does nothing; the metadata requests that reach the decoder are those made through
  // ProbeMetadata.
  void decodeFiles(const QList<DualFileInfo>&, unsigned, unsigned) override {}
  bool singleFileKeysAsBatch() override { return false; }
  bool multipleFileAction() override { return false; }
  kmo_filelist_t selectedFileSetAndList() override { return {}; }
  bool askBenchmark(unsigned, int&, int&) override { return false; }
  void showSummary(const QString&, const QString&) override {}
  void closeWindow() override {}

  // The benchmark's settings word, never run here.
  quint32 benchmarkSettings = 0;
};

// The panels, caption, folder tree, undo, bottom bar and XMP controls
// around the road, which the probe does not show: quiet, except that the
// window's repaint reaches the primary view and an unsupported image is
// noted as a box.
class ProbePanels : public KMO_FileListWindowPort,
                    public KMO_FolderWindowPort,
                    public KMO_AfterDisplayWindowPort,
                    public KMO_ZoomStatusPort {
 public:
  // The boxes reference is bound to the list in ProbeWindow, so messages from both classes end up
  // in one list and keep their order.
  ProbePanels(KMO_ViewGrid& grid, QStringList& boxes) : grid_(grid), boxes_(boxes) {}

  void setFolderCaption(const QString&) override {}
  void setMessageText(const QString&) override {}
  void disableMessage() override {}
  void enableFilesSelectionActions(bool) override {}
  void noFile(int, bool) override {}
  bool gridWithoutRawRead() const override { return false; }
  void rememberFolder(const QString&) override {}
  void expandFolder(const QString&) override {}
  void checkMultiwindowFiles() override {}
  void singleWindowMode() override {}
  void rememberFilmstripPosition() override {}
  void restoreFilmstripPosition() override {}
  void forgetFilmstripPosition() override {}
  QString lastShownFileIn(const QString&) override { return QString(); }  // the probe keeps no recent files
  void selectListedFile(const QString&) override {}  // the probe has no thumbnail views
  void positionChanged(int, int) override {}
  void offerFilterRestore(const QString&) override {}
  void clearFilteringPanel() override {}
  void rewriteForRename(const rename_result_t&) override {}
  void rewriteRenamedSelection(const QStringList&, const rename_result_t&) override {}
  void restoreUndoSelection(const QStringList&) override {}
  void undoLastOp() override {}

  bool initialised() const override { return true; }
  void installFolderMonitor(const QString&) override {}
  void refreshFolderInTree(const QString&) override {}
  void selectFolderInTree(const QString&) override {}
  void updateStatusBarFoldername(const QString&) override {}
  void clearUndoIfNeeded(const QString&) override {}
  void emptyDisplayedList() override {}
  void clearImage() override {}
  bool hasFolderTree() const override { return false; }
  // A key held down while the probe runs therefore has no influence on how the road behaves.
  Qt::KeyboardModifiers keyboardModifiers() const override { return Qt::NoModifier; }
  bool treeIndexOf(const QString&, QString&) const override { return false; }
  void restrictFoldersTree(const QString&) override {}

  void setActionChecked(const QString&, bool) override {}
  void setZoomRatioButtonChecked(bool) override {}
  void turnOE() override {}
  void turnUE() override {}
  void enableSingleFileProcessingActions() override {}
  void updateHistogram() override {}
  void updateStatsWindow() override {}
  void clearStats() override {}
  void setCurrentFile(const QString&, unsigned) override {}
  void rememberCurrentFile(const QString&) override {}
  void setCurrentFileInFilmstrip() override {}
  void setXMPFromGrid() override {}
  void enableXMPPanel() override {}
  void enableBottomBarRatingLabel() override {}
  void initXMPValues(int, int, int, const QString&, const QString&) override {}
  bool xmpWritable() const override { return false; }
  bool singleFileControls() const override { return false; }
  void enableXMPControls() override {}
  void disableXMPControls(bool) override {}
  void enableRotationControls() override {}
  void disableRotationControls() override {}
  void restoreViewPosition() override {}
  void forceImageRefresh() override {}
  void unsupportedImage(const QString& text) override { boxes_ << text; }
  void writeRPPS(unsigned) override {}
  void writeFullXMP(unsigned) override {}
  void changeChannelControls() override {}
  void setJPEGRAWActions() override {}
  void setWBSB(bool) override {}
  void contrastChange0() override {}
  bool gridVisible() const override { return false; }
  void setGridControls() override {}
  // Schedules a repaint and returns at once. The view is painted when events are next processed,
  // for instance in the waiting loop of open.
  void updateAll() override { grid_.view(-1)->viewport()->update(); }
  void setStatusBarUpdates(bool) override {}
  void updateStatusBar(float, int) override {}
  int infoLabelLength() const override { return 0; }
  void updateExif(const QString&) override {}
  // Runs pending events for about a millisecond from within the road's own call, so queued slots
  // and paints may run before it returns. User input is held back and stays queued for a later
  // pass.
  void processEventsBriefly() override { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 1); }
  bool fileSelected(const QString&) const override { return false; }
  void updateStatusBarSelectionStatus(bool) override {}
  void updateStatusBarFilename() override {}
  void setStatusBarVisibility() override {}
  bool isTiffPngOrHeic(const QString&) const override { return false; }
  int thumbnailRow(const QString&) const override { return -1; }
  bool rowHasThumbnail(int) const override { return false; }
  bool rowMetadataFlag1000(int) const override { return false; }
  void requestThumbnail(const QString&, unsigned, unsigned) override {}

  // The zoom commands see the primary view's image through the scene.
  bool shownImageScale(float* scale) const override {
    *scale = grid_.view(-1)->imageScaleFactor;
    return grid_.scene(-1)->imageShown;
  }
  // Asks the primary scene alone; other windows of the grid are not looked at.
  bool anyImageHeld() const override { return grid_.scene(-1)->imageShown; }
  // Device pixels for each logical pixel, as a fraction where the screen is scaled so: 1.5 at 150
  // percent.
  float pixelRatio() const override { return float(grid_.view(-1)->devicePixelRatioF()); }
  QPoint cursorPosition() const override { return QCursor::pos(); }
  void setZoomRatioChecked(bool) override {}
  void setZoomRatioText(const QString&) override {}
  void enableZoomButtons() override {}
  void restoreCursor(bool, Qt::CursorShape) override {}

 private:
  KMO_ViewGrid& grid_;
  QStringList& boxes_;
};

// The metadata the receiver asks for goes to the controller's decoder; the
// list-folder bookkeeping of the metadata cache is left out.
class ProbeMetadata : public KMO_FileListMetadataPort {
 public:
  explicit ProbeMetadata(thumbnail_data_t& thumbs) : thumbs(thumbs) {}
  // The decoder is reached through the thumbnail data at the time of each call, so this class
  // keeps no pointer to it.
  void cleanupMissingFiles(const QString& folder, const DualFileInfoList& list) override {
    thumbs.decoder->cleanupMissingFiles(folder, list);
  }
  void setListFolders(const QSet<QString>&) override {}
  // The caller's mask and queue flags go through unchanged, in contrast to rereadChangedFiles,
  // which sets its own.
  void decodeFiles(const DualFileInfoList& list, unsigned mask, unsigned queueFlags) override {
    thumbs.decoder->decodeFiles(list, mask, queueFlags);
  }
  void clearListQueue() override {}
  void rereadChangedFiles(const DualFileInfoList& list) override {
    // The caller names only the files. The force bit is joined here with the metadata and
    // thumbnail bits, so one request covers both kinds of data for each changed file.
    thumbs.decoder->decodeFiles(list, MDQ_FORCE | MDQ_MASK_METADATA | MDQ_THUMB, 2);
  }

 private:
  thumbnail_data_t& thumbs;
};

// A delivery without a file to open ends the road as the window's slot
// does; there is no current file to reload.
class ProbeListRoad : public KMO_FileListRoadPort {
 public:
  // The road's constructor needs this port, so the port must exist first and cannot be given the
  // road then. The pointer is filled in by the constructor body of Parts and has to be set before
  // a delivery arrives, since noRawFilesFound uses it unchecked.
  KMO_OpeningRoad* road = nullptr;
  void noRawFilesFound(const QString& folder, int mode) override {
    // Goes to stderr and not into the boxes, so an empty folder leaves no title in the result by
    // itself.
    fprintf(stderr, "no files to show in %s\n", qPrintable(folder));
    road->dispatch().noRawFilesFound(folder, mode);
  }
  void reloadCurrentFile() override {}
};

// Used both to size the thread controller and to start its workers, so that the two counts stay
// equal.
constexpr int kThumbWorkers = 2;
// All 32 bits are set. Exit and join get the same value, so the kinds waited for are the kinds
// that were told to stop.
constexpr unsigned kAllThreadKinds = 0xFFFFFFFFu;

// The non-RAW cache's slots as the window sizes them.
int jpegSlots(const KMO_Prefs& prefs) { return jpegCacheSlots(prefs, KMO_Prefs::systemMemory()); }

}  // namespace

// The objects the main window owns around the road, and the road itself.
struct OpenRoad::Parts {
  // Members are built in the order of their declaration, not of this list, and several take
  // earlier ones: thumbs needs context and threads, panels needs the window's boxes, the raw cache
  // needs rawSettings, and the road needs nearly everything. Keep both orders the same when adding
  // a member. One window object fills many of the road's port places.
  Parts(KMO_Prefs& prefs, KMO_RawProcessor& processor, KMO_ViewGrid& grid, KMO_Shortcuts& shortcuts)
      : grid(grid),
        processor(processor),
        threads(kThumbWorkers),
        thumbs(context, kDefaultMetadataOptions, 0, 0, kDefaultDisplaySize, &threads, &shortcuts, nullptr),
        metadata(thumbs),
        window(prefs, thumbs),
        panels(grid, window.boxes),
        zoom(&prefs, &grid, &panels),
        rawSettings(rawCacheSettings(prefs)),
        rawCache(parallel_prefetch_generic_count(rawSettings.slotCount, prefs), rawSettings.slotCount,
                 rawSettings.maxRawMpix, rawSettings.optionBits, nullptr, rawSettings.coolscanGamma),
        jpegCache(parallel_prefetch_generic_count(jpegSlots(prefs), prefs), jpegSlots(prefs)),
        fileCache(new KMO_FileNameCache(::buildFileExtData(prefs), 0.0f, fileArrivalDelay(prefs))),
        road({rawCache, jpegCache, *fileCache, thumbs, processor, grid, zoom},
             {window, window, window, window, window, window, panels, window, paging, window,
              paging.benchmarkSettings, window, panels, metadata, listRoad, panels, &window}) {
    // Closes the circle between the road and its port before the file-name cache is connected and
    // its thread runs.
    listRoad.road = &road;
    rawCache.setInternalJpegOpenMode(rawSettings.internalJpegOpenMode);
    // The colour conversion is set before startProcessing, so that no image is decoded with the
    // default.
    jpegCache.setColorConversion(colourConversion(prefs), prefInt(prefs, pref_key::TIFFCMYKasGray) > 0);
    // The processor belongs to the caller, so this setting stays on it after the OpenRoad is gone.
    // It is the same value as the JPEG cache gets.
    processor.labConversion = colourConversion(prefs);
    jpegCache.startProcessing();
    // Set by hand, because the window's startAllCaches is empty and nothing else here records that
    // the caches run.
    road.state().cachesRunning = true;
    // Written while the file-name cache has no thread of its own yet, so nothing can read it at
    // the same time.
    fileCache->joinFlags = fileJoinFlags(prefs);
    // Connections come before the thread starts; a signal sent before its connection exists would
    // be lost.
    road.connectCaches();
    road.connectFileNameCache();
    fileThread = startFileNameCacheThread(fileCache);
  }
  ~Parts() {
    // quit only asks the thread's event loop to end, and wait blocks until it has. Deleting a
    // QThread that still runs would abort the program. All this happens while the road and the
    // caches still exist, since members are destroyed after this body.
    fileThread->quit();
    fileThread->wait();
    delete fileThread;
    // Workers are first told to leave and then waited for, before the thumbnail data that shares
    // this controller is destroyed.
    threads.exitThreads(kAllThreadKinds);
    threads.joinThreads(kAllThreadKinds, 5000);
  }

  // The grid and the processor are only borrowed; the caller must keep them alive longer than the
  // OpenRoad.
  KMO_ViewGrid& grid;
  KMO_RawProcessor& processor;
  // Declared before thumbs, which holds its address, and therefore destroyed after it.
  KMO_ThreadController threads;
  // The shown list's shared state, which the thumbnail area keeps its
  // standard selection in.
  KMO_Context context;
  thumbnail_data_t thumbs;
  ProbeMetadata metadata;
  ProbeListRoad listRoad;
  ProbeWindow window;
  ProbePanels panels;
  ProbePaging paging;
  KMO_ZoomCommands zoom;
  // Stands before rawCache because that cache's constructor arguments are read from it.
  RawCacheSettings rawSettings;
  KMO_CorvidMultiCache rawCache;
  KMO_JpegCache jpegCache;
  KMO_FileNameCache* fileCache;  // deleted with its thread
  QThread* fileThread = nullptr;
  // Declared last, so it is destroyed first, while the caches, ports and models it is wired to are
  // still there.
  KMO_OpeningRoad road;
};

OpenRoad::OpenRoad(KMO_Prefs& prefs, KMO_RawProcessor& processor, KMO_ViewGrid& grid, KMO_Shortcuts& shortcuts)
    : parts_(std::make_unique<Parts>(prefs, processor, grid, shortcuts)) {
  // The workers start only when Parts is complete, so none of them can meet a half-built model or
  // road.
  parts_->threads.startThreads(THR_WORKER, kThumbWorkers);
}

// Defined here, where Parts is a complete type; the unique_ptr could not delete it from the
// header.
OpenRoad::~OpenRoad() = default;

// These references are valid for as long as the OpenRoad lives.
KMO_OpeningRoad& OpenRoad::road() { return parts_->road; }
KMO_CorvidMultiCache& OpenRoad::rawCache() { return parts_->rawCache; }
KMO_JpegCache& OpenRoad::jpegCache() { return parts_->jpegCache; }

OpenRoadRun OpenRoad::open(const QString& file, const QString& pair, int timeoutMs) {
  Parts& p = *parts_;
  // Has to come before the request, since the road may ask for the file's entry while the request
  // is still being handled.
  p.window.pair = pair;
  p.road.opening().openRequested(file);
  QElapsedTimer clock;
  // Starts after openRequested returns, so work done inside that call does not count towards the
  // limit.
  clock.start();
  // The road's work needs events to advance, so the wait handles them in slices of about 20 ms and
  // looks at lock and clock in between. With a limit of 500, a check at 490 still allows one more
  // slice, and a slow handler can stretch it further. A lock that is already free skips the loop.
  while (p.road.lock().isHeld() && clock.elapsed() < timeoutMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

  OpenRoadRun run;
  KMO_Scene* scene = p.grid.scene(-1);
  // The values are read the same way after a timeout. They then show how far the road had come,
  // and lockReleased is false.
  run.displayed = scene->imageShown;
  run.orientation = scene->orientation;
  run.shaderMode = scene->currentShader;
  run.zoom = p.grid.view(-1)->currentZoom();
  run.exposure = p.processor.manualExposure;
  run.lockReleased = !p.road.lock().isHeld();
  run.shownIndex = p.road.state().currentImageIndex;
  run.colourName = p.road.display().shownProfileKey();
  run.boxes = p.window.boxes;
  KMO_ThumbListAdapter& list = p.road.thumbList();
  // Read after the wait, because the folder's list arrives through the events handled there.
  for (int row = 0; row < list.rowCount(); ++row) run.listed << list.itemAt(row).mainFile.filePath();
  run.activeFile = list.itemAt(list.activeRow()).mainFile.filePath();
  return run;
}

}  // namespace kmo_probe
