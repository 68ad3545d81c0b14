// Fuzz driver of the compressed NEF stream decoded on threads: an input is
// a small header (fuzz/nikon_codec_input.h) and the coded rows of one
// lossless tree, cut into stretches of 64 bytes so that small inputs have
// many. Where the threads take the stream, the row decoder must decode it
// to the same values without a data error; anything else aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz/nikon_codec_input.h"
#include "rawlib/core/corvid_class.h"
#include "rawlib/core/tracked_block.h"
#include "rawlib/decoders/nikon_parallel.h"
#include "rawlib/decoders/nikon_tables.h"
#include "tests/support/rawlib/loader_fixture.h"
#include "tests/support/rawlib/nikon_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace in = kmo::fuzz::nikon_codec;
  if (size < in::kHeaderBytes) return 0;
  const in::Header h = in::parse(data);
  const uint8_t* stream = data + in::kHeaderBytes;
  const size_t bytes = size - in::kHeaderBytes;
  const int tree = h.fourteen ? 5 : 2, bits = h.fourteen ? 14 : 12;

  static std::vector<uint16_t> curve = [] {
    std::vector<uint16_t> c(65536);
    for (unsigned i = 0; i < 65536; i++) c[i] = (uint16_t)i;
    return c;
  }();
  Corvid c;
  const corvid_block<unsigned short> table =
      corvid_block<unsigned short>::adopt(c, c.make_decoder(nikon_tree[tree]));
  corvid_pair_table pairs;
  nikon_build_pairs(table.get(), pairs);
  std::vector<uint16_t> threaded((size_t)h.width * h.height, 0xABCD);
  nikon_rows_t rows;
  rows.width = (unsigned)h.width;
  rows.height = (unsigned)h.height;
  for (int i = 0; i < 4; i++) rows.vpred[i / 2][i % 2] = h.predictors[i / 2][i % 2];
  rows.max = 1u << bits;
  rows.curve = curve.data();
  rows.out = threaded.data();
  rows.pitch = (size_t)h.width;
  if (!nikon_decode_parallel(stream, bytes, table.get(), pairs, rows, 4, 64)) return 0;

  // The row decoder over the same rows, after a lossless block.
  kmo::test::NikonBlock block;
  block.ver0 = 0x46;
  for (int i = 0; i < 4; i++) block.predictors[i / 2][i % 2] = h.predictors[i / 2][i % 2];
  std::vector<uint8_t> file = block.bytes(false);
  const long long offset = (long long)file.size();
  file.insert(file.end(), stream, stream + bytes);
  kmo::test::LoaderFixture fx;
  fx.geometry(h.width, h.height);
  fx.sample_bits(bits);
  Corvid& serial = fx.corvid();
  for (unsigned i = 0; i < 65536; i++) serial.imgdata.color.curve[i] = curve[i];
  serial.imgdata.options.dng_tile_threads = 1;
  fx.file(file, offset);
  serial.unpacker_data.meta_offset = 0;
  fx.attach();
  serial.nikon_read_curve();
  const int result = fx.run(&Corvid::nikon_load_raw);
  if (result != CORVID_SUCCESS || fx.data_errors() || fx.raw_rows(h.height, h.width) != threaded) {
    std::fprintf(stderr, "NEF: the threads decoded what the row decoder does otherwise (result %d, %d errors)\n",
                 result, fx.data_errors());
    std::abort();
  }
  return 0;
}
