// The main window's copy and move engine and its summary box.
#include "app/kmo_mainwindow.h"
#include "fileops/base/copy_move_engine.h"
#include "fileops/base/file_op_summary_rules.h"
#include "fileops/window_copy_move.h"
#include "vocab/kmo_undo_record.h"
#include "vocab/pref_values.h"

// Passes copy and move requests, and the summary after them, to one helper that is made on first
// use and then reused. The engine decides what happens to the files, and the summary rules decide
// from the record and the preference whether a box appears.
KMO_WindowCopyMove* KMO_MainWindow::copyMoveParts() {
  if (!copyMoveParts_) copyMoveParts_.reset(new KMO_WindowCopyMove(*this));
  return copyMoveParts_.get();
}

// The delete stands where the helper's full type is included, so its destructor runs.
void KMO_MainWindow::KMO_WindowCopyMoveDeleter::operator()(KMO_WindowCopyMove* parts) const { delete parts; }

void KMO_MainWindow::copyOrMoveFilesTo(const kmo_filelist_t& files, const QString& destination,
                                       const QString& singleFile, unsigned mode) {
  runCopyOrMove(*copyMoveParts(), files, destination, singleFile, mode);
}

void KMO_MainWindow::fileOpSummary(const KMO_Undo_record& record, bool progressShown) {
  const file_op_summary_t summary = fileOpSummaryTexts(record, prefInt(prefs, "SummaryFileOperations"), progressShown);
  if (summary.shown) copyMoveParts()->showSummary(summary.title, summary.text, summary.labelWidthChars);
}
