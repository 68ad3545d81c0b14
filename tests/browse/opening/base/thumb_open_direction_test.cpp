// The prefetch direction of a file opened from a thumbnail view, and how far
// the prefetch reaches with a paging streak.
#include "browse/opening/base/thumb_open_direction.h"

#include <gtest/gtest.h>

#include <QHash>
#include <climits>

#include "browse/opening/base/kmo_settings_port.h"
#include "vocab/pref_keys.h"

namespace {

// Settings held in a map: a key missing from it yields the caller's default.
class Settings : public KMO_SettingsPort {
 public:
  QHash<QString, int> ints;
  int intValue(const pref_key_t& key, int def) override { return ints.value(key, def); }
  QString stringValue(const pref_key_t&) override { return {}; }
};

}  // namespace

TEST(ThumbOpenDirection, StepsPrefetchOnJumpsAroundOrNotAtAll) {
  // Within the reach, a step of one or two gives its sign and a step of four gives 0; past the
  // reach, as from 10 to 16 with reach 5, it is a random walk. An index of -1 on either side gives
  // 0.
  const struct {
    int current, next, reach, direction;
  } cases[] = {
      {10, 11, 1, 1},   {10, 9, 1, -1}, {10, 12, 5, 1},  {10, 12, 1, KMO_RANDOM_WALK_DIRECTION},
      {10, 14, 5, 0},   {10, 16, 5, KMO_RANDOM_WALK_DIRECTION},
      {10, 10, 0, 0},   {-1, 3, 5, 0},  {3, -1, 5, 0},   {0, INT_MAX, 5, KMO_RANDOM_WALK_DIRECTION},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " -> " << c.next << " reach " << c.reach);
    EXPECT_EQ(thumbOpenDirection(c.current, c.next, c.reach), c.direction);
  }
}

TEST(ThumbOpenDirection, StreakExtendsTheReachUpToItsLimitWhenExtendingIsOn) {
  Settings settings;
  settings.ints = {{"ParallelPrefetchGeneric", 2}, {"ParallelPrefetchGenericExtendTo", 6}};
  EXPECT_EQ(thumbPrefetchReach(settings, 0), 2);
  // The streak counts by its size, not its sign: 2 + 3 = 5.
  EXPECT_EQ(thumbPrefetchReach(settings, -3), 5);
  // INT_MIN has no positive int counterpart, yet the reach must still stop at 6.
  EXPECT_EQ(thumbPrefetchReach(settings, INT_MIN), 6);
  settings.ints[pref_key::ParallelPrefetchGenericExtendEnable] = 0;
  EXPECT_EQ(thumbPrefetchReach(settings, 9), 2);
  // Replacing the map also drops the 0 stored above, so extending is back at its default, on; a
  // limit of 1 does not shorten the base reach of 4.
  settings.ints = {{"ParallelPrefetchGeneric", 4}, {"ParallelPrefetchGenericExtendTo", 1}};
  EXPECT_EQ(thumbPrefetchReach(settings, 9), 4);
}

TEST(ThumbOpenDirection, OpenDelayIsClampedToTenToFiveHundredMs) {
  // A setting of 0 still waits 10 ms; it does not mean opening at once.
  const struct {
    int setting, ms;
  } cases[] = {{0, 10}, {5, 10}, {-40, 10}, {300, 300}, {1000, 500}, {INT_MAX, 500}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    EXPECT_EQ(thumbOpenDelayMs(c.setting), c.ms);
  }
}
