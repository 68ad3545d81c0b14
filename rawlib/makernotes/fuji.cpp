// Fujifilm maker-note entries: serial text, flash, focus and drive
// settings, dynamic range and film, lens range, stabilisation, rating,
// pixel shift and the camera's own model texts.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "rawlib/core/corvid_class.h"
#include "rawlib/makernotes/fuji_tags.h"

namespace {

// Expects a character that isxdigit accepted; anything else gives a meaningless number. '7' gives
// 7, 'b' and 'B' give 11.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// The model code at the start of a long serial word: pairs of up to two
// hexadecimal digits, up to the first pair that does not start with one.
void model_code(const char* word, size_t m, char* out, size_t out_size) {
  size_t n = 0;
  // The second bound leaves room for the terminator, the first drops an unpaired last character.
  // "4642" gives the bytes 0x46 and 0x42, which is "FB".
  for (size_t i = 0; i + 1 < m && n + 1 < out_size; i += 2) {
    if (!isxdigit((unsigned char)word[i])) break;
    int v = hex_digit(word[i]);
    // Without a second hexadecimal digit the first one stands alone as the value, and the loop
    // still moves on by two characters.
    if (isxdigit((unsigned char)word[i + 1])) v = v * 16 + hex_digit(word[i + 1]);
    // A pair "00" stores a terminator, so readers of the text stop there even if later pairs were
    // decoded.
    out[n++] = (char)v;
  }
  out[n] = 0;
}

}  // namespace

// Serial text (tag 0x0010): short words are copied, a long word carries a
// model code, a date and a tail.
void Corvid::fuji_serial_text(unsigned count) {
  // Zeroed so that a count below 64 leaves a terminator behind the text. With 64 or more the read
  // can fill the whole buffer, so getwords is given its size.
  char line[64] = {};
  internal_data.input->read(line, 1, count < 64 ? count : 64);
  char* words[4];
  const int n = getwords(line, words, 4, 64);
  char* serial = imgdata.shooting.internal_body_serial;
  for (int w = 0; w < n; w++) {
    const char* word = words[w];
    const size_t len = strnlen(word, 63);
    // Every text is formatted into a temporary first (the current serial
    // is one of the sources), then cut to what the field keeps.
    char text[256] = {};
    // Index of the terminator in the final text, so the serial field must hold 64 bytes; a short
    // word that is appended leaves one character less.
    size_t keep = 63;
    if (len <= 17) {
      // The first word replaces the old serial, later ones are appended to what the loop has built
      // so far.
      if (!w) {
        snprintf(text, sizeof text, "%s", word);
      } else {
        snprintf(text, sizeof text, "%s %s", serial, word);
        keep = 62;
      }
    } else {
      // A long word is laid out from its end: twelve characters of tail, before them six of date
      // as year, month and day, and the model code in front.
      const int c = 10 * word[len - 18] + word[len - 17];
      // c is built from character codes, not digits, so "00" gives 528 and the constants take that
      // excess out. "14" gives 542 and 2014, "98" gives 626 and 1998. The switch lies at "70",
      // which gives 598 and 1970; "69" still becomes 2069.
      const int year = c < 598 ? c + 1472 : c + 1372;
      const char month[3] = {word[len - 16], word[len - 15], 0};
      const char day[3] = {word[len - 14], word[len - 13], 0};
      const char* tail = word + len - 12;
      char code[32];
      // The code is what precedes the date, at most 15 characters and therefore seven pairs. A
      // word of exactly 18 characters has no code and yields an empty text.
      model_code(word, len > 33 ? 15 : len - 18, code, sizeof code);
      // Each long word overwrites this, so the last one in the entry decides.
      snprintf(imgdata.color.model_extra, sizeof imgdata.color.model_extra, "%s", code);
      if (!w)
        snprintf(text, sizeof text, "%s %d:%s:%s %s", code, year, month, day, tail);
      else
        snprintf(text, sizeof text, "%s %s %d:%s:%s %s", serial, code, year, month, day, tail);
    }
    text[keep] = 0;
    // Copies the terminator as well; text was zeroed, so the bytes behind a shorter result are
    // zeros.
    memcpy(serial, text, keep + 1);
  }
}

