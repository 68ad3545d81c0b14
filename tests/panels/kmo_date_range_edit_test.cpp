/*
 * Drives a date range dialog through its public calls and its child widgets, with the current day
 * fixed so that the expected dates stay the same on each run. The fixture builds a new dialog for
 * each test and finds the fields, check boxes, buttons and labels among its children. Tests then
 * load a range with setParams or act on the widgets as a user would, and compare the widget state
 * and the list from getParams. Further tests cover placement over a parent window, dragging, style
 * sheets and the window mask.
 */
#include "panels/kmo_date_range_edit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <QApplication>
#include <QRegion>
#include <QResizeEvent>

namespace {

// Passed to the editor as the current day, so day counts are worked out from 18 March 2026 and not
// from the system clock.
const QDate kToday(2026, 3, 18);

// setParams and getParams carry dates as Julian day numbers, in which neighbouring days differ by
// one: 18 March 2026 is 2461118. The cast narrows Qt's 64-bit value to the int they use.
int jd(const QDate& d) { return int(d.toJulianDay()); }

// Visibility checks need the test to call edit.show() first: a child of a hidden window reports
// isVisible() as false, so the checks for hidden fields would pass without proving anything.
class DateRangeEditTest : public ::testing::Test {
 protected:
  DateRangeEditTest() : edit(nullptr, kToday) {
    // findChildren returns widgets in the order of the child tree, and the accessors below rely on
    // it: date 0 is the start and date 1 the end, check box 0 selects the two dates and check box
    // 1 the day count. Reordering the dialog's widgets can swap these roles.
    dates = edit.findChildren<QDateEdit*>();
    checks = edit.findChildren<QCheckBox*>();
    spin = edit.findChild<QSpinBox*>();
    for (QPushButton* b : edit.findChildren<QPushButton*>()) {
      // Buttons are matched by their exact text, so a changed caption leaves the pointer null.
      if (b->text() == QStringLiteral("OK")) ok = b;
      if (b->text() == QStringLiteral("Set default")) setDefault = b;
    }
    // The key is the text a label has at construction; a label whose text changes later stays
    // under its old key.
    for (QLabel* l : edit.findChildren<QLabel*>()) labels.insert(l->text(), l);
    // The status line changes its text, so it is held by position, as the first label found, and
    // not looked up by text.
    status = edit.findChildren<QLabel*>().value(0);
  }
  QDateEdit* start() const { return dates.value(0); }
  QDateEdit* end() const { return dates.value(1); }
  QCheckBox* rangeCheck() const { return checks.value(0); }
  QCheckBox* daysCheck() const { return checks.value(1); }

