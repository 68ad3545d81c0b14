#pragma once
// Records of the Fujifilm compressed decoder: the quantisers and code
// parameters shared by all strips, and the state of one strip (bit reader,
// gradient statistics, colour line slots); and the strip codec on its own,
// over a strip's bytes and a bounded view of its output.
#include <cstddef>
#include <cstdint>

#include "rawlib/core/errors.h"
#include "rawlib/decoders/bit_readers.h"
#include "rawlib/decoders/plane_view.h"

class Corvid_abstract_datastream;

// Samples per vertical strip; every strip is coded on its own.
constexpr int kFujiStripWidth = 768;
// Entries of one gradient set: 41 for the main table, 5 for each lossy one.
constexpr int kFujiMainGrads = 41;
constexpr int kFujiLossyGrads = 5;
// Bytes a strip reads from the file at a time.
constexpr unsigned kFujiBufferSize = 65536;

// One quantiser with its code parameters.
struct fuji_quant_table {
  int8_t* table;     // differences -max_value..max_value, indexed by difference + max_value
  int raw_bits;      // width of an escape code
  int total_values;  // quantised levels
  int max_grad;      // largest activity for which a lossy table is chosen
  int grad_mult;     // weight of the first quantised difference in the context
  int q_base;        // quantisation step: reconstruction steps are 2 q_base + 1
};

// Parameters shared by every strip (lossy strips work on a private copy).
struct fuji_compressed_params {
  fuji_quant_table q_tables[4];  // 0 the main table, 1..3 the lossy tables
  int8_t* table_memory;
  int max_bits;
  int grad_count_limit;
  int max_value;
  uint16_t line_width;  // samples of one colour line
};

// Running sum of decoded magnitudes and their count.
struct fuji_grad_stat {
  int32_t sum;
  int32_t count;
};

// One gradient set: the main entries, then five for each lossy table.
struct fuji_grad_set {
  fuji_grad_stat main[kFujiMainGrads];
  fuji_grad_stat lossy[3][kFujiLossyGrads];
};

// Line slots in memory order: red 0..4, green 0..7, blue 0..4.
enum fuji_line_slot {
  kFujiR0 = 0,
  kFujiR1,
  kFujiR2,
  kFujiR3,
  kFujiR4,
  kFujiG0,
  kFujiG1,
  kFujiG2,
  kFujiG3,
  kFujiG4,
  kFujiG5,
  kFujiG6,
  kFujiG7,
  kFujiB0,
  kFujiB1,
  kFujiB2,
  kFujiB3,
  kFujiB4,
  kFujiSlotCount
};

// The state of one strip.
struct fuji_compressed_block {
  // The strip's bits, over buf (which it refills when it is used up).
  corvid_bits::msb_bits<corvid_bits::be_bytes> bits;
  long long buf_file_offset;  // file position of buf's first byte
  unsigned bytes_left;        // strip bytes not read yet
  int buf_fill;               // valid bytes in buf
  uint8_t* buf;
  int zero_fill_left;  // zero bytes that may still stand in for missing data
  Corvid_abstract_datastream* stream;
  corvid_read_end_t read_end;  // the stream after the strip's last read
  fuji_grad_set even_grads[3];
  fuji_grad_set odd_grads[3];
  uint16_t* line_memory;
  uint16_t* lines[kFujiSlotCount];
};

// How the strips of an image are coded and laid out, as a value: the
// geometry of the validated header and the sensor's colour pattern.
struct fuji_strip_format {
  int line_count = 1;              // lines of six rows
  int sample_bits = 14;            // 12, 14 or 16
  bool xtrans = true;              // X-Trans layout, else Bayer
  bool lossless = true;            // else lossy, with a quantisation base per line
  unsigned filters = 0;            // Bayer colour of (row & 1, column & 1), 2 bits each
  char xtrans_pattern[6][6] = {};  // X-Trans colour of (row, column) mod 6
};

// Where a strip reports a line whose codes fell outside their table.
struct fuji_line_report {
  void (*report)(void* ctx) = nullptr;
  void* ctx = nullptr;
};

// Bytes of one quantiser table for samples of `bits` bits.
inline size_t fuji_table_bytes(int bits) {
  return (size_t)2 << bits;
}

// Fills the shared parameters of a format whose strips are `strip_width`
// samples wide, with its quantiser tables in `table_memory` (one table
// lossless, three lossy). False when the width does not fit the colour
// pattern (the parameters are made all the same).
bool fuji_setup_params(fuji_compressed_params* params, const fuji_strip_format& f, int strip_width,
                       int8_t* table_memory);

// Starts a strip's state over its bit reader: the line slots in
// `line_memory` (kFujiSlotCount x (line_width + 2) zeroed samples) and the
// gradient statistics.
void fuji_strip_begin(fuji_compressed_block* info, const fuji_compressed_params* params, bool lossless,
                      uint16_t* line_memory, corvid_bits::msb_bits<corvid_bits::be_bytes> bits);

// Which build of the line decoder runs: the one for any x86-64, or, where
// the processor has them, the one with the bit-counting instructions (the
// default); both decode alike.
enum FujiLineSteps { FUJI_LINES_PORTABLE, FUJI_LINES_BIT_OPS };
extern FujiLineSteps fuji_line_steps;

// Decodes one line of six rows into the slots; returns the codes outside
// their table.
int fuji_decode_line(fuji_compressed_block* info, const fuji_compressed_params* params, bool xtrans);

// Copies a decoded line to rows 6 x line .. 6 x line + 5 of `out` (the
// strip's columns; rows past its height are left out).
void fuji_copy_line(const fuji_compressed_block* info, const fuji_strip_format& f, int line,
                    corvid_plane_view<uint16_t> out);

// The strip codec: decodes every line of a started strip into `out`.
// Lossy strips quantise with `own`, a copy of the shared parameters whose
// main table lies in memory of fuji_table_bytes(bits) of its own; q_bases
// holds a base per line (none: 0). Lines with codes outside their tables
// are reported; data that end before the last line throw
// CORVID_EXC_END_OF_DATA.
void fuji_decode_strip_lines(fuji_compressed_block* info, const fuji_compressed_params* shared,
                             fuji_compressed_params* own, const fuji_strip_format& f,
                             const unsigned char* q_bases, corvid_plane_view<uint16_t> out,
                             fuji_line_report report);

// The codec alone over one strip's bytes in memory (one zero byte stands in
// past them): returns the lines with codes outside their tables; throws as
// above. `out` is the strip's window of the image, at most 768 columns.
int fuji_decode_strip_bytes(const fuji_strip_format& f, const uint8_t* data, size_t size,
                            const unsigned char* q_bases, corvid_plane_view<uint16_t> out);
