// The JPEG XS codec layer: the operations forward to the installed codec;
// the built-in one sets up its objects and has no decoder.
#include "rawlib/decoders/jpegxs_codec.h"

#include <atomic>
#include <new>

namespace {

// Built on first use, so an operation called while other static objects are still being set up
// finds it ready; the language runs that construction once even when threads race for it.
jpegxs_codec& builtin_codec() {
  static jpegxs_codec codec;
  return codec;
}

// Null stands for the built-in codec. The pointer does not own its target, so an installed codec
// must live until it is replaced and no operation is still running in it.
std::atomic<jpegxs_codec*> installed{nullptr};

// Looked up afresh for every operation, so nothing ties an object to the codec that made it:
// replace the codec only while no objects are alive, or one codec would be handed, and asked to
// release, another's objects. The acquire load pairs with the exchange in jpegxs_install_codec, so
// a codec built before it was installed is seen complete.
jpegxs_codec& codec() {
  jpegxs_codec* c = installed.load(std::memory_order_acquire);
  return c ? *c : builtin_codec();
}

}  // namespace

// The result is never null, so it can be passed back later to restore the previous state. With
// nothing installed it is the built-in object itself, which then sits in the pointer and acts as
// null would.
jpegxs_codec* jpegxs_install_codec(jpegxs_codec* c) {
  jpegxs_codec* old = installed.exchange(c, std::memory_order_acq_rel);
  return old ? old : &builtin_codec();
}

// ---- the built-in codec ----

ipxcpucodec_ctx_options* jpegxs_codec::init_ctx_options() {
  // Lack of memory gives null instead of an exception; intopix_handle::init turns that into its
  // status 1.
  return new (std::nothrow) ipxcpucodec_ctx_options;
}
// The built-in codec only keeps these limits for the two getters below.
int jpegxs_codec::set_max_dimensions(ipxcpucodec_ctx_options* options, uint32_t width,
                                     uint32_t height) {
  if (!options) return IPXCPUCODEC_ERROR;
  options->max_width = width;
  options->max_height = height;
  return IPXCPUCODEC_OK;
}
// A count below 1 is refused and the former one stays, which is 1 in fresh options.
int jpegxs_codec::set_thread_count(ipxcpucodec_ctx_options* options, int count) {
  if (!options || count < 1) return IPXCPUCODEC_ERROR;
  options->thread_count = count;
  return IPXCPUCODEC_OK;
}
uint32_t jpegxs_codec::get_max_width(const ipxcpucodec_ctx_options* options) {
  return options ? options->max_width : 0;
}
uint32_t jpegxs_codec::get_max_height(const ipxcpucodec_ctx_options* options) {
  return options ? options->max_height : 0;
}
// The decoder borrows the options: it keeps their address and does not free them. release_decoder
// does not follow that pointer, so the built-in codec can release the two in either order.
ipxcpucodec_decoder* jpegxs_codec::init_decoder(ipxcpucodec_ctx_options* options) {
  if (!options) return nullptr;
  ipxcpucodec_decoder* d = new (std::nothrow) ipxcpucodec_decoder;
  if (d) d->options = options;
  return d;
}
ipxcpucodec_image_geometry* jpegxs_codec::init_image_geometry() {
  return new (std::nothrow) ipxcpucodec_image_geometry;
}
ipxcpucodec_image_format_cfg* jpegxs_codec::init_image_format_cfg() {
  return new (std::nothrow) ipxcpucodec_image_format_cfg;
}
// Any format number is accepted; only a null configuration fails.
int jpegxs_codec::set_format(ipxcpucodec_image_format_cfg* cfg, int format) {
  if (!cfg) return IPXCPUCODEC_ERROR;
  cfg->format = format;
  return IPXCPUCODEC_OK;
}
ipxcpucodec_decode_options* jpegxs_codec::init_decode_options() {
  return new (std::nothrow) ipxcpucodec_decode_options;
}
int jpegxs_codec::dec_set_proxy(ipxcpucodec_decode_options* options, int x, int y) {
  if (!options) return IPXCPUCODEC_ERROR;
  options->proxy_x = x;
  options->proxy_y = y;
  return IPXCPUCODEC_OK;
}
// The geometry is left as it was, so one fresh from init_image_geometry still reads 0 by 0 after a
// probe.
int jpegxs_codec::dec_probe2(ipxcpucodec_decoder*, size_t, const void*, ipxcpucodec_image_geometry*) {
  return IPXCPUCODEC_CODEC_NOT_AVAILABLE;
}
int jpegxs_codec::dec_validate_output_config(ipxcpucodec_decoder*, ipxcpucodec_image_format_cfg*,
                                             ipxcpucodec_decode_options*, ipxcpucodec_image_geometry*,
                                             ipxcpucodec_image_geometry*) {
  return IPXCPUCODEC_CODEC_NOT_AVAILABLE;
}
uint32_t jpegxs_codec::get_image_width(const ipxcpucodec_image_geometry* geometry) {
  return geometry ? geometry->width : 0;
}
uint32_t jpegxs_codec::get_image_height(const ipxcpucodec_image_geometry* geometry) {
  return geometry ? geometry->height : 0;
}
uint32_t jpegxs_codec::get_uncompressed_buffer_size(const ipxcpucodec_image_geometry* geometry,
                                                    const ipxcpucodec_image_format_cfg*) {
  // One 16-bit sample per photosite.
  if (!geometry) return 0;
  // The leading 2ULL makes the whole product 64 bits wide. 8542 by 8542 gives 145931528 bytes;
  // 65536 by 32768 gives 4294967296, one more than 32 bits hold, so the answer is 0, the same as
  // for a null geometry.
  const unsigned long long bytes = 2ULL * geometry->width * geometry->height;
  return bytes > 0xFFFFFFFFULL ? 0 : (uint32_t)bytes;
}
// The output buffer is not written, so its content means nothing unless the result is
// IPXCPUCODEC_OK.
int jpegxs_codec::decode(ipxcpucodec_decoder*, ipxcpucodec_decode_options*, ipxcpucodec_image_format_cfg*,
                         size_t, const void*, size_t, void*) {
  return IPXCPUCODEC_CODEC_NOT_AVAILABLE;
}
// These match the plain new of the init methods, and deleting null does nothing. A codec that
// overrides an init method with another kind of allocation has to override the matching release
// too.
void jpegxs_codec::release_ctx_options(ipxcpucodec_ctx_options* options) { delete options; }
void jpegxs_codec::release_decoder(ipxcpucodec_decoder* decoder) { delete decoder; }
void jpegxs_codec::release_image_geometry(ipxcpucodec_image_geometry* geometry) { delete geometry; }
void jpegxs_codec::release_image_format_cfg(ipxcpucodec_image_format_cfg* cfg) { delete cfg; }
void jpegxs_codec::release_decode_options(ipxcpucodec_decode_options* options) { delete options; }

