#pragma once
// The bit readers of the decoders: one family over bytes in memory.
//
//   msb_bits<Format>  bits taken most significant first (the CRX bands,
//                     compressed RAF strips, X3F and Olympus 14-bit codes;
//                     with the JPEG format, 0xFF-stuffed scans: the fast
//                     session of the JPEG-style reader and the lossless-JPEG
//                     codecs over memory; with reversed bytes, the
//                     Panasonic C8 strips; with 16-byte pages, the
//                     classic Panasonic blocks and the C6 pages);
//   lsb_bits<Format>  bits taken least significant first (Kodak 65000
//                     blocks);
//   bit_view<Load, Below>
//                     an MSB reader's state over bytes in memory as four
//                     registers, for hot loops: refilled eight bytes at a
//                     time with one test of the end, and handed back to
//                     the reader when the loop ends (the CRX columns, the
//                     compressed RAF lines, the classic reader's session,
//                     the parallel lossless-JPEG and NEF readers, the
//                     JPEG readers of the program's image decoders);
//   unit_bits<Source> bits taken from the top of units fetched one at a
//                     time when a read needs them, the bits read kept so a
//                     reader can step back (packed rows, the Phase One and
//                     Samsung 32-bit words of the file, the Phase One S
//                     words in memory).
//
// A Format turns the bytes of a span into the next bits: plain bytes, JPEG
// entropy-coded bytes (FF 00 is a data FF, FF followed by anything else is
// a marker that ends the data), bytes with their bit order reversed, 16-byte
// pages each read as one little-endian number from its top bit down, or
// units of several bytes in either byte order.
//
// A reader is a small value: a decoder copies it into a local while it
// decodes a line, so its state lives in registers, and stores it back
// afterwards. The pending bits sit at one end of a 64-bit cache (the top for
// msb_bits, the bottom for lsb_bits) and every bit beyond `count` is zero;
// a refill appends as many whole units as fit, eight bytes in one load where
// the span holds them.
//
// End of the data, the same for every reader: once a read needs bits the
// data do not hold, the reader hands out zero bits from then on and reports
// one data error (msb_bits and lsb_bits through their end_of_data sink;
// unit_bits answers past_end() and its loader reports). A decoder that
// cannot go on (a run of zero bits that never ends, a stream that must be
// complete) checks past_end() and throws; over_read() tells whether bits
// past the end were consumed, not only looked at.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "rawlib/core/datastream.h"

namespace corvid_bits {

inline uint64_t load_be64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return __builtin_bswap64(v);
}

