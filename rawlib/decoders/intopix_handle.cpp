/*
 * Builds the set of codec objects for one decode, from context options to decode options, and
 * records in status how far it got. The constructor runs init, and the destructor frees whatever
 * was made, so a failed handle needs no clean-up by its owner.
 */
#include "rawlib/decoders/intopix_handle.h"

namespace {
constexpr unsigned kFirstThreadCountFlag = 1u << 26;
constexpr uint32_t kMaxDimension = 8542;
constexpr int kOutputFormat = 5;  // 16-bit samples of the mosaic
}  // namespace

std::atomic<int> intopix_thread_counts[2] = {{1}, {1}};

// status is declared last, so the pointers already hold their null defaults when init assigns
// them; declared earlier, those defaults would overwrite its results.
intopix_handle::intopix_handle(unsigned option_flags) : status(init(option_flags)) {}

int intopix_handle::init(unsigned option_flags) {
  ctx_options = ipxcpucodec_init_ctx_options();
  if (!ctx_options) return 1;
  const int threads = intopix_thread_counts[(option_flags & kFirstThreadCountFlag) ? 0 : 1].load();
  if (ipxcpucodec_set_max_dimensions(ctx_options, kMaxDimension, kMaxDimension) ||
      ipxcpucodec_set_thread_count(ctx_options, threads))
    return 1;
  decoder = ipxcpucodec_init_decoder(ctx_options);
  if (!decoder) return 2;
  geometry = ipxcpucodec_init_image_geometry();
  if (!geometry) return 3;
  format_cfg = ipxcpucodec_init_image_format_cfg();
  if (!format_cfg || ipxcpucodec_set_format(format_cfg, kOutputFormat)) return 4;
  decode_options = ipxcpucodec_init_decode_options();
  if (!decode_options || ipxcpucodec_dec_set_proxy(decode_options, 0, 0)) return 5;
  return 0;
}

intopix_handle::~intopix_handle() {
  if (ctx_options) ipxcpucodec_release_ctx_options(ctx_options);
  if (decoder) ipxcpucodec_release_decoder(decoder);
  if (geometry) ipxcpucodec_release_image_geometry(geometry);
  if (format_cfg) ipxcpucodec_release_image_format_cfg(format_cfg);
  if (decode_options) ipxcpucodec_release_decode_options(decode_options);
}
