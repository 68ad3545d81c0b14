// Fine-tuning by model, model ID, raw size and file size: the corrections
// of each maker's rules, and the two probes of raw data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "rawlib/corvid.h"
#include "tests/support/rawlib/ljpeg_encoder.h"

namespace {

struct Tuned {
  std::vector<uint8_t> bytes;
  Corvid_buffer_datastream stream;
  Corvid c{2};
  explicit Tuned(std::vector<uint8_t> b = std::vector<uint8_t>(4096, 0))
      : bytes(std::move(b)), stream(bytes.data(), bytes.size()) {
    c.recycle();
    c.internal_data.input = &stream;
  }
  ~Tuned() { c.internal_data.input = nullptr; }
  void camera(corvid_maker maker, const char* model, unsigned rw, unsigned rh) {
    c.imgdata.identity.maker_index = unsigned(maker);
    snprintf(c.imgdata.identity.model, sizeof c.imgdata.identity.model, "%s", model);
    snprintf(c.imgdata.identity.normalized_model, sizeof c.imgdata.identity.normalized_model, "%s",
             model);
    c.imgdata.sizes.raw_width = c.imgdata.sizes.width = (unsigned short)rw;
    c.imgdata.sizes.raw_height = c.imgdata.sizes.height = (unsigned short)rh;
  }
  void dcr(long long fsize = 0, long long flen = 4096) {
    char head[64] = {};
    c.identify_finetune_dcr(head, fsize, flen);
  }
  const corvid_image_sizes_t& S() const { return c.imgdata.sizes; }
};

TEST(FineTune, PentaxModelIds) {
  for (unsigned width : {6304u, 5000u}) {
    Tuned t;
    t.camera(corvid_maker::Pentax, "K-3 Mark III Monochrome", width, 4200);
    t.c.imgdata.makernotes.unique_camera_id = 78550;
    t.c.identify_finetune_pentax();
    EXPECT_EQ(t.c.imgdata.identity.colors, 1) << width;
    EXPECT_EQ(t.c.imgdata.identity.filters, 0u) << width;
  }
  Tuned t;
  t.camera(corvid_maker::Pentax, "K100D", 3040, 2024);
  t.c.imgdata.makernotes.unique_camera_id = 76145;
  float* mul = t.c.imgdata.color.camera_multipliers;
  mul[0] = 1.5f, mul[1] = 1.f, mul[2] = 2.f;
  t.dcr();
  EXPECT_FLOAT_EQ(mul[0], 6.f);
  EXPECT_FLOAT_EQ(mul[1], 1.f);
  EXPECT_FLOAT_EQ(mul[2], 8.f);
}

TEST(FineTune, NikonModelsAndFileSizes) {
  Tuned d3100;
  d3100.camera(corvid_maker::Nikon, "D3100", 4672, 3080);
  d3100.dcr();
  EXPECT_EQ(d3100.S().width, 4672 - 28);
  EXPECT_EQ(d3100.S().left_margin, 6);

  Tuned e995;
  e995.camera(corvid_maker::Nikon, "E995", 2064, 1540);
  e995.c.imgdata.identity.filters = 0x1E1E1E1E;
  e995.dcr(4771840);
  EXPECT_EQ(e995.c.imgdata.identity.filters, 0x1E1E1E1Eu);
  EXPECT_FLOAT_EQ(e995.c.imgdata.color.pre_multipliers[0], 0.f);
}

TEST(FineTune, SonyRawWidthsAndModelIds) {
  struct Case {
    const char* model;
    unsigned long long id;
    unsigned rw, rh;
    bool arw2;
    int width, height;
    unsigned black;
    bool warning;
  } cases[] = {
      {"ILCE-7", 388, 6048, 4024, true, 6048 - 24, 4024, 512, false},
      {"DSC-RX1", 388, 6048, 4024, true, 6048 - 30, 4024, 512, false},
      {"ILCE-7", 384, 7000, 4000, false, 7000, 4000, 128, true},
      {"ILCE-7", 390, 7000, 4000, false, 7000 - 32, 4000, 128, true},
      // The bodies of IDs 390, 396 and 398 by raw width, and of ID 392.
      {"ILCE-7", 390, 5120, 3400, false, 4776, 3180, 128, false},
      {"ILCE-7", 396, 6304, 4200, false, 6304, 4200, 128, false},
      {"ILCE-7", 398, 6656, 4400, false, 6272, 4180, 128, false},
      {"ILCE-7", 390, 9600, 6400, false, 9564, 6400, 128, false},
      {"ILCE-7", 390, 9728, 6400, false, 9566, 6374, 128, false},
      {"ILCE-7", 392, 3072, 2100, false, 3016, 2008, 0, false},  // no default black up to 3888 wide
      {"ILCE-7", 392, 3888, 2600, false, 3888 - 32, 2600, 0, true},
      {"ILCE-7", 392, 3889, 2600, false, 3889 - 32, 2600, 128, true},
      {"ILCE-7", 392, 3968, 2700, false, 3948, 2700, 128, false},
      {"ILCE-7", 392, 4096, 2700, false, 3944, 2644, 128, false},
      {"ILCE-7", 392, 6048, 4100, false, 6048 - 36, 4100, 128, false},
      {"ILCE-7", 392, 6144, 4100, false, 6012, 4020, 128, false},
      {"ILCE-7", 392, 7000, 4000, false, 7000 - 32, 4000, 128, true},
  };
  for (const Case& k : cases) {
    Tuned t;
    t.camera(corvid_maker::Sony, k.model, k.rw, k.rh);
    t.c.imgdata.makernotes.unique_camera_id = k.id;
    t.c.unpacker_data.sample_bits = 12;
    if (k.arw2) t.c.load_raw = &Corvid::sony_arw2_load_raw;
    t.dcr();
    EXPECT_EQ(t.S().width, k.width) << k.model << " " << k.id;
    EXPECT_EQ(t.S().height, k.height) << k.model << " " << k.id;
    EXPECT_EQ(t.c.imgdata.color.black, k.black) << k.model << " " << k.id << " " << k.rw;
    EXPECT_EQ((t.c.imgdata.process_warnings & 0x2000000) != 0, k.warning) << k.model << " " << k.id;
  }
}

TEST(FineTune, SamsungFramesTrimByWidth) {
  const struct {
    const char* model;
    unsigned w, h, want_w, want_h, top;
  } cases[] = {{"EX1", 3688, 2760, 3682, 2740, 2}, {"EX1", 3720, 2760, 3668, 2730, 8},
               {"WB2000", 3728, 2800, 3718, 2797, 2}, {"WB2000", 4000, 2800, 3934, 2769, 8}};
  for (const auto& k : cases) {
    Tuned t;
    t.camera(corvid_maker::Samsung, k.model, k.w, k.h);
    t.dcr();
    EXPECT_EQ(t.S().width, k.want_w) << k.model << " " << k.w;
    EXPECT_EQ(t.S().height, k.want_h) << k.model << " " << k.w;
    EXPECT_EQ(t.S().top_margin, k.top) << k.model << " " << k.w;
  }
}

TEST(FineTune, PanasonicLoaderAndSizeTable) {
  const unsigned rw = 3170, rh = 2367;
  const long long data = 1000;
  const long long exact = data + (long long)rh * (rw * 8 / 7);
  for (long long flen : {exact, exact - 5000}) {
    Tuned t;
    t.camera(corvid_maker::Panasonic, "DMC-FZ8", rw, rh);
    t.c.imgdata.sizes.height = rh - 4;
    t.c.unpacker_data.data_offset = data;
    t.c.imgdata.makernotes.panasonic.cfa = 1;
    t.dcr(0, flen);
    if (flen == exact) {
      EXPECT_EQ(t.c.loader_id(), corvid_loader_id::panasonic);
    } else {
      EXPECT_EQ(t.c.loader_id(), corvid_loader_id::unpacked);
      EXPECT_EQ(t.c.unpacker_data.load_flags, 4u);
    }
    EXPECT_EQ(t.S().left_margin, 18);
    EXPECT_EQ(t.S().top_margin, 13);
    EXPECT_EQ(t.S().width, rw - 42);
    EXPECT_EQ(t.S().height, rh - 21);  // limited to the raw height first
    // Code 1 shifted by the odd top margin: 0x94 ^ row flip gives 0x49.
    EXPECT_EQ(t.c.imgdata.identity.filters, 0x49494949u);
  }
}

TEST(FineTune, FujifilmInsetCropAndXTransShift) {
  struct Case {
    unsigned short left, top, width, height;
    bool taken;
  } cases[] = {{10, 8, 4000, 3000, true}, {0, 0, 9000, 3000, false}, {0, 0, 0, 3000, false}};
  for (const Case& k : cases) {
    Tuned t;
    t.camera(corvid_maker::Fujifilm, "X-T1", 4200, 3100);
    t.c.imgdata.sizes.raw_inset_crops[0] = {k.left, k.top, k.width, k.height};
    t.c.imgdata.makernotes.fuji.raf_data_format = 0;
    t.c.imgdata.makernotes.fuji.crop_mode = 0;
    t.dcr();
    if (k.taken) {
      EXPECT_EQ(t.S().left_margin, k.left);
      EXPECT_EQ(t.S().top_margin, k.top);
      EXPECT_EQ(t.S().width, k.width);
      EXPECT_EQ(t.S().height, k.height);
    } else {
      EXPECT_EQ(t.S().width, 4200) << k.width;
      EXPECT_EQ(t.S().left_margin, 0) << k.width;
    }
  }
  Tuned x;
  x.camera(corvid_maker::Fujifilm, "X-T1", 4200, 3100);
  x.c.imgdata.sizes.raw_inset_crops[0] = {2, 3, 4000, 3000};
  x.c.imgdata.identity.filters = 9;
  for (int r = 0; r < 6; r++)
    for (int c = 0; c < 6; c++) x.c.imgdata.identity.xtrans_absolute[r][c] = char(r * 6 + c);
  x.dcr();
  EXPECT_EQ(x.c.imgdata.identity.xtrans[0][0], 3 * 6 + 2);
  EXPECT_EQ(x.c.imgdata.identity.xtrans[5][5], 2 * 6 + 1);
}

// The white level of the older bodies (not an X- model, a mosaic, a loader
// other than the packed one): the second frame of a two-frame file is
// chosen only when there are two frames AND it is asked for; the 2944-wide
// first format keeps its level and turns its frame instead.
TEST(FineTune, FujifilmOlderBodiesWhiteLevelAndTurnedFrame) {
  struct Case {
    const char* model;
    unsigned raw_width, filters;
    int raw_count, shot;
    bool packed;
    unsigned maximum;
  } cases[] = {
      {"S5Pro", 4352, 0x94949494, 2, 1, false, 0x2F00},
      {"S5Pro", 4352, 0x94949494, 2, 0, false, 0x3E00},
      {"S5Pro", 4352, 0x94949494, 1, 1, false, 0x3E00},
      {"S5Pro", 4352, 0x94949494, 1, 0, false, 0x3E00},
      {"S5Pro", 4352, 1000, 1, 0, false, 0x3E00},
      {"S5Pro", 4352, 999, 1, 0, false, 0x0FFF},
      {"S5Pro", 4352, 0x94949494, 2, 1, true, 0x0FFF},
      {"X-E1", 4352, 0x94949494, 2, 1, false, 0x0FFF},
      {"S5Pro", 2944, 0x94949494, 2, 1, false, 0x0FFF},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.model << " " << k.raw_width << " filters " << k.filters
                                    << " frames " << k.raw_count << " shot " << k.shot
                                    << (k.packed ? " packed" : ""));
    Tuned t;
    t.camera(corvid_maker::Fujifilm, k.model, k.raw_width, 2900);
    t.c.imgdata.identity.filters = k.filters;
    t.c.imgdata.identity.raw_count = k.raw_count;
    t.c.imgdata.options.shot_select = k.shot;
    t.c.imgdata.color.maximum = 0x0FFF;
    t.c.imgdata.makernotes.fuji.raf_data_format = 0;
    t.c.imgdata.makernotes.fuji.crop_mode = 2;
    t.c.load_raw = k.packed ? &Corvid::packed_load_raw : &Corvid::unpacked_load_raw;
    t.dcr();
    EXPECT_EQ(t.c.imgdata.color.maximum, k.maximum);
    if (k.raw_width == 2944) {
      EXPECT_EQ(t.S().width, 2880);
      EXPECT_EQ(t.S().height, 2144);
      EXPECT_EQ(t.S().flip, 6);
      EXPECT_EQ(t.S().left_margin, 32);
      EXPECT_EQ(t.S().top_margin, 378);
    } else {
      EXPECT_EQ(t.S().width, k.raw_width);
      EXPECT_EQ(t.S().flip, 0);
    }
  }
}

