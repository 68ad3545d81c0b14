#pragma once
// Where a rectangle falls inside one tile, in tile (or half-size tile)
// coordinates, all edges inclusive.
#include <QtGlobal>

struct sliced_intersect_item_t {
  qint32 index = -1;  // tile index; -1 when nothing was found
  qint32 left = 0;
  qint32 top = 0;
  qint32 right = -1;
  qint32 bottom = -1;
};
