#pragma once
// Inputs of the Panasonic and Olympus fuzz driver: an 8-byte setup (loader,
// raw size, load flags, bit depth, option bit), the loader's parameters (the
// C8 tag record, or the 14 Olympus decoder parameters as 16-bit values), then
// the data. Shared by the driver and its seed-corpus writer.
#include <cstdint>
#include <cstring>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/loader_fixture.h"

namespace kmo::fuzz::pana_oly {

enum Loader : uint8_t { kDelta, kEncoding5, kC6, kC7, kC8, kOlympus14, kOlympusClassic, kCount };

constexpr size_t kSetup = 8;

inline size_t params_size(uint8_t loader) {
  return loader == kC8 ? sizeof(pana8_tags_t) : loader == kOlympus14 ? 28 : 0;
}

inline std::vector<uint8_t> setup_bytes(Loader l, int w, int h, unsigned flags, int bits,
                                        bool classic) {
  return {(uint8_t)l, (uint8_t)w, (uint8_t)(w >> 8), (uint8_t)h, (uint8_t)flags,
          (uint8_t)(flags >> 8), (uint8_t)bits, (uint8_t)classic};
}

// Applies an input to the fixture and runs its loader; false when the input
// is too short to hold a setup.
inline bool run(kmo::test::LoaderFixture& fx, const uint8_t* data, size_t size) {
  if (size < kSetup) return false;
  const uint8_t loader = data[0] % kCount;
  const int w = 1 + (data[1] | data[2] << 8) % 600, h = 1 + data[3];
  const size_t params = params_size(loader);
  if (size < kSetup + params) return false;
  Corvid& c = fx.corvid();
  fx.geometry(w, h);
  fx.flags((unsigned)(data[4] | data[5] << 8));
  c.unpacker_data.pana_bits = data[6];
  c.unpacker_data.pana_encoding = loader == kEncoding5 ? 5 : 4;
  c.imgdata.options.options = loader == kOlympusClassic || (data[7] & 1) ? 0x2000000 : 0;
  if (loader == kC8) std::memcpy(&c.unpacker_data.pana8, data + kSetup, params);
  corvid_olympus_makernotes_t& O = c.imgdata.makernotes.olympus;
  O.valid_bits = data[6];
  if (loader == kOlympus14) {
    int* p[14] = {&O.tail_bits, &O.flat_shift, &O.pred_init, &O.diff_mode, &O.diff_shift,
                  &O.run_reset_shift, &O.run_limit, &O.k_base_long, &O.k_sub_long,
                  &O.k_base_short, &O.k_sub_short, &O.k_max, &O.unary_max, &O.header_bytes};
    for (int i = 0; i < 14; i++) *p[i] = data[kSetup + 2 * i] | data[kSetup + 2 * i + 1] << 8;
  }
  fx.file(std::vector<uint8_t>(data + kSetup + params, data + size));
  static void (Corvid::*const loaders[kCount])() = {
      &Corvid::panasonic_load_raw,   &Corvid::panasonic_load_raw, &Corvid::panasonicC6_load_raw,
      &Corvid::panasonicC7_load_raw, &Corvid::panasonicC8_load_raw, &Corvid::olympus_load_raw,
      &Corvid::olympus_load_raw};
  fx.run(loaders[loader]);
  return true;
}

}  // namespace kmo::fuzz::pana_oly
