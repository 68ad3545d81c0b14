#pragma once
// Mirror encoder of the Fujifilm compressed raw format: the same strips,
// lines of six rows, colour line slots, gradient contexts, statistics and
// table choice as the decoder, writing unary/k-bit codes or the escape
// through the table's raw bits. Lossless data round-trip exactly; lossy
// data are quantised with per-line bases and the encoder reports the frame
// the decoder must reconstruct.
#include <cstdint>
#include <functional>
#include <vector>

namespace kmo::test::fuji {

// The X-Trans layout whose cells all fall on coded positions (colour 0
// red, 1 green, 2 blue).
extern const uint8_t kXtrans[6][6];

struct Options {
  bool xtrans = true;
  int bits = 14;  // 12, 14 or 16
  bool lossless = true;
  int raw_width = 768;            // a multiple of 24
  int raw_height = 6;             // a multiple of 6
  unsigned filters = 0x94949494;  // Bayer colours
  // Lossy only: the quantisation base of each line of each strip.
  std::function<uint8_t(int strip, int line)> q_base;
};

struct Encoded {
  std::vector<uint8_t> bytes;   // 16-byte header, size table, bases, strips
  std::vector<uint16_t> frame;  // what the decoder reconstructs, raw_width x raw_height
  std::vector<uint32_t> strip_sizes;
  std::vector<uint32_t> strip_offsets;      // into bytes
  std::vector<uint32_t> last_line_offsets;  // where each strip's last line starts
  int escapes = 0;                          // codes written through the escape
  int lossy_codes = 0;                      // codes written with one of the three lossy tables
};

// `image` holds raw_width x raw_height samples below 2^bits.
Encoded encode(const Options& o, const std::vector<uint16_t>& image);

// The 16-byte header alone, for tests of its checks.
std::vector<uint8_t> header(bool lossless, int layout, int bits, int raw_height, int rounded_width,
                            int raw_width, int strip_width, int strip_count, int line_count);

}  // namespace kmo::test::fuji
