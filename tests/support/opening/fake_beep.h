#pragma once
// Counts the beeps.
#include "browse/opening/base/kmo_beep_port.h"

namespace kmo::test {

class FakeBeep : public KMO_BeepPort {
 public:
  void beep() override { ++beeps; }
  int beeps = 0;
};

}  // namespace kmo::test
