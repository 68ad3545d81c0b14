#pragma once
// The deferred filtering and sorting pass of the thumbnail list. Sources
// all over the interface set bits in one request word; a periodic pass
// takes the word, re-sorts and re-filters the thumbnail model when needed,
// keeps the user's place, asks for the metadata of files it could not
// judge yet and brings the dependent displays up to date. Also the slots
// that set the bits and the commands that disable, remember and recall the
// file filter. Everything runs in the GUI thread; the words are atomic so
// that a source may set bits at any time.
#include <QAtomicInteger>
#include <QString>

#include "thumbnails/base/filter_settings.h"

class KMO_FilesFilterPort;
class KMO_FolderStatsModel;
class KMO_ThumbModel;

// Bits of the request word.
enum : quint32 {
  FFW_WAKE = 0x1,            // a rating or label change under a metadata filter
  FFW_FILTER_MISSING = 0x2,  // files could not be filtered for lack of metadata
  FFW_SORT_MISSING = 0x4,    // files could not be sorted for lack of metadata
  FFW_FILTER = 0x8,          // the filter changed
  FFW_SORT = 0x10,           // the sort order changed
  FFW_CANCEL = 0x20,         // the metadata read was cancelled
  FFW_XMP_REREAD = 0x40,     // a metadata update after an XMP write
  FFW_BATCH = 0x80,          // a batch operation holds the pass off
  FFW_BATCH_COPY = 0x100,    // a copy or move batch (with FFW_BATCH)
  FFW_NOW = 0x200,           // run at the next frame, not the next fifth
};

// The request bits a metadata update with the decoder's `flags` asks for
// under the sort order and the filter in force: a re-sort when the order
// uses the updated data, a re-filter when the filter needs metadata, a
// re-read note after an XMP write; none for an update that changed no
// rating or label.
quint32 metadataChangeWork(unsigned flags, unsigned sortOrder, const filterSettings& filter);

// The list state the pass shares with the receiver of new file lists, so
// that a delivered list is sorted and filtered as the user set it and the
// receiver's requests reach the pass: the request word, the filter in
// force, the one put aside by "Disable file filtering" (or by a folder
// change) and the sort order. A null field: the pass keeps its own.
struct KMO_FilesFilterShared {
  QAtomicInteger<quint32>* pendingFilterWork = nullptr;
  filterSettings* currentFilter = nullptr;
  filterSettings* toggledFilter = nullptr;
  unsigned* lastSortOrder = nullptr;
};

class KMO_FilesFilterPass {
 public:
  using SharedState = KMO_FilesFilterShared;

  KMO_FilesFilterPass(KMO_ThumbModel& model, KMO_FolderStatsModel& stats, KMO_FilesFilterPort& port,
                      const SharedState& shared = SharedState());
  KMO_FilesFilterPass(const KMO_FilesFilterPass&) = delete;
  KMO_FilesFilterPass& operator=(const KMO_FilesFilterPass&) = delete;

  // The pass, on a frame of the main window's periodic timeline.
  void doFilesFilter(int frame);

  // Sources of requests.
  void requestWork(quint32 bits) { pendingFilterWork.fetchAndOrOrdered(bits); }
  void filterChanged(unsigned u);
  void sortOrderChanged(unsigned order);
  void cancelMetadataRead();
  void metadataChanged(unsigned flags);
  void filterByNameSet(const QString& text, bool invert);
  void filterByNameCleared();
  // Marks the statistics outdated when `flags` has 0x8.
  void statsNeedsUpdate(unsigned flags);
  // The panel's options changed: turning "Show Selected files" off unticks
  // the checked-files row, turning it on makes the statistics outdated.
  void filterOptionsChanged(unsigned oldOptions, unsigned newOptions);
  // The check marks changed while the panel has `panelOptions`: the
  // checked-files row is recounted, and re-applied at the next frame when
  // it is ticked.
  void checkMarksChanged(unsigned panelOptions);

  // The filter commands.
  void toggleFileFiltering();
  void rememberCurrentFiltering();
  void recallCurrentFiltering();
  // A selection file was loaded: a filter in force is disabled first when
  // the preferences ask for it.
  void selectionFileLoaded();

 private:
  // The storage of the fields no shared state names.
  QAtomicInteger<quint32> ownFilterWork_{0};
  filterSettings ownCurrentFilter_;
  filterSettings ownToggledFilter_;
  unsigned ownSortOrder_ = 0;

 public:
  QAtomicInteger<quint32>& pendingFilterWork;
  QAtomicInt statsDirty{0};
  filterSettings& currentFilter;
  filterSettings& toggledFilter;
  filterSettings rememberedFilter;
  QString nameFilterText;
  bool nameFilterInvert = false;
  unsigned& lastSortOrder;

 private:
  struct SortMode {
    bool fullPath = false;
    bool noSort = false;
  };
  SortMode sortMode() const;
  void updateFilterActions(const filterSettings& fs);
  // Re-displays the list keeping the user's place; `w` is the request word.
  void redisplay(const filterSettings& fs, const QSet<QString>& passing, quint32 w);
  void showAllFilteredOut(const QSet<QString>& passing);
  void reportCheckMarks();
  // Gives the statistics model the criteria of a record.
  void applyCriteria(const filterSettings& fs);

  KMO_ThumbModel& model;
  KMO_FolderStatsModel& stats;
  KMO_FilesFilterPort& port;
};
