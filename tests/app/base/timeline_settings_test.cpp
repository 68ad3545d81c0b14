// Timeline parameters derived from the preferences.
#include "app/base/timeline_settings.h"

#include <gtest/gtest.h>

#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

// With frequency 0 a check is due once six hours have passed: 5 hours is too early, 7 hours is
// due, and a last time of 0 is long past. Frequency 1 is not due here even after 7 hours.
TEST(TimelineSettings, UpdateCheckAtStartOnlyAfterSixHours) {
  // A fixed time in seconds keeps the result independent of the clock.
  const quint64 now = 1800000000;
  const struct {
    qint32 frequency;
    quint64 last;
    bool due;
  } cases[] = {
      {0, now - 5 * 3600, false}, {0, now - 7 * 3600, true}, {0, 0, true},
      {1, now - 7 * 3600, false},  // the update timeline decides
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frequency << " " << c.last);
    KMO_Prefs prefs;
    prefs.setInt(pref_key::UpdatesCheckFrequency, c.frequency);
    EXPECT_EQ(updateCheckDue(prefs, c.last, now), c.due);
  }
}

}  // namespace
