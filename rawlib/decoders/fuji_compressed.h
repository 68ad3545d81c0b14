#pragma once
// Records of the Fujifilm compressed decoder: the quantisers and code
// parameters shared by all strips, and the state of one strip (bit reader,
// gradient statistics, colour line slots).
#include <cstdint>

#include "rawlib/decoders/bit_readers.h"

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
  fuji_grad_set even_grads[3];
  fuji_grad_set odd_grads[3];
  uint16_t* line_memory;
  uint16_t* lines[kFujiSlotCount];
};
