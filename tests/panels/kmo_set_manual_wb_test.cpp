#include "panels/kmo_set_manual_wb.h"

#include <QStackedWidget>
#include <gtest/gtest.h>

namespace {

// "ManualWBEditMode" 0 edits by temperature and tint, any larger value by
// channel; the layout hands in the clamped preference.
TEST(SetManualWB, PageFollowsTheEditMode) {
  KMO_SetManualWB manualWB({}, nullptr);
  EXPECT_EQ(manualWB.pages->currentIndex(), 1);
  const struct {
    int mode;
    int page;
  } cases[] = {{0, 0}, {1, 1}, {5, 1}, {-3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    manualWB.setEditMode(c.mode);
    EXPECT_EQ(manualWB.pages->currentIndex(), c.page);
  }
}

}  // namespace
