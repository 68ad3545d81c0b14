#pragma once
// One part of a DNG area task on a thread of its own. A failure of the part
// (the abort sniffer's cancel among them) is kept for the host to raise
// once every thread has been joined.
#include <exception>

#include "decode/cpp_thread.h"
#include "rawlib/core/dng_area_task.h"

class areaThread : public cppThread {
 public:
  areaThread(corvid_dng::dng_area_task& task, uint32_t threadIndex, const corvid_dng::dng_rect& area,
             const corvid_dng::dng_point& tileSize, corvid_dng::dng_abort_sniffer* sniffer)
      : task_(task), threadIndex_(threadIndex), area_(area), tileSize_(tileSize), sniffer_(sniffer) {}
  ~areaThread() override { join(); }

  // What the part raised, or null; read after join().
  std::exception_ptr failure() const { return failure_; }

 protected:
  void run() override;

 private:
  corvid_dng::dng_area_task& task_;
  uint32_t threadIndex_;
  corvid_dng::dng_rect area_;
  corvid_dng::dng_point tileSize_;
  corvid_dng::dng_abort_sniffer* sniffer_;
  std::exception_ptr failure_;
};
