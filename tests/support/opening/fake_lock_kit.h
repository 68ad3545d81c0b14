#pragma once
// An image-processing lock over fake ports, for the tests of every road
// that takes, hands on or releases it.
#include "browse/opening/base/kmo_processing_lock.h"
#include "tests/support/opening/fake_beep.h"
#include "tests/support/opening/fake_clock.h"
#include "tests/support/opening/fake_event_pass.h"
#include "tests/support/opening/fake_log.h"
#include "tests/support/opening/fake_processing_lock_host.h"

namespace kmo::test {

struct FakeLockKit {
  FakeClock clock;
  FakeLog log;
  FakeBeep beep;
  FakeEventPass events;
  FakeProcessingLockHost host;
  KMO_ProcessingLock lock{clock, log, beep, events, host};
};

}  // namespace kmo::test