  KMO_DateRangeEdit edit;
  QList<QDateEdit*> dates;
  QList<QCheckBox*> checks;
  QSpinBox* spin = nullptr;
  QPushButton* ok = nullptr;
  QPushButton* setDefault = nullptr;
  QLabel* status = nullptr;
  QHash<QString, QLabel*> labels;
};

TEST_F(DateRangeEditTest, PastShowsOnlyTheEndDate) {
  edit.show();
  edit.setParams(1030, jd(QDate(2020, 1, 1)), jd(QDate(2024, 5, 6)), 0);
  EXPECT_FALSE(start()->isVisible());
  EXPECT_TRUE(labels.value(QStringLiteral("Past"))->isVisible());
  EXPECT_FALSE(daysCheck()->isVisible());
  // With mode 0 the arguments are two dates and the day count plays no part; this range hides both
  // the count and its check box.
  EXPECT_FALSE(spin->isVisible());
  // The hidden start date is left as it was.
  EXPECT_EQ(edit.getParams(), (QList<int>{1030, jd(start()->date()), jd(QDate(2024, 5, 6)), 0}));
  EXPECT_NE(start()->date(), QDate(2020, 1, 1));
}

// Which date fields and words show depends only on the range loaded, not on
// the one shown before it: every range after every other.
TEST_F(DateRangeEditTest, TheFieldsShownFollowTheRangeWhateverCameBefore) {
  // In mode 1 the first number is a count of days, in mode 0 it is a Julian day. Id 1025 appears
  // in both modes to show that its end date stays hidden either way.
  const struct {
    const char* name;
    unsigned id;
    int a, b, mode;
    bool start, end, past, future;
  } ranges[] = {
      {"last days", 1027, 10, 0, 1, true, true, false, false},
      {"today as last days", 1025, 3, 0, 1, true, false, false, true},
      {"today", 1025, jd(kToday.addDays(-3)), 0, 0, true, false, false, true},
      {"past", 1030, jd(QDate(2020, 1, 1)), jd(QDate(2024, 5, 6)), 0, false, true, true, false},
      {"span", 1027, jd(QDate(2020, 1, 1)), jd(QDate(2024, 5, 6)), 0, true, true, false, false},
  };
  edit.show();
  // Runs all 25 ordered pairs, including a range loaded after itself, so a field left hidden or
  // shown by the earlier load is caught.
  for (const auto& before : ranges)
    for (const auto& r : ranges) {
      SCOPED_TRACE(testing::Message() << r.name << " after " << before.name);
      edit.setParams(before.id, before.a, before.b, before.mode);
      edit.setParams(r.id, r.a, r.b, r.mode);
      EXPECT_EQ(start()->isVisible(), r.start);
      EXPECT_EQ(end()->isVisible(), r.end);
      EXPECT_EQ(labels.value(QStringLiteral("Past"))->isVisible(), r.past);
      EXPECT_EQ(labels.value(QStringLiteral("Future"))->isVisible(), r.future);
    }
}

TEST_F(DateRangeEditTest, TodayPresetsTheDaysSinceItsStart) {
  edit.show();
  edit.setParams(1025, jd(kToday.addDays(-3)), 0, 0);
  EXPECT_TRUE(labels.value(QStringLiteral("Future"))->isVisible());
  EXPECT_FALSE(end()->isVisible());
  // Both ends count: a start three days back gives 15, 16, 17 and 18 March, which is four days.
  EXPECT_EQ(spin->value(), 4);
}

TEST_F(DateRangeEditTest, LastDaysMode) {
  edit.setParams(1027, 10, 0, 1);
  EXPECT_TRUE(daysCheck()->isChecked());
  // Ten days ending today run from 9 to 18 March, so the start lies nine days back, not ten.
  EXPECT_EQ(start()->date(), kToday.addDays(-9));
  EXPECT_EQ(end()->date(), kToday);
  EXPECT_FALSE(start()->isEnabled());
  // In day count mode the second entry is the count, not the start date, and the third is the end
  // field's date, although 0 was passed for it.
  EXPECT_EQ(edit.getParams(), (QList<int>{1027, 10, jd(kToday), 1}));
}

TEST_F(DateRangeEditTest, ReversedSpanIsRefusedExceptForOpenRanges) {
  const int a = jd(kToday), b = jd(kToday.addDays(-5));
  edit.setParams(1028, a, b, 0);
  EXPECT_EQ(status->text(), QStringLiteral("Incorrect range: start > end"));
  EXPECT_FALSE(ok->isEnabled());
  // The same reversed dates are accepted here, since each of these ranges shows just one of the
  // two fields. Loading them after the refused span also checks that the OK button and the status
  // text recover.
  for (unsigned id : {1025u, 1030u}) {
    edit.setParams(id, a, b, 0);
    EXPECT_TRUE(ok->isEnabled()) << id;
    EXPECT_EQ(status->text(), QStringLiteral("Set Date range"));
  }
}

// A fresh editor offers the range with both dates; each field edited, and
// each mode chosen, rechecks the range and switches the inputs it uses.
TEST_F(DateRangeEditTest, EditingEitherFieldOrTheModeRechecksTheRange) {
  edit.show();
  EXPECT_TRUE(rangeCheck()->isChecked());
  EXPECT_TRUE(start()->isEnabled());
  EXPECT_TRUE(end()->isEnabled());
  EXPECT_FALSE(spin->isEnabled());
  edit.setParams(1028, jd(kToday.addDays(-5)), jd(kToday), 0);
  ASSERT_TRUE(ok->isEnabled());
  // The value of a step is read only for Start, End and Days; the two mode steps carry a 0 that
  // nothing uses.
  enum Step { Start, End, Days, RangeMode, DaysMode };
  const struct {
    Step step;
    int value;  // days from today, or the count of days
    bool valid;
    bool datesOn;
  } steps[] = {
      {Start, 1, false, true},   {End, 2, true, true},     {Start, 3, false, true}, {Start, 2, true, true},
      {End, -1, false, true},    {End, 2, true, true},     {DaysMode, 0, true, false},
      {Days, 12, true, false},   {RangeMode, 0, true, true},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << "step " << int(s.step) << " value " << s.value);
    switch (s.step) {
      case Start: start()->setDate(kToday.addDays(s.value)); break;
      case End: end()->setDate(kToday.addDays(s.value)); break;
      case Days: spin->setValue(s.value); break;
      case RangeMode: QTest::mouseClick(rangeCheck(), Qt::LeftButton); break;
      case DaysMode: QTest::mouseClick(daysCheck(), Qt::LeftButton); break;
    }
    EXPECT_EQ(ok->isEnabled(), s.valid);
    EXPECT_EQ(status->text(), s.valid ? QStringLiteral("Set Date range") : QStringLiteral("Incorrect range: start > end"));
    EXPECT_EQ(start()->isEnabled(), s.datesOn);
    EXPECT_EQ(end()->isEnabled(), s.datesOn);
    EXPECT_EQ(spin->isEnabled(), !s.datesOn);
  }
  // The dates entered before the switch to the day count come back unchanged: setting 12 days in
  // between has not altered either of them.
  EXPECT_EQ(edit.getParams(), (QList<int>{1028, jd(kToday.addDays(2)), jd(kToday.addDays(2)), 0}));
}

