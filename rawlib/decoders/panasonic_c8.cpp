// Panasonic C8 decoder: up to five vertical strips, each an independent bit
// stream of 2 x 2 quads coded as prefix-coded difference categories against
// per-position predictors, with an optional tone curve on output. The strips
// go through the overridable pana8_decode_loop, so they may run on threads:
// they share only the read-only parameters, lock the stream around each
// seek and read, and write disjoint columns.
#include "rawlib/decoders/panasonic_c8.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/bit_readers.h"
#include "rawlib/decoders/scratch.h"

namespace {

constexpr int kCategories = 17;

// Puts p[0] in the most significant byte and turns the bits within each byte, so bit 63 of the
// result is the least significant bit of p[0]. Bytes 01 00 00 00 00 00 00 00 give
// 0x8000000000000000.
uint64_t word_of(const unsigned char* p) {
  return corvid_bits::reverse_bits_of_bytes(corvid_bits::load_be64(p));
}

constexpr unsigned kMaxStrips = 5;

// Ends the load with strip's failure and its reason.
[[noreturn]] void fail_strip(const corvid_decoder_scratch_t& scratch, unsigned strip,
                             Corvid_exceptions kind) {
  const corvid_error_reason_t& r = scratch.pana8_strip_failure[strip];
  corvid_fail(kind, r.offset, "Panasonic C8 strip %u: %s", strip, r.empty() ? "cannot be decoded" : r.text);
}

// Copies the text, cut to the slot's size, so the reason outlives the reader that noted it.
void note_strip_failure(corvid_error_reason_t& r, const char* reason, long long offset) {
  r.kind = CORVID_EXC_CORRUPT_DATA;
  r.offset = offset;
  snprintf(r.text, sizeof r.text, "%s", reason);
}

// Holds the stream's lock from seek to read.
struct stream_lock_t {
  // The strips share one stream position: a seek from another thread between this seek and its
  // read would fetch the wrong bytes. The destructor unlocks on a throw too.
  Corvid_abstract_datastream* in;
  explicit stream_lock_t(Corvid_abstract_datastream* s) : in(s) { in->lock(); }
  ~stream_lock_t() { in->unlock(); }
};

}  // namespace

void invertBits(void* buffer, size_t length) {
  unsigned char* p = static_cast<unsigned char*>(buffer);
  // A tail shorter than 8 bytes stays as it was: of 20 bytes the last 4 are left alone.
  for (size_t i = 0; i + 8 <= length; i += 8) {
    const uint64_t w = word_of(p + i);
    for (int k = 0; k < 8; k++) p[i + k] = (unsigned char)(w >> (8 * k));
  }
}

pana8_bufio_t::pana8_bufio_t(Corvid_abstract_datastream* in, int64_t offset, uint32_t bits)
    : words(kWords, 0),
      input(in),
      base_offset(offset),
      first_word(0),
      end_word(0),
      byte_length((uint32_t)(((uint64_t)bits + 7) / 8)) {}

// With base_offset 0, stop offsets count from the start of the memory block. The bytes are
// borrowed and must outlive the reader.
pana8_bufio_t::pana8_bufio_t(const uint8_t* data, size_t size, uint32_t bits)
    : pana8_bufio_t(static_cast<Corvid_abstract_datastream*>(nullptr), 0, bits) {
  bytes = data;
  bytes_size = data ? size : 0;
}

// Refills the one buffer from end_word on, so a span handed out earlier is overwritten by the next
// successful call.
bool pana8_bufio_t::fetch(corvid_bits::byte_span& span) {
  const int64_t w = end_word;
  if (w >= word_count() || (!input && !bytes)) return false;
  const size_t want = (size_t)std::min<int64_t>(word_count() - w, kWords);
  unsigned char* chunk = reinterpret_cast<unsigned char*>(words.data());
  std::memset(chunk, 0, want * 8);
  int64_t got = 0;
  if (input) {
    stream_lock_t hold(input);
    input->seek(base_offset + 8 * w, SEEK_SET);
    got = input->read(chunk, 1, want * 8);
  } else if (8ULL * w < bytes_size) {
    got = (int64_t)std::min<uint64_t>(bytes_size - 8ULL * w, want * 8);
    std::memcpy(chunk, bytes + 8ULL * w, (size_t)got);
  }
  // A strip may lack the bytes of its last word; missing ones read as zero.
  const size_t obtained = ((size_t)(got < 0 ? 0 : got) + 7) / 8;
  // A part word counts as a word, and one word may be missing. With want = 4, 17 bytes count as 3
  // words and pass, while 16 bytes count as 2 and fail.
  if (obtained + 1 < want) {
    // The reason is noted before the throw because decode drops the exception and keeps the
    // reader's note.
    stop("strip data ends early", 64 * (uint64_t)w + 8 * (uint64_t)std::max<int64_t>(got, 0));
    corvid_fail(CORVID_EXC_END_OF_DATA, stop_offset, "%s", stop_reason);
  }
  first_word = w;
  end_word = w + (int64_t)want;
  span.p = chunk;
  span.end = chunk + want * 8;
  return true;
}

