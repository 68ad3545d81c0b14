// Fuzz driver of the compressed NEF stream decoded on threads: an input is
// a small header (fuzz/nikon_codec_input.h) and the coded rows of a
// lossless tree, or of a lossy one and from a split row on the next, cut
// into stretches of 64 bytes so that small inputs have many. Where the threads take the stream, the row
// decoder must decode it to the same values without a data error; anything else aborts.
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
  const int bits = h.fourteen ? 14 : 12;
  const int tree = h.lossy ? (h.fourteen ? 3 : 0) : (h.fourteen ? 5 : 2);

  // The row decoder over the rows, after a lossless block or a lossy one
  // with a curve's points and the split row.
  kmo::test::NikonBlock block;
  block.ver0 = h.lossy ? 0x44 : 0x46;
  block.ver1 = 0x20;
  block.split_row = (uint16_t)h.split;
  const int points = h.fourteen ? 65 : 33;
  for (int i = 0; h.lossy && i < points; i++)
    block.points.push_back((uint16_t)(5 + (h.fourteen ? 1000 : 1500) * i));
  for (int i = 0; i < 4; i++) block.predictors[i / 2][i % 2] = h.predictors[i / 2][i % 2];
  std::vector<uint8_t> file = block.bytes(false);
  const long long offset = (long long)file.size();
  file.insert(file.end(), stream, stream + bytes);
  kmo::test::LoaderFixture fx;
  fx.geometry(h.width, h.height);
  fx.sample_bits(bits);
  Corvid& serial = fx.corvid();
  for (unsigned i = 0; i < 65536; i++) serial.imgdata.color.curve[i] = (uint16_t)i;
  serial.imgdata.options.dng_tile_threads = 1;
  fx.file(file, offset);
  serial.unpacker_data.meta_offset = 0;
  fx.attach();
  serial.nikon_read_curve();
  const std::vector<uint16_t> curve(serial.imgdata.color.curve, serial.imgdata.color.curve + 65536);
  const int result = fx.run(&Corvid::nikon_load_raw);

  // The threads over the same rows, with the curve the loader read and
  // its top.
  Corvid c;
  corvid_block<unsigned short> tables[2];
  corvid_pair_table pairs[2];
  nikon_tree_t trees[2];
  for (int k = 0; k < (h.lossy ? 2 : 1); k++) {
    tables[k] = corvid_block<unsigned short>::adopt(c, c.make_decoder(nikon_tree[tree + k]));
    nikon_build_pairs(tables[k].get(), pairs[k]);
    trees[k] = nikon_tree_t{tables[k].get(), &pairs[k]};
  }
  unsigned max = 1u << bits;
  while (max > 2 && curve[max - 2] == curve[max - 1]) max--;
  std::vector<uint16_t> threaded((size_t)h.width * h.height, 0xABCD);
  nikon_rows_t rows;
  rows.width = (unsigned)h.width;
  rows.height = (unsigned)h.height;
  for (int i = 0; i < 4; i++) rows.vpred[i / 2][i % 2] = h.predictors[i / 2][i % 2];
  rows.max = max;
  rows.split = (unsigned)h.split;
  rows.curve = curve.data();
  rows.out = threaded.data();
  rows.pitch = (size_t)h.width;
  if (!nikon_decode_parallel(stream, bytes, trees, rows, 4, 64)) return 0;
  if (result != CORVID_SUCCESS || fx.data_errors() || fx.raw_rows(h.height, h.width) != threaded) {
    std::fprintf(
        stderr,
        "NEF: the threads decoded what the row decoder does otherwise (result %d, kind %d, %d errors)\n",
        result, fx.kind(), fx.data_errors());
    std::abort();
  }
  return 0;
}