TEST(FineTune, Olympus14BitBlackPatternScalesOnce) {
  Tuned t;
  t.camera(corvid_maker::Olympus, "E-M1", 4640, 3472);
  snprintf(t.c.imgdata.makernotes.olympus.camera_type2, 6, "%s", "S0036");
  t.c.unpacker_data.sample_bits = 14;
  corvid_colordata_t& C = t.c.imgdata.color;
  C.black = 10;
  for (int i = 0; i < 4; i++) C.black_table[i] = 64 + i;
  C.black_table[4] = C.black_table[5] = 2;
  for (int i = 0; i < 4; i++) C.black_table[6 + i] = 100 + i;
  for (int i = 0; i < 4; i++) C.linear_maximum[i] = 1000 + i;
  t.dcr();
  EXPECT_EQ(C.black, 40u);
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(C.black_table[i], (64u + i) * 4) << i;
    EXPECT_EQ(C.linear_maximum[i], (1000u + i) * 4) << i;
    EXPECT_EQ(C.black_table[6 + i], (100u + i) * 4) << i;
  }
  EXPECT_EQ(C.black_table[10], 0u);
}

// The maker note's count of valid bits stands for the samples' bits: 14 of
// them scale the levels by four, 12 leave them.
TEST(FineTune, OlympusValidBitsDecideTheLevelScale) {
  for (unsigned valid : {14u, 12u}) {
    Tuned t;
    t.camera(corvid_maker::Olympus, "E-M1", 4640, 3472);
    snprintf(t.c.imgdata.makernotes.olympus.camera_type2, 6, "%s", "S0036");
    t.c.unpacker_data.sample_bits = valid == 14 ? 12 : 14;
    t.c.imgdata.makernotes.olympus.valid_bits = (unsigned short)valid;
    corvid_colordata_t& C = t.c.imgdata.color;
    C.black = 10;
    C.linear_maximum[2] = 1000;
    t.dcr();
    EXPECT_EQ(t.c.unpacker_data.sample_bits, valid);
    EXPECT_EQ(C.black, valid == 14 ? 40u : 10u) << valid;
    EXPECT_EQ(C.linear_maximum[2], valid == 14 ? 4000u : 1000u) << valid;
  }
}

