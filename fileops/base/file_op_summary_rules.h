#pragma once
// The texts of the information box shown after a copy, move, reject or
// rename, built from the operation's undo record.
#include <QString>

struct KMO_Undo_record;

struct file_op_summary_t {
  bool shown = false;
  QString title;
  QString text;
  // Minimum width of the text label, in widths of "W".
  int labelWidthChars = 30;
};

// `summaryPreference` is "SummaryFileOperations": 0 or less never, 1 only
// when no progress dialog was shown, 2 or more always.
file_op_summary_t fileOpSummaryTexts(const KMO_Undo_record& record, int summaryPreference, bool progressShown);
