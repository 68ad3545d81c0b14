/*
 * Computes how an image is cut into overlapping tiles and where each one is drawn. _init, which
 * both constructors call, sets the view and the axis scales, then walks the grid row by row and
 * appends to the per-tile vectors. One index, j * tilesX + i, therefore names the same tile in
 * each of them, while texCoords and vertices take six entries per tile. The two intersect queries
 * rely on that shared index to turn an image rectangle into tile coordinates.
 */
#include "processing/sliced_descr.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int tileOverlap = 16;
constexpr float cos45 = 0.70710677f;

// Texture and scene corners both pass through here, so their six points pair up in the same order.
void appendQuad(QVector<QVector2D>& v, float x0, float y0, float x1, float y1) {
  v << QVector2D(x0, y0) << QVector2D(x0, y1) << QVector2D(x1, y0) << QVector2D(x0, y1) << QVector2D(x1, y0)
    << QVector2D(x1, y1);
}

}  // namespace

sliced_descr_t::sliced_descr_t(int rotatedWidth, bool trimBorder, int tile, int w, int h, float a) {
  _init(rotatedWidth, trimBorder, tile, w, h, a);
}

sliced_descr_t::sliced_descr_t(int tile, int w, int h, float a) {
  _init(0, false, tile, w, h, a);
}

void sliced_descr_t::reset() {
  *this = sliced_descr_t();
}

int sliced_descr_t::size2scount(int n, int tile) {
  // A tile no wider than the overlap would leave a zero or negative step to divide by.
  if (n <= 0 || tile <= tileOverlap) return 0;
  if (n <= tile) return 1;
  // With tile 1024 the step is 1008: n = 2032 gives 2 tiles, n = 2033 gives 3.
  return static_cast<int>(std::ceil(static_cast<float>(n - tile) / static_cast<float>(tile - tileOverlap))) +
         1;
}

void sliced_descr_t::_init(int R, bool trimBorder, int T, int W, int H, float a) {
  // The loops below only append, so vectors filled by an earlier call must be emptied first.
  reset();
  tileSize = T;
  aspect = (a > 0.05f && a < 20.0f) ? a : 1.0f;
  originX = -(static_cast<float>(W) * 0.5f);
  originY = -(static_cast<float>(H) * 0.5f);
  width = W;
  height = H;
  float sx = 1, sy = 1;

  // This case wins over the aspect: sx and sy stay 1 here whatever a is.
  if (R >= 3) {
    const int dw = static_cast<int>(static_cast<float>(R - 1) / cos45) - 6;
    const int dh = static_cast<int>(static_cast<float>(H - (R - 1)) / cos45) - 4;
    viewX = -dw * 0.5;
    viewY = -dh * 0.5;
    viewWidth = dw;
    viewHeight = dh;
    angle = 45.0f;
  } else if (a > 0.05f && a < 0.99f) {
    viewWidth = W;
    viewHeight = H / static_cast<double>(a);
    viewX = -W * 0.5;
    viewY = -viewHeight * 0.5;
    // The scale matches the taller view: a = 0.5 doubles both viewHeight and the vertex y values.
    sy = 1.0f / a;
  } else if (a > 1.01f && a < 20.0f) {
    viewWidth = W * static_cast<double>(a);
    viewHeight = H;
    viewX = -viewWidth * 0.5;
    viewY = -H * 0.5;
    sx = a;
  } else {
    viewX = originX;
    viewY = originY;
    viewWidth = W;
    viewHeight = H;
  }
  if (R == 0 && trimBorder) {
    viewX += 6;
    viewY += 4;
    viewWidth -= 12;
    viewHeight -= 8;
  }

  tilesX = size2scount(W, T);
  tilesY = size2scount(H, T);
  const int n = tilesX * tilesY;
  for (QVector<QRect>* v : {&tileRects, &innerRects, &innerImageRects, &halfInnerRects, &halfInnerImageRects})
    v->reserve(n);
  tileSizes.reserve(n);
  halfTileSizes.reserve(n);
  texCoords.reserve(6 * n);
  vertices.reserve(6 * n);

  const int step = T - tileOverlap;
  const float halfW = static_cast<float>(W) * 0.5f, halfH = static_cast<float>(H) * 0.5f;
  for (int j = 0; j < tilesY; ++j) {
    const int y0 = j * step;
    const int y1 = std::min(y0 + T, H);
    const bool lastY = y0 + T >= H;
    // Neighbours share 16 pixels and each gives up 8: with T = 1024, tile 0 counts rows 0 to 1015
    // and tile 1, starting at 1008, counts from 1016. Outer image edges give up nothing.
    const int iy0 = j > 0 ? 8 : 0;
    const int iy1 = lastY ? y1 - y0 : T - 8;
    for (int i = 0; i < tilesX; ++i) {
      const int x0 = i * step;
      const int x1 = std::min(x0 + T, W);
      const bool lastX = x0 + T >= W;
      const int ix0 = i > 0 ? 8 : 0;
      const int ix1 = lastX ? x1 - x0 : T - 8;

      // QRect's corner form includes the second point, hence the - 1.
      tileRects << QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
      tileSizes << QSize(x1 - x0, y1 - y0);
      halfTileSizes << QSize((x1 - x0) / 2, (y1 - y0) / 2);
      innerRects << QRect(QPoint(ix0, iy0), QPoint(ix1 - 1, iy1 - 1));
      innerImageRects << QRect(QPoint(x0 + ix0, y0 + iy0), QPoint(x0 + ix1 - 1, y0 + iy1 - 1));
      halfInnerRects << QRect(ix0 / 2, iy0 / 2, (ix1 - ix0) / 2, (iy1 - iy0) / 2);
      halfInnerImageRects << QRect((x0 + ix0) / 2, (y0 + iy0) / 2, (ix1 - ix0) / 2, (iy1 - iy0) / 2);

      const float t = static_cast<float>(T);
      // Divided by the full side T, not the tile's own width: an edge tile 500 pixels wide ends at
      // 500/1024 of its slice.
      appendQuad(texCoords, ix0 / t, iy0 / t, ix1 / t, iy1 / t);
      appendQuad(vertices, (static_cast<float>(x0 + ix0) - halfW) * sx,
                 (static_cast<float>(y0 + iy0) - halfH) * sy, (static_cast<float>(x0 + ix1) - halfW) * sx,
                 (static_cast<float>(y0 + iy1) - halfH) * sy);
    }
  }
}

