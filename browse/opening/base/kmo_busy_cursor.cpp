/*
 * Swaps the viewport's cursor shape and puts it back, with one flag telling whether a saved shape
 * is waiting to be restored.
 */
#include "browse/opening/base/kmo_busy_cursor.h"

void KMO_BusyCursor::tempChangeCursor(Qt::CursorShape shape) {
  if (cursorChanged_) return;
  cursorChanged_ = true;
  savedCursorShape_ = viewport_.viewportCursor();
  viewport_.setViewportCursor(shape);
}

void KMO_BusyCursor::restoreCursor(bool force, Qt::CursorShape shape) {
  if (force)
    viewport_.setViewportCursor(shape);
  else if (cursorChanged_)
    viewport_.setViewportCursor(savedCursorShape_);
  cursorChanged_ = false;
}
