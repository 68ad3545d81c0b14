#pragma once
// Lossless-JPEG encoder of the decoder tests (SOF3, DHT, SOS, DRI,
// predictors 1-7, 1-4 components, H x V sampling of the first component).
// It predicts exactly as the library's row decoder does, so a stream it
// writes decodes to the samples it was given.
#include <cstdint>
#include <vector>

#include "tests/support/rawlib/bit_writers.h"

namespace kmo::test {

struct LjpegParams {
  int width = 0;       // groups per line
  int height = 0;      // lines
  int components = 1;  // stored components, 1 to 4
  int precision = 12;
  int predictor = 1;
  int h = 1, v = 1;           // sampling factors of the first component
  int restart_interval = 0;   // in groups; 0 writes no DRI segment
  int point_transform = 0;    // written into the scan header only
  bool second_table = false;  // a second, different table with identifier 1
  int first_table = 0;        // the definition written with identifier 0: ljpeg_table(first_table)
  bool dng = false;           // no filler byte after a 9-byte frame header
  bool dng_v1_0 = false;      // category 16 carries 16 bits (DNG 1.0.x)

  // Values per group as the decoder returns them: the stored components
  // plus the extra luma values of H x V sampling.
  int decoded_components() const { return components + ((h * v - 1) & 3); }
};

// rows: height lines of width x decoded_components() values, row after row.
std::vector<uint8_t> encode_ljpeg(const LjpegParams& params, const std::vector<uint16_t>& rows);

// The definitions the encoder writes with identifiers 0 and 1 (and, as
// first_table 2, one whose category 0 takes a single bit).
HuffmanDefinition ljpeg_table(int id);

// An encoded stream with one more table segment after its start marker:
// `count` definitions of identifier 0, which the stream's own tables then
// replace, so it decodes to the same samples.
std::vector<uint8_t> with_replaced_tables(const std::vector<uint8_t>& stream, int count);

}  // namespace kmo::test
