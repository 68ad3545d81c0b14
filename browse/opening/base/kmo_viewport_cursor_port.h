#pragma once
// The cursor of the primary image view's viewport.
#include <Qt>

class KMO_ViewportCursorPort {
 public:
  virtual ~KMO_ViewportCursorPort() = default;
  virtual Qt::CursorShape viewportCursor() = 0;
  virtual void setViewportCursor(Qt::CursorShape shape) = 0;
};
