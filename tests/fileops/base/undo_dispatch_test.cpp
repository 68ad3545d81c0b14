/*
 * Checks which step decideUndo picks from an undo record, the folder on show and whether tree
 * browsing is on. One test runs a single moved record through the folder comparison, the other
 * feeds in types that are dropped and a record without items.
 */
#include "fileops/base/undo_dispatch.h"

#include <gtest/gtest.h>

#include "vocab/kmo_undo_record.h"

namespace {

KMO_Undo_record recordIn(int type, const QString& folder) {
  KMO_Undo_record record;
  record.type = type;
  KMO_Undo_item item;
  item.path = folder + "/IMG_1.CR2";
  record.items << item;
  return record;
}

TEST(UndoDispatch, FolderOfTheRecordOpensFirstOutsideTreeBrowsing) {
  const KMO_Undo_record moved = recordIn(5, "/shoot/a");
  const struct {
    const KMO_Undo_record* record;
    const char* shown;
    bool tree;
    undo_dispatch_t::step_t step;
  } cases[] = {
      {nullptr, "/shoot/a", false, undo_dispatch_t::Nothing},
      {&moved, "/shoot/a", false, undo_dispatch_t::Dispatch},
      {&moved, "/shoot/b", false, undo_dispatch_t::OpenFolderFirst},
      {&moved, "", false, undo_dispatch_t::OpenFolderFirst},
      {&moved, "/shoot/b", true, undo_dispatch_t::Dispatch},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shown << " " << c.tree);
    const undo_dispatch_t d = decideUndo(c.record, c.shown, c.tree);
    EXPECT_EQ(d.step, c.step);
    // The expected folder is the item's path without its file name: /shoot/a/IMG_1.CR2 gives
    // /shoot/a.
    if (d.step == undo_dispatch_t::OpenFolderFirst) EXPECT_EQ(d.folder, "/shoot/a");
  }
}

TEST(UndoDispatch, TypesOutsideTheTableAreDropped) {
  for (int type : {0, 11, -1}) {
    const KMO_Undo_record record = recordIn(type, "/a");
    EXPECT_EQ(decideUndo(&record, "/a", false).step, undo_dispatch_t::Drop);
  }
  // A record without items names no folder to compare, so /elsewhere does not lead to
  // OpenFolderFirst.
  KMO_Undo_record empty;
  empty.type = 4;
  EXPECT_EQ(decideUndo(&empty, "/elsewhere", false).step, undo_dispatch_t::Dispatch);
}

}  // namespace
