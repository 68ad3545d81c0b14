#include "render/base/mip_chain.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace {

uint8_t average(int a, int b) {
  return static_cast<uint8_t>((a + b + 1) >> 1);
}

TEST(MipChain, BuildableEdgesAndTheirBytes) {
  const struct {
    int edge;
    bool buildable;
    size_t bytes;
  } cases[] = {
      {0, false, 0},
      {1, false, 0},
      {2, true, 4},
      {3, false, 0},
      {4, true, 20},
      {96, false, 0},
      {1024, true,
       4 * (512 * 512 + 256 * 256 + 128 * 128 + 64 * 64 + 32 * 32 + 16 * 16 + 8 * 8 + 4 * 4 + 2 * 2 + 1)}};
  for (const auto& c : cases) {
    EXPECT_EQ(kmo_mipChainBuildable(c.edge), c.buildable) << c.edge;
    if (c.buildable) EXPECT_EQ(kmo_mipChainBytes(c.edge), c.bytes) << c.edge;
  }
}

// Each texel averages its row pairs first, rounding up at every step: the
// two orders and the plain rounded mean of four differ on these.
TEST(MipChain, AveragesTheLeftAndRightTexelsOfEachRowThenTheRows) {
  const struct {
    uint8_t topLeft, topRight, bottomLeft, bottomRight, expected;
  } cases[] = {
      {0, 2, 1, 1, 1}, {8, 155, 218, 184, 142}, {255, 254, 254, 254, 255}, {0, 0, 0, 1, 1}, {0, 0, 0, 0, 0}};
  for (const auto& c : cases) {
    std::vector<uint8_t> level0(16);
    for (int channel = 0; channel < 4; ++channel) {
      level0[size_t(channel)] = c.topLeft;
      level0[size_t(4 + channel)] = c.topRight;
      level0[size_t(8 + channel)] = c.bottomLeft;
      level0[size_t(12 + channel)] = c.bottomRight;
    }
    std::vector<uint8_t> chain(kmo_mipChainBytes(2));
    kmo_buildMipChain(level0.data(), 2, chain.data());
    EXPECT_EQ(chain, std::vector<uint8_t>(4, c.expected)) << int(c.topLeft) << " " << int(c.topRight) << " / "
                                                          << int(c.bottomLeft) << " " << int(c.bottomRight);
  }
}

// Wide levels go four texels at a time; every level of a random tile must
// equal the texel-by-texel rule.
TEST(MipChain, EveryLevelFollowsTheRuleTexelByTexel) {
  const int edge = 64;
  std::mt19937 random(7);
  std::vector<uint8_t> level(size_t(edge) * edge * 4);
  for (uint8_t& v : level) v = static_cast<uint8_t>(random());
  std::vector<uint8_t> chain(kmo_mipChainBytes(edge));
  kmo_buildMipChain(level.data(), edge, chain.data());

  size_t offset = 0;
  for (int e = edge / 2; e >= 1; e /= 2) {
    SCOPED_TRACE(e);
    const int above = e * 2;
    std::vector<uint8_t> expected(size_t(e) * e * 4);
    for (int y = 0; y < e; ++y)
      for (int x = 0; x < e; ++x)
        for (int c = 0; c < 4; ++c) {
          auto at = [&](int xx, int yy) { return level[(size_t(yy) * above + xx) * 4 + c]; };
          expected[(size_t(y) * e + x) * 4 + c] =
              average(average(at(2 * x, 2 * y), at(2 * x + 1, 2 * y)),
                      average(at(2 * x, 2 * y + 1), at(2 * x + 1, 2 * y + 1)));
        }
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), chain.begin() + long(offset)));
    offset += expected.size();
    level = expected;
  }
  EXPECT_EQ(offset, chain.size());
}

}  // namespace

// The chains' memory is kept from one upload to the next up to its bound,
// and a larger block is given back when its upload ends.
TEST(MipChain, MemoryIsKeptBetweenUploadsUpToItsBound) {
  mip_chain_memory_t memory;
  const size_t chains = 24 * kmo_mipChainBytes(1024);
  uint8_t* first = memory.take(chains);
  ASSERT_NE(first, nullptr);
  memory.release();
  EXPECT_EQ(memory.take(chains), first);
  EXPECT_EQ(memory.take(chains / 2), first);
  memory.release();
  EXPECT_EQ(memory.held(), chains);

  const size_t large = mip_chain_memory_t::kKeptBytes + 1;
  uint8_t* grown = memory.take(large);
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(memory.held(), large);
  grown[large - 1] = 1;
  memory.release();
  EXPECT_EQ(memory.held(), 0u);
  EXPECT_NE(memory.take(chains), nullptr);
  EXPECT_EQ(memory.held(), chains);

  // A block of just the bound is still kept.
  ASSERT_NE(memory.take(mip_chain_memory_t::kKeptBytes), nullptr);
  memory.release();
  EXPECT_EQ(memory.held(), mip_chain_memory_t::kKeptBytes);

  // The bound is 128 MiB: a block one byte above it goes back, one of just
  // 128 MiB stays.
  const size_t bound = size_t(128) << 20;
  for (const auto& [bytes, kept] : {std::pair{bound + 1, false}, std::pair{bound, true}}) {
    SCOPED_TRACE(bytes);
    mip_chain_memory_t fresh;
    ASSERT_NE(fresh.take(bytes), nullptr);
    fresh.release();
    EXPECT_EQ(fresh.held(), kept ? bytes : 0u);
  }
}
