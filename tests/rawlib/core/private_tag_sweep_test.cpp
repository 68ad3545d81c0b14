// Every tag number of the Panasonic RW2 raw directory (the body tags from
// 0x1000 on also on an L-mount body and in the newer encodings) and every maker-private
// TIFF tag the parser knows, one at a time, in the value forms makers write
// (a short, a zero, a long, two longs, lists of shorts, byte blocks of the lengths the records
// have, a text, rationals), read as the directory parser reads them. What
// each leaves (sizes, identity, levels, balances and presets, the makers'
// records, the C8 codec's parameters, the loader) is digested against
// private_tag_sweep_snapshots.txt, so a change in how one tag is read shows
// as the tag and form that moved.
//
// After an intended change, KMO_WRITE_PRIVATE_TAG_SWEEP=<file> with every
// share run writes the new reference lines (sorted, they are the reference);
// the differences are read before it replaces the old one.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/rawlib/outcome_digest.h"
#include "tests/support/rawlib/outcome_reference.h"
#include "tests/support/rawlib/state_digest.h"
#include "tests/support/rawlib/tiff_builder.h"
#include "tests/support/rawlib/tiff_parse.h"

namespace rawlib_private_tag_sweep_test {

namespace {

using kmo::test::ParsedTiff;
using kmo::test::TiffBuilder;
using Ifd = TiffBuilder::Ifd;

struct Form {
  const char* name;
  std::function<void(Ifd&, uint16_t)> add;
};

const std::vector<Form>& forms() {
  using T = TiffBuilder;
  static const std::vector<Form> all = {
      {"short", [](Ifd& d, uint16_t t) { d.add(t, T::SHORT, {300}); }},
      {"long", [](Ifd& d, uint16_t t) { d.add(t, T::LONG, {70000}); }},
      {"shorts", [](Ifd& d, uint16_t t) { d.add(t, T::SHORT, {3, 500, 600, 4, 700, 800, 9, 1000}); }},
      {"bytes 26", [](Ifd& d, uint16_t t) { d.addBytes(t, T::UNDEFINED, kmo::test::sweepBlock(26)); }},
      {"bytes 36", [](Ifd& d, uint16_t t) { d.addBytes(t, T::UNDEFINED, kmo::test::sweepBlock(36)); }},
      {"bytes 50", [](Ifd& d, uint16_t t) { d.addBytes(t, T::UNDEFINED, kmo::test::sweepBlock(50)); }},
      {"bytes 70", [](Ifd& d, uint16_t t) { d.addBytes(t, T::UNDEFINED, kmo::test::sweepBlock(70)); }},
      {"bytes 600", [](Ifd& d, uint16_t t) { d.addBytes(t, T::UNDEFINED, kmo::test::sweepBlock(600)); }},
      {"text", [](Ifd& d, uint16_t t) { d.addText(t, "MATRIX 0.5 0.25 0.125 2 1.5 1.25 1 3 2.5 0.75 1 4"); }},
      {"rationals", [](Ifd& d, uint16_t t) {
         d.add(t, T::SRATIONAL, {9, 10, -3, 10, -1, 10, -4, 10, 12, 10, 2, 10, -1, 10, 2, 10, 6, 10, 1, 1, 2, 1, 3, 1});
       }},
      {"short 0", [](Ifd& d, uint16_t t) { d.add(t, T::SHORT, {0}); }},
      {"longs 2", [](Ifd& d, uint16_t t) { d.add(t, T::LONG, {20, 70030}); }},
  };
  return all;
}

std::string outcomeOf(const std::vector<uint8_t>& file, const std::function<void(Corvid&)>& setup = {}) {
  ParsedTiff p(file, setup);
  kmo::test::OutcomeDigest d;
  d.of(p.result), d.of(p.error);
  const Corvid& c = *p.c;
  const corvid_data_t& D = c.imgdata;
  const corvid_identity_t& I = D.identity;
  d.text(I.make, 64), d.text(I.model, 64), d.text(I.software, 64);
  d.of(I.colors), d.of(I.filters), d.of(I.raw_count), d.of(I.dng_version);
  const corvid_image_sizes_t& S = D.sizes;
  d.of(S.raw_height), d.of(S.raw_width), d.of(S.height), d.of(S.width), d.of(S.top_margin);
  d.of(S.left_margin), d.of(S.flip), d.of(S.masked_areas);
  for (const corvid_raw_inset_crop_t& crop : S.raw_inset_crops)
    d.of(crop.left), d.of(crop.top), d.of(crop.width), d.of(crop.height);
  const corvid_colordata_t& C = D.color;
  d.of(C.black), d.of(C.maximum), d.add(C.black_table, sizeof(unsigned) * 16);
  d.of(C.camera_multipliers), d.of(C.pre_multipliers), d.of(C.rgb_from_camera), d.of(C.wb_presets);
  d.of(C.wb_cct_presets);
  d.of(D.makernotes.panasonic), d.of(D.makernotes.sony), d.of(D.makernotes.fuji);
  d.of(D.lens.makernotes.lens_id), d.of(D.lens.focal_length_35mm), d.of(D.exposure.iso_speed);
  const unpacker_data_t& U = c.unpacker_data;
  d.of(U.byte_order), d.of(U.data_offset), d.of(U.meta_offset), d.of(U.thumb_offset), d.of(U.load_flags);
  d.of(U.pana_encoding), d.of(U.pana_bits), d.of(U.pana8_tags_read), d.of(U.imacon_length);
  d.of(U.sample_bits), d.of(U.compression), d.of(U.tile_width), d.of(U.tile_length);
  d.of(U.pana8);
  d.of(c.loader_id()), d.of(c.internal_output_params.raw_color);
  // And the rest of the parsed state: the tone curve, the other makers'
  // records, the directories, the internal offsets.
  kmo::test::digestCorvidState(d, c);
  kmo::test::digestCorvidInternals(d, c);
  return d.hex();
}

// The Panasonic raw directory: its version entry turns the Panasonic tag
// set on for the entries after it.
std::vector<uint8_t> panasonicFile(uint16_t tag, const Form& form) {
  TiffBuilder tb;
  Ifd& d = tb.addIfd();
  d.addRawEntry(0x0001, 7, 4, 0x30333130);  // "0130"
  d.add(0x0002, TiffBuilder::SHORT, {64});   // sensor width
  d.add(0x0003, TiffBuilder::SHORT, {48});   // sensor height
  if (tag != 0x0002 && tag != 0x0003) form.add(d, tag);
  return tb.build();
}

// The body tags of the raw directory from 0x1000 on, in the settings that
// decide how some are read: an L-mount body whose lens maker is known, and
// the newer encodings with their bit depth.
const uint16_t kPanasonicBodyTags[] = {0x1001, 0x1100, 0x1101, 0x1105, 0x1201,
                                       0x1202, 0x1203, 0x2009, 0x3420, 0x3421};
struct PanasonicContext {
  const char* name;
  uint16_t encoding, bits;  // 0: no entry
  int lens_maker;           // -1: no entry
  unsigned short mount;
};
const PanasonicContext kPanasonicContexts[] = {
    {"plain", 0, 0, -1, 0}, {"L-mount", 0, 0, 7, 22}, {"encoding 4", 4, 12, -1, 0}, {"encoding 5", 5, 14, -1, 0}};

std::vector<uint8_t> panasonicBodyFile(uint16_t tag, const Form& form, const PanasonicContext& k) {
  TiffBuilder tb;
  Ifd& d = tb.addIfd();
  d.addRawEntry(0x0001, 7, 4, 0x30333130);  // "0130"
  d.add(0x0002, TiffBuilder::SHORT, {64});
  d.add(0x0003, TiffBuilder::SHORT, {48});
  if (k.bits) d.add(0x000A, TiffBuilder::SHORT, {k.bits});
  if (k.encoding) d.add(0x002D, TiffBuilder::SHORT, {k.encoding});
  if (k.lens_maker >= 0 && tag != 0x1201) d.add(0x1201, TiffBuilder::SHORT, {(unsigned)k.lens_maker});
  form.add(d, tag);
  return tb.build();
}

// A directory of a maker's file with one private tag.
std::vector<uint8_t> privateFile(const char* make, uint16_t tag, const Form& form) {
  TiffBuilder tb;
  Ifd& d = tb.addIfd();
  if (make[0]) d.addText(271, make);
  d.setImage(64, 48, 12, 1, 32803, std::vector<uint8_t>(64 * 48 * 12 / 8, 0x11));
  form.add(d, tag);
  return tb.build();
}

const uint16_t kPrivateTags[] = {0x0001, 0x000B, 0x001C, 0x001D, 0x001E, 0x0190, 0x7000, 0x7010,
                                 0x7200, 0x7201, 0x7221, 0x7250, 0x7303, 0x7310, 0x7313, 0x74C7,
                                 0x74C8, 0x827D, 0x8290, 0x85FF, 0x8602, 0x8603, 0x8606, 0xA010,
                                 0xB4C2, 0xB4C3, 0xB4C7, 0xC516, 0xC517, 0xC51A, 0xC51B, 0xC640,
                                 0xF006, 0xF00A, 0xF00C, 0xF00D, 0xF00E, 0xFD04, 0xFD09, 0xFE00,
                                 0xFE02};
const char* const kMakes[] = {"", "SONY", "FUJIFILM", "Hasselblad", "Leaf"};

// Every kParts-th case from `part` on, so that the shares run side by side.
constexpr size_t kParts = 4;

std::map<std::string, std::string> sweep(size_t part) {
  std::map<std::string, std::string> out;
  char key[96];
  size_t n = 0;
  for (uint16_t tag = 0x0002; tag <= 0x0121; ++tag)
    for (const Form& f : forms())
      if (n++ % kParts == part) {
        snprintf(key, sizeof key, "panasonic %04X %s", tag, f.name);
        out[key] = outcomeOf(panasonicFile(tag, f));
      }
  for (const PanasonicContext& k : kPanasonicContexts)
    for (uint16_t tag : kPanasonicBodyTags)
      for (const Form& f : forms())
        if (n++ % kParts == part) {
          snprintf(key, sizeof key, "panasonic %s %04X %s", k.name, tag, f.name);
          out[key] = outcomeOf(panasonicBodyFile(tag, f, k),
                               [&k](Corvid& c) { c.imgdata.lens.makernotes.camera_mount = k.mount; });
        }
  for (const char* make : kMakes)
    for (uint16_t tag : kPrivateTags)
      for (const Form& f : forms())
        if (n++ % kParts == part) {
          snprintf(key, sizeof key, "private %s %04X %s", make[0] ? make : "-", tag, f.name);
          out[key] = outcomeOf(privateFile(make, tag, f));
        }
  return out;
}

std::string referencePath() {
  return std::string(KMO_SOURCE_DIR) + "/tests/rawlib/core/private_tag_sweep_snapshots.txt";
}

class PrivateTagSweep : public ::testing::TestWithParam<size_t> {};

TEST_P(PrivateTagSweep, EveryTagInEveryFormReadsAsTheReferenceSays) {
  const std::map<std::string, std::string> now = sweep(GetParam());
  if (kmo::test::writeShareIfAsked("KMO_WRITE_PRIVATE_TAG_SWEEP", now, GetParam())) GTEST_SKIP() << "reference written";
  const std::map<std::string, std::string> ref = kmo::test::readOutcomeReference(referencePath());
  ASSERT_FALSE(ref.empty()) << "no reference at " << referencePath();
  kmo::test::expectOutcomesMatch(now, ref, 20);
}

// The body tags' own fields, beside the sweep: each lands in its field, in
// the settings that decide how it is read, and only there.
TEST(PrivateTagSweep, PanasonicBodyTagsLandInTheirFieldsInTheirSettings) {
  const Form shorts = forms()[2];  // 3, 500, 600, 4, 700, 800, 9, 1000
  const Form one = forms()[0];     // 300
  const Form big = forms()[1];     // 70000
  auto parsed = [](uint16_t tag, const Form& f, const PanasonicContext& k) {
    return std::make_unique<ParsedTiff>(panasonicBodyFile(tag, f, k), [&k](Corvid& c) {
      c.imgdata.lens.makernotes.camera_mount = k.mount;
    });
  };
  const PanasonicContext& plain = kPanasonicContexts[0];
  const PanasonicContext& lmount = kPanasonicContexts[1];
  const PanasonicContext& enc4 = kPanasonicContexts[2];
  const PanasonicContext& enc5 = kPanasonicContexts[3];
  EXPECT_EQ(parsed(0x1202, one, lmount)->c->imgdata.lens.makernotes.lens_id, 300u);
  EXPECT_NE(parsed(0x1202, one, plain)->c->imgdata.lens.makernotes.lens_id, 300u);
  EXPECT_EQ(parsed(0x1201, one, plain)->c->imgdata.makernotes.panasonic.lens_manufacturer, 300u & 0xFF);
  EXPECT_EQ(parsed(0x1203, one, plain)->c->imgdata.lens.focal_length_35mm, 300.f);
  EXPECT_EQ(parsed(0x1100, one, plain)->c->imgdata.makernotes.panasonic.focus_step_near, 300);
  EXPECT_EQ(parsed(0x1101, one, plain)->c->imgdata.makernotes.panasonic.focus_step_count, 300);
  EXPECT_EQ(parsed(0x1105, big, plain)->c->imgdata.makernotes.panasonic.zoom_position, 70000u);
  EXPECT_EQ(parsed(0x1001, big, plain)->c->imgdata.makernotes.panasonic.multishot, 70000u + 0xFFFF);
  {
    auto red = parsed(0x3420, one, plain), blue = parsed(0x3421, one, plain);
    const int(&r)[4] = red->c->imgdata.color.wb_presets[82];
    EXPECT_EQ(r[0], 300);
    EXPECT_EQ(r[1], 1024);
    EXPECT_EQ(r[3], 1024);
    EXPECT_EQ(blue->c->imgdata.color.wb_presets[82][2], 300);
    EXPECT_EQ(blue->c->imgdata.color.wb_presets[82][0], 0);
  }
  // The black-level matrix only for the newer encodings, scaled to 14 bits
  // and stored in its channel order.
  const float values[8] = {3, 500, 600, 4, 700, 800, 9, 1000};
  const int perm[8] = {3, 2, 1, 0, 7, 6, 5, 4};
  for (const PanasonicContext* k : {&enc4, &enc5}) {
    auto p = parsed(0x2009, shorts, *k);
    const corvid_panasonic_makernotes_t& pana = p->c->imgdata.makernotes.panasonic;
    EXPECT_EQ(pana.black_level_dim, 8) << k->name;
    const float scale = k->bits == 12 ? 4.f : 1.f;
    for (int i = 0; i < 8; i++) EXPECT_FLOAT_EQ(pana.black_level[perm[i]], values[i] / scale) << k->name << i;
  }
  EXPECT_EQ(parsed(0x2009, shorts, plain)->c->imgdata.makernotes.panasonic.black_level_dim, 0);
}

INSTANTIATE_TEST_SUITE_P(Shares, PrivateTagSweep, ::testing::Range<size_t>(0, kParts));

// Beside the sweep: the Sony crop pair of two longs lands in the crop of a
// Sony file only, and one long is not a pair.
TEST(PrivateTagSweep, SonyCropPairsOfTwoLongsOnlyInSonyFiles) {
  const Form* pair = nullptr;
  const Form* one = nullptr;
  for (const Form& f : forms()) {
    if (!strcmp(f.name, "longs 2")) pair = &f;
    if (!strcmp(f.name, "long")) one = &f;
  }
  ASSERT_TRUE(pair && one);
  // The crop a file without either tag leaves.
  const corvid_raw_inset_crop_t none = ParsedTiff(privateFile("SONY", 0xFFFE, *one)).c->imgdata.sizes.raw_inset_crops[0];
  struct Case {
    const char* make;
    uint16_t tag;
    const Form* form;
    unsigned short a, b;  // left and top, or width and height
  } cases[] = {{"SONY", 0x74C7, pair, 20, (unsigned short)70030}, {"SONY", 0x74C8, pair, 20, (unsigned short)70030},
               {"", 0x74C7, pair, none.left, none.top},           {"SONY", 0x74C7, one, none.left, none.top},
               {"", 0x74C8, pair, none.width, none.height},       {"SONY", 0x74C8, one, none.width, none.height}};
  for (const Case& k : cases) {
    ParsedTiff p(privateFile(k.make, k.tag, *k.form));
    const corvid_raw_inset_crop_t& crop = p.c->imgdata.sizes.raw_inset_crops[0];
    const bool corner = k.tag == 0x74C7;
    EXPECT_EQ(corner ? crop.left : crop.width, k.a) << k.make << " " << k.tag << " " << k.form->name;
    EXPECT_EQ(corner ? crop.top : crop.height, k.b) << k.make << " " << k.tag << " " << k.form->name;
  }
}

}  // namespace

}  // namespace rawlib_private_tag_sweep_test
