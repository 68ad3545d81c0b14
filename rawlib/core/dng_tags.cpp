// DNG and colour tags of a TIFF directory: the DNG colour and level data of
// each directory, the colour-filter pattern tags, the DNG private data that
// leads to the camera's maker notes, and the colour fold that ends every
// directory.
#include <cmath>
#include <cstring>
#include <strings.h>

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/tracked_block.h"
#include "rawlib/core/tiff_tags.h"
#include "rawlib/core/tiff_values.h"

using corvid_tiff::kMaxSonyBlock;
using corvid_tiff::to_int;
using corvid_tiff::to_level;

namespace {

// Pattern values are stored from slot 6 on, so 4097 of them fill slots 6 to 4102 and stop just
// below slot 4103, which holds the value count.
constexpr unsigned kMaxBlackValues = 4097;
// Bounds the deltas read for one tag, so a damaged count cannot keep the loop running for billions
// of steps.
constexpr unsigned kMaxBlackDeltas = 65536;

// Channels of a colour matrix or calibration from its value count.
int channels_of(unsigned count, unsigned three, unsigned four) {
  // With (9, 12), 9 values mean 3 channels and 12 mean 4. Any other count gives 0, on which the
  // callers consume the tag without reading its values.
  return count == three ? 3 : (count == four ? 4 : 0);
}

}  // namespace

// The starting values are neutral for the fold: identity calibration, unit balance and unit white,
// so a directory that lacks one of these tags multiplies by 1 in its place. The zeros left
// elsewhere matter too: w.cm_seen false and w.asn[0] zero mean that no matrix and no neutral were
// read.
void Corvid::tiff_colour_work_init(tiff_ifd_work_t& w) {
  memset(&w, 0, sizeof w);
  for (int i = 0; i < 4; i++) {
    w.cc[i][i] = 1.0;
    w.ab[i] = 1.0;
    w.cfa_pc[i] = (unsigned char)i;
  }
  for (int i = 0; i < 3; i++) w.xyz[i] = 1.0;
  w.plen = 16;
}