// Keeps the pointer and not a copy, so reason must outlive the reader; a string literal does.
bool pana8_bufio_t::stop(const char* reason, uint64_t bit) {
  stop_reason = reason;
  stop_offset = base_offset + (int64_t)(bit / 8);
  return false;
}

namespace {

bool next_words(corvid_bits::byte_span& span, void* ctx) {
  return static_cast<pana8_bufio_t*>(ctx)->fetch(span);
}

}  // namespace

// The result points back to this object through ctx, so the object must stay in place while bits
// are read. Fetching goes on from end_word: a second call does not start again at the first word.
corvid_bits::msb_bits<corvid_bits::reversed_bytes> pana8_bufio_t::bits() {
  corvid_bits::byte_span span;
  span.next = &next_words;
  span.ctx = this;
  return corvid_bits::msb_bits<corvid_bits::reversed_bytes>(span);
}

// The order of the steps matters: GetDBit reads the masks and patterns, and gammaCurve the
// segments, modes and limit, so these are filled before the two tables are built.
pana8_param_t::pana8_param_t(const pana8_tags_t& t)
    : gamma_limit(t.tag3B), value_limit(t.tag3B), gamma_is_identity(false) {
  for (int k = 0; k < 6; k++) {
    gamma_segment[k] = t.tag3A[k];
    gamma_mode[k] = t.tag39[k];
  }
  for (int k = 0; k < 4; k++) initial_value[k] = t.initial[k];
  for (int i = 0; i < kCategories; i++) {
    code_entry[i] = (uint32_t)t.tag40b[i] | (uint32_t)(t.tag40a[i] & 0xFF) << 16 |
                    (uint32_t)(t.tag41[i] & 0xFF) << 24;
    const unsigned len = (code_entry[i] >> 16) & 0x1F;
    const uint64_t value = code_entry[i] & 0xFFFF;
    // Codes are aligned to the top of a 64-bit window: length 3 with value 5 gives mask
    // 0xE000000000000000 and pattern 0xA000000000000000. Length 0 is split off because a shift by
    // 64 is undefined.
    code_mask[i] = len ? ~0ULL << (64 - len) : 0;
    code_pattern[i] = len ? (value & ((1ULL << len) - 1)) << (64 - len) : 0;
  }
  code_index_table.resize(65536);
  for (unsigned v = 0; v < 65536; v++) code_index_table[v] = (uint8_t)GetDBit((uint64_t)v << 48);
  std::vector<uint16_t> curve(65536);
  bool identity = true;
  for (unsigned v = 0; v < 65536; v++) {
    curve[v] = (uint16_t)gammaCurve(v);
    identity = identity && curve[v] == v;
  }
  gamma_is_identity = identity;
  // An identity curve leaves gamma_table empty, which makes decode_strip write its values
  // unchanged.
  if (!identity) gamma_table.swap(curve);
}

// Entries are tried in index order, so the lower category wins when two patterns match.
int pana8_param_t::GetDBit(unsigned long long window) const {
  for (int i = 0; i < kCategories; i++)
    if ((window & code_mask[i]) == code_pattern[i]) return i;
  return kCategories;
}

// A segment holds its start x in the low half and its start y in the high half. In a segment from
// x 1000, y 500 with mode 2, x = 1007 gives d = 7 and 500 + ((7 + 2) >> 2) = 502.
int pana8_param_t::gammaCurve(unsigned x) const {
  auto start = [this](int k) { return gamma_segment[k] & 0xFFFF; };
  const int s = x < start(1) ? 0 : x < start(2) ? 1 : x < start(3) ? 2 : x < start(4) ? 3
                                   : x < start(5) ? 4 : 5;
  const uint32_t m = gamma_mode[s], sh = m & 31;
  uint32_t r;
  // Mode 31 is tested first because it has bit 0x10 set as well. It is flat at the next segment's
  // y, or at 65535 in the last segment.
  if (sh == 31) {
    r = s == 5 ? 0xFFFF : gamma_segment[s + 1] >> 16;
  } else {
    const uint32_t d = x - start(s);
    r = gamma_segment[s] >> 16;
    // Bit 0x10 selects a left shift, 0 a slope of one, 15 a flat run at the segment's own y, and
    // the rest a rounded right shift.
    if (m & 0x10)
      r += d << (m & 15);
    else if (sh == 0)
      r += d;
    else if (sh != 15)
      r += (d + (1u << (sh - 1))) >> sh;
  }
  return (int)std::min(r, gamma_limit);
}

