// Pentax raw data: Huffman-coded differences with the code table stored in
// the maker note, and the pixel-shift merge of four frames into one
// four-colour image.
#include <cstring>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/getbithuff.h"

namespace {

// Bits of the look-up table the code table fills.
constexpr int kTableBits = 12;
constexpr unsigned kTableSize = 1u << kTableBits;
// Codes of the table block: at most 15.
constexpr int kMaxCodes = 15;

// Pixel-shift frame offsets (row, column) when the options name none.
constexpr int kShotOffsets[4][2] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};

}  // namespace

void Corvid::pentax_load_raw() {
  Corvid_abstract_datastream* in = internal_data.input;
  in->seek(unpacker_data.meta_offset, SEEK_SET);
  const int depth = (get2() + 12) & kMaxCodes;
  in->seek(12, SEEK_CUR);
  unsigned short value[kMaxCodes] = {};
  unsigned char length[kMaxCodes] = {};
  for (int c = 0; c < depth; c++) value[c] = get2();
  for (int c = 0; c < depth; c++) {
    const int b = in->get_char();
    length[c] = (unsigned char)(b < 0 ? 0 : b);
  }
  // A block cut by the end of the file gives no table to decode with.
  if (unpacker_data.meta_offset + 14 + 3LL * depth > in->size())
    derror("PEF: code table cut short", unpacker_data.meta_offset);

  // Entry 0 holds the table's bit count, then one entry per 12-bit value.
  corvid_block<unsigned short> table(*this, kTableSize + 1);
  unsigned short* huff = table.get();
  huff[0] = kTableBits;
  for (int c = 0; c < depth; c++) {
    // A length of 13 or more spans no entry; keeping the shift below 32.
    const unsigned span = length[c] > kTableBits ? 0u : kTableSize >> length[c];
    const unsigned first = value[c];
    const unsigned last = (first + span - 1) & (kTableSize - 1);
    for (unsigned i = first; i <= last && i < kTableSize; i++)
      huff[1 + i] = (unsigned short)(length[c] << 8 | c);
  }

  in->seek(unpacker_data.data_offset, SEEK_SET);
  corvid_getbithuff(*this, -1, nullptr);
  two_predictor_rows(huff);
}

// Rows of Huffman-coded differences: columns 0 and 1 predict from the same
// column two rows up, later columns from the column two to the left.
void Corvid::two_predictor_rows(const unsigned short* huff) {
  const corvid_image_sizes_t& S = imgdata.sizes;
  int vpred[2][2] = {{0, 0}, {0, 0}};
  int hpred[2] = {0, 0};
  const int bits = unpacker_data.sample_bits;
  for (int row = 0; row < S.raw_height; row++) {
    checkCancel();
    unsigned short* out = imgdata.raw.raw_image + (size_t)row * S.raw_width;
    for (int col = 0; col < S.raw_width; col++) {
      const int diff = ljpeg_diff(huff);
      if (col < 2)
        hpred[col] = vpred[row & 1][col] = (unsigned short)(vpred[row & 1][col] + diff);
      else
        hpred[col & 1] = (unsigned short)(hpred[col & 1] + diff);
      out[col] = (unsigned short)hpred[col & 1];
      if (bits > 0 && bits < 32 && (hpred[col & 1] >> bits))
        derror("Huffman rows: value past the sample bits");
    }
  }
}

// Four frames, each a directory of its own, decoded one after another by
// the frame loader and merged with their sensor offsets; every result pixel
// takes from each frame the colour that frame saw there.
void Corvid::pentax_4shot_load_raw() {
  corvid_image_sizes_t& S = imgdata.sizes;
  const corvid_loader_id shot = loader_id_of(shot_loader);
  if (shot == corvid_loader_id::none || shot == corvid_loader_id::pentax_4shot)
    corvid_fail(CORVID_EXC_BAD_FILE, -1, "Pentax pixel shift: no loader for the frames");
  require_raw_size("Pentax pixel shift");
  const size_t plane_values = (size_t)S.raw_width * S.raw_height;
  const unsigned long long result_bytes = (unsigned long long)S.raw_width * (S.raw_height + 16) * 8;
  const unsigned long long limit = (unsigned long long)imgdata.options.max_raw_memory_mb * 1048576ULL;
  if (result_bytes + plane_values * 2 > limit)
    corvid_fail(CORVID_EXC_TOO_BIG, -1, "Pentax pixel shift: %llu bytes above the memory limit",
                result_bytes + plane_values * 2);

  corvid_block<unsigned short> plane_block(*this, plane_values,
                                                   corvid_uncleared);
  unsigned short* plane = plane_block.get();
  // Cleared: row 0 and column 0 get nothing from frames shifted down or right.
  using pixel4 = unsigned short[4];
  corvid_block<pixel4> result_block(*this, (size_t)S.raw_width * (S.raw_height + 16));
  pixel4* result = result_block.get();

  const char* order = imgdata.options.pentax_4shot_order;
  int next_ifd = 0;
  for (int frame = 0; frame < 4; frame++) {
    int dr = kShotOffsets[frame][0], dc = kShotOffsets[frame][1];
    if (order[frame] >= '0' && order[frame] <= '3') {
      dr = ((order[frame] - '0') >> 1) & 1;
      dc = (order[frame] - '0') & 1;
    }
    int found = -1;
    for (int i = next_ifd; i < unpacker_data.ifd_count && i < 10; i++) {
      const tiff_ifd_t& ifd = ifds[i];
      if (ifd.width == S.raw_width && ifd.height == S.raw_height && ifd.bits >= 9 &&
          ifd.samples == 1) {
        found = i;
        break;
      }
    }
    if (found < 0) break;
    next_ifd = found + 1;
    imgdata.raw.raw_image = plane;
    internal_data.input->seek(ifds[found].offset, SEEK_SET);
    imgdata.identity.filters = 0xB4B4B4B4;
    unpacker_data.data_offset = ifds[found].offset;
    try {
      (this->*shot_loader)();
    } catch (...) {
      imgdata.raw.raw_image = nullptr;  // the plane goes with the guard
      throw;
    }
    for (int r = 0; r < S.raw_height - dr; r++)
      for (int c = 0; c < S.raw_width - dc; c++)
        result[(size_t)(r + dr) * S.raw_width + c + dc][fcol(r, c)] =
            plane[(size_t)r * S.raw_width + c];
  }

  unsigned* black = imgdata.color.black_table;
  if (black[4] == 2 && black[5] == 2)
    for (int k = 0; k < 4; k++) black[fcol(k >> 1, k & 1)] += black[6 + k];
  black[4] = black[5] = 0;

  S.raw_pitch = S.raw_width * 8;
  imgdata.identity.filters = 0;
  imgdata.raw.raw_alloc = result;
  imgdata.raw.color4_image = result;
  result_block.release();
  imgdata.raw.raw_image = nullptr;
}
