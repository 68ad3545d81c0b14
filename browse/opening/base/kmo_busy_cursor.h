#pragma once
// The temporary busy cursor over the primary image view while a large file
// opens: the first change remembers the shape it replaces, the restore at
// every release of the processing lock gives it back.
#include <Qt>

#include "browse/opening/base/kmo_viewport_cursor_port.h"

class KMO_BusyCursor {
 public:
  explicit KMO_BusyCursor(KMO_ViewportCursorPort& viewport) : viewport_(viewport) {}

  // Shows `shape` unless the busy cursor is already shown; a second call
  // keeps the shape saved by the first.
  void tempChangeCursor(Qt::CursorShape shape);
  // With `force` the viewport takes `shape`; without it the saved shape
  // comes back when the busy cursor is shown. Either way it is no longer.
  void restoreCursor(bool force, Qt::CursorShape shape);

  bool cursorChanged() const { return cursorChanged_; }

 private:
  KMO_ViewportCursorPort& viewport_;
  bool cursorChanged_ = false;
  Qt::CursorShape savedCursorShape_ = Qt::ArrowCursor;
};