// DNG tags of a directory, by group: identity, texts, pattern and area here,
// levels in tiff_dng_level_tag and colour data in tiff_dng_colour_tag.
bool Corvid::tiff_dng_tag(const tiff_entry_t& e, tiff_ifd_work_t& w) {
  // Both helpers return false from their default case before they read anything, so the stream
  // still stands at the value when this switch takes over.
  if (tiff_dng_level_tag(e) || tiff_dng_colour_tag(e, w)) return true;
  Corvid_abstract_datastream* in = internal_data.input;
  tiff_ifd_t& d = ifds[e.ifd];
  corvid_dng_levels_t& lv = d.dng_levels;
  corvid_colordata_t& color = imgdata.color;
  corvid_identity_t& id = imgdata.identity;
  corvid_image_sizes_t& sz = imgdata.sizes;
  const int type = (int)e.type;
  // Taken from the make as it stands now, so the crop copy further down happens only if the make
  // was set before the crop tags are met.
  const bool sony = !strncasecmp(id.make, "SONY", 4);
  switch (e.tag) {
    case tiff_private_tag::kHasselbladIfd:  // a second Hasselblad directory tag: read as DNGVersion
    case dng_tag::kDngVersion: {
      unsigned v = 0;
      // The first byte ends up highest: bytes 1, 4, 0, 0 give 0x01040000. The mask keeps a
      // negative result of get_char from spreading its sign bits over the other bytes.
      for (int i = 0; i < 4; i++) v = (v << 8) + (unsigned)(in->get_char() & 0xFF);
      id.dng_version = v;
      if (!id.make[0]) strcpy(id.make, "DNG");
      id.raw_count = 1;
      return true;
    }
    case dng_tag::kUniqueCameraModel:
      tiff_read_text(color.unique_camera_model, sizeof color.unique_camera_model, e.count);
      if (!id.model[0]) dng_make_model_from_unique();
      return true;
    case dng_tag::kLocalizedCameraModel:
      tiff_read_text(color.localized_camera_model, sizeof color.localized_camera_model, e.count);
      return true;
    case dng_tag::kCfaPlaneColor: {
      // The value 9 marks a 6x6 pattern held in id.xtrans. A rebuild would replace that mark with
      // a 2-bit pattern word, so the plane colours are ignored here.
      if (id.filters == 9) return true;
      const unsigned n = e.count < 4 ? e.count : 4;
      id.colors = (int)n;
      for (unsigned c = 0; c < n; c++) w.cfa_pc[c] = (unsigned char)in->get_char();
      // The pattern tag rebuilds as well, so whichever of the two tags comes second works with the
      // data of both.
      tiff_rebuild_pattern(w, e.ifd);
      return true;
    }
    case dng_tag::kCfaLayout:
      if (get2() == 2) internal_output_params.fuji_width = d.fuji_width = 1;
      return true;
    case dng_tag::kDefaultScale: {
      // The two reads are separate declarators and so run left to right. Both values must exceed
      // 1e-5, which rules out a division by zero, and a ratio within half a percent of 1 snaps to
      // 1: 1.0 over 0.999 is about 1.001 and is stored as 1.0.
      const double a = getreal(type), b = getreal(type);
      if ((float)a > 1e-5f && (float)b > 1e-5f) {
        sz.pixel_aspect = a / b;
        if (sz.pixel_aspect > 0.995 && sz.pixel_aspect < 1.005) sz.pixel_aspect = 1.0;
      }
      return true;
    }
    case dng_tag::kDefaultCropOrigin:
    case dng_tag::kDefaultCropSize: {
      if (e.count != 2) return true;
      // The origin fills slots 0 and 1 and the size slots 2 and 3, so the two tags may come in
      // either order without touching each other's values.
      const int k = e.tag == dng_tag::kDefaultCropOrigin ? 0 : 2;
      lv.parsed |= e.tag == dng_tag::kDefaultCropOrigin ? 0x200 : 0x400;
      lv.default_crop[k] = (unsigned short)to_int(getreal(type));
      lv.default_crop[k + 1] = (unsigned short)to_int(getreal(type));
      if (sony) {
        corvid_raw_inset_crop_t& crop = sz.raw_inset_crops[0];
        if (k == 0) {
          crop.left = lv.default_crop[0];
          crop.top = lv.default_crop[1];
        } else {
          crop.width = lv.default_crop[2];
          crop.height = lv.default_crop[3];
        }
      }
      return true;
    }
    case dng_tag::kPrivateData: tiff_dng_private_data(e); return true;
    case tiff_private_tag::kCanonSlices: read_shorts(unpacker_data.ljpeg_slices, 3); return true;
    case dng_tag::kRawDataUniqueId:
      // Clearing first means a short read leaves zeros and not bytes of an earlier value; slot 16
      // is the terminator after the 16 bytes read.
      memset(color.raw_data_unique_id, 0, sizeof color.raw_data_unique_id);
      in->read(color.raw_data_unique_id, 1, 16);
      color.raw_data_unique_id[16] = 0;
      return true;
    case dng_tag::kOriginalRawFileName:
      tiff_read_text(color.original_raw_file_name, sizeof color.original_raw_file_name, e.count);
      return true;
    case dng_tag::kActiveArea: {
      // The values come as top, left, bottom, right, and the order of these declarations is the
      // order of reading. An area of 20, 30, 4020, 6030 gives a height of 4000 and a width of
      // 6000.
      const int t = (int)getint(type), l = (int)getint(type);
      const int b = (int)getint(type), r = (int)getint(type);
      // The directory keeps the full int while the image sizes take only its low 16 bits.
      sz.top_margin = (unsigned short)(d.top_margin = t);
      sz.left_margin = (unsigned short)(d.left_margin = l);
      // Differences of hostile values may leave the int range.
      sz.height = (unsigned short)(d.visible_height = to_int((double)b - t));
      sz.width = (unsigned short)(d.visible_width = to_int((double)r - l));
      return true;
    }
    case dng_tag::kMaskedAreas:
      // Four values make one rectangle, so value 5 goes to row 1, column 1. The limit of 32 keeps
      // the row index below 8 whatever the count says.
      for (unsigned i = 0; i < e.count && i < 32; i++)
        sz.masked_areas[i / 4][i % 4] = (int)getint(type);
      color.black = 0;
      return true;
    case dng_tag::kDefaultUserCrop: {
      if (e.count != 4) return true;
      int stored = 0;
      // Each value is read even when it is rejected, so the ones after it still land in their own
      // slots. The flag needs all four in range and a positive extent: 0.1, 0.1, 0.9, 0.9 sets it,
      // while 0.1, 0.1, 0.9, 1.2 stores three values and leaves it clear.
      for (int i = 0; i < 4; i++) {
        const double v = getreal(type);
        if (v >= 0 && v <= 1) {
          lv.user_crop[i] = (float)v;
          stored++;
        }
      }
      if (stored == 4 && lv.user_crop[2] > lv.user_crop[0] && lv.user_crop[3] > lv.user_crop[1])
        lv.parsed |= 0x8000;
      return true;
    }
    default: return false;
  }
}

