// Canon small raw (sRAW, mRAW): lossless-JPEG groups of two or four luma
// samples and one chroma pair placed into the four-colour image, chroma
// interpolation and the conversion to camera RGB. Also the 8 x 8 inverse
// transform of baseline JPEG blocks that the DNG loader decodes itself.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/decoder_guards.h"
#include "rawlib/decoders/getbithuff.h"
#include "rawlib/decoders/jpeg_markers.h"
#include "rawlib/decoders/lossless_jpeg.h"

namespace {

// Cosines in steps of pi / 16, halved for the 8-point transform. The largest index used is (2 * 7
// + 1) * 7 = 105, hence 106 entries.
struct cosine_table_t {
  float cs[106];
  cosine_table_t() {
    for (int c = 0; c < 106; c++) cs[c] = (float)(std::cos((c & 31) * M_PI / 16) / 2);
  }
};

// Filled once, on first use, by whichever thread comes first.
const float* cosine_table() {
  static const cosine_table_t table;
  return table.cs;
}

// Extra weight of the zero-frequency terms in the inverse cosine transform.
constexpr float kInvSqrt2 = 0.70710677f;

// Models whose small raws use the newer colour conversion.
bool sraw_new_formula(unsigned long long id) {
  return id == 0x80000218 || id == 0x80000250 || id == 0x80000261 || id == 0x80000281 ||
         id == 0x80000287;
}

// Firmware version "a.b.c" of the maker data as (a x 1000 + b) x 1000 + c.
int firmware_version(const char* text, size_t size) {
  // Text before the first digit is skipped, so "Firmware 1.0.7" gives 1000007. Parts that are
  // absent count as 0.
  size_t i = 0;
  while (i < size && text[i] && !(text[i] >= '0' && text[i] <= '9')) i++;
  // The source may fill its array without a terminator; the zeroed buffer, copied one byte short,
  // always has one.
  char buf[72] = {};
  std::memcpy(buf, text + i, std::min(size - i, sizeof buf - 1));
  int v[3] = {0, 0, 0};
  std::sscanf(buf, "%d.%d.%d", &v[0], &v[1], &v[2]);
  return (v[0] * 1000 + v[1]) * 1000 + v[2];
}

// The multiplier is in units of 1/1024: a value of 1000 with multiplier 2048 becomes 2000.
inline unsigned short clamp_sraw(long long value, unsigned short multiplier) {
  const long long v = (value * multiplier) >> 10;
  return (unsigned short)std::min(std::max(v, 0LL), 0x7FFFLL);
}

// Puts the image size back when the scope ends, also when an exception leaves it.
struct size_guard_t {
  corvid_image_sizes_t& s;
  unsigned short height, width;
  ~size_guard_t() {
    s.height = height;
    s.width = width;
  }
};

}  // namespace

// Decodes one block in three stages: dequantised coefficients go into work[0], the row transform
// into work[1], and the column transform into dct_block. The DC value is a running sum in
// first_pred, so blocks must be decoded in stream order.
void Corvid::ljpeg_idct(jhead* jh) {
  const float* cs = cosine_table();
  float work[3][8][8] = {};
  if (!jh->tables[0] || !jh->tables[16])
    corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "8x8 blocks: no DC or AC Huffman table");
  const int d = ljpeg_diff(jh->tables[0]);
  jh->first_pred[0] = (int)((unsigned)jh->first_pred[0] + (unsigned)(d * (long long)jh->quant[0]));
  work[0][0][0] = (float)jh->first_pred[0];
  const unsigned short* ac = jh->tables[16];
  for (int i = 1; i < 64;) {
    const unsigned s = corvid_getbithuff(*this, ac[0], ac + 1);
    const int len = s & 15;
    // The high nibble is a run of zeros and the low one a bit length. A zero length ends the
    // block, except 0xF0, which stores a zero 15 places on and so skips 16 coefficients.
    if (s <= 239 && !len) break;
    const int pos = i + (int)(s >> 4);
    int v = len ? (int)corvid_getbithuff(*this, len, nullptr) : 0;
    // A leading 0 bit marks a negative value: for length 3, bits 010 read as 2 and become 2 - 7 =
    // -5.
    if (len && !(v & (1 << (len - 1)))) v -= (1 << len) - 1;
    // A run past the end scales by the last quantiser.
    (&work[0][0][0])[corvid_jpeg::kNaturalOrder[pos]] = (float)v * jh->quant[std::min(pos, 63)];
    i = pos + 1;
  }
  // The DC term lies in both the first row and the first column, so it is scaled twice, to one
  // half.
  for (int i = 0; i < 8; i++) {
    work[0][0][i] *= kInvSqrt2;
    work[0][i][0] *= kInvSqrt2;
  }
  for (int v = 0; v < 8; v++)
    for (int x = 0; x < 8; x++) {
      float sum = 0;
      for (int u = 0; u < 8; u++) sum += work[0][v][u] * cs[(2 * x + 1) * u];
      work[1][v][x] = sum;
    }
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 8; x++) {
      float sum = 0;
      for (int v = 0; v < 8; v++) sum += work[1][v][x] * cs[(2 * y + 1) * v];
      const float r = sum + 0.5f;
      // The negated test also sends a NaN to 0, which r <= 0 would let through to the integer
      // cast.
      jh->dct_block[8 * y + x] = !(r > 0) ? 0 : r >= 65535.f ? 65535 : (unsigned short)(int)r;
    }
}