// Expects the stream at the entry's value and the byte order already set, as get2 and get4 read
// straight from there. Tags without a case change nothing, and the unnamed last argument is
// ignored.
void Corvid::parseFujiMakernotes(unsigned tag, unsigned type, unsigned len, unsigned) {
  corvid_fuji_makernotes_t& F = imgdata.makernotes.fuji;
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  corvid_shooting_info_t& sh = imgdata.shooting;
  switch (tag) {
    case fuji_tag::kSerialNumber:
      fuji_serial_text(len);
      break;
    case fuji_tag::kWhiteBalance:
      F.white_balance = get2();
      break;
    case fuji_tag::kFlashExposureComp:
      imgdata.makernotes.common.flash_ec = (float)getreal((int)type);
      break;
    case fuji_tag::kMacro:
      F.macro = get2();
      break;
    case fuji_tag::kFocusMode:
      F.focus_mode = get2();
      sh.focus_mode = (short)F.focus_mode;
      break;
    case fuji_tag::kAfMode:
      F.af_mode = get2();
      break;
    case fuji_tag::kFocusPixel:
      F.focus_pixel[0] = get2();
      F.focus_pixel[1] = get2();
      break;
    case fuji_tag::kPrioritySettings:
      F.priority_settings = get2();
      break;
    case fuji_tag::kFocusSettings:
      F.focus_settings = get4();
      break;
    case fuji_tag::kAfcSettings:
      F.afc_settings = get4();
      break;
    case fuji_tag::kExrMode:
      F.exr_mode = get2();
      break;
    case fuji_tag::kCropMode:
      F.crop_mode = get2();
      break;
    case fuji_tag::kShutterType:
      F.shutter_type = get2();
      break;
    case fuji_tag::kAutoBracketing:
      F.auto_bracketing = get2();
      break;
    case fuji_tag::kSequenceNumber:
      F.sequence_number = get2();
      break;
    case fuji_tag::kDriveMode: {
      const unsigned short v = get2();
      sh.drive_mode = (short)v;
      // The shooting info keeps the full word while this field keeps the low byte: 0x0103 is
      // stored as 259 there and as 3 here.
      F.drive_mode = v & 0xFF;
      break;
    }
    case fuji_tag::kPixelShiftShots:
      F.pixel_shift_shots = get2();
      break;
    case fuji_tag::kPixelShiftOffset:
      // getreal follows the entry's type, and the two calls must stay in this order because each
      // one advances the stream.
      F.pixel_shift_offset[0] = (float)getreal((int)type);
      F.pixel_shift_offset[1] = (float)getreal((int)type);
      break;
    case fuji_tag::kFocusWarning:
      F.focus_warning = get2();
      break;
    case fuji_tag::kDynamicRange:
      F.dynamic_range = get2();
      break;
    case fuji_tag::kFilmMode:
      F.film_mode = get2();
      break;
    case fuji_tag::kDynamicRangeSetting:
      F.tag_0x1402 = get2();
      break;
    case fuji_tag::kDevelopmentDynamicRange:
      F.tag_0x1403 = get2();
      break;
    case fuji_tag::kMinFocalLength:
      L.min_focal = (float)getreal((int)type);
      break;
    case fuji_tag::kMaxFocalLength:
      L.max_focal = (float)getreal((int)type);
      break;
    case fuji_tag::kMaxApertureAtMinFocal:
      L.max_ap_min_focal = (float)getreal((int)type);
      break;
    case fuji_tag::kMaxApertureAtMaxFocal:
      L.max_ap_max_focal = (float)getreal((int)type);
      break;
    case fuji_tag::kAutoDynamicRange:
      F.tag_0x140b = get2();
      break;
    case fuji_tag::kImageStabilization:
      for (unsigned short& v : F.image_stabilization) v = get2();
      // Packs the first two words into one number, the first in steps of 512: 2 and 1 give 1025.
      sh.image_stabilization = (short)(F.image_stabilization[0] * 512 + F.image_stabilization[1]);
      break;
    case fuji_tag::kRating:
      F.rating = get4();
      break;
    case fuji_tag::kImageCount:
      F.image_count = get2();
      break;
    case fuji_tag::kDRangePriority:
      F.drange_priority = get2();
      break;
    case fuji_tag::kDRangePriorityAuto:
      F.drange_priority_auto = get2();
      break;
    case fuji_tag::kDRangePriorityFixed:
      F.drange_priority_fixed = get2();
      break;
    case fuji_tag::kModel:
      // At most 33 bytes are taken, however long the entry claims to be.
      stread(F.model, len < 33 ? len : 33, internal_data.input);
      break;
    case fuji_tag::kModel2:
      stread(F.model_2, len < 33 ? len : 33, internal_data.input);
      break;
    default:
      break;
  }
}
