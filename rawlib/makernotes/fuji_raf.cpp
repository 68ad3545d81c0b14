// Fujifilm RAF directory: raw geometry, the camera's crop, the X-Trans
// pattern, black levels, white-balance presets and the raw-data layout
// block; and the XMP packet of the RAF preview.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "rawlib/core/corvid_class.h"
#include "rawlib/makernotes/fuji_tags.h"
#include "rawlib/makernotes/byte_order_guard.h"
#include "rawlib/makernotes/fuji_wb.h"

namespace {

// Together with the exact size below, this tells a layout block from a preset table;
// fuji_layout_block ignores other lengths.
constexpr unsigned kLayoutBlockMin = 20001;
constexpr unsigned kWbTableBlock = 4096;

// The XMP namespace signature of a JPEG APP1 segment, terminator included.
constexpr char kXmpSignature[] = "http://ns.adobe.com/xap/1.0/";

float relative_exposure(unsigned a, unsigned b) {
  // A zero a is caught before the division. Otherwise the result is the number of doublings from a
  // to b: 100 and 400 give 2, 100 and 800 give 3.
  if (!a || a == b) return 0.f;
  if (4 * a == b) return 2.f;
  if (16 * a == b) return 4.f;
  return (float)std::log2((double)b / a);
}

}  // namespace

// Tells the layout from the first eight bytes and returns how many of them precede the data words.
// The words are read in the current byte order, so callers set little-endian first.
int Corvid::guess_RAFDataGeneration(unsigned char* data) {
  corvid_fuji_makernotes_t& F = imgdata.makernotes.fuji;
  const unsigned x = sget2(data), y = sget2(data + 2), w = sget4(data + 4);
  if (x >= 1 && x <= 9999 && y == 0) {
    F.raf_data_generation = 1;
    return 0;
  }
  if (x >= 10001 && y == 0) {
    F.raf_data_generation = 2;
    // Here the first word itself is the version, for example 10001; the layouts starting with a
    // zero word keep it in the second word.
    F.raf_data_version = (unsigned short)x;
    return 4;
  }
  if (x == 0) {
    F.raf_data_version = (unsigned short)y;
    if (w == 0x53545257) {  // "WRTS"
      F.raf_data_generation = 4;
      // Two leading words and the four-byte mark are skipped, against four bytes when there is no
      // mark.
      return 8;
    }
    F.raf_data_generation = 3;
    return 4;
  }
  // An unknown start leaves generation and version as they were. If the generation is still 0,
  // parse_fuji later applies its size shift.
  return 0;
}

