#pragma once
// The JPEG XS codec layer used by the Nikon high-efficiency loader: the
// `ipxcpucodec_` operations it calls, forwarded to one codec object.
//
// This build carries no JPEG XS decoder. Its codec sets up its objects and
// answers every probe of a codestream with IPXCPUCODEC_CODEC_NOT_AVAILABLE,
// which the loader reports as data this build does not support. Tests put a
// double in its place with jpegxs_install_codec().
#include <cstddef>
#include <cstdint>

// The codec's objects. The codec in use creates and releases them; their
// fields are what the built-in codec keeps.
struct ipxcpucodec_ctx_options {
  uint32_t max_width = 0, max_height = 0;
  int thread_count = 1;
};
struct ipxcpucodec_decoder {
  const ipxcpucodec_ctx_options* options = nullptr;
};
struct ipxcpucodec_image_geometry {
  uint32_t width = 0, height = 0;
};
struct ipxcpucodec_image_format_cfg {
  int format = 0;
};
struct ipxcpucodec_decode_options {
  int proxy_x = 0, proxy_y = 0;
};

// Results of the operations that return int.
enum : int {
  IPXCPUCODEC_OK = 0,
  IPXCPUCODEC_ERROR = 1,
  IPXCPUCODEC_CODEC_NOT_AVAILABLE = 2,  // no decoder for the codestream in this build
};

ipxcpucodec_ctx_options* ipxcpucodec_init_ctx_options();
int ipxcpucodec_set_max_dimensions(ipxcpucodec_ctx_options* options, uint32_t width, uint32_t height);
int ipxcpucodec_set_thread_count(ipxcpucodec_ctx_options* options, int count);
uint32_t ipxcpucodec_get_max_width(const ipxcpucodec_ctx_options* options);
uint32_t ipxcpucodec_get_max_height(const ipxcpucodec_ctx_options* options);
ipxcpucodec_decoder* ipxcpucodec_init_decoder(ipxcpucodec_ctx_options* options);
ipxcpucodec_image_geometry* ipxcpucodec_init_image_geometry();
ipxcpucodec_image_format_cfg* ipxcpucodec_init_image_format_cfg();
int ipxcpucodec_set_format(ipxcpucodec_image_format_cfg* cfg, int format);
ipxcpucodec_decode_options* ipxcpucodec_init_decode_options();
int ipxcpucodec_dec_set_proxy(ipxcpucodec_decode_options* options, int x, int y);
// Reads the codestream's header into the geometry.
int ipxcpucodec_dec_probe2(ipxcpucodec_decoder* decoder, size_t size, const void* data,
                           ipxcpucodec_image_geometry* geometry);
int ipxcpucodec_dec_validate_output_config(ipxcpucodec_decoder* decoder,
                                           ipxcpucodec_image_format_cfg* cfg,
                                           ipxcpucodec_decode_options* options,
                                           ipxcpucodec_image_geometry* in,
                                           ipxcpucodec_image_geometry* out);
uint32_t ipxcpucodec_get_image_width(const ipxcpucodec_image_geometry* geometry);
uint32_t ipxcpucodec_get_image_height(const ipxcpucodec_image_geometry* geometry);
uint32_t ipxcpucodec_get_uncompressed_buffer_size(const ipxcpucodec_image_geometry* geometry,
                                                  const ipxcpucodec_image_format_cfg* cfg);
// Decodes the codestream into `output` (output_size bytes).
int ipxcpucodec_decode(ipxcpucodec_decoder* decoder, ipxcpucodec_decode_options* options,
                       ipxcpucodec_image_format_cfg* cfg, size_t size, const void* data,
                       size_t output_size, void* output, void* reserved1, void* reserved2);
void ipxcpucodec_release_ctx_options(ipxcpucodec_ctx_options* options);
void ipxcpucodec_release_decoder(ipxcpucodec_decoder* decoder);
void ipxcpucodec_release_image_geometry(ipxcpucodec_image_geometry* geometry);
void ipxcpucodec_release_image_format_cfg(ipxcpucodec_image_format_cfg* cfg);
void ipxcpucodec_release_decode_options(ipxcpucodec_decode_options* options);

// The codec behind the operations above, one virtual per operation. The
// built-in codec of this build is this class itself.
class jpegxs_codec {
 public:
  virtual ~jpegxs_codec() = default;
  virtual ipxcpucodec_ctx_options* init_ctx_options();
  virtual int set_max_dimensions(ipxcpucodec_ctx_options* options, uint32_t width, uint32_t height);
  virtual int set_thread_count(ipxcpucodec_ctx_options* options, int count);
  virtual uint32_t get_max_width(const ipxcpucodec_ctx_options* options);
  virtual uint32_t get_max_height(const ipxcpucodec_ctx_options* options);
  virtual ipxcpucodec_decoder* init_decoder(ipxcpucodec_ctx_options* options);
  virtual ipxcpucodec_image_geometry* init_image_geometry();
  virtual ipxcpucodec_image_format_cfg* init_image_format_cfg();
  virtual int set_format(ipxcpucodec_image_format_cfg* cfg, int format);
  virtual ipxcpucodec_decode_options* init_decode_options();
  virtual int dec_set_proxy(ipxcpucodec_decode_options* options, int x, int y);
  virtual int dec_probe2(ipxcpucodec_decoder* decoder, size_t size, const void* data,
                         ipxcpucodec_image_geometry* geometry);
  virtual int dec_validate_output_config(ipxcpucodec_decoder* decoder,
                                         ipxcpucodec_image_format_cfg* cfg,
                                         ipxcpucodec_decode_options* options,
                                         ipxcpucodec_image_geometry* in,
                                         ipxcpucodec_image_geometry* out);
  virtual uint32_t get_image_width(const ipxcpucodec_image_geometry* geometry);
  virtual uint32_t get_image_height(const ipxcpucodec_image_geometry* geometry);
  virtual uint32_t get_uncompressed_buffer_size(const ipxcpucodec_image_geometry* geometry,
                                                const ipxcpucodec_image_format_cfg* cfg);
  virtual int decode(ipxcpucodec_decoder* decoder, ipxcpucodec_decode_options* options,
                     ipxcpucodec_image_format_cfg* cfg, size_t size, const void* data,
                     size_t output_size, void* output);
  virtual void release_ctx_options(ipxcpucodec_ctx_options* options);
  virtual void release_decoder(ipxcpucodec_decoder* decoder);
  virtual void release_image_geometry(ipxcpucodec_image_geometry* geometry);
  virtual void release_image_format_cfg(ipxcpucodec_image_format_cfg* cfg);
  virtual void release_decode_options(ipxcpucodec_decode_options* options);
};

// Puts `codec` behind the operations (null: the built-in codec again) and
// returns the one it replaces. The caller keeps ownership.
jpegxs_codec* jpegxs_install_codec(jpegxs_codec* codec);
