// Kodak compression 65000: the block codec and its CFA, YCbCr and RGB
// loaders, and the uncompressed multi-channel preview loader.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/bit_readers.h"

namespace {

// The largest block: three values per pixel of a 256-column RGB block.
constexpr int kMaxBlock = 768;

}  // namespace

// Returns 1 when out holds finished 12-bit samples and 0 when it holds differences that the caller
// has to sum. Values are written in whole groups, up to seven past count, so out needs room for
// kMaxBlock values whatever count is.
int Corvid::kodak_65000_decode(short* out, int count) {
  Corvid_abstract_datastream* in = internal_data.input;
  const long long save = in->tell();
  if (count < 0 || count > kMaxBlock)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, save, "Kodak 65000: block of %d values", count);
  const int n = (count + 3) & ~3;
  // A byte the stream cannot supply is a data error and reads as 0.
  auto byte = [&]() -> unsigned {
    const int c = in->get_char();
    if (c >= 0) return (unsigned)c;
    derror("Kodak 65000: block lengths cut short");
    return 0;
  };
  unsigned char lengths[kMaxBlock];
  // Two lengths share a byte, the low nibble belonging to the earlier value.
  for (int i = 0; i < n; i += 2) {
    const unsigned c = byte();
    lengths[i] = (unsigned char)(c & 15);
    lengths[i + 1] = (unsigned char)(c >> 4);
    // No coded difference is longer than 12 bits, so a larger length marks a block of packed
    // samples. The bytes read so far as lengths are then samples themselves, hence the seek back
    // to the start of the block.
    if (lengths[i] > 12 || lengths[i + 1] > 12) {
      in->seek(save, SEEK_SET);
      for (int k = 0; k < n; k += 8) {
        unsigned short w[6];
        read_shorts_cleared(w, 6);
        // Six words carry eight samples: the low 12 bits of each word are one sample, and the
        // spare top nibbles build the other two. With w[0], w[2] and w[4] as 0x1234, 0x5678 and
        // 0x9ABC, out[k] is 0x159 and out[k + 2] is 0x234.
        out[k] = (short)((w[0] >> 12) << 8 | (w[2] >> 12) << 4 | w[4] >> 12);
        out[k + 1] = (short)((w[1] >> 12) << 8 | (w[3] >> 12) << 4 | w[5] >> 12);
        for (int j = 0; j < 6; j++) out[k + 2 + j] = (short)(w[j] & 0xFFF);
      }
      return 1;
    }
  }
  // The coded bits are 16-bit big-endian words taken least significant bit
  // first: one word first when the count leaves half a group, then two
  // whenever the pending bits run short of the next length. The lengths
  // tell how many bytes that is; each byte the stream cannot supply is a
  // data error and reads as 0.
  size_t bytes = ((count + 3) & 4) ? 2 : 0;
  // A dry run over the lengths, so that one read takes exactly the bytes of this block and leaves
  // the stream at the next. Eight lengths of 5 need 40 bits, which makes bytes 8. One step of 32
  // bits is enough for any value, as a length is at most 12.
  for (int i = 0, bits = (int)bytes * 8; i < n; i++) {
    if (bits < lengths[i]) {
      bits += 32;
      bytes += 4;
    }
    bits -= lengths[i];
  }
  unsigned char coded[2 + 4 * kMaxBlock] = {};
  const int got = bytes ? in->read(coded, 1, bytes) : 0;
  for (size_t k = got > 0 ? (size_t)got : 0; k < bytes; k++) derror("Kodak 65000: block data cut short");
  corvid_bits::units words;
  words.bytes = 2;
  words.little = false;
  corvid_bits::lsb_bits<corvid_bits::units> r(corvid_bits::byte_span(coded, bytes), words);
  for (int i = 0; i < n; i++) {
    const int len = lengths[i];
    int diff = (int)r.get(len);
    // A clear top bit marks a negative difference. With len 3, the bits 101 stay 5, while 010 is 2
    // - 7 = -5. A length of 0 is a difference of 0.
    if (len && !(diff & (1 << (len - 1)))) diff -= (1 << len) - 1;
    out[i] = (short)diff;
  }
  return 0;
}

void Corvid::kodak_65000_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  const unsigned short* curve = imgdata.color.curve;
  unsigned short* raw = imgdata.raw.raw_image;
  short buf[kMaxBlock];
  for (int row = 0; row < S.height; row++) {
    checkCancel();
    unsigned short* out = raw + (size_t)row * S.raw_width;
    for (int col = 0; col < S.width; col += 256) {
      // Even and odd columns are predicted apart, and both sums restart at 0 with every block of
      // 256 columns.
      int pred[2] = {0, 0};
      const int len = std::min(256, S.width - col);
      const int is_raw = kodak_65000_decode(buf, len);
      for (int i = 0; i < len; i++) {
        const int v = is_raw ? buf[i] : (pred[i & 1] += buf[i]);
        if (v < 0 || v > 65534) {
          derror("Kodak 65000: value outside the curve");
          continue;
        }
        if ((out[col + i] = curve[v]) >> 12) derror("Kodak 65000: value past 12 bits");
      }
    }
  }
}

