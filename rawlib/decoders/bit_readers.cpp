// The JPEG-style bit reader with its Huffman look-up tables and its fast
// session, and the packed bit buffer of the uncompressed loaders.
#include "rawlib/decoders/bit_readers.h"

#include <cstring>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/getbithuff.h"
#include "rawlib/decoders/huffman_tables.h"

namespace {

using corvid_bits::byte_span;

// The stream's bytes one at a time, as the byte-at-a-time reader takes them.
struct stream_bytes_t {
  Corvid_abstract_datastream* in;
  // The span handed out points at this member, so the struct must outlive the span and each fetch
  // overwrites the byte before it.
  uint8_t byte = 0;
  static bool next(byte_span& s, void* ctx) {
    stream_bytes_t& self = *static_cast<stream_bytes_t*>(ctx);
    const int c = self.in->get_char();
    if (c < 0) return false;
    self.byte = (uint8_t)c;
    s.p = &self.byte;
    s.end = s.p + 1;
    return true;
  }
};

}  // namespace

// Tops up the pending bits, which sit at the low end of bit_buffer, one byte at a time and only
// until nbits are there, so the stream is not read ahead. At the plain end of the stream bits_left
// stays below nbits and no flag is set; a marker sets marker_stop, which blocks later fills.
void corvid_getbits_fill(Corvid& corvid, corvid_bitreader_state_t& s, int nbits) {
  stream_bytes_t source{corvid.internal_data.input};
  byte_span span;
  span.next = &stream_bytes_t::next;
  span.ctx = &source;
  corvid_bits::jpeg_bytes bytes;
  bytes.stuffed = corvid.unpacker_data.ff_stuffing != 0;
  while (!s.marker_stop && s.bits_left < nbits) {
    int b;
    if (!bytes.next_byte(span, b)) {
      if (bytes.marker) s.marker_stop = 1;
      break;
    }
    s.bit_buffer = (s.bit_buffer << 8) | (unsigned)b;
    s.bits_left += 8;
  }
}

unsigned Corvid::getbithuff(int nbits, const unsigned short* table) {
  return corvid_getbithuff(*this, nbits, table);
}

// ---- the fast session ----

void corvid_diff_table::build(const unsigned short* t, bool category16_is_min) {
  table = t;
  L = t[0];
  K = L < kMaxWindow ? L : kMaxWindow;
  dng16 = category16_is_min;
  // Each window value starts out slow, so the loop writes just the entries it can resolve. An
  // empty table (K = 0) keeps one slow entry.
  entries.assign((size_t)1 << K, kSlow);
  if (!K) return;
  for (uint32_t v = 0; v < (1u << K); v++) {
    // Index v followed by L - K zero bits is the first full-table slot with that prefix; a code of
    // at most K bits fills all such slots alike, so one sample is enough.
    const unsigned e = t[1 + (v << (L - K))];
    const unsigned len = e >> 8, sym = e & 0xFF;
    // A code longer than the window, and the categories the full table
    // handles, keep the slow entry.
    if (len > (unsigned)K || sym > 16 || (sym == 16 && dng16)) continue;
    // The low six bits hold code plus difference length, the next field the category, the upper
    // half a mask of that many ones. A 3-bit code for category 5 gives 8 | 5 << 6 | 31 << 16 =
    // 0x1F0148.
    entries[v] = (len + sym) | sym << 6 | ((1u << sym) - 1) << 16;
  }
}

namespace {

// Fetches the next chunk of the read-ahead window, keeping the end of the
// one before in front of it.
bool next_window_chunk(byte_span& span, void* ctx) {
  Corvid& c = *static_cast<Corvid*>(ctx);
  corvid_bit_window_t& w = c.decoder_scratch->bit_window;
  const size_t keep = corvid_bit_window_t::kKeep;
  if (w.size < keep) return false;
  // close() walks backwards from the read position and may cross into the previous chunk, so its
  // tail must stay addressable.
  std::memmove(w.bytes.data(), w.bytes.data() + w.size - keep, keep);
  // offset is the stream position of bytes[0]. The old end and the new bytes + keep are the same
  // position, so even a failed read leaves the span pointing at the right place.
  w.offset += (long long)(w.size - keep);
  Corvid_abstract_datastream* in = c.internal_data.input;
  // The stream does not stand at the window's end, since open() seeks back after filling it.
  in->seek(w.offset + (long long)keep, SEEK_SET);
  const int got = in->read(w.bytes.data() + keep, 1, corvid_bit_window_t::kChunk);
  w.size = keep + (size_t)(got > 0 ? got : 0);
  span.p = w.bytes.data() + keep;
  span.end = w.bytes.data() + w.size;
  return got > 0;
}

}  // namespace

