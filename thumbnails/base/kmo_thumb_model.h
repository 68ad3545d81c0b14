#pragma once
// The list model behind the filmstrip and the thumbnail grid: the full list
// of the current folder's files in sort order, the displayed (filtered)
// list, both indexed by main and paired paths, the check marks of the
// program's own selection and the active file. The model answers only its
// own roles 256 to 280; it lives in the GUI thread.
//
// A file is known by its main path as the list spells it: two files whose
// names differ only in letter case are two files on a file system that
// tells case apart, each with its own check mark. Paths from outside (a
// selection file, another window) that match no listed spelling are looked
// up without regard to case.
#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QModelIndex>
#include <QMutex>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "metadata/metadata_cache_item.h"
#include "thumbnails/base/file_info_data.h"
#include "thumbnails/base/filter_settings.h"
#include "vocab/dual_file_info.h"
#include "vocab/kmo_filelist.h"

class KMO_MetadataDecoder;
struct dateRangeFilter;
struct KMO_StatPair;

// The data roles of the model.
enum KMO_ThumbRole : int {
  TMR_PATH = 256,
  TMR_THUMBNAIL,
  TMR_SECOND_THUMBNAIL,
  TMR_HAS_THUMBNAIL,
  TMR_RATING_LABEL,
  TMR_NAME,
  TMR_CHECKED,
  TMR_TITLE,
  TMR_DESCRIPTION,
  TMR_THUMB_PROBLEM,
  TMR_ACTIVE_STATE,
  TMR_LABEL_TEXT,
  TMR_PAIRED_PATH,
  TMR_CHECKED_COUNT,
  TMR_ACTIVE_PATH,
  TMR_EXIF_EXPOSURE,
  TMR_EXIF_EXPOSURE_EXT,
  TMR_EXIF_TIMESTAMP,
  TMR_EXIF_CAMERA,
  TMR_EXIF_IMAGE_SIZE,
  TMR_ORIENTATION,
  TMR_LOCKED,
  TMR_OWN_SELECTION,
  TMR_XMP_OFF,
  TMR_THUMB_TOOBIG,  // 280
};

// The kind of a check-mark change: a change with the paths that gained and
// lost a mark, or a new selection whose added set is the whole check set.
enum KMO_SELECTION_CHANGED_FLAGS : int {
  KMO_SELECTION_CHANGE = 1,
  KMO_SELECTION_NEW = 2,
};
Q_DECLARE_METATYPE(KMO_SELECTION_CHANGED_FLAGS)

// Bits of the answer of setDataList.
enum : unsigned int {
  TML_ROWS_ADDED = 0x1,
  TML_ROWS_REMOVED = 0x2,
  TML_LIST_NEW = 0x4,
  TML_LIST_EMPTIED = 0x8,
  TML_FILTERED = 0x10,
};

// Rows of a list by path: the main and paired paths as the list spells
// them, and their lower-cased forms for paths given in another letter case
// (a later row wins a shared lower-cased form).
struct KMO_PathIndex {
  QHash<QString, int> exact;
  QHash<QString, int> folded;

  // The row of the path spelt as listed, else of the path in any letter
  // case; -1 when it is not listed.
  int row(const QString& path) const;
  bool containsExact(const QString& path) const { return exact.contains(path); }
  bool isEmpty() const { return exact.isEmpty(); }
  void clear() {
    exact.clear();
    folded.clear();
  }
};

