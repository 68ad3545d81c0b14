#pragma once
// A decoder object holding synthetic decoded raw data, as the raw cache
// hands a decoded file to the display: one buffer kind, its identification,
// sizes and colour records (live and in the decoded buffers' copies), the
// image-source list and the "decoded" state.

#include <cstring>
#include <random>
#include <vector>

#include "decode/corvid_data_wrapper.h"

namespace kmo::test {

class SyntheticDecoder : public CorvidData_wrapper {
 public:
  enum Kind { Mono16, MonoFloat, Color3, Color4, Float3, Float4 };

  SyntheticDecoder() : CorvidData_wrapper(0, nullptr, 0, nullptr, 2.2f, nullptr) {}
  ~SyntheticDecoder() override {
    std::memset(&imgdata.raw, 0, sizeof imgdata.raw);
    imgdata.identity.xmp_data = nullptr;
    imgdata.identity.xmp_length = 0;
  }

  // A width x height image of the kind, 14-bit noise over a black of 512,
  // with the filters code and colour count given.
  void make(Kind kind, int width, int height, unsigned filters, int colors, unsigned seed = 1) {
    corvid_data_t& d = imgdata;
    d.sizes.raw_width = d.sizes.width = d.sizes.image_width = static_cast<unsigned short>(width);
    d.sizes.raw_height = d.sizes.height = d.sizes.image_height = static_cast<unsigned short>(height);
    d.sizes.pixel_aspect = 1.0;
    d.identity.filters = filters;
    d.identity.colors = colors;
    std::strcpy(d.identity.make, "Synthetic");
    std::strcpy(d.identity.model, "Sensor");
    std::strcpy(d.identity.normalized_make, "Synthetic");
    std::strcpy(d.identity.normalized_model, "Sensor");
    std::memcpy(d.identity.color_desc, "RGBG", 5);
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < 6; ++c) d.identity.xtrans[r][c] = kXTrans[r][c];
    d.color.black = 512;
    d.color.maximum = 16383;
    d.color.data_maximum = 16383;
    for (int c = 0; c < 4; ++c) {
      d.color.camera_multipliers[c] = c == 1 || c == 3 ? 1.0f : 2.0f;
      d.color.pre_multipliers[c] = 1.0f;
    }
    d.exposure.iso_speed = 200.0f;
    const size_t n = size_t(width) * height;
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> level(512, 16383);
    std::memset(&d.raw, 0, sizeof d.raw);
    switch (kind) {
      case Mono16:
        mono16.resize(n);
        for (auto& v : mono16) v = static_cast<unsigned short>(level(rng));
        d.raw.raw_image = mono16.data();
        d.sizes.raw_pitch = unsigned(width * 2);
        break;
      case MonoFloat:
        monoFloat.resize(n);
        for (auto& v : monoFloat) v = float(level(rng));
        d.raw.float_image = monoFloat.data();
        d.sizes.raw_pitch = unsigned(width * 4);
        break;
      case Color3:
        color3.resize(n * 3);
        for (auto& v : color3) v = static_cast<unsigned short>(level(rng));
        d.raw.color3_image = reinterpret_cast<unsigned short(*)[3]>(color3.data());
        d.sizes.raw_pitch = unsigned(width * 6);
        break;
      case Color4:
        color4.resize(n * 4);
        for (auto& v : color4) v = static_cast<unsigned short>(level(rng));
        d.raw.color4_image = reinterpret_cast<unsigned short(*)[4]>(color4.data());
        d.sizes.raw_pitch = unsigned(width * 8);
        break;
      case Float3:
        float3.resize(n * 3);
        for (auto& v : float3) v = float(level(rng));
        d.raw.float3_image = reinterpret_cast<float(*)[3]>(float3.data());
        d.sizes.raw_pitch = unsigned(width * 12);
        break;
      case Float4:
        float4.resize(n * 4);
        for (auto& v : float4) v = float(level(rng));
        d.raw.float4_image = reinterpret_cast<float(*)[4]>(float4.data());
        d.sizes.raw_pitch = unsigned(width * 16);
        break;
    }
    snapshot();
    processState = 8;
    imageSources = {{IMAGE_SOURCE_RAW, QStringLiteral("/synthetic/file.raw")}};
  }

  // The decoded buffers' copies of the live records, as the library takes
  // them when it unpacks.
  void snapshot() {
    imgdata.raw.identity = imgdata.identity;
    imgdata.raw.sizes = imgdata.sizes;
    imgdata.raw.color = imgdata.color;
    imgdata.raw.output_internals = internal_output_params;
  }

  // A rotated sensor of that diagonal width.
  void rotate(unsigned short fujiWidth) {
    internal_output_params.fuji_width = fujiWidth;
    snapshot();
  }

  std::vector<unsigned short> mono16, color3, color4;
  std::vector<float> monoFloat, float3, float4;

  static constexpr char kXTrans[6][6] = {{1, 1, 0, 1, 1, 2}, {1, 1, 2, 1, 1, 0}, {2, 0, 1, 0, 2, 1},
                                         {1, 1, 2, 1, 1, 0}, {1, 1, 0, 1, 1, 2}, {0, 2, 1, 2, 0, 1}};
};

}  // namespace kmo::test
