/*
 * Checks how Corvid reads Phase One data, mostly from small IIQ files built in memory. A test
 * lists directory entries, iiq() lays them out as bytes with their payloads, and parse() hands the
 * bytes to a Parsed fixture and reads them from offset 0; the test then inspects the records of
 * that fixture's Corvid. Results stay in the Corvid, so the parsing tests make a new Parsed for
 * each case. The body table and setPhaseOneFeatures are checked without a file, and the last test
 * reads the start of a real sample.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/makernotes/phase_one_tables.h"
#include "tests/support/rawlib/loader_fixture.h"
#include "tests/support/rawlib/phase_one_writers.h"
#include "tests/support/samples.h"

namespace {

using kmo::test::ByteSink;
using kmo::test::LoaderFixture;

// ---- body table ----

TEST(PhaseOneBodies, TableHas138DistinctRows) {
  // A wrong count ends the test here, because the loop below uses the same count as its bound.
  ASSERT_EQ(corvid_phase_one_body_count, 138);
  // Comparing neighbours with a strict less-than proves two things at once: the ids ascend, and no
  // id occurs twice.
  for (int i = 1; i < corvid_phase_one_body_count; i++)
    EXPECT_LT(corvid_phase_one_bodies[i - 1].id, corvid_phase_one_bodies[i].id);
}

// The three calls share one Corvid and depend on their order: the first must leave the body empty
// so that the second can fill it, and the third needs a body already set.
TEST(PhaseOneBodies, FixedLensBodyAbsentIdAndSecondCall) {
  Corvid c(2);
  c.recycle();
  corvid_makernotes_lens_t& L = c.imgdata.lens.makernotes;
  // An id without a row is still recorded in cam_id, while the body text stays empty and the mount
  // stays 0.
  c.setPhaseOneFeatures(9);
  EXPECT_EQ(L.cam_id, 9u);
  EXPECT_STREQ(L.body, "");
  EXPECT_EQ(L.camera_mount, 0);

  // With a fixed lens the mount is given to both sides, so camera_mount and lens_mount are both
  // 30.
  c.setPhaseOneFeatures(364);
  EXPECT_STREQ(L.body, "Phase One iXM-RS150F");
  EXPECT_EQ(L.camera_format, 11);
  EXPECT_EQ(L.camera_mount, 30);
  EXPECT_EQ(L.lens_mount, 30);
  EXPECT_EQ(L.focal_type, 1);

  c.setPhaseOneFeatures(16);  // "Hasselblad V" would change the body
  EXPECT_EQ(L.cam_id, 16u);
  EXPECT_STREQ(L.body, "Phase One iXM-RS150F");
  EXPECT_EQ(L.camera_mount, 30);
}

// ---- IIQ metadata ----

struct Entry {
  // data is written as it stands when payload is empty and the tag is not 0x110. count is not
  // always a number of elements: for tag 0x10F it carries the size of the image data, and data its
  // offset.
  uint32_t tag, type, count, data;
  std::vector<uint8_t> payload;  // stored after the directory; data = its offset
};

// An IIQ file: header at 0, the directory, then the payloads; the
// calibration block (if any) is appended and tag 0x110 points at it.
std::vector<uint8_t> iiq(bool little, std::vector<Entry> entries, const std::vector<uint8_t>& calibration = {}) {
  ByteSink f(little);
  // The byte order mark is four equal letters here; the calibration block has a mark of its own
  // with two.
  f.text(little ? "IIII" : "MMMM", 4);
  f.u32(0x52617700 | 1);
  // Offset of the directory, counted from the start of the IIQ. The padding that follows fills
  // bytes 12 to 15 so that the directory really begins there.
  f.u32(16);
  f.pad_to(16);
  // This has to come before the entry count is written and payload_at is computed, since the extra
  // entry lengthens the directory by 16 bytes. Its data of 0 is replaced by calib_at below.
  if (!calibration.empty()) entries.push_back({0x110, 4, (uint32_t)calibration.size(), 0, {}});
  f.u32((uint32_t)entries.size());
  f.u32(0);
  // 16 bytes of header, 8 for the count and the zero word, then 16 per entry: with three entries
  // the payloads start at 16 + 8 + 48 = 72.
  size_t payload_at = 16 + 8 + 16 * entries.size();
  std::vector<uint32_t> offsets;
  // One offset is stored per entry, with or without a payload, so that offsets[i] belongs to
  // entries[i]. An empty payload adds nothing to payload_at.
  for (const Entry& e : entries) {
    offsets.push_back((uint32_t)payload_at);
    payload_at += e.payload.size();
  }
  // After the loop payload_at is the end of the last payload, which is where the calibration block
  // gets appended.
  const size_t calib_at = payload_at;
  for (size_t i = 0; i < entries.size(); i++) {
    const Entry& e = entries[i];
    f.u32(e.tag);
    f.u32(e.type);
    f.u32(e.count);
    f.u32(e.tag == 0x110 ? (uint32_t)calib_at : e.payload.empty() ? e.data : offsets[i]);
  }
  // Payloads must follow in entry order and without padding, or the offsets already written would
  // point elsewhere.
  for (const Entry& e : entries) f.bytes.insert(f.bytes.end(), e.payload.begin(), e.payload.end());
  f.bytes.insert(f.bytes.end(), calibration.begin(), calibration.end());
  return f.bytes;
}

// Pads with zeros or cuts to exactly size bytes. "LIA12345" in 64 bytes is 8 letters and 56 zeros;
// a text of size bytes or more gets no closing zero.
std::vector<uint8_t> text_payload(const std::string& s, size_t size) {
  std::vector<uint8_t> v(size, 0);
  std::memcpy(v.data(), s.data(), std::min(s.size(), size));
  return v;
}

// Copies the bit pattern instead of converting the number, so a float can travel as a 32-bit word
// and get the file's byte order from the sink: 5.0f becomes 0x40A00000, not 5.
uint32_t float_bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

// c() returns a reference into the fixture, so a Parsed has to outlive the references a test takes
// from it.
struct Parsed {
  LoaderFixture fx;
  Corvid& c() { return fx.corvid(); }
};

// The bytes are given to the fixture before it is attached. The IIQ is taken to start at byte 0; a
// test with bytes in front of it calls parse_phase_one itself.
void parse(Parsed& p, const std::vector<uint8_t>& file) {
  p.fx.file(file);
  p.fx.attach();
  p.c().parse_phase_one(0);
}

// An IIQ that starts inside a larger file: the offsets its entries give
// (the strip table, the black columns and rows) count from its start.
TEST(ParsePhaseOne, OffsetsCountFromTheStartOfTheIiq) {
  // A lead of 0 alone could not tell the two origins apart; with 4096 the strip table must be at
  // 7096, not 3000. The body is just 72 bytes long, so these offsets point beyond it and the test
  // compares recorded positions, not data read there.
  for (long long lead : {0LL, 4096LL}) {
    SCOPED_TRACE(lead);
    std::vector<uint8_t> file(size_t(lead), 0x5A);
    const std::vector<uint8_t> body = iiq(true, {{0x21C, 4, 1, 3000, {}}, {0x223, 4, 1, 2000, {}}, {0x225, 4, 1, 1000, {}}});
    file.insert(file.end(), body.begin(), body.end());
    Parsed p;
    p.fx.file(file);
    p.fx.attach();
    p.c().parse_phase_one(lead);
    const Corvid& c = p.c();
    EXPECT_EQ(c.unpacker_data.strip_table_offset, lead + 3000);
    EXPECT_EQ(c.imgdata.color.phase_one_data.black_col, lead + 2000);
    EXPECT_EQ(c.imgdata.color.phase_one_data.black_row, lead + 1000);
  }
}

TEST(ParsePhaseOne, SizesFormatLoaderAndCameraTextInBothByteOrders) {
  for (bool little : {true, false}) {
    Parsed p;
    parse(p, iiq(little, {{0x108, 4, 1, 120, {}},
                          {0x109, 4, 1, 4128, {}},
                          {0x10A, 4, 1, 8, {}},
                          {0x10E, 4, 1, 6, {}},
                          {0x10F, 4, 500, 64, {}},
                          {0x21C, 4, 1, 32, {}},
                          {0x21D, 4, 1, 256, {}},
                          {0x301, 2, 255, 0, text_payload("Q-M camera, more", 255)},
                          {0x401, 4, 1, float_bits(5.0f), {}},
                          {0x416, 4, 1, float_bits(1200.f), {}},
                          {0x414, 4, 1, float_bits(6.0f), {}},
                          {0x415, 4, 1, float_bits(2.9708536f), {}}}));
    SCOPED_TRACE(little);
    const Corvid& c = p.c();
    EXPECT_EQ(c.unpacker_data.byte_order, little ? 0x4949 : 0x4D4D);
    EXPECT_EQ(c.imgdata.sizes.raw_width, 120);
    EXPECT_EQ(c.imgdata.sizes.raw_height, 4128);
    EXPECT_EQ(c.imgdata.sizes.left_margin, 8);
    EXPECT_EQ(c.unpacker_data.data_offset, 64);
    // Tag 0x10F fills two fields: its data is the offset 64 and its count the size 500.
    EXPECT_EQ(c.unpacker_data.data_size, 500);
    EXPECT_EQ(c.unpacker_data.strip_table_offset, 32);
    EXPECT_EQ(c.imgdata.color.phase_one_data.t_black, 256);
    EXPECT_EQ(c.loader_id(), corvid_loader_id::phase_one_s);
    EXPECT_STREQ(c.imgdata.identity.make, "Phase One");
    // The model is the part of the text before the dash, and the M after the dash selects the
    // Mamiya body, its mount and format.
    EXPECT_STREQ(c.imgdata.identity.model, "Q");
    EXPECT_STREQ(c.imgdata.lens.makernotes.body, "Mamiya 645");
    EXPECT_EQ(c.imgdata.lens.makernotes.camera_mount, 24);
    EXPECT_EQ(c.imgdata.lens.makernotes.camera_format, 11);
    // Apertures are stored as exponents and become f-numbers as 2^(v/2): 5.0 gives 5.657,
    // 2.9708536 gives 2.8 and 6.0 gives 8.0. The power is rounded, hence the tolerance.
    EXPECT_NEAR(c.imgdata.lens.makernotes.cur_ap, 5.657f, 0.001f);
    // With 1200 stored under tag 0x416, the minimum focal length is expected to read 0, not 1200.
    EXPECT_EQ(c.imgdata.lens.makernotes.min_focal, 0.f);
    EXPECT_NEAR(c.imgdata.lens.makernotes.max_ap_cur_focal, 2.8f, 0.001f);
    EXPECT_NEAR(c.imgdata.lens.makernotes.min_ap_cur_focal, 8.0f, 0.001f);
    EXPECT_EQ(c.imgdata.color.maximum, 65535u);
  }
}

// Tag 0x107 gives the red, green and blue multipliers, in either byte
// order; what follows them in the file is not a fourth one.
TEST(ParsePhaseOne, MultipliersAreTheThreeFloatsOfTheirEntry) {
  for (bool little : {true, false}) {
    SCOPED_TRACE(little);
    // iiq() copies payloads unchanged, so this sink must use the same byte order as the file.
    ByteSink v(little);
    for (float f : {1.5f, 1.0f, 2.25f, 7.0f}) v.u32(float_bits(f));
    Parsed p;
    // The count says 3 although the payload holds four floats; if the 7.0 were read as well, it
    // would show up in the fourth multiplier, expected to be 0.
    parse(p, iiq(little, {{0x107, 11, 3, 0, v.bytes}}));
    const float* wb = p.c().imgdata.color.camera_multipliers;
    EXPECT_EQ(std::vector<float>(wb, wb + 4), (std::vector<float>{1.5f, 1.0f, 2.25f, 0.f}));
  }
}

// Tags 0x210 and 0x211 each give one sensor temperature and leave the other.
// The body (0x410) and lens (0x412) texts: as long as their entry less the
// last byte, cut to their field, and empty when they start with a 0xFF byte
// (a 0xFF further on is kept).
TEST(ParsePhaseOne, BodyAndLensTextsAreCutToTheirFieldsAndEmptyWhenUnset) {
  // Longer than both limits tested below, so the field decides the length (63 or 127 characters)
  // and not the entry, which would allow 199.
  const std::string long_text(200, 'L');
  struct Case {
    const char* what;
    uint32_t tag;
    std::string text;
    std::string want;
  };
  // The explicit lengths keep the closing zero inside the string: "Mamiya 645DF" is 12 letters, 13
  // with the zero. The literal after \xFF is split because a, b and c are hex digits and would
  // otherwise join the escape.
  const Case cases[] = {
      {"body", 0x410, std::string("Mamiya 645DF\0", 13), "Mamiya 645DF"},
      {"lens", 0x412, std::string("Schneider 80mm LS\0", 18), "Schneider 80mm LS"},
      {"body longer than its field", 0x410, long_text, long_text.substr(0, 63)},
      {"lens longer than its field", 0x412, long_text, long_text.substr(0, 127)},
      {"body unset", 0x410, std::string("\xFF" "abc\0", 5), ""},
      {"lens unset", 0x412, std::string("\xFF" "abc\0", 5), ""},
      {"lens with 0xFF after its first byte", 0x412, std::string("A\xFF\0", 3), "A\xFF"},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    std::vector<uint8_t> payload(t.text.begin(), t.text.end());
    // A reader that ran past the entry's count would pick up a Z and fail the comparison. The
    // count passed below is therefore the size of the text, not of the payload.
    payload.resize(payload.size() + 16, 'Z');  // bytes beyond the entry
    Parsed p;
    parse(p, iiq(true, {{t.tag, 2, (uint32_t)t.text.size(), 0, payload}}));
    const corvid_makernotes_lens_t& L = p.c().imgdata.lens.makernotes;
    EXPECT_EQ(std::string(t.tag == 0x410 ? L.body : L.lens), t.want);
    EXPECT_STREQ(t.tag == 0x410 ? L.lens : L.body, "");
  }
}

TEST(ParsePhaseOne, EachSensorTemperatureTagGivesItsOwnTemperature) {
  Parsed fresh;
  // An empty directory shows what both fields hold when no tag sets them, so the test doesn't have
  // to assume a particular unset value.
  parse(fresh, iiq(true, {}));
  const float unset1 = fresh.c().imgdata.makernotes.common.sensor_temperature;
  const float unset2 = fresh.c().imgdata.makernotes.common.sensor_temperature2;
  Parsed first;
  parse(first, iiq(true, {{0x210, 4, 1, float_bits(31.5f), {}}}));
  EXPECT_FLOAT_EQ(first.c().imgdata.makernotes.common.sensor_temperature, 31.5f);
  // Tag 0x210 is also kept in the Phase One colour data, next to the common sensor temperature.
  EXPECT_FLOAT_EQ(first.c().imgdata.color.phase_one_data.tag_210, 31.5f);
  EXPECT_FLOAT_EQ(first.c().imgdata.makernotes.common.sensor_temperature2, unset2);
  Parsed second;
  parse(second, iiq(true, {{0x211, 4, 1, float_bits(28.25f), {}}}));
  EXPECT_FLOAT_EQ(second.c().imgdata.makernotes.common.sensor_temperature2, 28.25f);
  EXPECT_FLOAT_EQ(second.c().imgdata.makernotes.common.sensor_temperature, unset1);
}

// The back's system text names the body it sits on by the letter after its
// dash: the body, its mount and the medium format; another letter names none.
TEST(ParsePhaseOne, TheSystemTextNamesTheBodyItsMountAndFormat) {
  struct Case {
    const char* text;
    const char* model;
    const char* body;
    unsigned short mount, format;
  } cases[] = {
      {"P45+-M camera", "P45+", "Mamiya 645", 24, 11},
      {"P45+-H camera", "P45+", "Hasselblad H1/H2", 14, 11},
      {"P45+-C camera", "P45+", "Contax 645AF", 8, 11},
      {"P45+-X camera", "P45+", "", 0, 0},
      {"IQ180, more", "IQ180", "", 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    Parsed p;
    // The height 4128 would name the model "H 20" if the text gave none, so expecting "P45+" also
    // shows that the text takes precedence. In "IQ180, more" there is no dash and the comma ends
    // the model.
    parse(p, iiq(true, {{0x108, 4, 1, 120, {}},
                        {0x109, 4, 1, 4128, {}},
                        {0x301, 2, 255, 0, text_payload(k.text, 255)}}));
    const Corvid& c = p.c();
    EXPECT_STREQ(c.imgdata.identity.model, k.model);
    EXPECT_STREQ(c.imgdata.lens.makernotes.body, k.body);
    EXPECT_EQ(c.imgdata.lens.makernotes.camera_mount, k.mount);
    EXPECT_EQ(c.imgdata.lens.makernotes.camera_format, k.format);
  }
}

TEST(ParsePhaseOne, SerialsNameTheCameraAndModelFallsBackToTheHeight) {
  struct Case {
    const char* serial;
    long long id;
    const char* body;
  } cases[] = {{"LIA12345", 320, "Universal"}, {"IB000001", 225, ""}, {"Ia000001", 224, ""}};
  for (const Case& k : cases) {
    Parsed p;
    // No system text is given, so the height 5488 supplies the model "H 25". The id and, where the
    // id has one, the body come from the leading letters of the serial.
    parse(p, iiq(true, {{0x109, 4, 1, 5488, {}}, {0x10E, 4, 1, 3, {}}, {0x102, 2, 64, 0, text_payload(k.serial, 64)}}));
    EXPECT_EQ((long long)p.c().unpacker_data.camera_model_id, k.id) << k.serial;
    EXPECT_STREQ(p.c().imgdata.lens.makernotes.body, k.body);
    EXPECT_STREQ(p.c().imgdata.shooting.body_serial, k.serial);
    EXPECT_STREQ(p.c().imgdata.identity.model, "H 25");
    EXPECT_EQ(p.c().loader_id(), corvid_loader_id::phase_one_c);
  }
}

// Without a model of its own, the model is named by the raw height (every
// height the table knows, and one it does not); the loader follows the
// format: 6 the sensor strips, 3 to 5 the compressed rows, below 3 the
// plain ones.
TEST(ParsePhaseOne, ModelByTheRawHeightAndLoaderByTheFormat) {
  // 5489 is one more than a known height and must give an empty model: heights are matched
  // exactly, not by range.
  const struct {
    long long height;
    const char* model;
  } heights[] = {{2060, "LightPhase"}, {2682, "H 10"}, {4128, "H 20"}, {5488, "H 25"}, {5489, ""}};
  for (const auto& h : heights) {
    Parsed p;
    parse(p, iiq(true, {{0x109, 4, 1, h.height, {}}, {0x10E, 4, 1, 3, {}}, {0x102, 2, 64, 0, text_payload("LIA12345", 64)}}));
    EXPECT_STREQ(p.c().imgdata.identity.model, h.model) << h.height;
    // Make and maximum are checked for each height, so they must be set even when the height names
    // no model.
    EXPECT_STREQ(p.c().imgdata.identity.make, "Phase One") << h.height;
    EXPECT_EQ(p.c().imgdata.color.maximum, 0xFFFFu) << h.height;
  }
  // The values sit on both sides of the changes, 2 against 3 and 5 against 6. Format 7 goes back
  // to the compressed rows, so the strip loader belongs to 6 itself and not to 6 and above.
  const struct {
    long long format;
    corvid_loader_id loader;
  } formats[] = {{1, corvid_loader_id::phase_one},   {2, corvid_loader_id::phase_one},
                 {3, corvid_loader_id::phase_one_c}, {5, corvid_loader_id::phase_one_c},
                 {6, corvid_loader_id::phase_one_s}, {7, corvid_loader_id::phase_one_c}};
  for (const auto& f : formats) {
    Parsed p;
    parse(p, iiq(true, {{0x109, 4, 1, 5488, {}}, {0x10E, 4, 1, f.format, {}}, {0x102, 2, 64, 0, text_payload("LIA12345", 64)}}));
    EXPECT_EQ(p.c().loader_id(), f.loader) << f.format;
  }
}

// Calibration block with one 0x407 serial record.
std::vector<uint8_t> calibration_with_serial(bool little, const char* serial) {
  // Offsets in this block count from its own start. The word at byte 8 places its directory at 16;
  // one record of tag, length and offset follows the two leading words, so the text begins at 16 +
  // 8 + 12 = 36.
  ByteSink b(little);
  b.text(little ? "II" : "MM", 2);
  b.pad_to(8);
  b.u32(16);
  b.pad_to(16);
  b.u32(1);
  b.u32(0);
  b.u32(0x407);
  b.u32(64);
  b.u32(36);
  b.text(serial, 64);
  return b.bytes;
}

TEST(ParsePhaseOne, SerialFromTheCalibrationBlockWhenTheDirectoryHasNone) {
  for (bool little : {true, false}) {
    Parsed p;
    // The directory has no 0x102 entry, and iiq() adds the 0x110 entry that leads to the block.
    // The camera id must follow from this serial too: LIB gives 321, where LIA gives 320 in the
    // tests above.
    parse(p, iiq(little, {{0x10E, 4, 1, 1, {}}}, calibration_with_serial(little, "LIB00042")));
    EXPECT_STREQ(p.c().imgdata.shooting.body_serial, "LIB00042");
    EXPECT_EQ(p.c().unpacker_data.camera_model_id, 321u);
    EXPECT_STREQ(p.c().imgdata.lens.makernotes.body, "Contax 645");
    EXPECT_EQ(p.c().unpacker_data.byte_order, little ? 0x4949 : 0x4D4D);
    EXPECT_EQ(p.c().loader_id(), corvid_loader_id::phase_one);
  }
}

TEST(ParsePhaseOne, WrongSignatureOrNoDirectorySetsNothing) {
  // The first round keeps the directory offset and breaks the signature; the second keeps the
  // signature and replaces the offset.
  for (uint32_t dir : {16u, 0x0BAD0BADu}) {
    std::vector<uint8_t> f = iiq(true, {{0x108, 4, 1, 120, {}}});
    // In a little-endian file the signature word is stored lowest byte first, so its R is at byte
    // 7.
    if (dir == 16u) f[7] = 'X';  // "Raw" broken
    else f[8] = 0xAD, f[9] = 0x0B, f[10] = 0xAD, f[11] = 0x0B;
    Parsed p;
    parse(p, f);
    // Both files contain a width entry of 120, so a width of 0 shows that the directory was not
    // applied.
    EXPECT_EQ(p.c().imgdata.sizes.raw_width, 0);
    EXPECT_EQ(p.c().loader_id(), corvid_loader_id::none);
  }
}

// Reference values read from the sample with exiftool -n -G1 -a.
TEST(ParsePhaseOneSample, MatchesTheReferenceValues) {
  KMO_NEED_SAMPLES();
  LoaderFixture fx;
  std::FILE* f = std::fopen(kmo::test::samplePath("phaseone/PhaseOne.iiq").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::vector<uint8_t> bytes(1 << 16);
  // At most the first 64 KiB are loaded, and a shorter read shrinks the buffer, so the fixture
  // gets no bytes that did not come from the file.
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
  std::fclose(f);
  fx.file(bytes);
  fx.attach();
  Corvid& c = fx.corvid();
  c.parse_phase_one(8);  // the IIQ header follows a TIFF header
  // The visible area has to fit the raw frame with its margins: 36 + 7320 = 7356 of 7372 columns,
  // and 6 + 5484 = 5490 of 5536 rows.
  EXPECT_EQ(c.imgdata.sizes.raw_width, 7372);
  EXPECT_EQ(c.imgdata.sizes.raw_height, 5536);
  EXPECT_EQ(c.imgdata.sizes.left_margin, 36);
  EXPECT_EQ(c.imgdata.sizes.top_margin, 6);
  EXPECT_EQ(c.imgdata.sizes.width, 7320);
  EXPECT_EQ(c.imgdata.sizes.height, 5484);
  EXPECT_EQ(c.imgdata.color.phase_one_data.format, 3);
  EXPECT_EQ(c.imgdata.color.phase_one_data.t_black, 1024);
  EXPECT_EQ(c.imgdata.color.phase_one_data.split_col, 3696);
  EXPECT_STREQ(c.imgdata.shooting.body_serial, "LD001055");
  const float* wb = c.imgdata.color.camera_multipliers;
  EXPECT_FLOAT_EQ(wb[0], 1.30548012256622f);
  EXPECT_FLOAT_EQ(wb[1], 1.f);
  EXPECT_FLOAT_EQ(wb[2], 1.41912007331848f);
  const float cm1[9] = {1.27999997138977f, -0.280000001192093f, 0, -0.0500000007450581f, 1.17999994754791f,
                        -0.129999995231628f, 0, -0.25f, 1.25f};
  for (int i = 0; i < 9; i++) EXPECT_FLOAT_EQ(c.imgdata.color.phase_one_colors[0].romm_cam[i], cm1[i]);
  EXPECT_NEAR(c.imgdata.lens.makernotes.cur_ap, 5.5999928898476, 1e-4);
  EXPECT_FLOAT_EQ(c.imgdata.lens.makernotes.cur_focal, 80.f);
  // Follows from format 3 checked above, which selects the compressed rows.
  EXPECT_EQ(c.loader_id(), corvid_loader_id::phase_one_c);
}

}  // namespace
