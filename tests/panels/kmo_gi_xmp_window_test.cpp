#include "panels/kmo_gi_xmp_window.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
