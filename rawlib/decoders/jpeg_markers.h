#pragma once
// The JPEG marker codes the lossless-JPEG readers act on: the byte after a
// 0xFF, and the whole two-byte marker as it stands in a header; and the
// coefficient order of DCT-coded blocks.
namespace corvid_jpeg {

constexpr int kBaselineFrame = 0xC0;  // start of frame: baseline DCT
constexpr int kExtendedFrame = 0xC1;  // start of frame: extended DCT, Huffman-coded
constexpr int kLosslessFrame = 0xC3;  // start of frame: lossless, Huffman-coded
constexpr int kHuffmanTables = 0xC4;  // define Huffman tables
constexpr int kEndOfImage = 0xD9;
constexpr int kStartOfScan = 0xDA;
constexpr int kQuantTables = 0xDB;      // define quantisation tables
constexpr int kRestartInterval = 0xDD;  // define restart interval

// The two-byte marker of a code.
constexpr int marker(int code) {
  return 0xFF00 | code;
}

// Zig-zag position to natural index; positions 64 to 79 (a run past the
// end of a damaged block) land on the last coefficient.
inline constexpr unsigned char kNaturalOrder[64 + 16] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33,
    40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36,
    29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54,
    47, 55, 62, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63};

}  // namespace corvid_jpeg