// DNG linearisation, black and white levels, exposure and opcode tags.
// Maker and model from the unique camera model, split at its first blank:
// the make stays terminated whatever the text holds.
void Corvid::dng_make_model_from_unique() {
  // The text "Maker Model X" gives the make "Maker" and the model "Model X". Without a blank the
  // whole text becomes the make and the model stays as it was.
  corvid_identity_t& id = imgdata.identity;
  const char* unique = imgdata.color.unique_camera_model;
  static_assert(sizeof id.make == sizeof imgdata.color.unique_camera_model, "same text size");
  memcpy(id.make, unique, sizeof id.make);
  id.make[sizeof id.make - 1] = 0;
  char* blank = strchr(id.make, ' ');
  if (!blank) return;
  *blank = 0;
  // The search stops one short of the model's size, which leaves room for the terminator when the
  // rest of the text is longer than the field.
  const size_t n = strnlen(blank + 1, sizeof id.model - 1);
  memcpy(id.model, blank + 1, n);
  id.model[n] = 0;
}

// Results go to two places: the levels of this directory, where bits of lv.parsed record which
// tags were met, and the shared colour and unpacker data, where a later directory overwrites an
// earlier one.
bool Corvid::tiff_dng_level_tag(const tiff_entry_t& e) {
  tiff_ifd_t& d = ifds[e.ifd];
  corvid_dng_levels_t& lv = d.dng_levels;
  corvid_colordata_t& color = imgdata.color;
  const int type = (int)e.type;
  switch (e.tag) {
    case tiff_tag::kGrayResponseCurve:
    case dng_tag::kLinearizationTable:
      lv.parsed |= 0x100;
      // Position and length are kept with the directory, so the table can be found again after
      // linear_table has moved the stream.
      d.linear_table_offset = e.value_pos;
      d.linear_table_length = (int)e.count;
      linear_table(e.count);
      return true;
    case dng_tag::kBlackLevelRepeatDim: {
      lv.parsed |= 0x20;
      unsigned rows = get2(), cols = get2();
      // The product is formed in 64 bits so that it cannot wrap. A repeat area too large for the
      // tables falls back to 1x1, and tiff_black_level takes its cell count from the slots set
      // here.
      if ((unsigned long long)rows * cols > kMaxBlackValues) rows = cols = 1;
      color.black_table[4] = rows;
      color.black_table[5] = cols;
      lv.black_pattern[4] = (int)rows;
      lv.black_pattern[5] = (int)cols;
      lv.black_pattern_real[4] = (float)rows;
      lv.black_pattern_real[5] = (float)cols;
      return true;
    }
    case dng_tag::kBlackLevel: tiff_black_level(e, true); return true;
    case dng_tag::kBlackLevelDeltaH:
    case dng_tag::kBlackLevelDeltaV: {
      double sum = 0;
      const unsigned n = e.count < kMaxBlackDeltas ? e.count : kMaxBlackDeltas;
      for (unsigned i = 0; i < n; i++) sum += getreal(type);
      // The mean is added, not assigned, so the H and V tags both build on the level that
      // BlackLevel stored; that tag assigns, and the ascending tag order of TIFF puts it first.
      // The test keeps an empty tag from dividing by zero.
      if (e.count > 0) {
        const double mean = sum / e.count;
        color.black += (unsigned)to_int(mean + 0.5);
        lv.black_real += (float)mean;
        lv.black += to_int(mean + 0.5);
        lv.parsed |= 0x20;
      }
      return true;
    }
    case dng_tag::kWhiteLevel:
      lv.parsed |= 0x40;
      // The first value always becomes the overall maximum. The other channels are filled only
      // when the directory is already known to have two or more samples, so the sample count has
      // to be read before this tag.
      color.maximum = (unsigned)(lv.white[0] = (int)getint(type));
      if (d.samples >= 2 && e.count >= 2)
        for (unsigned i = 1; i < e.count && i < 4; i++) lv.white[i] = (int)getint(type);
      return true;
    case dng_tag::kBaselineExposure:
      lv.parsed |= 0x2000;
      lv.baseline_exposure = (float)getreal(type);
      return true;
    case dng_tag::kLinearResponseLimit:
      lv.parsed |= 0x4000;
      lv.linear_response_limit = (float)getreal(type);
      return true;
    case dng_tag::kOpcodeList1: lv.parsed |= 0x10000; return true;
    case dng_tag::kOpcodeList2:
      lv.parsed |= 0x80;
      unpacker_data.opcode2_offset = d.opcode2_offset = e.value_pos;
      return true;
    case dng_tag::kOpcodeList3: lv.parsed |= 0x20000; return true;
    default: return false;
  }
}

