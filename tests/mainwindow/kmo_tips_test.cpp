/*
 * Checks the tips window through its widgets and its closing signal: what the constructor's
 * arguments become, and how often an end is reported.
 */
#include "mainwindow/kmo_tips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

TEST(Tips, HidingOrClosingReportsClosing) {
  KMO_Tips tips(true, 4, 0, "QComboBox { color: red; }", nullptr);
  EXPECT_TRUE(tips.startupBox->isChecked());
  EXPECT_EQ(tips.startTip, 4);
  EXPECT_TRUE(tips.dialogStyle.isEmpty()) << "the style is kept only with a dialog font size";
  QSignalSpy closing(&tips, &KMO_Tips::closing);
  tips.show();
  tips.closeButton->click();
  EXPECT_FALSE(tips.isVisible());
  EXPECT_EQ(closing.count(), 1);
  tips.show();
  tips.close();
  // The button's click gave one report and close() adds two, 1 + 2 = 3, so a receiver must cope
  // with repeated signals.
  EXPECT_EQ(closing.count(), 3) << "closing reports both the close and the hide";
}

TEST(Tips, DialogStyleAppliesToTheControlsWhenShown) {
  const QString style = "QComboBox { color: red; }";
  KMO_Tips tips(false, 0, 12, style, nullptr);
  EXPECT_FALSE(tips.startupBox->isChecked());
  tips.show();
  EXPECT_EQ(tips.tipList->styleSheet(), style);
  EXPECT_EQ(tips.startupBox->styleSheet(), style);
  // The style goes to chosen controls, not to the whole window.
  EXPECT_TRUE(tips.prevButton->styleSheet().isEmpty());
}

}  // namespace
