// Every plain setting of the Fujifilm maker note lands in its own field:
// one value per tag, each distinct, so a tag read into the wrong field, a
// value of the wrong width or a setting left out shows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/rawlib/makernote_fixture.h"

namespace makernotes_fuji_entries_test {

namespace {

using kmo::test::NoteRun;
using kmo::test::u16s;
using kmo::test::u32s;

// Runs the maker-note parser on a single entry and hands back the whole run, so a test can look at
// any field afterwards. The unique_ptr holds a NoteRun that is itself dereferenced to reach the
// parser, hence the (**r) in the tests.
std::unique_ptr<NoteRun> entry(unsigned tag, unsigned type, unsigned count, std::vector<uint8_t> value) {
  // The 40 zero bytes follow the entry's own value, so a read that goes too far finds zeros rather
  // than the end of the data. They are added before the run is built on the buffer.
  value.resize(value.size() + 40, 0);
  auto r = std::make_unique<NoteRun>(value, "FUJIFILM", "X-T5");
  (*r)->unpacker_data.byte_order = 0x4949;
  (*r)->internal_data.input->seek(0, SEEK_SET);
  (*r)->parseFujiMakernotes(tag, type, count, 0);
  return r;
}

// Each row gets a fresh run, so a field can only hold what this one tag wrote. The fields of the
// table read 0xFFFF until their tag is parsed, which is what the inner loop relies on.
TEST(FujiPlainEntries, SixteenBitSettingsLandInTheirFields) {
  struct Case {
    uint16_t tag;
    unsigned short corvid_fuji_makernotes_t::*field;
  } cases[] = {
      {0x1002, &corvid_fuji_makernotes_t::white_balance},
      {0x1020, &corvid_fuji_makernotes_t::macro},
      {0x1021, &corvid_fuji_makernotes_t::focus_mode},
      {0x1022, &corvid_fuji_makernotes_t::af_mode},
      {0x102B, &corvid_fuji_makernotes_t::priority_settings},
      {0x1034, &corvid_fuji_makernotes_t::exr_mode},
      {0x104D, &corvid_fuji_makernotes_t::crop_mode},
      {0x1050, &corvid_fuji_makernotes_t::shutter_type},
      {0x1301, &corvid_fuji_makernotes_t::focus_warning},
      {0x1400, &corvid_fuji_makernotes_t::dynamic_range},
      {0x1401, &corvid_fuji_makernotes_t::film_mode},
      {0x1402, &corvid_fuji_makernotes_t::tag_0x1402},
      {0x1403, &corvid_fuji_makernotes_t::tag_0x1403},
      {0x140B, &corvid_fuji_makernotes_t::tag_0x140b},
      {0x1443, &corvid_fuji_makernotes_t::drange_priority},
      {0x1444, &corvid_fuji_makernotes_t::drange_priority_auto},
      {0x1445, &corvid_fuji_makernotes_t::drange_priority_fixed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.tag);
    // XOR with a constant keeps the values as distinct as the tags: 0x1002 gives 0x4A58 and 0x1020
    // gives 0x4A7A. None of them comes out as the untouched 0xFFFF or as the 0x7777 that follows
    // the value.
    const unsigned short value = (unsigned short)(c.tag ^ 0x5A5A);
    // Type 3 is a 16-bit value and the count is 1, so only the first word belongs to the entry.
    // The second is a marker that should turn up nowhere.
    auto r = entry(c.tag, 3, 1, u16s(true, {value, 0x7777}));
    const corvid_fuji_makernotes_t& F = (**r).imgdata.makernotes.fuji;
    EXPECT_EQ(F.*c.field, value);
    // No other setting of the table took it.
    for (const Case& other : cases)
      if (other.field != c.field) EXPECT_EQ(F.*other.field, 0xFFFF) << std::hex << other.tag;
    // The entry ends at its value: the word after it is no lens or
    // stabilisation setting.
    const corvid_makernotes_lens_t& L = (**r).imgdata.lens.makernotes;
    EXPECT_NE(L.min_focal, (float)0x7777);
    EXPECT_NE(L.max_focal, (float)0x7777);
    EXPECT_NE(F.image_stabilization[0], 0x7777);
  }
}

TEST(FujiPlainEntries, ThirtyTwoBitSettingsLandInTheirFields) {
  struct Case {
    // The type decides the width that is read: 3 takes 16 bits, 4 takes 32, although all the
    // target fields are unsigned int.
    uint16_t tag, type;
    unsigned corvid_fuji_makernotes_t::*field;
    unsigned want;  // from the words 0x5678, 0x1234
  } cases[] = {
      {0x102E, 4, &corvid_fuji_makernotes_t::afc_settings, 0x12345678u},
      {0x1100, 3, &corvid_fuji_makernotes_t::auto_bracketing, 0x5678u},
      {0x1101, 3, &corvid_fuji_makernotes_t::sequence_number, 0x5678u},
      {0x1105, 3, &corvid_fuji_makernotes_t::pixel_shift_shots, 0x5678u},
      {0x1431, 4, &corvid_fuji_makernotes_t::rating, 0x12345678u},
      {0x1438, 3, &corvid_fuji_makernotes_t::image_count, 0x5678u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.tag);
    // Both words are supplied whatever the type. In little-endian order the bytes are 78 56 34 12,
    // so a 32-bit read gives 0x12345678 and a 16-bit read 0x5678; a read of the wrong width
    // therefore shows in the value.
    auto r = entry(c.tag, c.type, 1, u16s(true, {0x5678, 0x1234}));
    EXPECT_EQ((**r).imgdata.makernotes.fuji.*c.field, c.want);
  }
}

TEST(FujiPlainEntries, FocusPixelAndTheLensRange) {
  // One entry with a count of 2 fills both elements in order; the two numbers differ so that a
  // swap would be noticed.
  auto pixel = entry(0x1023, 3, 2, u16s(true, {3120, 2080}));
  EXPECT_EQ((**pixel).imgdata.makernotes.fuji.focus_pixel[0], 3120);
  EXPECT_EQ((**pixel).imgdata.makernotes.fuji.focus_pixel[1], 2080);

  struct Case {
    uint16_t tag;
    float corvid_makernotes_lens_t::*field;
    float want;  // from 57 / 2
  } cases[] = {{0x1404, &corvid_makernotes_lens_t::min_focal, 28.5f},
               {0x1405, &corvid_makernotes_lens_t::max_focal, 28.5f},
               {0x1406, &corvid_makernotes_lens_t::max_ap_min_focal, 28.5f},
               {0x1407, &corvid_makernotes_lens_t::max_ap_max_focal, 28.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.tag);
    // Type 5 is a rational, a 32-bit numerator followed by a 32-bit denominator: 57 / 2 = 28.5,
    // which also shows that the division is not done in integers.
    auto r = entry(c.tag, 5, 1, u32s(true, {57, 2}));
    const corvid_makernotes_lens_t& L = (**r).imgdata.lens.makernotes;
    EXPECT_FLOAT_EQ(L.*c.field, c.want);
    // The four lens fields share one expected value, so the other three must not hold 28.5 after
    // this tag alone.
    for (const Case& other : cases)
      if (other.field != c.field) EXPECT_NE(L.*other.field, c.want) << std::hex << other.tag;
  }
}

// Model texts keep up to 32 characters: an entry's count includes the
// terminator, and a longer text is cut at the field's end.
TEST(FujiPlainEntries, ModelTextsUpToTheirFieldsLength) {
  std::vector<uint8_t> text;
  // Forty letters, A to Z and then A to N, with no terminator among them. The end of the stored
  // text thus comes from the count or the field's length, not from a zero in the data.
  for (int i = 0; i < 40; i++) text.push_back(uint8_t('A' + i % 26));
  const std::string letters(text.begin(), text.end());
  for (uint16_t tag : {0x1447, 0x1448}) {
    // The counts lie on both sides of the limit: 32 keeps 31 letters, 33 keeps exactly 32, and 34
    // and 40 are cut to 32.
    for (unsigned count : {32u, 33u, 34u, 40u}) {
      SCOPED_TRACE(testing::Message() << std::hex << tag << std::dec << ", count " << count);
      auto r = entry(tag, 2, count, text);
      const corvid_fuji_makernotes_t& F = (**r).imgdata.makernotes.fuji;
      const char* got = tag == 0x1447 ? F.model : F.model_2;
      EXPECT_EQ(std::string(got), letters.substr(0, count < 33 ? count - 1 : 32));
    }
  }
}

TEST(FujiPlainEntries, ModelTexts) {
  // The zero fill supplies the terminator, since memcpy brings only the four letters; the count of
  // 5 covers both.
  std::vector<uint8_t> text(40, 0);
  memcpy(text.data(), "X-T5", 4);
  auto one = entry(0x1447, 2, 5, text);
  EXPECT_STREQ((**one).imgdata.makernotes.fuji.model, "X-T5");
  // The other model field must stay empty, so the two tags cannot share a target.
  EXPECT_STREQ((**one).imgdata.makernotes.fuji.model_2, "");
  auto two = entry(0x1448, 2, 5, text);
  EXPECT_STREQ((**two).imgdata.makernotes.fuji.model_2, "X-T5");
  EXPECT_STREQ((**two).imgdata.makernotes.fuji.model, "");
}

}  // namespace
}  // namespace makernotes_fuji_entries_test