// DNG colour matrices, calibrations, balances, white point, illuminants and
// forward matrices.
bool Corvid::tiff_dng_colour_tag(const tiff_entry_t& e, tiff_ifd_work_t& w) {
  tiff_ifd_t& d = ifds[e.ifd];
  corvid_dng_levels_t& lv = d.dng_levels;
  const int type = (int)e.type;
  switch (e.tag) {
    case dng_tag::kColorMatrix1:
    case dng_tag::kColorMatrix2: {
      // The tags of each pair are numbered consecutively, so the difference is the index, 0 or 1;
      // the other paired tags below do the same.
      const int k = e.tag - dng_tag::kColorMatrix1;
      w.cm_seen = true;
      const int ch = channels_of(e.count, 9, 12);
      if (!ch) return true;
      d.dng_color[k].parsed |= 4;
      imgdata.makernotes.hasselblad.n_ifd_cm[k] = e.ifd;
      (k ? unpacker_data.color_matrix2_ifd : unpacker_data.color_matrix1_ifd) = e.ifd;
      // The directory keeps both matrices apart, but w.cm has room for one: the matrix read last
      // is the one that tiff_colour_fold uses.
      for (int c = 0; c < ch; c++)
        for (int j = 0; j < 3; j++)
          d.dng_color[k].color_matrix[c][j] = (float)(w.cm[c][j] = getreal(type));
      return true;
    }
    case dng_tag::kCameraCalibration1:
    case dng_tag::kCameraCalibration2: {
      const int k = e.tag - dng_tag::kCameraCalibration1;
      // Calibrations are square, hence 16 values for four channels where a colour matrix has 12.
      // As with w.cm, the calibration read last stays in w.cc.
      const int ch = channels_of(e.count, 9, 16);
      if (!ch) return true;
      d.dng_color[k].parsed |= 8;
      for (int i = 0; i < ch; i++)
        for (int j = 0; j < ch; j++)
          d.dng_color[k].calibration[i][j] = (float)(w.cc[i][j] = getreal(type));
      return true;
    }
    case dng_tag::kAnalogBalance:
    case dng_tag::kAsShotNeutral: {
      const bool balance = e.tag == dng_tag::kAnalogBalance;
      // The flag asks for at least three values, yet shorter tags still store what they hold, and
      // w.asn[0] alone decides whether the fold uses the neutral.
      if (e.count > 2) lv.parsed |= balance ? 0x10 : 0x1000;
      for (unsigned c = 0; c < e.count && c < 4; c++) {
        const double v = getreal(type);
        if (balance)
          lv.analog_balance[c] = (float)(w.ab[c] = v);
        else
          lv.as_shot_neutral[c] = (float)(w.asn[c] = v);
      }
      return true;
    }
    case dng_tag::kAsShotWhiteXy: {
      const double x = getreal(type), y = getreal(type);
      // Each coordinate is divided by the matching D65 white component. For x = 0.3127 and y =
      // 0.3290 all three results are about 0.329, so a D65 white scales the matrix columns evenly.
      w.xyz[0] = x / 0.95047f;
      w.xyz[1] = y / 1.0f;
      w.xyz[2] = (1 - x - y) / 1.08883f;
      return true;
    }
    case dng_tag::kCalibrationIlluminant1:
    case dng_tag::kCalibrationIlluminant2: {
      const int k = e.tag - dng_tag::kCalibrationIlluminant1;
      d.dng_color[k].illuminant = get2();
      d.dng_color[k].parsed |= 2;
      return true;
    }
    case dng_tag::kForwardMatrix1:
    case dng_tag::kForwardMatrix2: {
      const int k = e.tag - dng_tag::kForwardMatrix1;
      const int ch = channels_of(e.count, 9, 12);
      if (!ch) return true;
      d.dng_color[k].parsed |= 1;
      // Rows and columns are swapped against the colour matrix: three rows here, with one column
      // per camera channel.
      for (int i = 0; i < 3; i++)
        for (int c = 0; c < ch; c++) d.dng_color[k].forward_matrix[i][c] = (float)getreal(type);
      return true;
    }
    case dng_tag::kPreviewColorSpace:
      lv.parsed |= 0x800;
      lv.preview_color_space = (int)getint(type);
      return true;
    default: return false;
  }
}

