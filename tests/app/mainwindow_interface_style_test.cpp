// A live interface preview restyles the panels' own parts, not only their
// dock frames: the histogram's and the statistics panel's channel colours,
// the statistics table, the rating panel's buttons and the manual
// white-balance dialog, all from the previewed theme.
#include <QColor>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QStatusBar>
#include <gtest/gtest.h>

#include "folders/kmo_dirview.h"
#include "folders/kmo_folders.h"
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/layout_controller.h"
#include "panels/kmo_bb_container.h"
#include "panels/kmo_bb_fixed_text_button.h"
#include "panels/kmo_bb_variable_text_button.h"
#include "panels/kmo_bottom_bar.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_set_manual_wb.h"
#include "panels/kmo_stats_view.h"
#include "panels/kmo_stats_window.h"
#include "prefs/control/prefs_controller.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_gui.h"

namespace {

TEST(KMO_MainWindowStyle, APreviewRestylesThePanelsOwnParts) {
  KMO_MainWindow window;
  ASSERT_NE(window.gui().histogramWindow, nullptr);
  ASSERT_NE(window.gui().statsWindow, nullptr);
  ASSERT_NE(window.gui().xmpWindow, nullptr);
  ASSERT_NE(window.gui().manualWBDialog, nullptr);
  window.stateForTest().prefs.ints[pref_key::InterfaceColor] = 1;

  // Background 210, contrast 5, interface colour 5: a light grey of 210.
  window.prefsController()->changeInterface({210, 5, 5});
  const QHash<QString, QString> info = window.root().style.infoStyleTable;
  const QColor light(210, 210, 210);
  EXPECT_EQ(window.gui().histogramWindow->colorMap.value('F'), light);
  EXPECT_EQ(window.gui().statsWindow->colorMap.value('F'), light);
  // No statistics are shown: the table wears the new theme's dimmed sheet.
  EXPECT_EQ(window.gui().statsWindow->statsView->shownSheet(), info.value("statsTableDim"));
  EXPECT_EQ(window.gui().xmpWindow->ratingButtons.at(2)->styleSheet(), info.value("st_xmpRatingButtonStyle"));
  const QString size = QString::number(window.stateForTest().fonts.bottomBarFontSize);
  EXPECT_EQ(window.gui().manualWBDialog->styleSheet(),
            QString(info.value("DialogdialogStyle")).replace("%1", size).replace("%2", "6"));
  EXPECT_EQ(window.gui().manualWBDialog->temperatureSpin->styleSheet(),
            QString(info.value("DialogspinboxStyle")).replace("%1", size));
  EXPECT_EQ(window.prefs().ints.value(pref_key::InterfaceColor), 1) << "a preview keeps no value";

  // Back to a dark interface: the colours follow again.
  window.prefsController()->changeInterface({32, 5, 1});
  EXPECT_EQ(window.gui().histogramWindow->colorMap.value('F'), QColor(32, 32, 32));
  EXPECT_EQ(window.gui().statsWindow->statsView->shownSheet(),
            window.root().style.infoStyleTable.value("statsTableDim"));
  EXPECT_NE(window.root().style.infoStyleTable.value("statsTableDim"), info.value("statsTableDim"));
  window.close();
}

}  // namespace