// Walks the image slice by slice, top to bottom, taking one group of values for every two columns.
// With four values a group covers one row, with six it covers two; the luma values come first and
// the chroma pair last.
void Corvid::sraw_place(jhead& jh, int jwide) {
  const corvid_image_sizes_t& S = imgdata.sizes;
  const unsigned short* slices = unpacker_data.ljpeg_slices;
  const int comps = jh.components;
  const unsigned specials = imgdata.options.specials;
  // Chroma is stored less its midpoint, modulo 65536: 16380 - 16384 becomes 65532, which later
  // steps read back as -4 through a short.
  const unsigned short k = (specials & 0xC0) ? 8192 : 16384;
  const int step = comps / 2 - 1;
  const long long right = S.raw_width & ~1;
  unsigned short(*image)[4] = imgdata.image;
  const unsigned short* rp = nullptr;
  int jrow = 0;
  long long jcol = 0, ecol = 0;
  for (int s = 0; s <= slices[0]; s++) {
    long long last = ecol + (2LL * slices[1]) / comps;
    // The final slice, or an image without slices, runs to the right edge whatever its nominal
    // width.
    if (last >= S.raw_width || !slices[0]) last = right;
    // A slice without columns has nothing to place.
    if (last <= ecol) break;
    for (int row = 0; row < S.height; row += step) {
      checkCancel();
      for (long long col = ecol; col < last; col += 2) {
        // The position in the JPEG row runs on across image rows and slices, whose widths need not
        // match it. As jwide is a multiple of the group size, no group is split between two JPEG
        // rows.
        jcol %= jwide;
        if (!jcol) rp = ljpeg_row(jrow++, &jh);
        // Groups beyond the visible width are not stored, but their values still count so that
        // later groups stay in place.
        if (col < S.width) {
          for (int c = 0; c < comps - 2; c++) {
            // In a six-value group, c = 3 lands one row down and one column right.
            unsigned short* px = image[(size_t)(row + c / 2) * S.width + col + c % 2];
            px[0] = rp[jcol + c];
            if (specials & 0x80) px[1] = px[2] = 8192;
          }
          unsigned short* px = image[(size_t)row * S.width + col];
          px[1] = (unsigned short)(rp[jcol + comps - 2] - k);
          px[2] = (unsigned short)(rp[jcol + comps - 1] - k);
        }
        jcol += comps;
      }
    }
    ecol = last;
  }
}

void Corvid::sraw_interpolate(int extra_luma) {
  const corvid_image_sizes_t& S = imgdata.sizes;
  const int h = S.height, w = S.width;
  unsigned short(*image)[4] = imgdata.image;
  auto at = [&](int row, int col) -> unsigned short* { return image[(size_t)row * w + col]; };
  for (int row = 0; row < h; row++) {
    checkCancel();
    // Only when extra_luma has bit 1 set do odd rows lack chroma. Their even columns are filled
    // from the rows above and below before the horizontal pass, which needs them; the last row
    // copies the one above.
    if (row & (extra_luma >> 1))
      for (int col = 0; col < w; col += 2)
        for (int c = 1; c < 3; c++)
          at(row, col)[c] = row == h - 1 ? at(row - 1, col)[c]
                                         : (unsigned short)(((short)at(row - 1, col)[c] +
                                                             (short)at(row + 1, col)[c] + 1) >> 1);
    // Odd columns average their two neighbours as signed values, and a final odd column copies the
    // one to its left.
    for (int col = 1; col < w; col += 2)
      for (int c = 1; c < 3; c++)
        at(row, col)[c] = col == w - 1 ? at(row, col - 1)[c]
                                       : (unsigned short)(((short)at(row, col - 1)[c] +
                                                           (short)at(row, col + 1)[c] + 1) >> 1);
  }
}

