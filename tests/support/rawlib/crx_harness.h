#pragma once
// Runs the CR3 loader on a synthetic raw sample: sets the selected CRX header,
// the sample's place in a memory file and the raw image, then reports the
// error kind that left the loader.
#include <cstdint>
#include <memory>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/canon_crx.h"
#include "tests/support/rawlib/cr3_builder.h"
#include "tests/support/rawlib/crx_encoder.h"

namespace kmo::test::crx {

// Options of a sample: plane count, bits, encoding type, colour layout,
// wavelet levels and tile size in plane samples (0: the whole plane).
inline Options opts(int planes, int bits, int encoding, int cfa, int levels, int tw = 0, int th = 0,
                    bool prediction = true) {
  Options o;
  o.planes = planes;
  o.bits = bits;
  o.encoding = encoding;
  o.cfa = cfa;
  o.levels = levels;
  o.tile_width = tw;
  o.tile_height = th;
  o.line_prediction = prediction;
  return o;
}

inline cr3::CrxHeader headerFor(const Options& o, int plane_width, int plane_height,
                                uint32_t header_block) {
  cr3::CrxHeader h;
  const int scale = o.planes == 4 ? 2 : 1;
  h.version = o.version;
  h.width = uint32_t(plane_width * scale);
  h.height = uint32_t(plane_height * scale);
  h.tile_width = uint32_t((o.tile_width ? o.tile_width : plane_width) * scale);
  h.tile_height = uint32_t((o.tile_height ? o.tile_height : plane_height) * scale);
  h.bits = unsigned(o.bits);
  h.planes = unsigned(o.planes);
  h.cfa = unsigned(o.cfa);
  h.encoding = unsigned(o.encoding);
  h.levels = unsigned(o.levels);
  h.header_block = header_block;
  return h;
}

template <class C = Corvid>
struct CrxRun {
  static constexpr long long kOffset = 16;
  C corvid;
  Bytes file;
  std::unique_ptr<Corvid_buffer_datastream> stream;
  std::vector<uint16_t> raw;
  int kind = CORVID_EXC_NONE;
  int width = 0, height = 0;

  // Installs header and sample; the test may change anything before go().
  void setup(const cr3::CrxHeader& h, const Bytes& sample) {
    file.assign(kOffset, 0);
    file.insert(file.end(), sample.begin(), sample.end());
    Bytes payload = cr3::cmp1Payload(h);
    corvid.crxParseImageHeader(payload.data(), 0, (long long)payload.size());
    corvid.crx_track_selected = 0;
    corvid.unpacker_data.data_offset = kOffset;
    corvid.unpacker_data.data_size = (long long)sample.size();
    width = int(h.width);
    height = int(h.height);
  }
  int go() {
    stream.reset(new Corvid_buffer_datastream(file.data(), file.size()));
    corvid.internal_data.input = stream.get();
    corvid.internal_data.input_internal = 0;
    raw.assign((size_t)width * height, 0xABCD);
    corvid.imgdata.sizes.raw_width = (unsigned short)width;
    corvid.imgdata.sizes.raw_height = (unsigned short)height;
    corvid.imgdata.raw.raw_image = raw.data();
    kind = CORVID_EXC_NONE;
    try {
      corvid.crxLoadRaw();
    } catch (Corvid_exceptions e) {
      kind = e;
    }
    corvid.imgdata.raw.raw_image = nullptr;
    return kind;
  }
  int run(const Options& o, int pw, int ph, const std::vector<Plane>& planes) {
    Sample s = encodeSample(o, pw, ph, planes);
    setup(headerFor(o, pw, ph, s.header_block_size), s.bytes);
    return go();
  }
  ~CrxRun() { corvid.internal_data.input = nullptr; }
};

}  // namespace kmo::test::crx
