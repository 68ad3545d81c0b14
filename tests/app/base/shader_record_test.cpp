// The record of shader modes that failed on an earlier run.
#include "app/base/shader_record.h"

#include <gtest/gtest.h>

namespace {

// The mode the tests pass as the current one. A record holds the mode in its low four bits and the
// failure mask above them, so mask 0x5 for this mode is (0x5 << 4) | 2 = 0x52.
constexpr int kMode = 2;

// The stamp is judged before the mode: below kShaderRecordStamp even nibble 15 yields nothing.
// With a current stamp, nibble 15 applies its mask to the mode asked for and sets forced, while a
// foreign mode such as 3 gives mask 0.
TEST(ShaderRecord, DecodesByStampAndMode) {
  const struct {
    const char* name;
    qint32 version, record;
    unsigned mask;
    bool forced;
  } cases[] = {
      {"this mode", kShaderRecordStamp, (0x5 << 4) | kMode, 0x5, false},
      {"every mode (nibble 15)", kShaderRecordStamp, (0x9 << 4) | 15, 0x9, true},
      {"another mode", kShaderRecordStamp, (0x5 << 4) | 3, 0, false},
      {"an old stamp", kShaderRecordStamp - 1, (0x5 << 4) | kMode, 0, false},
      {"an old stamp ignores even nibble 15", 100, (0x5 << 4) | 15, 0, false},
      {"a stamp above the clamp", kShaderRecordStampMax + 7, (0x3 << 4) | kMode, 0x3, false},
      {"nothing stored", 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const shader_record_t record = decodeShaderRecord(c.version, c.record, kMode);
    EXPECT_EQ(record.mask, c.mask);
    EXPECT_EQ(record.forced, c.forced);
  }
}

TEST(ShaderRecord, RewritesUnlessForcedWhenOldOrChanged) {
  const shader_record_t forced = decodeShaderRecord(kShaderRecordStamp, (0x9 << 4) | 15, kMode);
  // A forced record is left alone whether the present mask is 0 or 0x1, so a run cannot overwrite
  // it.
  EXPECT_FALSE(shouldWriteShaderRecord(forced, 0));
  EXPECT_FALSE(shouldWriteShaderRecord(forced, 0x1));

  const shader_record_t same = decodeShaderRecord(kShaderRecordStamp, (0x5 << 4) | kMode, kMode);
  EXPECT_FALSE(shouldWriteShaderRecord(same, 0x5));
  EXPECT_TRUE(shouldWriteShaderRecord(same, 0x4));

  // Another mode's record applies nothing here and is rewritten for this mode.
  const shader_record_t other = decodeShaderRecord(kShaderRecordStamp, (0x5 << 4) | 3, kMode);
  EXPECT_TRUE(shouldWriteShaderRecord(other, 0x5));
  // The foreign record decoded to mask 0, which equals the present mask, so there is nothing to
  // write.
  EXPECT_FALSE(shouldWriteShaderRecord(other, 0));

  // An old stamp is rewritten even with no failure now.
  EXPECT_TRUE(shouldWriteShaderRecord(decodeShaderRecord(kShaderRecordStamp - 1, 0, kMode), 0));

  EXPECT_EQ(encodeShaderRecord(0x5, kMode), (0x5 << 4) | kMode);
  const shader_record_t roundTrip = decodeShaderRecord(kShaderRecordStamp, encodeShaderRecord(0x6, kMode), kMode);
  EXPECT_EQ(roundTrip.mask, 0x6u);
}

}  // namespace