TEST(FineTune, ProbesOfRawData) {
  Tuned wide;
  wide.c.imgdata.sizes.width = 2065;
  EXPECT_FLOAT_EQ(wide.c.find_green(12, 32, 0, 100), 0.f);
  Tuned flat(std::vector<uint8_t>(4096, 0x5A));
  EXPECT_EQ(flat.c.guess_byte_order(1000), 0x4949);
  // Big-endian 16-bit ramp: smooth read big-endian, rough little-endian.
  std::vector<uint8_t> ramp;
  for (int i = 0; i < 2048; i++) {
    ramp.push_back(uint8_t(i >> 8));
    ramp.push_back(uint8_t(i));
  }
  Tuned be(ramp);
  EXPECT_EQ(be.c.guess_byte_order(2000), 0x4D4D);
}

// The green probe over two rows: the log ratio of the differences between
// the rows' neighbours on either diagonal, negated when the rows swap, and
// refused outside its sizes.
TEST(FineTune, GreenProbeComparesTheDiagonalsOfTwoRows) {
  auto rows = [](const std::vector<unsigned>& a, const std::vector<unsigned>& b) {
    std::vector<uint8_t> f(4096, 0);
    for (size_t i = 0; i < a.size(); i++) f[2 * i] = uint8_t(a[i]), f[2 * i + 1] = uint8_t(a[i] >> 8);
    for (size_t i = 0; i < b.size(); i++) f[100 + 2 * i] = uint8_t(b[i]), f[101 + 2 * i] = uint8_t(b[i] >> 8);
    return f;
  };
  Tuned t(rows({10, 20, 30, 40, 50, 60}, {12, 25, 33, 47, 51, 68}));
  t.c.imgdata.sizes.width = 6;
  // Diagonal sums 58 and 48.
  EXPECT_NEAR(t.c.find_green(16, 16, 0, 100), 18.9242f, 1e-3);
  EXPECT_NEAR(t.c.find_green(16, 16, 100, 0), -18.9242f, 1e-3);
  Tuned two(rows({1, 2}, {3, 5}));
  two.c.imgdata.sizes.width = 2;
  EXPECT_NEAR(two.c.find_green(16, 16, 0, 100), 138.629f, 1e-2);
  two.c.imgdata.sizes.width = 1;
  EXPECT_FLOAT_EQ(two.c.find_green(16, 16, 0, 100), 0.f);
  // A diagonal without differences gives no ratio.
  Tuned even(rows({5, 5, 5}, {5, 5, 5}));
  even.c.imgdata.sizes.width = 3;
  EXPECT_FLOAT_EQ(even.c.find_green(16, 16, 0, 100), 0.f);

  // The edges of the sizes it takes, over rows that differ.
  std::vector<uint8_t> noise(16384);
  uint32_t x = 12345;
  for (uint8_t& b : noise) b = uint8_t((x = x * 1103515245u + 12345u) >> 16);
  const struct {
    int width, bps, bite;
    bool taken;
  } edges[] = {{2064, 12, 32, true}, {2065, 12, 32, false}, {64, 1, 32, true},  {64, 0, 32, false},
               {64, 32, 32, true},   {64, 33, 32, false},   {64, 12, 8, true},  {64, 12, 7, false},
               {64, 12, 64, true},   {64, 12, 65, false}};
  for (const auto& k : edges) {
    Tuned n(noise);
    n.c.imgdata.sizes.width = (unsigned short)k.width;
    const float g = n.c.find_green(k.bps, k.bite, 0, 8192);
    EXPECT_EQ(g != 0.f, k.taken) << k.width << " " << k.bps << " " << k.bite << " " << g;
  }
}

