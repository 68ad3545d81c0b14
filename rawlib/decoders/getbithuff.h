#pragma once
// The JPEG-style bit reader of the Huffman and bit-packed loaders
// (Corvid::getbithuff), kept inline so the decoders' inner loops can use it
// without a call, and its fast form for the hot loaders.
//
// corvid_getbithuff: nbits 1..25 without a table: the next nbits, most
// significant first. With a look-up table T (entry 0 = its code length L):
// nbits = L, table = T + 1 reads one symbol and consumes its code's length.
// nbits < 0 resets, 0 or above 25 returns 0. Bytes are taken one at a time
// from the stream by the family's JPEG byte rule (with ff_stuffing, FF 00 is
// a data FF and FF followed by anything else stops the filling). Past the
// data zero bits are handed out; the first over-read is a data error, and
// every read after it returns 0 until the next reset.
//
// corvid_bit_session: the same reader at full speed. It takes the reader's
// state and the stream's bytes (in place, or read ahead into a window),
// decodes with the family's msb_bits reader, and on close puts back exactly
// the state and stream position the byte-at-a-time reader would have after
// the same reads, so the two can take turns on one stream. It runs only
// while the data last: ready(32) before each group of reads of at most 32
// bits; where it fails (the end of the data or a marker is near) the caller
// closes the session and goes on with corvid_getbithuff, which handles the
// end of the data exactly.
#include <cstdint>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/bit_readers.h"
#include "rawlib/decoders/scratch.h"

// The 32-bit words of the file in its byte order (Corvid::get4: bytes past
// the end read as 0xFF), the units of the Phase One reader (Corvid::ph1_bithuff).
struct corvid_file_words {
  Corvid* corvid;
  int width() const { return 32; }
  bool unit(uint64_t& u) {
    u = corvid->get4();
    return true;
  }
};

// Fills the reader's buffer byte by byte until it holds nbits or the data
// stop (rawlib/decoders/bit_readers.cpp).
void corvid_getbits_fill(Corvid& corvid, corvid_bitreader_state_t& s, int nbits);

inline unsigned corvid_getbithuff(Corvid& corvid, int nbits, const unsigned short* table) {
  if (nbits > 25) return 0;
  corvid_bitreader_state_t& s = corvid.decoder_scratch->getbits;
  if (nbits < 0) {
    s = corvid_bitreader_state_t{0, 0, 0};
    return 0;
  }
  if (nbits == 0 || s.bits_left < 0) return 0;
  if (s.bits_left < nbits) corvid_getbits_fill(corvid, s, nbits);
  unsigned v = s.bits_left == 0 ? 0 : (s.bit_buffer << (32 - s.bits_left)) >> (32 - nbits);
  if (table) {
    const unsigned e = table[v];
    s.bits_left -= (int)(e >> 8);
    v = e & 0xFF;
  } else {
    s.bits_left -= nbits;
  }
  if (s.bits_left < 0) corvid.derror("bit data ends early");
  return v;
}

// A look-up table that resolves a code and the value bits after it in one
// step: made from a look-up table T of Corvid::make_decoder_ref (entry 0 =
// its code length L) and a rule saying how many value bits follow each
// symbol and what value they give. One entry per K-bit window: the bits the
// code and its value bits take, the symbol and the value; codes whose code
// and value bits do not fit the window are left to the plain table.
struct corvid_pair_table {
  // Entry layout: bits 0-5 the bits taken, bit 6 kSlow (the plain table
  // reads this code), bits 8-15 the symbol, bits 16-31 the value (signed).
  static constexpr uint32_t kSlow = 1u << 6;
  static constexpr int kMaxWindow = 14;
  static int used(uint32_t e) { return (int)(e & 63); }
  static unsigned symbol(uint32_t e) { return (e >> 8) & 0xFF; }
  static int value(uint32_t e) { return (int32_t)e >> 16; }

  // A window of `window` bits (at most kMaxWindow); value_bits(sym) gives
  // how many bits follow the code (0 to 16, below 0: the plain table reads
  // this symbol), value_of(sym, bits) the value they stand for (it must fit
  // 16 signed bits).
  template <class Bits, class Value>
  void build(const unsigned short* t, int window, Bits value_bits, Value value_of) {
    L = t[0];
    K = window < kMaxWindow ? window : kMaxWindow;
    if (K < 1) K = 1;
    entries.assign((size_t)1 << K, kSlow);
    if (L == 0 || L > 16) return;  // no codes, or a table this reader does not walk
    for (uint32_t w = 0; w < (1u << K); w++) {
      // The L bits the plain table looks at, from the window (zeros below it).
      const unsigned top = L <= K ? w >> (K - L) : w << (L - K);
      const unsigned e = t[1 + top];
      const int len = (int)(e >> 8);
      const unsigned sym = e & 0xFF;
      if (len > L || len > K) continue;
      const int n = value_bits(sym);
      if (n < 0 || len + n > K) continue;
      const unsigned bits = n ? (w >> (K - len - n)) & ((1u << n) - 1) : 0;
      const int v = value_of(sym, bits);
      entries[w] = (uint32_t)(len + n) | sym << 8 | (uint32_t)v << 16;
    }
  }