// A 6x6 pattern goes straight to id.xtrans under the filters value 9; shorter patterns go through
// w.cfa_pat and tiff_rebuild_pattern. Leaving the switch by break leads to the shared pattern code
// below.
bool Corvid::tiff_cfa_tag(const tiff_entry_t& e, tiff_ifd_work_t& w) {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_identity_t& id = imgdata.identity;
  auto read_xtrans = [&]() {
    for (int i = 0; i < 36; i++) id.xtrans[i / 6][i % 6] = (char)(in->get_char() & 3);
  };
  switch (e.tag) {
    case tiff_tag::kCfaRepeatPatternDim:
      // The second dimension is read only if the first is 6. Other sizes are not stored, since the
      // pattern code works from the value count.
      if (get2() == 6 && get2() == 6) id.filters = ifds[e.ifd].filters = 9;
      return true;
    case tiff_tag::kCfaPattern:
      if (id.filters == 9) {
        read_xtrans();
        return true;
      }
      break;
    case tiff_private_tag::kFujiDngIgnored: break;
    default: return false;
  }
  // Thirty-six values are a 6x6 pattern even when no repeat dimensions announced it, so the mark
  // is set here too.
  if (e.count == 36) {
    id.filters = ifds[e.ifd].filters = 9;
    id.colors = 3;
    read_xtrans();
    return true;
  }
  if (e.count == 0) return true;
  w.plen = e.count < 16 ? (int)e.count : 16;
  unsigned seen = 0;  // set of the byte values below 32 met
  int colours = 0;
  for (int i = 0; i < w.plen; i++) {
    w.cfa_pat[i] = (unsigned char)in->get_char();
    // The test for values below 32 keeps the shift within the word. The pattern 0, 1, 1, 2 sets
    // bits 0 to 2, so seen is 7 and three colours are counted.
    if (colours < 4 && w.cfa_pat[i] < 32 && !(seen & (1u << w.cfa_pat[i]))) {
      seen |= 1u << w.cfa_pat[i];
      colours++;
    }
  }
  id.colors = colours;
  // Bits 1, 3, 4 and 5 make 0x3A. The plane table then maps pattern byte 5 to colour 0, 3 to 1, 4
  // to 2 and 1 to 3, because the default planes 0 to 3 would miss bytes 4 and 5.
  if (seen == 0x3A) {  // {1, 3, 4, 5}
    const unsigned char pc[4] = {5, 3, 4, 1};
    memcpy(w.cfa_pc, pc, 4);
  } else if (seen == 0x38) {  // {3, 4, 5}
    w.cfa_pc[0] = 3;
    w.cfa_pc[1] = 4;
    w.cfa_pc[2] = 5;
  }
  tiff_rebuild_pattern(w, e.ifd);
  return true;
}

