// Fuzz driver of the compressed NEF stream decoded on threads: an input is
// a small header (fuzz/nikon_codec_input.h) and the coded rows of a
// lossless tree, or of a lossy one and from a split row on the next, cut
// into stretches of 64 bytes so that small inputs have many. Where the
// threads take the stream, the row decoder must decode it to the same
// values without a data error; anything else aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz/input_budget.h"
#include "fuzz/nikon_codec_input.h"
#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/nikon_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace in = kmo::fuzz::nikon_codec;
  if (size < in::kHeaderBytes) return 0;
  const in::Header h = in::parse(data);
  // The row decoder, then the threads.
  const kmo::fuzz::BudgetScope budget(kmo::fuzz::budget_ms(size, 2.0 * h.width * h.height), "a NEF stream's decodes");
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
  static const std::vector<uint16_t> identity = [] {
    std::vector<uint16_t> c(65536);
    for (unsigned i = 0; i < 65536; i++) c[i] = (uint16_t)i;
    return c;
  }();
  const kmo::test::NefDecoded serial = kmo::test::decode_nef(file, offset, h.width, h.height, bits, 1, identity);

  // The threads over the same rows, with the curve the loader read and
  // its top.
  std::vector<uint16_t> threaded;
  if (!kmo::test::nef_rows_on_threads(stream, bytes, tree, h.split, h.width, h.height, h.predictors, serial.curve,
                                      kmo::test::nef_value_top(bits, false, serial.curve), 4, 64, threaded))
    return 0;
  if (serial.result != CORVID_SUCCESS || serial.errors || serial.raw != threaded) {
    std::fprintf(stderr,
                 "NEF: the threads decoded what the row decoder does otherwise (result %d, %d errors)\n",
                 serial.result, serial.errors);
    std::abort();
  }
  return 0;
}