// Loading a range, or the standard one, fills the date fields without
// either announcing an edit: whoever listens to the fields hears only the
// user. A fresh editor holds the custom range.
TEST_F(DateRangeEditTest, LoadingARangeOrItsDefaultIsNotAnEditOfTheFields) {
  EXPECT_EQ(edit.getParams().value(0), 1028);
  // The spies are never cleared, so the zero counts in the loop cover all loads and default clicks
  // up to that point.
  QSignalSpy startEdits(start(), &QDateEdit::dateChanged);
  QSignalSpy endEdits(end(), &QDateEdit::dateChanged);
  const struct {
    unsigned id;
    int a, b, mode;
  } loads[] = {
      {1028, jd(kToday.addDays(-40)), jd(kToday.addDays(-20)), 0},
      {1027, 12, 0, 1},
      {1025, jd(kToday.addDays(-7)), 0, 0},
      {1030, 0, jd(kToday.addDays(-100)), 0},
      {1029, jd(kToday.addDays(-300)), jd(kToday.addDays(-200)), 0},
  };
  for (const auto& l : loads) {
    SCOPED_TRACE(l.id);
    edit.setParams(l.id, l.a, l.b, l.mode);
    QTest::mouseClick(setDefault, Qt::LeftButton);
    EXPECT_EQ(startEdits.count(), 0);
    EXPECT_EQ(endEdits.count(), 0);
  }
  // The fields still speak for the user afterwards.
  end()->setDate(end()->date().addDays(1));
  EXPECT_EQ(endEdits.count(), 1);
  start()->setDate(start()->date().addDays(-1));
  EXPECT_EQ(startEdits.count(), 1);
}

// OK accepts the editor, Cancel turns it down.
TEST_F(DateRangeEditTest, OkAcceptsAndCancelRejects) {
  QPushButton* cancel = nullptr;
  for (QPushButton* b : edit.findChildren<QPushButton*>())
    if (b != ok && b != setDefault) cancel = b;
  ASSERT_NE(cancel, nullptr);
  for (QPushButton* button : {ok, cancel}) {
    // Each click closes the dialog, so it has to be shown again before the second button is tried.
    edit.show();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(edit.isVisible());
    EXPECT_EQ(edit.result(), button == ok ? QDialog::Accepted : QDialog::Rejected);
  }
}

TEST_F(DateRangeEditTest, SetDefaultOfYesterday) {
  // Starts in day count mode with 5 days, so the click has to change the mode as well as the
  // dates: both fields become 17 March and the mode entry returns to 0.
  edit.setParams(1026, 5, 0, 1);
  QTest::mouseClick(setDefault, Qt::LeftButton);
  EXPECT_TRUE(rangeCheck()->isChecked());
  EXPECT_EQ(start()->date(), kToday.addDays(-1));
  EXPECT_EQ(end()->date(), kToday.addDays(-1));
  EXPECT_TRUE(start()->isEnabled());
  EXPECT_EQ(edit.getParams()[3], 0);
}

// Shown over its window for the first time, the popup opens over it, near
// its middle, not at the screen's corner.
TEST(DateRangeEditPlace, ThePopupOpensOverItsWindow) {
  QWidget window;
  window.setGeometry(300, 200, 900, 700);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  KMO_DateRangeEdit edit(&window, kToday);
  edit.show();
  EXPECT_TRUE(window.frameGeometry().contains(edit.frameGeometry()));
  const QPoint offset = edit.frameGeometry().center() - window.frameGeometry().center();
  // manhattanLength adds the horizontal and vertical distances between the two centres, so the
  // bound leaves room for window frames and rounding without accepting a popup in a corner.
  EXPECT_LT(offset.manhattanLength(), 300) << offset.x() << "," << offset.y();
}

