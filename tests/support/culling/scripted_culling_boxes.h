#pragma once
// The culling commands' boxes answered by a function a test sets; unset,
// the window's own. Put in place for the test's lifetime.
#include <QString>

#include <functional>

#include "culling/control/window_culling.h"

namespace kmo::test {

class ScriptedCullingBoxes : public KMO_CullingBoxes {
 public:
  explicit ScriptedCullingBoxes(KMO_WindowCulling& window) : window_(window) { window_.setBoxes(this); }
  ~ScriptedCullingBoxes() override { window_.setBoxes(nullptr); }

  std::function<bool(kmo_culling_box kind, const QString& title, const QString& text)> box;

  bool showBox(kmo_culling_box kind, const QString& title, const QString& text) override {
    return box ? box(kind, title, text) : window_.showBox(kind, title, text);
  }

 private:
  KMO_WindowCulling& window_;
};

}  // namespace kmo::test