// The 457XS body probes two pairs of rows: the stronger probe decides the
// pattern by its sign, and when it is the second pair, the packing too.
TEST(FineTune, OlympusProbeBodyTakesTheStrongerPairOfRows) {
  const int kI0 = 1188864, kI1 = 3576832, kC0 = 2383920, kC1 = 2387016;
  std::vector<uint8_t> noise(96), other(96);
  uint32_t x = 99;
  for (uint8_t& b : noise) b = uint8_t((x = x * 1103515245u + 12345u) >> 16);
  for (uint8_t& b : other) b = uint8_t((x = x * 1103515245u + 12345u) >> 16);
  // Rows at the four places: the same row twice probes 0.
  auto file = [&](bool i_differs, bool i_swapped, bool c_differs, bool c_swapped) {
    std::vector<uint8_t> f(kI1 + 4096, 0);
    auto put = [&f](int at, const std::vector<uint8_t>& row) { std::copy(row.begin(), row.end(), f.begin() + at); };
    put(kI0, i_swapped ? other : noise);
    put(kI1, !i_differs ? (i_swapped ? other : noise) : (i_swapped ? noise : other));
    put(kC0, c_swapped ? other : noise);
    put(kC1, !c_differs ? (c_swapped ? other : noise) : (c_swapped ? noise : other));
    return f;
  };
  auto probe = [](Tuned& t, int a, int b) { return (int)t.c.find_green(12, 32, a, b); };
  for (const bool c_probe : {false, true})
    for (const bool swapped : {false, true}) {
      SCOPED_TRACE(testing::Message() << (c_probe ? "second pair" : "first pair") << (swapped ? ", swapped" : ""));
      Tuned t(file(!c_probe, !c_probe && swapped, c_probe, c_probe && swapped));
      t.c.imgdata.sizes.width = 64;
      strcpy(t.c.imgdata.makernotes.olympus.camera_type2, "457XS");
      t.c.imgdata.identity.filters = 0x94949494;
      t.c.unpacker_data.load_flags = 3;
      const int i = probe(t, kI0, kI1), c = probe(t, kC0, kC1);
      ASSERT_EQ(c_probe ? i : c, 0);
      const int strong = c_probe ? c : i;
      ASSERT_GE(std::abs(strong), 1);
      t.c.finetune_olympus((long long)t.bytes.size());
      EXPECT_EQ(t.c.unpacker_data.load_flags, c_probe ? 24u : 3u);
      EXPECT_EQ(t.c.imgdata.identity.filters, strong < 0 ? 0x61616161u : 0x94949494u);
    }
}

// The A610's files and the S2 IS's share a size: a byte above 15 at the
// probed place of one of the first hundred rows marks the S2 IS.
TEST(FineTune, CanonRowProbeTellsTheS2IsFromTheA610) {
  const struct {
    int row;
    uint8_t value;
    const char* model;
  } cases[] = {{0, 16, "PowerShot S2 IS"}, {0, 15, "PowerShot A610"}, {99, 255, "PowerShot S2 IS"},
               {100, 255, "PowerShot A610"}, {-1, 0, "PowerShot A610"}};
  for (const auto& k : cases) {
    std::vector<uint8_t> f(101 * 3340 + 3284 + 16, 0);
    if (k.row >= 0) f[(size_t)k.row * 3340 + 3284] = k.value;
    f[3284 + 1] = 200;  // the bytes beside the probed one take no part
    Tuned t(f);
    t.camera(corvid_maker::Canon, "PowerShot A610", 2672, 1968);
    t.dcr();
    EXPECT_STREQ(t.c.imgdata.identity.model, k.model) << k.row << " " << int(k.value);
    if (!strcmp(k.model, "PowerShot S2 IS")) EXPECT_STREQ(t.c.imgdata.identity.normalized_model, k.model);
  }
}

// The QuickTake's own header: the frame at 544, the data after a header
// of 736 or 738 bytes, a frame standing upright turned by the word before
// the data; a sixth header byte names the 200.
TEST(FineTune, QuickTakeHeaderGivesFrameDataAndTurn) {
  const struct {
    unsigned h, w, word, turn;
    char head5;
    long long data;
    unsigned short width, height;
    int flip;
    const char* model;
  } cases[] = {
      {480, 640, 30, 0, 0, 738, 640, 480, 99, "QuickTake 150"},
      {480, 640, 31, 0, 0, 736, 640, 480, 99, "QuickTake 150"},
      {640, 480, 30, 0, 0, 738, 640, 480, 5, "QuickTake 150"},
      {640, 480, 29, 3, 0, 736, 640, 480, 6, "QuickTake 150"},
      {640, 480, 29, 2, 1, 736, 640, 480, 5, "QuickTake 200"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.h << "x" << k.w << " " << k.word << " " << k.turn);
    std::vector<uint8_t> f(4096, 0);
    auto be = [&f](size_t at, unsigned v) { f[at] = uint8_t(v >> 8), f[at + 1] = uint8_t(v); };
    be(544, k.h);
    be(546, k.w);
    be(552, k.word);
    be((size_t)k.data - 6, k.turn);
    Tuned t(f);
    t.c.unpacker_data.byte_order = 0x4D4D;
    strcpy(t.c.imgdata.identity.model, "QuickTake 150");
    t.c.imgdata.sizes.flip = 99;
    char head[64] = {};
    head[5] = k.head5;
    t.c.finetune_quicktake(head);
    EXPECT_EQ(t.c.unpacker_data.data_offset, k.data);
    EXPECT_EQ(t.S().width, k.width);
    EXPECT_EQ(t.S().height, k.height);
    EXPECT_EQ(t.S().flip, k.flip);
    EXPECT_STREQ(t.c.imgdata.identity.model, k.model);
    EXPECT_EQ(t.c.imgdata.identity.filters, 0x61616161u);
  }
}

