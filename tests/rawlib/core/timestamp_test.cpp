// The capture time read from a date text, forwards and stored reversed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rawlib/corvid.h"
#include "tests/support/time_zone.h"

namespace rawlib_timestamp_test {
namespace {

TEST(Timestamp, DateTextsForwardsAndReversed) {
  const kmo::test::FixedTimeZone utc;
  const struct {
    const char* what;
    std::string bytes;
    int reversed;
    long long stamp;  // 0: the earlier value stays
  } cases[] = {
      {"forwards", "2005:07:16 18:14:30", 0, 1121537670},
      {"reversed", "03:41:81 61:70:5002", 1, 1121537670},
      {"forwards with more after", "2005:07:16 18:14:31 and more", 0, 1121537671},
      {"eighteen characters", "2005:07:16 18:14:3", 0, 0},
      {"reversed, eighteen characters", "3:41:81 61:70:5002", 1, 0},
      {"five numbers", "2005:07:16 18:14   ", 0, 0},
      {"before 1970", "1969:12:31 23:59:59", 0, 0},
      {"the first second", "1970:01:01 00:00:01", 0, 1},
      {"the zero second", "1970:01:01 00:00:00", 0, 0},
      {"month and day counted from one", "2000:01:01 00:00:00", 0, 946684800},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<unsigned char> b(k.bytes.begin(), k.bytes.end());
    Corvid_buffer_datastream s(b.data(), b.size());
    Corvid c(2);
    c.internal_data.input = &s;
    c.imgdata.exposure.timestamp = 7;
    c.get_timestamp(k.reversed);
    EXPECT_EQ(c.imgdata.exposure.timestamp, k.stamp ? k.stamp : 7);
    EXPECT_EQ(s.tell(), (long long)std::min<size_t>(19, b.size()));
    c.internal_data.input = nullptr;
  }
}

}  // namespace
}  // namespace rawlib_timestamp_test
