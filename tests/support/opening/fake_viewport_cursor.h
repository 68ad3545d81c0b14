#pragma once
// A viewport cursor that only remembers its shape.
#include "browse/opening/base/kmo_viewport_cursor_port.h"

namespace kmo::test {

class FakeViewportCursor : public KMO_ViewportCursorPort {
 public:
  Qt::CursorShape viewportCursor() override { return shape; }
  void setViewportCursor(Qt::CursorShape s) override {
    shape = s;
    ++changes;
  }
  Qt::CursorShape shape = Qt::CrossCursor;
  int changes = 0;
};

}  // namespace kmo::test