// Kodak's small bodies keep their tone curve in the file, at 168 or 5252
// by the data's place; without a mosaic they take a gamma curve and a
// loader of their own.
TEST(FineTune, KodakSmallBodiesCurveAndLoader) {
  std::vector<uint8_t> f(8192, 0);
  for (int i = 0; i < 256; i++) {
    f[168 + 2 * i] = uint8_t(i * 3), f[169 + 2 * i] = uint8_t((i * 3) >> 8);
    f[5252 + 2 * i] = uint8_t(i * 5), f[5253 + 2 * i] = uint8_t((i * 5) >> 8);
  }
  const struct {
    const char* model;
    unsigned filters;
    long long data_offset;
    int sample_bits;
    unsigned step;  // curve[i] = i * step; 0: the gamma curve
    const char* loader;
    unsigned load_flags;
  } cases[] = {
      {"C603", 0x94949494, 4095, 8, 3, "eight_bit_load_raw()", 0},
      {"C330", 0x94949494, 4096, 24, 5, "eight_bit_load_raw()", 1},
      {"12MP", 0x94949494, 0, 16, 0, "eight_bit_load_raw()", 0},
      {"C603", 0, 4000, 17, 0, "kodak_yrgb_load_raw()", 1},
      {"C330", 0, 4000, 8, 0, "kodak_yrgb_load_raw()", 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.model << " " << k.filters << " " << k.data_offset);
    Tuned t(f);
    t.c.unpacker_data.byte_order = 0x4D4D;
    strcpy(t.c.imgdata.identity.model, k.model);
    t.c.imgdata.identity.filters = k.filters;
    t.c.unpacker_data.data_offset = k.data_offset;
    t.c.unpacker_data.sample_bits = k.sample_bits;
    t.c.finetune_kodak(8192);
    EXPECT_EQ(t.c.unpacker_data.byte_order, 0x4949);
    EXPECT_EQ(t.c.unpacker_data.sample_bits, 8);
    EXPECT_EQ(t.c.unpacker_data.load_flags, k.load_flags);
    EXPECT_STREQ(t.c.unpack_function_name(), k.loader);
    const unsigned short* curve = t.c.imgdata.color.curve;
    if (k.step) {
      EXPECT_EQ(curve[1], k.step);
      EXPECT_EQ(curve[255], 255 * k.step);
    } else {
      // The gamma curve over 255 levels: 0 at 0 and full at 255.
      EXPECT_EQ(curve[0], 0);
      EXPECT_EQ(curve[255], 0xFFFF);
      EXPECT_GT(curve[128], curve[64]);
    }
  }
  Tuned c330(f);
  strcpy(c330.c.imgdata.identity.model, "C330");
  c330.c.finetune_kodak(8192);
  EXPECT_EQ(c330.c.load_raw, &Corvid::kodak_c330_load_raw);
  Tuned c603(f);
  strcpy(c603.c.imgdata.identity.model, "c603");
  c603.c.finetune_kodak(8192);
  EXPECT_EQ(c603.c.load_raw, &Corvid::kodak_c603_load_raw);
}

// A headerless file of 6291456 bytes from the small-sensor maker whose
// samples read smoothly big-endian is the ISG back: its margins, level and
// name; little-endian it stays as it was.
TEST(FineTune, BigEndianSamplesOfTheSixMegabyteFileMakeItTheIsgBack) {
  for (bool big : {true, false}) {
    std::vector<uint8_t> f(6291456, 0);
    for (int i = 0; i < 0x10000; i++) {
      const unsigned v = (unsigned)i * 7 % 4000;
      f[0x300000 + 2 * i] = uint8_t(big ? v >> 8 : v);
      f[0x300000 + 2 * i + 1] = uint8_t(big ? v : v >> 8);
    }
    Tuned t(f);
    t.camera(corvid_maker::RoverShot, "3320AF", 2048, 1536);
    strcpy(t.c.imgdata.identity.make, "RoverShot");
    t.dcr(6291456, 6291456);
    SCOPED_TRACE(big ? "big-endian" : "little-endian");
    EXPECT_EQ(t.c.unpacker_data.byte_order, big ? 0x4D4D : 0x4949);
    EXPECT_EQ(t.S().top_margin, big ? 16 : 0);
    EXPECT_EQ(t.S().left_margin, big ? 28 : 0);
    EXPECT_EQ(t.S().height, big ? 1536 - 16 : 1536);
    EXPECT_EQ(t.S().width, big ? 2048 - 28 : 2048);
    EXPECT_STREQ(t.c.imgdata.identity.make, big ? "ISG" : "RoverShot");
    EXPECT_STREQ(t.c.imgdata.identity.model, big ? "" : "3320AF");
    EXPECT_EQ(t.c.imgdata.identity.maker_index, big ? 73u : 58u);
    if (big) EXPECT_EQ(t.c.imgdata.color.maximum, 62912u);
  }
}

// A Leaf back's level follows the precision of its lossless-JPEG data;
// backs of several samples or of tiles shorter than the frame read through
// the tiled loader, with the tile's width.
TEST(FineTune, LeafLevelAndLoaderFromItsData) {
  const struct {
    int precision, samples, tile_length;
    unsigned maximum;
    bool mosaic, tiled;
  } cases[] = {{15, 1, 3000, 8191, true, false},
               {14, 1, 3000, 0x3FFF, true, false},
               {16, 1, 3000, 0x3FFF, true, false},
               {14, 3, 3000, 0x3FFF, false, true},
               {14, 1, 2999, 0x3FFF, true, true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.precision << " " << k.samples << " " << k.tile_length);
    kmo::test::LjpegParams p;
    p.width = 8, p.height = 2, p.precision = k.precision;
    std::vector<uint8_t> f(64, 0);
    const std::vector<uint8_t> data = kmo::test::encode_ljpeg(p, std::vector<uint16_t>(16, 100));
    f.insert(f.end(), data.begin(), data.end());
    Tuned t(f);
    t.camera(corvid_maker::Leaf, "Valeo 22", 4000, 3000);
    t.c.unpacker_data.data_offset = 64;
    t.c.unpacker_data.raw_samples = k.samples;
    t.c.unpacker_data.tile_length = k.tile_length;
    t.c.unpacker_data.tile_width = 1000;
    t.c.imgdata.identity.filters = 0x94949494;
    t.c.load_raw = &Corvid::lossless_jpeg_load_raw;
    t.c.finetune_leaf();
    EXPECT_EQ(t.c.imgdata.color.maximum, k.maximum);
    EXPECT_EQ(t.c.imgdata.identity.filters, k.mosaic ? 0x94949494u : 0u);
    EXPECT_EQ(t.c.load_raw == &Corvid::leaf_hdr_load_raw, k.tiled);
    EXPECT_EQ(t.S().raw_width, k.tiled ? 1000 : 4000);
  }
}

