// The Sony body table, the enciphered tag blocks and the lens routines.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/makernotes/sony_tables.h"
#include "tests/support/rawlib/sony_writers.h"

namespace {

using kmo::test::sony_encipher_byte;

// Returns a reader set up for one body with no file behind it. The model and software strings must
// be written before setSonyBodyFeatures runs, because that call decides from them whether a
// firmware version is read and which shutter-count offset applies. Byte order 0x4949 is the TIFF
// mark for little-endian data. A test that assigns a new result to its pointer starts again from
// default fields.
std::unique_ptr<Corvid> body(unsigned long long id, const char* model = "ILCE-7",
                             const char* software = "") {
  auto c = std::make_unique<Corvid>();
  std::snprintf(c->imgdata.identity.model, sizeof c->imgdata.identity.model, "%s", model);
  std::snprintf(c->imgdata.identity.software, sizeof c->imgdata.identity.software, "%s", software);
  c->unpacker_data.byte_order = 0x4949;
  c->unpacker_data.camera_model_id = id;
  c->setSonyBodyFeatures(id);
  return c;
}

// Ten fixed values pin the start of the table, and 256 inputs giving 256 distinct outputs show
// that no two bytes share a result. Since 0 and 1 map to themselves, the block tests can store
// those two values without enciphering them.
TEST(SonySubstitution, IsABijectionThatBeginsAsTheFormatSays) {
  const unsigned char first[10] = {0, 1, 50, 177, 10, 14, 135, 40, 2, 204};
  for (int i = 0; i < 10; i++) EXPECT_EQ(sony_sub((unsigned char)i), first[i]) << i;
  std::set<int> seen;
  for (int b = 0; b < 256; b++) {
    seen.insert(sony_sub((unsigned char)b));
    // sony_sub must undo the test writer's sony_encipher_byte for every byte value. The block
    // tests build their input with that writer, so their results mean something only while this
    // round trip holds.
    EXPECT_EQ(sony_sub(sony_encipher_byte((uint8_t)b)), b);
  }
  EXPECT_EQ(seen.size(), 256u);
  EXPECT_EQ(sony_body_table_count, 101u);
}

TEST(SonyBody, TableRowsFixedLensCompactsAndUnknownIds) {
  auto c = body(2);
  EXPECT_EQ(c->imgdata.lens.makernotes.camera_format, 1);
  EXPECT_EQ(c->imgdata.lens.makernotes.camera_mount, 43);
  EXPECT_EQ(c->imgdata.lens.makernotes.lens_mount, 43);
  EXPECT_EQ(c->imgdata.makernotes.sony.camera_type, 1);
  EXPECT_EQ(c->imgdata.makernotes.sony.group9050, 0);

  c = body(358);
  // Bound after c has been replaced, since the reassignment destroys the earlier object. It stays
  // valid through the later setSonyBodyFeatures(999), which works on the same object.
  const corvid_sony_makernotes_t& S = c->imgdata.makernotes.sony;
  EXPECT_EQ(c->imgdata.lens.makernotes.camera_mount, 40);
  EXPECT_EQ(S.camera_type, 5);
  EXPECT_EQ(S.group2010, 9);
  EXPECT_EQ(S.real_iso_offset, 800);
  EXPECT_EQ(S.metering_mode_offset, 587);
  EXPECT_EQ(S.exposure_program_offset, 588);
  EXPECT_EQ(S.release_mode2_offset, 520);
  EXPECT_EQ(S.imageCount3_offset, 415);
  EXPECT_EQ(S.group9050, 2);
  // An ID missing from the table keeps the values before it and gets a group.
  c->setSonyBodyFeatures(999);
  // group2010 still holds the 9 that body 358 gave, while group9050 goes from 2 to 1 and cam_id
  // takes the new number.
  EXPECT_EQ(S.group2010, 9);
  EXPECT_EQ(S.group9050, 1);
  EXPECT_EQ(c->imgdata.lens.makernotes.cam_id, 999u);
}

TEST(SonyBody, PlaceholderModelsAndFirmwareVersions) {
  auto c = body(347, "NEX-00");
  // With the model ILCE-7 the same ID 347 is in group 2, so the placeholder name alone makes it
  // group 1 here.
  EXPECT_EQ(c->imgdata.makernotes.sony.group9050, 1);
  EXPECT_EQ(c->imgdata.makernotes.sony.imageCount3_offset, 0xFFFF);
  struct Case {
    const char* software;
    float version;
    unsigned offset;
  } cases[] = {{"ILCE-7 v1.10", 1.1f, 426}, {"ILCE-7 v2.00", 2.0f, 448}};
  for (const Case& k : cases) {
    c = body(306, "ILCE-7", k.software);
    // The expected text comes from the input itself: strchr finds the first 'v' and the version
    // starts one character later, so "ILCE-7 v1.10" must yield "1.10", which is then compared as
    // the number 1.1 too.
    EXPECT_STREQ(c->imgdata.makernotes.common.firmware, std::strchr(k.software, 'v') + 1);
    EXPECT_FLOAT_EQ(c->imgdata.makernotes.sony.firmware, k.version);
    EXPECT_EQ(c->imgdata.makernotes.sony.imageCount3_offset, k.offset);
  }
}

// The 0x9050 group of every listed body, and the firmware that moves the
// shutter count of the bodies whose count moved, at each version's edge;
// a placeholder model reads no firmware.
TEST(SonyBody, GroupsOfTheListedBodiesAndTheFirmwareEdges) {
  const struct {
    std::vector<unsigned> ids;
    int group;
  } groups[] = {
      {{347, 350, 354, 357, 358, 360, 362, 363, 371, 375, 376, 378, 379, 381, 382, 386, 387}, 2},
      {{383, 384, 385, 388, 390, 398}, 3},
      {{392, 393, 394, 396, 397}, 4},
  };
  for (const auto& g : groups)
    for (unsigned id : g.ids) EXPECT_EQ(body(id)->imgdata.makernotes.sony.group9050, g.group) << id;
  // These IDs sit beside the listed ones, such as 346 just under 347 and 389 between 388 and 390.
  // The check accepts group 0 as well as group 1.
  for (unsigned id : {346u, 389u, 391u, 395u, 399u}) EXPECT_LT(body(id)->imgdata.makernotes.sony.group9050, 2) << id;

  // Body 306 still has 426 at 1.19 and gets 448 at 1.20; body 312 waits for 2.00, so 1.99 still
  // gives 426. Bodies 318 and 340 use 416 and 438. In each pair the later firmware moves the count
  // by 22 bytes.
  const struct {
    unsigned id;
    const char* software;
    unsigned offset;
  } firmware[] = {{306, "ILCE-7 v1.19", 426}, {306, "ILCE-7 v1.20", 448}, {311, "ILCE-7R v1.10", 426},
                  {311, "ILCE-7R v1.20", 448}, {312, "ILCE-7S v1.99", 426}, {312, "ILCE-7S v2.00", 448},
                  {318, "ILCE-7SM2 v1.10", 416}, {318, "ILCE-7SM2 v1.20", 438}, {340, "ILCE-7RM2 v1.10", 416},
                  {340, "ILCE-7RM2 v1.20", 438}};
  for (const auto& k : firmware) {
    SCOPED_TRACE(k.software);
    EXPECT_EQ(body(k.id, "ILCE-7", k.software)->imgdata.makernotes.sony.imageCount3_offset, k.offset);
  }
  for (const char* model : {"MODEL-NAME", "DSLR-A000", "SLT-A00", "NEX-00"}) {
    // Body 306 with this version and the model ILCE-7 does yield firmware 2.00 in the test above,
    // so an empty string here is due to the model name.
    auto c = body(306, model, "ILCE-7 v2.00");
    EXPECT_STREQ(c->imgdata.makernotes.common.firmware, "") << model;
  }
}

TEST(SonyBlocks, AspectApertureAndMicroAdjustment) {
  // Byte 8 deciphers to 2, the code for 1500. Byte 2 deciphers to 50, which is not a known code,
  // so the number itself is stored.
  for (auto raw : {std::pair<uint8_t, float>{8, 1500.f}, {2, 50.f}}) {
    auto c = body(358);  // group 9: the aspect byte at 6284
    std::vector<uint8_t> b(6300, 0);
    b[6284] = raw.first;
    c->process_Sony_0x2010(b.data(), (unsigned)b.size());
    EXPECT_EQ(c->imgdata.makernotes.sony.aspect_ratio, raw.second);
  }
  auto c = body(256);  // an A-mount DSLR
  // Type and group are overwritten after body() has run, so that the aperture path of
  // process_Sony_0x9050 is taken whatever the table gives for ID 256. Two bytes are the least that
  // path accepts.
  c->imgdata.makernotes.sony.camera_type = 4;
  c->imgdata.makernotes.sony.group9050 = 1;
  std::vector<uint8_t> b(2, sony_encipher_byte(48));
  c->process_Sony_0x9050(b.data(), 2, 256);
  EXPECT_FLOAT_EQ(c->imgdata.lens.makernotes.max_ap_cur_focal, 5.5f);

  c = body(300);  // no: type 1 bodies only; 300 is an E-mount ILCE
  c->imgdata.makernotes.sony.camera_type = 6;
  // 81 bytes just reach byte 80, the micro adjustment. It is zero here, which stands for no
  // adjustment: the value must become 127 and the on flag must stay as it was, hence the copy
  // taken before the call.
  std::vector<uint8_t> af(81, 0);
  af[2] = sony_encipher_byte(6);
  const signed char on = c->imgdata.makernotes.sony.afMicroAdjOn;
  c->process_Sony_0x940e(af.data(), 81, 300);
  EXPECT_EQ(c->imgdata.makernotes.sony.afMicroAdjValue, 127);
  EXPECT_EQ(c->imgdata.makernotes.sony.afMicroAdjOn, on);
  EXPECT_EQ(c->imgdata.makernotes.common.afcount, 1);
}

// The battery temperature is the second byte of tag 0x0116 for the bodies
// that name it there, the third byte for the later ones, and other bodies
// keep what they had.
TEST(SonyBlocks, BatteryTemperatureByteFollowsTheBody) {
  // (212 - 32) * 5 / 9 is 100 and (122 - 32) * 5 / 9 is 50, so the expected number tells which of
  // the two bytes was read.
  const struct {
    unsigned long long id;
    float celsius;  // 0: not read
  } cases[] = {{257, 100.f}, {262, 100.f}, {269, 100.f}, {270, 100.f}, {273, 50.f}, {300, 50.f},
               {256, 0.f},   {258, 0.f},   {263, 0.f},   {271, 0.f},   {272, 0.f}};
  for (const auto& t : cases) {
    auto c = body(t.id);
    float& temperature = c->imgdata.makernotes.common.battery_temperature;
    // A marker that neither byte can produce. Rows with celsius 0 expect to find it unchanged
    // after the call.
    temperature = -1.f;
    std::vector<uint8_t> b = {0, 212, 122};  // 100 and 50 degrees Celsius in Fahrenheit
    c->process_Sony_0x0116(b.data(), (unsigned)b.size(), t.id);
    EXPECT_FLOAT_EQ(temperature, t.celsius ? t.celsius : -1.f) << t.id;
  }
}

TEST(SonyLens, FeaturesAndLensTypes) {
  auto c = body(2);
  corvid_makernotes_lens_t& L = c->imgdata.lens.makernotes;
  // The mount has to be set before the call, because the parser looks at it to decide whether to
  // build the names. An accepted call replaces both strings and adds nothing to the old ones: the
  // second call leaves no trace of "SSM".
  L.lens_mount = 40;
  c->parseSonyLensFeatures(0x03, 0x09);
  EXPECT_STREQ(L.lens_features_pre, "E");
  EXPECT_STREQ(L.lens_features_suf, "G SSM");
  c->parseSonyLensFeatures(0x4A, 0x6A);  // PZ, G, Macro, SAM, II; FE
  EXPECT_STREQ(L.lens_features_pre, "FE PZ");
  EXPECT_STREQ(L.lens_features_suf, "G Macro SAM II");
  L.lens_mount = 39;
  c->parseSonyLensFeatures(0x01, 0x01);
  EXPECT_STREQ(L.lens_features_pre, "FE PZ");  // a lens on an adapter: unchanged

  c = body(2);
  // The arguments are the high and the low byte, here 0xC535. In the MC-11 range the lens ID is
  // kept whole and the adapter is recorded as 0x4900.
  c->parseSonyLensType2(0xC5, 0x35);
  EXPECT_EQ(c->imgdata.lens.makernotes.lens_id, 0xC535u);
  EXPECT_STREQ(c->imgdata.lens.makernotes.adapter, "MC-11");
  c->parseSonyLensType2(0, 44);  // an adapter code after the MC-11: ignored
  EXPECT_EQ(c->imgdata.lens.makernotes.adapter_id, 0x4900u);
  c = body(2);
  // 0xEF10 is in the E adapter range, so the lens ID is what remains after taking off 0xEF00, here
  // 0x10.
  c->parseSonyLensType2(0xEF, 0x10);
  EXPECT_EQ(c->imgdata.lens.makernotes.lens_id, 0x10u);
  EXPECT_EQ(c->imgdata.lens.makernotes.lens_mount, 5);
}

// The second lens type: above 255 a lens ID (the MC-11 range and the E
// adapter range at their edges), up to 255 an adapter code that tells the
// mount of the lens behind it.
TEST(SonyLens, SecondLensTypeAtTheEdgesOfItsRanges) {
  struct Case {
    unsigned v;
    unsigned long long id;
    unsigned adapter_id;
    unsigned mount;
    const char* adapter;
  };
  // The starting lens ID. A row that expects it says that the value was taken as an adapter code
  // and the ID was not written.
  const unsigned long long none = ~0ULL;
  // 0xC531 to 0xC543 keep their ID and name the MC-11. 0xEF01 to 0xFEFF, and 0xFFFE, lose 0xEF00:
  // 0xFEFF gives 0x0FFF and 0xFFFE gives 0x10FE, while 0xFF00 and 0xFFFF stay whole. Of the small
  // codes, 1 and 7 lead to mount 25, 44 and 239 to mount 5, and 4, 240 and 255 leave the mount at
  // 7.
  const Case cases[] = {
      {0x0100, 0x0100, 0, 7, ""},           {0x00FF, none, 0xFF, 7, ""},
      {0xC530, 0xC530, 0, 7, ""},           {0xC531, 0xC531, 0x4900, 7, "MC-11"},
      {0xC543, 0xC543, 0x4900, 7, "MC-11"}, {0xC544, 0xC544, 0, 7, ""},
      {0xEF00, 0xEF00, 0, 7, ""},           {0xEF01, 1, 0xEF00, 5, ""},
      {0xFEFF, 0x0FFF, 0xEF00, 5, ""},      {0xFF00, 0xFF00, 0, 7, ""},
      {0xFFFE, 0x10FE, 0xEF00, 5, ""},      {0xFFFF, 0xFFFF, 0, 7, ""},
      {1, none, 1, 25, ""},                 {7, none, 7, 25, ""},
      {4, none, 4, 7, ""},                  {44, none, 44, 5, ""},
      {239, none, 239, 5, ""},              {240, none, 240, 7, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << k.v);
    auto c = body(2);
    corvid_makernotes_lens_t& L = c->imgdata.lens.makernotes;
    L.lens_id = none;
    L.lens_mount = 7;
    // Must be 0 before the call, since a small code is ignored once an adapter has been recorded.
    L.adapter_id = 0;
    c->parseSonyLensType2((unsigned char)(k.v >> 8), (unsigned char)k.v);
    EXPECT_EQ(L.lens_id, k.id);
    EXPECT_EQ(L.adapter_id, k.adapter_id);
    EXPECT_EQ(L.lens_mount, k.mount);
    EXPECT_STREQ(L.adapter, k.adapter);
  }
}

// Block 0x940C names an adapter by its code even after the lens type named
// another adapter.
TEST(SonyLens, Block940cAdapterCodeReplacesAnEarlierAdapter) {
  // Codes 44 and 239 replace the recorded 0xEF00, which parseSonyLensType2 would not do after an
  // adapter; code 45 leaves it.
  for (unsigned code : {44u, 239u, 45u}) {
    SCOPED_TRACE(code);
    auto c = body(358);
    corvid_makernotes_lens_t& L = c->imgdata.lens.makernotes;
    L.lens_mount = 5;
    L.adapter_id = 0xEF00;
    std::vector<uint8_t> b(11, sony_encipher_byte(0));
    b[9] = sony_encipher_byte((uint8_t)code);
    c->process_Sony_0x940c(b.data(), (unsigned)b.size());
    EXPECT_EQ(L.adapter_id, code == 45 ? 0xEF00u : code);
  }
}

// Bytes 265 and 266 of block 0x9050 give the lens type of an A-mount body
// as tag 0x010C does, but a lens on no adapter leaves the mount alone.
TEST(SonyLens, LensTypeOfBlock9050) {
  // Values from 0x4901 to 0x5900 lose 0x4900 and move the mount to 39, so 0x5900 gives 0x1000.
  // 0x4900 and 0x5901 lie just outside and are stored whole with the mount still at its starting
  // 7.
  struct Case {
    unsigned v;
    unsigned long long id;
    unsigned mount;
    const char* adapter;
  } cases[] = {{0x4903, 3, 39, "MC-11"}, {0xEF05, 5, 5, ""}, {0xFF00, 0xFF00, 7, ""}, {0x0123, 0x0123, 7, ""},
               {0x4900, 0x4900, 7, ""}, {0x4901, 1, 39, "MC-11"}, {0x5900, 0x1000, 39, "MC-11"},
               {0x5901, 0x5901, 7, ""}, {0xEF00, 0xEF00, 7, ""}, {0xEF01, 1, 5, ""},
               {0xFFFE, 0x10FE, 5, ""}, {0xFFFF, 0xFFFF, 7, ""}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << k.v);
    auto c = body(256);  // an A-mount DSLR
    corvid_makernotes_lens_t& L = c->imgdata.lens.makernotes;
    ASSERT_EQ(L.camera_mount, 25);
    c->imgdata.makernotes.sony.camera_type = 4;
    c->imgdata.makernotes.sony.group9050 = 1;
    L.lens_id = ~0ULL;
    L.lens_mount = 7;
    std::vector<uint8_t> b(300, 0);
    // The low byte comes first: 0x4903 is stored as 0x03 at 265 and 0x49 at 266, each enciphered
    // on its own.
    b[265] = sony_encipher_byte(k.v & 0xFF);
    b[266] = sony_encipher_byte(k.v >> 8);
    c->process_Sony_0x9050(b.data(), (unsigned)b.size(), 256);
    EXPECT_EQ(L.lens_id, k.id);
    EXPECT_EQ(L.lens_mount, k.mount);
    EXPECT_STREQ(L.adapter, k.adapter);
  }
}

