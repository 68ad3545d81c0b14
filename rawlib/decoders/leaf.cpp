// Raw data of medium-format backs stored as plain 16-bit planes and bands:
// Leaf strips (one plane per sample), Sinar four-shot files and the
// Fujifilm DBP back (the image in eight vertical bands).
#include <algorithm>
#include <cstring>

#include "rawlib/core/corvid_class.h"

void Corvid::leaf_hdr_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  require_raw_size("Leaf");
  unsigned short(*image)[4] = imgdata.image;
  unsigned short* raw = imgdata.raw.raw_image;
  // When both pointers name the same memory, it is filled as the four-channel image.
  if (image && (void*)raw == (void*)image) raw = nullptr;
  const bool mosaic = imgdata.identity.filters && raw;
  if (!mosaic && !image) corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "Leaf: no output buffer");
  const int tile = unpacker_data.tile_length;
  if (tile <= 0) corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "Leaf: %d rows a strip", tile);

  corvid_block<unsigned short> row_block(*this, mosaic ? 0 : S.raw_width);
  unsigned short* row_buf = mosaic ? nullptr : row_block.get();
  if (mosaic) zero_raw_rows(0);
  Corvid_abstract_datastream* in = internal_data.input;
  unsigned strip = 0;
  const int planes = unpacker_data.raw_samples;
  for (int c = 0; c < planes; c++) {
    for (int row = 0; row < S.raw_height; row++) {
      checkCancel();
      if (row % tile == 0) {
        // The file position of each strip comes from a table of 4-byte entries at data_offset. The
        // strip number runs on across planes: with 10 rows and a tile of 4, a plane takes three
        // entries, so the second plane starts at entry 3. This step must stay ahead of the shot
        // test below, or skipped planes would not be counted.
        in->seek(unpacker_data.data_offset + 4LL * strip++, SEEK_SET);
        in->seek(get4(), SEEK_SET);
      }
      if (mosaic) {
        if ((unsigned)c != imgdata.options.shot_select) continue;
        read_shorts_cleared(raw + (size_t)row * S.raw_width, S.raw_width);
        continue;
      }
      read_shorts_cleared(row_buf, S.raw_width);
      // A row above the top margin turns into a huge unsigned number, so the one comparison with
      // the height drops rows on both sides.
      const unsigned r = (unsigned)(row - S.top_margin);
      // The image holds four channels; further planes have no place.
      if (r >= S.height || c >= 4) continue;
      for (int col = 0; col < S.width && col + S.left_margin < S.raw_width; col++)
        image[(size_t)r * S.width + col][c] = row_buf[col + S.left_margin];
    }
  }
  if (!mosaic) {
    imgdata.color.maximum = 0xFFFF;
    internal_output_params.raw_color = 1;
  }
}

void Corvid::sinar_4shot_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  Corvid_abstract_datastream* in = internal_data.input;
  unsigned short(*image)[4] = imgdata.image;
  unsigned short* raw = imgdata.raw.raw_image;
  if (image && (void*)raw == (void*)image) raw = nullptr;
  if (raw) {
    // The option counts shots from 1 and is clamped: 0 and 1 both pick the first shot, 9 picks the
    // fourth.
    const unsigned wanted = std::min(std::max(imgdata.options.shot_select, 1u), 4u) - 1;
    in->seek(unpacker_data.data_offset + 4LL * wanted, SEEK_SET);
    in->seek(get4(), SEEK_SET);
    unpacked_load_raw();
    return;
  }
  if (!image) corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "Sinar 4-shot: no output buffer");
  corvid_block<unsigned short> row_block(*this, (size_t)S.raw_width + 1);
  unsigned short* row_buf = row_block.get();
  for (int shot = 0; shot < 4; shot++) {
    checkCancel();
    in->seek(unpacker_data.data_offset + 4LL * shot, SEEK_SET);
    in->seek(get4(), SEEK_SET);
    for (int row = 0; row < S.raw_height; row++) {
      // Rows outside the visible area are read as well, since the stream has to advance past them.
      read_shorts_cleared(row_buf, S.raw_width);
      const unsigned r = (unsigned)(row - S.top_margin - ((shot >> 1) & 1));
      if (r >= S.height) continue;
      for (int col = 0; col < S.raw_width; col++) {
        const unsigned c = (unsigned)(col - S.left_margin - (shot & 1));
        // The shot number gives the shift, bit 0 by a column and bit 1 by a row, while the channel
        // follows from the unshifted position. With no margins, pixel (0, 0) takes channel 1 from
        // shot 0, channel 0 from shot 1, channel 2 from shot 2 and channel 3 from shot 3, so the
        // four shots together fill it.
        if (c < S.width) image[(size_t)r * S.width + c][((row & 1) * 3) ^ 1 ^ (col & 1)] = row_buf[col];
      }
    }
  }
  unpacker_data.multishot_image_flag = 1;
}

void Corvid::unpacked_load_raw_FujiDBP() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  unsigned short* raw = imgdata.raw.raw_image;
  if (!raw) corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "Fujifilm DBP: no output buffer");
  require_raw_size("Fujifilm DBP");
  // A raw width of 100 gives bands of 12 columns and leaves columns 96 to 99 without data.
  const int band = S.raw_width / 8;
  unpacker_data.tile_width = band;
  // Columns beyond eight whole bands have no data.
  zero_raw_rows(0);
  if (band) {
    corvid_block<unsigned short> band_block(*this, (size_t)S.raw_height * band);
    unsigned short* buf = band_block.get();
    for (int i = 0; i < 8; i++) {
      checkCancel();
      // A band is stored whole, top to bottom, before the next one starts, so it is read in one
      // piece and then spread over the rows.
      read_shorts_cleared(buf, (unsigned)S.raw_height * band);
      for (int row = 0; row < S.raw_height; row++)
        std::memcpy(raw + (size_t)row * S.raw_width + (size_t)i * band, buf + (size_t)row * band,
                    band * sizeof(unsigned short));
    }
  }
  internal_data.input->seek(-2, SEEK_CUR);
}
