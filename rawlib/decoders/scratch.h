#pragma once
// The decoders' scratch record: bit-reader states and
// work tables of the loaders, one per Corvid object. Created by the
// constructor, reset by recycle, deleted by the destructor. The loaders
// add their members here; reset() must return every member to its start.
#include <vector>

#include "rawlib/core/errors.h"
#include "rawlib/decoders/ljpeg_codec.h"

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

struct corvid_decoder_scratch_t {
  corvid_bitreader_state_t getbits;   // the common Huffman bit reader
  corvid_bit_window_t bit_window;     // its read-ahead for file streams
  // The codec of the lossless-JPEG scan being decoded, with its difference
  // tables (made when its header is read).
  ljpeg_codec ljpeg;
  const void* ljpeg_frame;            // the header record it belongs to
  unsigned long long ph1_bit_buffer;  // the 64-bit reader of ph1_bithuff
  int ph1_bit_count;                  // unread bits at the bottom of it
  // Panasonic block reader: one 16 KiB block and a byte that stays 0 (the
  // 16-bit read at the block's last byte takes it as its high byte).
  unsigned char pana_buffer[0x4001];
  int pana_position;                  // bit or byte position; 0: refill next
  int cbrt_computed;                  // 0: the cube-root table is not computed
  unsigned sony_pad[128];             // Sony key stream: 128 words as stored bytes
  unsigned sony_pad_pos;              // words of the key stream used so far
  // Why each Panasonic C8 strip failed (empty for a strip that did not);
  // each strip writes only its own, so strips may run on threads.
  corvid_error_reason_t pana8_strip_failure[5];
  // Values the stream's lossless-JPEG row decoder has made for this file:
  // the work its loaders did, whatever their headers claimed.
  unsigned long long ljpeg_values;
  // Decodes that took their loader's threaded path (a scan on threads, rows
  // in units from memory) rather than its row decoder; counted on the
  // calling thread once the threads are done.
  unsigned long long threaded_decodes;

  corvid_decoder_scratch_t() { reset(); }
  void reset() {
    getbits = corvid_bitreader_state_t{0, 0, 0};
    bit_window.reset();
    ljpeg = ljpeg_codec();
    ljpeg_frame = nullptr;
    ph1_bit_buffer = 0;
    ph1_bit_count = 0;
    for (unsigned char& b : pana_buffer) b = 0;
    pana_position = 0;
    cbrt_computed = 0;
    for (unsigned& w : sony_pad) w = 0;
    sony_pad_pos = 0;
    for (corvid_error_reason_t& r : pana8_strip_failure) r = corvid_error_reason_t();
    ljpeg_values = 0;
    threaded_decodes = 0;
  }
};
