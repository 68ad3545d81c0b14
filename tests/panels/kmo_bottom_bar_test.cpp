#include "panels/kmo_bottom_bar.h"

#include <QMainWindow>
#include <QMenu>
#include <QMetaObject>
#include <QStatusBar>
#include <gtest/gtest.h>

#include "app/base/kmo_prefs.h"
#include "panels/base/status_bar_items.h"
#include "panels/kmo_bb_button.h"
#include "panels/kmo_bb_combo.h"
#include "panels/kmo_bb_container.h"
#include "panels/kmo_bb_fixed_text_button.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "panels/kmo_bb_two_width_label.h"
#include "panels/kmo_bb_variable_text_button.h"
#include "tests/support/log_capture.h"
#include "tests/support/qt_gtest_printers.h"

namespace {

class BottomBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(3000, 400);
    makeStatusBar(bb, window.statusBar(), &window, env);
  }

  QMainWindow window;
  KMO_Prefs prefs;
  QHash<QString, QString> style;
  QString menuStyle;
  kmo_fontinfo_t fonts;
  QHash<QString, QVariant> settings = statusBarDefaults();
  kmo_bottom_bar_env_t env{prefs, style, menuStyle, fonts, settings};
  kmo_bottom_bar_t bb;
};

// Every item is in the bar under its object name with a fixed or bounded
// width, and the buttons the window connects by name carry those signals.
TEST_F(BottomBarTest, BuildsEveryItemWithItsWidth) {
  const QVector<QWidget*> items = bb.items();
  ASSERT_EQ(items.size(), kStatusBarItemCount);
  for (const kmo_status_bar_item_t& item : _statusBarItems) {
    SCOPED_TRACE(item.name);
    QWidget* widget = window.statusBar()->findChild<QWidget*>(item.name);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(items.contains(widget));
    EXPECT_GT(widget->maximumWidth(), 0);
    EXPECT_LT(widget->maximumWidth(), QWIDGETSIZE_MAX);
  }
  for (QObject* button : {static_cast<QObject*>(bb.openFile), static_cast<QObject*>(bb.ratingButtons[0]),
                          static_cast<QObject*>(bb.channelButtons[3]), static_cast<QObject*>(bb.zoomRatio)})
    EXPECT_GE(button->metaObject()->indexOfSignal("clicked(bool)"), 0);
  EXPECT_GE(bb.exposureMinus->metaObject()->indexOfSignal("pressed()"), 0);
  EXPECT_EQ(bb.ratingButtons[0]->property("rating").toInt(), -1);
  EXPECT_FALSE(bb.ratingButtons[1]->isCheckable()) << "the clear button cannot stay checked";
  EXPECT_EQ(bb.labelButtons[5]->property("label").toInt(), 5);
  EXPECT_EQ(bb.settingsButton->menu(), bb.settingsMenu);
  EXPECT_FALSE(bb.wbPresets->isEnabled());
}

TEST_F(BottomBarTest, WidgetSizesFollowTheirSamples) {
  const QFontMetrics& bold = fonts.bottomBarBoldMetrics;
  const int m = bold.horizontalAdvance(QLatin1Char('M'));
  EXPECT_EQ(bb.viewRaw->width(), 2 * m);
  EXPECT_EQ(bb.usm->width(), 3 * m);
  EXPECT_EQ(bb.overExposure->width(), 3 * m);
  EXPECT_EQ(bb.zoomIn->width(), int(fonts.bottomBarLineHeight * 1.2) + 2);

  KMO_BB_Container group("group", &window);
  group.spacingAllowance = 3;
  for (int i = 0; i < 2; ++i) {
    auto* button = new KMO_BB_FixedTextButton("E", QString(), false, true, &group);
    button->setFixedWidth(20);
    button->hide();
    group.layout->addWidget(button);
  }
  group.recalcWidth(0);
  EXPECT_EQ(group.width(), 20 + 20 + 3 * 3 + 4);
  EXPECT_EQ(group.property("fixed_width").toInt(), 53);
  group.recalcSelected(0);
  EXPECT_EQ(group.width(), 3 + 4);

  setWBButtonWidth(bb, 2, 2, fonts);
  EXPECT_EQ(bb.wbTuneButton->sampleText, "9999K/-273") << "fewer than 3 channels change nothing";
  setWBButtonWidth(bb, 2, 4, fonts);
  EXPECT_EQ(bb.wbTuneButton->sampleText, "1.00 1.00 1.00 1.00");
}

