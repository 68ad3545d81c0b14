#pragma once
// The slice layout of one image: the image is cut into square tiles of side
// T that overlap their neighbours by 16 pixels; each tile's pixels live in
// one slice. The inner rectangles of the tiles partition the image, so a job
// that counts only inner pixels counts each pixel once. The layout also
// carries what the GPU scene needs to draw the tiles edge to edge.
#include <QList>
#include <QRect>
#include <QSize>
#include <QVector2D>
#include <QVector>

#include "processing/sliced_intersect_item.h"

struct sliced_descr_t {
  qint32 tileSize = 1024;           // tile side T
  float angle = 0;                  // 0, or 45 for the rotated layout
  float aspect = 1.0f;              // pixel aspect, kept only strictly between 0.05 and 20
  double originX = 0, originY = 0;  // -W/2, -H/2: the image centred on 0
  double width = 0, height = 0;     // W, H
  double viewX = 0, viewY = 0, viewWidth = 0, viewHeight = 0;  // shown rectangle of the scene
  qint32 tilesX = 0, tilesY = 0;
  QVector<QVector2D> texCoords;        // six points (two triangles) per tile
  QVector<QVector2D> vertices;         // the matching scene positions
  QVector<QRect> tileRects;            // each tile in image coordinates
  QVector<QRect> innerRects;           // its inner part in tile coordinates
  QVector<QRect> innerImageRects;      // ... in image coordinates
  QVector<QRect> halfInnerRects;       // ... in half-size tile coordinates
  QVector<QRect> halfInnerImageRects;  // ... in half-size image coordinates
  QVector<QSize> tileSizes;            // valid columns and rows of each tile
  QVector<QSize> halfTileSizes;        // the same halved

  // The reset layout.
  sliced_descr_t() = default;
  sliced_descr_t(int rotatedWidth, bool trimBorder, int tile, int width, int height, float aspect);
  sliced_descr_t(int tile, int width, int height, float aspect);

  void reset();
  // Builds the whole layout. rotatedWidth 3 or more gives the 45-degree
  // layout of a rotated sensor of that width; trimBorder (rotatedWidth 0
  // only) insets the view by 6 pixels left and right and 4 top and bottom.
  void _init(int rotatedWidth, bool trimBorder, int tile, int width, int height, float aspect);

  int tileCount() const { return tilesX * tilesY; }

  // Tiles along a length n: 0 for n <= 0, 1 up to one tile side, else
  // ceil((n - T) / (T - 16)) + 1.
  int size2scount(int n) const { return size2scount(n, tileSize); }
  static int size2scount(int n, int tile);

  // For every rectangle of `rects` that meets `rect`: its index and the
  // common part relative to that tile's corner (halved with `half`).
  QList<sliced_intersect_item_t> intersect_list_spec(const QRect& rect, const QVector<QRect>& rects,
                                                     bool half) const;
  // The tile with the largest common part (the first of equal ones), or
  // index -1 with an empty rectangle when none meets `rect`.
  sliced_intersect_item_t largest_intersect_spec(const QRect& rect, const QVector<QRect>& rects,
                                                 bool half) const;
};
