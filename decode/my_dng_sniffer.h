#pragma once
// The raw decoder's abort sniffer: a cancel request (abortCount non-zero)
// stops the DNG host's area tasks with the user-cancelled error at their
// next tile, on whichever thread consults it.
#include <atomic>
#include <cstdint>

#include "rawlib/core/dng_abort_sniffer.h"

class my_dng_sniffer : public corvid_dng::dng_abort_sniffer {
 public:
  std::atomic<int64_t> abortCount{0};

 protected:
  void Sniff() override;
};
