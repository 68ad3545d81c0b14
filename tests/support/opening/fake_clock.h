#pragma once
// A wall clock that moves only when the test moves it.
#include "browse/opening/base/kmo_clock_port.h"

namespace kmo::test {

class FakeClock : public KMO_ClockPort {
 public:
  qint64 nowUs() const override { return us; }
  void sleepMs(int ms) override {
    us += qint64(ms) * 1000;
    sleptMs += ms;
  }
  void setMs(qint64 ms) { us = ms * 1000; }
  void advanceMs(qint64 ms) { us += ms * 1000; }

  qint64 us = 1700000000000000;  // an ordinary present-day time
  qint64 sleptMs = 0;
};

}  // namespace kmo::test
