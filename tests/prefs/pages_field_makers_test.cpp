// The pages' field makers: each field takes the range, step, decimals,
// suffix, items and style it is made with.
#include "prefs/pages/page_controls.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Makes fields through the page helpers and reads each property back from the widget. The rows mix
// negative limits, uneven steps and empty suffixes, so an argument that is dropped or swapped
// shows up. Every field must also be a child of the given parent, which then deletes it.
TEST(PageControls, EachFieldTakesWhatItIsMadeWith) {
  QWidget parent;
  const struct {
    int min, max, step;
    const char* suffix;
  } spins[] = {{0, 100, 1, ""}, {-50, 250, 5, " px"}, {16, 4096, 16, " MB"}};
  for (const auto& c : spins) {
    SCOPED_TRACE(c.suffix);
    QSpinBox* spin = prefsSpin(&parent, c.min, c.max, c.step, QString::fromLatin1(c.suffix));
    EXPECT_EQ(spin->parentWidget(), &parent);
    EXPECT_EQ(spin->minimum(), c.min);
    EXPECT_EQ(spin->maximum(), c.max);
    EXPECT_EQ(spin->singleStep(), c.step);
    EXPECT_EQ(spin->suffix(), QLatin1String(c.suffix));
  }
  // The range keeps the digits its decimals allow.
  const struct {
    double min, max, step;
    int decimals;
    const char* suffix;
  } doubles[] = {{0.05, 0.95, 0.05, 2, ""}, {-2.125, 2.125, 0.125, 3, " EV"}, {0.5, 9.5, 0.5, 1, " x"}};
  for (const auto& c : doubles) {
    SCOPED_TRACE(c.suffix);
    // The decimals must be set before the range. A new box has two decimals and rounds its limits
    // to them, so a limit of 2.125 set too early would lose its third digit.
    QDoubleSpinBox* spin = prefsDoubleSpin(&parent, c.min, c.max, c.step, c.decimals, QString::fromLatin1(c.suffix));
    EXPECT_EQ(spin->parentWidget(), &parent);
    EXPECT_EQ(spin->decimals(), c.decimals);
    EXPECT_DOUBLE_EQ(spin->minimum(), c.min);
    EXPECT_DOUBLE_EQ(spin->maximum(), c.max);
    EXPECT_DOUBLE_EQ(spin->singleStep(), c.step);
    EXPECT_EQ(spin->suffix(), QLatin1String(c.suffix));
  }
  QComboBox* combo = prefsCombo(&parent, {QStringLiteral("Off"), QStringLiteral("On"), QStringLiteral("Auto")});
  EXPECT_EQ(combo->parentWidget(), &parent);
  ASSERT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->itemText(2), QStringLiteral("Auto"));

  QLabel* styled = prefsLabel(&parent, QStringLiteral("Size"), QStringLiteral("color: red;"));
  EXPECT_EQ(styled->parentWidget(), &parent);
  EXPECT_EQ(styled->text(), QStringLiteral("Size"));
  EXPECT_EQ(styled->styleSheet(), QStringLiteral("color: red;"));
  // The parent's sheet affects how the label looks, but styleSheet() returns the label's own text,
  // which must stay empty when no style is given.
  parent.setStyleSheet(QStringLiteral("QLabel { color: blue; }"));
  EXPECT_TRUE(prefsLabel(&parent, QStringLiteral("Plain"), QString())->styleSheet().isEmpty());
}

}  // namespace