bool pana8_param_t::DecodeC8(pana8_bufio_t& reader, unsigned width, unsigned height,
                             Corvid* corvid, uint16_t left) const {
  const corvid_image_sizes_t& S = corvid->imgdata.sizes;
  unsigned short* raw = corvid->imgdata.raw.raw_image;
  // Failing here leaves stop_reason null, which pana8_decode_strip reports as a strip outside the
  // image.
  if (!raw || (size_t)left + width > S.raw_width || height > S.raw_height) return false;
  const corvid_plane_view<uint16_t> image(raw, S.raw_width, S.raw_height);
  return decode(reader, image.sub(0, left, height, width));
}

bool pana8_param_t::decode(pana8_bufio_t& reader, corvid_plane_view<uint16_t> out) const {
  try {
    return decode_strip(reader, out);
  } catch (...) {
    if (!reader.stop_reason) reader.stop_reason = "strip cannot be decoded";
    corvid_clear_failure();  // the reason stays with the reader
    return false;
  }
}

bool pana8_param_t::decode_strip(pana8_bufio_t& reader, corvid_plane_view<uint16_t> out) const {
  const unsigned quads = (unsigned)(out.width() / 2), pairs = (unsigned)(out.height() / 2);
  if (!quads || !pairs) return reader.stop("strip of no size", 0);
  const int64_t W = reader.word_count();
  if (W <= 1) return reader.stop("strip data shorter than two words", 0);
  // Each code is read from a window of 64 bits, which must lie inside the
  // strip's words.
  const uint64_t limit = 64ULL * (uint64_t)W;
  // Holds one pair of rows: in each quad, values 0 and 1 are the upper row and 2 and 3 the lower
  // one.
  std::vector<int32_t> quad((size_t)quads * 4);
  int32_t pred[4], first[4];
  for (int k = 0; k < 4; k++) first[k] = (int32_t)initial_value[k];
  static const int kOrder[4] = {0, 2, 1, 3};
  corvid_bits::msb_bits<corvid_bits::reversed_bytes> bits = reader.bits();
  uint64_t pos = 0;  // bits read
  const uint16_t* table = gamma_table.empty() ? nullptr : gamma_table.data();
  for (unsigned p = 0; p < pairs; p++) {
    // The first quad of a row pair predicts from the first quad of the pair above, and that of the
    // top pair from initial_value.
    std::copy(first, first + 4, pred);
    for (unsigned q = 0; q < quads; q++) {
      int32_t* values = &quad[(size_t)q * 4];
      for (int at : kOrder) {
        // With W = 2 the limit is 128, so a code may start at bit 64 at the latest.
        if (pos + 64 > limit) return reader.stop("codes run past the strip data", pos);
        bits.need(16);
        const int c = code_index_table[bits.cache >> 48];
        if (c >= kCategories) return reader.stop("data match no code", pos);
        const uint32_t entry = code_entry[c];
        const int n = (int)((entry >> 16) & 0x1F), k0 = (int)((entry >> 24) & 0x1F);
        // The lowest k0 bits of a difference are not in the stream, so e bits follow the code.
        const int e = c > k0 ? c - k0 : 0;
        bits.need(n + 1 + e);  // the code, its sign bit and its extra bits
        bits.skip(n);
        // The top extra bit is also the sign, so r includes it. With e = 0 the sign is the next
        // bit, looked at but not consumed.
        const uint64_t r = e ? bits.cache >> (64 - e) : 0;
        const int32_t mm = (int32_t)(((r & 0xFFFF) << k0) & 0xFFFF);
        const bool s = (bits.cache >> 63) != 0;
        bits.skip(e);
        pos += (uint64_t)(n + e);
        // For c = 3 and k0 = 0, bits 101 give 5 and bits 010 give 2 - 8 + 1 = -5.
        int32_t diff;
        if (s)
          diff = mm;
        else if (c == 0)
          diff = 0;
        else if (k0 == 0)
          diff = mm - (1 << c) + 1;
        else
          diff = mm - (1 << c);
        // Adds half a step for the bits left out: c = 3, k0 = 1 and bits 10 give 4 + 1 = 5.
        if (k0 > 0) diff += 1 << (k0 - 1);
        const int64_t v = (int64_t)pred[at] + diff;
        // The clamped value becomes the next quad's predictor, so the clamp has to stay ahead of
        // the copy.
        values[at] = (int32_t)std::min<int64_t>(std::max<int64_t>(v, 0), value_limit);
      }
      std::copy(values, values + 4, pred);
      if (q == 0) std::copy(values, values + 4, first);
    }
    // Rows are written once their pair is complete, so a stop in mid-pair leaves that pair
    // unwritten.
    for (unsigned half = 0; half < 2; half++)
      for (unsigned q = 0; q < quads; q++)
        for (unsigned x = 0; x < 2; x++) {
          const uint16_t v = (uint16_t)quad[(size_t)q * 4 + 2 * half + x];
          out(2 * p + half, 2 * q + x) = table ? table[v] : v;
        }
  }
  return true;
}

