#pragma once
// The JPEG XS codec objects of one decode of the Nikon high-efficiency
// loader, created in a fixed order at construction and released in the same
// order at destruction.
#include <atomic>

#include "rawlib/decoders/jpegxs_codec.h"

// Process-wide codec thread counts (both 1 unless changed): the first is
// used when bit 26 of the option flags is set, the second when it is clear.
extern std::atomic<int> intopix_thread_counts[2];

struct intopix_handle {
  ipxcpucodec_ctx_options* ctx_options = nullptr;
  ipxcpucodec_decoder* decoder = nullptr;
  ipxcpucodec_image_geometry* geometry = nullptr;
  ipxcpucodec_image_format_cfg* format_cfg = nullptr;
  ipxcpucodec_decode_options* decode_options = nullptr;
  int status;  // result of init: 0 when every object is ready

  explicit intopix_handle(unsigned option_flags);
  ~intopix_handle();
  intopix_handle(const intopix_handle&) = delete;
  intopix_handle& operator=(const intopix_handle&) = delete;

  // Creates the objects, stopping at the first failure: 1 options, maximum
  // dimensions or thread count; 2 decoder; 3 geometry; 4 output format;
  // 5 decode options or proxy; 0 when all are made.
  int init(unsigned option_flags);
};
