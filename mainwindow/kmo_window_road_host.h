/*
 * Turns the opening road's calls into work on one window: a call arrives through a port and is
 * answered from the window's members or passed to one of its controllers, its panels or the
 * metadata decoder. The host keeps a reference to the window and no other state, so what one call
 * leaves for a later one lives in the window's parts, such as the filmstrip memory between
 * rememberFilmstripPosition() and restoreFilmstripPosition(). Several of those parts may be
 * absent; calls that check for them then do nothing or return false, 0, -1 or an empty text.
 */
#pragma once
// The main window's side of the opening road: the ports the road calls back
// through that the window's members, panels, caches and thumbnail
// controller answer. The opening controller answers the road's paging, the
// end of a display, the list follow-ups that open no file and the hand-on
// of a listed file.
#include "browse/opening/base/file_list_metadata_port.h"
#include "browse/opening/base/file_list_window_port.h"
#include "browse/opening/base/folder_window_port.h"
#include "browse/opening/base/kmo_after_display_ports.h"
#include "browse/filelist/base/browsing_mode.h"
#include "browse/opening/base/kmo_cache_control_port.h"
#include "browse/opening/base/kmo_extension_tables_port.h"
#include "browse/opening/base/kmo_opening_window_port.h"
#include "browse/opening/base/kmo_prompt_port.h"
#include "browse/opening/base/kmo_road_interface_port.h"
#include "browse/opening/base/kmo_settings_port.h"
#include "mainwindow/base/kmo_processing_lock_host.h"
#include "views/zoom_ports.h"

class KMO_MainWindow;

