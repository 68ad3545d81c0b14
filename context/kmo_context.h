#pragma once
// What the window's features share: the shown file and its folder, the
// displayed list and its selection. A feature reads them here and reacts
// to the announcements of their changes, instead of being called by the
// feature that made the change. GUI thread only.
#include <QItemSelectionModel>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include "browse/opening/base/kmo_file_list_state.h"
#include "thumbnails/base/kmo_thumb_model.h"

struct KMO_OpeningState;

class KMO_Context : public QObject {
  Q_OBJECT

 public:
  explicit KMO_Context(QObject* parent = nullptr);

  // The shown file and its folder, kept in the record of the opening road
  // that shows them; both empty while no file is shown or before the road
  // exists.
  QString currentFile() const;
  QString currentFolder() const;
  void setOpeningState(KMO_OpeningState* state);
  // The folder becomes the current one. Announced on every call, also when
  // it stays the same, so that the folder panel marks it again after the
  // user moved its selection elsewhere; the announcement carries the folder
  // that was current before.
  void setCurrentFolder(const QString& folder);
  // The file becomes the shown one (empty: none): announced when it differs.
  void setCurrentFile(const QString& path);
  // Every setting of the shown file, also to the same file or to none, once
  // the file, its folder and the active thumbnail are in place: the file
  // the file commands target (with no shown file, the active thumbnail of
  // the grid without raw reading), whether the displayed list is empty,
  // and the opening's flags (both of bits 0 and 1 set: the file's XMP is
  // blocked).
  void announceFileSet(const QString& target, bool listEmpty, unsigned flags);
  // The opening road opened a folder (empty: none): announced on every
  // call, so that the folder panel and the favourites mark it.
  void announceOpenedFolder(const QString& folder);

  // The displayed list with its check marks (null before the thumbnails
  // exist); its selection and list changes are announced from the model.
  KMO_ThumbModel* listModel() const { return model_; }
  void setListModel(KMO_ThumbModel* model);
  // The selection model the thumbnail views share over the list model in
  // the standard extended selection mode; null in the program's own
  // check-mark mode. Held, not owned: the thumbnail area makes and drops it
  // as the mode changes, and one destroyed reads as null here.
  QItemSelectionModel* selectionModel() const { return selection_; }
  void setSelectionModel(QItemSelectionModel* selection) { selection_ = selection; }
  // The displayed list's state (sort order, filter in force, work asked of
  // the filtering pass), shared by the opening road's list receiver and the
  // filtering pass, so a new or refreshed list keeps the user's sort order
  // and filter.
  KMO_FileListState& listState() { return listState_; }
  // What the list's announcements ask of the periodic filtering and sorting
  // pass, marked in the list state's pending word: the filter's check boxes
  // changed (their `bits` go along with the re-filter), the sort order
  // changed, the metadata read was cancelled, or the list's metadata changed
  // with the model's update flags `what` (a re-sort or re-filter where the
  // order or the filter uses the updated data).
  void markFilterWork(unsigned bits);
  void markSortWork(unsigned order);
  void markReadCancelled();
  void markMetadataWork(uint what);
  // The files checked now, re-announced to every feature after a change
  // the model does not announce itself (an undo, new preferences).
  void announceSelection(int count, KMO_SELECTION_CHANGED_FLAGS flags, const QSet<QString>& added,
                         const QSet<QString>& removed);

 signals:
  void currentFolderChanged(QString folder, QString previous);
  void currentFileChanged(QString file);
  void fileSet(QString target, bool listEmpty, uint flags);
  void openedFolderChanged(QString folder);
  // The checked files: how many, and which were added and removed.
  void selectionChanged(int count, KMO_SELECTION_CHANGED_FLAGS flags, QSet<QString> added,
                        QSet<QString> removed);
  // The displayed list was replaced, merged, re-sorted or its rows' values
  // changed; `what` holds the model's update flags.
  void listChanged(uint what);

 private:
  KMO_OpeningState* state_ = nullptr;
  KMO_ThumbModel* model_ = nullptr;
  QPointer<QItemSelectionModel> selection_;
  KMO_FileListState listState_;
};
