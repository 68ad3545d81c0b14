/*
 * Checks how stored panel visibilities are read and when the hide-all command hides a panel.
 * Visibilities come from a list under the plain key or from "oxs_" text, the list winning, and
 * fill eight slots; the hide-all rule depends on docking, position and mode.
 */
#include "panels/base/panel_state_rules.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PanelStateRulesTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QSettings settings{dir.filePath("store.ini"), QSettings::IniFormat};
};

TEST_F(PanelStateRulesTest, VisibilityTextShortListsAndEmptyItems) {
  EXPECT_TRUE(readPanelVisibilities(settings, "dockWidgetsVisibility").isEmpty());
  // Only an explicit 0 hides here: the empty third item and the four slots past the end of the
  // text read as visible.
  settings.setValue("oxs_dockWidgetsVisibility", "1;0;;1");
  const QVector<bool> flags = readPanelVisibilities(settings, "dockWidgetsVisibility");
  EXPECT_EQ(flags, (QVector<bool>{true, false, true, true, true, true, true, true}));
}

TEST_F(PanelStateRulesTest, EarlierListFormWins) {
  settings.setValue("oxs_dockWidgetsVisibility", "1;1;1");
  // The third entry is the one that differs, so it shows which form was read.
  settings.setValue("dockWidgetsVisibility", QVariantList{true, true, false});
  EXPECT_FALSE(readPanelVisibilities(settings, "dockWidgetsVisibility")[2]);
}

// All eight slots are read, the last one too; entries past them are left.
TEST_F(PanelStateRulesTest, EverySlotOfAFullListIsRead) {
  // Nine entries: the eighth must be read as hidden and the ninth dropped.
  settings.setValue("oxs_dockWidgetsVisibility", "1;1;1;1;1;1;1;0;0");
  EXPECT_EQ(readPanelVisibilities(settings, "dockWidgetsVisibility"),
            (QVector<bool>{true, true, true, true, true, true, true, false}));
  // The ninth entry is the only true one, so it would show up if it were read into a slot.
  settings.setValue("panelsShown", QVariantList{false, false, false, false, false, false, false, false, true});
  EXPECT_EQ(readPanelVisibilities(settings, "panelsShown"), QVector<bool>(8, false));
}

TEST(PanelStateRules, HideAllModesForDockedAndFloatingPanels) {
  const QRect window(100, 100, 800, 600);
  const QRect inside(150, 150, 200, 200);
  // Starts at x = 1200, past the window's right edge at 899, so the two share no pixel.
  const QRect outside(1200, 100, 200, 200);
  struct Case {
    bool floating;
    QRect geometry;
    int mode;
    bool hidden;
  };
  // For floating panels, mode 0 hides both, mode 1 only the one over the window, and mode 2
  // neither; the docked panel is hidden even in mode 2.
  const Case cases[] = {
      {false, outside, 2, true},  {true, inside, 0, true},   {true, outside, 0, true},
      {true, inside, 1, true},    {true, outside, 1, false}, {true, inside, 2, false},
      {true, outside, 2, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(hideAllHides(c.floating, c.geometry, window, c.mode), c.hidden)
        << c.floating << " " << c.geometry.x() << " mode " << c.mode;
  // The panel lies inside the area in both calls, so only the width of 9 against 10 decides.
  EXPECT_FALSE(hideAllHides(true, QRect(0, 0, 5, 5), QRect(0, 0, 9, 100), 1)) << "an area under 10 pixels wide";
  EXPECT_TRUE(hideAllHides(true, QRect(0, 0, 5, 5), QRect(0, 0, 10, 100), 1)) << "an area 10 pixels wide";
}

}  // namespace