  // What the hot loop needs, copied into its locals.
  struct view {
    const uint32_t* entries = nullptr;
    int K = 0;
    int L = 0;
  };
  view hot() const { return view{entries.data(), K, L}; }

  int L = 0;
  int K = 0;
  std::vector<uint32_t> entries;
};

// The hot state of a session: a plain value, copied into locals while a
// row decodes (so it lives in registers) and handed back to the session
// for anything slow. Its reads mirror the byte-at-a-time reader's calls;
// `hz` follows how many bits that reader would hold past the position.
// Not an msb_bits: the family reader's span, format and end state nearly
// double its size, and the NEF and ARW loops then run a quarter slower.
struct corvid_fast_bits {
  uint64_t cache = 0;  // pending bits at the top; zero below `count`
  int count = 0;
  int hz = 0;
  const uint8_t* p = nullptr;  // next byte in hand
  const uint8_t* end = nullptr;
  uint64_t filled = 0;  // data bits taken into the cache
  bool stuffed = false;

  // At least n (1 to 32) bits pending, topped up from eight bytes in hand
  // that hold no 0xFF; false when the session's own refill must do it.
  bool ready(int n) {
    if (count >= n) return true;
    if (end - p < 8) return false;
    const uint64_t w = corvid_bits::load_be64(p);
    if (stuffed && corvid_bits::has_ff(w)) return false;
    const int k = corvid_bits::append_bytes(w, cache, count);
    p += k;
    filled += (uint64_t)(8 * k);
    return true;
  }
  // A read that looks at n bits: the byte-at-a-time reader would hold them.
  void look(int n) {
    if (hz < n) hz = n;
  }
  void take(int n) {
    cache <<= n;
    count -= n;
    hz -= n;
  }
  // Corvid::getbithuff(n, nullptr), n 1 to 25.
  unsigned bits(int n) {
    const unsigned v = (unsigned)(cache >> (64 - n));
    look(n);
    take(n);
    return v;
  }
  // Corvid::getbithuff(T[0], T + 1): one symbol. False (nothing read) when
  // the table's entry is longer than the table.
  bool symbol(const unsigned short* t, unsigned& sym) {
    const int L = t[0];
    if (L == 0) {
      sym = 0;
      return true;
    }
    const unsigned e = t[1 + (unsigned)(cache >> (64 - L))];
    const int len = (int)(e >> 8);
    if (len > L) return false;
    look(L);
    take(len);
    sym = e & 0xFF;
    return true;
  }
  // Corvid::getbithuff(T[0], T + 1) for a symbol and, for the value bits
  // that follow it, Corvid::getbithuff(n, nullptr), in one look-up of the
  // pair table made from T. False (nothing read) for a code the table
  // leaves to the plain one. At least 32 bits must be pending.
  bool pair(const corvid_pair_table::view& t, uint32_t& e) {
    e = t.entries[(size_t)(cache >> (64 - t.K))];
    if (e & corvid_pair_table::kSlow) return false;
    look(t.L);
    take(corvid_pair_table::used(e));
    if (hz < 0) hz = 0;
    return true;
  }
  // Corvid::ljpeg_diff with the table t was made from. False (nothing read)
  // for a code the careful reader must handle (a category above 16). Most
  // codes take one look-up: the entry gives the bits the code and its extra
  // bits take, which the byte-at-a-time reader looks at in two reads.
  bool diff(const corvid_diff_table::view& t, int& d) {
    if (t.K == 0) {
      d = 0;
      return true;
    }
    const unsigned e = t.entries[(size_t)(cache >> (64 - t.K))];
    if (e & corvid_diff_table::kSlow) return diff_long(*t.full, d);
    const uint64_t w = cache >> 32;
    look(t.L);
    take(corvid_diff_table::used(e));
    if (hz < 0) hz = 0;
    d = corvid_diff_table::value(e, w);
    return true;
  }
  bool diff_long(const corvid_diff_table& t, int& d) {
    const unsigned e = t.table[1 + (unsigned)(cache >> (64 - t.L))];
    const int len = (int)(e >> 8), sym = (int)(e & 0xFF);
    if (len > t.L || sym > 16) return false;
    look(t.L);
    take(len);
    if (sym == 16 && t.dng16)
      d = -32768;
    else
      d = sym ? corvid_diff_table::extend(bits(sym), sym) : 0;
    return true;
  }
};

