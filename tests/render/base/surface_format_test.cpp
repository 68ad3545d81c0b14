/*
 * Checks that the legacy flag picks OpenGL version and profile, while double buffering and a swap
 * interval of 0, which does not wait for the vertical refresh, hold for both.
 */
#include "render/base/surface_format.h"

#include <gtest/gtest.h>

namespace {

TEST(SurfaceFormat, LegacyAsksForA21CompatibilityContextElseA33CoreOne) {
  const QSurfaceFormat legacy = kmo_surfaceFormat(true);
  EXPECT_EQ(legacy.version(), qMakePair(2, 1));
  EXPECT_EQ(legacy.profile(), QSurfaceFormat::CompatibilityProfile);
  const QSurfaceFormat core = kmo_surfaceFormat(false);
  EXPECT_EQ(core.version(), qMakePair(3, 3));
  EXPECT_EQ(core.profile(), QSurfaceFormat::CoreProfile);
  for (const QSurfaceFormat& format : {legacy, core}) {
    EXPECT_EQ(format.swapInterval(), 0);
    EXPECT_EQ(format.swapBehavior(), QSurfaceFormat::DoubleBuffer);
  }
}

}  // namespace
