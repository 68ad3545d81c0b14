#include "panels/kmo_gi_xmp_window.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <string>

#include "panels/kmo_dblc_label.h"
#include "tests/panels/panel_test_fixture.h"

namespace {

TEST(GiXmpWindow, LabelColoursClampTheLabelNumber) {
  struct Case {
    int label;
    int row;
    const char* pill;
  } cases[] = {{-3, 0, "#808080"}, {0, 0, "#808080"}, {1, 1, "#A02020"}, {2, 2, "#B0B020"},
               {3, 3, "#30B030"},  {4, 4, "#20A0A0"}, {5, 5, "#A020A0"}, {9, 5, "#A020A0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const kmo_label_colors_t& row = KMO_GI_XMPWindow::getLabelColors(c.label);
    EXPECT_EQ(row.label, c.row);
    EXPECT_EQ(std::string(row.colors[3]), c.pill);
  }
  EXPECT_EQ(std::string(KMO_GI_XMPWindow::getLabelColors(1).colors[0]), "#804040");
  EXPECT_EQ(std::string(KMO_GI_XMPWindow::getLabelColors(1).name), "Select");
}

using GiXmpWindowTest = PanelTest;

TEST_F(GiXmpWindowTest, XmpButtonsReportTheUsersChoice) {
  KMO_GI_XMPWindow xmp(style, fonts, &action, {}, true, false, 1, 3, &window);
  QSignalSpy ratings(&xmp, &KMO_GI_XMPWindow::ratingChanged);
  QSignalSpy labels(&xmp, &KMO_GI_XMPWindow::labelChanged);
  xmp.setRating(3, false);
  EXPECT_EQ(xmp.getRating(), 3);
  xmp.ratingButtons[0]->click();  // reject
  EXPECT_EQ(xmp.getRating(), -1);
  xmp.labelButtons[2]->click();
  EXPECT_EQ(xmp.getLabel(), 2);
  ASSERT_EQ(ratings.count(), 1);
  EXPECT_EQ(ratings.at(0).at(0).toInt(), -1);
  ASSERT_EQ(labels.count(), 1);
  EXPECT_EQ(labels.at(0).at(0).toInt(), 2);

  xmp.setToolTipsAndRatingButton(false, false, {});  // the reject button goes: the rating clears
  EXPECT_EQ(xmp.getRating(), 0);
  EXPECT_EQ(ratings.last().at(0).toInt(), 0);

  xmp.restoreMoveAfter(true, 1);
  EXPECT_TRUE(xmp.moveAfterActions[2]->isChecked());
  xmp.restoreMoveAfter(false, 1);
  EXPECT_TRUE(xmp.moveAfterActions[0]->isChecked());
  EXPECT_FALSE(xmp.moveAfterActions[2]->isChecked());

  xmp.setTitleLines(7);
  EXPECT_EQ(xmp.titlHeight(), 3);
  xmp.setDescriptionLines(0);
  EXPECT_EQ(xmp.descHeight(), 0);
  EXPECT_TRUE(xmp.descriptionLine->isHidden());
}

}  // namespace