// One object stands behind twelve ports. Where two ports declare the same signature, the single
// override here answers both, so a change to it reaches the callers of each.
class KMO_WindowRoadHost : public KMO_SettingsPort,
                           public KMO_PromptPort,
                           public KMO_ExtensionTablesPort,
                           public KMO_OpeningWindowPort,
                           public KMO_FolderWindowPort,
                           public KMO_CacheControlPort,
                           public KMO_RoadInterfacePort,
                           public KMO_ProcessingLockHost,
                           public KMO_FileListWindowPort,
                           public KMO_FileListMetadataPort,
                           public KMO_AfterDisplayWindowPort,
                           public KMO_ZoomStatusPort {
 public:
  // Keeps a reference, not a copy: the window must outlive the host.
  explicit KMO_WindowRoadHost(KMO_MainWindow& window) : w(window) {}

  // Settings, prompts and extension tables.
  int intValue(const QString& key, int def) override;
  QString stringValue(const QString& key) override;
  bool exec(const KMO_MessageBox& box) override;
  QString getOpenFileName(const QString& caption, const QString& dir, const QString& filter) override;
  QString getExistingDirectory(const QString& caption, const QString& dir) override;
  extFileListInfo_t buildFileExtData() override;

  // The browsing mode of the shown list (a folder while no road exists).
  browsingMode_t browsingMode();

  // The window's place, grid and folders.
  void setCurrentFolder(const QString& folder) override;
  bool gridShown() override;
  void switchGrid(bool grid, bool keepFile) override;
  bool fullscreenChecked() override;
  void raiseWindow() override;
  void showFolderPanel() override;
  void currentFolderChanged(const QString& folder) override;
  // The folder menu hides unmounting and folder editing while more than one
  // folder is browsed; hot-folder mode leaves it as it was.
  void followBrowsingMode(browsingMode_t mode);
  void setProcessCurrentDir(const QString& folder) override;
  bool initialised() const override;
  void installFolderMonitor(const QString& path) override;
  void refreshFolderInTree(const QString& path) override;
  void selectFolderInTree(const QString& path) override;
  void updateStatusBarFoldername(const QString& folder) override;
  void clearUndoIfNeeded(const QString& folder) override;
  // Delivers an empty list with an empty folder through the opening controller's getFileList(),
  // the same entry a filled list can take. Without a controller the old list stays.
  void emptyDisplayedList() override;
  // Clears the raw processor's data first, then puts the window into its no-file state with a
  // count of 0.
  void clearImage() override;
  bool hasFolderTree() const override;
  QString senderName() const override;
  Qt::KeyboardModifiers keyboardModifiers() const override;
  bool treeIndexOf(const QString& path, QString& parent) const override;
  void restrictFoldersTree(const QString& path) override;

  // Caches.
  void startAllCaches() override;
  void setMDFetcherThreads(const QString& path) override;
  // Only sets the decoder's pause flag; without a decoder there is nothing to pause.
  void pauseThumbnailFetcher() override;

  // Views, panels and bottom bar while a file is opened.
  bool gridViewVisible() override { return gridShown(); }
  bool isGridWithoutRawRead() override;
  bool filmstripOnScreen() override;
  void showFoldersPanel() override;
  bool isRaw(const QString& path, int tiffMode) override;
  void setCurrentFile(const QString& path, unsigned flags) override;
  void fileMenuSetupOps(int opts, const QString& path, bool on, int row, unsigned flags) override;
  void setXMPFromGrid() override;
  void noFile(int count, bool keepActivation) override;
  void clearMainProcessorData() override;
  void unsupportedImage(const QString& text, const QString& name) override;
  void clearExifDisplay() override;
  void updateExif(const QString& name, const QString& path) override;
  void dimInformationPanels() override;
  // True only when the panel is both disabled and showing its hint.
  bool histogramDisabled() override;
  void disableHistogram(bool hint) override;
  void setWBSB(bool keep) override;
  void updateStatusBar(float ms, int orientation) override;
  void updateStatusBarSelectionStatus(bool selected) override;
  void updateStatusBarFilename(bool clear, const QString& name) override;
  void setStatusBarUpdatesEnabled(bool on) override;
  void setActionEnabled(const QString& name, bool on) override;
  // Each call starts its own single-shot timer, so two calls within the delay give two refreshes.
  void scheduleFilmstripViewTimer(int ms) override;

  // The processing lock.
  bool thumbQueueHasPaths() override;
  // The gentle form: the same as restoreCursor(false, Qt::ArrowCursor).
  void restoreCursor() override;
  int startThumbQueue() override;
  void restartFilmstripLater() override;

  // The file list's follow-ups.
  void setFolderCaption(const QString& text) override;
  void setMessageText(const QString& html) override;
  void disableMessage() override;
  void enableFilesSelectionActions(bool on) override;
  bool gridWithoutRawRead() const override;
  void rememberFolder(const QString& folder) override;
  void expandFolder(const QString& folder) override;
  void checkMultiwindowFiles() override;
  void singleWindowMode() override;
  void rememberFilmstripPosition() override;
  void restoreFilmstripPosition() override;
  void forgetFilmstripPosition() override;
  // Walks the recent files in their stored order and returns the first whose own folder matches,
  // ignoring case. For "D:/Photos", an entry "d:/photos/b.nef" matches, but "D:/Photos/Trip/c.nef"
  // does not, as its folder is "D:/Photos/Trip". No match gives an empty text.
  QString lastShownFileIn(const QString& folder) override;
  // Works through the filmstrip memory: it writes the file's row and path there and restores from
  // it at once, so a place remembered earlier is overwritten. A path not in the list changes
  // nothing.
  void selectListedFile(const QString& path) override;
  void positionChanged(int pos, int total) override;
  void offerFilterRestore(const QString& text) override;
  void clearFilteringPanel() override;
  void rewriteForRename(const rename_result_t& rename) override;
  void rewriteRenamedSelection(const QStringList& checkedBefore, const rename_result_t& rename) override;
  void restoreUndoSelection(const QStringList& files) override;
  void undoLastOp() override;
  void cleanupMissingFiles(const QString& folder, const DualFileInfoList& list) override;
  // Folder names are inserted in lower case, and empty names are skipped.
  void setListFolders(const QSet<QString>& folders) override;
  void decodeFiles(const DualFileInfoList& list, unsigned mask, unsigned queueFlags) override;
  void clearListQueue() override;

  // The interface after a display.
  void setActionChecked(const QString& action, bool checked) override;
  void setZoomRatioButtonChecked(bool on) override;
  void turnOE() override;
  void turnUE() override;
  void enableSingleFileProcessingActions() override;
  void updateHistogram() override;
  void updateStatsWindow() override;
  void clearStats() override;
  void rememberCurrentFile(const QString& path) override;
  void setCurrentFileInFilmstrip() override;
  // Enables the controls only while xmpWritable() is true; otherwise it leaves them as they are
  // and does not disable them.
  void enableXMPPanel() override;
  void enableBottomBarRatingLabel() override;
  void initXMPValues(int rating, int label, int rotation, const QString& title, const QString& description) override;
  bool xmpWritable() const override;
  bool singleFileControls() const override;
  void enableXMPControls() override;
  // The window's method of the same name takes the opposite sense, so the flag is negated on the
  // way: true here arrives there as false.
  void disableXMPControls(bool xmpEnabled) override;
  void enableRotationControls() override;
  void disableRotationControls() override;
  void restoreViewPosition() override;
  void forceImageRefresh() override;
  void unsupportedImage(const QString& text) override;
  void writeRPPS(unsigned mask) override;
  void writeFullXMP(unsigned restrictMask) override;
  void changeChannelControls() override;
  void setJPEGRAWActions() override;
  void contrastChange0() override;
  bool gridVisible() const override;
  void setGridControls() override;
  void updateAll() override;
  void setStatusBarUpdates(bool on) override;
  // Counts the characters of the label's text, not its width in pixels; 0 when the label does not
  // exist.
  int infoLabelLength() const override;
  void updateExif(const QString& path) override;
  void processEventsBriefly() override;
  bool fileSelected(const QString& path) const override;
  void updateStatusBarFilename() override;
  void setStatusBarVisibility() override;
  bool isTiffPngOrHeic(const QString& path) const override;
  // Returns -1 when there is no list model or the path is not in it. The row holds only until the
  // list changes, so look it up again after an update.
  int thumbnailRow(const QString& path) const override;
  // A row outside the list, including the -1 from thumbnailRow(), reads as false, so the two calls
  // can be chained without a check between them.
  bool rowHasThumbnail(int row) const override;
  // Answered from the model's TMR_THUMB_TOOBIG role, with the same range check as
  // rowHasThumbnail().
  bool rowMetadataFlag1000(int row) const override;
  // Queues a list of one file on the metadata decoder; mask and queueFlags are passed on
  // unchanged.
  void requestThumbnail(const QString& path, unsigned mask, unsigned queueFlags) override;

  // The zoom commands see the primary view's image through its scene.
  bool shownImageScale(float* scale) const override;
  bool anyImageHeld() const override;
  float pixelRatio() const override;
  QPoint cursorPosition() const override;
  void setZoomRatioChecked(bool on) override;
  // A text equal to the one shown is dropped early, which spares the button an update and the log
  // a line.
  void setZoomRatioText(const QString& text) override;
  void enableZoomButtons() override;
  void restoreCursor(bool force, Qt::CursorShape shape) override;

 private:
  KMO_MainWindow& w;
};