namespace {

// The bottom bar takes a previewed theme's colours too, and the focus
// peaking buttons the marker colours the preferences name.
TEST(KMO_MainWindowStyle, ThePreviewAndTheMarkerColoursReachTheBottomBar) {
  KMO_MainWindow window;
  ASSERT_NE(window.gui().bottomBar.bar, nullptr);
  window.stateForTest().prefs.ints[pref_key::InterfaceColor] = 1;
  const QString before = window.gui().bottomBar.bar->styleSheet();
  window.prefsController()->changeInterface({210, 5, 5});
  const QString colour = window.root().style.styleTable.value(QStringLiteral("statusbar_color"));
  ASSERT_FALSE(colour.isEmpty());
  EXPECT_TRUE(window.gui().bottomBar.bar->styleSheet().contains(QStringLiteral("background-color: ") + colour))
      << window.gui().bottomBar.bar->styleSheet().toStdString();
  EXPECT_NE(window.gui().bottomBar.bar->styleSheet(), before);

  ASSERT_TRUE(window.gui().bottomBar.focusPeakEdges && window.gui().bottomBar.focusPeakDetails);
  KMO_Prefs& prefs = window.stateForTest().prefs;
  prefs.ints[pref_key::FP_EdgeColor] = 1;
  prefs.ints[pref_key::FP_DetailColor] = 1;
  window.layoutController()->setProcButtonsStyle();
  const QString edges = window.gui().bottomBar.focusPeakEdges->styleSheet();
  EXPECT_EQ(window.gui().bottomBar.focusPeakDetails->styleSheet(), edges) << "one marker colour";
  prefs.ints[pref_key::FP_DetailColor] = 4;
  window.layoutController()->setProcButtonsStyle();
  EXPECT_EQ(window.gui().bottomBar.focusPeakEdges->styleSheet(), edges);
  EXPECT_NE(window.gui().bottomBar.focusPeakDetails->styleSheet(), edges);
}

// The bar's restyle, spacing and white-balance width reach the window's
// bar through the layout controller: the bar's height for each font step,
// each group's allowance, the balance button's widest text for each mode.
TEST(KMO_MainWindowStyle, TheBarsStyleSpacingAndBalanceWidthReachTheBar) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  const kmo_bottom_bar_t& bb = window.gui().bottomBar;
  ASSERT_TRUE(bb.bar && bb.rawJpegSelector && bb.oeueControl && bb.wbTuneButton);
  KMO_Prefs& prefs = window.stateForTest().prefs;
  for (const auto& [step, height] : {std::make_pair(0, 36), std::make_pair(2, 43), std::make_pair(1, 39)}) {
    SCOPED_TRACE(step);
    prefs.ints[pref_key::BottomBarFont] = step;
    window.layoutController()->setStatusBarStyles();
    EXPECT_EQ(bb.bar->maximumHeight(), height);
  }
  for (const int spacing : {6, 9}) {
    SCOPED_TRACE(spacing);
    window.layoutController()->setStatusBarSpacing(spacing);
    EXPECT_EQ(bb.rawJpegSelector->spacingAllowance, spacing / 2);
    EXPECT_EQ(bb.oeueControl->spacingAllowance, spacing);
  }
  const struct {
    int mode, channels;
    const char* sample;
  } balances[] = {
      {0, 3, "9999K/-273"},          {1, 4, "1999mrD/-273"},          {2, 3, "1.00 1.00 1.00"},
      {2, 4, "1.00 1.00 1.00 1.00"}, {3, 3, "+1.00 1.00 +1.00"},      {3, 4, "+1.00 1.00 +1.00 1.00"},
      {1, 2, "+1.00 1.00 +1.00 1.00"},  // fewer than three channels keep the width
  };
  for (const auto& b : balances) {
    SCOPED_TRACE(testing::Message() << b.mode << " " << b.channels);
    window.layoutController()->setWBButtonWidth(b.mode, b.channels);
    EXPECT_EQ(bb.wbTuneButton->sampleText, QLatin1String(b.sample));
  }
}

}  // namespace

// The folder tree is sized by the panel font from the start: its icons are a
// side bar line high plus two pixels and it indents one and a half "M"s.
TEST(KMO_MainWindowStyle, TheFolderTreeFollowsThePanelFontFromTheStart) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  KMO_Folders* folders = window.gui().foldersWindow;
  ASSERT_TRUE(folders && folders->view);
  const kmo_fontinfo_t& fonts = window.stateForTest().fonts;
  ASSERT_GT(fonts.sideBarLineHeight, 0);
  const int h = fonts.sideBarLineHeight + 2;
  EXPECT_EQ(folders->view->iconSize(), QSize(h, h));
  EXPECT_EQ(folders->view->indentation(), fonts.sideBarMetrics.horizontalAdvance(QLatin1Char('M')) * 3 / 2);
}
