// The white level the library sets after the old generation decoded a
// file: lossy DNGs (whose frames come out scaled to 16 bits) and Sony's
// own format take theirs, every other loader keeps the one rawspeed gave.
#include <gtest/gtest.h>

#include <memory>

#include "rawlib/core/corvid_class.h"

namespace rawlib_rawspeed_bridge_fixes_test {

namespace {

TEST(RawspeedBridgeFixes, WhiteLevelAfterTheOldGenerationByLoader) {
  const struct {
    Corvid::loader_fn loader;
    unsigned want;  // 0: kept
  } cases[] = {
      {&Corvid::lossy_dng_load_raw, 0xFFFF}, {&Corvid::sony_load_raw, 0x3FF0},
      {&Corvid::phase_one_load_raw_c, 0},    {&Corvid::packed_load_raw, 0},
      {nullptr, 0},
  };
  auto c = std::make_unique<Corvid>();
  for (const auto& k : cases) {
    SCOPED_TRACE(int(Corvid::loader_id_of(k.loader)));
    c->load_raw = k.loader;
    c->imgdata.color.maximum = 4095;
    c->fix_after_rawspeed();
    EXPECT_EQ(c->imgdata.color.maximum, k.want ? k.want : 4095u);
  }
}

}  // namespace

}  // namespace rawlib_rawspeed_bridge_fixes_test
