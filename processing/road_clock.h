#pragma once
// Wall-clock stage times of the raw road, in milliseconds as a float.
#include <chrono>

class road_clock_t {
 public:
  road_clock_t() : start_(std::chrono::system_clock::now()) {}
  float ms() const {
    const auto us =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now() - start_).count();
    return float(us) / 1000.0f;
  }

 private:
  std::chrono::system_clock::time_point start_;
};
