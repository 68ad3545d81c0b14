// The entries each Leica note generation reads, one at a time from a value
// at the start of a file, and the tags the other generations leave alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/rawlib/makernote_fixture.h"

namespace makernotes_leica_entries_test {

namespace {

using kmo::test::bytesOf;
using kmo::test::cat;
using kmo::test::NoteRun;
using kmo::test::u16s;
using kmo::test::u32s;

// These stand where a header code would, so a case can pick a generation that has no such code in
// its note. The two negative values cannot equal a two-byte code read from a header. kSubDirectory
// is also the upper half of the tags its cases use: 0x34003405 is 0x3400 shifted left by 16 bits,
// plus 0x3405.
constexpr int kM8 = -3, kHeaderless = -2, kSubDirectory = 0x3400;

// One entry given to one generation. The table fills this by position, so the order of the fields
// must match the rows.
struct Case {
  const char* what;
  int code;
  // As in a TIFF entry, count is in items of the type, not in bytes: {28, 10} is one rational
  // (type 5) of eight bytes, and 24 characters of text (type 2) count as 24.
  unsigned tag, type, count;
  // The bytes as stored, high byte first, to agree with the byte order the loop sets.
  std::vector<uint8_t> value;
  // Sets up what earlier entries or the body lookup would have left behind.
  std::function<void(Corvid&)> before;  // may be empty
  std::function<void(const corvid_data_t&)> check;
};

// Pads with zero bytes up to n, so text("---", 8) is three dashes and five zeros. An n below the
// length cuts the string and leaves no terminator.
std::vector<uint8_t> text(const std::string& s, size_t n) {
  std::vector<uint8_t> v = bytesOf(s);
  v.resize(n, 0);
  return v;
}

TEST(LeicaEntries, EachGenerationReadsItsOwnTags) {
  // Several rows pin down a conversion. A lens value of 4 * 35 + 2 = 142 is split into 142 / 4 =
  // 35 and remainder 2, giving 35 * 256 + 2 = 8962. Two exposure mode bytes {1, 2} become 0x0102,
  // the first one high. An aperture of 5600 is divided by 1000 to give 5.6.
  const std::vector<Case> cases = {
      {"M8 temperature", kM8, 0x0320, 5, 1, u32s(false, {45, 2}), nullptr,
       [](const corvid_data_t& d) { EXPECT_FLOAT_EQ(d.makernotes.common.camera_temperature, 22.5f); }},
      {"M8 aperture", kM8, 0x0313, 5, 1, u32s(false, {28, 10}), nullptr,
       [](const corvid_data_t& d) {
         // 28 / 10 goes to both fields, since neither was known before.
         EXPECT_FLOAT_EQ(d.lens.makernotes.cur_ap, 2.8f);
         EXPECT_FLOAT_EQ(d.exposure.aperture, 2.8f);
       }},
      // An aperture of 0.17 or more is known and kept; one just below it
      // counts as not set. 126.3 is the largest the note may give.
      {"M8 aperture beside a known exposure aperture", kM8, 0x0313, 5, 1, u32s(false, {28, 10}),
       [](Corvid& c) { c.imgdata.exposure.aperture = 0.17f; },
       [](const corvid_data_t& d) {
         // The two fields are judged apart here: the lens aperture was unset and is filled, while
         // the exposure aperture keeps its earlier value.
         EXPECT_FLOAT_EQ(d.lens.makernotes.cur_ap, 2.8f);
         EXPECT_FLOAT_EQ(d.exposure.aperture, 0.17f);
       }},
      {"M8 aperture beside an exposure aperture under the known mark", kM8, 0x0313, 5, 1,
       u32s(false, {28, 10}), [](Corvid& c) { c.imgdata.exposure.aperture = -0.16f; },
       [](const corvid_data_t& d) { EXPECT_FLOAT_EQ(d.exposure.aperture, 2.8f); }},
      {"M8 aperture after a known lens aperture", kM8, 0x0313, 5, 1, u32s(false, {28, 10}),
       [](Corvid& c) { c.imgdata.lens.makernotes.cur_ap = 0.17f; },
       [](const corvid_data_t& d) {
         // A known lens aperture stops the whole entry, so the exposure aperture stays 0 although
         // nothing had set it.
         EXPECT_FLOAT_EQ(d.lens.makernotes.cur_ap, 0.17f);
         EXPECT_EQ(d.exposure.aperture, 0.f);
       }},
      {"M8 aperture after a lens aperture under the known mark", kM8, 0x0313, 5, 1, u32s(false, {28, 10}),
       [](Corvid& c) { c.imgdata.lens.makernotes.cur_ap = -0.16f; },
       [](const corvid_data_t& d) { EXPECT_FLOAT_EQ(d.lens.makernotes.cur_ap, 2.8f); }},
      {"M8 aperture at the largest", kM8, 0x0313, 5, 1, u32s(false, {1263, 10}), nullptr,
       [](const corvid_data_t& d) {
         // 1263 / 10 is exactly the limit, which is itself accepted.
         EXPECT_FLOAT_EQ(d.lens.makernotes.cur_ap, 126.3f);
         EXPECT_FLOAT_EQ(d.exposure.aperture, 126.3f);
       }},
      {"M8 aperture past the largest", kM8, 0x0313, 5, 1, u32s(false, {1264, 10}), nullptr,
       [](const corvid_data_t& d) {
         // 126.4 is refused outright, not clamped to the limit: both fields keep their initial
         // zero.
         EXPECT_EQ(d.lens.makernotes.cur_ap, 0.f);
         EXPECT_EQ(d.exposure.aperture, 0.f);
       }},
      {"M8 lens", kM8, 0x0310, 4, 1, u32s(false, {4 * 35 + 2}), nullptr,
       [](const corvid_data_t& d) { EXPECT_EQ(d.lens.makernotes.lens_id, 35u * 256 + 2); }},
      {"header-less multipliers", kHeaderless, 0x000D, 3, 3, u16s(false, {500, 256, 400}), nullptr,
       [](const corvid_data_t& d) {
         // Three values are stored but four are expected: the last multiplier repeats the second,
         // 256.
         const float* m = d.color.camera_multipliers;
         EXPECT_EQ(std::vector<float>(m, m + 4), (std::vector<float>{500, 256, 400, 256}));
       }},
      {"stabilisation of form 0", 0, 0x001A, 3, 1, u16s(false, {3}), nullptr,
       [](const corvid_data_t& d) { EXPECT_EQ(d.shooting.image_stabilization, 3); }},
      {"focus of form 0", 0, 0x0007, 3, 1, u16s(false, {2}), nullptr,
       [](const corvid_data_t& d) { EXPECT_EQ(d.shooting.focus_mode, 2); }},
      {"exposure mode of form 256", 256, 0x040D, 1, 2, {1, 2}, nullptr,
       [](const corvid_data_t& d) { EXPECT_EQ(d.shooting.exposure_mode, 0x0102); }},
      {"exposure mode of form 4096", 4096, 0x040D, 1, 2, {3, 4}, nullptr,
       [](const corvid_data_t& d) { EXPECT_EQ(d.shooting.exposure_mode, 0x0304); }},
      {"exposure mode of form 6656", 6656, 0x040D, 1, 2, {5, 6}, nullptr,
       [](const corvid_data_t& d) { EXPECT_EQ(d.shooting.exposure_mode, 0x0506); }},
      {"exposure mode is not read by form 512", 512, 0x040D, 1, 2, {5, 6}, nullptr,
       [](const corvid_data_t& d) { EXPECT_NE(d.shooting.exposure_mode, 0x0506); }},
      {"aperture in thousandths", 512, 0x035A, 4, 1, u32s(false, {5600}), nullptr,
       [](const corvid_data_t& d) { EXPECT_FLOAT_EQ(d.lens.makernotes.cur_ap, 5.6f); }},
      {"aperture in thousandths already known", 512, 0x035A, 4, 1, u32s(false, {5600}),
       [](Corvid& c) { c.imgdata.lens.makernotes.cur_ap = 2; },
       [](const corvid_data_t& d) { EXPECT_FLOAT_EQ(d.lens.makernotes.cur_ap, 2.f); }},
      {"aperture in thousandths known at the smallest", 512, 0x035A, 4, 1, u32s(false, {5600}),
       [](Corvid& c) { c.imgdata.lens.makernotes.cur_ap = 0.17f; },
       [](const corvid_data_t& d) { EXPECT_FLOAT_EQ(d.lens.makernotes.cur_ap, 0.17f); }},
      {"aperture in thousandths after one under the known mark", 512, 0x035A, 4, 1, u32s(false, {5600}),
       [](Corvid& c) { c.imgdata.lens.makernotes.cur_ap = 0.16f; },
       [](const corvid_data_t& d) { EXPECT_FLOAT_EQ(d.lens.makernotes.cur_ap, 5.6f); }},
      {"lens name of form 767 takes the body's format and mount", 767, 0x0303, 2, 24,
       text("Summilux-M 1:1.4/50", 24), [](Corvid& c) {
         // No header is parsed in this test, so the body's format and mount have to be set by
         // hand.
         c.imgdata.lens.makernotes.camera_format = 2;
         c.imgdata.lens.makernotes.camera_mount = 17;
       },
       [](const corvid_data_t& d) {
         EXPECT_STREQ(d.lens.makernotes.lens, "Summilux-M 1:1.4/50");
         EXPECT_EQ(d.lens.makernotes.lens_format, 2);
         EXPECT_EQ(d.lens.makernotes.lens_mount, 17);
       }},
      {"placeholder lens name of form 767", 767, 0x0303, 2, 8, text("---", 8),
       [](Corvid& c) { c.imgdata.lens.makernotes.camera_mount = 17; },
       [](const corvid_data_t& d) {
         // A placeholder also keeps the body's mount from being copied to the lens.
         EXPECT_STREQ(d.lens.makernotes.lens, "N/A");
         EXPECT_NE(d.lens.makernotes.lens_mount, 17);
       }},
      {"empty lens name", 1536, 0x0303, 2, 0, {}, nullptr,
       [](const corvid_data_t& d) { EXPECT_STREQ(d.lens.makernotes.lens, "N/A"); }},
      {"lens name of form 1536", 1536, 0x0303, 2, 16, text("APO-Summicron", 16), nullptr,
       [](const corvid_data_t& d) { EXPECT_STREQ(d.lens.makernotes.lens, "APO-Summicron"); }},
      {"adapter of an L-mount body", 2304, 0x0304, 1, 1, {7},
       [](Corvid& c) { c.imgdata.lens.makernotes.camera_mount = 22; },
       [](const corvid_data_t& d) {
         // On mount 22 the code stands for a lens behind the adapter: mount 17 and format 2 are
         // set, and the ID is 7 * 256 = 1792, the code in the upper byte.
         EXPECT_STREQ(d.lens.makernotes.adapter, "M-Adapter L");
         EXPECT_EQ(d.lens.makernotes.lens_mount, 17);
         EXPECT_EQ(d.lens.makernotes.lens_format, 2);
         EXPECT_EQ(d.lens.makernotes.lens_id, 7u * 256);
       }},
      {"adapter code 255 names no lens", 2560, 0x0304, 1, 1, {255},
       [](Corvid& c) { c.imgdata.lens.makernotes.camera_mount = 22; },
       [](const corvid_data_t& d) {
         // The adapter is still named, but 255 * 256 = 65280 must not be taken for a lens ID.
         EXPECT_STREQ(d.lens.makernotes.adapter, "M-Adapter L");
         EXPECT_NE(d.lens.makernotes.lens_id, 255u * 256);
       }},
      {"adapter code on another body", 2048, 0x0304, 1, 1, {7},
       [](Corvid& c) { c.imgdata.lens.makernotes.camera_mount = 43; },
       [](const corvid_data_t& d) { EXPECT_STREQ(d.lens.makernotes.adapter, ""); }},
      {"sub-directory aperture", kSubDirectory, 0x34003406, 5, 1, u32s(false, {40, 10}), nullptr,
       [](const corvid_data_t& d) { EXPECT_FLOAT_EQ(d.lens.makernotes.cur_ap, 4.f); }},
      {"sub-directory lens", kSubDirectory, 0x34003405, 4, 1, u32s(false, {4 * 20 + 1}), nullptr,
       [](const corvid_data_t& d) { EXPECT_EQ(d.lens.makernotes.lens_id, 20u * 256 + 1); }},
      {"sub-directory temperature", kSubDirectory, 0x34003402, 5, 1, u32s(false, {30, 1}), nullptr,
       [](const corvid_data_t& d) { EXPECT_FLOAT_EQ(d.makernotes.common.camera_temperature, 30.f); }},
      {"sub-directory tag without its parent", kSubDirectory, 0x3402, 5, 1, u32s(false, {30, 1}), nullptr,
       [](const corvid_data_t& d) { EXPECT_NE(d.makernotes.common.camera_temperature, 30.f); }},
  };
  // Each case gets a new NoteRun, so a field marked as known by one case cannot block the entry of
  // the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The zeros after the value keep the file from being empty when a case stores no bytes, and
    // give a read that runs past a short value something to find.
    NoteRun r(cat(c.value, std::vector<uint8_t>(64, 0)), "Leica Camera AG", "LEICA SL2");
    // Calling an empty std::function throws, hence the test. This has to come before the entry is
    // read, as the reader looks at these fields to decide what to keep.
    if (c.before) c.before(*r);
    // The entry reader is called directly, without the note parse that takes a byte order, so it
    // is set here: 0x4D4D is "MM", big-endian.
    r->unpacker_data.byte_order = 0x4D4D;
    // The entry is read from the stream's current position, and the value starts at offset 0.
    r->internal_data.input->seek(0, SEEK_SET);
    r->leica_entry(c.code, c.tag, c.type, c.count, 0, 0);
    c.check(r->imgdata);
  }
}

}  // namespace
}  // namespace makernotes_leica_entries_test
