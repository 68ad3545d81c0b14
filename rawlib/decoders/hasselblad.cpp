// Hasselblad raw data: the lossless-JPEG-style coding of single- and
// multi-shot backs (one difference per sample, column pairs predicted from
// their left neighbours), the full-colour files stored blue first, and the
// RGB files of the Imacon backs.
#include <algorithm>
#include <cstring>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/decoder_guards.h"
#include "rawlib/decoders/wrap_int.h"

namespace {

// Samples per pixel that fit the twelve differences of one column pair.
constexpr int kMaxSamples = 6;

}  // namespace

int Corvid::hasselblad_diff(int length) {
  if (!length) return 0;
  if (length > 16) {
    derror("Hasselblad: difference longer than 16 bits");
    return 0;
  }
  const int v = ph1_bithuff(length, nullptr);
  if (v == 65535) return -32768;
  return (v & (1 << (length - 1))) ? v : v - (1 << length) + 1;
}

void Corvid::hasselblad_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  require_raw_size("Hasselblad");
  const int samples = std::max(1, unpacker_data.raw_samples);
  if (samples > kMaxSamples)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "Hasselblad: %d samples a pixel", samples);
  jhead jh;
  ljpeg_start_or_throw(&jh);
  corvid_jhead_guard_t jh_guard{this, &jh};
  const unsigned short* huff = jh.tables[0];
  if (!huff) corvid_fail(CORVID_EXC_CORRUPT_DATA, unpacker_data.data_offset, "Hasselblad: no Huffman table");

  unpacker_data.byte_order = 0x4949;
  ph1_bithuff(-1, nullptr);
  const int sh = samples > 1 ? 1 : 0;
  imgdata.color.black_table[6] >>= sh;
  const int shot = std::max(0, std::min((int)imgdata.options.shot_select, samples) - 1);

  unsigned short(*image)[4] = imgdata.image;
  // During a full-colour load the raw pointer may stand for the image
  // itself; the samples then go to the image only.
  unsigned short* raw = imgdata.raw.raw_image;
  if (image && (void*)raw == (void*)image) raw = nullptr;

  const size_t span = (size_t)S.raw_width + 2;  // an odd width decodes one column more
  corvid_block<int> back_block(*this, span * 3);
  int* back = back_block.get();
  if (raw) zero_raw_rows(0);

  int diff[2 * kMaxSamples];
  Corvid_abstract_datastream* in = internal_data.input;
  bool ran_out = false;
  for (int row = 0; row < S.raw_height; row++) {
    checkCancel();
    // A row that starts with the stream used up decodes from fill bits:
    // the data were cut short.
    if (!ran_out && in->tell() >= in->size()) {
      ran_out = true;
      derror("Hasselblad: last rows missing");
    }
    int* cur = back + span * (row % 3);
    const int* two_up = back + span * ((row + 1) % 3);
    for (int col = 0; col < S.raw_width; col += 2) {
      for (int i = 0; i < 2 * samples; i += 2) {
        int len[2] = {0, 0};
        if (!huff[0]) {
          diff[i] = diff[i + 1] = 0;
          continue;
        }
        for (int& l : len) l = ph1_bithuff(huff[0], const_cast<unsigned short*>(huff) + 1);
        for (int j = 0; j < 2; j++) diff[i + j] = hasselblad_diff(len[j]);
      }
      for (int s = col; s < col + 2; s++) {
        int pred = col ? cur[s - 2] : (int)(unpacker_data.load_flags + 32768);
        if (jh.predictor == 11 && row > 1 && col > 0)
          pred = wrap_add(pred, two_up[s] / 2 - two_up[s - 2] / 2);
        for (int c = 0; c < samples; c++) {
          pred = wrap_add(pred, diff[(s - col) * samples + c]);
          const unsigned short value = (unsigned short)(((unsigned)pred >> sh) & 0xFFFF);
          if (c == shot && raw && s < S.raw_width) raw[(size_t)row * S.raw_width + s] = value;
          if (!image) continue;
          const unsigned ur = (unsigned)(row - S.top_margin + (c & 1));
          const unsigned uc = (unsigned)(col - S.left_margin - ((c >> 1) & 1));
          if (ur >= S.height || uc >= S.width) continue;
          unsigned short& out = image[(size_t)ur * S.width + uc][(s & 1) ^ ((row & 1) ? 3 : 0)];
          out = c < 4 ? value : (unsigned short)((out + value) >> 1);
        }
        cur[s] = pred;
      }
    }
  }
  if (image) unpacker_data.multishot_image_flag = 1;
}

namespace {

// Rows of width x 3 16-bit samples into the four-colour image: in stored
// order, or reversed (blue first) with the fourth value left as it is.
void load_full_colour(Corvid& c, bool reversed) {
  const corvid_image_sizes_t& S = c.imgdata.sizes;
  unsigned short(*image)[4] = c.imgdata.image;
  if (!image) corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "Hasselblad RGB: no output buffer");
  corvid_block<unsigned short> row_block(c, (size_t)S.width * 3 + 1);
  unsigned short* row_buf = row_block.get();
  for (int row = 0; row < S.height; row++) {
    c.checkCancel();
    c.read_shorts_cleared(row_buf, (unsigned)S.width * 3);
    for (int col = 0; col < S.width; col++) {
      unsigned short* px = image[(size_t)row * S.width + col];
      for (int k = 0; k < 3; k++) px[reversed ? 2 - k : k] = row_buf[col * 3 + k];
      if (!reversed) px[3] = 0;
    }
  }
}

}  // namespace

void Corvid::hasselblad_full_load_raw() { load_full_colour(*this, true); }

void Corvid::imacon_full_load_raw() { load_full_colour(*this, false); }
