#include "render/kmo_scene_shared_block.h"

#include <gtest/gtest.h>

namespace {

// The identity grid is there from the start; the monochrome grid is made at
// its first use, once, and holds the same bytes as one made directly.
TEST(SceneSharedBlock, HoldsTheIdentityGridAndMakesTheMonochromeGridOnceOnUse) {
  KMO_Scene_SharedBlock block;
  ASSERT_NE(block.colorTransform, nullptr);
  EXPECT_TRUE(block.colorTransform->bytes == transform_buf_t::identityGrid()->bytes);
  transform_buf_t* mono = block.monochromeGrid();
  ASSERT_NE(mono, nullptr);
  EXPECT_EQ(block.monochromeGrid(), mono);
  EXPECT_TRUE(mono->bytes == transform_buf_t::monochromeGrid()->bytes);
}

}  // namespace
