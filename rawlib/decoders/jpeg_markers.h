#pragma once
// The JPEG marker codes the lossless-JPEG readers act on: the byte after a
// 0xFF, and the whole two-byte marker as it stands in a header.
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

}  // namespace corvid_jpeg
