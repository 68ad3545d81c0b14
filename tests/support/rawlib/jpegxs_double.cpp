/*
 * Stands in for the JPEG XS codec: it records the arguments the loader passes, then fails, gives a
 * chosen answer or forwards to the base class. Probe, validation and decoding are answered here
 * without real decoding. The probe copies the codestream, and decode derives its samples from that
 * copy, so the probe has to come first for the output to depend on the data. The fuzz entry at the
 * end turns a few setup bytes into these settings and runs the loader against them.
 */
#include "tests/support/rawlib/jpegxs_double.h"

#include <cstring>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/loader_fixture.h"

namespace kmo::test {

// Called after the failure check, so a refused creation is neither logged nor counted. A loader
// that releases all it made brings live_ back to 0.
void JpegXsDouble::made(const char* what) {
  calls.push_back(std::string("init:") + what);
  live_++;
}
// Counts the call whatever pointer was passed, so one release too many takes live_ below 0.
void JpegXsDouble::released(const char* what) {
  calls.push_back(std::string("release:") + what);
  live_--;
}

// The codestream repeats over the output, and the mask keeps 14 bits. With bytes {5, 34}, index 1
// gives 3 + 34 * 64 = 2179; index 200 with a byte of 255 gives 600 + 16320 = 16920, which wraps to
// 536.
uint16_t JpegXsDouble::sample(size_t i) const {
  const uint8_t b = codestream.empty() ? 0 : codestream[i % codestream.size()];
  return (uint16_t)((i * 3 + b * 64u) & 0x3FFF);
}

ipxcpucodec_ctx_options* JpegXsDouble::init_ctx_options() {
  if (fail == kInitCtx) return nullptr;
  made("ctx_options");
  return jpegxs_codec::init_ctx_options();
}
// The arguments are recorded even when the call is made to fail; the base class is then not
// called, so the options stay as they were.
int JpegXsDouble::set_max_dimensions(ipxcpucodec_ctx_options* o, uint32_t w, uint32_t h) {
  max_width_set = w;
  max_height_set = h;
  return fail == kMaxDims ? IPXCPUCODEC_ERROR : jpegxs_codec::set_max_dimensions(o, w, h);
}
int JpegXsDouble::set_thread_count(ipxcpucodec_ctx_options* o, int count) {
  thread_count = count;
  return fail == kThreads ? IPXCPUCODEC_ERROR : jpegxs_codec::set_thread_count(o, count);
}
// Zero is a real answer here; only a negative setting asks the base class.
uint32_t JpegXsDouble::get_max_width(const ipxcpucodec_ctx_options* o) {
  return report_max_width >= 0 ? (uint32_t)report_max_width : jpegxs_codec::get_max_width(o);
}
uint32_t JpegXsDouble::get_max_height(const ipxcpucodec_ctx_options* o) {
  return report_max_height >= 0 ? (uint32_t)report_max_height : jpegxs_codec::get_max_height(o);
}
ipxcpucodec_decoder* JpegXsDouble::init_decoder(ipxcpucodec_ctx_options* o) {
  if (fail == kInitDecoder) return nullptr;
  made("decoder");
  return jpegxs_codec::init_decoder(o);
}
ipxcpucodec_image_geometry* JpegXsDouble::init_image_geometry() {
  if (fail == kInitGeometry) return nullptr;
  made("geometry");
  return jpegxs_codec::init_image_geometry();
}
ipxcpucodec_image_format_cfg* JpegXsDouble::init_image_format_cfg() {
  if (fail == kInitFormat) return nullptr;
  made("format_cfg");
  return jpegxs_codec::init_image_format_cfg();
}
int JpegXsDouble::set_format(ipxcpucodec_image_format_cfg* cfg, int f) {
  format = f;
  return fail == kSetFormat ? IPXCPUCODEC_ERROR : jpegxs_codec::set_format(cfg, f);
}
ipxcpucodec_decode_options* JpegXsDouble::init_decode_options() {
  if (fail == kInitOptions) return nullptr;
  made("decode_options");
  return jpegxs_codec::init_decode_options();
}
int JpegXsDouble::dec_set_proxy(ipxcpucodec_decode_options* o, int x, int y) {
  proxy_x = x;
  proxy_y = y;
  return fail == kSetProxy ? IPXCPUCODEC_ERROR : jpegxs_codec::dec_set_proxy(o, x, y);
}
int JpegXsDouble::dec_probe2(ipxcpucodec_decoder*, size_t size, const void* data,
                             ipxcpucodec_image_geometry* g) {
  probed_size = size;
  // Copied before the failure check, so a test can see the bytes of a refused probe too. The
  // geometry is written only on success.
  codestream.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
  if (fail == kProbe) return probe_failure;
  g->width = image_width;
  g->height = image_height;
  return IPXCPUCODEC_OK;
}
int JpegXsDouble::dec_validate_output_config(ipxcpucodec_decoder*, ipxcpucodec_image_format_cfg*,
                                             ipxcpucodec_decode_options*, ipxcpucodec_image_geometry*,
                                             ipxcpucodec_image_geometry*) {
  // Leaves the output geometry unwritten, on success as well.
  return fail == kValidate ? IPXCPUCODEC_ERROR : IPXCPUCODEC_OK;
}
uint32_t JpegXsDouble::get_uncompressed_buffer_size(const ipxcpucodec_image_geometry* g,
                                                    const ipxcpucodec_image_format_cfg* cfg) {
  return buffer_size >= 0 ? (uint32_t)buffer_size : jpegxs_codec::get_uncompressed_buffer_size(g, cfg);
}
// Takes no samples from the data passed in; its size is only recorded, so tests can compare it
// with the probed size. A failing decode leaves the output buffer untouched.
int JpegXsDouble::decode(ipxcpucodec_decoder*, ipxcpucodec_decode_options*, ipxcpucodec_image_format_cfg*,
                         size_t size, const void*, size_t out_size, void* out) {
  decoded_size = size;
  output_size = out_size;
  output = out;
  if (fail == kDecode) return IPXCPUCODEC_ERROR;
  uint16_t* samples = static_cast<uint16_t*>(out);
  // Fills as many whole samples as the caller's size allows; an odd last byte stays as it was.
  for (size_t i = 0; i < out_size / 2; i++) samples[i] = sample(i);
  return IPXCPUCODEC_OK;
}
void JpegXsDouble::release_ctx_options(ipxcpucodec_ctx_options* o) {
  released("ctx_options");
  jpegxs_codec::release_ctx_options(o);
}
void JpegXsDouble::release_decoder(ipxcpucodec_decoder* d) {
  released("decoder");
  jpegxs_codec::release_decoder(d);
}
void JpegXsDouble::release_image_geometry(ipxcpucodec_image_geometry* g) {
  released("geometry");
  jpegxs_codec::release_image_geometry(g);
}
void JpegXsDouble::release_image_format_cfg(ipxcpucodec_image_format_cfg* cfg) {
  released("format_cfg");
  jpegxs_codec::release_image_format_cfg(cfg);
}
void JpegXsDouble::release_decode_options(ipxcpucodec_decode_options* o) {
  released("decode_options");
  jpegxs_codec::release_decode_options(o);
}

void run_nikon_he_input(LoaderFixture& fx, const uint8_t* data, size_t size) {
  if (size < kNikonHeSetupBytes) return;
  JpegXsDouble codec;
  // The modulo makes every byte a valid choice: 0 fails nothing, and 23 % 13 = 10 fails the probe.
  // Adding or moving enum values changes what existing inputs mean.
  codec.fail = (JpegXsDouble::Fail)(data[0] % JpegXsDouble::kFailCount);
  const int width = 1 + data[1] % 64, height = 1 + data[2] % 64;
  // Geometry: mostly the raw size, sometimes one off.
  codec.image_width = (uint32_t)(width + (data[3] & 1));
  codec.image_height = (uint32_t)(height + ((data[3] >> 1) & 1));
  // The low bit switches the override on and the other seven choose 0 to 8128 bytes, often not
  // matching the image: 5 gives 2 * 64 = 128.
  if (data[4] & 1) codec.buffer_size = (long long)(data[4] >> 1) * 64;
  // Both limits share one byte, so their bits overlap: 7 reports a maximum width of 3 and a
  // maximum height of 1.
  if (data[5] & 1) codec.report_max_width = data[5] >> 1;
  if (data[5] & 2) codec.report_max_height = data[5] >> 2;
  codec.probe_failure = (data[3] & 4) ? IPXCPUCODEC_CODEC_NOT_AVAILABLE : IPXCPUCODEC_ERROR;
  const long long stored = (long long)(size - kNikonHeSetupBytes);
  // Either the true length or a claimed one of up to 2040 bytes, which may be more or less than
  // the file holds.
  const long long data_size = (data[6] & 1) ? stored : (long long)data[7] * 8;
  // Declared after codec, so it is destroyed first and the previous codec is back before the
  // double goes away.
  ScopedJpegXsCodec use(&codec);
  fx.reset();
  fx.geometry(width, height);
  fx.corvid().unpacker_data.data_size = data_size;
  fx.corvid().imgdata.options.options = (data[6] & 2) ? 1u << 26 : 0u;
  fx.file(std::vector<uint8_t>(data + kNikonHeSetupBytes, data + size));
  // The second pass runs only if the first succeeded, on the same object without a reset between
  // them.
  for (int pass = 0; pass < 2; pass++)
    if (fx.run(&Corvid::nikon_he_load_raw) != CORVID_SUCCESS) break;
  // Runs while the double is still installed, since use lives until the function returns.
  fx.reset();
}

// The eight setup bytes must match how run_nikon_he_input reads them. Byte 6 is 1, so the declared
// size is the true 200 bytes of codestream that follow, starting 5, 34, 63.
std::vector<uint8_t> nikon_he_seed_input() {
  std::vector<uint8_t> out = {0, 31, 23, 0, 0, 0, 1, 0};  // 32 x 24, every answer as asked
  for (int i = 0; i < 200; i++) out.push_back((uint8_t)(i * 29 + 5));
  return out;
}

}  // namespace kmo::test
