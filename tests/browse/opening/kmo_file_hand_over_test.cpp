/*
 * Checks what becomes of a requested path once the file list is known. tryOpenFile() looks the
 * path up in the model and either passes the listed file on to be fetched, asks first when a
 * filter hides it, or ends the request. The processing lock and the paging queue show which way it
 * went: both stay as they are while the open goes on, and an ended request frees the lock. Each
 * test therefore takes the lock and queues an operation before the call.
 */
#include "browse/opening/base/kmo_file_hand_over.h"

#include <gtest/gtest.h>

#include "tests/support/opening/open_request_kit.h"
#include "tests/support/qt_gtest_printers.h"
#include "vocab/pref_keys.h"

namespace {

using kmo::test::OpenRequestKit;

const QString kRaw = QStringLiteral("/photos/day1/IMG_0001.CR2");
const QString kJpeg = QStringLiteral("/photos/day1/IMG_0001.JPG");

// A kit whose lock is held by the request, with a paging operation queued
// meanwhile.
void holdLockWithQueue(OpenRequestKit& kit) {
  // ASSERT returns from this helper alone, not from the test that called it, and needs a function
  // returning void.
  ASSERT_TRUE(kit.lock.waitForProcessing(199, 30, QString(), false, false));
  kit.lock.withPagerQueue([](PagingOpsList& q) { q << paging_ops::NextFile; });
}

TEST(FileHandOver, ShownFileGoesOnWithItsPairDirectionAndFlags) {
  const struct {
    unsigned flags;
    int direction;
  } cases[] = {{0x200, 0}, {0x600, 1}, {0xA00, -1}, {0xE00, -1}, {0x1000 | 0x200000 | 0x2000000, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    OpenRequestKit kit;
    holdLockWithQueue(kit);
    kit.model.show(kRaw, kJpeg);

    // Asked for in lower case on purpose: the lookup ignores case, and the fetch gets the path as
    // the model spells it, while the log keeps the spelling of the request.
    kit.handOver.tryOpenFile(kRaw.toLower(), c.flags);

    ASSERT_EQ(kit.road.fetched.size(), 1);
    EXPECT_EQ(kit.road.fetched[0].file, kRaw);
    EXPECT_EQ(kit.road.fetched[0].paired, kJpeg);
    EXPECT_EQ(kit.road.fetched[0].direction, c.direction);
    EXPECT_EQ(kit.road.fetched[0].flags, c.flags);
    EXPECT_TRUE(kit.log.contains("tryOpening " + kRaw.toLower()));
    // The lock travels on with the file.
    EXPECT_TRUE(kit.lock.isHeld());
    EXPECT_EQ(kit.lock.pagerQueue().size(), 1);
  }
}

TEST(FileHandOver, FilteredOutFileGoesOnOnlyWhenConfirmed) {
  for (bool confirm : {true, false}) {
    SCOPED_TRACE(confirm);
    OpenRequestKit kit;
    holdLockWithQueue(kit);
    kit.model.hide(kRaw);
    kit.prompt.answerOk = confirm;

    kit.handOver.tryOpenFile(kRaw, 0x600);

    ASSERT_EQ(kit.prompt.boxes.size(), 1);
    const KMO_MessageBox& box = kit.prompt.boxes[0];
    EXPECT_EQ(box.icon, KMO_MessageBox::Warning);
    EXPECT_EQ(box.title, "Requested file is filtered out");
    EXPECT_EQ(box.text, "You requested opening of file <b>" + kRaw +
                            "</b><p>This file is filtered out by folder filtering, so will not appear in "
                            "Grid/Filmstrip");
    EXPECT_TRUE(box.withCancel);
    EXPECT_EQ(box.okText, "Open file");
    EXPECT_EQ(box.labelMinWidthW, 45);

    // A refused prompt ends the request like an unlisted file does: nothing is fetched, the lock
    // is freed and the queued page-turn is dropped, since no open will follow to use them.
    EXPECT_EQ(kit.road.fetched.size(), confirm ? 1 : 0);
    if (confirm) {
      EXPECT_EQ(kit.road.fetched[0].direction, 1);
    }
    EXPECT_EQ(kit.lock.isHeld(), confirm);
    EXPECT_EQ(kit.lock.pagerQueue().size(), confirm ? 1 : 0);
  }
}

TEST(FileHandOver, UnlistedFileReleasesTheLockAndEmptiesThePagingQueue) {
  OpenRequestKit kit;
  holdLockWithQueue(kit);
  // Another file is listed, so the request fails for want of a match and not because the list is
  // empty. No prompt appears either, which sets an unlisted file apart from a hidden one.
  kit.model.show("/photos/day1/IMG_0002.CR2");

  kit.handOver.tryOpenFile(kRaw, 0x200);

  EXPECT_TRUE(kit.road.fetched.isEmpty());
  EXPECT_TRUE(kit.prompt.boxes.isEmpty());
  EXPECT_FALSE(kit.lock.isHeld());
  EXPECT_TRUE(kit.lock.pagerQueue().isEmpty());
  EXPECT_TRUE(kit.log.contains("clearProcessingLocks, pager clearing: true"));
}

TEST(FileHandOver, HotFolderFileInStandardSelectionModeIsSelectedInTheFilmstrip) {
  const struct {
    const char* name;
    int ownSelectionMode;
    unsigned flags;
    // The requested file is shown second, so its row is 1. Selecting it works only if the
    // filmstrip stands elsewhere: at row 0 it is selected, at row 1 the file is handed on
    // directly.
    int filmstripRow;
    bool selected;  // selected in the filmstrip, lock released
  } cases[] = {
      {"another row current", 0, 0x100200, 0, true},
      {"its row current already", 0, 0x100200, 1, false},
      {"own selection mode", 1, 0x100200, 0, false},
      {"not a hot-folder delivery", 0, 0x200, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenRequestKit kit;
    holdLockWithQueue(kit);
    kit.settings.values[pref_key::KMOOwnSelectionMode] = c.ownSelectionMode;
    kit.model.show("/hot/IMG_0000.CR2");
    kit.model.show(kRaw);
    kit.model.filmstripRow = c.filmstripRow;

    kit.handOver.tryOpenFile(kRaw, c.flags);

    // Selection replaces the direct open. The lock has to be free by the end, and the "tryOpening"
    // line is absent because that step is not reached. Own selection mode, or a word without
    // 0x100000, takes the ordinary way with the lock still held.
    EXPECT_EQ(kit.model.calls, c.selected ? QStringList{"selectFilmstripRow 1"} : QStringList());
    EXPECT_EQ(kit.road.fetched.size(), c.selected ? 0 : 1);
    EXPECT_EQ(kit.lock.isHeld(), !c.selected);
    EXPECT_EQ(kit.log.contains("tryOpening"), !c.selected);
  }
}

}  // namespace