inline uint64_t load_le64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// True when any byte of w is 0xFF.
inline bool has_ff(uint64_t w) {
  const uint64_t x = ~w;
  return ((x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL) != 0;
}

inline uint8_t reverse_bits(uint8_t b) {
  b = (uint8_t)((b & 0xF0) >> 4 | (b & 0x0F) << 4);
  b = (uint8_t)((b & 0xCC) >> 2 | (b & 0x33) << 2);
  return (uint8_t)((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

// The bytes a reader takes: a span in memory. A span over a stream that
// cannot show its bytes in place names a function that fetches the next
// chunk once the span is used up (false at the end of the data).
struct byte_span {
  const uint8_t* p = nullptr;
  const uint8_t* end = nullptr;
  bool (*next)(byte_span& span, void* ctx) = nullptr;
  void* ctx = nullptr;

  byte_span() = default;
  byte_span(const uint8_t* data, size_t size) : p(data), end(data + size) {}
  size_t left() const { return (size_t)(end - p); }
  // At least one byte in hand; false at the end of the data.
  bool more() {
    while (p >= end) {
      if (!next || !next(*this, ctx)) return false;
    }
    return true;
  }
};

// Where a reader reports that it went past the end of its data: once per
// reader, through the callback when there is one.
struct end_of_data {
  void (*report)(void* ctx) = nullptr;
  void* ctx = nullptr;
  int count = 0;

  void operator()() {
    count++;
    if (report) report(ctx);
  }
};

// ---- formats: how bytes become bits ----

// Appends the first bytes of w (eight bytes, the first most significant)
// below the `count` pending bits (at most 56) of an MSB cache, as many as
// fit; returns how many it took (1 to 8). The one refill of eight bytes at
// once of every reader over bytes.
inline int append_bytes(uint64_t w, uint64_t& cache, int& count) {
  const int k = (64 - count) >> 3;
  cache |= (w >> (64 - 8 * k)) << (64 - 8 * k - count);
  count += 8 * k;
  return k;
}

// The eight bytes of w, each with its bit order reversed.
inline uint64_t reverse_bits_of_bytes(uint64_t w) {
  w = (w >> 1 & 0x5555555555555555ULL) | (w & 0x5555555555555555ULL) << 1;
  w = (w >> 2 & 0x3333333333333333ULL) | (w & 0x3333333333333333ULL) << 2;
  return (w >> 4 & 0x0F0F0F0F0F0F0F0FULL) | (w & 0x0F0F0F0F0F0F0F0FULL) << 4;
}

// Bytes one at a time below the pending bits of an MSB cache, each through
// `map`, while they fit; false when the data had none left. The next chunk
// of a chunked span is fetched only once this one is used up and the
// reader still lacks bits.
template <class Map>
inline bool append_each(byte_span& s, uint64_t& cache, int& count, Map map) {
  if (s.p >= s.end && !s.more()) return false;
  while (count <= 56 && s.p < s.end) {
    cache |= (uint64_t)map(*s.p++) << (56 - count);
    count += 8;
  }
  return true;
}

// Plain bytes, first byte first.
struct be_bytes {
  static constexpr int kUnitBits = 8;
  // Appends whole bytes below the `count` pending bits of an MSB cache while
  // they fit; false when the data had none left.
  bool fill_msb(byte_span& s, uint64_t& cache, int& count) {
    if (s.left() >= 8) {
      s.p += append_bytes(load_be64(s.p), cache, count);
      return true;
    }
    return append_each(s, cache, count, [](uint8_t b) { return b; });
  }
};

// JPEG entropy-coded bytes: FF 00 stands for a data FF; FF followed by any
// other byte (or by the end of the data) is a marker, which ends the data
// with both bytes consumed. With `stuffed` false the bytes are plain.
struct jpeg_bytes {
  static constexpr int kUnitBits = 8;
  bool stuffed = true;
  bool marker = false;   // a marker ended the data
  int marker_bytes = 0;  // bytes of the span it took (the FF and its code)

  bool fill_msb(byte_span& s, uint64_t& cache, int& count) {
    if (marker) return false;
    if (s.left() >= 8) {
      const uint64_t w = load_be64(s.p);
      if (!stuffed || !has_ff(w)) {
        s.p += append_bytes(w, cache, count);
        return true;
      }
    }
    bool any = false;
    while (count <= 56) {
      int b;
      if (!next_byte(s, b)) break;
      cache |= (uint64_t)b << (56 - count);
      count += 8;
      any = true;
    }
    return any;
  }
  // The next data byte; false at the end or at a marker.
  bool next_byte(byte_span& s, int& b) {
    if (marker || !s.more()) return false;
    b = *s.p++;
    if (b != 0xFF || !stuffed) return true;
    if (s.more() && *s.p == 0) {
      s.p++;
      return true;
    }
    marker_bytes = 1;
    if (s.more()) {
      s.p++;
      marker_bytes = 2;
    }
    marker = true;
    return false;
  }
};

// Bytes whose bits are stored least significant first: each byte is read
// with its bit order reversed.
struct reversed_bytes {
  static constexpr int kUnitBits = 8;
  bool fill_msb(byte_span& s, uint64_t& cache, int& count) {
    if (s.left() >= 8) {
      s.p += append_bytes(reverse_bits_of_bytes(load_be64(s.p)), cache, count);
      return true;
    }
    return append_each(s, cache, count, reverse_bits);
  }
};

// 16-byte pages, each one little-endian 128-bit number read from its most
// significant bit down: the bytes of a page last to first, each from its
// top bit. The span starts on a page; a page the data end inside holds no
// bits (a reader past the last whole page gets zeros). A reader has
// consumed 8 x (bytes of the pages passed + taken) - count bits.
struct page_bytes {
  static constexpr int kUnitBits = 8;
  int taken = 0;  // bytes of the page at the span's position appended (0 to 15)

  bool fill_msb(byte_span& s, uint64_t& cache, int& count) {
    bool any = false;
    while (count <= 56 && s.left() >= 16) {
      // The page's bytes from the next one down sit at the top of w: the
      // upper half of the page first, then the lower.
      const int i = taken & 7;
      const uint64_t w = load_le64(s.p + (taken < 8 ? 8 : 0)) << (8 * i);
      int k = (64 - count) >> 3;
      if (k > 8 - i) k = 8 - i;
      cache |= (w >> (64 - 8 * k)) << (64 - 8 * k - count);
      count += 8 * k;
      taken += k;
      any = true;
      if (taken == 16) {
        s.p += 16;
        taken = 0;
      }
    }
    return any;
  }
};

// Units of `bytes` bytes (1 to 4), little- or big-endian. A unit the data
// end in the middle of is completed with zero bytes.
struct units {
  int bytes = 4;
  bool little = true;

  int unit_bits() const { return 8 * bytes; }
  // The next unit; false when the data had no byte of it.
  bool take(byte_span& s, uint64_t& unit) const {
    unit = 0;
    bool any = false;
    for (int i = 0; i < bytes; i++) {
      uint64_t b = 0;
      if (s.more()) {
        b = *s.p++;
        any = true;
      }
      unit |= little ? b << (8 * i) : b << (8 * (bytes - 1 - i));
    }
    return any;
  }
  bool fill_msb(byte_span& s, uint64_t& cache, int& count) const {
    const int w = unit_bits();
    bool any = false;
    uint64_t u;
    while (count <= 64 - w && take(s, u)) {
      cache |= u << (64 - w - count);
      count += w;
      any = true;
    }
    return any;
  }
  bool fill_lsb(byte_span& s, uint64_t& cache, int& count) const {
    const int w = unit_bits();
    bool any = false;
    uint64_t u;
    while (count <= 64 - w && take(s, u)) {
      cache |= u << count;
      count += w;
      any = true;
    }
    return any;
  }
};

// ---- the readers ----

// Where the pending bits sit in the cache: at the top, the next bit in bit
// 63 (most significant first), or at the bottom, the next bit in bit 0.
struct from_top {
  static uint32_t first(uint64_t cache, int n) { return (uint32_t)(cache >> (64 - n)); }
  static uint64_t drop(uint64_t cache, int n) { return cache << n; }
  template <class Format>
  static bool fill(Format& f, byte_span& s, uint64_t& cache, int& count) {
    return f.fill_msb(s, cache, count);
  }
};
struct from_bottom {
  static uint32_t first(uint64_t cache, int n) { return (uint32_t)(cache & ((1ULL << n) - 1)); }
  static uint64_t drop(uint64_t cache, int n) { return cache >> n; }
  template <class Format>
  static bool fill(Format& f, byte_span& s, uint64_t& cache, int& count) {
    return f.fill_lsb(s, cache, count);
  }
};

template <class Format, class Order>
class bit_reader {
 public:
  bit_reader() = default;
  bit_reader(byte_span source, Format format = Format(), end_of_data* sink = nullptr)
      : src(source), fmt(format), eod(sink) {}

  // At least n bits (1 to 57) pending; past the end of the data the missing
  // ones are zeros.
  void need(int n) {
    if (count < n) refill(n);
  }
  // The next n bits (1 to 32), not consumed.
  uint32_t peek(int n) {
    need(n);
    return Order::first(cache, n);
  }
  // Consumes n (0 to 63) pending bits.
  void skip(int n) {
    cache = Order::drop(cache, n);
    count -= n;
  }
  // The next n bits (0 to 32).
  uint32_t get(int n) {
    if (n <= 0) return 0;
    const uint32_t v = peek(n);
    skip(n);
    return v;
  }
  // Zero bits before the next one bit, which is consumed too (most
  // significant first only). A run that reaches past the end of the data
  // returns kNoOne (and the end is reported): the decoder cannot go on.
  static constexpr uint32_t kNoOne = 0xFFFFFFFFu;
  uint32_t zeros() {
    static_assert(std::is_same<Order, from_top>::value, "zero runs are read most significant first");
    uint32_t z = 0;
    for (;;) {
      if (cache) {
        const int lead = __builtin_clzll(cache);
        cache = (cache << lead) << 1;
        count -= lead + 1;
        return z + (uint32_t)lead;
      }
      z += (uint32_t)count;
      count = 0;
      if (ended || !Order::fill(fmt, src, cache, count)) {
        ended = true;
        report_end();
        return kNoOne;
      }
    }
  }
  // Zero bits before the next one bit, at most `limit` of them: true when
  // the limit came first (the one bit, if any, is then left unread), false
  // with the one bit consumed. Only the bits looked at are asked of the data.
  bool zeros_upto(int limit, int& z) {
    static_assert(std::is_same<Order, from_top>::value, "zero runs are read most significant first");
    z = 0;
    if (limit <= 0) return true;
    for (;;) {
      const int lead = cache ? __builtin_clzll(cache) : count;
      if (z + lead >= limit) {
        const int n = limit - z;
        cache = n < 64 ? Order::drop(cache, n) : 0;
        count -= n;
        z = limit;
        return true;
      }
      if (cache) {
        cache = (cache << lead) << 1;  // lead + 1 may be 64
        count -= lead + 1;
        z += lead;
        return false;
      }
      z += count;
      cache = 0;
      count = 0;
      need(1);
      if (passed && !cache) {  // nothing but made-up zeros from here
        count = 0;
        z = limit;
        return true;
      }
    }
  }
  // Drops the bits up to the next byte boundary of the data.
  void align_byte() { skip(count & 7); }
  // True once a read asked for bits past the end of the data.
  bool past_end() const { return passed; }
  // True once bits past the end of the data were consumed (a peek that
  // only looks past it does not count).
  bool over_read() const { return over || (passed && 64 - count > real_left); }

  uint64_t cache = 0;
  int count = 0;
  byte_span src;
  Format fmt;
  end_of_data* eod = nullptr;
  bool ended = false;   // the data hold nothing more
  bool passed = false;  // a read went past the end
  bool over = false;    // made-up bits were consumed before the last refill
  int real_left = 0;    // data bits still pending among the 64 once passed

 private:
  void refill(int n) {
    while (count < n) {
      if (ended || !Order::fill(fmt, src, cache, count)) {
        ended = true;
        if (passed) {
          // The cache held real_left data bits of 64 when last made up.
          const int used = 64 - count;
          if (used > real_left) over = true;
          real_left = used >= real_left ? 0 : real_left - used;
        } else {
          real_left = count;
        }
        report_end();
        count = 64;  // the cache beyond the pending bits is zero
        return;
      }
    }
  }
  void report_end() {
    if (passed) return;
    passed = true;
    if (eod) (*eod)();
  }
};

// Bits taken most significant first: the next bit in bit 63 of `cache`.
template <class Format>
using msb_bits = bit_reader<Format, from_top>;
// Bits taken least significant first: the next bit in bit 0 of `cache`.
template <class Format>
using lsb_bits = bit_reader<Format, from_bottom>;

// ---- the view of a reader that a hot loop keeps in registers ----
//
// bit_view<Load, Below> is the state of an MSB reader over bytes in memory
// as four registers: the pending bits at the top of `cache`, their `count`,
// the first byte not wholly taken (`p`) and the end of the bytes. A loop
// takes it from the reader (or from its own buffer), reads with it and
// hands it back when it ends.
//
// fill8() is the refill without a test: eight bytes loaded at p, ORed in
// below the pending bits, p moved on by the whole bytes that fit, so at
// least 56 bits are pending. It needs eight bytes in hand (has8()); the
// loop proves that once for a stretch of reads, or refill() tests it, the
// one test of the end per refill, and past it the loop's own tail takes
// over (zeros, a marker, the next chunk, as the format asks).
//
// Load turns eight bytes at p into the next 64 bits (plain bytes, the
// first most significant) and says whether the fill may take them
// (usable(): JPEG entropy-coded bytes with a 0xFF among them go to the
// loop's tail, which knows stuffing and markers). Below says what lies
// under the pending bits after a fill: data_below leaves the bits of the
// byte only partly taken there (they are the data's next bits, and the
// next fill ORs the same bits in the same place); zeros_below clears them,
// for loops that count zeros over the whole cache.

// Plain bytes, the first most significant.
struct be_load {
  static uint64_t word(const uint8_t* p) { return load_be64(p); }
  static bool usable(uint64_t) { return true; }
};
// JPEG entropy-coded bytes: eight bytes without a 0xFF are plain data.
struct jpeg_load {
  static uint64_t word(const uint8_t* p) { return load_be64(p); }
  static bool usable(uint64_t w) { return !has_ff(w); }
};

struct data_below {
  static uint64_t cut(uint64_t w, int) { return w; }
};
struct zeros_below {
  // w with the bits from `pending` on cleared.
  static uint64_t cut(uint64_t w, int pending) { return w & ~(~0ULL >> pending); }
};

// The refill without a test, for a reader's state wherever it is kept:
// eight bytes at p ORed in below the `count` pending bits (0 to 63) of an
// MSB cache, p moved on by the whole bytes that fit; at least 56 bits are
// then pending. Eight bytes must be in hand. Returns the bytes taken.
template <class Load = be_load, class Below = data_below>
__attribute__((always_inline)) inline int fill8(uint64_t& cache, int& count, const uint8_t*& p) {
  const int k = (int)((unsigned)(63 - count) >> 3);
  cache |= Below::cut(Load::word(p) >> count, count | 56);
  p += k;
  count |= 56;
  return k;
}

template <class Load = be_load, class Below = data_below>
struct bit_view {
  uint64_t cache = 0;
  int count = 0;  // 0 to 63 between reads
  const uint8_t* p = nullptr;
  const uint8_t* end = nullptr;

  // The view of an MSB reader's state.
  template <class Format>
  static bit_view of(const bit_reader<Format, from_top>& r) {
    return {r.cache, r.count, r.src.p, r.src.end};
  }
  // Hands the state back to the reader, which keeps every bit under the
  // pending ones zero.
  template <class Format>
  void close(bit_reader<Format, from_top>& r) const {
    r.cache = count ? cache & (~0ULL << (64 - count)) : 0;
    r.count = count;
    r.src.p = p;
    r.src.end = end;
  }

  bool has8() const { return end - p >= 8; }
  // Whether the eight bytes at p may be filled in whole (has8() first).
  bool usable() const { return Load::usable(Load::word(p)); }
  // The refill without a test: has8() must hold. Returns the bytes taken.
  __attribute__((always_inline)) int fill8() { return corvid_bits::fill8<Load, Below>(cache, count, p); }
  // The refill with the one test of the end: false (nothing done) when
  // fewer than eight bytes are in hand.
  __attribute__((always_inline)) bool refill() {
    if (__builtin_expect(!has8(), 0)) return false;
    fill8();
    return true;
  }
  // Past the end of the bytes: the bits under the pending ones cleared,
  // then bytes one at a time, zero bytes past the end, until at least 57
  // bits are pending; p moves on over the zero bytes too.
  __attribute__((noinline)) void fill_zeros_past_end() {
    cache &= count ? ~(~0ULL >> count) : 0;
    while (count <= 56) {
      const uint64_t b = p < end ? *p : 0;
      cache |= b << (56 - count);
      p++;
      count += 8;
    }
  }
  // At least 56 bits pending: refill(), zeros past the end of the bytes.
  __attribute__((always_inline)) void top_up() {
    if (!refill()) fill_zeros_past_end();
  }
  // The view of the `size` bytes at base from bit `bit` on, topped up.
  static bit_view at(const uint8_t* base, size_t size, uint64_t bit) {
    bit_view v{0, 0, base + (bit >> 3), base + size};
    v.top_up();
    v.skip((int)(bit & 7));
    return v;
  }
  // The next n (1 to 32) bits, not consumed.
  uint32_t peek(int n) const { return (uint32_t)(cache >> (64 - n)); }
  void skip(int n) {
    cache <<= n;
    count -= n;
  }
  // The next bit's place among the bits of the bytes from base.
  uint64_t pos(const uint8_t* base) const { return 8 * (uint64_t)(p - base) - (uint64_t)count; }
};

// Bits taken from the top of the pending bits of a buffer refilled one unit
// at a time, only when a read needs it, with the bits already read kept
// below so a reader can step back over row padding (a negative skip). The
// Source hands out units: `int width()` bits (8 to 32) each and
// `bool unit(uint64_t& u)`, false when the unit is made up (wholly or
// partly past the end of the data: its missing bytes are zero). The
// uncompressed loaders read their packed samples with it, straight from the
// stream, so the stream stands after the last unit read.
template <class Source>
class unit_bits {
 public:
  unit_bits() = default;
  explicit unit_bits(Source source) : src(source) {}

  // The next n bits (1 to 32), not consumed.
  uint32_t peek(int n) {
    while (valid < n) refill();
    return (uint32_t)((buffer >> (valid - n)) & ((1ULL << n) - 1));
  }
  // Consumes n bits; a negative n steps back over bits read before.
  void skip(int n) { valid -= n; }
  uint32_t take(int n) {
    const uint32_t v = peek(n);
    valid -= n;
    return v;
  }
  // Forgets the pending bits (the data continue elsewhere).
  void drop() {
    valid = 0;
    made_up = 0;
  }
  // True once a read used bits of a made-up unit.
  bool past_end() const { return made_up > 0 && made_up > valid; }

  uint64_t buffer = 0;
  int valid = 0;    // pending bits at the bottom of buffer
  int made_up = 0;  // bits at the bottom that did not come from the data
  Source src;

 private:
  void refill() {
    uint64_t u = 0;
    const int w = src.width();
    if (!src.unit(u)) made_up = made_up + w > 64 ? 64 : made_up + w;
    buffer = w >= 64 ? u : buffer << w | u;
    valid += w;
  }
};

// 32-bit units from words already in host order in memory. The caller sizes
// the words for every unit its reads can take: nothing is made up.
struct word_units {
  const unsigned* next = nullptr;

  int width() const { return 32; }
  bool unit(uint64_t& u) {
    u = *next++;
    return true;
  }
};

// Units of `bytes` bytes (1 to 8) read from a stream a byte at a time, the
// first byte lowest (little) or highest; bytes past the end are zero.
struct stream_units {
  Corvid_abstract_datastream* in = nullptr;
  int bytes = 1;
  bool little = true;

  int width() const { return 8 * bytes; }
  bool unit(uint64_t& u) {
    u = 0;
    bool whole = true;
    for (int i = 0; i < bytes; i++) {
      const int c = in->get_char();
      if (c < 0) {
        whole = false;
        continue;
      }
      u |= (uint64_t)c << (little ? 8 * i : 8 * (bytes - 1 - i));
    }
    return whole;
  }
};

}  // namespace corvid_bits

// Fixed-width packings of sensor rows. b points at one group; p receives the
// group's pixels in column order.
// The number of significant bits of v (0 for 0).
inline int corvid_bit_length(unsigned v) {
  return v ? 32 - __builtin_clz(v) : 0;
}

namespace corvid_pack {
// 10 bits, 4 pixels in 5 bytes: high bytes first, the low bits in byte 4.
inline void unpack10_4in5(const unsigned char* b, unsigned short* p) {
  for (int k = 0; k < 4; k++) p[k] = (unsigned short)(b[k] << 2 | ((b[4] >> (2 * k)) & 3));
}
// 10 bits, 6 pixels in 8 bytes of one little-endian 64-bit word.
inline void unpack10_6in8(const unsigned char* b, unsigned short* p) {
  uint64_t n = 0;
  for (int k = 7; k >= 0; k--) n = n << 8 | b[k];
  for (int k = 0; k < 6; k++) p[k] = (unsigned short)((n >> (10 * k)) & 0x3FF);
}
// 12 bits, 2 pixels in 3 bytes: high bytes first, both low nibbles in byte 2.
inline void unpack12_2in3(const unsigned char* b, unsigned short* p) {
  p[0] = (unsigned short)(b[0] << 4 | (b[2] & 0x0F));
  p[1] = (unsigned short)(b[1] << 4 | b[2] >> 4);
}
// 14 bits, 4 pixels in 7 bytes: high bytes first, the low bits in bytes 4-6.
inline void unpack14_4in7(const unsigned char* b, unsigned short* p) {
  p[0] = (unsigned short)(b[0] << 6 | b[4] >> 2);
  p[1] = (unsigned short)(b[1] << 6 | (b[4] & 3) << 4 | b[5] >> 4);
  p[2] = (unsigned short)(b[2] << 6 | (b[5] & 0x0F) << 2 | b[6] >> 6);
  p[3] = (unsigned short)(b[3] << 6 | (b[6] & 0x3F));
}
// w-bit values packed little-endian: value k occupies bits k*w .. k*w+w-1 of
// the group read as one little-endian number (12 bits: 2 in 3 bytes, 14 bits:
// 4 in 7 bytes).
inline void unpack_le(const unsigned char* b, int w, int count, unsigned short* p) {
  const unsigned mask = (1u << w) - 1;
  uint64_t acc = 0;
  int have = 0, byte = 0;
  for (int k = 0; k < count; k++) {
    while (have < w) {
      acc |= (uint64_t)b[byte++] << have;
      have += 8;
    }
    p[k] = (unsigned short)(acc & mask);
    acc >>= w;
    have -= w;
  }
}
}  // namespace corvid_pack