// The raw-data layout block (tag 0xC000), read little-endian.
void Corvid::fuji_layout_block(long long pos, unsigned len) {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_fuji_makernotes_t& F = imgdata.makernotes.fuji;
  corvid_byte_order_guard order(unpacker_data.byte_order);
  unpacker_data.byte_order = 0x4949;
  if (len >= kLayoutBlockMin) {
    unpacker_data.raf_data_offset = F.raf_offset = pos;
    // Half the byte length, so 20002 bytes are stored as 10001.
    unpacker_data.raf_data_half_length = F.raf_length = len / 2;
    unsigned char head[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    in->read(head, 1, sizeof head);
    const int start = guess_RAFDataGeneration(head);
    // The eight bytes read for the guess moved the stream, so it is set again relative to the
    // block start.
    in->seek(pos + start, SEEK_SET);
    for (unsigned& word : F.raf_data) word = get4();
  } else if (len == kWbTableBlock) {
    F.raf_data_generation = 4096;
    in->seek(pos + 512, SEEK_SET);
    int rows = 0;
    for (int r = 0; r < 42; r++) {
      unsigned v[6];
      for (unsigned& x : v) x = get4();
      fuji_wb_table_row(imgdata.color, rows, v);
    }
  }
}

void Corvid::parse_fuji(long long offset) {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_image_sizes_t& S = imgdata.sizes;
  corvid_identity_t& I = imgdata.identity;
  corvid_colordata_t& C = imgdata.color;
  corvid_fuji_makernotes_t& F = imgdata.makernotes.fuji;
  // Copies the id as it stands, so unique_camera_id has to be set before this call.
  imgdata.lens.makernotes.cam_id = imgdata.makernotes.unique_camera_id;
  in->seek(offset, SEEK_SET);
  const unsigned entries = get4();
  // A larger count is taken as no directory at all, and the function leaves before raising the
  // warning flag.
  if (entries > 255) return;
  imgdata.process_warnings |= 0x10000;
  const fuji_wb_scale_t scale = fuji_wb_scaling(I.model);
  bool sizes_read = false;
  for (unsigned e = 0; e < entries; e++) {
    const unsigned tag = get2(), len = get2();
    // Start of the value, from which the loop's last line finds the next entry regardless of how
    // much a branch consumed.
    const long long pos = in->tell();
    if (tag == fuji_raf_tag::kRawImageFullSize) {
      S.raw_height = get2();
      S.raw_width = get2();
      // The crop and aspect entries below are ignored until this has been set, so they count only
      // when they follow the full size.
      sizes_read = true;
    } else if (tag == fuji_raf_tag::kRawImageCropTopLeft && sizes_read) {
      S.raw_inset_crops[0].top = get2();
      S.raw_inset_crops[0].left = get2();
    } else if (tag == fuji_raf_tag::kRawImageCroppedSize && sizes_read) {
      S.raw_inset_crops[0].height = get2();
      S.raw_inset_crops[0].width = get2();
    } else if (tag == fuji_raf_tag::kRawImageAspectRatio && sizes_read) {
      // The product identifies the ratio whichever side comes first: 3 and 2 give 6, 4 and 3 give
      // 12, 16 and 9 give 144. Other products leave raw_aspect unchanged.
      const unsigned p = get2() * get2();
      if (p == 1)
        S.raw_aspect = 1000;
      else if (p == 6)
        S.raw_aspect = 1500;
      else if (p == 12)
        S.raw_aspect = 1333;
      else if (p == 144)
        S.raw_aspect = 1777;
    } else if (tag == fuji_raf_tag::kRawImageSize) {
      S.height = get2();
      S.width = get2();
      if (S.width == 4284) S.width = 4287;
    } else if (tag == fuji_raf_tag::kFujiLayout) {
      // A byte read past the end (-1) counts as 0, which keeps the final
      // shift of the sizes in range.
      const int b1 = in->get_char();
      // Takes the top bit, so the layout is 0 or 1.
      unpacker_data.fuji_layout = b1 < 0 ? 0 : b1 >> 7;
      internal_output_params.fuji_width = (in->get_char() & 8) ? 0 : 1;
    } else if (tag == fuji_raf_tag::kXTransLayout) {
      I.filters = 9;
      for (int i = 0; i < 36; i++) {
        // Clamped to the colour indexes 0 to 2; a read past the end gives -1 and becomes 0.
        const char colour = (char)std::min(2, std::max(0, in->get_char()));
        // The 6 by 6 pattern is stored backwards: the first byte goes to cell [5][5], the eighth
        // to [4][4] and the last to [0][0].
        I.xtrans_absolute[5 - i / 6][5 - i % 6] = colour;
        I.xtrans[5 - i / 6][5 - i % 6] = colour;
      }
    } else if (tag >= fuji_raf_tag::kWbFirst && tag <= fuji_raf_tag::kWbLast) {
      const int index = fuji_wb_index(tag);
      if (index >= 0) {
        unsigned v[8];
        const bool averaged = len == 16;
        for (int k = 0; k < (averaged ? 8 : 4); k++) v[k] = get2();
        fuji_set_preset(C.wb_presets[index], v, averaged, scale);
      }
    } else if (tag == fuji_raf_tag::kWbGrgbLevels) {
      const unsigned n = get4();
      // At most six presets are read, which fill slots 90 to 95.
      const unsigned k = std::min(n, 6u);
      const bool averaged = n && len >= 16 * k + 4;
      for (unsigned j = 0; j < k; j++) {
        unsigned v[8];
        for (int i = 0; i < (averaged ? 8 : 4); i++) v[i] = get2();
        fuji_set_preset(C.wb_presets[90 + j], v, averaged, scale);
      }
    } else if (tag == fuji_raf_tag::kWbGrgbLevelsAsShot) {
      unsigned v[8];
      const bool averaged = len == 16;
      for (int k = 0; k < (averaged ? 8 : 4); k++) v[k] = get2();
      fuji_as_shot(C, v, averaged, scale);
    } else if (tag == fuji_raf_tag::kBlackLevel && (len == 8 || len == 16)) {
      // The index is ignored because the stream hands out the levels in sequence; the buffer
      // version in parseAdobeRAFMakernote has to use it.
      fuji_black_levels(F, len / 2, [this](unsigned) { return get2(); });
      // With eight levels each channel gets the mean of its two readings, so 1020 and 1024 give
      // 1022.
      for (int c = 0; c < 4; c++)
        C.black_table[c] =
            F.black_count == 4 ? F.black_levels[c] : (F.black_levels[c] + F.black_levels[c + 4]) / 2u;
    } else if (tag == fuji_raf_tag::kRelativeExposure) {
      const unsigned a = get2(), b = get2();
      F.relative_exposure = relative_exposure(a, b);
    } else if (tag == fuji_raf_tag::kRawExposureBias) {
      const short n = (short)get2();
      const unsigned d = get2();
      // A zero denominator counts as 1, and the numerator is signed, so -72 over 100 gives -0.72.
      F.exposure_shift = (float)n / (float)std::max(d, 1u);
      imgdata.makernotes.common.exposure_calibration_shift += F.exposure_shift;
    } else if (tag == fuji_raf_tag::kRafData) {
      fuji_layout_block(pos, len);
    }
    in->seek(pos + len, SEEK_SET);
  }
  // Done after the loop, since the sizes, the layout bit and the layout block may come in any
  // order. With a shift of 1, a height of 1000 and a width of 4000 both become 2000.
  if (!F.raf_data_generation) {
    const int shift = unpacker_data.fuji_layout & 31;
    S.height = (unsigned short)(S.height << shift);
    S.width = (unsigned short)(S.width >> shift);
  }
}

void Corvid::parse_fuji_thumbnail(long long offset) {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_identity_t& I = imgdata.identity;
  // The position is put back at the end, whether or not a packet was found.
  const long long saved = in->tell();
  corvid_byte_order_guard order(unpacker_data.byte_order);
  unpacker_data.byte_order = 0x4D4D;
  in->seek(offset, SEEK_SET);
  if (get2() == 0xFFD8) {
    unsigned marker = get2();
    // Walks only the APP1 and APP2 segments directly behind the start marker and stops at the
    // first other one.
    while (marker == 0xFFE1 || marker == 0xFFE2) {
      // The segment length counts its own two bytes, so the next marker lies at q + n.
      const long long q = in->tell();
      const unsigned n = get2();
      // Two length bytes, 29 of signature and at least one of packet make 32.
      if (n >= 32) {
        char sig[29];
        if (in->read(sig, 1, sizeof sig) == (int)sizeof sig && !memcmp(sig, kXmpSignature, sizeof sig)) {
          // The previous packet is dropped before its pointer is overwritten below.
          corvid_drop(*this, I.xmp_data);
          I.xmp_length = n - 31;
          // One byte more than the packet, for the terminator: a segment length of 1031 means 1000
          // bytes of text in a block of 1001. release() passes the block on to I.xmp_data.
          I.xmp_data = corvid_block<char>(*this, n - 30).release();
          const int got = in->read(I.xmp_data, 1, I.xmp_length);
          // A packet cut by the end of the file ends where the file does.
          I.xmp_length = got > 0 ? (unsigned)got : 0;
          I.xmp_data[I.xmp_length] = 0;
          break;
        }
      }
      in->seek(q + n, SEEK_SET);
      marker = get2();
    }
  }
  in->seek(saved, SEEK_SET);
}
