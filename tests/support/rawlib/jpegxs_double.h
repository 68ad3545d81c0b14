#pragma once
// A JPEG XS codec double for the Nikon high-efficiency loader: it records
// what the loader asks, can fail any one operation, reports a geometry and
// buffer size the test chooses, and "decodes" a codestream into samples the
// test can recompute.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rawlib/decoders/jpegxs_codec.h"

namespace kmo::test {

class LoaderFixture;

class JpegXsDouble : public jpegxs_codec {
 public:
  // The operation made to fail (null object or non-zero result).
  enum Fail {
    kNone, kInitCtx, kMaxDims, kThreads, kInitDecoder, kInitGeometry, kInitFormat, kSetFormat,
    kInitOptions, kSetProxy, kProbe, kValidate, kDecode, kFailCount
  };
  Fail fail = kNone;
  int probe_failure = IPXCPUCODEC_ERROR;  // what a failing probe answers
  // Reported maximum dimensions; negative: as the loader set them.
  long long report_max_width = -1, report_max_height = -1;
  uint32_t image_width = 0, image_height = 0;  // the probed geometry
  long long buffer_size = -1;                  // negative: 2 x width x height

  // What the loader did.
  std::vector<std::string> calls;  // "init:<object>" and "release:<object>" in order
  int thread_count = 0, format = -1, proxy_x = -1, proxy_y = -1;
  uint32_t max_width_set = 0, max_height_set = 0;
  size_t probed_size = 0, decoded_size = 0, output_size = 0;
  void* output = nullptr;
  std::vector<uint8_t> codestream;  // as the probe saw it
  int live() const { return live_; }  // objects created and not released

  // The sample the double writes at index i of the output.
  uint16_t sample(size_t i) const;

  ipxcpucodec_ctx_options* init_ctx_options() override;
  int set_max_dimensions(ipxcpucodec_ctx_options* o, uint32_t w, uint32_t h) override;
  int set_thread_count(ipxcpucodec_ctx_options* o, int count) override;
  uint32_t get_max_width(const ipxcpucodec_ctx_options* o) override;
  uint32_t get_max_height(const ipxcpucodec_ctx_options* o) override;
  ipxcpucodec_decoder* init_decoder(ipxcpucodec_ctx_options* o) override;
  ipxcpucodec_image_geometry* init_image_geometry() override;
  ipxcpucodec_image_format_cfg* init_image_format_cfg() override;
  int set_format(ipxcpucodec_image_format_cfg* cfg, int f) override;
  ipxcpucodec_decode_options* init_decode_options() override;
  int dec_set_proxy(ipxcpucodec_decode_options* o, int x, int y) override;
  int dec_probe2(ipxcpucodec_decoder* d, size_t size, const void* data,
                 ipxcpucodec_image_geometry* g) override;
  int dec_validate_output_config(ipxcpucodec_decoder* d, ipxcpucodec_image_format_cfg* cfg,
                                 ipxcpucodec_decode_options* o, ipxcpucodec_image_geometry* in,
                                 ipxcpucodec_image_geometry* out) override;
  uint32_t get_uncompressed_buffer_size(const ipxcpucodec_image_geometry* g,
                                        const ipxcpucodec_image_format_cfg* cfg) override;
  int decode(ipxcpucodec_decoder* d, ipxcpucodec_decode_options* o, ipxcpucodec_image_format_cfg* cfg,
             size_t size, const void* data, size_t out_size, void* out) override;
  void release_ctx_options(ipxcpucodec_ctx_options* o) override;
  void release_decoder(ipxcpucodec_decoder* d) override;
  void release_image_geometry(ipxcpucodec_image_geometry* g) override;
  void release_image_format_cfg(ipxcpucodec_image_format_cfg* cfg) override;
  void release_decode_options(ipxcpucodec_decode_options* o) override;

 private:
  void made(const char* what);
  void released(const char* what);
  int live_ = 0;
};

// Puts a codec behind the JPEG XS operations for the scope's lifetime.
class ScopedJpegXsCodec {
 public:
  explicit ScopedJpegXsCodec(jpegxs_codec* codec) : old_(jpegxs_install_codec(codec)) {}
  ~ScopedJpegXsCodec() { jpegxs_install_codec(old_); }
  ScopedJpegXsCodec(const ScopedJpegXsCodec&) = delete;
  ScopedJpegXsCodec& operator=(const ScopedJpegXsCodec&) = delete;

 private:
  jpegxs_codec* old_;
};

// The fuzz driver's road to the high-efficiency loader: the first
// kNikonHeSetupBytes bytes choose the failing operation, the raw size and
// the double's answers, the rest is the codestream. Runs the loader twice
// on one object (a second unpack replaces the first output).
constexpr size_t kNikonHeSetupBytes = 8;
void run_nikon_he_input(LoaderFixture& fx, const uint8_t* data, size_t size);
std::vector<uint8_t> nikon_he_seed_input();

}  // namespace kmo::test
