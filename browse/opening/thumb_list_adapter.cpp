/*
 * Answers path and row questions from the thumbnail model and forwards list installation,
 * activation and selection to the controller. Lookups by path first become a row and then an item,
 * with -1 standing for not found along the way. The model and the views are used directly, so they
 * must exist before the methods that need them are called; only the interface port may be null.
 */
#include "browse/opening/thumb_list_adapter.h"

#include "browse/opening/base/kmo_road_interface_port.h"
#include "thumbnails/base/date_range_filter.h"
#include "thumbnails/base/file_info_data.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"

KMO_ThumbListAdapter::KMO_ThumbListAdapter(thumbnail_data_t& thumbs, KMO_RoadInterfacePort* ui)
    : thumbs(thumbs), ui(ui) {}

// A path that is not found gives an invalid index, whose row is -1.
int KMO_ThumbListAdapter::indexOfPath(const QString& path) { return thumbs.model->indexOfPath(path).row(); }

// For an unknown path indexOfPath gives -1, which itemAt turns into an empty DualFileInfo.
DualFileInfo KMO_ThumbListAdapter::fileInfoByPath(const QString& path) { return itemAt(indexOfPath(path)); }

// Asks the model by path without going through a row. A record whose main file has no path counts
// as not found and gives an empty result.
DualFileInfo KMO_ThumbListAdapter::fileDataForPath(const QString& path) {
  const fileInfoData data = thumbs.model->fileDataForPath(path);
  return data.main.filePath().isEmpty() ? DualFileInfo() : data.dualFileInfo();
}

void KMO_ThumbListAdapter::clearFiles() { thumbs.clearFiles(); }

int KMO_ThumbListAdapter::filmstripCurrentRow() { return thumbs.filmstripView->currentIndex().row(); }

// In Qt, making an item current also selects it where the view's selection mode allows that, and
// the view emits its signals unless they are blocked.
void KMO_ThumbListAdapter::selectFilmstripRow(int row) {
  thumbs.filmstripView->setCurrentIndex(thumbs.model->index(row, 0));
}

unsigned KMO_ThumbListAdapter::setDataList(const DualFileInfoList& list, bool fullReset, unsigned sortOrder,
                                           DualFileInfoList& needSortMetadata, const filterSettings& filter,
                                           DualFileInfoList& needFilterMetadata, bool fullPathSort, bool keepOrder) {
  // The port has no parameter for date ranges, so the model gets a default-constructed one. The
  // two metadata lists are the caller's own objects, passed by reference.
  const dateRangeFilter ranges;
  return thumbs.model->setDataList(list, fullReset, thumbs.decoder, sortOrder, needSortMetadata, filter,
                                   needFilterMetadata, ranges, fullPathSort, keepOrder);
}

int KMO_ThumbListAdapter::rowCount() const { return thumbs.model->rowCount(); }

DualFileInfo KMO_ThumbListAdapter::itemAt(int row) const {
  // With 5 rows, 0 to 4 reach the model, while -1 and 5 give an empty item.
  if (row < 0 || row >= rowCount()) return {};
  return thumbs.model->itemAt(row).dualFileInfo();
}

QString KMO_ThumbListAdapter::displayName(int row) const {
  return thumbs.model->data(thumbs.model->index(row, 0), TMR_NAME).toString();
}

QStringList KMO_ThumbListAdapter::checkedFilesList() { return thumbs.model->checkedFilesList(); }

void KMO_ThumbListAdapter::setSelectionByPaths(const QStringList& paths) {
  thumbs.model->setSelectionByPaths(paths, true, false);
}

// The standard selection model (extended selection mode only) stays quiet
// while a list is installed; the release then takes the model's check
// marks into it.
void KMO_ThumbListAdapter::blockSelectionSignals() { thumbs.blockSelectionSignals(); }

void KMO_ThumbListAdapter::unlockSelectionSignals() { thumbs.unlockSelectionSignals(true, false); }

void KMO_ThumbListAdapter::blockThumbSignals(bool block) { thumbs.blockThumbSignals(block); }

int KMO_ThumbListAdapter::activeRow() const { return thumbs.activeIndex().row(); }

void KMO_ThumbListAdapter::scrollOnly(int row) {
  thumbs.scrollOnly(thumbs.model->index(row, 0), QAbstractItemView::EnsureVisible, 0);
}

void KMO_ThumbListAdapter::clearActivationState() { thumbs.setFileActivationState(QString(), 0, false); }

QString KMO_ThumbListAdapter::gridSelectedFileName() const { return thumbs.selectedFileName(false); }

void KMO_ThumbListAdapter::repaintViews() {
  // Item views draw on their viewport, so that is the widget to update. A hidden view is skipped,
  // as Qt paints it when it is shown again.
  if (thumbs.filmstripView->isVisible()) thumbs.filmstripView->viewport()->update();
  if (thumbs.gridView->isVisible()) thumbs.gridView->viewport()->update();
}

// Files that joined the list (a restored or copied file among them) get
// their thumbnails only when the visible rows are asked for again.
void KMO_ThumbListAdapter::startFilmstripTimer(int ms) {
  if (ui) ui->scheduleFilmstripViewTimer(ms);
}

bool KMO_ThumbListAdapter::startThumbQueue() { return thumbs.startThumbQueue(); }

void KMO_ThumbListAdapter::setFileActivationState(const QString& path, int state, bool select) {
  thumbs.setFileActivationState(path, state, select);
}

QString KMO_ThumbListAdapter::selectedFileName(bool firstIfNone) { return thumbs.selectedFileName(firstIfNone); }

// One base port declares rowCount const and another does not, so each needs its own override. Both
// must give the same number.
int KMO_ThumbListAdapter::rowCount() { return thumbs.model->rowCount(); }
