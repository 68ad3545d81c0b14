/*
 * Steps KMO_SlideshowRunner through a fake list of files by calling nextFrame by hand against a
 * clock that the test moves. Turning the slideshow on asks for direction, limit and delay,
 * remembers the answers and starts the timeline; a frame then shows the next row once the delay
 * has passed. The state shared with the runner remembers the position, and the show ends when the
 * limit or an end of the list is reached, or when the current row or its file is no longer the
 * remembered one.
 */
#include "browse/filelist/control/kmo_slideshow_runner.h"

#include <QObject>
#include <gtest/gtest.h>

#include "tests/browse/filelist/fake_hotfolder_window.h"

namespace {

// The slideshow over a fake window, with its clock in the test's hands.
struct SlideshowUnderTest {
  // The state takes the owner and the runner takes the state and window, so the declaration order
  // below matters. The list has 100 rows, 0 to 99.
  SlideshowUnderTest() : state(&owner), runner(state, window, [this] { return now; }) { window.fillList(100); }

  // Timeline frames every 50 ms for `ms`.
  void run(int ms) {
    // A remainder below 50 ms is dropped: run(999) makes 19 frames and moves the clock by 950 ms.
    for (int t = 50; t <= ms; t += 50) {
      now += 50;
      runner.nextFrame();
    }
  }

