// Nikon loaders of uncompressed data: plain 14-bit packing (mosaic and
// three-colour), 12-bit rows padded to 16 bytes, packed samples in TIFF
// strips, and the small-raw YCbCr format.
#include <algorithm>
#include <cstring>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/bit_readers.h"

void Corvid::nikon_14bit_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  // No mosaic pattern and three colours means interleaved colour samples written to image;
  // everything else goes to raw_image as one sample per pixel.
  const bool three = imgdata.identity.filters == 0 && imgdata.identity.colors == 3;
  const int c = three ? 3 : 1;
  if (three ? !imgdata.image : !imgdata.raw.raw_image) corvid_fail(CORVID_EXC_BAD_RAW_DATA, -1, "NEF: no output buffer");
  if (!S.raw_width || !S.raw_height) corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "NEF: raw size of 0");
  // Four 14-bit samples take 7 bytes, and stored rows are padded to a multiple of 16: 100 mosaic
  // samples need 175 bytes, so 176 are read.
  const size_t row_bytes = ((size_t)7 * c * S.raw_width / 4 + 15) / 16 * 16;
  // Values per destination row: from the pitch, never past the row itself.
  const size_t stride = three ? S.width : S.raw_width;
  // raw_pitch is in bytes: an image pixel is four shorts (8 bytes), a mosaic sample one short (2
  // bytes).
  const size_t pitch = S.raw_pitch ? S.raw_pitch / (three ? 8 : 2) : S.raw_width;
  const size_t n = std::min(pitch, stride) * c;
  // The smallest unit that ends on a whole byte; with three colours, 21 bytes give 12 values,
  // which is exactly 4 whole pixels.
  const size_t group = 7 * c, values = 4 * c;
  std::vector<unsigned char> buffer(row_bytes);
  unsigned short pixels[4];
  for (int row = 0; row < S.raw_height; row++) {
    const size_t got = read_or_derror(buffer.data(), 1, row_bytes);
    unsigned short* out = three ? imgdata.image[(size_t)row * stride]
                                : imgdata.raw.raw_image + (size_t)row * stride;
    size_t col = 0;
    // A group is decoded only if all its bytes were read and all its values fit the row, so a
    // short read ends the row early.
    for (size_t at = 0; at + group <= got && col + values <= n; at += group)
      for (int g = 0; g < c; g++, col += 4) {
        corvid_pack::unpack_le(buffer.data() + at + 7 * g, 14, 4, pixels);
        for (int k = 0; k < 4; k++) {
          const size_t v = col + k;
          // Packed triples spread into four-channel pixels: value 7 is channel 1 of pixel 2, so it
          // lands at out[9]. Channel 3 is not written.
          if (three)
            out[(v / 3) * 4 + v % 3] = pixels[k];
          else
            out[v] = pixels[k];
        }
      }
    // Clears whatever the groups did not reach, after a short read or at a width that is no
    // multiple of 4.
    if (!three)
      std::fill(out + col, out + stride, 0);
  }
}

void Corvid::nikon_load_padded_packed_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  // load_flags holds the stored length of a row in bytes here, padding included.
  const unsigned row_bytes = unpacker_data.load_flags;
  if (row_bytes < 2000 || row_bytes > 64000 || !S.raw_width || !S.raw_height)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "NEF: padded row of %u bytes", row_bytes);
  std::vector<unsigned char> buffer(row_bytes);
  // Pairs that fit the stored row; the rest of a row is cleared.
  const size_t pairs = std::min<size_t>(S.raw_width / 2, row_bytes / 3);
  for (int row = 0; row < S.raw_height; row++) {
    checkCancel();
    read_or_derror(buffer.data(), row_bytes, 1);
    unsigned short* out = imgdata.raw.raw_image + (size_t)row * S.raw_width;
    for (size_t k = 0; k < pairs; k++) corvid_pack::unpack_le(buffer.data() + 3 * k, 12, 2, out + 2 * k);
    // An odd width leaves its last sample without a pair, so it is cleared too.
    std::fill(out + 2 * pairs, out + S.raw_width, 0);
  }
}

