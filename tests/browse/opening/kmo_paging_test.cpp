#include "browse/opening/base/kmo_paging.h"

#include <QHash>
#include <QStringList>

#include <functional>

#include <gtest/gtest.h>

#include "browse/opening/base/kmo_paging_ports.h"
#include "tests/support/opening/row_opening_kit.h"
#include "tests/support/qt_gtest_printers.h"
#include "vocab/pref_keys.h"

namespace {

using namespace paging_ops;

// A displayed list whose active row follows every opening, a position
// display that keeps what it was told, and the road's opening by path
// behind the paging, which holds the lock from the move until the test
// ends the display.
class PagingRig : public KMO_PagingViewPort, public KMO_PagingReplayPort {
 public:
  explicit PagingRig(int rows, int active = 0) : kit(rows, active) {}

  int rowCount() override { return kit.rows; }
  int activeRow() override { return kit.activeRow(); }
  QString pagingFile() override { return QStringLiteral("/p/%1.dng").arg(kit.activeRow()); }
  void invokeQueued(PagingOps op) override {
    invoked << QString::fromLatin1(pagingSlotName(op));
    posted << op;
  }
  void setPositionText(const QString& t) override { text = t; }
  void setPositionEnabled(bool on) override { positionEnabled = on; }
  void setActionEnabled(const QString& name, bool on) override { actions.insert(name, on); }
  void setPrevNextButtons(bool p, bool n) override {
    prevButton = p;
    nextButton = n;
  }
  QString currentFile() override { return current; }
  bool largeJumps() override { return large; }

  // The rows moved to (each as "<row> <direction>") since the rig was made
  // or last drained.
  QStringList moves() {
    moved += kit.takeMoves();
    return moved;
  }
  // The end of a display as the opening road runs it: the operation to
  // replay is taken while the lock is held, the lock goes, the replay is
  // posted, and the event loop then replays it.
  bool endDisplay() {
    const PagingOps op = paging.computeNextOp();
    kit.lock.clearProcessingLocks_ex(false, true, false);
    posted.clear();
    paging.invokeNextOp(op);
    if (posted.isEmpty()) return false;
    paging.replay(posted.takeFirst());
    return true;
  }
  // Runs display ends until nothing is replayed; the rows moved to.
  QStringList drain() {
    kit.takeMoves();
    moved.clear();
    while (endDisplay()) {
    }
    return moves();
  }
  void holdLock() { kit.lock.verbose_mutex_trylock(0, false); }
  PagingOpsList queue() const { return kit.lock.pagerQueue(); }

