// Phase One IIQ raw data: plain 16-bit words with the optional bit
// scrambling, the compressed formats of per-column-pair differences, and the
// S format of strips decoded from little-endian words. All three loaders
// also load the per-row and per-column black tables of the back.
#include <algorithm>
#include <cstring>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/bit_readers.h"
#include "rawlib/decoders/phase_one_s.h"

namespace {

// Lengths named by the compressed formats' length codes.
constexpr int kLengths[10] = {8, 7, 6, 9, 11, 10, 5, 12, 14, 13};

}  // namespace

// Compares with the room left after offset instead of adding, so a huge count cannot wrap. In a
// file of 100 bytes, 10 bytes fit at offset 90 but 11 do not.
bool Corvid::phase_one_fits(long long offset, unsigned long long bytes) {
  const long long size = internal_data.input->size();
  return offset >= 0 && offset <= size && bytes <= (unsigned long long)(size - offset);
}

// Moves the stream position, so callers seek again before they read pixels. When neither offset is
// set, the tables stay as they were.
void Corvid::phase_one_black_tables() {
  const corvid_phase_one_data_t& ph1 = imgdata.color.phase_one_data;
  const corvid_image_sizes_t& S = imgdata.sizes;
  corvid_raw_buffers_t& R = imgdata.raw;
  if (!ph1.black_col && !ph1.black_row) return;
  corvid_drop(*this, R.phase_one_col_black);
  corvid_drop(*this, R.phase_one_row_black);
  // The object owns the tables from here and frees them with its buffers.
  using black_pair = short[2];
  // The column table has one pair per row and the row table one pair per column. Both are
  // allocated even when just one offset is set.
  R.phase_one_col_black = corvid_block<black_pair>(*this, S.raw_height).release();
  R.phase_one_row_black = corvid_block<black_pair>(*this, S.raw_width).release();
  auto load = [&](int offset32, void* table, unsigned pairs) {
    if (!offset32) return;
    // Taken as unsigned, so an offset past 2 GiB does not turn negative.
    const long long offset = (unsigned)offset32;
    if (!phase_one_fits(offset, (unsigned long long)pairs * 4)) {
      derror("IIQ: black table outside the file", offset);  // it stays zero
      return;
    }
    internal_data.input->seek(offset, SEEK_SET);
    read_shorts_cleared(static_cast<unsigned short*>(table), pairs * 2);
  };
  load(ph1.black_col, R.phase_one_col_black, S.raw_height);
  load(ph1.black_row, R.phase_one_row_black, S.raw_width);
}

void Corvid::phase_one_load_raw() {
  const corvid_phase_one_data_t& ph1 = imgdata.color.phase_one_data;
  const corvid_image_sizes_t& S = imgdata.sizes;
  unsigned short* raw = imgdata.raw.raw_image;
  if (!raw) corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "IIQ: no output buffer");
  require_raw_size("IIQ");
  Corvid_abstract_datastream* in = internal_data.input;
  in->seek((unsigned)ph1.key_off, SEEK_SET);
  const unsigned short key_a = get2();
  const unsigned short key_b = get2();
  phase_one_black_tables();
  in->seek(unpacker_data.data_offset, SEEK_SET);
  const size_t count = (size_t)S.raw_width * S.raw_height;
  read_shorts_cleared(raw, (unsigned)count);
  if (!ph1.format) return;
  const unsigned short mask = ph1.format == 1 ? 0x5555 : 0x1354;
  // Each word is first XORed with its key, then the pair trades the bits outside the mask. With
  // mask 0x5555, a = 0xFFFF and b = 0 become 0x5555 and 0xAAAA. Both are computed before either is
  // stored, and an odd last word stays as read.
  for (size_t i = 0; i + 1 < count; i += 2) {
    const unsigned short a = raw[i] ^ key_a;
    const unsigned short b = raw[i + 1] ^ key_b;
    raw[i] = (unsigned short)((a & mask) | (b & ~mask));
    raw[i + 1] = (unsigned short)((b & mask) | (a & ~mask));
  }
}

