/*
 * Works out which files and folder a command applies to, from the window's state at the moment of
 * the call. batchState() gathers the check marks, the current file, the visible view and the
 * settings into one record, and the shared batch rules decide from that record. Nothing is kept
 * between calls, so two calls can differ if the selection changes in between. The working folder
 * comes from the opening road instead.
 */
#include "fileops/control/fileops_targets.h"

#include <QAction>
#include <QStackedWidget>

#include "app/base/action_features.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "fileops/base/batch_rule.h"
#include "folders/folders_data.h"
#include "folders/kmo_filesystemtree.h"
#include "services/kmo_image_service.h"
#include "shortcuts/base/kmo_keyact.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_gui.h"

// The parts record is copied, but its references and pointers still lead to the window's own
// objects, which must outlive this one.
KMO_FileOpsTargets::KMO_FileOpsTargets(const kmo_fileops_parts_t& parts, kmo_image_service& images)
    : w_(parts), images_(images) {}

kmo_batch_state_t KMO_FileOpsTargets::batchState() {
  kmo_batch_state_t s;
  // Without a list model the record keeps its defaults, and even the current file is not looked
  // up.
  if (!w_.context.listModel()) return s;
  KMO_ThumbModel* model = w_.context.listModel();
  s.gridVisible = w_.gui.centralStack && w_.gui.centralStack->currentIndex() == 1;
  s.checkedCount = model->checkedCount();
  s.current = w_.context.currentFile();
  // In the grid without raw reading the active thumbnail is the current file.
  const QAction* rawRead = w_.keyact.action_map.value(QStringLiteral("GridRawRead"));
  // A missing GridRawRead action counts as raw reading switched off.
  const bool gridWithoutRawRead = s.gridVisible && !(rawRead && rawRead->isChecked());
  if (s.current.isEmpty() && gridWithoutRawRead) s.current = w_.thumbnailData->selectedFileName(false);
  // This has to follow the fallback above, which may just have supplied the current file.
  s.currentChecked = !s.current.isEmpty() && model->fileSelected(s.current);
  s.batchBit = (w_.late.featureSet() & FEATURE_KEYS_AS_BATCH) != 0;
  s.singleFileBatchMode = w_.prefs.ints.value(pref_key::SingleFileBatchMode);
  return s;
}

bool KMO_FileOpsTargets::multipleFileAction(int* count) {
  // The count is cleared first, so a caller reads 0 whenever there is no batch.
  if (count) *count = 0;
  const kmo_batch_decision_t decision = kmo_multiple_file_action(batchState());
  if (count && decision.batch) *count = decision.count;
  return decision.batch;
}

bool KMO_FileOpsTargets::actsAsBatch() {
  // The feature bit is tested first; when it is off, no state is gathered.
  return (w_.late.featureSet() & FEATURE_KEYS_AS_BATCH) && multipleFileAction(nullptr);
}

kmo_filelist_t KMO_FileOpsTargets::selectedFileSetAndList() {
  const kmo_batch_state_t s = batchState();
  switch (kmo_batch_source(s)) {
    case kmo_batch_source_t::Checked:
      return w_.context.listModel()->checkedFilesSetAndList(QString());
    case kmo_batch_source_t::CheckedAndCurrent:
      return w_.context.listModel()->checkedFilesSetAndList(s.current);
    case kmo_batch_source_t::None:
      break;
  }
  return kmo_filelist_t();
}

void KMO_FileOpsTargets::refreshTreeToFolder(const QString& folder) {
  if (!w_.foldersData || !w_.foldersData->tree) return;
  if (w_.prefs.ints.value(pref_key::FoldersAutoRefresh) > 0)
    w_.foldersData->tree->forcedRefreshFolderFromRoot(folder);
}

QString KMO_FileOpsTargets::workingFolder() {
  if (!images_.road()) return QString();
  const KMO_OpeningState& state = images_.road()->state();
  // The current file's folder wins; the opened folder serves only while that one is empty.
  return state.currentFolder.isEmpty() ? state.openedFolder : state.currentFolder;
}

QString KMO_FileOpsTargets::singleTarget() {
  return batchState().current;
}