// Forced items first, then the if-fits items in table order while they fit.
TEST_F(BottomBarTest, FittingShowsForcedItemsThenWhatFits) {
  window.show();
  setStatusBarVisibility(bb, settings, false, fonts.bottomBarBoldMetrics, false);
  for (const kmo_status_bar_item_t& item : _statusBarItems) {
    SCOPED_TRACE(item.name);
    QWidget* widget = window.statusBar()->findChild<QWidget*>(item.name);
    EXPECT_EQ(widget->isVisible(), item.defaultMode != 0) << "a wide bar fits every item its mode allows";
  }

  settings["sb_ratingControl"] = 2;
  setStatusBarVisibility(bb, settings, false, fonts.bottomBarBoldMetrics, false);
  EXPECT_FALSE(bb.ratingControl->isVisible()) << "rating buttons need XMP";
  setStatusBarVisibility(bb, settings, true, fonts.bottomBarBoldMetrics, false);
  EXPECT_TRUE(bb.ratingControl->isVisible());

  window.resize(39, 400);
  window.statusBar()->setFixedWidth(39);
  setStatusBarVisibility(bb, settings, true, fonts.bottomBarBoldMetrics, false);
  EXPECT_TRUE(bb.ratingControl->isVisible()) << "a bar under 40 pixels keeps what it shows";
}

TEST_F(BottomBarTest, ClearingTakesEveryItemOut) {
  window.show();
  clearStatusBar(bb);
  for (QWidget* item : bb.items())
    EXPECT_FALSE(item->isVisible());
  EXPECT_FALSE(bb.stretch->isVisible());
}

TEST_F(BottomBarTest, SharpeningButtonFollowsThePreferencesWithoutAScene) {
  QAction sharpening("ScreenSharpening", nullptr);
  sharpening.setCheckable(true);
  prefs.ints["OnScreenUSMEnable"] = 1;
  prefs.ints["OnScreenUSMMode"] = 1;
  setupProcButtons(bb, env, &sharpening);
  EXPECT_TRUE(bb.usm->isChecked());
  EXPECT_TRUE(sharpening.isChecked());
  prefs.ints["OnScreenUSMMode"] = 0;
  setupProcButtons(bb, env, &sharpening);
  EXPECT_FALSE(bb.usm->isChecked());
}

// The colour and focus-peaking buttons take the small-button template with
// all seven places filled; with no template they keep the default look and
// nothing is logged.
TEST_F(BottomBarTest, SmallButtonsTakeTheFilledTemplateOrNone) {
  LogCapture log;
  setStatusBarStyles(bb, env);
  EXPECT_TRUE(bb.channelButtons[0]->styleSheet().isEmpty());
  EXPECT_TRUE(bb.focusPeakEdges->styleSheet().isEmpty());

  style["smallButtonStyle"] = "a:%1 b:%2 c:%3 d:%4 e:%5 m:%6 f:%7";
  style["active_button_bg"] = "#888888";
  style["checked_button_bg"] = "#909090";
  style["disabled_button_bg"] = "#404040";
  prefs.ints["FP_EdgeColor"] = 4;
  setStatusBarStyles(bb, env);
  const QString tail = QString(" d:#909090 e:#404040 m:2 f:%1").arg(fonts.bottomBarFontSize);
  EXPECT_EQ(bb.channelButtons[2]->styleSheet(), "a:black b:#888888 c:blue" + tail);
  EXPECT_EQ(bb.focusPeakEdges->styleSheet(), "a:black b:#888888 c:#ff00ff" + tail);
  EXPECT_FALSE(LogCapture::contains("QString::arg")) << LogCapture::lines().join('\n').toStdString();
}

}  // namespace
