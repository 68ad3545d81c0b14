#pragma once
// A lossless-JPEG decompressor over a block of bytes in memory (frame 0xFFC3,
// class-0 Huffman tables 0 to 3 bound to components by the scan header). The
// constructor parses the headers up to the scan and leaves `state` 0 when the
// stream can be decoded; header data cut short throw ByteStreamBE::Exceptions.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rawlib/decoders/ljpeg_byte_stream.h"
#include "rawlib/decoders/ljpeg_huff_table.h"
#include "rawlib/decoders/ljpeg_sof_info.h"

class Corvid_LjpegDecompressor : public ByteStreamBE {
 public:
  enum State {
    kReady = 0,
    kStarting = 1,
    kNoStartOfImage = 2,
    kBadPrecision = 3,
    kNoScan = 4,
    kBadHuffman = 5,
    kBadFrame = 6,
    kBadScan = 7,
    kQuantisation = 8,
  };

  Corvid_LjpegDecompressor(unsigned char* data, unsigned size);
  Corvid_LjpegDecompressor(unsigned char* data, unsigned size, bool skip_after_16,
                           bool match_by_index);
  virtual ~Corvid_LjpegDecompressor() = default;

  void initialize(bool skip_after_16, bool match_by_index);
  unsigned char next_marker(bool skip);
  bool parse_dht(bool* present, unsigned (*bits)[17], unsigned (*huffval)[256]);
  // 4:2:2 blocks: Y0 Y1 (first table), Cb, Cr.
  bool decode_ljpeg_422(std::vector<uint16_t>& out, int width3, int height);

  Corvid_SOFInfo sof;
  int point_transform = 0;
  unsigned scan_start = 0;
  std::vector<HuffTable> tables;
  int state = kStarting;
  // Set by a decode whose coded data ended before its last difference.
  bool data_ran_out = false;

 protected:
  // The shared checks of the decoders; the initial predictor on success.
  bool decode_ready(const std::vector<uint16_t>& out, int width3, int height, int* initial) const;
  const HuffTable& table_of(int component) const { return tables[sof.components[component].dc_table]; }
};