void Corvid::kodak_ycbcr_load_raw() {
  if (!imgdata.image) corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "Kodak YCbCr: no output buffer");
  const corvid_image_sizes_t& S = imgdata.sizes;
  const unsigned flags = unpacker_data.load_flags;
  const int bits = flags >= 10 && flags <= 16 ? (int)flags : 10;
  const unsigned short* curve = imgdata.color.curve;
  const size_t width = S.width, pixels = width * S.height;
  auto clip = [](int v) { return v < 0 ? 0 : v > 4095 ? 4095 : v; };
  // With an odd len the last cell reads three values beyond the len * 3 requested; zeroing keeps
  // them defined.
  short buf[kMaxBlock] = {};
  for (int row = 0; row < S.height; row += 2) {
    checkCancel();
    for (int col = 0; col < S.width; col += 128) {
      const int len = std::min(128, S.width - col);
      kodak_65000_decode(buf, len * 3);
      int y[2][2] = {{0, 0}, {0, 0}}, cb = 0, cr = 0;
      const short* bp = buf;
      // Six values describe a cell of 2 by 2 pixels: four luma differences, two for each row, then
      // one cb and one cr difference shared by the cell.
      for (int i = 0; i < len; i += 2, bp += 6) {
        cb += bp[4];
        cr += bp[5];
        const int c1 = (cb + cr + 2) >> 2;
        for (int j = 0; j < 2; j++)
          for (int k = 0; k < 2; k++) {
            // The prediction is the pixel to the left: for k = 0 the right pixel of the previous
            // cell, for k = 1 the one just computed.
            y[j][k] = y[j][1 - k] + bp[2 * j + k];
            if (y[j][k] >> bits) derror("Kodak YCbCr: luma past its bits");
            const size_t index = (size_t)(row + j) * width + col + i + k;
            // The second row of the last pair lies outside an image of odd height and is dropped
            // here.
            if (index >= pixels) continue;
            unsigned short* ip = imgdata.image[index];
            // With luma 1000, cb 40 and cr -20, c1 is 5 and the three channels are 975, 995 and
            // 1035 before the curve. Clipping keeps the curve index within 0 to 4095.
            ip[0] = curve[clip(y[j][k] + cr - c1)];
            ip[1] = curve[clip(y[j][k] - c1)];
            ip[2] = curve[clip(y[j][k] + cb - c1)];
          }
      }
    }
  }
}

void Corvid::kodak_rgb_load_raw() {
  if (!imgdata.image) corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "Kodak RGB: no output buffer");
  const corvid_image_sizes_t& S = imgdata.sizes;
  const bool checked = unpacker_data.load_flags != 12;
  unsigned short(*ip)[4] = imgdata.image;
  short buf[kMaxBlock];
  for (int row = 0; row < S.height; row++) {
    checkCancel();
    for (int col = 0; col < S.width; col += 256) {
      const int len = std::min(256, S.width - col);
      const int is_raw = kodak_65000_decode(buf, len * 3);
      int sum[3] = {0, 0, 0};
      const short* bp = buf;
      for (int i = 0; i < len; i++, ip++)
        for (int c = 0; c < 3; c++, bp++) {
          // Each channel has its own running sum. A sum below zero wraps to a large unsigned
          // value, so the 12-bit test catches it too.
          const unsigned short v = (unsigned short)(is_raw ? *bp : (sum[c] += *bp));
          (*ip)[c] = v;
          if (checked && (v >> 12)) derror("Kodak RGB: value past 12 bits");
        }
    }
  }
}

void Corvid::kodak_thumb_load_raw() {
  if (!imgdata.image) corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "Kodak preview: no output buffer");
  const int format = unpacker_data.thumb_sample_format;
  // The format packs the channel count above the low five bits, which hold the sample depth: 104
  // means 3 channels of 8 bits and a maximum of 255.
  const int colors = format >> 5;
  // A pixel has four values: more channels cannot be held.
  if (colors < 1 || colors > 4)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "Kodak preview: %d channels", colors);
  imgdata.identity.colors = colors;
  const corvid_image_sizes_t& S = imgdata.sizes;
  std::vector<unsigned short> line((size_t)S.width * colors);
  unsigned short(*ip)[4] = imgdata.image;
  for (int row = 0; row < S.height; row++) {
    checkCancel();
    read_shorts_cleared(line.data(), (unsigned)line.size());
    for (size_t col = 0; col < S.width; col++, ip++)
      for (int c = 0; c < colors; c++) (*ip)[c] = line[col * colors + c];
  }
  imgdata.color.maximum = (unsigned)((1ull << (format & 31)) - 1);
}
