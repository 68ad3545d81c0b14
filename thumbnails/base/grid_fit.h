#pragma once
// The thumbnail grid's fitting pass: when it runs, and the cell margin that
// lets the grid's columns fill the width.

// Whether a pass is due: the width moved by more than 4 pixels, the cell
// width changed, or a pass was asked for.
bool kmo_gridFitDue(int lastWidth, int width, int lastItemWidth, int itemWidth, bool pending);

// The width kept free of cells: twice "ScrollBarsWidth", limited to 6..50.
int kmo_gridReservedWidth(int scrollBarsWidth);

// The margin for `available` pixels of cells `cellWidth` wide at `margin`,
// for thumbnails `thumbnailSize` wide; the margin stays when fewer than two
// columns fit, when less than 10 pixels per column are spare, or when the
// new margin is within 2 pixels of the old one (so the grid settles).
int kmo_gridFittedMargin(int available, int cellWidth, int margin, int thumbnailSize);
