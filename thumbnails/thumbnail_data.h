#pragma once
// The controller of the thumbnail area. It builds and owns the thumbnail
// model, the filmstrip and grid views with their display options and cell
// delegates, the metadata decoder and the folder statistics model, and wires
// them together. On top of that it keeps the open-request queue that turns
// clicks and keys into delayed file openings, the two selection modes (the
// program's own check marks or the standard extended selection) and the
// clock that trims the metadata cache around the visible thumbnails.
// Everything runs in the GUI thread. While `initializing` is set the public
// operations do nothing and say so in the debug log.
#include <QAbstractItemView>
#include <QItemSelection>
#include <QModelIndex>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>
#include <cstdint>

#include "thumbnails/base/kmo_folder_stats_model.h"
#include "thumbnails/base/thumb_queue.h"
#include "thumbnails/thumb_params.h"

class KMO_Context;
class KMO_MetadataDecoder;
class KMO_Shortcuts;
class KMO_ThreadController;
class KMO_ThumbModel;
class KMO_ThumbView;
class QTimeLine;
class QWidget;

class thumbnail_data_t : public QObject {
  Q_OBJECT

 public:
  // The shared standard selection is kept in `context`, which outlives this.
  thumbnail_data_t(KMO_Context& context, uint decoderOptions, uint shiftClickRangeStart,
                   uint shiftClickExpand, const QSize& printSize, KMO_ThreadController* threads,
                   KMO_Shortcuts* shortcuts, QWidget* parent);
  ~thumbnail_data_t() override;

  KMO_ThumbView* filmstripView = nullptr;
  KMO_ThumbView* gridView = nullptr;
  KMO_ThumbModel* model = nullptr;
  KMO_MetadataDecoder* decoder = nullptr;
  KMO_FolderStatsModel folderStats;
  // How many thumbnails the last request pass asked for (read by the
  // progress row of the sort and filter panel).
  qint32 thumbnailsRequested = 0;
  thumb_params_t gridParams;
  thumb_params_t filmstripParams;
  uint32_t shiftClickRangeStart;
  bool shiftClickExpand;
  thumb_queue_t thumbq;
  bool initializing = true;
  // Set when the main window closes: the queue calls return at once.
  bool closing = false;
  QTimeLine* cleanupTimeline = nullptr;

  // --- the open-request queue and the views' signals (thumbnail_data_queue.cpp) ---
  // The newest queued file once no request came for `delay` ms; else empty.
  QString getFile(int delay);
  // Pushes a request into `thumbq` and announces it with `fileQueued`.
  void queueFile(const QString& path, bool urgent);
  // Forgets the queued requests and holds the views' signals back while a
  // new list or file is being opened.
  void clearFiles();
  // Lets the views' signals through again and resumes the decoder; answers
  // whether the decoder was paused.
  bool startThumbQueue();
  void blockThumbSignals(bool block);
  // Holds back this object's own signals to the controllers (`hold`) or
  // lets them through again; a request queued while they were held is
  // announced on release, so that it is still opened.
  void holdControllerSignals(bool hold);

  // --- selection modes (thumbnail_data_selection.cpp) ---
  void setupSelectionMode(bool ownMode, bool noOpenDelay);
  void importInternalSelection(bool addCurrent);
  // Holds back the shared selection model's signals while the list is
  // replaced; the unlock lets them through again, optionally after taking
  // the model's check marks into the selection.
  void blockSelectionSignals();
  void unlockSelectionSignals(bool importFirst, bool addCurrent);
  bool isStandardSelectionMode() const;

  // --- queries (thumbnail_data_queries.cpp) ---
  QModelIndex activeIndex() const;
  QString selectedFileName(bool orFirstFile) const;
  // left..right: the filmstrip's visible rows, top..bottom: the grid's; -2
  // for a view that is missing or hidden.
  QRect getVisibleRange() const;

  // --- navigation (thumbnail_data_navigation.cpp) ---
  void moveToFileByIndex(bool selectInView, const QModelIndex& index, bool fast, bool urgent);
  void moveToNextPrevSelect(int step, const QModelIndex& index, bool fast, bool checkAtEnd);
  // Scrolls the filmstrip (views bit 0x1) and the grid (0x2; 0 both)
  // without changing the current file.
  void scrollOnly(const QModelIndex& index, QAbstractItemView::ScrollHint hint, uint views);
  void setFileActivationState(const QString& path, int state, bool setViewCurrent);

 signals:
  void fileActivated(QString path);
  void openFileFast(QString path, bool clearQueue);
  // A request was pushed into the open-request queue `thumbq`.
  void fileQueued();
  void currentFileUpdated();
  void filePositionChanged(int row, int count);
  void ev_mouseclick(QString action, QPoint pos);

 public slots:
  void thumbIndexChanged(const QModelIndex& index, bool urgent);
  void moveToPrevSelect(const QModelIndex& index, bool urgent);
  void moveToNextSelect(const QModelIndex& index, bool urgent);
  void thumbActivated(const QModelIndex& index);
  void standardItemActivated(const QModelIndex& index);
  void itemCheckedUnchecked(const QModelIndex& index);
  void itemShiftClicked(const QModelIndex& index, bool invappend);
  void standardSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
  void thumbViewIndexChanged(const QModelIndex& current, const QModelIndex& old);
  void raiseCurrentFileChangedSignal(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                     const QVector<int>& roles);
  // Marks the files in and near the shown views as just used, then trims the
  // metadata cache.
  void cacheCleanup(int frame);

 private:
  // Whether a call must be dropped because the controller is still being
  // built or torn down; logs the dropped call.
  bool dropWhileInitializing(const char* call) const;
  // Sets the current index of both views.
  void setViewsCurrent(const QModelIndex& index);
  // Scrolls the filmstrip and then the grid just far enough to show the row.
  void ensureVisibleInViews(const QModelIndex& index);
  // The row range a view shows plus one view width of cells on each side;
  // x > y when the view shows nothing.
  QPoint cleanupRange(KMO_ThumbView* view, const thumb_params_t& params) const;
  bool ownModeOnRowZero() const;
  // The selection model both views share in the standard mode, as the
  // context holds it; null in the own check-mark mode.
  QItemSelectionModel* sharedSelection() const;

  KMO_Context& context_;
};
