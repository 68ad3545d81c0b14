/*
 * Compares the action id with one group of names after another and turns the first match into a
 * call on the window's port or on its file operations. Most single and batch ids share a branch:
 * the list handed over is empty, so for the file operations a non-empty path selects that one file
 * and an empty path selects the checked files. Ids whose two forms differ have separate branches,
 * with guards on the path or on the state of the registry action.
 */
#include "widgets/base/context_menu_dispatch.h"

#include <QStringList>

namespace context_menu {
namespace {

// The id, or its "Batch"/"Batch_" twin: both reach the same operation.
bool isOneOf(const QString& action, std::initializer_list<const char*> ids) {
  for (const char* id : ids)
    if (action == QLatin1String(id)) return true;
  return false;
}

// The number n of `pattern` ("XmpRating%1") that `action` names, from 1 to
// `last`; 0 for none.
int numbered(const QString& action, const char* pattern, int last) {
  // Whole strings are compared, so "ExternalProg10" gives 10 and is not taken for program 1, while
  // "ExternalProg11" gives 0 when `last` is 10.
  for (int n = 1; n <= last; ++n)
    if (action == QString::fromLatin1(pattern).arg(n)) return n;
  return 0;
}

// The destination rows of the same-folder entries: "…SameFolder",
// "…SameFolder2" to "…SameFolder5" in their single and batch forms.
bool isSameFolder(const QString& action, const char* single) {
  const QString base = QString::fromLatin1(single);
  const QString batchBase = QStringLiteral("Batch") + base;
  // The first destination has no number in its id; the numbered ones start at 2.
  if (action == base || action == batchBase) return true;
  for (int n = 2; n <= 5; ++n)
    if (action == base + QString::number(n) || action == batchBase + QString::number(n)) return true;
  return false;
}

const char* const labelNames[] = {"Select", "Second", "Approved", "Review", "ToDo"};

}  // namespace

void dispatch(kmo_context_menu_port& port, const QString& action, const QString& file, const QString& extra) {
  // Stays empty throughout, so that `file` alone decides between one file and the checked files.
  const kmo_filelist_t list;
  if (action == QLatin1String("MoveToFavoriteFolder")) {
    // Here `extra` is the destination folder; without one nothing is copied or moved.
    if (!extra.isEmpty()) port.fileOps().moveFilesBatchSameFolder(list, extra, file);
  } else if (action == QLatin1String("CopyToFavoriteFolder")) {
    if (!extra.isEmpty()) port.fileOps().copyFilesBatchSameFolder(list, extra, file);
  } else if (action == QLatin1String("OpenFileManager")) {
    port.fileOps().openFileInFileManager(file);
  } else if (isOneOf(action, {"ExternalBatchCustomize", "ExternalCustomize"})) {
    port.showPreferencesEP();
  } else if (isOneOf(action, {"BatchRotate_90_CCW", "Rotate_90_CCW"})) {
    port.batchRotate(list, -90, file);
  } else if (isOneOf(action, {"BatchRotate_90_CW", "Rotate_90_CW"})) {
    port.batchRotate(list, 90, file);
  } else if (isOneOf(action, {"BatchRotate_180", "Rotate_180"})) {
    port.batchRotate(list, 180, file);
  } else if (isOneOf(action, {"BatchFlipHorizontal", "FlipHorizontal"})) {
    // The step argument also carries the flips: 1 is horizontal and -1 vertical, next to the
    // angles -90, 90 and 180.
    port.batchRotate(list, 1, file);
  } else if (isOneOf(action, {"BatchFlipVertical", "FlipVertical"})) {
    port.batchRotate(list, -1, file);
  } else if (isOneOf(action, {"Batch_XMPNoRating", "XMPNoRating"})) {
    // Rating entries pass -2 in the label argument, and label entries pass -2 in the rating
    // argument, so 0 remains usable as "no rating" or "no label".
    port.batchRatingLabel(list, 0, -2, false, file);
  } else if (isOneOf(action, {"Batch_XMPRReject", "XMPRReject"})) {
    // With the relative flag off, -1 is the reject rating; the minus entry below passes the same
    // -1 with the flag on, as a step down.
    port.batchRatingLabel(list, -1, -2, false, file);
  } else if (const int stars =
                 qMax(numbered(action, "Batch_XmpRating%1", 5), numbered(action, "XmpRating%1", 5))) {
    port.batchRatingLabel(list, stars, -2, false, file);
  } else if (isOneOf(action, {"Batch_XmpRatingMinus", "XmpRatingMinus"})) {
    port.batchRatingLabel(list, -1, -2, true, file);
  } else if (isOneOf(action, {"Batch_XmpRatingPlus", "XmpRatingPlus"})) {
    port.batchRatingLabel(list, 1, -2, true, file);
  } else if (isOneOf(action, {"Batch_XMPNoLabel", "XMPNoLabel"})) {
    port.batchRatingLabel(list, -2, 0, false, file);
  } else if (action.startsWith(QLatin1String("Batch_XMPLabel")) ||
             action.startsWith(QLatin1String("XMPLabel"))) {
    // Skips the eight characters of "XMPLabel" and whatever stands before them:
    // "Batch_XMPLabelSecond" leaves "Second", which is label 2. A name outside the table matches
    // nothing and has no effect.
    const QString name = action.mid(action.indexOf(QLatin1String("XMPLabel")) + 8);
    for (int n = 1; n <= 5; ++n)
      if (name == QLatin1String(labelNames[n - 1])) port.batchRatingLabel(list, -2, n, false, file);
  } else if (isOneOf(action, {"BatchMoveToFolder", "MoveToFolder"})) {
    port.fileOps().moveFilesBatchSelectFolder(list, file);
  } else if (isSameFolder(action, "MoveToSameFolder")) {
    // The folder is looked up under the exact id chosen, so each numbered row, single or batch,
    // brings the data of its own action.
    port.fileOps().moveFilesBatchSameFolder(list, port.actionData(action), file);
  } else if (isOneOf(action, {"BatchCopyToSubFolder", "CopyToSubFolder"})) {
    port.fileOps().copyFilesBatchSubFolder(list, file);
  } else if (isOneOf(action, {"BatchMoveToSubFolder", "MoveToSubFolder"})) {
    port.fileOps().moveFilesBatchSubFolder(list, file);
  } else if (isOneOf(action, {"BatchCopyToFolder", "CopyToFolder"})) {
    port.fileOps().copyFilesBatchSelectFolder(list, file);
  } else if (isSameFolder(action, "CopyToSameFolder")) {
    port.fileOps().copyFilesBatchSameFolder(list, port.actionData(action), file);
  } else if (numbered(action, "ExternalProg%1", 10)) {
    // A single run asks whether the action is visible, not whether it is enabled, and needs a
    // path. The batch run below asks for enabled and passes no path.
    if (port.actionVisible(action) && !file.isEmpty())
      port.fileOps().runExternalProgramGeneric(list, false, false, action, file);
  } else if (numbered(action, "Batch_ExternalProg%1", 10)) {
    if (port.actionEnabled(action)) port.fileOps().runExternalProgramGeneric(list, true, true, action, QString());
  } else if (action == QLatin1String("Batch_XMPIPTCEdit")) {
    port.batchEditIPTCDispatcher(list, file);
  } else if (action == QLatin1String("XMPIPTCEdit")) {
    port.editIPTC(0, file);
  } else if (action == QLatin1String("BatchDeleteFiles")) {
    port.fileOps().batchDeleteFiles();
  } else if (action == QLatin1String("DeleteFiles")) {
    // Without this test an empty path, together with the empty list, would make the operation fall
    // back to the checked files. The single forms of undelete, rename and move to selected are
    // guarded for the same reason.
    if (!file.isEmpty()) port.fileOps().batchDeleteFiles(list, file);
  } else if (action == QLatin1String("BatchUnDeleteFiles")) {
    port.fileOps().batchUnDeleteFiles();
  } else if (action == QLatin1String("UnDeleteFiles")) {
    if (!file.isEmpty()) port.fileOps().batchUnDeleteFiles(list, file);
  } else if (action == QLatin1String("BatchRenameFiles")) {
    port.fileOps().batchRenameFiles();
  } else if (action == QLatin1String("RenameFile")) {
    if (!file.isEmpty()) port.fileOps().batchRenameFiles(list, file);
  } else if (action == QLatin1String("BatchMoveToSelected")) {
    port.fileOps().batchMoveCurrentToSelected();
  } else if (action == QLatin1String("MoveToSelected")) {
    if (!file.isEmpty()) port.fileOps().batchMoveCurrentToSelected(list, file);
  } else if (action == QLatin1String("OpenFile")) {
    if (!file.isEmpty()) port.openPlain(file);
  } else if (action == QLatin1String("RefreshFile")) {
    port.reloadCurrentFile();
  } else if (action == QLatin1String("BatchRefreshFile")) {
    port.reloadCurrentFilesBatch(list, file);
  } else if (isOneOf(action, {"Window_Copy0", "Window_Copy1", "Window_Copy2"})) {
    // Secondary window w needs w + 1 open windows.
    const int w = action.at(11).digitValue();
    // The digit at index 11 is the zero-based window number: "Window_Copy2" gives 2 and needs
    // three open windows.
    if (!file.isEmpty() && port.secondaryWindowCount() >= w + 1) port.openDroppedFile2(file, w);
  }
}

}  // namespace context_menu