// The pattern word from the CFA pattern and the plane colours. The table
// covers every byte value, so no pattern byte indexes past it.
void Corvid::tiff_rebuild_pattern(tiff_ifd_work_t& w, int ifd) {
  corvid_identity_t& id = imgdata.identity;
  unsigned char tab[256] = {};
  const int colours = id.colors < 0 ? 0 : (id.colors > 4 ? 4 : id.colors);
  // Bytes that match no plane colour keep the zero of the table and count as colour 0.
  for (int c = 0; c < colours; c++) tab[w.cfa_pc[c]] = (unsigned char)c;
  id.color_desc[colours] = 0;
  const int plen = w.plen > 0 ? w.plen : 16;
  unsigned word = 0;
  // Running from cell 15 down to 0 puts cell 0 in the lowest two bits, and short patterns repeat.
  // The pattern 0, 1, 1, 2 with planes 0, 1, 2 gives the byte 0x94 and the word 0x94949494.
  for (int i = 15; i >= 0; i--) word = word << 2 | tab[w.cfa_pat[i % plen]];
  // A pattern made up of colour 0 alone gives zero, which is replaced so that the stored word is
  // never zero.
  if (!word) word = 0xFFFFFFFFu;
  id.filters = ifds[ifd].filters = word;
}

// BlackLevel (0xC61A) and the Fujifilm black pattern (0xF00A).
void Corvid::tiff_black_level(const tiff_entry_t& e, bool dng_tag) {
  tiff_ifd_t& d = ifds[e.ifd];
  corvid_dng_levels_t& lv = d.dng_levels;
  corvid_colordata_t& color = imgdata.color;
  const int type = (int)e.type;
  const unsigned samples = d.samples > 0 ? (unsigned)d.samples : 0;
  // The repeat dimensions must already be in slots 4 and 5; the ascending tag order provides for
  // that.
  const unsigned long long cells =
      (unsigned long long)color.black_table[4] * color.black_table[5];
  if (samples > 1 && e.count == samples) {
    lv.parsed |= 0x20;
    for (unsigned i = 0; i < e.count && i < 4; i++) {
      const double v = getreal(type);
      lv.black_pattern_real[i] = (float)v;
      color.black_table[i] = (unsigned)(lv.black_pattern[i] = to_int((float)v + 0.5f));
    }
    lv.black_pattern[4103] = (int)e.count;
    lv.black_real = 0;
    lv.black = 0;
    color.black = 0;
  } else if (samples > 1 && e.count == samples * cells) {
    lv.parsed |= 0x20;
    color.black_table[4103] = e.count;
    lv.black_pattern[4103] = (int)e.count;
    // Three samples over a 2x2 area give 12 values in slots 6 to 17, with the count in slot 4103.
    for (unsigned i = 0; i < e.count && i < kMaxBlackValues; i++) {
      const double v = getreal(type);
      lv.black_pattern_real[6 + i] = (float)v;
      color.black_table[6 + i] = (unsigned)(lv.black_pattern[6 + i] = to_int((float)v + 0.5f));
    }
  } else if (e.count == 1 && cells < 2) {
    lv.parsed |= 0x20;
    const double v = getreal(type);
    lv.black_real = (float)v;
    color.black = (unsigned)(lv.black = to_int(v));
  } else if (e.count >= cells) {
    // Values beyond the repeat area are left unread. A 2x2 area fills slots 6 to 9, and the common
    // and per-channel levels are zeroed so that nothing of an earlier level is added to the
    // pattern.
    const unsigned n = cells < kMaxBlackValues ? (unsigned)cells : kMaxBlackValues;
    for (unsigned i = 0; i < n; i++) {
      const double v = getreal(type);
      lv.black_pattern_real[6 + i] = (float)v;
      color.black_table[6 + i] = to_level(v);
    }
    color.black = 0;
    for (int c = 0; c < 4; c++) color.black_table[c] = 0;
    // The directory's DNG levels change only for BlackLevel itself; the other pattern tag updates
    // just the shared table.
    if (dng_tag) {
      lv.parsed |= 0x20;
      for (unsigned i = 0; i < n; i++) lv.black_pattern[6 + i] = (int)color.black_table[6 + i];
      lv.black = 0;
      lv.black_real = 0;
      for (int c = 0; c < 4; c++) {
        lv.black_pattern[c] = 0;
        lv.black_pattern_real[c] = 0;
      }
    }
  }
}

