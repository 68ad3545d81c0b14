// The constructed main window through the states a session starts with (as
// built, the interface started, no file shown), against golden/layouts/:
// every action's and menu's state, each state listing what it changed, and
// the bottom bar and panels as laid out. What the window's wiring, layout
// and no-file code set shows here, with the thumbnail grid's area as built;
// a command left enabled, a text not cleared or a panel not laid out
// changes the file.
// KMO_UPDATE_LAYOUT_GOLDEN=1 writes the files again.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QStatusBar>

#include "mainwindow/kmo_mainwindow.h"
#include "app/base/kmo_fontinfo.h"
#include "panels/kmo_bb_button.h"
#include "panels/kmo_bottom_bar.h"
#include "tests/support/layout_snapshot.h"
#include "tests/widgets/action_table_lines.h"
#include "thumbnails/base/selection_stats_same.h"
#include "prefs/base/kmo_interface_style.h"
#include "widgets/kmo_gui.h"
#include "window/shown_file.h"
#include "window/status_texts.h"

namespace app_main_window_states_test {

namespace {

TEST(MainWindowStates, BuiltStartedAndWithoutAFile) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  const QString dir = QStringLiteral(KMO_LAYOUT_GOLDEN_DIR);
  kmo::test::ActionTableSteps actions;
  QString bars;
  const auto record = [&](const char* name) {
    actions.record(window.keyact(), name);
    bars += QStringLiteral("== %1\n").arg(QLatin1String(name)) + QStringLiteral("title=\"%1\"\n").arg(window.windowTitle()) +
            kmo::test::layoutSnapshot(window.statusBar());
  };
  record("built");
  // The thumbnail grid's area as the construction lays it out.
  kmo::test::expectTextMatchesGolden(kmo::test::layoutSnapshot(window.gui().gridContainer), dir,
                                     QStringLiteral("main-window-grid"));
  window.root().startupState = 1;
  window.shownFile().noFile(0, true);
  record("started, no file");
  KMO_StatusTexts& texts = window.root().statusTexts;
  texts.updateStatusBarFoldername(QStringLiteral("Shoot"));
  texts.updateStatusBarFilename(false, QStringLiteral("a1.dng"));
  texts.updateStatusBarRotation(90);
  texts.updateStatusBarSelectionStatus(true);
  texts.updateTitleBarImageCounts(4, 9, 2);
  record("a file named, turned and checked");
  selectionStatsSame shared;
  shared.flags = 3;
  shared.rating = 3;
  shared.label = 2;
  texts.updateStatusBarRotationBatch(true);
  texts.updateStatusBarRatingLabelBatch(true, shared);
  record("batch with shared rating and label");
  selectionStatsSame mixed;
  texts.updateStatusBarRatingLabelBatch(true, mixed);
  record("batch without shared values");
  texts.updateStatusBarRotationBatch(false);
  texts.updateStatusBarRatingLabelBatch(false, mixed);
  record("batch over");
  texts.updateStatusBarFilename(true, QString());
  texts.updateStatusBarSelectionStatus(false);
  record("name cleared");
  kmo::test::expectTextMatchesGolden(actions.text, dir, QStringLiteral("main-window-actions"));
  kmo::test::expectTextMatchesGolden(bars, dir, QStringLiteral("main-window-bottom-bar"));
}

// The star buttons' icons in a batch: bold up to a rating all checked
// files share, plain asterisks otherwise, the stars again once the batch
// is over; the reject button marks a shared reject; the same answer twice
// changes nothing.
TEST(MainWindowStates, TheStarButtonsIconsFollowTheBatchsSharedRating) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  window.root().startupState = 1;
  const kmo_bottom_bar_t& bb = window.gui().bottomBar;
  const auto icons = [&bb] {
    QString out;
    for (int star = 1; star <= 5; ++star) {
      const qint64 key = bb.ratingButtons[star + 1]->icon().cacheKey();
      out += key == bb.starIcon.cacheKey()           ? QLatin1Char('s')
             : key == bb.boldAsteriskIcon.cacheKey() ? QLatin1Char('b')
             : key == bb.asteriskIcon.cacheKey()     ? QLatin1Char('a')
                                                     : QLatin1Char('?');
    }
    return out + QStringLiteral(" reject=") + bb.ratingButtons[0]->property("bmode").toString();
  };
  ASSERT_TRUE(bb.ratingButtons[0] && bb.labelButtons[0]);
  EXPECT_EQ(icons(), "sssss reject=0");
  const struct {
    bool batch;
    int flags, rating;
    const char* wanted;
  } steps[] = {
      {true, 3, 3, "bbbaa reject=1"}, {true, 3, 3, "bbbaa reject=1"}, {true, 1, 5, "bbbbb reject=1"},
      {true, 1, 1, "baaaa reject=1"}, {true, 2, 3, "aaaaa reject=1"}, {true, 1, -1, "aaaaa reject=2"},
      {true, 0, -1, "aaaaa reject=1"}, {false, 1, 2, "sssss reject=0"}, {true, 1, 0, "aaaaa reject=1"},
      {false, 0, 0, "sssss reject=0"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << step.batch << " " << step.flags << " " << step.rating);
    selectionStatsSame same;
    same.flags = step.flags;
    same.rating = step.rating;
    window.root().statusTexts.updateStatusBarRatingLabelBatch(step.batch, same);
    EXPECT_EQ(icons(), QString::fromLatin1(step.wanted));
    EXPECT_EQ(bb.ratingButtons[0]->property("batchmode").toBool(), step.batch);
  }
}

