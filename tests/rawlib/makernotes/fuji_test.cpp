// Fujifilm maker-note entries: the serial text with its model code and
// date, settings of 16 and 32 bits, reals of the entry's type, the
// stabilisation pair, and the model texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/fuji_raf_builder.h"

namespace kmo::test::fuji {
namespace {

// Each value gives two bytes, low byte first, and bits above the sixteenth are dropped. A 32-bit
// value is therefore passed as two words, low word first.
std::vector<uint8_t> le16s(std::initializer_list<unsigned> v) {
  std::vector<uint8_t> b;
  for (unsigned x : v) b.push_back((uint8_t)x), b.push_back((uint8_t)(x >> 8));
  return b;
}

// One entry's value at byte 0 of a little-endian note.
OnBytes entry(unsigned tag, unsigned type, unsigned count, std::vector<uint8_t> value) {
  // Eight zero bytes follow the value, so a text whose count includes a terminator, as serial()
  // passes it, finds a zero byte inside the note.
  value.resize(value.size() + 8, 0);
  OnBytes on(value, "", 0x4949);
  on->parseFujiMakernotes(tag, type, count, 0);
  return on;
}

// The count is one more than the text length, which takes in the terminating zero that entry()
// pads on.
std::string serial(const std::string& text) {
  OnBytes on = entry(0x0010, 2, (unsigned)text.size() + 1, std::vector<uint8_t>(text.begin(), text.end()));
  return on->imgdata.shooting.internal_body_serial;
}

// Each row sends one text through tag 0x0010 and compares the rebuilt serial.
TEST(FujiMakernote, SerialTextWordsAndTheirModelCodeAndDate) {
  // 12 hex digits (the code "X5351L"), the date 21 03 15, a 12-character tail.
  const std::string coded = "58353335314C210315ABCDEFGHIJKL";
  struct Case {
    const char* name;
    std::string text, want;
  };
  // A coded word is read as hex pairs for the model code, then six date digits, then twelve
  // characters kept as they are. In "4142700101TTTTTTTTTTTT" the pairs 41 and 42 give "AB" and
  // 700101 gives 1970:01:01, while 210315 falls in 2021. The code may have any of the lengths
  // shown here, so the date's place depends on the end of the word, not on its start.
  const Case cases[] = {
      {"one short word", "FF0123456789", "FF0123456789"},
      {"short words joined", "FPX123  B7 C", "FPX123 B7 C"},
      {"a coded word", coded, "X5351L 2021:03:15 ABCDEFGHIJKL"},
      // The second word's text starts with the serial built so far.
      {"a coded word after a short one", "FPX20582698 " + coded,
       "FPX20582698 X5351L 2021:03:15 ABCDEFGHIJKL"},
      {"years from 70 are of the 1900s", "4142" + std::string("700101") + "TTTTTTTTTTTT",
       "AB 1970:01:01 TTTTTTTTTTTT"},
      {"the code stops at a pair without a hex digit", "41G2" + std::string("991231") + "TTTTTTTTTTTT",
       "A 1999:12:31 TTTTTTTTTTTT"},
      {"white space only", "   ", ""},
  };
  for (const Case& t : cases) EXPECT_EQ(serial(t.text), t.want) << t.name;
  // 31 is the 30 characters of the word plus the terminator. The decoded model code is also stored
  // by itself, without date or tail.
  OnBytes on = entry(0x0010, 2, 31, std::vector<uint8_t>(coded.begin(), coded.end()));
  EXPECT_STREQ(on->imgdata.color.model_extra, "X5351L");
}

TEST(FujiMakernote, SettingsOfEveryWidthAndTheStabilisationPair) {
  {
    OnBytes on = entry(0x1422, 3, 3, le16s({1, 2, 3}));
    // 514 equals (1 << 9) + 2, the first two words joined; the note's own field keeps all three
    // words as read.
    EXPECT_EQ(on->imgdata.shooting.image_stabilization, 514);
    const unsigned short* is = on->imgdata.makernotes.fuji.image_stabilization;
    EXPECT_EQ(std::vector<int>(is, is + 3), (std::vector<int>{1, 2, 3}));
  }
  {
    OnBytes on = entry(0x1103, 3, 1, le16s({0x0203}));
    // The general field keeps the whole word 0x0203, the Fuji field just its low byte, 3.
    EXPECT_EQ(on->imgdata.shooting.drive_mode, 0x0203);
    EXPECT_EQ(on->imgdata.makernotes.fuji.drive_mode, 3);
  }
  {
    OnBytes on = entry(0x1021, 3, 1, le16s({2}));
    EXPECT_EQ(on->imgdata.shooting.focus_mode, 2);
    EXPECT_EQ(on->imgdata.makernotes.fuji.focus_mode, 2);
  }
  EXPECT_EQ(entry(0x102D, 4, 1, le16s({0x5678, 0x1234}))->imgdata.makernotes.fuji.focus_settings,
            0x12345678u);
  EXPECT_EQ(entry(0x1100, 3, 1, le16s({7}))->imgdata.makernotes.fuji.auto_bracketing, 7u);
  EXPECT_EQ(entry(0x1402, 3, 1, le16s({200}))->imgdata.makernotes.fuji.tag_0x1402, 200);
  EXPECT_EQ(entry(0x104D, 3, 1, le16s({4}))->imgdata.makernotes.fuji.crop_mode, 4);
  // Reals of the entry's type: a signed rational, an unsigned one.
  EXPECT_FLOAT_EQ(entry(0x1011, 10, 1, le16s({0xFFFD, 0xFFFF, 3, 0}))->imgdata.makernotes.common.flash_ec,
                  -1.f);
  // The four words are two little-endian 32-bit numbers, 56 and 2, so the rational is 56 / 2 = 28.
  EXPECT_FLOAT_EQ(entry(0x1404, 5, 1, le16s({56, 0, 2, 0}))->imgdata.lens.makernotes.min_focal, 28.f);
  {
    // Type 11 is a 32-bit float: the bytes 00 00 C0 3F are 0x3FC00000, or 1.5, and 00 00 00 BF are
    // 0xBF000000, or -0.5.
    OnBytes on = entry(0x1106, 11, 2, {0, 0, 0xC0, 0x3F, 0, 0, 0, 0xBF});
    EXPECT_FLOAT_EQ(on->imgdata.makernotes.fuji.pixel_shift_offset[0], 1.5f);
    EXPECT_FLOAT_EQ(on->imgdata.makernotes.fuji.pixel_shift_offset[1], -0.5f);
  }
  // Tags not in the list change nothing.
  OnBytes none = entry(0x1404 + 0x100, 3, 1, le16s({9}));
  // 0xFFFF is what the field holds while no entry has set it, so a stored 9 would show here.
  EXPECT_EQ(none->imgdata.makernotes.fuji.dynamic_range, 0xFFFF);
}

TEST(FujiMakernote, ModelTextsKeepAtMost32Characters) {
  // 60 characters are more than the field keeps; the comparison as a string also needs the cut
  // text to end in a zero.
  const std::string text(60, 'M');
  OnBytes on = entry(0x1447, 2, 60, std::vector<uint8_t>(text.begin(), text.end()));
  EXPECT_EQ(std::string(on->imgdata.makernotes.fuji.model), std::string(32, 'M'));
  OnBytes two = entry(0x1448, 2, 6, {'X', '-', 'T', '5', 0, 0});
  EXPECT_STREQ(two->imgdata.makernotes.fuji.model_2, "X-T5");
}

}  // namespace
}  // namespace kmo::test::fuji