class corvid_bit_session {
 public:
  explicit corvid_bit_session(Corvid& c) : c_(c) {}
  ~corvid_bit_session() { close(); }
  corvid_bit_session(const corvid_bit_session&) = delete;
  corvid_bit_session& operator=(const corvid_bit_session&) = delete;

  // Takes over the object's reader at the stream's position; false when it
  // cannot run fast there (a marker or an over-read stopped the reader).
  bool open();
  // Hands the reader back (state and stream position).
  void close();
  bool active() const { return open_; }

  // The hot state, to decode with in locals, and its return.
  corvid_fast_bits take() const { return cur_; }
  void give(const corvid_fast_bits& b) { cur_ = b; }

  // At least n (1 to 57) bits of data pending, refilled across 0xFF bytes
  // and chunks of the read-ahead window.
  bool ready(int n) { return cur_.ready(n) || fill(n); }

 private:
  bool fill(int n);

  Corvid& c_;
  corvid_fast_bits cur_;
  corvid_bits::jpeg_bytes fmt_;
  bool open_ = false;
  bool windowed_ = false;      // the bytes come from the read-ahead window
  int b0_ = 0;                 // the byte-at-a-time reader's pending bits at open
  unsigned buf0_ = 0;          // and its bit buffer
  long long span_offset_ = 0;  // file offset of span_base_
  const uint8_t* span_base_ = nullptr;
};

// The slow side of a loop that decodes with a session's hot state in
// locals: refills across 0xFF bytes and window chunks, the hand-over to the
// byte-at-a-time reader where the session cannot go on, and data errors
// reported with the reader's exact state. The hot state goes in and out by
// value, so the loop keeps it in registers. A stopped state (count 0, no
// bytes in hand) always asks for the slow side.
class corvid_session_loop {
 public:
  explicit corvid_session_loop(Corvid& c) : corvid_(c), session_(c) {}

  corvid_fast_bits begin() {
    on_ = session_.open();
    return on_ ? session_.take() : corvid_fast_bits();
  }
  // b with at least n (1 to 57) bits pending; stopped when the next reads
  // must go to the byte-at-a-time reader (the session is then closed).
  __attribute__((noinline)) corvid_fast_bits refill(corvid_fast_bits b, int n) {
    if (!on_) return corvid_fast_bits();
    session_.give(b);
    if (session_.ready(n)) return session_.take();
    session_.close();
    on_ = false;
    return corvid_fast_bits();
  }
  // Hands over to the byte-at-a-time reader for a read the hot state cannot
  // make (an odd table entry); resume() takes over again.
  __attribute__((noinline)) void hand_over(corvid_fast_bits b) {
    if (!on_) return;
    session_.give(b);
    session_.close();
    on_ = false;
  }
  __attribute__((noinline)) corvid_fast_bits resume() {
    on_ = session_.open();
    return on_ ? session_.take() : corvid_fast_bits();
  }
  // Corvid::derror with the reason and the reader's state where the
  // byte-at-a-time reader would have it.
  __attribute__((noinline)) corvid_fast_bits error(corvid_fast_bits b, const char* reason) {
    const bool was = on_;
    hand_over(b);
    corvid_.derror(reason);
    return was ? resume() : corvid_fast_bits();
  }
  // One lossless-JPEG difference (Corvid::ljpeg_diff) with t: from the hot
  // state while it can, else from the byte-at-a-time reader.
  int diff(corvid_fast_bits& b, const corvid_diff_table::view& t) {
    if (!b.ready(32)) b = refill(b, 32);
    int d;
    if (b.count >= 32 && b.diff(t, d)) return d;
    const careful_t r = careful_diff(b, t.full->table);
    b = r.b;
    return r.d;
  }
  struct careful_t {
    corvid_fast_bits b;
    int d;
  };
  __attribute__((noinline)) careful_t careful_diff(corvid_fast_bits b, const unsigned short* table) {
    hand_over(b);
    const int d = corvid_.ljpeg_diff(table);
    return careful_t{resume(), d};
  }
  void finish(const corvid_fast_bits& b) {
    if (on_) session_.give(b);
    session_.close();
    on_ = false;
  }
  bool fast() const { return on_; }

 private:
  Corvid& corvid_;
  corvid_bit_session session_;
  bool on_ = false;
};
