// The capture time read from a date text, forwards and stored reversed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "rawlib/corvid.h"
#include "tests/support/rawlib/identify_fixture.h"
#include "tests/support/time_zone.h"

namespace rawlib_timestamp_test {
namespace {

// Each case calls get_timestamp directly on an in-memory stream, so no file has to be identified.
// The reversed text holds the same 19 characters back to front, so both orders must give
// 1121537670.
TEST(Timestamp, DateTextsForwardsAndReversed) {
  // The expected stamps are UTC seconds, so the zone must be fixed before a text is converted.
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
    // The 7 is a marker no case expects as a stamp, so a refused text shows as 7, even where the
    // text itself stands for second 0.
    c.imgdata.exposure.timestamp = 7;
    c.get_timestamp(k.reversed);
    EXPECT_EQ(c.imgdata.exposure.timestamp, k.stamp ? k.stamp : 7);
    // Just 19 characters are consumed: the text with more after it stops at 19, the
    // eighteen-character one at 18.
    EXPECT_EQ(s.tell(), (long long)std::min<size_t>(19, b.size()));
    // The stream is a local of this scope, so c lets go of it before being destroyed.
    c.internal_data.input = nullptr;
  }
}

// Local times in summer: the zone's own offset then (two hours east of
// UTC here), whichever container gives the text.
TEST(Timestamp, SummerTimesTakeTheZonesSummerOffset) {
  // Standard time is UTC+1; summer time, UTC+2, runs from the last Sunday of March to the last
  // Sunday of October.
  const kmo::test::FixedTimeZone cest("CET-1CEST,M3.5.0,M10.5.0/3");
  const long long summer = 1121537670 - 7200;  // 2005-07-16 18:14:30 there
  {
    const std::string text = "2005:07:16 18:14:30";
    std::vector<unsigned char> b(text.begin(), text.end());
    Corvid_buffer_datastream s(b.data(), b.size());
    Corvid c(2);
    c.internal_data.input = &s;
    c.get_timestamp(0);
    EXPECT_EQ(c.imgdata.exposure.timestamp, summer);
    c.internal_data.input = nullptr;
  }
  // Runs the whole identification on the header, padded with zeros to 4096 bytes.
  auto identified = [](const std::string& head) {
    std::vector<uint8_t> b(head.begin(), head.end());
    b.resize(4096, 0);
    kmo::test::Identified id(b);
    return id->imgdata.exposure.timestamp;
  };
  EXPECT_EQ(identified("DSC-Image\nDAT=16.07.2005\nTIM=18:14:30\nX  =64\nY  =48\nEOHD\n"), summer);
  std::string riff = "RIFF";
  const std::string idit = "Sat Jul 16 18:14:30 2005\n";
  auto le32 = [](std::string& s, uint32_t v) {
    for (int k = 0; k < 4; k++) s.push_back(char(v >> (8 * k)));
  };
  // The RIFF size counts what follows it: 4 for the form type, 8 for the IDIT chunk's header, 25
  // for its text, 37 in all.
  le32(riff, uint32_t(4 + 8 + idit.size()));
  riff += "AVI IDIT";
  le32(riff, uint32_t(idit.size()));
  riff += idit;
  EXPECT_EQ(identified(riff), summer);
}

}  // namespace
}  // namespace rawlib_timestamp_test
