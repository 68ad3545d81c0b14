// Writes the seed corpus of the compressed RAF codec driver: the first
// strip of images made by the test encoder, which decode without error.
#include <string>
#include <vector>

#include "fuzz/corpus_files.h"
#include "fuzz/fuji_codec_input.h"
#include "tests/support/rawlib/bit_writers.h"

namespace enc = kmo::test::fuji;

int main(int argc, char** argv) {
  const std::string dir = kmo::fuzz::corpus_folder(argc, argv);
  if (dir.empty()) return 2;
  const struct {
    bool bayer, lossy;
    int bits, lines, width;
    const char* name;
  } cases[] = {{false, false, 14, 2, 768, "xtrans_lossless_14"},
               {true, false, 12, 1, 768, "bayer_lossless_12"},
               {false, true, 14, 3, 768, "xtrans_lossy_14"},
               {true, true, 16, 2, 96, "bayer_lossy_16_narrow"}};
  for (const auto& c : cases) {
    enc::Options o;
    o.xtrans = !c.bayer;
    o.lossless = !c.lossy;
    o.bits = c.bits;
    o.raw_width = c.width;
    // A line here stands for six rows of the image, so the 3-line case encodes 18 rows.
    o.raw_height = 6 * c.lines;
    o.filters = kmo::fuzz::fuji_codec::kFilters;
    // Only lossy cases set a base per line: line n gets 4n + 1, so three lines get 1, 5 and 9.
    if (c.lossy) o.q_base = [](int, int line) { return (uint8_t)(line * 4 + 1); };
    const enc::Encoded e = enc::encode(o, kmo::test::values((size_t)o.raw_width * o.raw_height, c.bits, 5));
    std::vector<uint8_t> input =
        kmo::fuzz::fuji_codec::header_bytes(c.bayer, c.lossy, c.bits, c.lines, c.width);
    // The bases go between header and strip, one byte a line, from the same function the encoder
    // was given, so the two agree. Lossless cases fail the first test and never call it.
    for (int line = 0; c.lossy && line < c.lines; line++) input.push_back(o.q_base(0, line));
    // The offset counts from the start of the encoded bytes; only strip 0 is copied.
    const uint8_t* strip = e.bytes.data() + e.strip_offsets[0];
    input.insert(input.end(), strip, strip + e.strip_sizes[0]);
    kmo::fuzz::write_file(dir + "/" + c.name, input);
  }
  return 0;
}