// The label buttons in a batch: the one label all checked files share is
// marked, the others plain; the indicator takes the label's style only
// when one label is shared, at the bar's font size; the same answer twice
// changes nothing; once the batch is over every button is back to normal.
TEST(MainWindowStates, TheLabelButtonsFollowTheBatchsSharedLabel) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  window.root().startupState = 1;
  kmo_window_state_t state = window.stateForTest();
  const kmo_bottom_bar_t& bb = state.gui.bottomBar;
  ASSERT_TRUE(bb.labelButtons[0] && bb.labelIndicator);
  for (int n = 1; n <= 5; ++n) ASSERT_TRUE(bb.labelButtons[n]) << n;
  state.fonts.bottomBarFontSize = 17;
  const QString enabledStyle = state.style.styleTable.value(QStringLiteral("labelButtonStyle"));
  const QString disabledStyle = state.style.styleTable.value(QStringLiteral("labelButtonStyleDisabled"));
  ASSERT_NE(enabledStyle, disabledStyle);
  // The buttons' modes, the indicator's last.
  const auto modes = [&bb] {
    QString out;
    for (int n = 1; n <= 5; ++n) out += bb.labelButtons[n]->property("bmode").toString();
    return out + QLatin1Char('/') + bb.labelIndicator->property("bmode").toString();
  };
  const struct {
    bool batch;
    int flags, label;
    const char* wanted;
    bool restyled, oneLabel;
  } steps[] = {
      {true, 2, 3, "11211/2", true, true},  {true, 2, 3, "11211/2", false, true}, {true, 2, 5, "11112/2", true, true},
      {true, 1, 5, "11111/1", true, false}, {true, 2, 0, "11111/1", true, false}, {false, 2, 3, "00000/0", true, true},
      {false, 0, 0, "00000/0", false, true}, {true, 3, 1, "21111/2", true, true},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << step.batch << " " << step.flags << " " << step.label);
    selectionStatsSame same;
    same.flags = step.flags;
    same.label = step.label;
    bb.labelIndicator->fontSize = -1;
    bb.labelIndicator->styleTemplate = QStringLiteral("unset");
    window.root().statusTexts.updateStatusBarRatingLabelBatch(step.batch, same);
    if (step.restyled) {
      EXPECT_EQ(modes(), QString::fromLatin1(step.wanted));
      EXPECT_EQ(bb.labelIndicator->fontSize, 17);
      EXPECT_EQ(bb.labelIndicator->styleTemplate, step.oneLabel ? enabledStyle : disabledStyle);
    } else {
      EXPECT_EQ(modes(), QString::fromLatin1(step.wanted));
      EXPECT_EQ(bb.labelIndicator->fontSize, -1);
    }
    EXPECT_EQ(bb.labelButtons[0]->property("batchmode").toBool(), step.batch);
    EXPECT_EQ(bb.labelButtons[0]->property("lvalue").toInt(), step.batch ? step.label : -3);
  }
}

}  // namespace

}  // namespace app_main_window_states_test
