#pragma once
// Tests whose files carry local capture times: the process's time zone is
// set for the test's span and put back after, so a reference written in one
// zone holds on a machine in another.
#include <stdlib.h>
#include <time.h>

#include <string>

namespace kmo::test {

class FixedTimeZone {
 public:
  explicit FixedTimeZone(const char* zone = "UTC") {
    const char* tz = getenv("TZ");
    had_ = tz != nullptr;
    if (had_) old_ = tz;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~FixedTimeZone() {
    if (had_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  FixedTimeZone(const FixedTimeZone&) = delete;
  FixedTimeZone& operator=(const FixedTimeZone&) = delete;

 private:
  bool had_ = false;
  std::string old_;
};

}  // namespace kmo::test
