#pragma once
// Runs the Fujifilm compressed loader on an encoded image in memory: the
// header is parsed as opening does, the colour layout set, the raw image
// supplied, and the error kind that left the loader kept.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/fuji_encoder.h"

namespace kmo::test::fuji {

template <class C = Corvid>
struct FujiRun {
  static constexpr long long kOffset = 32;  // where the data start in the file
  C corvid;
  std::vector<uint8_t> file;
  std::unique_ptr<Corvid_buffer_datastream> stream;
  std::vector<uint16_t> raw;
  int kind = CORVID_EXC_NONE;

  FujiRun() { corvid.set_dataerror_handler(nullptr, nullptr); }
  ~FujiRun() { corvid.internal_data.input = nullptr; }

  // Places the data in the file and parses the header; false when the
  // header was refused (the loader stays what it was).
  bool setup(const std::vector<uint8_t>& data, const Options& o) {
    file.assign(kOffset, 0);
    file.insert(file.end(), data.begin(), data.end());
    bind();
    corvid.unpacker_data.data_offset = kOffset;
    corvid.load_raw = &Corvid::unpacked_load_raw;
    corvid.parse_fuji_compressed_header();
    corvid.imgdata.identity.filters = o.xtrans ? 9 : o.filters;
    std::memcpy(corvid.imgdata.identity.xtrans_absolute, kXtrans, sizeof kXtrans);
    return corvid.load_raw == &Corvid::fuji_compressed_load_raw;
  }
  void bind() {
    stream.reset(new Corvid_buffer_datastream(file.data(), file.size()));
    corvid.internal_data.input = stream.get();
    corvid.internal_data.input_internal = 0;
  }
  int go() {
    bind();
    const corvid_image_sizes_t& s = corvid.imgdata.sizes;
    raw.assign((size_t)s.raw_width * s.raw_height, 0xABCD);
    corvid.imgdata.raw.raw_image = raw.data();
    corvid.unpacker_data.data_error_count = 0;
    kind = CORVID_EXC_NONE;
    try {
      corvid.fuji_compressed_load_raw();
    } catch (Corvid_exceptions e) {
      kind = e;
    }
    corvid.imgdata.raw.raw_image = nullptr;
    return kind;
  }
  int errors() const { return corvid.unpacker_data.data_error_count; }
};

}  // namespace kmo::test::fuji
