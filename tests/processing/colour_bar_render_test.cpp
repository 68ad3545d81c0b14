// The test kit's colour-bar DNGs come out of the raw road in their named
// colours, in order, so checks on a shown image can tell the bars apart.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <array>

#include "processing/raw_processor.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "vocab/kmo_prefs.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace processing_colour_bar_render_test {

namespace {

using kmo::test::ColourBarLayout;

// Red, green and blue of the rendered raw image at image pixel (x, y); a
// mosaic is rendered at half size on the processor.
std::array<int, 3> pixelAt(const KMO_RawProcessor& p, int x, int y) {
  const SubImage_sliced& s = p.images[0].sliced;
  const int div = p.identity.filters != 0 ? 2 : 1;
  x /= div;
  y /= div;
  for (int i = 0; i < s.descr.tileCount(); ++i) {
    const QRect& r = s.descr.tileRects.at(i);
    if (!r.contains(x, y)) continue;
    const quint32 v = s.planes[PLANE_RGBA].slices.at(i).row<quint32>(y - r.top())[x - r.left()];
    return {int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)};
  }
  return {-1, -1, -1};
}

// Each bar of the layout, `barWidth` image pixels wide, shows its named
// colour in the middle of row y.
void expectBars(const KMO_RawProcessor& p, const ColourBarLayout& layout, int barWidth, int y) {
  for (size_t b = 0; b < layout.bars.size(); b++) {
    SCOPED_TRACE(layout.bars[b]);
    const std::array<int, 3> px = pixelAt(p, int(b) * barWidth + barWidth / 2, y);
    const double* rgb = kmo::test::barColour(layout.bars[b])->rgb;
    for (int c = 0; c < 3; c++) {
      if (rgb[c] > 0.5)
        EXPECT_GT(px[c], 200) << c;
      else
        EXPECT_LT(px[c], 30) << c;
    }
  }
}

TEST(ColourBarRender, EachBarShowsItsColourInBothLayouts) {
  QTemporaryDir dir;
  for (bool mosaic : {false, true}) {
    SCOPED_TRACE(mosaic ? "mosaic" : "linear");
    ColourBarLayout layout;
    layout.mosaic = mosaic;
    layout.bars = {"blue", "green", "red", "white", "black"};
    layout.width = 160;
    const QString path = dir.filePath(mosaic ? "bars_mosaic.dng" : "bars.dng");
    ASSERT_TRUE(kmo::test::writeColourBarDng(path.toStdString(), layout));
    KMO_Prefs prefs;
    KMO_RawProcessor p(&prefs);
    CorvidData_wrapper raw(0, nullptr, 0, nullptr, 2.2f, nullptr);
    raw.corvidProcessFile(path, 64);
    xmp_whitebalance_t wb;
    ASSERT_EQ(p.processFile(&raw, nullptr, 0, wb, false), 0);
    ASSERT_TRUE(p.images[0].holdsData());
    EXPECT_FALSE(p.images[1].holdsData());  // no preview to fall back on
    expectBars(p, layout, 32, 32);
  }
}

// A display whose textures take at most 256 pixels a side gets slices of
// that side, and the bars still come out in place across the many tiles;
// the limit does not raise the side above its usual 1024, is held within
// 128..65536, and leaves the side alone while an image is held.
TEST(ColourBarRender, TheTileSideFollowsTheDisplaysTextureLimit) {
  QTemporaryDir dir;
  ColourBarLayout layout;
  layout.bars = {"blue", "green", "red", "white", "black"};
  layout.width = 640;
  layout.height = 300;
  const QString path = dir.filePath("wide_bars.dng");
  ASSERT_TRUE(kmo::test::writeColourBarDng(path.toStdString(), layout));
  KMO_Prefs prefs;
  KMO_RawProcessor p(&prefs);
  const struct {
    int limit, maxTileSide, slice;
  } limits[] = {{16384, 16384, 1024}, {100000, 65536, 1024}, {64, 128, 128}, {256, 256, 256}};
  for (const auto& l : limits) {
    p.setMaxTileSide(l.limit);
    EXPECT_EQ(p.maxTileSide, l.maxTileSide) << l.limit;
    EXPECT_EQ(p.sliceMemory.sliceSize, l.slice) << l.limit;
  }
  CorvidData_wrapper raw(0, nullptr, 0, nullptr, 2.2f, nullptr);
  raw.corvidProcessFile(path, 64);
  xmp_whitebalance_t wb;
  ASSERT_EQ(p.processFile(&raw, nullptr, 0, wb, false), 0);
  ASSERT_GT(p.images[0].sliced.descr.tileCount(), 1);
  expectBars(p, layout, 128, 150);
  p.setMaxTileSide(16384);
  EXPECT_EQ(p.sliceMemory.sliceSize, 256);
}

}  // namespace
}  // namespace processing_colour_bar_render_test