void Corvid::nikon_load_striped_packed_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  const int index = find_ifd_by_offset(unpacker_data.data_offset);
  if (index < 0) corvid_fail(CORVID_EXC_BAD_RAW_DATA, unpacker_data.data_offset, "NEF: no directory holds the raw data");
  const tiff_ifd_t& ifd = ifds[index];
  const int w = unpacker_data.sample_bits;
  if (ifd.rows_per_strip <= 0 || ifd.strip_offsets_count <= 0 || !ifd.strip_offsets ||
      !S.raw_height || !S.raw_width || w < 1 || w > 16)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "NEF: strip layout not valid");
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_bits::unit_bits<corvid_bits::stream_units> bits({in, 4, true});
  // Bits by which a row runs past its last whole byte: 5 samples of 12 bits are 60 bits, so 4.
  // Stepping back by them after each row makes the next one start on that byte boundary, at bit
  // 56.
  const int reread = (int)(((long long)S.raw_width * w) % 8);
  bool overrun_reported = false;
  for (int row = 0; row < S.raw_height; row++) {
    checkCancel();
    if (row % ifd.rows_per_strip == 0) {
      const int strip = row / ifd.rows_per_strip;
      if (strip >= ifd.strip_offsets_count) {
        // The strips end before the image does.
        zero_raw_rows(row);
        derror("NEF: strips end before the image");
        return;
      }
      in->seek(ifd.strip_offsets[strip], SEEK_SET);
    }
    unsigned short* out = imgdata.raw.raw_image + (size_t)row * S.raw_width;
    for (int col = 0; col < S.raw_width; col++) out[col] = (unsigned short)bits.take(w);
    bits.skip(-reread);
    // Reported once; the remaining rows are still filled with what the reader returns.
    if (bits.past_end() && !overrun_reported) {
      overrun_reported = true;
      derror("NEF: strip data ends early");
    }
  }
}

namespace {

// Small-raw pixel to camera RGB through the curve.
void nikon_sraw_to_rgb(unsigned short* pix, const unsigned short* curve) {
  const float y = std::min(pix[0] / 2549.f, 1.f);
  float cb = 0.f, cr = 0.f;
  // From a stored luma of 2047 up, the chroma is dropped and the pixel turns grey, which keeps
  // colour casts out of highlights.
  if (y <= 0.803f) {
    // A stored 2048 is neutral: 768 / 1536 - 0.5 = 0.
    cb = (pix[1] - 1280) / 1536.f - 0.5f;
    cr = (pix[2] - 1280) / 1536.f - 0.5f;
  }
  const float rgb[3] = {y + 1.402f * cr, y - 0.34414f * cb - 0.71414f * cr, y + 1.772f * cb};
  for (int c = 0; c < 3; c++) {
    // The clamp keeps the curve index within 0 to 3072.
    const float v = std::min(std::max(rgb[c], 0.f), 1.f);
    pix[c] = curve[(int)(v * 3072.f)];
  }
}

}  // namespace

void Corvid::nikon_load_sraw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  if (!imgdata.image) corvid_fail(CORVID_EXC_BAD_RAW_DATA, -1, "NEF sRAW: no output buffer");
  if (!S.raw_width || !S.raw_height) corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "NEF: raw size of 0");
  const int width = S.raw_width;
  std::vector<unsigned char> buffer((size_t)3 * width);
  auto pixel = [&](int row, int col) { return imgdata.image[(size_t)row * width + col]; };
  unsigned short v[4];
  for (int row = 0; row < S.raw_height; row++) {
    checkCancel();
    read_or_derror(buffer.data(), 3, width);
    for (int j = 0; j + 1 < width; j += 2) {
      // Six bytes hold two lumas, then the one Cb and Cr that the pair shares.
      corvid_pack::unpack_le(buffer.data() + 3 * j, 12, 4, v);
      unsigned short* even = pixel(row, j);
      unsigned short* odd = pixel(row, j + 1);
      even[0] = v[0];
      even[1] = v[2];
      even[2] = v[3];
      odd[0] = v[1];
      // Neutral chroma, which stays in place if the 0x80 option ends the load before
      // interpolation.
      odd[1] = odd[2] = 2048;
    }
  }
  imgdata.color.maximum = 0xFFF;
  if (imgdata.options.specials & 0x80) return;
  for (int row = 0; row < S.raw_height; row++) {
    checkCancel();
    for (int j = 0; j + 1 < width; j += 2) {
      const unsigned short* a = pixel(row, j);
      // The last pair has no right neighbour and repeats its own chroma. Otherwise the odd pixel
      // gets the truncated mean: 2000 and 2101 give 2050.
      const unsigned short* b = j + 2 < width ? pixel(row, j + 2) : a;
      unsigned short* odd = pixel(row, j + 1);
      for (int c = 1; c <= 2; c++) odd[c] = (unsigned short)((a[c] + b[c]) / 2);
    }
  }
  // With this bit the result stays YCbCr, with chroma filled in and a maximum of 0xFFF.
  if (imgdata.options.specials & 0x40) return;
  for (int row = 0; row < S.raw_height; row++) {
    checkCancel();
    // Converts in place, so it has to follow the interpolation, which needs the neighbours' chroma
    // still unconverted.
    for (int col = 0; col < width; col++) nikon_sraw_to_rgb(pixel(row, col), imgdata.color.curve);
  }
  imgdata.color.maximum = 0x3FFF;
}
