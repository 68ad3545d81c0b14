#pragma once
// What the file-list receiver asks of the thumbnail list beyond the path
// lookups of the opening entries (KMO_OpeningModelPort): the model that
// takes the delivered list, and the thumbnail data and views around it
// (selection signals, activation mark, scrolling, thumbnail queue).
#include <QString>
#include <QStringList>

#include "vocab/dual_file_info.h"

struct filterSettings;

class KMO_FileListModelPort {
 public:
  virtual ~KMO_FileListModelPort() = default;

  // Installs the list (the model's setDataList with the metadata decoder
  // and the views' date ranges); 0 when nothing changed, bit 0x4 when the
  // list was replaced as a whole. The two lists receive the entries whose
  // metadata the sort and the filter still lack.
  virtual unsigned setDataList(const DualFileInfoList& list, bool fullReset, unsigned sortOrder,
                               DualFileInfoList& needSortMetadata, const filterSettings& filter,
                               DualFileInfoList& needFilterMetadata, bool fullPathSort, bool keepOrder) = 0;
  virtual int rowCount() const = 0;
  // The displayed row's entry; an empty entry outside the rows.
  virtual DualFileInfo itemAt(int row) const = 0;
  // The display name of a row (data role 261).
  virtual QString displayName(int row) const = 0;
  virtual QStringList checkedFilesList() = 0;
  virtual void setSelectionByPaths(const QStringList& paths) = 0;

  // Thumbnail data and views.
  virtual void blockSelectionSignals() = 0;
  virtual void unlockSelectionSignals() = 0;
  virtual void blockThumbSignals(bool block) = 0;
  // The row of the active (current) file, -1 when there is none.
  virtual int activeRow() const = 0;
  // Scrolls the views to the row without changing the current file.
  virtual void scrollOnly(int row) = 0;
  virtual void clearActivationState() = 0;
  // The grid's selected file name; empty unless the grid is shown
  // without raw reading.
  virtual QString gridSelectedFileName() const = 0;
  // Repaints the filmstrip when it is visible and the grid when it is shown.
  virtual void repaintViews() = 0;
  // The single-shot that fills the visible thumbnails, after `ms`.
  virtual void startFilmstripTimer(int ms) = 0;
  // Restarts the thumbnail queue; true when it has work.
  virtual bool startThumbQueue() = 0;
};