bool corvid_bit_session::open() {
  if (open_) return true;
  corvid_bitreader_state_t& s = c_.decoder_scratch->getbits;
  Corvid_abstract_datastream* in = c_.internal_data.input;
  // A refused session has changed nothing: negative counts and a stopped reader stay with the
  // byte-at-a-time path.
  if (s.bits_left < 0 || s.marker_stop || !in) return false;
  const long long at = in->tell();
  long long available = 0;
  const uint8_t* in_place = in->bytes_in_place(at, &available);
  byte_span span;
  if (in_place) {
    span = byte_span(in_place, (size_t)available);
    windowed_ = false;
  } else {
    corvid_bit_window_t& w = c_.decoder_scratch->bit_window;
    const size_t keep = corvid_bit_window_t::kKeep;
    // A window left by an earlier session is reused if it holds this position. The first keep
    // bytes do not count, as after a fresh load they hold no stream data.
    if (w.stream != in || at < w.offset + (long long)keep || at >= w.offset + (long long)w.size) {
      w.bytes.resize(keep + corvid_bit_window_t::kChunk);
      in->seek(at, SEEK_SET);
      const int got = in->read(w.bytes.data() + keep, 1, corvid_bit_window_t::kChunk);
      w.stream = in;
      w.offset = at - (long long)keep;
      w.size = keep + (size_t)(got > 0 ? got : 0);
      in->seek(at, SEEK_SET);
    }
    span.p = w.bytes.data() + (at - w.offset);
    span.end = w.bytes.data() + w.size;
    span.next = &next_window_chunk;
    span.ctx = &c_;
    windowed_ = true;
  }
  span_base_ = span.p;
  span_offset_ = at;
  fmt_ = corvid_bits::jpeg_bytes();
  fmt_.stuffed = c_.unpacker_data.ff_stuffing != 0;
  b0_ = s.bits_left;
  buf0_ = s.bit_buffer;
  cur_ = corvid_fast_bits();
  // Moves the pending bits to the top of the cache: with b0_ = 5 they land in bits 63 to 59. Zero
  // is handled apart because a shift by 64 is undefined, as is 1u << 32 in the mask.
  cur_.cache = b0_ ? (uint64_t)(b0_ < 32 ? buf0_ & ((1u << b0_) - 1) : buf0_) << (64 - b0_) : 0;
  cur_.count = b0_;
  // close() adds hz to the bits consumed; starting at b0_, an unused session works out to zero
  // bytes read.
  cur_.hz = b0_;
  cur_.p = span.p;
  cur_.end = span.end;
  cur_.stuffed = fmt_.stuffed;
  open_ = true;
  return true;
}

// Slow refill through the format, which handles stuffing, markers and chunk changes. False means
// fewer than n bits are pending; no zero bits are made up here.
bool corvid_bit_session::fill(int n) {
  byte_span span;
  span.p = cur_.p;
  span.end = cur_.end;
  if (windowed_) {
    span.next = &next_window_chunk;
    span.ctx = &c_;
  }
  const int before = cur_.count;
  fmt_.fill_msb(span, cur_.cache, cur_.count);
  cur_.filled += (uint64_t)(cur_.count - before);
  cur_.p = span.p;
  // After a marker no byte is taken: the hot refill must not look past it.
  cur_.end = fmt_.marker ? span.p : span.end;
  return cur_.count >= n;
}

void corvid_bit_session::close() {
  if (!open_) return;
  open_ = false;
  // Bits consumed since the session opened, counting the pending ones the
  // reader held then; the byte-at-a-time reader would have read k bytes.
  const long long pos = (long long)b0_ + (long long)cur_.filled - cur_.count;
  // k is the number of whole bytes needed to reach the horizon beyond the b0_ bits held at
  // opening. With b0_ = 4, filled = 56, count = 40 and hz = 3, pos is 20, the horizon 23 and k =
  // 3; 7 bytes were loaded, so 4 go back and bits_left becomes 8.
  const long long horizon = pos + cur_.hz;
  const long long k = horizon > b0_ ? (horizon - b0_ + 7) / 8 : 0;
  const long long loaded = (long long)(cur_.filled / 8);
  // Step back over the bytes read ahead, then collect the last four read.
  const bool stuffed = fmt_.stuffed;
  corvid_bit_window_t& w = c_.decoder_scratch->bit_window;
  auto offset_of = [&](const uint8_t* q) {
    return windowed_ ? w.offset + (long long)(q - w.bytes.data()) : span_offset_ + (long long)(q - span_base_);
  };
  auto step_back = [&](const uint8_t*& q) -> unsigned {
    // In stuffed data FF 00 is one data byte, so both go back together. The offset test keeps the
    // look-behind from reaching before the session's start.
    if (stuffed && offset_of(q) - 2 >= span_offset_ && q[-1] == 0x00 && q[-2] == 0xFF) {
      q -= 2;
      return 0xFF;
    }
    return *--q;
  };
  // The marker's own bytes are given back first; the byte-at-a-time reader will meet the marker
  // again, which is why marker_stop can be cleared below.
  const uint8_t* q = cur_.p - fmt_.marker_bytes;
  for (long long i = k; i < loaded; i++) step_back(q);
  const long long at = offset_of(q);
  unsigned buffer = 0;
  const int recent = k < 4 ? (int)k : 4;
  const uint8_t* b = q;
  // The newest byte goes lowest. With k = 2 the buffer ends up as the old buffer << 16, then the
  // two bytes in stream order.
  for (int i = 0; i < recent; i++) buffer |= step_back(b) << (8 * i);
  if (k < 4) buffer |= k ? buf0_ << (8 * k) : buf0_;
  corvid_bitreader_state_t& s = c_.decoder_scratch->getbits;
  s.bit_buffer = buffer;
  s.bits_left = (int)(b0_ + 8 * k - pos);
  s.marker_stop = 0;
  c_.internal_data.input->seek(at, SEEK_SET);
}

