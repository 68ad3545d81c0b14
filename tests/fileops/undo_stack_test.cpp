#include "fileops/base/kmo_undo_stack.h"

#include <gtest/gtest.h>

#include <QDir>

#include <QFile>

#include "tests/support/filelist/temp_image_folder.h"
#include "tests/support/qt_gtest_printers.h"

namespace {

KMO_Undo_record record(int type, int items, const QString& folder = QStringLiteral("/p/a")) {
  KMO_Undo_record r;
  r.type = type;
  for (int i = 0; i < items; ++i) {
    KMO_Undo_item item;
    item.path = QStringLiteral("%1/IMG_%2.CR2").arg(folder).arg(i);
    r.items.append(item);
  }
  return r;
}

// A copy record that keeps the file it replaced at `aside`.
KMO_Undo_record keeping(const QString& aside) {
  KMO_Undo_record r = record(4, 1);
  r.items[0].files.append({r.items[0].path, r.items[0].path + ".copy", -1, {}, aside});
  return r;
}

// The replaced files live as long as their records can be undone: pushed
// out of the stack, cleared with it or ended with it, they go; popped after
// their undo (which dealt with them), they are left alone.
TEST(UndoStack, RecordsLeavingWithoutUndoTakeTheirReplacedFilesWithThem) {
  TempImageFolder folder;
  const auto aside = [&](const char* name) { return folder.add(QStringLiteral(".kmo-replaced.1-1.01234567.") + name, "old"); };
  {
    KMO_UndoStack stack;
    const QString pushedOut = aside("A.CR2"), popped = aside("B.CR2"), cleared = aside("C.CR2");
    stack.push(keeping(pushedOut), 1);
    stack.push(keeping(popped), 1);
    EXPECT_FALSE(QFile::exists(pushedOut));
    EXPECT_TRUE(QFile::exists(popped));
    stack.popNewest();
    EXPECT_TRUE(QFile::exists(popped));
    stack.push(keeping(cleared), 5);
    stack.clear();
    EXPECT_FALSE(QFile::exists(cleared));
    const QString ended = aside("D.CR2");
    stack.push(keeping(ended), 5);
    EXPECT_TRUE(QFile::exists(ended));
  }
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{".kmo-replaced.1-1.01234567.B.CR2"});
}

TEST(UndoStack, DepthLimitKeepsTheNewestRecords) {
  struct Case {
    int undoDepth;
    int pushes;
    int kept;
  } cases[] = {{0, 1, 0}, {3, 4, 3}, {-5, 2, 0}, {5000000, 3, 3}, {50, 4, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.undoDepth);
    KMO_UndoStack stack;
    for (int i = 1; i <= c.pushes; ++i) stack.push(record(i, i), c.undoDepth);
    ASSERT_EQ(stack.size(), c.kept);
    // The oldest records go first: the newest is the last one pushed.
    if (c.kept > 0) {
      EXPECT_EQ(stack.newest().type, c.pushes);
      EXPECT_EQ(stack.records.first().type, c.pushes - c.kept + 1);
    }
  }
  EXPECT_EQ(kmo_undo_depth_limit(5000000), 999999);
  EXPECT_EQ(kmo_undo_depth_limit(1000000), 999999);
  EXPECT_EQ(kmo_undo_depth_limit(-1), 0);
}

TEST(UndoStack, ActionTextNamesTheNewestOperation) {
  struct Case {
    int count;
    int type;
    int items;
    const char* text;
  } cases[] = {
      {1, 1, 2, "Undo rotate for 2 files"},
      {1, 2, 1, "Undo rating change for 1 files"},
      {1, 3, 4, "Undo label change for 4 files"},
      {2, 4, 7, "Undo copy for 7 files"},
      {1, 5, 2, "Undo move for 2 files"},
      {1, 6, 3, "Undo reject  for 3 files"},
      {1, 7, 5, "Undo title change for 5 files"},
      {1, 8, 5, "Undo description change for 5 files"},
      {1, 9, 5, "Undo title/description for 5 files"},
      {1, 10, 12, "Undo rename for 12 files"},
      {0, 10, 12, "Undo last file operation"},
      {1, 11, 1, "Undo last file operation"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(kmo_undo_action_text(c.count, record(c.type, c.items)), QString::fromLatin1(c.text));
  }
}

TEST(UndoStack, FilesInOpSelectsItemsByTheirBits) {
  KMO_Undo_record r = record(5, 4);
  const FUF_Bits bits[] = {0, 1, 3, 2};
  for (int i = 0; i < 4; ++i) r.items[i].bits = bits[i];
  EXPECT_EQ(r.filesInOp(FUF_CHECKED), (QStringList{"/p/a/IMG_1.CR2", "/p/a/IMG_2.CR2"}));
  EXPECT_EQ(r.filesInOp(0).size(), 4);
  EXPECT_EQ(r.filesInOp(FUF_CURRENT), (QStringList{"/p/a/IMG_2.CR2", "/p/a/IMG_3.CR2"}));
}

TEST(UndoStack, ClearedOnlyWhenTheNewestRecordBelongsToAnotherFolder) {
  KMO_UndoStack stack;
  EXPECT_FALSE(stack.clearsOnFolderChange("/p/b", 1));  // empty
  stack.push(record(5, 1, "/p/b"), 50);
  stack.push(record(4, 2, "/p/a"), 50);
  EXPECT_FALSE(stack.clearsOnFolderChange("/p/a", 1));
  EXPECT_FALSE(stack.clearsOnFolderChange("/p/a/", 1));
  EXPECT_TRUE(stack.clearsOnFolderChange("/p/b", 1));
  EXPECT_FALSE(stack.clearsOnFolderChange("/p/b", 0));

  stack.undoneRecord = record(5, 1);
  stack.clear();
  EXPECT_TRUE(stack.isEmpty());
  EXPECT_TRUE(stack.undoneRecord.isEmpty());
}

TEST(UndoStack, PopDropsTheNewestRecordOnly) {
  KMO_UndoStack stack;
  stack.push(record(4, 1), 50);
  stack.push(record(10, 12), 50);
  stack.popNewest();
  EXPECT_EQ(stack.newest().type, 4);
  stack.popNewest();
  stack.popNewest();
  EXPECT_TRUE(stack.isEmpty());
  EXPECT_EQ(kmo_undo_action_text(stack.size(), stack.newest()), "Undo last file operation");
}

// The stack counts from nothing what was pushed, undone (a pop that took a
// record; a pop of an empty stack is none) and how often it was emptied, so
// an undo is told from a cleared stack; a clear also forgets the record
// undone last.
TEST(UndoStack, CountsPushesUndoesAndClearsFromAFreshStack) {
  KMO_UndoStack stack;
  EXPECT_EQ(stack.pushes, 0);
  EXPECT_EQ(stack.pops, 0);
  EXPECT_EQ(stack.clears, 0);
  stack.push(record(4, 1), 50);
  stack.push(record(5, 2), 1);  // the depth drops the older record: no pop
  stack.popNewest();
  stack.popNewest();
  EXPECT_EQ(stack.pushes, 2);
  EXPECT_EQ(stack.pops, 1);
  EXPECT_EQ(stack.clears, 0);
  stack.push(record(2, 3), 50);
  stack.undoneRecord = record(3, 1);
  stack.clear();
  EXPECT_TRUE(stack.isEmpty());
  EXPECT_TRUE(stack.undoneRecord.items.isEmpty());
  EXPECT_EQ(stack.pushes, 3);
  EXPECT_EQ(stack.pops, 1);
  EXPECT_EQ(stack.clears, 1);
}

}  // namespace