// The records the block routines write, as bytes.
std::vector<uint8_t> records(const Corvid& c) {
  // Copying whole structures lets a test notice a write to any of their fields without naming it.
  // A field outside these three is not seen.
  std::vector<uint8_t> out;
  auto add = [&](const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n);
  };
  add(&c.imgdata.makernotes, sizeof c.imgdata.makernotes);
  add(&c.imgdata.lens, sizeof c.imgdata.lens);
  add(&c.imgdata.shooting, sizeof c.imgdata.shooting);
  return out;
}

// Every block routine sets nothing when its block is one byte shorter than
// the guard it needs, and something at the guard.
TEST(SonyBlocks, OneByteUnderTheGuardSetsNothing) {
  // fill writes a block that must change at least one recorded field once the length reaches
  // guard; call passes n on as the block's length.
  struct Case {
    const char* what;
    unsigned long long id;
    int type;  // camera type forced after the body's (0: the body's); 4 also sets 0x9050 group 1
    unsigned guard;
    std::function<void(std::vector<uint8_t>&)> fill;
    std::function<void(Corvid&, std::vector<uint8_t>&, unsigned)> call;
  } cases[] = {
      {"0x0116 early", 257, 0, 2, [](std::vector<uint8_t>& b) { b[1] = 100; },
       [](Corvid& c, std::vector<uint8_t>& b, unsigned n) { c.process_Sony_0x0116(b.data(), n, 257); }},
      {"0x0116 late", 280, 0, 3, [](std::vector<uint8_t>& b) { b[2] = 100; },
       [](Corvid& c, std::vector<uint8_t>& b, unsigned n) { c.process_Sony_0x0116(b.data(), n, 280); }},
      {"0x2010 drive", 358, 0, 521, [](std::vector<uint8_t>& b) { b[520] = 2; },
       [](Corvid& c, std::vector<uint8_t>& b, unsigned n) { c.process_Sony_0x2010(b.data(), n); }},
      {"0x9050 apertures", 256, 4, 2, [](std::vector<uint8_t>& b) { b[0] = b[1] = sony_encipher_byte(48); },
       [](Corvid& c, std::vector<uint8_t>& b, unsigned n) { c.process_Sony_0x9050(b.data(), n, 256); }},
      {"0x9400 v12", 358, 0, 31, [](std::vector<uint8_t>& b) { b[0] = 0x23; },
       [](Corvid& c, std::vector<uint8_t>& b, unsigned n) { c.process_Sony_0x9400(b.data(), n, 358); }},
      {"0x9400 v10", 358, 0, 35, [](std::vector<uint8_t>& b) { b[0] = 0x0A; },
       [](Corvid& c, std::vector<uint8_t>& b, unsigned n) { c.process_Sony_0x9400(b.data(), n, 358); }},
      {"0x9402", 358, 0, 23, [](std::vector<uint8_t>& b) { b[2] = 0xFF, b[4] = 9; },
       [](Corvid& c, std::vector<uint8_t>& b, unsigned n) { c.process_Sony_0x9402(b.data(), n); }},
      {"0x9403", 358, 0, 6, [](std::vector<uint8_t>& b) { b[4] = 1, b[5] = 9; },
       [](Corvid& c, std::vector<uint8_t>& b, unsigned n) { c.process_Sony_0x9403(b.data(), n); }},
      {"0x9406", 358, 0, 6, [](std::vector<uint8_t>& b) { b[0] = 1, b[2] = 8, b[5] = 9; },
       [](Corvid& c, std::vector<uint8_t>& b, unsigned n) { c.process_Sony_0x9406(b.data(), n); }},
      {"0x940C", 358, 0, 11, [](std::vector<uint8_t>& b) { b[8] = b[9] = 1; },
       [](Corvid& c, std::vector<uint8_t>& b, unsigned n) { c.process_Sony_0x940c(b.data(), n); }},
      {"0x940E", 358, 6, 3, [](std::vector<uint8_t>& b) { b[2] = 9; },
       [](Corvid& c, std::vector<uint8_t>& b, unsigned n) { c.process_Sony_0x940e(b.data(), n, 358); }},
  };
  for (const Case& k : cases) {
    for (unsigned n : {k.guard - 1, k.guard}) {
      auto c = body(k.id);
      if (k.type) c->imgdata.makernotes.sony.camera_type = (unsigned short)k.type;
      if (k.type == 4) c->imgdata.makernotes.sony.group9050 = 1;
      std::vector<uint8_t> b(n, 0);
      // Filled at one byte more than the guard, so that fill may write to every index it needs,
      // then cut to n. The short run therefore gets a vector that really ends early.
      std::vector<uint8_t> full(k.guard + 1, 0);
      k.fill(full);
      std::copy(full.begin(), full.begin() + n, b.begin());
      // Taken after the type and group are forced, so that only what the routine writes counts as
      // a difference.
      const std::vector<uint8_t> before = records(*c);
      k.call(*c, b, n);
      const bool same = before == records(*c);
      EXPECT_EQ(same, n < k.guard) << k.what << " at " << n;
    }
  }
}

}  // namespace