// Reads nbits, or decodes one code when a table is given; -1 resets the state kept between calls.
// The table is indexed directly by the nbits peeked, so it needs 1 << nbits entries and no length
// slot in front. An entry 0x0305 consumes 3 bits and returns 5.
int Corvid::ph1_bithuff(int nbits, unsigned short* table) {
  unsigned long long& buffer = decoder_scratch->ph1_bit_buffer;
  int& count = decoder_scratch->ph1_bit_count;
  if (nbits == -1) {
    buffer = 0;
    count = 0;
    return 0;
  }
  // Reads past 32 bits would need two refills and lose buffered bits.
  if (nbits <= 0 || nbits > 32) return 0;
  corvid_bits::unit_bits<corvid_file_words> r(corvid_file_words{this});
  r.buffer = buffer;
  r.valid = count;
  unsigned c = r.peek(nbits);
  if (!table) {
    r.skip(nbits);
  } else {
    const unsigned entry = table[c];
    r.skip((int)(entry >> 8));
    c = entry & 0xff;
  }
  buffer = r.buffer;
  count = r.valid;
  return (int)c;
}

unsigned short* Corvid::make_decoder_ref(const unsigned char** source) {
  return make_decoder_ref(source, nullptr);
}

// Sizes the table for 16 code counts followed by their symbols: 2^max slots for the longest code
// plus one for its length. Counts 0, 2, 1 give max = 3 and 9 entries. Zero means the data end too
// early; with a null end nothing is checked.
unsigned corvid_huff_entries(const unsigned char* count, const unsigned char* end) {
  if (end && end - count < 16) return 0;
  int max = 16;
  while (max > 0 && !count[max - 1]) max--;
  unsigned symbols = 0;
  for (int i = 0; i < max; i++) symbols += count[i];
  if (end && (unsigned long)(end - count - 16) < symbols) return 0;
  return (1u << max) + 1;
}

// Expects entries from corvid_huff_entries for the same source. Counts that describe too many
// codes are cut off at entries, yet *source still moves past all their symbols.
void corvid_huff_fill(const unsigned char** source, unsigned short* huff, unsigned entries) {
  const unsigned char* count = *source;
  int max = 16;
  while (max > 0 && !count[max - 1]) max--;
  huff[0] = (unsigned short)max;
  const unsigned char* sym = count + 16;
  unsigned idx = 1;
  // A code of len bits fills 2^(max - len) neighbouring slots, so a lookup with max bits finds it
  // whatever follows: with max = 3, a 2-bit code takes two slots.
  for (int len = 1; len <= max; len++)
    for (int i = 0; i < count[len - 1]; i++, sym++)
      for (unsigned j = 0; j < (1u << (max - len)); j++)
        if (idx < entries) huff[idx++] = (unsigned short)(len << 8 | *sym);
  *source = sym;
}

unsigned short* Corvid::make_decoder_ref(const unsigned char** source, const unsigned char* end) {
  const unsigned entries = corvid_huff_entries(*source, end);
  // On truncated data the caller's source pointer has not moved.
  if (!entries) return nullptr;
  corvid_block<unsigned short> huff(*this, entries);
  corvid_huff_fill(source, huff.get(), entries);
  return huff.release();  // the caller frees the table
}

// Works on its own copy of the pointer, so the caller does not learn where the table ended, and
// without an end bound.
unsigned short* Corvid::make_decoder(const unsigned char* source) {
  return make_decoder_ref(&source);
}

