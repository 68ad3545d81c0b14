// The batch commands' states while the single-file keys act on the current
// file only, and the tests whether a batch of checked files may write XMP.
#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include "widgets/action_states.h"
#include "window/base/batch_xmp_rules.h"
#include "tests/widgets/built_menus.h"
#include "tests/support/qt_gtest_printers.h"

namespace {

// Only a lower-cased copy of the path decides isJpeg, so "IMG_0001.JPG" counts as a JPEG while the
// stored path keeps its case. Names that differ in case therefore reach the rules under test as
// they were written.
batch_xmp_file_t file(const char* path, bool xmpOff = false) {
  batch_xmp_file_t f;
  f.path = QString::fromLatin1(path);
  f.xmpOff = xmpOff;
  const QString lower = f.path.toLower();
  f.isJpeg = lower.endsWith(QLatin1String(".jpg")) || lower.endsWith(QLatin1String(".jpeg"));
  return f;
}

// One row of the table below. expectedDoubles is the answer while disableIfSameName is on; with it
// off each row must answer false.
struct XmpCase {
  const char* name;
  QList<batch_xmp_file_t> checked;
  bool writeToJpegs;
  int expectedCount;
  bool expectedDoubles;
};

TEST(BatchXmpRules, CountAndDoublesOverTheCheckedFiles) {
  // Two files clash when their names agree without regard to case and without the last extension:
  // "a.b.CR2" and "A.B.nef" both leave "a.b", while "a.c.nef" leaves "a.c" and stays apart.
  // Writing into JPEGs takes a JPEG out of the clash but not out of the count, so the CR2 with its
  // JPG still gives 2. With that switch on, an XMP-off JPEG counts too, but an XMP-off nef still
  // does not.
  const XmpCase cases[] = {
      {"a CR2 and a nef of one name", {file("/f/IMG_0001.CR2"), file("/f/img_0001.nef")}, false, 2, true},
      {"CR2 with its JPG", {file("/f/IMG_0001.CR2"), file("/f/IMG_0001.JPG")}, false, 2, true},
      {"CR2 with its JPG, XMP into JPEGs",
       {file("/f/IMG_0001.CR2"), file("/f/IMG_0001.JPG")},
       true,
       2,
       false},
      {"only the last extension goes",
       {file("/f/a.b.CR2"), file("/f/A.B.nef"), file("/f/a.c.nef")},
       false,
       3,
       true},
      {"an XMP-off file takes no part", {file("/f/a.CR2", true), file("/f/a.nef")}, false, 1, false},
      {"every file XMP-off", {file("/f/a.CR2", true), file("/f/b.nef", true)}, false, 0, false},
      {"an XMP-off JPEG counts while XMP goes into JPEGs",
       {file("/f/a.jpg", true), file("/f/b.nef", true)},
       true,
       1,
       false},
      {"different names", {file("/f/a.CR2"), file("/f/b.CR2")}, false, 2, false},
      {"nothing checked", {}, false, 0, false},
  };
  for (const XmpCase& c : cases) {
    SCOPED_TRACE(c.name);
    batch_xmp_inputs_t in;
    in.checked = c.checked;
    in.writeXMPToJPEGs = c.writeToJpegs;
    in.disableIfSameName = true;
    EXPECT_EQ(batch_xmp::enabledCount(in), c.expectedCount);
    EXPECT_EQ(batch_xmp::hasDoubles(in), c.expectedDoubles);
    // The same files must give no doubles once the switch is off, even in the rows that have just
    // reported some.
    in.disableIfSameName = false;
    EXPECT_FALSE(batch_xmp::hasDoubles(in));
  }
}

TEST(BatchXmpRules, TheTargetJoinsOnlyUnderBothWithKeysAsBatch) {
  batch_xmp_inputs_t in;
  // "a.CR2" and the target "A.nef" share the name "a", so a joined target shows twice: the count
  // goes from 2 to 3 and a clash appears. The two checked files alone have none.
  in.checked = {file("/f/a.CR2"), file("/f/b.CR2")};
  in.target = file("/f/A.nef");
  in.disableIfSameName = true;
  in.keysAsBatch = true;
  in.singleFileBatchMode = 2;
  EXPECT_EQ(batch_xmp::enabledCount(in), 3);
  EXPECT_TRUE(batch_xmp::hasDoubles(in));

  in.target = file("/f/A.nef", true);  // an XMP-off target neither counts nor clashes
  EXPECT_EQ(batch_xmp::enabledCount(in), 2);
  EXPECT_FALSE(batch_xmp::hasDoubles(in));

  in.target = file("/f/A.nef");
  // Modes 0 and 1 keep the target out although keysAsBatch is still on, so both the third file and
  // its clash vanish.
  for (int mode : {0, 1}) {
    in.singleFileBatchMode = mode;
    EXPECT_EQ(batch_xmp::enabledCount(in), 2) << mode;
    EXPECT_FALSE(batch_xmp::hasDoubles(in)) << mode;
  }
  // With mode 2 back, targetChecked is the one thing that keeps the target from being counted a
  // second time.
  in.singleFileBatchMode = 2;
  in.targetChecked = true;  // already among the checked files
  EXPECT_EQ(batch_xmp::enabledCount(in), 2);
  in.targetChecked = false;
  in.target = batch_xmp_file_t();  // no file shown: nothing joins
  EXPECT_EQ(batch_xmp::enabledCount(in), 2);
  in.checked = {file("/f/a.CR2"), file("/f/b.CR2")};
  EXPECT_FALSE(batch_xmp::hasDoubles(in));
  // Every other condition for joining holds again here, so the count of 2 is due to keysAsBatch
  // alone.
  in.target = file("/f/A.nef");
  in.targetChecked = false;
  in.keysAsBatch = false;
  EXPECT_EQ(batch_xmp::enabledCount(in), 2);
  in.keysAsBatch = true;
  // A target that could join still doesn't make a batch by itself: with no checked file the count
  // is 0, not 1.
  in.checked.clear();  // no batch to join
  EXPECT_EQ(batch_xmp::enabledCount(in), 0);
  EXPECT_FALSE(batch_xmp::hasDoubles(in));
}

// The batch states over 0, 1 and many checked files, the browsing modes 0,
// 1, 2 and 4, with and without a reject folder.
TEST(SelectionStates, TableOverCountModeAndRejectFolder) {
  for (int n : {0, 1, 7}) {
    for (int mode : {0, 1, 2, 4}) {
      for (bool trash : {false, true}) {
        SCOPED_TRACE(QStringLiteral("n %1 mode %2 trash %3").arg(n).arg(mode).arg(trash).toStdString());
        // The menus are built anew for each combination, so no text or enabled state left by an
        // earlier one can satisfy a check.
        BuiltMenus built(0x1);
        batch_action_inputs_t in;
        in.count = n;
        in.featureBits = 0x1;
        // The XMP count follows n and writing is allowed, which leaves the rating submenu to
        // depend on the number of checked files alone.
        in.xmpCount = n;
        in.xmpWritable = true;
        // Only the two low bits of the mode block moves: 4 & 3 is 0, so mode 4 allows them like
        // mode 0, while 1 and 2 do not.
        in.movesAllowed = (mode & 3) == 0;
        in.rejectedFolderName = QStringLiteral("_Rejected");
        in.trashFolderName = trash ? QStringLiteral("_Rejected") : QString();
        in.selectedSubfolderName = QStringLiteral("_Selected");
        main_actions::selectionActionStates(built.keyact, in);
        const bool any = n >= 1;
        const bool moves = (mode & 3) == 0;
        EXPECT_EQ(built.action("BatchRefreshFile")->isEnabled(), any);
        EXPECT_EQ(built.action("BatchRenameFiles")->isEnabled(), any && moves);
        // Deleting is a move into the reject folder, so it needs checked files, a mode that allows
        // moves and a folder name.
        EXPECT_EQ(built.action("BatchDeleteFiles")->isEnabled(), any && moves && trash);
        EXPECT_EQ(built.action("BatchMoveToSelected")->isEnabled(), any);
        EXPECT_EQ(built.action("DeSelectAll")->isEnabled(), any);
        EXPECT_EQ(built.action("SaveSelectionToFile")->isEnabled(), any);
        EXPECT_EQ(built.keyact.submenus[409]->isEnabled(), any && moves);  // Move to
        EXPECT_EQ(built.keyact.submenus[410]->isEnabled(), any);           // Copy to
        EXPECT_EQ(built.keyact.submenus[411]->isEnabled(), any);           // Run Program
        EXPECT_EQ(built.keyact.submenus[407]->isEnabled(), any);           // Set XMP Rating
        EXPECT_EQ(built.action("BatchRefreshFile")->text(),
                  any ? QStringLiteral("Reload %1 files").arg(n) : QStringLiteral("Reload files"));
        EXPECT_EQ(built.action("BatchRenameFiles")->text(),
                  any ? QStringLiteral("Rename %1 files").arg(n) : QStringLiteral("Rename files"));
        // The text takes its folder from rejectedFolderName, not from trashFolderName, so it reads
        // the same when the entry is disabled for want of a trash folder.
        EXPECT_EQ(built.action("BatchDeleteFiles")->text(),
                  any ? QStringLiteral("Move %1 files to _Rejected").arg(n)
                      : QStringLiteral("Move files to _Rejected"));
        EXPECT_EQ(
            built.action("SelectActionsHeader")->text(),
            any ? QStringLiteral("Process %1 selected files").arg(n) : QStringLiteral("No files selected"));
        // With nothing checked the submenu is disabled but keeps its usual title; the other title
        // is kept for too many files.
        EXPECT_EQ(built.keyact.submenus[411]->title(), QStringLiteral("Batch Run program"));
      }
    }
  }
}

TEST(SelectionStates, RejectEntryOverridesItsSubmenuAndUndeleteHidesWithoutItsFolder) {
  BuiltMenus built(0x1);
  batch_action_inputs_t in;
  in.featureBits = 0x1;
  in.showXMPReject = true;
  in.rejectedFolderName = QStringLiteral("_Rejected global folder");
  // No count has been set, so the submenu is off and the delete text carries no number, yet the
  // reject entry must stay usable.
  main_actions::selectionActionStates(built.keyact, in);
  EXPECT_FALSE(built.keyact.submenus[407]->isEnabled());
  EXPECT_TRUE(built.action("Batch_XMPRReject")->isEnabled());
  EXPECT_TRUE(built.action("Batch_XMPRReject")->isVisible());
  EXPECT_EQ(built.action("BatchDeleteFiles")->text(),
            QStringLiteral("Move files to _Rejected global folder"));

  in.count = 2;
  in.undeleteEnabled = false;
  main_actions::selectionActionStates(built.keyact, in);
  EXPECT_FALSE(built.action("BatchUnDeleteFiles")->isEnabled());
  EXPECT_FALSE(built.action("BatchUnDeleteFiles")->isVisible());
  // The same menus are used again on purpose: the call has to bring back an entry that the
  // previous one hid, not just leave a visible one alone.
  in.undeleteEnabled = true;
  main_actions::selectionActionStates(built.keyact, in);
  EXPECT_TRUE(built.action("BatchUnDeleteFiles")->isEnabled());
  EXPECT_TRUE(built.action("BatchUnDeleteFiles")->isVisible());
  EXPECT_EQ(built.action("BatchUnDeleteFiles")->text(),
            QStringLiteral("Move 2 files from _Rejected global folder"));
}

TEST(SelectionStates, RunProgramLimitStartsAbove100Files) {
  // Up to 100 files the folder path's length doesn't matter. Above that both numbers count, but
  // not as a plain product: 1000 files at 120 bytes (120000) are refused while 101 at 1277
  // (128977) are allowed.
  struct LimitCase {
    int count;
    int bytes;
    bool allowed;
  } const cases[] = {
      {100, 100000, true}, {1000, 119, true}, {1000, 120, false}, {101, 1277, true}, {101, 1278, false}};
  for (const LimitCase& c : cases) {
    BuiltMenus built(0x1);
    batch_action_inputs_t in;
    in.featureBits = 0x1;
    in.count = c.count;
    in.folderPathBytes = c.bytes;
    main_actions::selectionActionStates(built.keyact, in);
    EXPECT_EQ(built.keyact.submenus[411]->isEnabled(), c.allowed) << c.count << " " << c.bytes;
    // The title changes together with the enabled state, so a user can read why the submenu is
    // off.
    EXPECT_EQ(built.keyact.submenus[411]->title(),
              c.allowed ? QStringLiteral("Batch Run program")
                        : QStringLiteral("Run disabled: too many files selected"));
  }
}

}  // namespace