// DNGPrivateData (0xC634): camera maker notes copied by the converter or
// the camera, or, in a file that is not a DNG, a pointer to a directory.
void Corvid::tiff_dng_private_data(const tiff_entry_t& e) {
  Corvid_abstract_datastream* in = internal_data.input;
  // The parsers called below may switch the byte order, so it is saved here and put back before
  // get4 reads the pointer and before the caller goes on.
  const short order = unpacker_data.byte_order;
  char head[9] = {};
  in->read(head, 1, 6);
  // Six bytes are compared, terminator included. On a match the stream already stands at the first
  // chunk, which is where tiff_adobe_private_chunks expects it.
  if (memcmp(head, "Adobe", 6)) {
    in->read(head + 6, 1, 2);
    if (!memcmp(head, "RICOH", 6) &&
        ((head[6] == 'I' && head[7] == 'I') || (head[6] == 'M' && head[7] == 'M')))
      unpacker_data.pentax_ricoh_private = 1;
    if (!memcmp(head, "PENTAX ", 8) || !memcmp(head, "SAMSUNG", 8) ||
        unpacker_data.pentax_ricoh_private) {
      // The signature has been consumed by now, so the parser is sent back to the start of the
      // value.
      in->seek(e.value_pos, SEEK_SET);
      parse_makernote_0xc634(e.base, 0, 1);
    }
  } else {
    tiff_adobe_private_chunks(e);
  }
  in->seek(e.value_pos, SEEK_SET);
  unpacker_data.byte_order = order;
  // Without a version tag so far the value counts as an offset from e.base. The version tag has
  // the lower number, so in a sorted directory it has been seen by now.
  if (!imgdata.identity.dng_version) {
    const long long j = get4() + e.base;
    parse_minolta(j);
    if (tiff_seek_directory(j)) parse_tiff_ifd(e.base);
  }
}