  kmo::test::RowOpeningKit kit;
  kmo::test::FakeSettings& settings = kit.settings;
  QString current = QStringLiteral("/p/current.dng");
  bool large = true;
  QStringList moved;
  QStringList invoked;
  PagingOpsList posted;
  QString text = QStringLiteral("unset");
  bool positionEnabled = false;
  QHash<QString, bool> actions;
  bool prevButton = false;
  bool nextButton = false;
  KMO_Paging paging{kit.lock, settings, *this, kit, kit.opener, *this, kit.log};
};

TEST(Paging, RowsOpenAtOnceOrThroughTheViewsQueuedActivation) {
  const struct {
    const char* name;
    int rows, row, dir;
    bool own, grid;
    int delay;
    QStringList views;
    QStringList openings;  // at the opening by path
    bool requested;        // counts as a file requested since start
    bool lockHeld;         // passed on with the request
  } cases[] = {
      {"standard, no delay", 5, 2, 1, false, false, 0, {}, {"/p/2.dng 1 page"}, false, true},
      {"the one row of a list", 1, 0, 1, false, false, 0, {}, {"/p/0.dng 1 page"}, false, true},
      {"standard with a delay", 5, 2, 1, false, false, 300, {"selectRow 2"}, {}, false, false},
      {"own selection, single view",
       5,
       3,
       -1,
       true,
       false,
       300,
       {"clearFiles"},
       {"/p/3.dng -1 open"},
       true,
       true},
      {"own selection, grid shown",
       5,
       3,
       -1,
       true,
       true,
       0,
       {"clearFiles", "moveGridCursor 3"},
       {},
       false,
       false},
      {"row past the end", 5, 5, 1, false, false, 0, {}, {}, false, false},
      {"negative row", 5, -1, 1, false, false, 0, {}, {}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PagingRig rig(c.rows);
    kmo::test::RowOpeningKit& kit = rig.kit;
    kit.settings.values[pref_key::FilmstripFileOpenDelay] = c.delay;
    kit.own = c.own;
    kit.grid = c.grid;
    kit.lock.verbose_mutex_trylock(0, false);
    kit.lock.withPagerQueue([](PagingOpsList& q) { q << paging_ops::NextFile; });
    rig.paging.goToFileByIndex(c.row, c.dir);
    EXPECT_EQ(kit.views, c.views);
    EXPECT_EQ(kit.openings(), c.openings);
    EXPECT_EQ(kit.state.requestedSinceStart, c.requested);
    EXPECT_EQ(kit.lock.isHeld(), c.lockHeld);
    // Every release also lets go of the queued paging.
    EXPECT_EQ(kit.lock.pagerQueue().isEmpty(), !c.lockHeld);
  }
}

TEST(Paging, RowOutsideTheListIsLogged) {
  PagingRig rig(5);
  rig.paging.goToFileByIndex(5, 1);
  EXPECT_TRUE(rig.kit.log.contains(QStringLiteral("goToFileByIndex could not go to 5")));
}

// The idle step after a display waits while page requests go on: every
// paging operation asked for or replayed and every row opened counts once,
// whether it moves, queues behind a display or finds no row.
TEST(Paging, EveryPageRequestMovesTheCountOnce) {
  const struct {
    const char* name;
    std::function<void(PagingRig&)> request;
  } cases[] = {
      {"an operation that moves", [](PagingRig& r) { r.paging.page(Next2File); }},
      {"an operation queued behind a display",
       [](PagingRig& r) {
         r.holdLock();
         r.paging.page(PrevFile);
       }},
      {"a replayed operation", [](PagingRig& r) { r.paging.replay(LastFile); }},
      {"a row opened",
       [](PagingRig& r) {
         r.holdLock();
         r.paging.goToFileByIndex(2, 1);
       }},
      {"a row outside the list", [](PagingRig& r) { r.paging.goToFileByIndex(12, 1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PagingRig rig(10, 3);
    const unsigned before = rig.paging.pageRequests();
    c.request(rig);
    EXPECT_EQ(rig.paging.pageRequests(), before + 1);
  }
}

TEST(Paging, PressesDuringOneDisplayAreQueuedAndReplayedOrCombined) {
  const struct {
    const char* name;
    int combine;
    int rows;
    int queued;  // queue length after six presses
    QStringList moves;
  } cases[] = {
      {"one by one, the oldest press dropped", 0, 20, 5, {"1 1", "2 1", "3 1", "4 1", "5 1"}},
      {"combined into one jump", 1, 20, 6, {"6 1"}},
      {"combined, clamped to the list end", 1, 4, 6, {"3 1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PagingRig rig(c.rows);
    rig.settings.values[pref_key::CombineNextPrevKeypresses] = c.combine;
    rig.holdLock();
    for (int i = 0; i < 6; ++i) rig.paging.page(NextFile);
    EXPECT_EQ(rig.queue().size(), c.queued);
    EXPECT_TRUE(rig.moves().isEmpty());
    EXPECT_EQ(rig.kit.log.count(QStringLiteral("nextFile: processing busy, placing to queue")), 6);
    EXPECT_EQ(rig.drain(), c.moves);
    EXPECT_TRUE(rig.queue().isEmpty());
  }
}

TEST(Paging, DisabledQueueForgetsPressesMadeDuringADisplay) {
  PagingRig rig(20);
  rig.settings.values[pref_key::DisableNextPrevQueue] = 1;
  rig.holdLock();
  for (int i = 0; i < 3; ++i) rig.paging.page(NextFile);
  EXPECT_EQ(rig.queue().size(), 3);
  EXPECT_TRUE(rig.drain().isEmpty());
  EXPECT_TRUE(rig.queue().isEmpty());
}

TEST(Paging, OperationsMoveFromTheActiveRowAndClampToTheList) {
  const struct {
    PagingOps op;
    int active;
    int step2;
    QString move;
  } cases[] = {
      {NextFile, 3, 2, "4 1"},   {PrevFile, 3, 2, "2 -1"},  {FirstFile, 3, 2, "0 1"},
      {LastFile, 3, 2, "9 -1"},  {Next2File, 3, 2, "5 1"},  {Next3File, 8, 2, "9 1"},
      {Prev2File, 1, 2, "0 -1"}, {Prev3File, 5, 2, "2 -1"}, {Next2File, 3, 0, "3 -1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(pagingSlotName(c.op));
    PagingRig rig(10, c.active);
    rig.settings.values[pref_key::LargeJump2Step] = c.step2;
    rig.paging.page(c.op);
    EXPECT_EQ(rig.moves(), QStringList{c.move});
    EXPECT_TRUE(rig.kit.lock.isHeld());
  }
}

TEST(Paging, CombinedMoveSumsTheQueueStepByStep) {
  const struct {
    const char* name;
    PagingOpsList ops;
    int row;
    int target;
  } cases[] = {
      {"next, next, previous, last", {NextFile, NextFile, PrevFile, LastFile}, 2, 9},
      {"clamped after every step", {Prev3File, NextFile}, 1, 1},
      {"first then jumps", {FirstFile, Next2File, Next3File}, 7, 5},
      {"unknown codes move nothing", {42, NextFile, 0}, 4, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(combinedPagingRow(c.ops, c.row, 10, 2, 3), c.target);
  }

  // A combined move back onto the current row opens it with direction -1.
  PagingRig rig(10, 3);
  rig.kit.lock.withPagerQueue([](PagingOpsList& q) { q << NextFile << PrevFile; });
  rig.paging.computeNextFile();
  EXPECT_EQ(rig.moves(), QStringList{"3 -1"});
  EXPECT_TRUE(rig.kit.log.contains(QStringLiteral("Combining  2 keypresses into one")));
}

TEST(Paging, CombinedMoveWaitsWhileAnotherOpeningHoldsTheLock) {
  PagingRig rig(10, 3);
  rig.settings.values[pref_key::CombineNextPrevKeypresses] = 1;
  rig.kit.lock.withPagerQueue([](PagingOpsList& q) { q << NextFile << NextFile; });
  rig.holdLock();
  rig.paging.computeNextFile();
  EXPECT_TRUE(rig.moves().isEmpty());
  EXPECT_EQ(rig.queue().size(), 2);
  EXPECT_EQ(rig.kit.log.countContaining(QStringLiteral("Trylocking verbose mutex tm= 0 result= false")), 1);
  // That opening's display end replays the queue.
  EXPECT_EQ(rig.drain(), QStringList{"5 1"});
  EXPECT_EQ(rig.drain(), QStringList{});
}

// A list without a current file (all of it was filtered out meanwhile)
// pages from its first file: every operation lands there, "last" on the
// last file, and a combined move goes on from there.
TEST(Paging, WithoutACurrentRowPagingStartsAtTheFirstListedFile) {
  const struct {
    PagingOps op;
    QString move;
  } cases[] = {{NextFile, "0 1"}, {PrevFile, "0 1"}, {Next3File, "0 1"}, {Prev2File, "0 1"},
               {FirstFile, "0 1"}, {LastFile, "9 -1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(pagingSlotName(c.op));
    PagingRig rig(10, -1);
    rig.paging.page(c.op);
    EXPECT_EQ(rig.moves(), QStringList{c.move});
    EXPECT_TRUE(rig.kit.lock.isHeld());
  }
  EXPECT_EQ(combinedPagingRow({NextFile, NextFile, Next2File}, -1, 10, 2, 3), 3);
  EXPECT_EQ(combinedPagingRow({LastFile, PrevFile}, -1, 10, 2, 3), 8);
  PagingRig rig(10, -1);
  rig.kit.lock.withPagerQueue([](PagingOpsList& q) { q << PrevFile << NextFile; });
  rig.paging.computeNextFile();
  EXPECT_EQ(rig.moves(), QStringList{"1 1"});
}

TEST(Paging, NoActiveRowInAnEmptyListReleasesTheLockAndEmptiesTheQueue) {
  PagingRig rig(0, -1);
  rig.kit.lock.withPagerQueue([](PagingOpsList& q) { q << PrevFile; });
  rig.paging.page(NextFile);
  EXPECT_TRUE(rig.moves().isEmpty());
  EXPECT_FALSE(rig.kit.lock.isHeld());
  EXPECT_TRUE(rig.queue().isEmpty());
  EXPECT_TRUE(rig.kit.log.contains(QStringLiteral("NextPrevFile could not find current file index")));

  rig.kit.lock.withPagerQueue([](PagingOpsList& q) { q << NextFile << NextFile; });
  rig.kit.host.fetcherPaused = true;
  const int restarts = rig.kit.host.filmstripRestarts;
  rig.paging.computeNextFile();
  EXPECT_FALSE(rig.kit.lock.isHeld());
  EXPECT_TRUE(rig.queue().isEmpty());
  EXPECT_EQ(rig.kit.host.filmstripRestarts, restarts);  // an empty list has no filmstrip to restart
  EXPECT_TRUE(rig.kit.log.contains(QStringLiteral("computeNextFile could not find current file index")));
}

TEST(Paging, ReplayPostsOnlyKnownOperations) {
  PagingRig rig(10);
  for (PagingOps op : {0, 10, -1}) rig.paging.invokeNextOp(op);
  EXPECT_TRUE(rig.invoked.isEmpty());
  rig.paging.invokeNextOp(Prev3File);
  rig.paging.invokeNextOp(ComputeNextFile);
  EXPECT_EQ(rig.invoked, (QStringList{"prev3File", "computeNextFile"}));
  EXPECT_EQ(rig.kit.log.countContaining(QStringLiteral("OpenFileAndDisplay: nextop")), 5);
}

TEST(Paging, PositionSetsTheButtonAndThePagingActions) {
  const QStringList forward = {"NextFile", "Next2File", "Next3File", "LastFile"};
  const QStringList backward = {"PrevFile", "Prev2File", "Prev3File", "FirstFile"};
  const struct {
    const char* name;
    int pos, total;
    bool large;
    int step2;
    QString text;
    bool enabled, prev, next;
    QStringList on;      // actions enabled
    QStringList absent;  // actions left alone
  } cases[] = {
      {"no list", -1, -1, true, 2, "", false, false, false, {}, {}},
      {"empty list", -1, 0, true, 2, "", false, false, false, {}, {}},
      {"one file shown", 0, 1, true, 2, "1/1", true, false, false, {}, {}},
      {"first row", 0, 5, true, 2, "1/5", true, false, true, forward, {}},
      {"list without a shown file", -1, 5, true, 2, "5", false, true, true, forward + backward, {}},
      {"middle of the list", 2, 5, true, 2, "3/5", true, true, true, forward + backward, {}},
      {"last row", 4, 5, true, 2, "5/5", true, true, false, backward, {}},
      {"second step 0", 2, 5, true, 0, "3/5", true, true, true,
       {"NextFile", "Next3File", "LastFile", "PrevFile", "Prev3File", "FirstFile"}, {}},
      {"large jumps off", 2, 5, false, 2, "3/5", true, true, true,
       {"NextFile", "LastFile", "PrevFile", "FirstFile"}, {"Next2File", "Next3File", "Prev2File", "Prev3File"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PagingRig rig(5);
    rig.large = c.large;
    rig.settings.values[pref_key::LargeJump2Step] = c.step2;
    rig.positionEnabled = !c.enabled;
    rig.paging.positionChanged(c.pos, c.total);
    EXPECT_EQ(rig.text, c.text);
    EXPECT_EQ(rig.positionEnabled, c.enabled);
    EXPECT_EQ(rig.prevButton, c.prev);
    EXPECT_EQ(rig.nextButton, c.next);
    for (const QString& name : forward + backward) {
      SCOPED_TRACE(name.toStdString());
      if (c.absent.contains(name))
        EXPECT_FALSE(rig.actions.contains(name));
      else
        EXPECT_EQ(rig.actions.value(name, !c.on.contains(name)), c.on.contains(name));
    }
  }
}

TEST(Paging, PositionWithoutAListNamesTheShownFile) {
  PagingRig rig(0);
  rig.paging.positionChanged(-1, 0);
  EXPECT_TRUE(rig.kit.log.contains(QStringLiteral("No sequence data for current file: /p/current.dng")));
  rig.current.clear();
  rig.kit.log.lines.clear();
  rig.paging.positionChanged(-1, 0);
  EXPECT_FALSE(rig.kit.log.contains(QStringLiteral("No sequence data")));
}

// The position is logged once for each new text: a repeated position adds
// no line, a new one does, and coming back to the first logs it again.
TEST(Paging, EachNewPositionIsLoggedOnce) {
  PagingRig rig(5);
  for (const int pos : {0, 0, 1, 1, 0}) rig.paging.positionChanged(pos, 5);
  EXPECT_EQ(rig.kit.log.count(QStringLiteral("File position: 1/5")), 2);
  EXPECT_EQ(rig.kit.log.count(QStringLiteral("File position: 2/5")), 1);
}

}  // namespace
