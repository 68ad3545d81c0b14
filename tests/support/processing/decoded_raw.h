#pragma once
// A decoder object that holds a one-colour raw buffer of its own, for the
// tests of the slice converters: a width x height visible image inside a
// buffer with margins, 16-bit or float samples.
#include <cstring>
#include <vector>

#include "decode/corvid_data_wrapper.h"

namespace kmo::test {

class DecodedRaw : public CorvidData_wrapper {
 public:
  DecodedRaw() : CorvidData_wrapper(0, nullptr, 0, nullptr, 2.2f, nullptr) {}
  ~DecodedRaw() override { std::memset(&imgdata.raw, 0, sizeof imgdata.raw); }

  // A 16-bit buffer of rawWidth x rawHeight samples with the visible image
  // at (left, top); every sample `fill`.
  void make16(int rawWidth, int rawHeight, int left, int top, quint16 fill = 0) {
    samples16.assign(static_cast<size_t>(rawWidth) * rawHeight, fill);
    corvid_image_sizes_t& s = imgdata.sizes;
    s.raw_width = static_cast<unsigned short>(rawWidth);
    s.raw_height = static_cast<unsigned short>(rawHeight);
    s.left_margin = static_cast<unsigned short>(left);
    s.top_margin = static_cast<unsigned short>(top);
    s.raw_pitch = static_cast<unsigned>(rawWidth * 2);
    imgdata.raw.raw_image = samples16.data();
  }
  void makeFloat(int rawWidth, int rawHeight, int left, int top, float fill = 0) {
    samplesFloat.assign(static_cast<size_t>(rawWidth) * rawHeight, fill);
    corvid_image_sizes_t& s = imgdata.sizes;
    s.raw_width = static_cast<unsigned short>(rawWidth);
    s.raw_height = static_cast<unsigned short>(rawHeight);
    s.left_margin = static_cast<unsigned short>(left);
    s.top_margin = static_cast<unsigned short>(top);
    s.raw_pitch = static_cast<unsigned>(rawWidth * 4);
    imgdata.raw.float_image = samplesFloat.data();
  }
  // The sample of visible image row y, column x.
  quint16& at16(int y, int x) {
    const corvid_image_sizes_t& s = imgdata.sizes;
    return samples16[static_cast<size_t>(y + s.top_margin) * s.raw_width + x + s.left_margin];
  }
  float& atFloat(int y, int x) {
    const corvid_image_sizes_t& s = imgdata.sizes;
    return samplesFloat[static_cast<size_t>(y + s.top_margin) * s.raw_width + x + s.left_margin];
  }

  std::vector<quint16> samples16;
  std::vector<float> samplesFloat;
};

}  // namespace kmo::test
