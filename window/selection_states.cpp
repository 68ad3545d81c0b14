// The batch commands' states while the single-file keys act on the current
// file only, and the tests whether a batch may write XMP.
#include <QAction>
#include <QFileInfo>

#include "app/base/action_features.h"
#include "app/base/folder_names.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "fileops/base/file_op_action_rules.h"
#include "panels/kmo_bb_two_width_label.h"
#include "processing/raw_processor.h"
#include "services/kmo_culling_service.h"
#include "services/kmo_file_ops_service.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/file_type_detector.h"
#include "vocab/pref_keys.h"
#include "widgets/action_states.h"
#include "window/base/batch_xmp_rules.h"
#include "window/kmo_window_p.h"
#include "window/kmo_window_road_host.h"
#include "window/kmo_window_stats_host.h"
#include "window/selection_states.h"
#include "window/window_actions.h"

namespace {

// Without a model, or for a path the model does not list, xmpOff keeps its default; the JPEG test
// needs only the path.
batch_xmp_file_t fileOf(KMO_ThumbModel* model, const QString& path) {
  batch_xmp_file_t file;
  file.path = path;
  file.isJpeg = file_type_detector::isJPGorJPEG(QFileInfo(path));
  if (model) {
    const QModelIndex index = model->indexOfPath(path);
    if (index.isValid()) file.xmpOff = index.data(TMR_XMP_OFF).toBool();
  }
  return file;
}

// Collects everything the batch XMP rules look at, so the rules themselves need no access to the
// window. An empty target leaves the target fields at their defaults, and the rules then have the
// checked files alone to go by.
batch_xmp_inputs_t batchXmpInputs(const KMO_WindowPrivate& w, const QString& target) {
  batch_xmp_inputs_t in;
  KMO_ThumbModel* model = w.context.listModel();
  if (model)
    for (const QString& path : model->checkedFilesList()) in.checked << fileOf(model, path);
  if (!target.isEmpty()) {
    in.target = fileOf(model, target);
    in.targetChecked = model && model->fileSelected(target);
  }
  // A preference that is not set reads as 0, which the tests below treat as off.
  const auto pref = [&w](const pref_key_t& key) { return w.prefs.ints.value(key, 0); };
  in.writeXMPToJPEGs = pref(pref_key::WriteXMPToJPEGs) > 0;
  in.disableIfSameName = pref(pref_key::DisableBatchXMPIfSameName) > 0;
  in.keysAsBatch = (w.featureSet & FEATURE_KEYS_AS_BATCH) != 0;
  in.singleFileBatchMode = pref(pref_key::SingleFileBatchMode);
  return in;
}

}  // namespace

// This and hasXMPDoubles each gather the inputs afresh, walking the checked files every time. The
// answer is therefore current, but its cost grows with the selection.
int KMO_SelectionStates::enabledXMPcount(const QString& target) {
  return batch_xmp::enabledCount(batchXmpInputs(*d, target));
}

bool KMO_SelectionStates::hasXMPDoubles(const QString& target) {
  return batch_xmp::hasDoubles(batchXmpInputs(*d, target));
}

void KMO_WindowActions::setSubmenuEnabled(int code, bool enabled) {
  main_actions::setSubmenuEnabled(d->keyact, code, enabled);
}

// With the global trash folder on, a fixed text is returned and the LocalTrashFolderName
// preference is not consulted.
QString KMO_SelectionStates::rejectedFolderName() {
  if (d->prefs.ints.value(pref_key::UseGlobalTrashFolder, 0) > 0)
    return QStringLiteral("_Rejected global folder");
  return prefs_string_value(d->prefs, pref_key::LocalTrashFolderName);
}

bool KMO_SelectionStates::fileSelected(const QString& path) {
  KMO_ThumbModel* model = d->context.listModel();
  return model && model->fileSelected(path);
}

// Refreshes the status bar, title bar and bottom bar counts on the way, while it fills one input
// record for the command states. The target is fetched once, so that the XMP count, the doubles
// test and the status bar all speak of the same file.
void KMO_SelectionStates::_selectionChanged(int count) {
  const QString target = d->services.fileOps->fileOpsSingleTarget();
  batch_action_inputs_t in;
  in.count = count;
  in.xmpCount = enabledXMPcount(target);
  in.xmpDoubles = hasXMPDoubles(target);
  d->statusTexts->updateStatusBarSelectionStatus(fileSelected(target));
  if (KMO_ThumbModel* model = d->context.listModel())
    d->statusTexts->updateTitleBarImageCounts(model->rowCount(), model->fullList.size(), count);
  // A count of zero clears the text instead of showing "0".
  if (d->gui.bottomBar.selectedCount)
    d->gui.bottomBar.selectedCount->setText(count != 0 ? QString::number(count) : QString());
  in.xmpWritable = d->services.culling->xmpWritable();
  const int mode = d->roadHost ? int(d->roadHost->browsingMode()) : 0;
  // Only the two lowest mode bits matter: modes 0 and 4 allow moves, 1, 2, 3 and 5 do not. Without
  // a road host the mode is 0, so moves are allowed.
  in.movesAllowed = (mode & 3) == 0;
  in.undeleteEnabled = d->services.fileOps->undeleteEnabled();
  in.showXMPReject = d->prefs.ints.value(pref_key::ShowXMPRejectButton, 0) > 0;
  in.featureBits = d->featureSet;
  // Measured in UTF-8 bytes and not in characters: a folder letter such as "é" counts as two.
  in.folderPathBytes = d->services.fileOps->fileOpsWorkingFolder().toUtf8().size();
  in.rejectedFolderName = rejectedFolderName();
  in.trashFolderName = trashFolderName(d->prefs);
  in.selectedSubfolderName = selectedSubfolderName(d->prefs);
  // Has to come last, since it decides from the completed record.
  main_actions::selectionActionStates(d->keyact, in);
}

bool KMO_SelectionStates::mainViewHoldsImage() const {
  return d->rawProcessor && d->rawProcessor->holdsDecodedImage();
}

// Only the address is kept, so the window state must outlive this object.
KMO_SelectionStates::KMO_SelectionStates(KMO_WindowPrivate& state) : d(&state) {}