// Panasonic's rules: the packed loader when the data fill the frame at
// raw width x 8 / 7 bytes a row; the bit depth of the notes when within 12
// to 14; the LX100 II's full frame takes the fourth pattern for the third.
TEST(FineTune, PanasonicLoaderBitsAndPattern) {
  const struct {
    const char* what;
    const char* model;
    unsigned raw_width, raw_height;
    long long flen;
    unsigned bit_depth, cfa;
    const char* loader;
    int bits;
    unsigned filters;
  } cases[] = {
      {"rows of width x 8 / 7 bytes", "DMC-GH4", 4000, 3000, 1000 + 4571LL * 3000, 12, 1, "panasonic_load_raw()", 12, 0x94949494},
      {"a row short", "DMC-GH4", 4000, 3000, 1000 + 4571LL * 2999, 12, 1, "unpacked_load_raw()", 12, 0x94949494},
      {"eleven bits", "DMC-GH4", 4000, 3000, 1000, 11, 2, "unpacked_load_raw()", 0, 0x61616161},
      {"fourteen bits", "DMC-GH4", 4000, 3000, 1000, 14, 3, "unpacked_load_raw()", 14, 0x49494949},
      {"fifteen bits", "DMC-GH4", 4000, 3000, 1000, 15, 4, "unpacked_load_raw()", 0, 0x16161616},
      {"LX100 II full frame", "DC-LX100M2", 4816, 3568, 1000, 12, 3, "unpacked_load_raw()", 12, 0x16161616},
      {"LX100 II other frame", "DC-LX100M2", 4816, 3500, 1000, 12, 3, "unpacked_load_raw()", 12, 0x49494949},
      {"LX100 II second pattern", "DC-LX100M2", 4816, 3568, 1000, 12, 2, "unpacked_load_raw()", 12, 0x61616161},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Tuned t;
    t.camera(corvid_maker::Panasonic, k.model, k.raw_width, k.raw_height);
    t.c.unpacker_data.data_offset = 1000;
    t.c.imgdata.makernotes.panasonic.bit_depth = k.bit_depth;
    t.c.imgdata.makernotes.panasonic.cfa = k.cfa;
    t.c.imgdata.identity.filters = 0x12345678;
    t.c.finetune_panasonic(k.flen);
    EXPECT_STREQ(t.c.unpack_function_name(), k.loader);
    EXPECT_EQ(t.c.unpacker_data.load_flags, strcmp(k.loader, "unpacked_load_raw()") ? 0u : 4u);
    EXPECT_EQ(t.c.unpacker_data.sample_bits, k.bits);
    EXPECT_EQ(t.c.imgdata.identity.filters, k.filters);
    EXPECT_EQ(t.c.internal_output_params.zero_is_bad, 1u);
  }
  // The visible height grows by 12 rows up to the raw height.
  for (const auto& [height, after] : {std::pair<unsigned, unsigned>{2987, 2999}, {2988, 3000}, {2995, 3000}}) {
    Tuned t;
    t.camera(corvid_maker::Panasonic, "DMC-GH4", 4000, 3000);
    t.c.imgdata.sizes.height = (unsigned short)height;
    t.c.finetune_panasonic(1000);
    EXPECT_EQ(t.S().height, after) << height;
  }
}

// Leaves the stack below the caller holding 16-bit ramps in the given byte
// order, where the next call's locals will lie.
__attribute__((noinline)) void scribbleStack(bool big_endian) {
  volatile unsigned char area[8192];
  for (size_t i = 0; i + 1 < sizeof area; i += 2) {
    const unsigned v = (unsigned)(i / 2) * 3;
    area[i] = (unsigned char)(big_endian ? v >> 8 : v);
    area[i + 1] = (unsigned char)(big_endian ? v : v >> 8);
  }
}

__attribute__((noinline)) int orderOfEmptyData(bool scribble_big_endian) {
  Tuned t(std::vector<uint8_t>(4, 0));
  t.c.internal_data.input->seek(4, SEEK_SET);
  scribbleStack(scribble_big_endian);
  return t.c.guess_byte_order(0x10000);
}

// Data that ends before the probe's words (a file cut or shrunk after its
// size was read) gives the order of no data, never one made of old memory.
TEST(FineTune, ByteOrderProbeOfDataThatEndsIsTheSameEveryTime) {
  EXPECT_EQ(orderOfEmptyData(true), 0x4949);
  EXPECT_EQ(orderOfEmptyData(false), 0x4949);
}

// Files of the E3700's size come from four bodies, told apart by two code
// bits in each of two bytes of the 24 at 3072.
// Sinar's four-shot files become full colour when all their shots are
// taken together; a chosen shot, or a file of one shot, keeps its mosaic;
// so does the four-shot loader of a file of another maker's name.
TEST(FineTune, SinarFourShotsTogetherHaveNoMosaic) {
  const struct {
    corvid_maker maker;
    unsigned raw_count;
    unsigned shot_select;
    unsigned filters;
  } cases[] = {{corvid_maker::Sinar, 4, 0, 0},          {corvid_maker::Sinar, 2, 0, 0},
               {corvid_maker::Sinar, 4, 1, 0x94949494}, {corvid_maker::Sinar, 1, 0, 0x94949494},
               {corvid_maker::unknown, 4, 0, 0},        {corvid_maker::unknown, 2, 0, 0},
               {corvid_maker::unknown, 4, 1, 0x94949494}, {corvid_maker::unknown, 1, 0, 0x94949494}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << int(k.maker) << ": " << k.raw_count << " shots, shot " << k.shot_select);
    Tuned t;
    t.camera(k.maker, "eMotion 75", 4992, 6668);
    t.c.load_raw = &Corvid::sinar_4shot_load_raw;
    t.c.imgdata.identity.raw_count = k.raw_count;
    t.c.imgdata.options.shot_select = k.shot_select;
    t.c.imgdata.identity.filters = 0x94949494;
    t.dcr();
    EXPECT_EQ(t.c.imgdata.identity.filters, k.filters);
  }
}

TEST(FineTune, FileSizeProbesNameTheCamera) {
  const struct {
    unsigned char byte8, byte20;
    const char* make;
    const char* model;
    corvid_maker maker;
  } cases[] = {
      {0, 0, "Pentax", "Optio 33WR", corvid_maker::Pentax},
      {0, 3, "Nikon", "E3200", corvid_maker::Nikon},
      {3, 2, "Nikon", "E3700", corvid_maker::Nikon},
      {3, 3, "Olympus", "C-740UZ", corvid_maker::Olympus},
      // Bits above the two low ones of each byte take no part.
      {0xFF, 0xFE, "Nikon", "E3700", corvid_maker::Nikon},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.model);
    std::vector<uint8_t> file(4775936, 0);
    file[3072 + 8] = k.byte8;
    file[3072 + 20] = k.byte20;
    Tuned t(file);
    t.c.identify_finetune_by_filesize(4775936);
    EXPECT_STREQ(t.c.imgdata.identity.make, k.make);
    EXPECT_STREQ(t.c.imgdata.identity.model, k.model);
    EXPECT_EQ(corvid_maker(t.c.imgdata.identity.maker_index), k.maker);
  }
}


