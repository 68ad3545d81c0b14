// Loaders of sensor data stored without entropy coding: one 16-bit word per
// sample, samples of any width packed into a bit stream, one byte per
// sample through the curve.
#include <algorithm>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/bit_readers.h"
#include "rawlib/decoders/packed_rows.h"

namespace {

// The smallest n >= 1 with 2^n not below the white level (as a signed int).
int bits_for_maximum(unsigned maximum) {
  int bits = 1;
  while (bits < 31 && (1 << bits) < (int)maximum) bits++;
  return bits;
}

}  // namespace

void Corvid::unpacked_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  require_raw_size("unpacked data");
  const int bits = bits_for_maximum(imgdata.color.maximum);
  unsigned short* raw = imgdata.raw.raw_image;
  read_shorts_cleared(raw, (unsigned)S.raw_width * S.raw_height);
  internal_data.input->seek(-2, SEEK_CUR);
  const unsigned flags = unpacker_data.load_flags;
  if (imgdata.color.maximum >= 0xFFFF && !flags) return;
  const unsigned shift = (flags & 0xFF) % 32;
  const unsigned width = S.raw_width;
  for (int row = 0; row < S.raw_height; row++) {
    checkCancel();
    unsigned short* p = raw + (size_t)row * width;
    for (unsigned col = 0; col < width; col++) p[col] = (unsigned short)(p[col] >> shift);
    if (visible_values_above(p, row, bits)) report_values_above(p, row, bits);
  }
}

// True when a visible sample of the row is at or above 2^bits: the OR of the
// visible samples, a loop the compiler vectorises.
bool Corvid::visible_values_above(const unsigned short* p, int row, int bits) const {
  const corvid_image_sizes_t& S = imgdata.sizes;
  if ((unsigned)(row - S.top_margin) >= S.height || bits >= 16) return false;
  const unsigned from = std::min<unsigned>(S.left_margin, S.raw_width);
  const unsigned to = std::min<unsigned>((unsigned)S.left_margin + S.width, S.raw_width);
  unsigned all = 0;
  for (unsigned col = from; col < to; col++) all |= p[col];
  return all >> bits;
}

// One data error for each visible sample of the row above the maximum.
void Corvid::report_values_above(const unsigned short* p, int row, int bits) {
  for (int col = 0; col < imgdata.sizes.raw_width; col++)
    if ((p[col] >> bits) && is_visible(row, col)) derror("unpacked data: value above the maximum");
}

// Rows of whole bytes, read a row at a time and cut into samples without
// the bit reader: samples of 1 to 16 bits taken first bit highest, one byte
// a unit, no fill bytes and no second field further on. Returns the rows
// done; it stops before a row the stream does not hold entirely, which the
// bit reader then takes with its end-of-data handling.
int Corvid::packed_rows_bytewise(int half, long long bwide) {
  const corvid_image_sizes_t& S = imgdata.sizes;
  const unsigned flags = unpacker_data.load_flags;
  const int sample_bits = unpacker_data.sample_bits;
  if ((flags & 0x1D) || sample_bits > 16 || bwide <= 0) return 0;
  Corvid_abstract_datastream* in = internal_data.input;
  const int swap = (flags >> 6) & 1;
  std::vector<unsigned char> bytes((size_t)bwide + 8);
  std::vector<unsigned short> samples(swap ? S.raw_width : 0);
  int irow = 0;
  for (; irow < S.raw_height; irow++) {
    if (in->tell() + bwide > in->size() || in->eof()) break;
    checkCancel();
    if (in->read(bytes.data(), 1, (size_t)bwide) != bwide) corvid_fail(CORVID_EXC_END_OF_DATA, in->tell(), "packed data: short read");
    const int row = (flags & 2) ? (irow % half) * 2 + irow / half : irow;
    unsigned short* out = imgdata.raw.raw_image + (size_t)row * S.raw_width;
    if (!swap) {
      corvid_unpack_msb_row(bytes.data(), out, S.raw_width, sample_bits);
      continue;
    }
    corvid_unpack_msb_row(bytes.data(), samples.data(), S.raw_width, sample_bits);
    // Columns swapped in pairs; an odd last column has no partner.
    for (int col = 0; col < S.raw_width; col++) {
      const int to = col ^ 1;
      out[to < S.raw_width ? to : col] = samples[col];
    }
  }
  return irow;
}

void Corvid::packed_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  const int sample_bits = unpacker_data.sample_bits;
  require_raw_size("packed data");
  // The bit buffer holds at most 32 new bits per sample.
  if (sample_bits < 1 || sample_bits > 32)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "packed data: %d bits a sample", sample_bits);
  const unsigned flags = unpacker_data.load_flags;
  long long bwide = (long long)S.raw_width * sample_bits / 8;
  bwide += bwide & (flags >> 7);
  const long long rbwide = (flags & 1) ? bwide * 16 / 15 : bwide;
  const int half = (S.raw_height + 1) / 2;
  const long long pad_bits = 8 * bwide - (long long)S.raw_width * sample_bits;
  const int swap = (flags >> 6) & 1;
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_bits::unit_bits<corvid_bits::stream_units> bits({in, (int)((flags & 0x18) + 8) / 8, true});
  bool overrun_reported = false;

  for (int irow = packed_rows_bytewise(half, bwide); irow < S.raw_height; irow++) {
    checkCancel();
    const int row = (flags & 2) ? (irow % half) * 2 + irow / half : irow;
    if (row == 1 && (flags & 6) == 6) {
      if (unpacker_data.compression) {
        in->seek(unpacker_data.data_offset + ((rbwide * half + 2047) & ~2047LL), SEEK_SET);
      } else {
        in->seek(0, SEEK_END);
        in->seek(in->tell() / 8 * 4, SEEK_SET);
      }
      bits.drop();
    }
    if (in->eof())
      corvid_fail(CORVID_EXC_END_OF_DATA, in->tell(), "packed data: row %d past the end of the file", row);
    unsigned short* out = imgdata.raw.raw_image + (size_t)row * S.raw_width;
    for (int col = 0; col < S.raw_width; col++) {
      const int to = col ^ swap;
      // An odd last column has no partner: it stays in place.
      out[to < S.raw_width ? to : col] = (unsigned short)bits.take(sample_bits);
      if ((flags & 1) && col % 10 == 9 && in->get_char() &&
          row < S.top_margin + S.height && col < S.left_margin + S.width)
        derror("packed data: fill byte not zero");
    }
    bits.skip((int)pad_bits);
    // Samples made of bytes past the end of the stream are not data.
    if (bits.past_end() && !overrun_reported) {
      overrun_reported = true;
      derror("packed data: rows cut short");
    }
  }
}

void Corvid::eight_bit_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  require_raw_size("8-bit data");
  std::vector<unsigned char> pixel(S.raw_width);
  const unsigned short* curve = imgdata.color.curve;
  for (int row = 0; row < S.raw_height; row++) {
    checkCancel();
    read_or_derror(pixel.data(), 1, S.raw_width);
    unsigned short* out = imgdata.raw.raw_image + (size_t)row * S.raw_width;
    for (int col = 0; col < S.raw_width; col++) out[col] = curve[pixel[col]];
  }
  imgdata.color.maximum = curve[0xFF];
}