void Corvid::phase_one_load_raw_c() {
  const corvid_phase_one_data_t& ph1 = imgdata.color.phase_one_data;
  const corvid_image_sizes_t& S = imgdata.sizes;
  unsigned short* raw = imgdata.raw.raw_image;
  if (ph1.format == 6) corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "IIQ: format 6 is not a compressed format");
  if (!raw) corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "IIQ: no output buffer");
  require_raw_size("IIQ");
  Corvid_abstract_datastream* in = internal_data.input;
  const long long strips = unpacker_data.strip_table_offset;
  if (!phase_one_fits(strips, (unsigned long long)S.raw_height * 4))
    corvid_fail(CORVID_EXC_CORRUPT_DATA, strips, "IIQ: strip table outside the file");

  corvid_block<unsigned short> pixel_block(*this, S.raw_width);
  unsigned short* pixel = pixel_block.get();
  corvid_block<unsigned> offset_block(*this, S.raw_height);
  unsigned* offset = offset_block.get();
  in->seek(strips, SEEK_SET);
  // The table is read whole up front, because decoding a row moves the stream.
  for (int row = 0; row < S.raw_height; row++) offset[row] = get4();
  phase_one_black_tables();

  unsigned short* curve = imgdata.color.curve;
  // Maps 0 to 255 onto the 14-bit range by a square law: 100 gives 2520 and 255 gives 16383.
  // Format 5 looks up its values below 256 here.
  for (int i = 0; i < 256; i++) curve[i] = (unsigned short)(int)((float)(i * i) / 3.969f + 0.5f);

  const long long size = in->size();
  const int full_groups = S.raw_width & -8;
  // Kept across rows: a group whose codes say "no change" reuses the lengths last in force, even
  // those of the row before.
  int len[2] = {14, 14};  // until the first length code sets them
  for (int row = 0; row < S.raw_height; row++) {
    checkCancel();
    // The table entry is signed, so a row may lie before data_offset; the check below covers both
    // ends of the file.
    const long long at = unpacker_data.data_offset + (int)offset[row];
    if (at < 0 || at >= size) {
      derrorf(at, "IIQ row %d: outside the file", row);  // it stays zero
      std::memset(raw + (size_t)row * S.raw_width, 0, S.raw_width * sizeof(unsigned short));
      continue;
    }
    in->seek(at, SEEK_SET);
    ph1_bithuff(-1, nullptr);
    // Predictors restart at zero, so a bad value does not spread to the next row.
    unsigned pred[2] = {0, 0};
    for (int col = 0; col < S.raw_width; col++) {
      // Columns past the last full group of 8 carry no length codes and are stored as 16-bit
      // values: at width 20 these are columns 16 to 19.
      if (col >= full_groups) {
        len[0] = len[1] = 14;
      } else if ((col & 7) == 0) {
        for (int i = 0; i < 2; i++) {
          // Counts up to five 0 bits, ended early by a 1. No 0 bit keeps the length; otherwise one
          // more bit picks from a pair. Bits 0011 give j = 2 and kLengths[3] = 9.
          int j = 0;
          while (j < 5 && !ph1_bithuff(1, nullptr)) j++;
          if (j) len[i] = kLengths[(j - 1) * 2 + ph1_bithuff(1, nullptr)];
        }
      }
      const int n = len[col & 1];
      unsigned& p = pred[col & 1];
      // Length 14 marks a full value that replaces the predictor, not a 14-bit difference.
      if (n == 14) {
        p = (unsigned)ph1_bithuff(16, nullptr);
      } else {
        // The difference is biased by 2^(n-1) - 1: for n = 8, 127 means 0, 0 means -127 and 255
        // means +128. A sum below zero wraps to a large unsigned number, so the test on the high
        // bits catches it too.
        p += (unsigned)ph1_bithuff(n, nullptr) + 1u - (1u << (n - 1));
        if (p >> 16) derror("IIQ: value past 16 bits");
      }
      unsigned short value = (unsigned short)p;
      if (ph1.format == 5 && value < 256) value = curve[value];
      pixel[col] = value;
    }
    unsigned short* out = raw + (size_t)row * S.raw_width;
    for (int col = 0; col < S.raw_width; col++)
      out[col] = ph1.format == 8 ? pixel[col] : (unsigned short)(pixel[col] << 2);
  }
  // 65532 is 16383 * 4, the top 14-bit value after the shift by 2.
  imgdata.color.maximum = (unsigned)(65532 - ph1.t_black);
}