  QObject owner;
  FakeHotfolderWindow window;
  kmo_slideshow_t state;
  KMO_SlideshowRunner runner;
  qint64 now = 5'000'000;
};

TEST(Slideshow, ALimitOfThreeFromRowTenShowsTheNextThreeRowsAndStops) {
  SlideshowUnderTest t;
  t.window.currentRow = 10;
  t.window.answerLimit = 3;
  t.window.answerDelay = 1000;
  t.runner.toggle();
  ASSERT_TRUE(t.state.active);
  // The hot-folder mode is left before the dialog appears. The dialog is offered forward, no limit
  // and 2000 ms when nothing was stored earlier.
  EXPECT_EQ(t.window.calls.mid(0, 3), QStringList({"hotfolder off 1", "ask 1 -1 2000", "timeline 1"}));
  EXPECT_EQ(t.window.lastUsed.value("SlideShowFileLimit").toInt(), 3);
  EXPECT_EQ(t.state.timeline->state(), QTimeLine::Running);
  t.run(999);
  EXPECT_TRUE(t.window.shownRows.isEmpty()) << "the first step comes after the delay";
  // Together with the 950 ms before, this reaches 4150 ms: rows 11, 12 and 13 come at 1000, 2000
  // and 3000, and time for a fourth step passes without one.
  t.run(3200);
  EXPECT_EQ(t.window.shownRows, QList<int>({11, 12, 13}));
  EXPECT_FALSE(t.state.active);
  EXPECT_EQ(t.window.count("feedback Slideshow stopped 500"), 1);
  EXPECT_EQ(t.state.timeline->state(), QTimeLine::NotRunning);
  EXPECT_FALSE(t.state.lastIndex.isValid());
  EXPECT_TRUE(t.state.lastPath.isEmpty());
}

// The slideshow starts from the film strip's current row; without one,
// from the shown file's row; with neither it does not start.
TEST(Slideshow, ItStartsFromTheFilmStripsRowElseFromTheShownFile) {
  const struct {
    int row;
    const char* shown;
    QList<int> first;
  } cases[] = {{10, "/f/020.cr2", {11}}, {-1, "/f/020.cr2", {21}}, {-1, "", {}}, {-1, "/f/gone.cr2", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << " " << c.shown);
    SlideshowUnderTest t;
    t.window.currentRow = c.row;
    t.window.shownPath = QString::fromLatin1(c.shown);
    t.runner.turnOn();
    EXPECT_EQ(t.state.active, !c.first.isEmpty());
    t.window.currentRow = c.first.isEmpty() ? -1 : c.first.first() - 1;  // the views show the start file
    // The default delay is 2000 ms, so this is just long enough for one step.
    t.run(2000);
    EXPECT_EQ(t.window.shownRows, c.first);
  }
}

TEST(Slideshow, MovingTheCurrentRowStopsIt) {
  SlideshowUnderTest t;
  t.window.currentRow = 10;
  t.runner.turnOn();
  t.run(2000);
  EXPECT_EQ(t.window.shownRows, QList<int>({11}));
  // Row 40 is not the row the slideshow showed last, so it ends there instead of going on with 41.
  t.window.currentRow = 40;  // the user clicks another thumbnail
  t.run(2000);
  EXPECT_EQ(t.window.shownRows, QList<int>({11}));
  EXPECT_FALSE(t.state.active);
}

TEST(Slideshow, ItStopsAtTheEndsOfTheListWithoutWrappingAround) {
  const struct {
    int row, direction;
    QList<int> shown;
  } cases[] = {{0, -1, {}}, {97, 1, {98, 99}}, {2, -1, {1, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << " " << c.direction);
    SlideshowUnderTest t;
    t.window.currentRow = c.row;
    t.window.answerDirection = c.direction;
    // The delay is shorter than a frame, so a frame can take a step each time and the 20 frames
    // are more than these lists need.
    t.window.answerDelay = 10;
    t.runner.turnOn();
    t.run(1000);
    EXPECT_EQ(t.window.shownRows, c.shown);
    EXPECT_FALSE(t.state.active);
  }
}

// The limits apply to the running state: direction 5 becomes 1, limit 5000 becomes 1000 and delay
// 5 becomes 10. The stored values stay as typed.
TEST(Slideshow, DialogValuesAreClampedButStoredAsAnswered) {
  SlideshowUnderTest t;
  t.window.currentRow = 0;
  t.window.answerDirection = 5;
  t.window.answerLimit = 5000;
  t.window.answerDelay = 5;
  t.runner.turnOn();
  EXPECT_EQ(t.state.direction, 1);
  EXPECT_EQ(t.state.fileLimit, 1000);
  EXPECT_EQ(t.state.delayMs, 10);
  EXPECT_EQ(t.window.lastUsed.value("SlideShowDelay").toInt(), 5);
  EXPECT_EQ(t.window.lastUsed.value("SlideShowFileLimit").toInt(), 5000);
  EXPECT_EQ(t.window.lastUsed.value("SlideShowDirection").toInt(), 5);
}

TEST(Slideshow, NothingStartsWithoutACurrentFileOrWhenTheDialogIsCancelled) {
  SlideshowUnderTest t;
  t.runner.turnOn();  // no current row
  // Without a start row the dialog is not even shown. Cancelling it later stores nothing, and
  // turning off a show that is not active gives no message.
  EXPECT_EQ(t.window.count("ask 1 -1 2000"), 0);
  t.window.currentRow = 3;
  t.window.answer = false;
  t.runner.turnOn();
  EXPECT_FALSE(t.state.active);
  EXPECT_EQ(t.window.count("timeline 1"), 0);
  EXPECT_TRUE(t.window.lastUsed.isEmpty());
  t.runner.turnOff(true);
  EXPECT_EQ(t.window.count("feedback Slideshow stopped 500"), 0);
}

TEST(Slideshow, AChangedFileOnTheCurrentRowStopsIt) {
  SlideshowUnderTest t;
  t.window.currentRow = 5;
  t.runner.turnOn();
  // The row number stays 5 and only the path held in the item changes, so comparing rows alone
  // would miss it.
  t.window.model.item(5)->setData(QStringLiteral("/f/other.cr2"), 256);  // a filter change
  t.run(3000);
  EXPECT_TRUE(t.window.shownRows.isEmpty());
  EXPECT_FALSE(t.state.active);
}

// While an opening holds the processing lock (its display, or a box about
// its file) the slideshow does not step; once it ends the file stays for
// the delay before the next one.
TEST(Slideshow, ItWaitsWhileAnOpeningIsUnderWayAndThenForTheDelay) {
  SlideshowUnderTest t;
  t.window.currentRow = 10;
  t.window.answerDelay = 1000;
  t.runner.turnOn();
  t.run(1000);
  EXPECT_EQ(t.window.shownRows, QList<int>({11}));
  t.window.busy = true;
  // Far more than the delay passes here, but time under the lock does not count. After the lock
  // ends 950 ms are too short, and 1050 ms allow exactly one step.
  t.run(5000);
  EXPECT_EQ(t.window.shownRows, QList<int>({11}));
  EXPECT_TRUE(t.state.active);
  t.window.busy = false;
  t.run(950);
  EXPECT_EQ(t.window.shownRows, QList<int>({11}));
  t.run(100);
  EXPECT_EQ(t.window.shownRows, QList<int>({11, 12}));
}

}  // namespace