// An override must raise failures itself, since pana8_decode_strip reports them by a return value
// of 1.
void Corvid::pana8_decode_loop(void* param) {
  const unsigned count = std::min<unsigned>(unpacker_data.pana8.stripe_count, kMaxStrips);
  for (unsigned strip = 0; strip < count; strip++)
    if (pana8_decode_strip(param, (int)strip)) fail_strip(*decoder_scratch, strip, CORVID_EXC_CORRUPT_DATA);
}

int Corvid::pana8_decode_strip(void* param, int strip) {
  const pana8_tags_t& t = unpacker_data.pana8;
  if (!param || strip < 0 || strip >= (int)kMaxStrips || strip >= t.stripe_count) return 1;
  // Each strip has its own slot, so strips running at once do not overwrite each other's reason.
  corvid_error_reason_t& failure = decoder_scratch->pana8_strip_failure[strip];
  failure = corvid_error_reason_t();
  try {
    pana8_bufio_t reader(internal_data.input, t.stripe_offsets[strip],
                         t.stripe_compressed_size[strip]);
    const pana8_param_t& p = *static_cast<const pana8_param_t*>(param);
    if (p.DecodeC8(reader, t.stripe_width[strip], t.stripe_height[strip], this, t.stripe_left[strip]))
      return 0;
    if (reader.stop_reason)
      note_strip_failure(failure, reader.stop_reason, reader.stop_offset);
    else
      note_strip_failure(failure, "strip outside the raw image", t.stripe_offsets[strip]);
  } catch (...) {
    note_strip_failure(failure, "strip reader cannot be made", t.stripe_offsets[strip]);
  }
  return 1;
}

// The layout of all strips is checked before the raw image is touched.
void Corvid::panasonicC8_load_raw() {
  const pana8_tags_t& t = unpacker_data.pana8;
  const corvid_image_sizes_t& S = imgdata.sizes;
  const long long size = internal_data.input->size();
  unsigned total_width = 0;
  const unsigned count = std::min<unsigned>(t.stripe_count, kMaxStrips);
  for (unsigned i = 0; i < count; i++) {
    const long long bytes = ((long long)t.stripe_compressed_size[i] + 7) / 8;
    if (t.stripe_height[i] != S.raw_height)
      corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "Panasonic C8 strip %u: %u rows, not the raw height", i,
                  (unsigned)t.stripe_height[i]);
    if (t.stripe_offsets[i] < 0 || t.stripe_offsets[i] + bytes > size)
      corvid_fail(CORVID_EXC_CORRUPT_DATA, t.stripe_offsets[i],
                  "Panasonic C8 strip %u: data outside the file", i);
    if ((unsigned)t.stripe_left[i] + t.stripe_width[i] > S.raw_width)
      corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "Panasonic C8 strip %u: columns past the raw width", i);
    total_width += t.stripe_width[i];
  }
  if (total_width != S.raw_width)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "Panasonic C8: strips cover %u of %u columns", total_width,
                (unsigned)S.raw_width);
  // An odd last column or row of a strip is not coded: it is cleared.
  bool odd = S.raw_height & 1;
  for (unsigned i = 0; i < count; i++) odd = odd || (t.stripe_width[i] & 1);
  // This must come before the loop, or it would wipe decoded values. A strip 5 columns wide has 2
  // quads, so its fifth column gets no value.
  if (odd) zero_raw_rows(0);
  pana8_param_t param(t);
  // A reason left from an earlier load would otherwise be blamed in the search below.
  for (corvid_error_reason_t& r : decoder_scratch->pana8_strip_failure) r = corvid_error_reason_t();
  try {
    pana8_decode_loop(&param);
  } catch (Corvid_exceptions kind) {
    // A loop that runs the strips elsewhere throws the kind alone: the
    // reason of the first strip that failed goes with it.
    if (corvid_noted_failure().kind != kind)
      for (unsigned i = 0; i < count; i++)
        if (!decoder_scratch->pana8_strip_failure[i].empty()) fail_strip(*decoder_scratch, i, kind);
    throw;
  }
}
