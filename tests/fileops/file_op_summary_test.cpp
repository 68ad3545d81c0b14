/*
 * Builds undo records of a given type and size and checks which summary text they give and whether
 * it is shown. The record type picks the wording, while the numbers of items and file pairs pick
 * singular, plural and the optional parts.
 */
#include "fileops/base/file_op_summary_rules.h"

#include <gtest/gtest.h>

#include "vocab/kmo_undo_record.h"

namespace {

// All pairs of one item share its source path and differ in the destination suffix, so an item
// with three pairs stands for one file with two associated ones.
KMO_Undo_record recordOf(int type, int items, int pairsPerItem) {
  KMO_Undo_record record;
  record.type = type;
  for (int i = 0; i < items; ++i) {
    KMO_Undo_item item;
    item.path = QStringLiteral("/src/IMG_%1.CR2").arg(i + 1);
    for (int k = 0; k < pairsPerItem; ++k)
      item.files << KMO_Undo_filePair{item.path, QStringLiteral("/dest/IMG_%1.%2").arg(i + 1).arg(k), -1};
    record.items << item;
  }
  return record;
}

// The associated files are the pairs beyond one per item: 3 items with 2 pairs give 6 - 3 = 3, and
// 10 items with 1 pair give none, so that part is left out.
TEST(FileOpSummary, TextsByRecordType) {
  const struct {
    int type, items, pairs;
    const char* title;
    const char* text;
  } cases[] = {
      {5, 1, 3, "File move completed",
       "<b>IMG_1.CR2</b>  <br>(and 2 associated files)<br>is moved to <b>/dest</b>"},
      {4, 10, 1, "Files copy completed", "<b>IMG_1.CR2</b> (and 9 other files) <br>are copied to <b>/dest</b>"},
      {6, 3, 2, "Files reject completed",
       "<b>IMG_1.CR2</b> (and 2 other files) <br>(and 3 associated files)<br>are moved to rejected to rejected folder"},
      {10, 1, 2, "File rename completed", "<b>IMG_1.CR2</b>  <br>(and 1 associated file)<br>is renamed "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const file_op_summary_t s = fileOpSummaryTexts(recordOf(c.type, c.items, c.pairs), 2, true);
    ASSERT_TRUE(s.shown);
    EXPECT_EQ(s.title, QString::fromLatin1(c.title));
    EXPECT_EQ(s.text, QString::fromLatin1(c.text));
  }
}

// Preference 0 hides the summary, 1 shows it unless the last argument is true, and 2 shows it
// either way.
TEST(FileOpSummary, PreferenceRecordAndTypeDecideWhetherItShows) {
  const KMO_Undo_record copy = recordOf(4, 3, 1);
  EXPECT_FALSE(fileOpSummaryTexts(copy, 0, false).shown);
  EXPECT_TRUE(fileOpSummaryTexts(copy, 1, false).shown);
  EXPECT_FALSE(fileOpSummaryTexts(copy, 1, true).shown);
  EXPECT_TRUE(fileOpSummaryTexts(copy, 2, true).shown);
  EXPECT_FALSE(fileOpSummaryTexts(recordOf(2, 3, 0), 2, false).shown);  // a rating change
  EXPECT_FALSE(fileOpSummaryTexts(recordOf(4, 0, 0), 2, false).shown);
  // The label is as wide as the longest part in characters, markup included,
  // and at least 30: here the name with the others part.
  EXPECT_EQ(fileOpSummaryTexts(recordOf(4, 1, 1), 2, false).labelWidthChars, 30);
  // "<b>IMG_1.CR2</b>" has 16 characters and "(and 2 other files)" has 19, together 35.
  EXPECT_EQ(fileOpSummaryTexts(copy, 2, false).labelWidthChars, 35);
}

}  // namespace
