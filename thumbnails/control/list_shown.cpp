/*
 * Answers questions about the listed files from the thumbnail model and passes the other requests
 * straight to the grid switch, the list receiver or the list passes. It keeps nothing but
 * references, so those objects must outlive it.
 */
#include "thumbnails/control/list_shown.h"

#include "context/kmo_context.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/control/list_passes.h"
#include "thumbnails/control/thumbnails_grid_switch.h"
#include "thumbnails/control/thumbnails_list_receiver.h"

QStringList KMO_ListShown::listedPaths() const {
  QStringList paths;
  const KMO_ThumbModel* model = context_.listModel();
  if (!model) return paths;
  // Paths come in row order, so position 2 in the result is row 2 of the model.
  for (int row = 0; row < model->rowCount(); ++row) paths << model->index(row, 0).data(TMR_PATH).toString();
  return paths;
}

// Gives -1 both without a model and for a path the model does not find, so 0 is a real row, the
// first.
int KMO_ListShown::rowOfPath(const QString& path) const {
  const KMO_ThumbModel* model = context_.listModel();
  if (!model) return -1;
  const QModelIndex index = model->indexOfPath(path);
  return index.isValid() ? index.row() : -1;
}

void KMO_ListShown::doFilesFilter(int frame) {
  passes_.doFilesFilter(frame);
}

void KMO_ListShown::recalculateStats(int frame) {
  passes_.recalculateStats(frame);
}

void KMO_ListShown::setFolderCaption(const QString& text) {
  list_.setFolderCaption(text);
}

void KMO_ListShown::enableFilesSelectionActions(bool on) {
  list_.enableFilesSelectionActions(on);
}

bool KMO_ListShown::gridShown() const {
  return grid_.gridShown();
}

void KMO_ListShown::switchGrid(bool grid, bool keepFile) {
  grid_.switchGrid(grid, keepFile);
}