// Converts each pixel in place from luma and two chroma differences to RGB, so it must follow
// sraw_interpolate. The hue offset enters only the newer formula.
void Corvid::sraw_convert(int hue) {
  const corvid_image_sizes_t& S = imgdata.sizes;
  const unsigned long long id = unpacker_data.camera_model_id;
  const unsigned short* mul = unpacker_data.sraw_multipliers;
  const bool modern = sraw_new_formula(id);
  const size_t n = (size_t)S.height * S.width;
  for (size_t i = 0; i < n; i++) {
    checkCancel();
    unsigned short* px = imgdata.image[i];
    int y = (short)px[0], cb = (short)px[1], cr = (short)px[2];
    long long rgb[3];
    if (modern) {
      // Chroma is scaled by 4 and shifted by hue: 10 with hue 6 becomes 46. The weights below are
      // in units of 1/16384.
      px[1] = (unsigned short)(cb = (short)(hue + 4 * cb));
      px[2] = (unsigned short)(cr = (short)(hue + 4 * cr));
      rgb[0] = y + ((50 * cb + 22929 * cr) >> 14);
      rgb[1] = y + ((-5640 * cb - 11751 * cr) >> 14);
      rgb[2] = y + ((29040 * cb - 101 * cr) >> 14);
    } else {
      if (id < 0x80000218) px[0] = (unsigned short)(y = (short)(y - 512));
      // Here red and blue add their chroma whole, and only green uses weights, in units of 1/4096.
      rgb[0] = y + cr;
      rgb[1] = y + ((-778 * cb - 2048 * cr) >> 12);
      rgb[2] = y + cb;
    }
    for (int c = 0; c < 3; c++) px[c] = clamp_sraw(rgb[c], mul[c]);
  }
}

void Corvid::canon_sraw_load_raw() {
  if (!imgdata.image) corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "CR2 sRAW: no output buffer");
  corvid_image_sizes_t& S = imgdata.sizes;
  size_guard_t restore{S, S.height, S.width};
  // A stream that cannot be read, or has fewer than two luma values and a
  // chroma pair, leaves the cleared image.
  jhead jh;
  if (!ljpeg_start(&jh, 0)) return;
  corvid_jhead_guard_t end{this, &jh};
  if (jh.components < 4) return;
  jh.line_width >>= 1;
  const long long jwide = (long long)jh.line_width * jh.components;
  if (jwide < 32 || jwide > 65535)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, unpacker_data.data_offset, "CR2 sRAW: %lld values a row", jwide);
  // Placement and the later steps all read the size from S, so this switches them together to the
  // raw size until restore puts the old one back.
  if (unpacker_data.load_flags & 0x100) {
    S.height = S.raw_height;
    S.width = S.raw_width;
  }
  sraw_place(jh, (int)jwide);
  // Flag 0x80 leaves luma and chroma as placed; 0x40 allows interpolation but skips the colour
  // conversion.
  if (!(imgdata.options.specials & 0x80)) {
    const unsigned long long id = unpacker_data.camera_model_id;
    const int version = firmware_version(imgdata.color.model_extra, sizeof imgdata.color.model_extra);
    // For extra_luma 3 the offset is 16, or 6 under the test below; for 1 it is 8 or 2.
    int hue = (jh.extra_luma + 1) * 4;
    if (id > 0x80000280 || (id == 0x80000218 && version >= 1000007)) hue = jh.extra_luma * 2;
    sraw_interpolate(jh.extra_luma);
    if (!(imgdata.options.specials & 0x40)) sraw_convert(hue);
  }
  imgdata.color.maximum = 0x3FFF;
}
