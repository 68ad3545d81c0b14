// The main window's batch targets: whether a command meant for the current
// file acts on the checked files, which files that batch holds, and the
// folder tree's refresh down to a folder a command has filled.
#include <QAction>
#include <QStackedWidget>

#include "app/base/action_features.h"
#include "app/kmo_mainwindow.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "fileops/base/batch_rule.h"
#include "folders/folders_data.h"
#include "folders/kmo_filesystemtree.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"

kmo_batch_state_t KMO_MainWindow::batchState() {
  kmo_batch_state_t s;
  if (!thumbnailData || !thumbnailData->model) return s;
  KMO_ThumbModel* model = thumbnailData->model;
  s.gridVisible = gui.centralStack && gui.centralStack->currentIndex() == 1;
  s.checkedCount = model->checkedCount();
  s.current = openingRoad ? openingRoad->state().currentFile : QString();
  // In the grid without raw reading the active thumbnail is the current file.
  const QAction* rawRead = keyact.action_map.value(QStringLiteral("GridRawRead"));
  const bool gridWithoutRawRead = s.gridVisible && !(rawRead && rawRead->isChecked());
  if (s.current.isEmpty() && gridWithoutRawRead) s.current = thumbnailData->selectedFileName(false);
  s.currentChecked = !s.current.isEmpty() && model->fileSelected(s.current);
  s.batchBit = (featureSet & FEATURE_KEYS_AS_BATCH) != 0;
  s.singleFileBatchMode = prefs.ints.value(QStringLiteral("SingleFileBatchMode"));
  return s;
}

bool KMO_MainWindow::multipleFileAction(int* count) {
  if (count) *count = 0;
  const kmo_batch_decision_t decision = kmo_multiple_file_action(batchState());
  if (count && decision.batch) *count = decision.count;
  return decision.batch;
}

kmo_filelist_t KMO_MainWindow::selectedFileSetAndList() {
  const kmo_batch_state_t s = batchState();
  switch (kmo_batch_source(s)) {
    case kmo_batch_source_t::Checked:
      return thumbnailData->model->checkedFilesSetAndList(QString());
    case kmo_batch_source_t::CheckedAndCurrent:
      return thumbnailData->model->checkedFilesSetAndList(s.current);
    case kmo_batch_source_t::None:
      break;
  }
  return kmo_filelist_t();
}

void KMO_MainWindow::refreshTreeToFolder(const QString& folder) {
  if (!foldersData || !foldersData->tree) return;
  if (prefs.ints.value(QStringLiteral("FoldersAutoRefresh")) > 0) foldersData->tree->forcedRefreshFolderFromRoot(folder);
}