// ---- the operations ----

ipxcpucodec_ctx_options* ipxcpucodec_init_ctx_options() { return codec().init_ctx_options(); }
int ipxcpucodec_set_max_dimensions(ipxcpucodec_ctx_options* options, uint32_t width, uint32_t height) {
  return codec().set_max_dimensions(options, width, height);
}
int ipxcpucodec_set_thread_count(ipxcpucodec_ctx_options* options, int count) {
  return codec().set_thread_count(options, count);
}
uint32_t ipxcpucodec_get_max_width(const ipxcpucodec_ctx_options* options) {
  return codec().get_max_width(options);
}
uint32_t ipxcpucodec_get_max_height(const ipxcpucodec_ctx_options* options) {
  return codec().get_max_height(options);
}
ipxcpucodec_decoder* ipxcpucodec_init_decoder(ipxcpucodec_ctx_options* options) {
  return codec().init_decoder(options);
}
ipxcpucodec_image_geometry* ipxcpucodec_init_image_geometry() { return codec().init_image_geometry(); }
ipxcpucodec_image_format_cfg* ipxcpucodec_init_image_format_cfg() {
  return codec().init_image_format_cfg();
}
int ipxcpucodec_set_format(ipxcpucodec_image_format_cfg* cfg, int format) {
  return codec().set_format(cfg, format);
}
ipxcpucodec_decode_options* ipxcpucodec_init_decode_options() { return codec().init_decode_options(); }
int ipxcpucodec_dec_set_proxy(ipxcpucodec_decode_options* options, int x, int y) {
  return codec().dec_set_proxy(options, x, y);
}
int ipxcpucodec_dec_probe2(ipxcpucodec_decoder* decoder, size_t size, const void* data,
                           ipxcpucodec_image_geometry* geometry) {
  return codec().dec_probe2(decoder, size, data, geometry);
}
int ipxcpucodec_dec_validate_output_config(ipxcpucodec_decoder* decoder,
                                           ipxcpucodec_image_format_cfg* cfg,
                                           ipxcpucodec_decode_options* options,
                                           ipxcpucodec_image_geometry* in,
                                           ipxcpucodec_image_geometry* out) {
  return codec().dec_validate_output_config(decoder, cfg, options, in, out);
}
uint32_t ipxcpucodec_get_image_width(const ipxcpucodec_image_geometry* geometry) {
  return codec().get_image_width(geometry);
}
uint32_t ipxcpucodec_get_image_height(const ipxcpucodec_image_geometry* geometry) {
  return codec().get_image_height(geometry);
}
uint32_t ipxcpucodec_get_uncompressed_buffer_size(const ipxcpucodec_image_geometry* geometry,
                                                  const ipxcpucodec_image_format_cfg* cfg) {
  return codec().get_uncompressed_buffer_size(geometry, cfg);
}
// The last two pointers go no further: the codec interface has no place for them.
int ipxcpucodec_decode(ipxcpucodec_decoder* decoder, ipxcpucodec_decode_options* options,
                       ipxcpucodec_image_format_cfg* cfg, size_t size, const void* data,
                       size_t output_size, void* output, void*, void*) {
  return codec().decode(decoder, options, cfg, size, data, output_size, output);
}
void ipxcpucodec_release_ctx_options(ipxcpucodec_ctx_options* options) {
  codec().release_ctx_options(options);
}
void ipxcpucodec_release_decoder(ipxcpucodec_decoder* decoder) { codec().release_decoder(decoder); }
void ipxcpucodec_release_image_geometry(ipxcpucodec_image_geometry* geometry) {
  codec().release_image_geometry(geometry);
}
void ipxcpucodec_release_image_format_cfg(ipxcpucodec_image_format_cfg* cfg) {
  codec().release_image_format_cfg(cfg);
}
void ipxcpucodec_release_decode_options(ipxcpucodec_decode_options* options) {
  codec().release_decode_options(options);
}