// The other file sizes whose bytes tell two cameras apart, each probe at
// the edge of its decision; a file with a capture time is left alone.
TEST(FineTune, FileSizeProbesAtTheirEdges) {
  using Bytes = std::vector<uint8_t>;
  auto sized = [](long long size, const std::function<void(Bytes&)>& fill) {
    Bytes b((size_t)size, 0);
    fill(b);
    return b;
  };
  // The last 424 bytes: more than 20 set ones mark the Z2.
  auto tail = [](int set) {
    return [set](Bytes& b) {
      for (int i = 0; i < set; i++) b[b.size() - 1 - 20 * i] = 7;
    };
  };
  // The last 2000 bytes: each of four byte values at least 200 times.
  auto histogram = [](int each) {
    return [each](Bytes& b) {
      const uint8_t often[] = {0x00, 0x55, 0xAA, 0xFF};
      for (size_t i = b.size() - 2000; i < b.size(); i++) b[i] = 0x11;
      for (int k = 0; k < 4; k++)
        for (int i = 0; i < each; i++) b[b.size() - 2000 + (size_t)(k * 400 + i)] = often[k];
    };
  };
  // The first 1024 twelve-byte records: all set marks the E2100.
  auto records = [](bool all) {
    return [all](Bytes& b) {
      std::fill(b.begin(), b.begin() + 12 * 1024, 0xFF);
      if (!all) b[12 * 1023 + 11] = 0xFC;
    };
  };
  const struct {
    const char* what;
    long long size;
    std::function<void(Bytes&)> fill;
    long long timestamp;
    const char *make, *model;
  } cases[] = {
      {"Z2, 21 set", 5869568, tail(21), 0, "Minolta", "DiMAGE Z2"},
      {"not Z2, 20 set", 5869568, tail(20), 0, "Before", "Model"},
      {"Z2 with a time", 5869568, tail(40), 1000, "Before", "Model"},
      {"E995, 200 each", 4771840, histogram(200), 0, "Before", "E995"},
      {"not E995, 199 each", 4771840, histogram(199), 0, "Before", "Model"},
      {"E2100", 2940928, records(true), 0, "Before", "Model"},
      {"E2500, one record short", 2940928, records(false), 0, "Before", "E2500"},
      {"E2500 with a time", 2940928, records(false), 1000, "Before", "Model"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Tuned t(sized(k.size, k.fill));
    strcpy(t.c.imgdata.identity.make, "Before");
    strcpy(t.c.imgdata.identity.model, "Model");
    t.c.imgdata.exposure.timestamp = k.timestamp;
    t.c.identify_finetune_by_filesize(k.size);
    EXPECT_STREQ(t.c.imgdata.identity.make, k.make);
    EXPECT_STREQ(t.c.imgdata.identity.model, k.model);
    if (!strcmp(k.make, "Minolta"))
      EXPECT_EQ(corvid_maker(t.c.imgdata.identity.maker_index), corvid_maker::Minolta);
    else
      EXPECT_EQ(t.c.imgdata.identity.maker_index, 0u);
  }
}

}  // namespace

namespace {

TEST(FineTuneMakers, LeafKodakAndMachineVision) {
  Tuned leaf;
  leaf.camera(corvid_maker::Leaf, "", 2048, 2048);
  leaf.c.unpacker_data.raw_samples = 1;
  leaf.c.unpacker_data.tile_length = 2048;
  leaf.dcr();
  EXPECT_STREQ(leaf.c.imgdata.identity.model, "CatchLight");
  EXPECT_EQ(leaf.c.imgdata.identity.filters, 1u);
  EXPECT_STREQ(leaf.c.imgdata.identity.color_desc, "RBTG");
  EXPECT_EQ(leaf.S().width, 2016);

  Tuned kodak;
  kodak.camera(corvid_maker::Kodak, "EOS D2000C", 1728, 1152);
  kodak.c.imgdata.color.curve[200] = 77;
  kodak.dcr();
  EXPECT_EQ(kodak.c.imgdata.color.black, 77u);
  EXPECT_EQ(kodak.c.imgdata.identity.filters, 0x61616161u);

  Tuned bb;
  bb.camera(corvid_maker::unknown, "BB-500GE", 2456, 2058);
  bb.c.unpacker_data.data_offset = 100;
  bb.dcr();
  EXPECT_EQ(bb.c.loader_id(), corvid_loader_id::unpacked);
  EXPECT_EQ(bb.c.unpacker_data.data_offset, 0);
  EXPECT_EQ(bb.c.imgdata.color.maximum, 0x3FFFu);
}

}  // namespace

namespace {

// The DiMAGE G bodies store unpacked big-endian samples 14 bytes further
// on, in their own pattern and at white 991, whatever storage method their
// note gave; the digit after "DiMAGE G" sets the frame. Other Minolta
// bodies keep the loader of their storage method.
TEST(FineTuneMakers, DiMageGBodiesReadBigEndianUnpackedSamples) {
  const struct {
    const char* model;
    bool g;
    unsigned short width, raw_width, height;
  } cases[] = {
      {"DiMAGE G600", true, 2848, 3000, 2136},
      {"DiMAGE G500", true, 2607, 2624, 1956},
      {"DiMAGE G400", true, 2304, 3000, 1716},
      {"DiMAGE G300", true, 3000, 3000, 2000},
      {"DiMAGE A1", false, 3000, 3000, 2000},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.model);
    Tuned t;
    t.camera(corvid_maker::Minolta, k.model, 3000, 2000);
    t.c.imgdata.makernotes.minolta_storage_method = 89;
    t.c.unpacker_data.data_offset = 100;
    t.c.unpacker_data.byte_order = 0x4949;
    t.c.imgdata.color.maximum = 4095;
    t.dcr();
    EXPECT_EQ(t.c.loader_id(), k.g ? corvid_loader_id::unpacked : corvid_loader_id::packed);
    EXPECT_EQ(t.c.unpacker_data.data_offset, k.g ? 114 : 100);
    EXPECT_EQ(t.c.unpacker_data.byte_order, k.g ? 0x4D4D : 0x4949);
    EXPECT_EQ(t.c.imgdata.color.maximum, k.g ? 991u : 4095u);
    if (k.g) EXPECT_EQ(t.c.imgdata.identity.filters, 0x61616161u);
    EXPECT_EQ(t.S().width, k.width);
    EXPECT_EQ(t.S().raw_width, k.raw_width);
    EXPECT_EQ(t.S().height, k.height);
  }
}

