// Nikon high-efficiency raw data: a JPEG XS codestream of the mosaic,
// decoded by the JPEG XS codec layer into a 16-bit buffer that becomes the
// raw image. A build whose codec cannot decode reports the data as not
// supported, so the caller can fall back to the embedded preview.
#include <cstdlib>
#include <memory>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/decoder_guards.h"
#include "rawlib/decoders/intopix_handle.h"

namespace {
constexpr long long kSmallestCodestream = 100;
constexpr size_t kOutputAlignment = 64;
// The codec objects by the set-up status that names the first one missing.
constexpr const char* kSetUpObjects[] = {"",         "options",       "decoder",
                                         "geometry", "output format", "decode options"};
}  // namespace

void Corvid::clear_intopix_image() {
  std::unique_ptr<void, corvid_c_free> release(intopix_image);
  intopix_image = nullptr;
}

void Corvid::nikon_he_load_raw() {
  // A second unpack of the same file replaces the earlier output.
  clear_intopix_image();
  corvid_image_sizes_t& S = imgdata.sizes;
  intopix_handle h(imgdata.options.options);
  if (h.status)
    corvid_fail(CORVID_EXC_BAD_RAW_DATA, -1, "Nikon HE: codec %s not set up",
                h.status > 0 && h.status < 6 ? kSetUpObjects[h.status] : "objects");

  unsigned long long max_w = ipxcpucodec_get_max_width(h.ctx_options);
  unsigned long long max_h = ipxcpucodec_get_max_height(h.ctx_options);
  if (max_w && max_h && (max_w < S.raw_width || max_h < S.raw_height))
    corvid_fail(CORVID_EXC_TOO_BIG, -1, "Nikon HE: %ux%u above the codec's %llux%llu", S.raw_width,
                S.raw_height, max_w, max_h);
  if (!max_w) max_w = S.raw_width;
  if (!max_h) max_h = S.raw_height;
  // The whole codestream, checked against the stream and the memory limit
  // before it is allocated.
  Corvid_abstract_datastream* in = internal_data.input;
  const long long at = in->tell();
  const long long size = unpacker_data.data_size;
  if (size < kSmallestCodestream || (unsigned long long)size > max_w * max_h * 4)
    corvid_fail(CORVID_EXC_BAD_FILE, at, "Nikon HE: codestream of %lld bytes, %s", size,
                size < kSmallestCodestream ? "too small" : "above 4 a photosite");
  const unsigned long long limit = (unsigned long long)imgdata.options.max_raw_memory_mb * 1048576ULL;
  if (in->size() - at < size)
    corvid_fail(CORVID_EXC_END_OF_DATA, at, "Nikon HE: codestream of %lld bytes past the end of the file",
                size);
  if ((unsigned long long)size > limit)
    corvid_fail(CORVID_EXC_TOO_BIG, at, "Nikon HE: codestream of %lld bytes above the memory limit", size);
  corvid_block<unsigned char> codestream_block(*this, (size_t)size);
  unsigned char* codestream = codestream_block.get();
  const int got = in->read(codestream, 1, (size_t)size);
  if (got < size)
    corvid_fail(CORVID_EXC_END_OF_DATA, at, "Nikon HE: codestream cut short (%d of %lld bytes)", got, size);
  const size_t n = (size_t)got;

  const int probed = ipxcpucodec_dec_probe2(h.decoder, n, codestream, h.geometry);
  if (probed == IPXCPUCODEC_CODEC_NOT_AVAILABLE)
    corvid_fail(CORVID_EXC_UNSUPPORTED, at, "Nikon HE: no codec for this data in this build");
  if (probed) corvid_fail(CORVID_EXC_BAD_RAW_DATA, at, "Nikon HE: codestream header not valid (%d)", probed);
  if (ipxcpucodec_dec_validate_output_config(h.decoder, h.format_cfg, h.decode_options, h.geometry,
                                             h.geometry))
    corvid_fail(CORVID_EXC_BAD_RAW_DATA, at, "Nikon HE: output format refused by the codec");
  const uint32_t width = ipxcpucodec_get_image_width(h.geometry);
  const uint32_t height = ipxcpucodec_get_image_height(h.geometry);
  if (width != S.raw_width || height != S.raw_height)
    corvid_fail(CORVID_EXC_BAD_RAW_DATA, at, "Nikon HE: codestream of %ux%u for a %ux%u image", width, height,
                S.raw_width, S.raw_height);

  // The output must hold the whole mosaic: it is used in place as the raw image.
  const uint32_t out_size = ipxcpucodec_get_uncompressed_buffer_size(h.geometry, h.format_cfg);
  if ((unsigned long long)out_size < 2ULL * S.raw_width * S.raw_height)
    corvid_fail(CORVID_EXC_BAD_RAW_DATA, at, "Nikon HE: output of %u bytes too small for the image",
                out_size);
  if (out_size > limit)
    corvid_fail(CORVID_EXC_TOO_BIG, at, "Nikon HE: output of %u bytes above the memory limit", out_size);
  void* aligned = nullptr;
  if (posix_memalign(&aligned, kOutputAlignment, out_size) != 0 || !aligned)
    corvid_fail(CORVID_EXC_OUT_OF_MEMORY, -1, "Nikon HE: no memory for an output of %u bytes", out_size);
  std::unique_ptr<void, corvid_c_free> output(aligned);
  if (ipxcpucodec_decode(h.decoder, h.decode_options, h.format_cfg, n, codestream, out_size, output.get(),
                         nullptr, nullptr))
    corvid_fail(CORVID_EXC_BAD_FILE, at, "Nikon HE: codestream cannot be decoded");
  intopix_image = output.release();  // the object frees it (clear_intopix_image)
  imgdata.raw.raw_image = static_cast<unsigned short*>(intopix_image);
  S.raw_pitch = width * 2;
}