QList<sliced_intersect_item_t> sliced_descr_t::intersect_list_spec(const QRect& rect,
                                                                   const QVector<QRect>& rects,
                                                                   bool half) const {
  QList<sliced_intersect_item_t> list;
  const int d = half ? 2 : 1;
  const int n = std::min(rects.size(), tileRects.size());
  for (int i = 0; i < n; ++i) {
    if (!rects[i].intersects(rect)) continue;
    const QRect r = rect & rects[i];
    sliced_intersect_item_t item;
    item.index = i;
    // Measured from the whole tile's corner even when rects holds inner rectangles, so those start
    // at 8 in tiles that have a left neighbour.
    item.left = (r.left() - tileRects[i].left()) / d;
    item.top = (r.top() - tileRects[i].top()) / d;
    // Right and bottom are inclusive; with half, a common part one pixel wide gives right = left -
    // 1, an empty item.
    item.right = item.left + r.width() / d - 1;
    item.bottom = item.top + r.height() / d - 1;
    list << item;
  }
  return list;
}

sliced_intersect_item_t sliced_descr_t::largest_intersect_spec(const QRect& rect, const QVector<QRect>& rects,
                                                               bool half) const {
  sliced_intersect_item_t best;
  qint64 bestArea = 0;
  const int n = std::min(rects.size(), tileRects.size());
  for (int i = 0; i < n; ++i) {
    if (!rects[i].intersects(rect)) continue;
    const QRect r = rect & rects[i];
    const qint64 area = static_cast<qint64>(r.width()) * r.height();
    if (area <= bestArea) continue;
    bestArea = area;
    best.index = i;
    best.left = r.left() - tileRects[i].left();
    best.top = r.top() - tileRects[i].top();
    best.right = best.left + r.width() - 1;
    best.bottom = best.top + r.height() - 1;
  }
  // Tiles compete at full size and only the winner is halved; w and h are taken before left and
  // top change.
  if (half) {
    const int w = best.right - best.left + 1, h = best.bottom - best.top + 1;
    best.left /= 2;
    best.top /= 2;
    best.right = best.left + w / 2 - 1;
    best.bottom = best.top + h / 2 - 1;
  }
  return best;
}