TEST(FineTuneMakers, HasselbladTrimsBySensorCode) {
  const unsigned kBayer = 0x94949494, kRggb = 0x61616161;
  struct Case {
    int code, variant, uncropped;
    const char* model;
    unsigned short rw, rh;
    unsigned black_in;
    const char* model_out;
    unsigned short top, left, width, height;
    unsigned filters, maximum;
    int bits;
    unsigned black, load_flags;
  } cases[] = {
      {4, 0, 0, "V96C-16", 4090, 4096, 0, "V96C", 6, 3, 4080, 4090, kRggb, 4000, 14, 0, 0},
      {4, 0, 1, "CFV-16", 4096, 4096, 0, "CFV-16", 6, 3, 4086, 4090, kRggb, 4000, 14, 0, 0},
      {9, 0, 1, "H3D-39", 7262, 5456, 0, "H3D-39", 4, 7, 7248, 5444, kRggb, 4000, 14, 0, 0},
      {9, 0, 0, "H3D-39", 7212, 5412, 0, "H3D-39", 0, 0, 7212, 5412, kBayer, 4000, 14, 0, 0},
      {11, 0, 1, "H5D-50", 8282, 6240, 0, "H5D-50", 4, 41, 8200, 6156, kRggb, 4000, 14, 0, 0},
      {13, 0, 1, "H4D-40", 7410, 5586, 0, "H4D-40", 4, 41, 7328, 5502, kRggb, 4000, 14, 0, 0},
      {13, 0, 0, "H4D-40", 7304, 5478, 0, "H4D-40", 0, 0, 7304, 5478, kBayer, 4000, 14, 0, 0},
      {12, 0, 1, "H4D-60", 9044, 6732, 500, "H4D-60", 8, 40, 8964, 6716, kBayer, 33025, 14, 756, 256},
      {12, 0, 1, "H4D-60", 9044, 6732, 501, "H4D-60", 12, 44, 8956, 6708, kBayer, 4000, 14, 512, 0},
      {12, 0, 0, "H4D-60", 8956, 6708, 300, "H4D-60", 0, 0, 8956, 6708, kBayer, 4000, 14, 300, 0},
      {15, 2, 1, "X1D-50c", 8384, 6304, 0, "X1D-50c", 96, 48, 8278, 6208, kBayer, 0xFFFF, 16, 0, 0},
      {15, 0, 1, "H6D-50c", 8374, 6304, 0, "H6D-50c", 100, 52, 8272, 6200, kBayer, 4000, 14, 256, 0},
      {15, 1, 1, "H6D-50c", 8374, 6304, 0, "H6D-50c", 0, 0, 8374, 6304, kBayer, 4000, 14, 0, 0},
      {15, 2, 0, "X1D-50c", 8272, 6200, 0, "X1D-50c", 0, 0, 8272, 6200, kBayer, 4000, 14, 0, 0},
      {17, 0, 1, "H6D-100c", 12000, 8816, 0, "H6D-100c", 108, 64, 11608, 8708, kBayer, 4000, 14, 0, 0},
      {20, 0, 1, "H6D-100c", 11904, 8842, 0, "H6D-100c", 92, 124, 11664, 8750, kBayer, 4000, 14, 0, 0},
      {20, 0, 0, "H6D-100c", 11664, 8750, 0, "H6D-100c", 0, 0, 11664, 8750, kBayer, 4000, 14, 0, 0},
  };
  for (const Case& k : cases) {
    Tuned t;
    t.camera(corvid_maker::Hasselblad, k.model, k.rw, k.rh);
    corvid_hasselblad_makernotes_t& H = t.c.imgdata.makernotes.hasselblad;
    H.sensor_code = k.code;
    H.sensor_sub_code = k.variant;
    H.uncropped = k.uncropped;
    corvid_colordata_t& C = t.c.imgdata.color;
    C.black = k.black_in;
    C.black_table[5] = 7;
    C.maximum = 4000;
    t.c.imgdata.identity.filters = kBayer;
    t.c.unpacker_data.sample_bits = 14;
    t.c.unpacker_data.load_flags = 0;
    t.c.unpacker_data.raw_samples = 1;
    t.c.load_raw = &Corvid::lossless_jpeg_load_raw;
    t.dcr();
    SCOPED_TRACE(testing::Message() << "code " << k.code << "/" << k.variant << " unit " << k.uncropped
                                    << " black " << k.black_in);
    EXPECT_EQ(t.c.loader_id(), corvid_loader_id::hasselblad);
    EXPECT_STREQ(t.c.imgdata.identity.model, k.model_out);
    EXPECT_STREQ(t.c.imgdata.identity.normalized_model, k.model_out);
    EXPECT_EQ(t.S().top_margin, k.top);
    EXPECT_EQ(t.S().left_margin, k.left);
    EXPECT_EQ(t.S().width, k.width);
    EXPECT_EQ(t.S().height, k.height);
    EXPECT_EQ(t.c.imgdata.identity.filters, k.filters);
    EXPECT_EQ(C.maximum, k.maximum);
    EXPECT_EQ(t.c.unpacker_data.sample_bits, k.bits);
    EXPECT_EQ(C.black, k.black);
    EXPECT_EQ(t.c.unpacker_data.load_flags, k.load_flags);
    // Only the high-black 60 MP frame drops the per-channel black table.
    const bool cleared = k.code == 12 && k.uncropped && k.black_in >= 501;
    EXPECT_EQ(C.black_table[5], cleared ? 0u : 7u);
  }
}

TEST(FineTuneMakers, HasselbladMultiShotCountsEveryShot) {
  for (bool shot_selected : {false, true}) {
    Tuned t;
    t.camera(corvid_maker::Hasselblad, "H4D-200MS", 6542, 4916);
    t.c.imgdata.identity.filters = 0x94949494;
    t.c.unpacker_data.raw_samples = 4;
    t.c.imgdata.options.shot_select = shot_selected ? 2 : 0;
    t.dcr();
    EXPECT_EQ(t.c.imgdata.identity.raw_count, 5u);
    EXPECT_EQ(t.c.imgdata.identity.filters, shot_selected ? 0x94949494u : 0u);
  }
}

}  // namespace