class KMO_ThumbModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit KMO_ThumbModel(QObject* parent = nullptr);
  ~KMO_ThumbModel() override;

  // --- items, roles and data (kmo_thumb_model_data.cpp) ---
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The displayed row of a main or paired path: the one spelt as given,
  // else one in any letter case.
  QModelIndex indexOfPath(const QString& path) const;
  // A copy of the full-list record of a path (also of files the filter
  // hides); the empty record when the path is not listed.
  fileInfoData fileDataForPath(const QString& path) const;
  // A copy of the displayed row's record; the empty record outside the rows.
  fileInfoData itemAt(int row) const;

  void signalLayoutChanged();
  void signalFilteringCleared(int oldCount);

  static KMO_PathIndex buildIndex(const QList<fileInfoData>& list);
  static KMO_PathIndex buildIndex(const QList<DualFileInfo>& list);

  // --- list replacement and metadata updates (kmo_thumb_model_replace.cpp) ---
  unsigned setDataList(const QList<DualFileInfo>& files, bool replaceAll, KMO_MetadataDecoder* decoder,
                       unsigned sortOrder, QList<DualFileInfo>& sortWithoutMetadata,
                       const filterSettings& filter, QList<DualFileInfo>& filterWithoutMetadata,
                       const dateRangeFilter& dateRanges, bool fullPath, bool noSort);
  void replaceFolders(const QString& oldFolder, const QString& newFolder);

  static QList<DualFileInfo> getItemsForIndexList_gen(const QList<fileInfoData>& list, const QList<int>& rows);
  QList<DualFileInfo> getItemsForList_gen(const KMO_PathIndex& index, const QStringList& paths) const;
  static QList<DualFileInfo> getItemsForRange_gen(const QList<fileInfoData>& list, QPoint range, bool all,
                                                  unsigned mask, bool prepend);

  // --- check marks and the active file (kmo_thumb_model_check.cpp) ---
  void changeCheckByIndex(const QModelIndex& index);
  void setCheckByIndex(const QModelIndex& index);
  void changeCheckByShiftClickIndex(const QModelIndex& index, int rangeStart, bool expand);
  void setSelectionByPaths(const QStringList& paths, bool replace, bool matchByName);
  void selectAll();
  void deselectAll();
  void invertSelection();
  void changeSelectionByItemSelection(const QModelIndexList& selected, const QModelIndexList& deselected);
  void setFileActivationState(const QString& path, int state);

  int checkedCount() const;
  // One of the checked paths; empty when nothing is checked.
  QString anyCheckedFile();
  // Whether the listed file of the path (spelt as listed, else in any
  // letter case) is checked.
  bool fileSelected(const QString& path);
  bool fileSelectedNoLock(const QString& path) const;
  QStringList checkedFilesList();
  // The displayed rows, ascending, of the paths, given as listed or
  // lower-cased.
  QList<int> checkedIndexList(const QSet<QString>& paths);
  QList<int> checkedIndexList();
  kmo_filelist_t checkedFilesSetAndList(const QString& current) const;

  // --- folder statistics (kmo_thumb_model_stats.cpp) ---
  QHash<quint32, KMO_StatPair> getStat(const dateRangeFilter& ranges);

  // --- filtering (kmo_thumb_model_filter.cpp) ---
  QSet<QString> tryFilter(const filterSettings& fs, QList<DualFileInfo>& withoutMetadata,
                          const dateRangeFilter& ranges, bool lock);
  bool alreadyFiltered(const QSet<QString>& passing) const;
  void applyFiltering(const QSet<QString>& passing, bool rowSignals, bool lock);
  static QList<DualFileInfo> joinDFL(const QList<DualFileInfo>& a, const QList<DualFileInfo>& b);
  QModelIndex removeFilesFromList(const QString& current, const QStringList& paths);

  // --- sorting (kmo_thumb_model_sort.cpp) ---
  bool applySort(unsigned oldOrder, unsigned newOrder, bool show, QList<DualFileInfo>& withoutMetadata,
                 bool fullPath, bool noSort);

  // Every data change the model announces goes through here: rows first to
  // last of the displayed list, column 0. Nothing is said for an empty range
  // or while a model reset is open (the views re-read everything at its end).
  void announceRowsChanged(int first, int last, const QVector<int>& roles = QVector<int>());

  QList<fileInfoData> fullList;
  QList<fileInfoData> displayedList;
  QString activePath;  // the active file's listed path; empty when none
  int activeState = 0;
  QSet<QString> checkSet;  // listed main paths of the checked files
  QMutex checkMutex;
  KMO_PathIndex fullIndex;
  KMO_PathIndex displayedIndex;
  QMutex listMutex;  // taken before checkMutex by whoever takes both
  QString lastToggledPath;  // listed main path
  bool selectionLocked = false;
  bool ownSelection = true;

 signals:
  void selectionChanged(int i, KMO_SELECTION_CHANGED_FLAGS flags, QSet<QString> added, QSet<QString> removed);
  void datalistChanged(uint whatchanged);
  void thumbnailRequested(QString path);
  void mayNeedScroll();

 public slots:
  void invalidateListSlot(QStringList paths, uint flag);
  void invalidateAllSlot();
  void updateMetadata(QString path, SharedMetadataCacheItem item, uint updflags);
  void signalSizeChanged();
  void signalAllChanged();

 private:
  // The main path of a displayed row as listed; empty for a row outside.
  QString rowPath(int row) const;
  unsigned replaceList(const QList<DualFileInfo>& files, KMO_MetadataDecoder* decoder, unsigned sortOrder,
                       QList<DualFileInfo>& sortWithoutMetadata, const filterSettings& filter,
                       QList<DualFileInfo>& filterWithoutMetadata, const dateRangeFilter& dateRanges,
                       bool fullPath, bool noSort);
  unsigned mergeList(const QList<DualFileInfo>& files, KMO_MetadataDecoder* decoder, unsigned sortOrder,
                     QList<DualFileInfo>& sortWithoutMetadata, const filterSettings& filter,
                     QList<DualFileInfo>& filterWithoutMetadata, const dateRangeFilter& dateRanges,
                     bool fullPath, bool noSort);
  // Sorts the full list and makes the displayed list from it, filtered when
  // the filter is active; true when a filter was applied.
  bool sortAndFilter(unsigned oldOrder, unsigned sortOrder, QList<DualFileInfo>& sortWithoutMetadata,
                     const filterSettings& filter, QList<DualFileInfo>& filterWithoutMetadata,
                     const dateRangeFilter& dateRanges, bool fullPath, bool noSort);
  void attachCachedMetadata(const QList<DualFileInfo>& files, KMO_MetadataDecoder* decoder);
  void treatInvalidated(fileInfoData& record, uint flag);
  // Makes `shown` the displayed list; with rowSignals the views learn the
  // new row count as rows removed from or inserted at the end.
  void replaceDisplayedList(const QList<fileInfoData>& shown, const KMO_PathIndex& index, bool rowSignals = true);

  bool resetOpen = false;
};

// Registers the model's signal argument types for queued connections.
void registerThumbModelMetaTypes();
