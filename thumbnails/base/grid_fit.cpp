/*
 * Works out the cell margin that spreads spare width over the grid's columns, with tolerances that
 * keep small changes from moving it.
 */
#include "thumbnails/base/grid_fit.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kMinMargin = 10;

// The lower bound is applied last and wins: a 24 pixel thumbnail gives 10, not 8.
int limitMargin(int margin, int thumbnailSize) { return std::max(std::min(margin, thumbnailSize / 3), kMinMargin); }

}  // namespace

bool kmo_gridFitDue(int lastWidth, int width, int lastItemWidth, int itemWidth, bool pending) {
  return std::abs(lastWidth - width) > 4 || lastItemWidth != itemWidth || pending;
}

int kmo_gridReservedWidth(int scrollBarsWidth) {
  return 2 * std::clamp(std::clamp(scrollBarsWidth, 0, 999999), 6, 50);
}

int kmo_gridFittedMargin(int available, int cellWidth, int margin, int thumbnailSize) {
  if (cellWidth <= 0) return margin;
  const int columns = available / cellWidth;
  if (columns < 2) return margin;
  // With 1000 pixels, cells of 180 and margin 10, five columns fit and 200 - 180 = 20 pixels are
  // spare each, so the margin wanted is 10 + 10 - 2 = 18.
  const int extra = available / columns - cellWidth;
  if (extra < 10) return margin;
  const int wanted = limitMargin(margin + extra / 2 - 2, thumbnailSize);
  if (wanted >= margin - 2 && wanted <= margin + 2) return margin;
  return wanted;
}
