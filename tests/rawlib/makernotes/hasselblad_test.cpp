/*
 * Runs the Hasselblad model, lens and raw-size functions on values set by hand, without reading a
 * raw file. The model tests fill the texts, raw size and codes of a recycled Corvid, call
 * parseHassyModel and then check the names and codes it wrote back into the same object. The lens
 * tests do the same with a lens text, or with aperture and focal length, before process_Hassy_Lens
 * or hassy_body_and_lens. The raw-size functions need no object, as they take just a width and a
 * height. Inputs must be in place before the call, and the table-driven tests build a new object
 * for each row so that no result carries over to the next.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "rawlib/core/corvid_class.h"
#include "rawlib/makernotes/hasselblad_tables.h"

namespace {

// Clears the whole field before copying at most size - 1 characters, so the text ends in a zero
// and nothing of an earlier value stays behind it. A longer text is cut without notice. The size
// must not exceed that of the destination.
void set(char* dst, size_t size, const char* text) {
  std::memset(dst, 0, size);
  std::strncpy(dst, text, size - 1);
}

// One row of inputs and expected results. The members with defaults come last, so rows for plain
// raw files can stop at want_uncropped; a row that needs want_mount has to spell out the three
// members before it, as in nullptr, "", false, 15.
struct HassyCase {
  const char* name;
  const char* model;
  const char* unique;
  unsigned width, height;
  // raw_kind goes into H.format: rows with 1 expect a normalized name ending in 3FR, rows with 2
  // one ending in FFF, and the DNG rows use 0. A sensor code or coating of 0 leaves that value to
  // be found from the size or the texts.
  int raw_kind, sensor_code, coating;
  const char* want_model;
  const char* want_normalized;
  const char* want_sensor;
  // want_crop_variant is compared with H.sensor_sub_code; it is 2 in the rows whose sensor is "50c
  // II" and 0 in the others.
  int want_sensor_code, want_coating, want_crop_variant, want_uncropped;
  // DNGs: the writing software, the localized model and whether the
  // original raw file's name was kept.
  const char* software = nullptr;
  const char* localized = "";
  bool original_name = false;
  int want_mount = -1;  // -1: not checked
};

TEST(HasselbladModel, NamesFromCodesSizesAndTexts) {
  // The normalized name is put together from the parts found. X1D II 50C at 8272 x 6200 gives 50
  // megapixels, sensor code 15, coating 5, the generation II and kind FFF, hence
  // "50-15-Coated5-II-FFF". The rows of 100 x 100 have a size that names no sensor, so their
  // results must come from the codes. The first two rows share a size and differ in the unique
  // model: "H3D-39" there gives an uncoated sensor, an empty text the coated H3DII-39.
  const HassyCase cases[] = {
      {"H3D without a named back", "H3D", "", 7212, 5412, 1, 0, 0, "H3DII-39", "39-Coated-3FR", "39", 9, 4, 0, 0},
      {"H3D-39 named", "H3D", "H3D-39", 7212, 5412, 1, 0, 0, "H3D-39", "39-Uncoated-3FR", "39", 9, 0, 0, 0},
      {"X1D II by sensor code", "X1D II 50C", "", 8272, 6200, 2, 15, 5, "X1D II 50C", "50-15-Coated5-II-FFF",
       "50c II", 15, 5, 2, 0},
      {"width 4090", "Ixpress", "", 4090, 4000, 1, 0, 0, "V96C-16", "16-Uncoated-3FR", "16", 4, 0, 0, 1},
      {"H4D-40 by size", "H4D", "", 7304, 5478, 1, 0, 0, "H4D-40", "40-Coated-3FR", "40", 13, 4, 0, 0},
      {"H5D-40 by size", "H5D", "", 7410, 5586, 2, 0, 0, "H5D-40", "40-Coated5-FFF", "40", 13, 5, 0, 1},
      {"H5D-50 by size", "H5D", "", 8176, 6132, 1, 0, 0, "H5D-50", "50-Coated5-3FR", "50", 11, 5, 0, 0},
      {"H4D-50 by size", "H4D", "", 8184, 6140, 1, 0, 0, "H4D-50", "50-Coated-3FR", "50", 11, 4, 0, 0},
      {"H3D-50 by size", "H3D", "", 8282, 6240, 1, 0, 0, "H3DII-50", "50-Coated-3FR", "50", 11, 4, 0, 1},
      {"H3D-50 by codes", "H3D", "", 100, 100, 1, 11, 4, "H3DII-50", "50-Coated-3FR", "", 11, 4, 0, 0},
      {"H3D-39 coated by codes", "H3D", "", 100, 100, 1, 9, 4, "H3DII-39", "39-Coated-3FR", "39", 9, 4, 0, 0},
      {"X1D by size", "X1D", "", 8272, 6200, 2, 0, 0, "X1D-50c", "50-15-Coated5-FFF", "50c II", 15, 5, 2, 0},
      {"X1D II by size", "X1D II 50C", "", 8280, 6208, 2, 0, 0, "X1D II 50C", "50-15-Coated5-II-FFF", "50c II", 15, 5, 2, 0},
      {"CFV II 50C by size", "CFV II 50C", "", 8384, 6304, 2, 0, 0, "CFV II 50C", "50-15-Coated5-II-FFF", "50c II", 15, 5, 2, 1},
      {"CFV II 50C by codes", "CFV II 50C", "", 100, 100, 2, 15, 5, "CFV II 50C", "50-15-Coated5-II-FFF", "50c II", 15, 5, 2, 0},
      {"X1D by codes", "X1D", "", 100, 100, 2, 15, 5, "X1D-50c", "50-15-Coated5-FFF", "50c II", 15, 5, 2, 0},
      {"H6D-100c by size", "H6D", "", 11600, 8700, 2, 0, 0, "H6D-100c", "100-17-Coated5-FFF", "100c", 17, 5, 0, 0},
      {"back on a 503CWD", "503CWD", "", 4080, 4080, 1, 0, 0, "CFV-16", "16-Uncoated-3FR", "16", 4, 0, 0, 0, nullptr, "", false, 15},
      {"back of a bare maker name", "Hasselblad", "", 4080, 5440, 1, 0, 0, "CFV-22", "22-Uncoated-3FR", "22", 6, 0, 0, 0, nullptr, "", false, 42},
      {"CF back", "CF-39", "", 7216, 5412, 1, 0, 0, "CF-39", "39-Uncoated-3FR", "39", 9, 0, 0, 0, nullptr, "", false, 42},
      {"DNG of other software", "H4D-40", "", 7304, 5478, 0, 13, 4, "H4D-40", "40-Coated", "40", 13, 4, 0, 0, "Phocus"},
      {"converted DNG of a coated sensor", "H4D-40", "Hasselblad H4D-40 Coated", 7304, 5478, 0, 0, 0, "H4D-40", "H4D-40 Coated", "40", 13, 4, 0, 0,
       "Adobe DNG Converter", "H4D-40-X", true},
      {"converted DNG of a coated sensor, the model an accessory", "ELD", "Hasselblad H4D-40 Coated", 7304, 5478, 0, 0, 0, "H4D-40",
       "H4D-40 Coated", "40", 13, 4, 0, 0, "Adobe DNG Converter", "Hasselblad H4D-40-X", true},
      {"converted DNG", "H4D-40", "Hasselblad H4D-40", 7304, 5478, 0, 0, 0, "H4D-40", "40-Coated-FFF", "40", 13, 4, 0, 0, "Adobe DNG Converter"},
  };
  for (const HassyCase& k : cases) {
    SCOPED_TRACE(k.name);
    Corvid c(2);
    c.recycle();
    c.imgdata.identity.colors = 3;
    set(c.imgdata.identity.model, 64, k.model);
    set(c.imgdata.identity.normalized_model, 64, k.model);
    set(c.imgdata.color.unique_camera_model, 64, k.unique);
    // The sizes are 16-bit fields, hence the casts; the largest width in the table, 11600, fits.
    c.imgdata.sizes.raw_width = (unsigned short)k.width;
    c.imgdata.sizes.raw_height = (unsigned short)k.height;
    corvid_hasselblad_makernotes_t& H = c.imgdata.makernotes.hasselblad;
    H.format = k.raw_kind;
    H.sensor_code = k.sensor_code;
    H.coating_code = k.coating;
    if (k.software) {
      // The version is one byte per part, 1.4.0.0. It is set just for rows that name a software,
      // so the other rows are not taken for DNGs.
      c.imgdata.identity.dng_version = 0x01040000;
      set(c.imgdata.identity.software, 64, k.software);
    }
    set(c.imgdata.color.localized_camera_model, 64, k.localized);
    // The two rows that keep an original file name also have "Coated" in their unique model, and
    // expect "H4D-40 Coated"; the converted row with neither expects "40-Coated-FFF".
    if (k.original_name) set(c.imgdata.color.original_raw_file_name, 64, "B0001234.3FR");
    c.parseHassyModel();
    // Checked just where a row gives a mount, because 0 is a real result and could not mean "not
    // checked".
    if (k.want_mount >= 0) EXPECT_EQ(c.imgdata.lens.makernotes.camera_mount, k.want_mount);
    EXPECT_STREQ(c.imgdata.identity.model, k.want_model);
    EXPECT_STREQ(c.imgdata.identity.normalized_model, k.want_normalized);
    EXPECT_STREQ(H.sensor, k.want_sensor);
    // The sensor and coating codes are both input and result: the H4D-40 row of 7304 x 5478 goes
    // in with 0 and 0 and comes out with 13 and 4.
    EXPECT_EQ(H.sensor_code, k.want_sensor_code);
    EXPECT_EQ(H.coating_code, k.want_coating);
    EXPECT_EQ(H.sensor_sub_code, k.want_crop_variant);
    EXPECT_EQ(H.uncropped, k.want_uncropped);
  }
}

// Kind 1 needs all three conditions of the second row: a directory for the first matrix, -1 for
// the second, and tag 42 at zero. Each of the other rows changes one of them and gets 2.
TEST(HasselbladModel, RawKindFromTheColourMatrixDirectories) {
  struct Case {
    int cm1, cm2;
    double tag42;  // a value of maker-note tag 42 makes it an FFF file
    int kind;
  } cases[] = {{-1, -1, 0, 2}, {0, -1, 0, 1}, {0, 1, 0, 2}, {0, -1, 0.5, 2}};
  for (const Case& k : cases) {
    Corvid c(2);
    // The format is not set here, unlike in the other model tests, so the kind checked below is
    // the one parseHassyModel works out.
    c.recycle();
    c.unpacker_data.color_matrix1_ifd = k.cm1;
    c.unpacker_data.color_matrix2_ifd = k.cm2;
    c.imgdata.makernotes.hasselblad.tag42_values[0] = k.tag42;
    c.parseHassyModel();
    EXPECT_EQ(c.imgdata.makernotes.hasselblad.format, k.kind) << k.cm1 << " " << k.cm2;
  }
}

// The body, the sensor unit and the short names parseHassyModel keeps
// beside the model: the body after a "/" of a model text or of the
// maker-note model, else the model up to its "-"; accessories and bare
// maker names fall back to the texts around them.
TEST(HasselbladModel, BodySensorUnitAndShortNamesFromTheModelTexts) {
  // The want_ members cover fields that one call fills together, so a change in how one text is
  // split shows up in the others too.
  struct Case {
    const char* name;
    const char* model;
    const char* unique;
    const char* mn_model;
    int sensor_code, coating;
    const char* want_model;
    const char* want_body;
    const char* want_sensor;
    const char* want_connector;
    const char* want_mn_model;
    const char* want_initiator;
    int want_mount;
  };
  // "CFV II 50C/907X" is split at the slash into the model and the body 907X. "Hasselblad CFV
  // 50c/V-System" in the maker note gives the body V and is itself shortened to "CFV". Without a
  // slash, "H6D-100c" splits at the dash into H6D and 100c, but "H3DII-39" keeps the generation
  // with the sensor, "II-39". The initiator keeps the name the model came in with, less any slash
  // part: ELD stays there while the model becomes H4D-40.
  const Case cases[] = {
      {"body after the model's slash", "CFV II 50C/907X", "", "", 15, 5, "CFV II 50C", "907X", "50c II", "", "",
       "CFV II 50C", 16},
      {"body from the maker-note model", "H6D-100c", "", "Hasselblad CFV 50c/V-System", 0, 0, "H6D-100c", "V", "",
       "", "CFV", "H6D-100c", 14},
      {"body and sensor at the model's dash", "H6D-100c", "", "", 0, 0, "H6D-100c", "H6D", "100c", "H6D-100c", "",
       "H6D-100c", 14},
      {"a second generation before the dash", "H3DII-39", "", "", 0, 0, "H3DII-39", "H3DII", "II-39", "H3DII-39", "",
       "H3DII-39", 14},
      {"an accessory takes the unique model", "ELD", "Hasselblad H4D-40/ELD", "", 0, 0, "H4D-40", "ELD", "", "", "",
       "ELD", 0},
      {"no dash: the model is the body", "V96C", "", "", 0, 0, "V96C", "V96C", "", "", "", "V96C", 0},
      {"a second 503CWD", "503CWDII", "", "", 0, 0, "CFVII", "503CWDII", "", "", "", "503CWDII", 15},
      {"maker name run on", "HasselbladX", "", "", 0, 0, "CFV", "HasselbladX", "", "", "", "HasselbladX", 42},
      {"maker name and an enclosure", "Hasselblad CFH", "", "", 0, 0, "CFH", "Hasselblad CFH", "", "", "",
       "Hasselblad CFH", 42},
      {"maker name and a body", "Hasselblad H4D", "", "", 0, 0, "Hasselblad H4D", "Hasselblad H4D", "", "", "",
       "Hasselblad H4D", 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Corvid c(2);
    c.recycle();
    c.imgdata.identity.colors = 3;
    set(c.imgdata.identity.model, 64, k.model);
    set(c.imgdata.color.unique_camera_model, 64, k.unique);
    // 100 x 100 matches no sensor in the size table, so the results rest on the texts and codes
    // alone.
    c.imgdata.sizes.raw_width = c.imgdata.sizes.raw_height = 100;
    corvid_hasselblad_makernotes_t& H = c.imgdata.makernotes.hasselblad;
    // The kind is given in advance and is the same in each row, so it plays no part in the
    // differences between them.
    H.format = 2;
    H.sensor_code = k.sensor_code;
    H.coating_code = k.coating;
    set(H.makernote_model, sizeof H.makernote_model, k.mn_model);
    c.parseHassyModel();
    EXPECT_STREQ(c.imgdata.identity.model, k.want_model);
    EXPECT_STREQ(H.host_body, k.want_body);
    EXPECT_STREQ(H.sensor, k.want_sensor);
    EXPECT_STREQ(H.sensor_unit_connector, k.want_connector);
    // makernote_model is an input that the call rewrites, so its old text must not be relied on
    // afterwards.
    EXPECT_STREQ(H.makernote_model, k.want_mn_model);
    EXPECT_STREQ(H.capture_sequence_initiator, k.want_initiator);
    EXPECT_EQ(c.imgdata.lens.makernotes.camera_mount, k.want_mount);
  }
}

// A back on a 503CWD body takes the body's format and mount; the other back
// families set the mount only.
TEST(HasselbladModel, BacksOnA503CwdTakeItsFormatAndMount) {
  // Parses one model with everything else held equal and hands the object back through a pointer,
  // so the caller can read its fields without copying it.
  auto parsed = [](const char* model) {
    auto c = std::make_unique<Corvid>(2);
    c->recycle();
    c->imgdata.identity.colors = 3;
    set(c->imgdata.identity.model, 64, model);
    c->imgdata.sizes.raw_width = c->imgdata.sizes.raw_height = 100;
    c->imgdata.makernotes.hasselblad.format = 2;
    c->parseHassyModel();
    return c;
  };
  // V96C is not a 503CWD, so its run shows the format that is left when no body sets one. The
  // assertion makes sure this is not 12; otherwise the rows expecting 12 would pass without the
  // body having had an effect.
  const int unset = parsed("V96C")->imgdata.lens.makernotes.camera_format;
  ASSERT_NE(unset, 12);
  const struct {
    const char* model;
    int format, mount;
  } cases[] = {{"503CWD", 12, 15}, {"503CWDII", 12, 15}, {"HasselbladX", unset, 42}, {"CF-39", unset, 42}};
  // HasselbladX and CF-39 must get mount 42 while their format stays at the baseline.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.model);
    const auto c = parsed(k.model);
    EXPECT_EQ(c->imgdata.lens.makernotes.camera_format, k.format);
    EXPECT_EQ(c->imgdata.lens.makernotes.camera_mount, k.mount);
  }
}

// The sensor a raw size names, and whether that size is the whole frame:
// every listed size, the first and last sizes of the 39 MP and 80 MP pixel
// ranges and one past each, and sizes of no sensor.
TEST(HasselbladModel, EveryRawSizeNamesItsSensor) {
  // A height of 1 makes the width the pixel count, which tests the ranges by themselves. The 39
  // range starts at 39031344 = 7212 x 5412 and ends one below 40011312 = 7304 x 5478; that product
  // as a width gives 0, because the 40 sensor needs its exact sides. The same holds for the
  // uncropped flag: 10320 x 7752 and 80000640 x 1 have equal products, but only the first is a
  // whole frame. 4090 is known by its width alone.
  const struct {
    // Not 16-bit like the object's size fields, since the range rows have widths above 80 million.
    unsigned w, h;
    // 0 means no sensor. Where megapixels alone do not tell sensors apart the code is added: 5015
    // is 50 x 100 + 15, 10017 is 100 x 100 + 17.
    int kind;
    bool uncropped;
  } sizes[] = {
      {4080, 4080, 16, false},      {4088, 4088, 16, false},     {4096, 4096, 16, true},
      {4090, 100, 16, true},        {4080, 5440, 22, false},     {4088, 5448, 22, false},
      {4096, 5456, 22, true},       {5568, 3648, 20, true},      {5568, 3649, 0, false},
      {6496, 4872, 31, false},      {6504, 4880, 31, false},     {6542, 4916, 31, true},
      {7212, 5412, 39, false},      {7216, 5412, 39, false},     {7224, 5420, 39, false},
      {7262, 5456, 39, true},       {39031344, 1, 39, false},    {40011311, 1, 39, false},
      {39031343, 1, 0, false},      {40011312, 1, 0, false},     {7304, 5478, 40, false},
      {7312, 5486, 40, false},      {7410, 5586, 40, true},      {8176, 6132, 50, false},
      {8184, 6140, 50, false},      {8282, 6240, 50, true},      {8272, 6200, 5015, false},
      {8280, 6208, 5015, false},    {8374, 6304, 5015, true},    {8384, 6304, 5015, true},
      {8956, 6708, 60, false},      {8964, 6716, 60, false},     {9044, 6732, 60, true},
      {10320, 7752, 80, true},      {80000640, 1, 80, false},    {84159999, 1, 80, false},
      {80000639, 1, 0, false},      {84160000, 1, 0, false},     {11600, 8700, 10017, false},
      {11608, 8708, 10017, false},  {12000, 8816, 10017, true},  {11656, 8742, 10020, false},
      {11664, 8750, 10020, false},  {11904, 8842, 10020, true},  {100, 100, 0, false},
  };
  for (const auto& s : sizes) {
    SCOPED_TRACE(testing::Message() << s.w << " x " << s.h);
    EXPECT_EQ(corvid_hassy_size_kind(s.w, s.h), s.kind);
    EXPECT_EQ(corvid_hassy_uncropped(s.w, s.h), s.uncropped);
  }
}

// The id is a base for the lens family, 1410000000 for HC, 1420000000 for HCD and 1600000000 for
// XCD, plus the first number times 10000 and the second times 10. "HCD 4-5.6/35-90" gives
// 1420000000 + 40000 + 50; without a dash the first number serves twice, so "HC 4/120" ends in
// 40040. A closing II adds 2 and III adds 3. Just the first nine digits of an overlong number
// count.
TEST(HasselbladLens, IdsFromTheLensText) {
  struct Case {
    const char* lens;
    int mount;
    // The row with the overlong number passes 1.2 million million, far beyond 32 bits.
    unsigned long long id;
    int focal_type;
  } cases[] = {{"HC 4/120", 14, 1410040040ULL, 1},
               {"HCD 4-5.6/35-90", 14, 1420040050ULL, 2},
               {"XCD 3,5/45", 16, 1600030030ULL, 1},
               {"HC 4/120 II", 14, 1410040042ULL, 1},
               {"HC 4/120 III", 14, 1410040043ULL, 1},
               {"HCD 4/28", 14, 1420040040ULL, 1},
               {"HC 1234567890123/1", 14, 1410000000ULL + 123456789ULL * 10010, 1}};
  for (const Case& k : cases) {
    Corvid c(2);
    c.recycle();
    set(c.imgdata.lens.lens, 128, k.lens);
    c.process_Hassy_Lens(k.mount);
    EXPECT_EQ(c.imgdata.lens.makernotes.lens_id, k.id) << k.lens;
    EXPECT_EQ(c.imgdata.lens.makernotes.focal_type, k.focal_type) << k.lens;
    EXPECT_EQ(c.imgdata.lens.makernotes.lens_mount, k.mount);
    // The lens format follows from the mount: 9 for mount 16, 11 for mount 14.
    EXPECT_EQ(c.imgdata.lens.makernotes.lens_format, k.mount == 16 ? 9 : 11) << k.lens;
  }
  EXPECT_STREQ(Corvid::HassyRawFormat_idx2HR(6), "a(hDNG)");
  // An index without a name gives null, so a caller must test the result before using it as text.
  EXPECT_EQ(Corvid::HassyRawFormat_idx2HR(7), nullptr);
}

// The body's system sets format and mount; an X body without lens text
// takes its lens from the focal length, when aperture and focal are real.
TEST(HasselbladLens, BodiesOfBothSystemsAndXLensesFromTheFocalLength) {
  // aperture and focal are inputs from the exposure data; the members from format on are the
  // expected results.
  struct Case {
    const char* short_model;
    const char* body;
    const char* lens;
    float aperture, focal;
    int format, mount;
    unsigned long long id;
    int focal_type;
    const char* adapter;
  };
  constexpr unsigned long long kNoLens = ~0ULL;  // as a recycled object holds it
  // With no lens text an X body gets 1600000000 + focal x 10010, with the fraction dropped: 10.5
  // mm counts as 10. The X2D at 35 mm gets 1600000000 + 350000 + 750 for its zoom instead. An H
  // body without lens text gets no id at all. "Xa" alone belongs to neither system, and it is the
  // body 907X that makes it an X; "Ha" with a lens text still gets an id, though no mount.
  const Case cases[] = {
      {"X1D", "", "", 3.5f, 45, 9, 16, 45ULL * 10010 + 1600000000ULL, 1, ""},
      {"X2D", "", "", 2.5f, 35, 9, 16, 1600350750ULL, 2, ""},  // the 35-75 zoom
      {"X1D", "", "", 3.5f, 10.5f, 9, 16, 10ULL * 10010 + 1600000000ULL, 1, ""},
      {"X1D", "", "", 3.5f, 10, 9, 16, kNoLens, -1, ""},    // focal not above 10
      {"X1D", "", "", 1.0f, 45, 9, 16, kNoLens, -1, ""},    // aperture not above 1
      {"Xa", "907X", "", 4, 90, 9, 16, 90ULL * 10010 + 1600000000ULL, 1, ""},
      {"Xa", "", "", 4, 90, 0, 0, kNoLens, -1, ""},         // neither system
      {"X1D", "", "XCD 3,5/45", 3.5f, 45, 9, 16, 1600030030ULL, 1, ""},
      {"X1D", "", "HC 4/120", 4, 120, 9, 16, 1410040040ULL, 1, "XH"},
      {"H6D", "", "", 4, 120, 11, 14, kNoLens, -1, ""},
      {"A5", "", "HC 4/120", 4, 120, 11, 14, 1410040040ULL, 1, ""},
      {"Ha", "", "HC 4/120", 4, 120, 0, 0, kNoLens, -1, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.short_model) + " " + k.body + " " + k.lens);
    Corvid c(2);
    c.recycle();
    set(c.imgdata.lens.lens, 128, k.lens);
    // Both values have to be stored before the call, which may derive the lens from them.
    c.imgdata.exposure.aperture = k.aperture;
    c.imgdata.exposure.focal_length = k.focal;
    c.hassy_body_and_lens(k.short_model, k.body);
    const corvid_makernotes_lens_t& L = c.imgdata.lens.makernotes;
    EXPECT_EQ(L.camera_format, k.format);
    // This is the mount of the body, even where the lens is of the other system: the X1D with "HC
    // 4/120" keeps 16 and records the adapter "XH".
    EXPECT_EQ(L.camera_mount, k.mount);
    EXPECT_EQ(L.lens_id, k.id);
    EXPECT_EQ(L.focal_type, k.focal_type);
    EXPECT_STREQ(L.adapter, k.adapter);
  }
}

}  // namespace
