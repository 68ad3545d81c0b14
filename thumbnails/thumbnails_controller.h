#pragma once
// The thumbnail list's controller: the commands on its file filter and the
// fetching of a whole folder's thumbnails, the sort and filter panel's
// requests, the periodic filtering pass, statistics recount, metadata
// progress and grid fitting, and the thumbnail sizes of the grid and the
// filmstrip.
#include <QObject>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

#include "browse/opening/base/file_list_metadata_port.h"
#include "browse/opening/base/file_list_window_port.h"
#include "thumbnails/base/kmo_thumb_model.h"

class KMO_MainWindow;
class QTimeLine;

class KMO_ThumbnailsController : public QObject,
                                 public KMO_FileListMetadataPort,
                                 public KMO_FileListWindowPort {
  Q_OBJECT

 public:
  // Made with the window whose thumbnail controller, panels, filter and
  // statistics hosts it works through.
  explicit KMO_ThumbnailsController(KMO_MainWindow& window);

  // The thumbnail model's check marks, the thumbnail parameters and the
  // sort and filter panel reach this controller; made once they exist.
  void connectSignals();
  // The frames of the window's periodic timeline that drive the metadata
  // progress, the statistics recount, the filtering pass and grid fitting.
  void connectTimeline(QTimeLine* periodic);

  // The metadata decoder's side of a delivered list: the entries of vanished
  // files dropped, the listed folders kept when the cache trims, the
  // listed files queued for their metadata, the queue emptied.
  void cleanupMissingFiles(const QString& folder, const DualFileInfoList& list) override;
  void setListFolders(const QSet<QString>& folders) override;
  void decodeFiles(const DualFileInfoList& list, unsigned mask, unsigned queueFlags) override;
  void clearListQueue() override;

  // The window's side of a delivered list: the folder caption, the message
  // over the grid, the selection commands, the place in the list kept across
  // the update and the filter put aside by a folder change.
  void setFolderCaption(const QString& text) override;
  void setMessageText(const QString& html) override;
  void disableMessage() override;
  void enableFilesSelectionActions(bool on) override;
  void noFile(int count, bool keepActivation) override;
  bool gridWithoutRawRead() const override;
  void rememberFolder(const QString& folder) override;
  void expandFolder(const QString& folder) override;
  void checkMultiwindowFiles() override;
  void singleWindowMode() override;
  void rememberFilmstripPosition() override;
  void restoreFilmstripPosition() override;
  void forgetFilmstripPosition() override;
  QString lastShownFileIn(const QString& folder) override;
  void selectListedFile(const QString& path) override;
  void positionChanged(int pos, int total) override;
  void offerFilterRestore(const QString& text) override;
  void clearFilteringPanel() override;
  void rewriteForRename(const rename_result_t& rename) override;
  void rewriteRenamedSelection(const QStringList& checkedBefore, const rename_result_t& rename) override;
  void restoreUndoSelection(const QStringList& files) override;
  void undoLastOp() override;
  // The follow-ups of a delivered list that other features answer (recent
  // folders, the side-by-side windows, the list position, renames, undo);
  // set by the composition root.
  struct list_hooks_t {
    std::function<void(const QString&)> rememberFolder;
    std::function<void()> checkMultiwindowFiles;
    std::function<void()> singleWindowMode;
    std::function<void(int, int)> positionChanged;
    std::function<void(const rename_result_t&)> rewriteForRename;
    std::function<void(const QStringList&, const rename_result_t&)> rewriteRenamedSelection;
    std::function<void()> restoreUndoSelection;
    std::function<void()> undoLastOp;
  } listHooks;

 public slots:
  // The actions "FolderFilterToggle", "FolderFilterRemember",
  // "FolderFilterRecall" and "BuildThumbs".
  void toggleFileFiltering();
  void rememberCurrentFiltering();
  void recallCurrentFiltering();
  void fetchAllThumbnails();

  // Frames of the periodic timeline.
  void displayMDFetcherProgress(int frame);
  void recalculateStats(int frame);
  void doFilesFilter(int frame);
  void recalculateGridSizeTimed(int frame);

  // The sort and filter panel's requests and the check marks' changes.
  void editDateRange(unsigned code, const QPoint& globalPosition);
  void filterByNameSet(const QString& text, bool invert);
  void filterByNameCleared();
  void filterOptionsChanged(unsigned oldOptions, unsigned newOptions);
  void selectionUpdateStats(int count, KMO_SELECTION_CHANGED_FLAGS flags, QSet<QString> added,
                            QSet<QString> removed);

  // The thumbnail sizes the metadata decoder makes for the grid and the
  // filmstrip follow their parameters; the manual form may offer to empty
  // the thumbnail database.
  void thumbnailSizeChanged();
  void thumbnailSizeChangedManual();
  void filmstripSizeChanged();

 private:
  KMO_MainWindow& w;
  // The grid view's cell width at the last fitting pass.
  int lastGridItemWidth_ = 0;
  // Set while fetchAllThumbnails waits for its thumbnails.
  bool fetchingAllThumbnails_ = false;
};
