// The browse-mode and file-operation actions, and the side panels'
// transparency outside the main window: run on every accept, since they
// follow the trash-folder and subfolder preferences.
#include "app/base/action_features.h"
#include "app/base/folder_names.h"
#include "prefs/base/apply_block_reading.h"
#include "prefs/base/apply_processing_blocks.h"
#include "prefs/base/browse_actions_apply_port.h"
#include "vocab/pref_keys.h"

using namespace apply_reading;

namespace {

const QString kHotfolder = QStringLiteral("HotfolderMode");
const QString kSlideShow = QStringLiteral("SlideShowMode");
const QString kDelete = QStringLiteral("DeleteFiles");
const QString kClearRejected = QStringLiteral("ClearRejected");
const QString kUndelete = QStringLiteral("UnDeleteFiles");
const QString kMoveToSelected = QStringLiteral("MoveToSelected");
const QString kBatchMoveToSelected = QStringLiteral("BatchMoveToSelected");

// Neither subfolders nor a fixed file list: one folder or a hot folder.
bool plainBrowsing(int mode) { return (mode & 3) == 0; }

}  // namespace

// With `globalTrash` set the name passed in is ignored and the text is "Clear _Rejected
// subfolder"; otherwise a name such as "Trash" gives "Clear Trash subfolder".
QString clear_rejected_text(bool globalTrash, const QString& trashName) {
  return QStringLiteral("Clear %1 subfolder").arg(globalTrash ? QStringLiteral("_Rejected") : trashName);
}

// Takes no old preferences: the states are worked out afresh from the new ones and from what the
// port reports.
void apply_browse_mode_actions(const KMO_Prefs& now, KMO_BrowseActionsApplyPort& port) {
  const QString folder = port.currentFolderPath();
  // Only the two lowest bits of the mode count, so 4 is plain browsing while 1, 2 and 3 are not.
  const bool plain = plainBrowsing(port.browsingMode());
  port.setActionEnabled(kHotfolder, !folder.isEmpty() && plain);
  port.setActionEnabled(kSlideShow, !folder.isEmpty());

  const bool global = useGlobalTrashFolder(now);
  const QString trash = trashFolderName(now);
  // Without a trash folder name, deleting and clearing both go off. Delete is only disabled, never
  // hidden here, and the clear text stays as it was.
  if (!trash.isEmpty()) {
    port.setActionEnabled(kDelete, !port.currentFilePath().isEmpty() && plain);
    port.setActionEnabled(kClearRejected, !global && !folder.isEmpty() && plain);
    port.setActionText(kClearRejected, clear_rejected_text(global, trash));
    port.setActionVisible(kClearRejected, !global);
  } else {
    port.setActionEnabled(kDelete, false);
    port.setActionEnabled(kClearRejected, false);
    port.setActionVisible(kClearRejected, false);
  }
  // Read once, so that the enabled and visible states of the action agree.
  const bool undelete = port.undeleteEnabled();
  port.setActionEnabled(kUndelete, undelete);
  port.setActionVisible(kUndelete, undelete);
  const bool selected = !selectedSubfolderName(now).isEmpty();
  port.setActionVisible(kMoveToSelected, selected);
  // With the feature bit set, the visibility of the batch action is left untouched here.
  if (!(port.featureWord() & FEATURE_KEYS_AS_BATCH)) port.setActionVisible(kBatchMoveToSelected, selected);

  // The preference is a negative, so 0 asks for translucent panels and 1 for opaque ones.
  port.setPanelsTranslucentOutside(intOf(now, pref_key::NoTransparencyOutsideWindows) == 0);
}
