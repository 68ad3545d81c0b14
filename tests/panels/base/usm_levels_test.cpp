/*
 * Checks the highest and starting sharpening levels that usmLevels() derives from three integer
 * preferences.
 */
#include "panels/base/usm_levels.h"

#include <gtest/gtest.h>

#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

TEST(UsmLevels, FollowTheSharpeningPreferences) {
  // With enable 0 both levels are -1 although mode and second are 1; {1, 1, 1} gives highest 1 but
  // still starts at 0.
  const struct {
    int enable, mode, second;
    int highest, start;
  } cases[] = {{0, 1, 1, -1, -1}, {1, 0, 0, 0, -1}, {1, 1, 0, 0, 0}, {1, 1, 1, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.enable << c.mode << c.second);
    KMO_Prefs prefs;
    prefs.ints[pref_key::OnScreenUSMEnable] = c.enable;
    prefs.ints[pref_key::OnScreenUSMMode] = c.mode;
    prefs.ints[pref_key::OnScreenUSM2Enable] = c.second;
    const kmo_usm_levels_t levels = usmLevels(prefs);
    EXPECT_EQ(levels.highest, c.highest);
    EXPECT_EQ(levels.start, c.start);
  }
}

}  // namespace
