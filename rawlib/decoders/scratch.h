#pragma once
// The decoders' scratch record: bit-reader states and
// work tables of the loaders, one per Corvid object. Created by the
// constructor, reset by recycle, deleted by the destructor. The loaders
// add their members here; reset() must return every member to its start.
#include <vector>

class Corvid_abstract_datastream;

struct corvid_bitreader_state_t {
  unsigned bit_buffer;  // bits read, newest in the least significant byte
  int bits_left;        // valid bits at the low end; negative after an over-read
  int marker_stop;      // 1 once a JPEG marker stopped the filling
};

// Bytes read ahead from a stream that cannot show them in place, for the
// fast form of the JPEG-style reader (rawlib/decoders/getbithuff.h). The
// first kKeep bytes repeat the end of the chunk before, so the reader can
// step back over the bytes it read ahead.
struct corvid_bit_window_t {
  static constexpr size_t kChunk = 1 << 18;
  static constexpr size_t kKeep = 32;
  std::vector<unsigned char> bytes;
  long long offset = 0;  // file offset of bytes[0]
  size_t size = 0;       // valid bytes
  const Corvid_abstract_datastream* stream = nullptr;

  void reset() {
    size = 0;
    offset = 0;
    stream = nullptr;
  }
};

// A lossless-JPEG difference table for the fast reader, made from a look-up
// table of Corvid::make_decoder_ref: one entry per K-bit window, which for
// most windows holds the whole difference (code and extra bits) and
// otherwise the code's length and extra bits, or sends the read to the full
// table (rawlib/decoders/bit_readers.cpp).
struct corvid_diff_table {
  const unsigned short* table = nullptr;  // the look-up table it was made from
  int L = 0;                              // its code length (entry 0)
  int K = 0;                              // window bits (at most L)
  bool dng16 = false;                     // category 16 is -32768 without extra bits
  std::vector<unsigned> entries;

  // Entry layout.
  static constexpr unsigned kWhole = 1u << 31;  // bits 0-15 difference, 16-20 bits used
  static constexpr unsigned kCode = 1u << 30;   // bits 16-20 code length, 24-28 extra bits
  void build(const unsigned short* t, bool category16_is_min);
};

struct corvid_decoder_scratch_t {
  corvid_bitreader_state_t getbits;   // the common Huffman bit reader
  corvid_bit_window_t bit_window;     // its read-ahead for file streams
  // The difference tables of the lossless-JPEG frame being decoded, by
  // component (made at its first row).
  corvid_diff_table diff_tables[6];
  const void* diff_frame;             // the frame record they belong to
  unsigned long long ph1_bit_buffer;  // the 64-bit reader of ph1_bithuff
  int ph1_bit_count;                  // unread bits at the bottom of it
  // Panasonic block reader: one 16 KiB block and a byte that stays 0 (the
  // 16-bit read at the block's last byte takes it as its high byte).
  unsigned char pana_buffer[0x4001];
  int pana_position;                  // bit or byte position; 0: refill next
  int cbrt_computed;                  // 0: the cube-root table is not computed
  unsigned sony_pad[128];             // Sony key stream: 128 words as stored bytes
  unsigned sony_pad_pos;              // words of the key stream used so far

  corvid_decoder_scratch_t() { reset(); }
  void reset() {
    getbits = corvid_bitreader_state_t{0, 0, 0};
    bit_window.reset();
    for (corvid_diff_table& t : diff_tables) t.table = nullptr;
    diff_frame = nullptr;
    ph1_bit_buffer = 0;
    ph1_bit_count = 0;
    for (unsigned char& b : pana_buffer) b = 0;
    pana_position = 0;
    cbrt_computed = 0;
    for (unsigned& w : sony_pad) w = 0;
    sony_pad_pos = 0;
  }
};
