#pragma once
// A nested event pass that runs what the test planned for it. Like the
// real event loop with nothing pending, a pass takes no time unless a
// planned action moves the clock.
#include <QMap>

#include <functional>

#include "browse/opening/base/kmo_event_pass_port.h"

namespace kmo::test {

class FakeEventPass : public KMO_EventPassPort {
 public:
  void processEvents(int ms) override {
    ++passes;
    totalMs += ms;
    const auto planned = plan.value(passes);
    if (planned) planned();
    if (everyPass) everyPass();
  }

  // Actions for the n-th pass (from 1) and for every pass.
  QMap<int, std::function<void()>> plan;
  std::function<void()> everyPass;
  int passes = 0;
  int totalMs = 0;  // the most the passes were allowed to take
};

}  // namespace kmo::test