TEST_F(DateRangeEditTest, DraggingFromTheTopStripMovesThePopup) {
  edit.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
  const QPoint before = edit.pos();
  QTest::mousePress(&edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, 2));
  // The local point stays at (5, 2) and only the global point moves, by 45 - 5 = 40 and 32 - 2 =
  // 30, so the drag has to follow global coordinates. The event is sent directly so that it
  // reports the left button as held.
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 2), QPointF(edit.mapToGlobal(QPoint(45, 32))),
                   Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&edit, &move);
  QTest::mouseRelease(&edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, 2));
  EXPECT_EQ(edit.pos(), before + QPoint(40, 30));

  const QPoint low(5, edit.height() - 2);
  QTest::mousePress(&edit, Qt::LeftButton, Qt::NoModifier, low);
  // The event keeps the global point computed before the first drag. A drag begun near the bottom
  // edge would therefore shift the popup, so an unchanged position shows that the press there
  // started none.
  QApplication::sendEvent(&edit, &move);
  EXPECT_EQ(edit.pos(), before + QPoint(40, 30));
}


// The popup is cut to a rounded rectangle that leaves the first column out:
// the middle and the edges' middles are in, the corners and column 0 out,
// after each resize.
// The style gives the editor and both date fields their sheets, and the
// corner radius the next cut of the popup uses.
TEST_F(DateRangeEditTest, TheStyleSetsTheSheetsAndTheCornerRadius) {
  const QHash<QString, QString> styles{{"DateRangeEditor", "QDialog { color: #123456; }"},
                                       {"DateRangeEditField", "QDateEdit { color: #654321; }"}};
  const QSize size(300, 200);
  for (const int radius : {0, 30}) {
    SCOPED_TRACE(radius);
    edit.applyStyles(styles, radius);
    EXPECT_EQ(edit.styleSheet(), styles.value("DateRangeEditor"));
    EXPECT_EQ(start()->styleSheet(), styles.value("DateRangeEditField"));
    EXPECT_EQ(end()->styleSheet(), styles.value("DateRangeEditField"));
    // resize() is held to the minimum size, so the minimum is lifted first. The resize event is
    // sent by hand because Qt puts it off for a hidden widget until it is shown, and the mask
    // would not be cut yet.
    edit.setMinimumSize(0, 0);
    edit.resize(size);
    QResizeEvent resized(size, QSize());
    QApplication::sendEvent(&edit, &resized);
    // With radius 0 the corner is square and keeps (5, 5). With radius 30 the arc's centre is near
    // (31, 30), about 36 pixels from that point, so it falls outside.
    EXPECT_EQ(edit.mask().contains(QPoint(5, 5)), radius == 0);
  }
}

TEST_F(DateRangeEditTest, ThePopupIsCutToARoundedShapeOfItsSize) {
  for (const QSize size : {QSize(320, 220), QSize(260, 300)}) {
    SCOPED_TRACE(size.width());
    edit.setMinimumSize(0, 0);
    edit.resize(size);
    QResizeEvent resized(size, QSize());
    QApplication::sendEvent(&edit, &resized);
    const QRegion mask = edit.mask();
    const int w = edit.width(), h = edit.height();
    // mask() is an empty region when none has been set, and the checks for excluded points would
    // then pass for the wrong reason.
    ASSERT_FALSE(mask.isEmpty());
    EXPECT_TRUE(mask.contains(QPoint(w / 2, h / 2)));
    EXPECT_TRUE(mask.contains(QPoint(1, h / 2)));
    EXPECT_FALSE(mask.contains(QPoint(0, h / 2)));
    EXPECT_TRUE(mask.contains(QPoint(w - 1, h / 2)));
    EXPECT_TRUE(mask.contains(QPoint(w / 2, 0)));
    EXPECT_TRUE(mask.contains(QPoint(w / 2, h - 1)));
    for (const QPoint corner : {QPoint(1, 0), QPoint(w - 1, 0), QPoint(1, h - 1), QPoint(w - 1, h - 1)})
      EXPECT_FALSE(mask.contains(corner)) << corner.x() << "," << corner.y();
    // The bounds start at column 1 and reach the right and bottom edges: a 320 by 220 popup keeps
    // columns 1 to 319 and rows 0 to 219.
    EXPECT_EQ(mask.boundingRect(), QRect(1, 0, w - 1, h));
  }
}

}  // namespace
