#pragma once
// The wall clock as the main window's roads read it, so that tests can set
// the time.
#include <QtGlobal>

class KMO_ClockPort {
 public:
  virtual ~KMO_ClockPort() = default;
  // Microseconds since the epoch.
  virtual qint64 nowUs() const = 0;
  qint64 nowMs() const { return nowUs() / 1000; }
  // Blocks the calling thread for `ms` without processing events.
  virtual void sleepMs(int ms) = 0;
};

// The system's wall clock.
class KMO_SystemClock : public KMO_ClockPort {
 public:
  qint64 nowUs() const override;
  void sleepMs(int ms) override;
};
