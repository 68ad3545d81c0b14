#pragma once
// Runs the Fujifilm loaders on data in memory. The compressed loader: the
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
    return corvid.loader_id() == corvid_loader_id::fuji_compressed;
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

// Runs one of the uncompressed Fujifilm row loaders straight on a raw image
// filled with 0xABCD beforehand, so samples a loader leaves alone show.
struct FujiRows {
  Corvid c{2};
  std::vector<uint8_t> file;
  std::unique_ptr<Corvid_buffer_datastream> stream;
  std::vector<uint16_t> raw;
  int kind = CORVID_EXC_NONE;

  FujiRows(std::vector<uint8_t> bytes, int width, int height) : file(std::move(bytes)) {
    c.imgdata.sizes.raw_width = (unsigned short)width;
    c.imgdata.sizes.raw_height = (unsigned short)height;
    c.unpacker_data.byte_order = 0x4949;
    raw.assign((size_t)width * height, 0xABCD);
  }
  ~FujiRows() { c.internal_data.input = nullptr; }
  int run(void (Corvid::*loader)(), long long offset = 0) {
    stream.reset(new Corvid_buffer_datastream(file.data(), file.size()));
    c.internal_data.input = stream.get();
    stream->seek(offset, SEEK_SET);
    c.imgdata.raw.raw_image = raw.data();
    kind = CORVID_EXC_NONE;
    try {
      (c.*loader)();
    } catch (Corvid_exceptions e) {
      kind = e;
    }
    c.imgdata.raw.raw_image = nullptr;
    return kind;
  }
  uint16_t at(int row, int col) const { return raw[(size_t)row * c.imgdata.sizes.raw_width + col]; }
};

}  // namespace kmo::test::fuji