void Corvid::phase_one_load_raw_s() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  unsigned short* raw = imgdata.raw.raw_image;
  const long long data = unpacker_data.data_offset;
  const long long strips = unpacker_data.strip_table_offset;
  if (!strips || !data) corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "IIQ S: no strip table or no data");
  if (!raw) corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "IIQ S: no output buffer");
  require_raw_size("IIQ S");
  if (!phase_one_fits(strips, (unsigned long long)S.raw_height * 4))
    corvid_fail(CORVID_EXC_CORRUPT_DATA, strips, "IIQ S: strip table outside the file");
  Corvid_abstract_datastream* in = internal_data.input;

  struct strip_t {
    int row;
    long long offset;
  };
  const long long end = data + unpacker_data.data_size;
  // The table gives no lengths, so a strip ends where the next one by offset begins. The extra
  // entry marks the end of the data; on equal offsets the sort by row keeps it last.
  std::vector<strip_t> order((size_t)S.raw_height + 1);
  in->seek(strips, SEEK_SET);
  for (int row = 0; row < S.raw_height; row++) {
    // A strip that starts past the end of the data is cut to nothing.
    order[row] = strip_t{row, std::min(data + get4(), end)};
  }
  order[S.raw_height] = strip_t{S.raw_height, end};
  std::sort(order.begin(), order.end(), [](const strip_t& a, const strip_t& b) {
    return a.offset != b.offset ? a.offset < b.offset : a.row < b.row;
  });
  phase_one_black_tables();
  std::memset(raw, 0, (size_t)S.raw_width * S.raw_height * sizeof(unsigned short));

  // The length check against this capacity keeps the read inside the buffer. Width 4000 gives
  // 12002 bytes and 3003 words, or 12012 bytes.
  const size_t capacity = (size_t)S.raw_width * 3 + 2;
  const size_t words = capacity / 4 + 3;  // the decoder may read two words ahead
  corvid_block<unsigned char> bytes_block(*this, words * 4);
  unsigned char* bytes = bytes_block.get();
  std::vector<unsigned> word(words);
  for (size_t i = 0; i + 1 < order.size(); i++) {
    const strip_t& s = order[i];
    if (s.row >= S.raw_height) continue;
    const long long length = order[i + 1].offset - s.offset;
    if (length > (long long)capacity)
      corvid_fail(CORVID_EXC_CORRUPT_DATA, s.offset, "IIQ S row %d: strip of %lld bytes, above %zu", s.row,
                  length, capacity);
    if (length <= 0) {
      derrorf(s.offset, "IIQ S row %d: strip of no bytes", s.row);  // the row stays zero
      continue;
    }
    // Without this, a strip shorter than the one before would be followed by that strip's bytes
    // when the decoder reads ahead.
    std::memset(bytes, 0, words * 4);
    in->seek(s.offset, SEEK_SET);
    read_or_derror(bytes, 1, (size_t)length);
    for (size_t w = 0; w < words; w++)
      word[w] = (unsigned)bytes[4 * w] | (unsigned)bytes[4 * w + 1] << 8 |
                (unsigned)bytes[4 * w + 2] << 16 | (unsigned)bytes[4 * w + 3] << 24;
    decode_S_type(S.raw_width, word.data(), raw + (size_t)s.row * S.raw_width);
  }
}

namespace {

// Bits of a row of S words, most significant first; the first 16 come from
// the low half of the first word, then whole words.
using s_bits_t = corvid_bits::unit_bits<corvid_bits::word_units>;

s_bits_t s_bits(const unsigned* words) {
  s_bits_t bits(corvid_bits::word_units{words + 1});
  bits.buffer = words[0] & 0xFFFF;
  bits.valid = 16;
  return bits;
}

// The length code of one channel: a change of -1, 0 or +1, or a new length.
int s_length(s_bits_t& bits, int len) {
  // A result of 0 here leads to the longer codes for a new length: bits 00011 give 4 and 00010
  // give 1. The longest codes take 7 bits.
  switch (bits.take(2)) {
    case 1: return len - 1;
    case 2: return len;
    case 3: return len + 1;
    default: break;
  }
  if (bits.take(1)) return bits.take(1) ? 2 : 3;
  if (bits.take(1)) return bits.take(1) ? 4 : 1;
  if (bits.take(1)) return bits.take(1) ? 5 : 6;
  static const int tail[4] = {9, 8, 0, 7};
  return tail[bits.take(2)];
}

}  // namespace

void decode_S_type(int width, const unsigned* words, unsigned short* out) {
  s_bits_t bits = s_bits(words);
  // These three bits from the upper half of the first word add to the width of the coded
  // differences in the whole row.
  const int s = (int)((words[0] >> 16) & 7);
  int len[2] = {0, 0};
  int pred[2] = {0, 0};
  int col = 0;
  for (int group = 0; group < width / 8; group++) {
    len[0] = s_length(bits, len[0]);
    len[1] = s_length(bits, len[1]);
    // One bit of 1 means 0; otherwise two more bits give 1 to 4. A larger o codes finer steps with
    // more bits.
    const int o = bits.take(1) ? 0 : (int)bits.take(2) + 1;
    for (int i = 0; i < 8; i++, col++) {
      const int ch = col & 1;
      unsigned t;
      // Length 9 marks plain 14-bit values that replace the predictor.
      if (len[ch] == 9) {
        t = bits.take(14);
      } else {
        const unsigned v = bits.take(s + o);
        // v counts steps of 2^(len - o), less a bias of 2^(s + len - 1) - 1. With s = 2, len = 3
        // and o = 1 the bias is 15, so v = 4 gives 16 - 15 = +1 and v = 3 gives -3. The masks keep
        // the shift counts within 0 to 31.
        t = (unsigned)pred[ch] + (v << ((len[ch] - o) & 31)) - (65535u >> ((17 - s - len[ch]) & 31));
      }
      // The predictor keeps the value before scaling and clamping, so a clipped output does not
      // shift the pixels after it.
      pred[ch] = (int)t;
      const long long scaled = (long long)(int)t * 4;
      out[col] = (unsigned short)std::min(65535LL, std::max(0LL, scaled));
    }
  }
  // The last width % 8 columns have no lengths and are plain 14-bit values.
  for (; col < width; col++) out[col] = (unsigned short)(bits.take(14) << 2);
}
