/*
 * Checks when a command acts on the checked files instead of the current one, and how the file
 * list treats repeated paths. The batch tests fill a plain state and put it to two functions:
 * kmo_multiple_file_action says whether there is a batch and how large, kmo_batch_source says
 * which files it would take. The list test adds paths that differ in case and compares the ordered
 * list with the set of lower-cased keys.
 */
#include "fileops/base/batch_rule.h"

#include <gtest/gtest.h>

#include "tests/support/qt_gtest_printers.h"
#include "vocab/kmo_filelist.h"

namespace {

TEST(MultipleFileAction, DecidesBetweenCurrentFileAndCheckedFiles) {
  using S = kmo_batch_source_t;
  struct Case {
    const char* name;
    bool grid;
    int checked;
    const char* current;
    // The state carries a count and this flag, not the checked paths, so a row has to agree with
    // itself: true needs a current file and at least one checked.
    bool currentChecked;
    bool batchBit;
    int mode;
    bool batch;
    // With CheckedAndCurrent an unchecked current file adds one, so two checked give 3; a current
    // file that is already checked is not counted twice and leaves 2.
    int count;
    S source;
  } cases[] = {
      {"filmstrip view, five checked", false, 5, "/f/c.CR2", false, false, 0, false, 0, S::None},
      // The batch list of mode 1 is the checked files whatever the view;
      // commands ask for it only when they act on a batch.
      {"filmstrip view, five checked, mode 1", false, 5, "/f/c.CR2", false, true, 1, false, 0, S::Checked},
      {"one checked, it is current", true, 1, "/f/c.CR2", true, false, 0, false, 0, S::None},
      {"one checked, it is current, mode 1", true, 1, "/f/c.CR2", true, true, 1, false, 0, S::Checked},
      {"three checked, current among them", true, 3, "/f/c.CR2", true, false, 0, true, 3, S::Checked},
      {"three checked, current not among them", true, 3, "/f/c.CR2", false, false, 0, false, 0, S::None},
      {"no current, one checked", true, 1, "", false, false, 0, true, 1, S::Checked},
      {"nothing checked", true, 0, "/f/c.CR2", false, true, 2, false, 0, S::None},
      {"nothing checked and no current", true, 0, "", false, false, 0, false, 0, S::None},
      {"nothing checked and no current, mode 2", true, 0, "", false, true, 2, false, 0, S::None},
      {"two checked, current among them", true, 2, "/f/c.CR2", true, false, 0, true, 2, S::Checked},
      {"mode 1 with nothing checked", false, 0, "/f/c.CR2", false, true, 1, false, 0, S::None},
      {"mode 1, two checked, current unchecked", true, 2, "/f/c.CR2", false, true, 1, true, 2, S::Checked},
      {"mode 2, two checked, current unchecked", true, 2, "/f/c.CR2", false, true, 2, true, 3,
       S::CheckedAndCurrent},
      {"mode 2, two checked, current checked", true, 2, "/f/c.CR2", true, true, 2, true, 2, S::CheckedAndCurrent},
      {"mode 2, no current", true, 2, "", false, true, 2, true, 2, S::CheckedAndCurrent},
      {"mode 2 without the batch bit", true, 2, "/f/c.CR2", false, false, 2, false, 0, S::None},
      {"mode 3 follows the general rule", true, 2, "/f/c.CR2", false, true, 3, false, 0, S::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kmo_batch_state_t s;
    s.gridVisible = c.grid;
    s.checkedCount = c.checked;
    s.current = QString::fromLatin1(c.current);
    s.currentChecked = c.currentChecked;
    s.batchBit = c.batchBit;
    s.singleFileBatchMode = c.mode;
    const kmo_batch_decision_t d = kmo_multiple_file_action(s);
    EXPECT_EQ(d.batch, c.batch);
    EXPECT_EQ(d.count, c.count);
    // The source is compared separately because it can name files while there is no batch: one
    // checked file that is also current gives Checked in mode 1, yet batch is false and count 0.
    EXPECT_EQ(kmo_batch_source(s), c.source);
  }
}

// A state that says only which view and which mode holds no checked file
// and no current file: no batch in any mode.
TEST(MultipleFileAction, AFreshStateHoldsNoBatch) {
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    kmo_batch_state_t s;
    // The view and the batch bit are set in favour of a batch, so only the untouched defaults for
    // the checked count and the current file can rule it out.
    s.gridVisible = true;
    s.batchBit = true;
    s.singleFileBatchMode = mode;
    EXPECT_FALSE(kmo_multiple_file_action(s).batch);
    EXPECT_EQ(kmo_multiple_file_action(s).count, 0);
    EXPECT_EQ(kmo_batch_source(s), kmo_batch_source_t::None);
  }
}

// On a file system that tells case apart, names differing in case are two
// files: the list keeps both, under one lower-cased key.
TEST(FileList, KeepsEveryExactPathOnceInOrder) {
  kmo_filelist_t list;
  EXPECT_TRUE(list.add("/A/IMG_1.CR2"));
  EXPECT_TRUE(list.add("/a/img_1.cr2"));
  EXPECT_FALSE(list.add("/A/IMG_1.CR2"));
  EXPECT_TRUE(list.add("/A/IMG_0.CR2"));
  EXPECT_EQ(list.pathList, (QStringList{"/A/IMG_1.CR2", "/a/img_1.cr2", "/A/IMG_0.CR2"}));
  // Three listed paths leave two keys, so finding a key in pathSet does not prove that this exact
  // path is listed.
  EXPECT_EQ(list.pathSet, (QSet<QString>{"/a/img_1.cr2", "/a/img_0.cr2"}));
  EXPECT_TRUE(list.containsExact("/a/img_1.cr2"));
  // This spelling lower-cases to a key the set holds, but no listed path is written this way.
  EXPECT_FALSE(list.containsExact("/a/IMG_1.cr2"));
  EXPECT_TRUE(kmo_filelist_t().isEmpty());
}

}  // namespace
