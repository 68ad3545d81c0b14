#pragma once
// The thumbnail views' rules that need no widget: the check-mark hot spot
// of a cell, the key text of a key press, the filmstrip's wheel step, the
// walk that finds the visible rows and the sorting of dropped paths.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

// True when `pos` lies in the check-mark corner of the cell `item`: the
// top-right corner, sized by the style's check-box indicator. An indicator
// of (-1, -1) (no style applied yet) leaves no hot spot.
bool inCheckHotSpot(const QRect& item, QSize indicator, QPoint pos);

// The text of a key with the Shift, Control and Alt modifiers of `modifiers`
// (Meta is left out), in the native text form the views' key sets hold.
QString thumbViewKeyText(int key, Qt::KeyboardModifiers modifiers);

// The filmstrip's wheel step for a wheel delta: a third for cells wider
// than 301 pixels, two thirds from 202 to 301, unchanged below.
int filmstripWheelDelta(int delta, int cellWidth);

// The first and last visible rows of a view with cells of `cell` in a
// viewport of `viewport`, asking `rowAt` for the row at a viewport position
// (-1 for none); (-1, -1) when no row lies at the first cell.
QPoint thumbVisibleRange(QSize cell, QSize viewport, const std::function<int(QPoint)>& rowAt);

// Dropped local paths sorted into readable folders and readable files, in
// their order; empty and unreadable paths are left out.
struct droppedPaths_t {
  QStringList folders;
  QStringList files;
};
droppedPaths_t sortDroppedPaths(const QStringList& paths);

// The note painted on the drag image when more than one file is dragged.
QString dragCountText(int fileCount);
