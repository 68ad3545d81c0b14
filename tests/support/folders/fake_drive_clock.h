#pragma once
// A clock for the drive list monitor's quiet period that moves only when
// the test moves it.
#include "folders/base/kmo_driveinfo.h"

class FakeDriveClock : public KMO_DriveClock {
 public:
  qint64 nowMs() const override { return now; }

  qint64 now = 1000000;
};
