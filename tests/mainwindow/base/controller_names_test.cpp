// The names the logs and test traces give the objects that answer commands.
#include <gtest/gtest.h>

#include "mainwindow/base/kmo_controller_id.h"

namespace {

TEST(ControllerNames, EveryControllerHasItsOwnName) {
  const char* const expected[] = {"window",  "opening",    "display",      "windows",     "culling",
                                  "file operations", "folders", "thumbnails", "browse modes", "preferences",
                                  "help",    "layout",     "lifecycle"};
  // The count is asserted before the loop because a longer enum would make the loop read past the
  // end of expected.
  ASSERT_EQ(kControllerCount, sizeof expected / sizeof expected[0]);
  for (std::size_t i = 0; i < kControllerCount; ++i)
    EXPECT_STREQ(controllerName(kmo_controller_t(int(i))), expected[i]) << i;
  EXPECT_STREQ(controllerName(kmo_controller_t::Lifecycle), "lifecycle");
  // The count itself is one past the last valid value, 13 here, and -1 lies before the first. Both
  // must give the fallback text instead of an index outside the names.
  EXPECT_STREQ(controllerName(kmo_controller_t(int(kControllerCount))), "unknown");
  EXPECT_STREQ(controllerName(kmo_controller_t(-1)), "unknown");
}

}  // namespace