// The chunks of Adobe private data after "Adobe\0": the camera's maker
// note ("MakN") and what follows it (Panasonic, Fujifilm or Sony data).
void Corvid::tiff_adobe_private_chunks(const tiff_entry_t& e) {
  Corvid_abstract_datastream* in = internal_data.input;
  unpacker_data.byte_order = 0x4D4D;
  // Each round accounts for at least eight bytes after the six of the signature, so a count of 30
  // allows three rounds. This bounds the walk even though the steps do not depend on the chunk
  // lengths.
  for (unsigned walked = 0; 6 + 8ULL * (walked + 1) <= e.count; walked++) {
    const long long name_pos = in->tell();
    if (name_pos >= in->size()) break;  // no chunk left in the file
    char name[5] = {};
    in->read(name, 1, 4);
    if (!strcmp(name, "Pano")) parseAdobePanoMakernote();
    if (strcmp(name, "MakN")) {
      in->seek(name_pos + 8, SEEK_SET);
      continue;
    }
    const unsigned length = get4();
    const short mn_order = (short)get2();
    const unsigned src = get4();
    unpacker_data.byte_order = mn_order;
    const long long q = in->tell();
    // Offsets in the note count from its old position, and the base q - src corrects them. A note
    // moved from 1000 to 5000 gets the base 4000, so its offset 1200 leads to 5200.
    parse_makernote_0xc634(q - src, 0, 2);
    // The chunk length includes the six bytes of byte order and old position already read, hence
    // the 6 taken off to reach the next chunk name.
    in->seek(q + length - 6, SEEK_SET);
    char next[5] = {};
    in->read(next, 1, 4);
    if (!strcmp(next, "Pano")) {
      parseAdobePanoMakernote();
    } else if (!strcmp(next, "RAF ")) {
      try {
        parseAdobeRAFMakernote();
      } catch (Corvid_exceptions) {
        // the Fujifilm data cannot abort the directory
      }
    } else if (!strcmp(next, "SR2 ")) {
      unpacker_data.byte_order = 0x4D4D;
      get4();
      const short sr2_order = (short)get2();
      const unsigned sr2_src = get4();
      unpacker_data.byte_order = sr2_order;
      // The chunk name starts at q + length - 6, and name, length, order and old position take 14
      // bytes, so the data begins at q + length + 8. Subtracting the old position gives the base
      // for its offsets.
      const long long sbase = q + length - sr2_src + 8;
      // The SR2 directory: the maker-note limits apply, so a damaged count
      // or a value that cannot lie in the file is not followed.
      unsigned offset = 0, len = 0, key = 0;
      corvid_ifd_walk_t dir;
      if (ifd_begin(dir, sbase, makernote_rules())) {
        for (corvid_ifd_entry_t e; ifd_next(dir, e);) {
          ifd_report(false, e.tag | 0x60000, e, sbase);
          if (e.tag == tiff_private_tag::kSonyPrivateOffset) offset = get4();
          if (e.tag == tiff_private_tag::kSonyPrivateLength) len = get4();
          if (e.tag == tiff_private_tag::kSonyPrivateKey) key = get4();
        }
      }
      // Offset, length and key are gathered over the whole walk before any is used. A length still
      // zero means that the entry was absent, and the upper limit bounds the allocation.
      if (len >= 1 && len <= kMaxSonyBlock) {
        corvid_block<unsigned char> block(*this, len + 1024);
        in->seek(sbase + offset, SEEK_SET);
        in->read(block.get(), 1, len);  // a short read leaves zeros
        // Decryption works on whole 4-byte words, so up to three bytes at the end of the data stay
        // as read.
        sony_decrypt(reinterpret_cast<unsigned*>(block.get()), (int)(len / 4), 1, (int)key);
        parseSonySR2(block.get(), offset, len, 2);
      }
    }
    break;
  }
}

// End of a directory: calibration, analog balance, colour matrix and white
// point folded into the camera matrix; as-shot neutral into the camera
// multipliers.
void Corvid::tiff_colour_fold(tiff_ifd_work_t& w) {
  corvid_colordata_t& color = imgdata.color;
  const int colours = imgdata.identity.colors;
  const int n = colours < 0 ? 0 : (colours > 4 ? 4 : colours);
  // Row c of the calibration is scaled by the balance of channel c. This has to come first,
  // because both the matrix product and the pre-multipliers below use the scaled values.
  for (int c = 0; c < n; c++)
    for (int j = 0; j < n; j++) w.cc[c][j] *= w.ab[c];
  if (w.cm_seen) {
    double cam_xyz[4][3] = {};
    for (int c = 0; c < n; c++)
      for (int i = 0; i < 3; i++)
        for (int j = 0; j < n; j++) cam_xyz[c][i] += w.cc[c][j] * w.cm[j][i] * w.xyz[i];
    cam_xyz_coeff(color.rgb_from_camera, cam_xyz);
  }
  // Multipliers are the reciprocals of the neutral: 0.5, 1, 0.625 become 2, 1, 1.6. The fourth is
  // cleared first so that a three-colour image keeps none from before.
  if (w.asn[0] != 0) {
    color.camera_multipliers[3] = 0;
    for (int c = 0; c < n; c++)
      if (fabs(w.asn[c]) > 0.0001) color.camera_multipliers[c] = (float)(1 / w.asn[c]);
  }
  // With a colour matrix the calibration has already gone into the camera matrix; only without one
  // does its diagonal divide the multipliers, so it is applied once.
  if (!w.cm_seen)
    for (int c = 0; c < n; c++)
      if (fabs(w.cc[c][c]) > 0.0001) color.pre_multipliers[c] /= (float)w.cc[c][c];
}
