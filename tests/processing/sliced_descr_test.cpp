#include "processing/sliced_descr.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace processing_sliced_descr_test {

namespace {

TEST(SlicedDescr, TileCountsOverlapBySixteenPixels) {
  const struct {
    int n, tiles;
  } cases[] = {{-5, 0}, {0, 0}, {1, 1}, {1024, 1}, {1025, 2}, {2032, 2}, {2033, 3}, {6000, 6}, {4000, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(sliced_descr_t::size2scount(c.n, 1024), c.tiles);
  }
}

TEST(SlicedDescr, TheLastTileOfASixMegapixelImage) {
  const sliced_descr_t d(1024, 6000, 4000, 1.0f);
  ASSERT_EQ(d.tilesX, 6);
  ASSERT_EQ(d.tilesY, 4);
  const int i = 3 * 6 + 5;
  EXPECT_EQ(d.tileRects[i], QRect(QPoint(5040, 3024), QPoint(5999, 3999)));
  EXPECT_EQ(d.innerRects[i], QRect(QPoint(8, 8), QPoint(959, 975)));
  EXPECT_EQ(d.halfInnerRects[i], QRect(QPoint(4, 4), QPoint(479, 487)));
  EXPECT_EQ(d.tileSizes[i], QSize(960, 976));
  EXPECT_EQ(d.halfTileSizes[i], QSize(480, 488));
  EXPECT_EQ(d.innerImageRects[i], QRect(QPoint(5048, 3032), QPoint(5999, 3999)));
  EXPECT_EQ(d.texCoords.size(), 6 * 24);
  EXPECT_EQ(d.originX, -3000.0);
  EXPECT_EQ(d.viewWidth, 6000.0);
}

// The first, a middle and the last tile of a 6000 x 4000 image in tiles of
// 1024, and the last of a 6001 x 4001 one, whose inner part has odd sides:
// inner parts start 8 pixels into a tile that has one before it and end 8
// before the end of a tile that has one after it; the half-size rectangles
// are those halved (rounded down), and each tile draws its inner part.
TEST(SlicedDescr, FirstMiddleAndLastTilesInFullAndHalfSize) {
  const struct {
    int width, height, index;
    QRect inner, innerImage, halfInner, halfInnerImage;
    QSize size, halfSize;
  } cases[] = {
      {6000, 4000, 0, QRect(0, 0, 1016, 1016), QRect(0, 0, 1016, 1016), QRect(0, 0, 508, 508), QRect(0, 0, 508, 508),
       QSize(1024, 1024), QSize(512, 512)},
      {6000, 4000, 6 + 1, QRect(8, 8, 1008, 1008), QRect(1016, 1016, 1008, 1008), QRect(4, 4, 504, 504),
       QRect(508, 508, 504, 504), QSize(1024, 1024), QSize(512, 512)},
      {6000, 4000, 3 * 6 + 5, QRect(8, 8, 952, 968), QRect(5048, 3032, 952, 968), QRect(4, 4, 476, 484),
       QRect(2524, 1516, 476, 484), QSize(960, 976), QSize(480, 488)},
      {6001, 4001, 3 * 6 + 5, QRect(8, 8, 953, 969), QRect(5048, 3032, 953, 969), QRect(4, 4, 476, 484),
       QRect(2524, 1516, 476, 484), QSize(961, 977), QSize(480, 488)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " tile " << c.index);
    const sliced_descr_t d(1024, c.width, c.height, 1.0f);
    const float halfW = c.width / 2.0f, halfH = c.height / 2.0f;
    EXPECT_EQ(d.innerRects[c.index], c.inner);
    EXPECT_EQ(d.innerImageRects[c.index], c.innerImage);
    EXPECT_EQ(d.halfInnerRects[c.index], c.halfInner);
    EXPECT_EQ(d.halfInnerImageRects[c.index], c.halfInnerImage);
    EXPECT_EQ(d.tileSizes[c.index], c.size);
    EXPECT_EQ(d.halfTileSizes[c.index], c.halfSize);
    // The tile's two triangles: texture corners of the inner part, scene
    // corners of it about the image's centre.
    const QVector2D tex0(c.inner.left() / 1024.0f, c.inner.top() / 1024.0f);
    const QVector2D tex1((c.inner.right() + 1) / 1024.0f, (c.inner.bottom() + 1) / 1024.0f);
    EXPECT_EQ(d.texCoords[6 * c.index], tex0);
    EXPECT_EQ(d.texCoords[6 * c.index + 5], tex1);
    EXPECT_EQ(d.vertices[6 * c.index], QVector2D(c.innerImage.left() - halfW, c.innerImage.top() - halfH));
    EXPECT_EQ(d.vertices[6 * c.index + 5],
              QVector2D(c.innerImage.right() + 1 - halfW, c.innerImage.bottom() + 1 - halfH));
  }
}

// The pixel aspect at each end of its ranges: kept strictly between 0.05
// and 20; it stretches the view's height below 0.99 and its width above
// 1.01, and leaves the view alone in between.
TEST(SlicedDescr, PixelAspectAtTheEndsOfItsRanges) {
  const struct {
    float aspect, kept;
    double viewWidth, viewHeight;
  } cases[] = {
      {0.05f, 1.0f, 100, 100},   {0.0625f, 0.0625f, 100, 1600}, {0.98f, 0.98f, 100, 100 / double(0.98f)},
      {0.99f, 0.99f, 100, 100},  {1.01f, 1.01f, 100, 100},       {1.02f, 1.02f, 100 * double(1.02f), 100},
      {19.5f, 19.5f, 1950, 100}, {20.0f, 1.0f, 100, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.aspect);
    const sliced_descr_t d(64, 100, 100, c.aspect);
    EXPECT_FLOAT_EQ(d.aspect, c.kept);
    EXPECT_DOUBLE_EQ(d.viewWidth, c.viewWidth);
    EXPECT_DOUBLE_EQ(d.viewHeight, c.viewHeight);
    EXPECT_DOUBLE_EQ(d.viewX, -c.viewWidth / 2);
    EXPECT_DOUBLE_EQ(d.viewY, -c.viewHeight / 2);
  }
}

TEST(SlicedDescr, ASmallImageIsOneTileDrawnWhole) {
  const sliced_descr_t d(1024, 700, 300, 1.0f);
  ASSERT_EQ(d.tileCount(), 1);
  EXPECT_EQ(d.innerRects[0], QRect(0, 0, 700, 300));
  EXPECT_EQ(d.texCoords[0], QVector2D(0, 0));
  EXPECT_EQ(d.texCoords[5], QVector2D(700 / 1024.0f, 300 / 1024.0f));
  EXPECT_EQ(d.vertices[0], QVector2D(-350, -150));
  EXPECT_EQ(d.vertices[5], QVector2D(350, 150));
}

TEST(SlicedDescr, PixelAspectStretchesTheViewOnlyInsideItsRange) {
  const sliced_descr_t tall(1024, 800, 600, 0.5f);
  EXPECT_EQ(tall.viewHeight, 1200.0);
  EXPECT_EQ(tall.viewY, -600.0);
  EXPECT_EQ(tall.vertices[1], QVector2D(-400, 600));  // vertex Y spacing doubled
  EXPECT_FLOAT_EQ(tall.aspect, 0.5f);
  for (float aspect : {1.005f, 25.0f}) {
    SCOPED_TRACE(aspect);
    const sliced_descr_t d(1024, 800, 600, aspect);
    EXPECT_EQ(d.viewHeight, 600.0);
    EXPECT_EQ(d.viewWidth, 800.0);
    EXPECT_EQ(d.vertices[1], QVector2D(-400, 300));
  }
  EXPECT_FLOAT_EQ(sliced_descr_t(1024, 800, 600, 25.0f).aspect, 1.0f);
  const sliced_descr_t wide(1024, 800, 600, 2.0f);
  EXPECT_EQ(wide.viewWidth, 1600.0);
  EXPECT_EQ(wide.vertices[2], QVector2D(800, -300));
}

TEST(SlicedDescr, TrimmingAndTheRotatedLayout) {
  const sliced_descr_t trimmed(0, true, 1024, 800, 600, 1.0f);
  EXPECT_EQ(trimmed.viewX, -394.0);
  EXPECT_EQ(trimmed.viewY, -296.0);
  EXPECT_EQ(trimmed.viewWidth, 788.0);
  EXPECT_EQ(trimmed.viewHeight, 592.0);
  const sliced_descr_t small(2, true, 1024, 800, 600, 1.0f);  // widths 1 and 2 never trim
  EXPECT_EQ(small.viewWidth, 800.0);
  EXPECT_FLOAT_EQ(small.angle, 0.0f);
  // The narrowest rotated sensor is three samples wide.
  const sliced_descr_t narrowest(3, false, 1024, 800, 600, 1.0f);
  EXPECT_FLOAT_EQ(narrowest.angle, 45.0f);
  EXPECT_EQ(narrowest.viewWidth, static_cast<int>(2 / 0.70710677f) - 6);
  EXPECT_EQ(narrowest.viewHeight, static_cast<int>(598 / 0.70710677f) - 4);

  const int R = 1000, H = 3000;
  const sliced_descr_t rotated(R, true, 1024, 3000, H, 1.0f);
  const int dw = static_cast<int>(999 / 0.70710677f) - 6, dh = static_cast<int>(2001 / 0.70710677f) - 4;
  EXPECT_FLOAT_EQ(rotated.angle, 45.0f);
  EXPECT_EQ(rotated.viewWidth, dw);
  EXPECT_EQ(rotated.viewHeight, dh);
  EXPECT_EQ(rotated.viewX, -dw / 2.0);
}

// Every pixel lies in exactly one inner rectangle, for any size and tile:
// sides that end exactly on a tile's last column or row and one past it
// (T, T + 1, 2T - 16, 2T - 15), then random ones.
TEST(SlicedDescr, InnerRectanglesCoverEveryPixelOnce) {
  struct Size {
    int tile, W, H;
  };
  std::vector<Size> sizes = {{64, 64, 64},   {64, 65, 64},   {64, 64, 65},   {64, 112, 112}, {64, 113, 112},
                             {64, 112, 113}, {64, 160, 161}, {64, 161, 160}, {1024, 1024, 2032},
                             {1024, 2032, 1024}, {1024, 2033, 1025}, {1024, 1025, 3040}, {1024, 3040, 3041}};
  std::mt19937 rng(2024);
  for (int round = 0; round < 50; ++round) {
    const int tile = round % 5 == 0 ? 64 : 1024;
    std::uniform_int_distribution<int> side(1, tile == 64 ? 700 : 3100);
    sizes.push_back({tile, side(rng), side(rng)});
  }
  for (const Size& size : sizes) {
    const int tile = size.tile, W = size.W, H = size.H;
    SCOPED_TRACE(testing::Message() << W << "x" << H << " tile " << tile);
    const sliced_descr_t d(tile, W, H, 1.0f);
    std::vector<quint8> seen(static_cast<size_t>(W) * H, 0);
    for (int i = 0; i < d.tileCount(); ++i) {
      const QRect r = d.innerImageRects[i];
      ASSERT_TRUE(d.tileRects[i].contains(r));
      ASSERT_EQ(r.translated(-d.tileRects[i].topLeft()), d.innerRects[i]);
      for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) ++seen[static_cast<size_t>(y) * W + x];
    }
    size_t wrong = 0;
    for (quint8 v : seen) wrong += v != 1;
    EXPECT_EQ(wrong, 0u);
  }
}

TEST(SlicedDescr, RectangleQueriesFindTilesInOrder) {
  const sliced_descr_t d(1024, 3000, 1000, 1.0f);
  // Columns 1010..1019 lie in the overlap of tiles 0 and 1: the lower index wins.
  const QRect overlap(1010, 100, 10, 10);
  const sliced_intersect_item_t best = d.largest_intersect_spec(overlap, d.tileRects, false);
  EXPECT_EQ(best.index, 0);
  EXPECT_EQ(QRect(QPoint(best.left, best.top), QPoint(best.right, best.bottom)), QRect(1010, 100, 10, 10));
  const sliced_intersect_item_t halfBest = d.largest_intersect_spec(overlap, d.tileRects, true);
  EXPECT_EQ(QRect(QPoint(halfBest.left, halfBest.top), QPoint(halfBest.right, halfBest.bottom)),
            QRect(505, 50, 5, 5));
  const sliced_intersect_item_t none = d.largest_intersect_spec(QRect(5000, 0, 4, 4), d.tileRects, true);
  EXPECT_EQ(none.index, -1);
  EXPECT_LT(none.right, none.left);

  // Against the inner rectangles every pixel of the query is listed once.
  const QList<sliced_intersect_item_t> list = d.intersect_list_spec(overlap, d.innerImageRects, false);
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list[0].index, 0);
  EXPECT_EQ(list[0].right - list[0].left + 1 + list[1].right - list[1].left + 1, 10);
  EXPECT_EQ(list[1].left, 1016 - 1008);
}

}  // namespace
}  // namespace processing_sliced_descr_test
