/*
 * Compresses a 16-bit image into a lossless JPEG XL codestream by taking libjxl through its
 * required order: basic info, colour encoding, frame settings, pixels, close, output. A refused
 * call gives an empty vector.
 */
#include "tests/support/rawlib/jxl_encoder.h"

#include <jxl/encode.h>

#include <memory>

namespace kmo::test {

std::vector<uint8_t> encodeJxl(const std::vector<uint16_t>& samples, uint32_t w, uint32_t h, uint32_t channels) {
  std::unique_ptr<JxlEncoder, void (*)(JxlEncoder*)> enc(JxlEncoderCreate(nullptr), JxlEncoderDestroy);
  if (!enc || (channels != 1 && channels != 3) || samples.size() != (size_t)w * h * channels) return {};
  JxlBasicInfo info;
  JxlEncoderInitBasicInfo(&info);
  info.xsize = w, info.ysize = h, info.bits_per_sample = 16, info.num_color_channels = channels;
  // libjxl refuses lossless frames when this is false, since the pixels would then be converted to
  // its own XYB colour space.
  info.uses_original_profile = JXL_TRUE;
  if (JxlEncoderSetBasicInfo(enc.get(), &info) != JXL_ENC_SUCCESS) return {};
  JxlColorEncoding colour;
  JxlColorEncodingSetToLinearSRGB(&colour, channels == 1 ? JXL_TRUE : JXL_FALSE);
  if (JxlEncoderSetColorEncoding(enc.get(), &colour) != JXL_ENC_SUCCESS) return {};
  JxlEncoderFrameSettings* frame = JxlEncoderFrameSettingsCreate(enc.get(), nullptr);
  if (JxlEncoderSetFrameLossless(frame, JXL_TRUE) != JXL_ENC_SUCCESS) return {};
  const JxlPixelFormat format = {channels, JXL_TYPE_UINT16, JXL_NATIVE_ENDIAN, 0};
  if (JxlEncoderAddImageFrame(frame, &format, samples.data(), samples.size() * 2) != JXL_ENC_SUCCESS) return {};
  // Without this the encoder waits for more frames and never finishes the stream.
  JxlEncoderCloseInput(enc.get());
  std::vector<uint8_t> out(4096);
  uint8_t* next = out.data();
  size_t avail = out.size();
  for (;;) {
    const JxlEncoderStatus st = JxlEncoderProcessOutput(enc.get(), &next, &avail);
    if (st == JXL_ENC_SUCCESS) break;
    if (st != JXL_ENC_NEED_MORE_OUTPUT) return {};
    // The resize may move the storage, so the write position is kept as an offset: 4096 full bytes
    // become 8192 with 4096 free.
    const size_t used = next - out.data();
    out.resize(out.size() * 2);
    next = out.data() + used;
    avail = out.size() - used;
  }
  out.resize(next - out.data());
  return out;
}

}  // namespace kmo::test
