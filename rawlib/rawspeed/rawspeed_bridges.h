#pragma once
// The bridges to rawspeed, the raw decoder the raw library may hand a whole
// file to, in its two generations. This header is all the raw library sees
// of them: plain C++17 over opaque handles. rawspeed's own headers (C++20
// for the current generation; global names and macros for the old one) stay
// inside the bridge sources, each generation's in one file.
//
// Each bridge decodes a file held in memory and hands back the decoded
// image's uncropped size, pitch and pixels; the pixels belong to the
// decoder the bridge keeps, and stay valid until that decoder is released.
#include <cstddef>
#include <cstdint>

// ---- current generation (C linkage) ----
extern "C" {

// The outcome of one decode.
enum rawspeed3_status_t : int32_t {
  rawspeed3_not_run = -2,
  rawspeed3_bad_arguments = -1,
  rawspeed3_ok = 0,
  rawspeed3_ok_with_errors = 1,   // decoded, the decoder reported errors
  rawspeed3_no_cameras = 2,       // no camera descriptions
  rawspeed3_failed = 3,           // a failure inside rawspeed (memory or decoding)
  rawspeed3_no_decoder = 4,       // no decoder for this file
  rawspeed3_not_supported = 5     // camera not supported
};

struct rawspeed3_ret_t {
  int32_t status;
  uint16_t width, height;  // uncropped size of the decoded image
  uint16_t bpp;            // bytes per pixel
  uint16_t cpp;            // components per pixel: 1 mosaic, 3 or 4 full colour
  uint32_t pitch;          // bytes per row
  uint32_t filters;        // the colour-filter pattern word in the library's coding
  const void* pixels;      // the decoded image, owned by the handle's decoder
};

// A handle: camera descriptions, and the parser and decoder of its last
// decode (which hold the decoded image).
typedef void* rawspeed3_handle_t;

// A handle whose camera descriptions come from the file named by `text`
// (is_path non-zero) or from the text itself; null when text is null or the
// descriptions cannot be loaded.
rawspeed3_handle_t rawspeed3_init(const char* text, int is_path);
// A handle over the carried camera descriptions; null when it cannot be built.
rawspeed3_handle_t rawspeed3_initdefault(void);
// Decodes the file of `size` bytes at `data`, letting cameras the
// descriptions do not list through when allow_unknown is non-zero. Returns
// the result's status (-1, with that status when a result is given, for a
// size above 2^31 or a null handle, result or data).
int rawspeed3_decodefile(rawspeed3_handle_t handle, rawspeed3_ret_t* result, const void* data, size_t size,
                         int allow_unknown);
// Drops the handle's decoder and parser, and with them the decoded image.
void rawspeed3_release(rawspeed3_handle_t handle);
// Releases and deletes the handle and its camera descriptions.
void rawspeed3_close(rawspeed3_handle_t handle);
// Status -2, sizes, pitch, filters and pixels 0.
void rawspeed3_clearresult(rawspeed3_ret_t* result);

}  // extern "C"

// ---- old generation ----

// Its camera descriptions built from the carried text, or null.
void* make_camera_metadata();
// Its camera descriptions read from an XML file, or null when it cannot be
// loaded.
void* make_camera_metadata_from_file(const char* path);
// Delete the object when not null.
void clear_camera_metadata(void* metadata);
void clear_rawspeed_decoder(void* decoder);

enum class rawspeed_old_outcome_t {
  decoded,        // an image (see has_errors)
  no_decoder,     // no decoder for this file
  not_supported,  // the decoder refused the camera
  failed,         // a failure inside rawspeed
  cancelled       // rawspeed reported that the decode was cancelled
};

// What one decode of the old generation produced.
struct rawspeed_old_image_t {
  void* decoder = nullptr;  // the decoder, which owns the image (decoded only)
  bool mosaic = false;      // colour-filter data, one component per pixel
  bool has_errors = false;  // the decoder reported errors
  bool sixteen_bit = false; // 16-bit components (not floating point)
  unsigned components = 0;
  unsigned width = 0, height = 0;  // uncropped size
  unsigned pitch = 0;              // bytes per row
  int white_point = 0;
  const void* pixels = nullptr;    // the uncropped image
};

// Decodes the file of `size` bytes at `data` (which must stay valid until
// the call returns) against `metadata`. fail_on_unknown makes the decoder
// refuse cameras the descriptions do not list. On `decoded` the caller owns
// image->decoder (clear_rawspeed_decoder); on every other outcome nothing is
// left to free.
rawspeed_old_outcome_t rawspeed_old_decode(void* metadata, const unsigned char* data, uint32_t size,
                                           bool fail_on_unknown, rawspeed_old_image_t* image);
