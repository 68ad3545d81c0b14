// Sigma X3F files through the library object: identification from the
// property list (or, for Quattro files without one, from the file's head
// and raw size), the raw loader's copies and repairs, the thumbnail loader,
// and the cut sample file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/x3f_model.h"
#include "tests/support/rawlib/identify_fixture.h"
#include "tests/support/rawlib/x3f_writer.h"
#include "tests/support/samples.h"

namespace {

using namespace kmo::test;

// A raw image entry whose body identification never reads.
X3fWriter rawOnly(uint32_t columns, uint32_t rows) {
  X3fWriter w;
  w.header(columns, rows, 0);
  w.image(3, 6, columns, rows, 0, {});
  return w;
}

TEST(X3fIdentify, PropertiesFillTheRecords) {
  X3fWriter w = rawOnly(64, 32);
  w.property("ISO", "200").property("CAMMANUF", "SIGMA").property("CAMMODEL", "SIGMA SD15");
  w.property("CAMSERIAL", "1234567").property("WB_DESC", "Overcast").property("TIME", "978309395");
  w.property("SHUTTER", "0.0125").property("APERTURE", "5.6").property("FLENGTH", "24");
  w.property("FLEQ35MM", "41").property("IMAGERTEMP", "31.5").property("LENSARANGE", "5.6 3.5");
  w.property("LENSFRANGE", "70 35").property("LENSMODEL", "1f3");
  Identified id(w.build());
  ASSERT_EQ(id.error, 0);
  const Corvid& c = *id;
  EXPECT_EQ(c.imgdata.exposure.iso_speed, 200.f);
  EXPECT_STREQ(c.imgdata.identity.make, "Sigma");  // names as normalised
  EXPECT_STREQ(c.imgdata.identity.model, "SD15");
  EXPECT_STREQ(c.imgdata.shooting.body_serial, "1234567");
  EXPECT_STREQ(c.imgdata.color.model_extra, "Overcast");
  EXPECT_EQ(c.imgdata.exposure.timestamp, 978309395);
  EXPECT_FLOAT_EQ(c.imgdata.exposure.shutter, 0.0125f);
  EXPECT_FLOAT_EQ(c.imgdata.exposure.aperture, 5.6f);
  EXPECT_FLOAT_EQ(c.imgdata.exposure.focal_length, 24.f);
  const corvid_makernotes_lens_t& L = c.imgdata.lens.makernotes;
  EXPECT_FLOAT_EQ(L.focal_length_in_35mm_format, 41.f);
  EXPECT_FLOAT_EQ(c.imgdata.makernotes.common.sensor_temperature, 31.5f);
  EXPECT_FLOAT_EQ(L.max_ap_cur_focal, 3.5f);
  EXPECT_FLOAT_EQ(L.min_ap_cur_focal, 5.6f);
  EXPECT_FLOAT_EQ(L.min_focal, 35.f);  // the range 70 35 is stored in order
  EXPECT_FLOAT_EQ(L.max_focal, 70.f);
  EXPECT_EQ(L.lens_id, 0x1F3u);
  EXPECT_EQ(L.lens_mount, 22);
  EXPECT_EQ(c.imgdata.sizes.raw_width, 64);
  EXPECT_EQ(c.imgdata.sizes.raw_height, 32);
  EXPECT_EQ(c.imgdata.sizes.raw_pitch, 64u * 6);
  EXPECT_EQ(c.imgdata.identity.raw_count, 1u);
  EXPECT_EQ(c.imgdata.identity.is_foveon, 1u);
  EXPECT_EQ(c.imgdata.color.maximum, 16383u);
  EXPECT_EQ(c.unpacker_data.byte_order, 0x4949);
  EXPECT_EQ(c.loader_id(), corvid_loader_id::x3f);
}

TEST(X3fIdentify, PropertyNamesMatchExactlyAndRangesKeepTheirOrder) {
  struct Case {
    const char* range;
    float min, max;
  };
  for (const Case& k : {Case{"35 35.1", 35.f, 35.1f}, Case{"50", 50.f, 50.f}, Case{"15 to 30", 15.f, 30.f},
                        Case{"70 35", 35.f, 70.f}}) {
    X3fWriter w = rawOnly(64, 32);
    w.property("CAMSERIALX", "99").property("ISO1", "800").property("LENSFRANGE", k.range);
    w.property("LENSMODEL", "0");
    Identified id(w.build());
    ASSERT_EQ(id.error, 0);
    EXPECT_STREQ(id->imgdata.shooting.body_serial, "");
    EXPECT_EQ(id->imgdata.exposure.iso_speed, 0.f);
    EXPECT_FLOAT_EQ(id->imgdata.lens.makernotes.min_focal, k.min) << k.range;
    EXPECT_FLOAT_EQ(id->imgdata.lens.makernotes.max_focal, k.max) << k.range;
    EXPECT_EQ(id->imgdata.lens.makernotes.lens_mount, 0);
  }
}

TEST(X3fIdentify, QuattroFilesWithoutPropertiesAreNamedFromTheirHeadOrSize) {
  struct Case {
    std::string head;
    uint32_t columns, rows;
    const char* model;
  };
  const Case cases[] = {
      {std::string("SIGMA dp1", 9), 5888, 3672, "dp1 Quattro"},
      {std::string("SIGMA dpx", 9), 5888, 3672, "dp2 Quattro"},
      {std::string("sd Quattro\0H", 12), 5888, 3776, "sd Quattro"},
      {std::string("sd Quattsd Quattro H\0", 21), 5888, 3776, "sd Quattro H"},
      // The head read is 2048 bytes; the header text starts at byte 232.
      // A long name ending exactly there is still found a few bytes on; one
      // byte further it is cut and the text from the first match is taken.
      {std::string(2048 - 232 - 20, 'x') + "sd Quattsd Quattro H", 5888, 3776, "sd Quattro H"},
      {std::string(2048 - 232 - 19, 'x') + "sd Quattsd Quattro H", 5888, 3776, "sd Quattsd Quattro"},
      {"", 5504, 3680, "sd Quattro H"},
      {"", 5888, 3776, "sd Quattro"},
      {"", 2944, 1836, "dp2 Quattro"},
  };
  for (const Case& k : cases) {
    X3fWriter w;
    w.header_text(k.head);
    w.image(1, 0x23, k.columns, k.rows, 0, {});
    Identified id(w.build());
    ASSERT_EQ(id.error, 0);
    EXPECT_STREQ(id->imgdata.identity.make, "Sigma");
    EXPECT_STREQ(id->imgdata.identity.model, k.model) << k.head.size();
    EXPECT_EQ(id->loader_id(), corvid_loader_id::x3f);
  }
  // Other sizes without a property list stay unidentified.
  Identified other(rawOnly(64, 32).build());
  EXPECT_EQ(other->loader_id(), corvid_loader_id::none);
}

// ---- the raw loader ----

X3fHuffmanRows flatCode() { return x3f_difference_code(std::vector<uint32_t>(1024, 10)); }

std::vector<int> ramp(uint32_t columns, uint32_t rows) {
  std::vector<int> v;
  for (uint32_t r = 0; r < rows; r++)
    for (uint32_t c = 0; c < columns; c++)
      for (int ch = 0; ch < 3; ch++) v.push_back((int)(r * 10 + c * 3 + ch * 100));
  return v;
}

TEST(X3fLoader, PolaroidX530ChannelsAreReversed) {
  const uint32_t W = 30, H = 24;
  const std::vector<int> v = ramp(W, H);
  X3fWriter w;
  w.property("CAMMANUF", "Polaroid").property("CAMMODEL", "X530");
  w.image(3, 5, W, H, 0, x3f_huffman_body(flatCode(), v, W, H));
  X3fOpened o = open_x3f(w.build());
  ASSERT_EQ(o.unpack_code, CORVID_SUCCESS);
  for (int ch = 0; ch < 3; ch++) {
    EXPECT_EQ(o.at(0, 0, ch), v[2 - ch]);
    EXPECT_EQ(o.at(H - 1, W - 1, ch), v[((H - 1) * W + W - 1) * 3 + 2 - ch]);
  }
}

TEST(X3fLoader, EntryOfAnotherSizeThanIdentifiedIsCorrupt) {
  const uint32_t W = 30, H = 24;
  X3fWriter w;
  w.property("CAMMANUF", "SIGMA");
  w.image(3, 6, W, H, 0, x3f_huffman_body(flatCode(), ramp(W, H), W, H));
  std::vector<uint8_t> file = w.build();
  Corvid c(2);
  ASSERT_EQ(c.open_buffer(file.data(), file.size()), CORVID_SUCCESS);
  c.imgdata.sizes.raw_height = H - 1;
  const x3f_directory_entry_s* raw = x3f_get_raw(static_cast<x3f_s*>(c.x3f_model));
  ASSERT_NE(raw, nullptr);
  const uint32_t at = raw->offset;         // the model goes with the failed call
  EXPECT_EQ(c.unpack(), CORVID_IO_ERROR);  // corrupt data
  char reason[112];                        // the reason names the section and where it starts
  std::snprintf(reason, sizeof reason, "X3F raw: section of 30x24 for a 30x23 image at 0x%X", at);
  EXPECT_STREQ(c.error_reason(), reason);
  // Also another width; a section of the size identified must fit the
  // memory limit, at 6 bytes a pixel.
  struct Case {
    int width, limit_mb, result;
    const char* reason;
  } cases[] = {{(int)W + 1, 2048, CORVID_IO_ERROR, "X3F raw: section of 30x24 for a 31x24 image at 0x%X"},
               {(int)W, 0, CORVID_TOO_BIG, "X3F raw: 4320 bytes above the memory limit at 0x%X"},
               {(int)W, 1, CORVID_SUCCESS, ""}};
  for (const Case& k : cases) {
    Corvid d(2);
    ASSERT_EQ(d.open_buffer(file.data(), file.size()), CORVID_SUCCESS);
    d.imgdata.sizes.raw_width = (unsigned short)k.width;
    d.imgdata.options.max_raw_memory_mb = (unsigned)k.limit_mb;
    EXPECT_EQ(d.unpack(), k.result) << k.reason;
    std::snprintf(reason, sizeof reason, k.reason, at);
    EXPECT_STREQ(k.result ? d.error_reason() : "", reason);
  }
}

// The memory limit that counts for the image areas is the one set when the
// raw data are unpacked, not the one at opening.
TEST(X3fLoader, TheLimitAtUnpackingCountsForTheImageAreas) {
  const uint32_t W = 430, H = 420;  // 1,083,600 bytes at 6 a pixel: above 1 MiB
  X3fWriter w;
  w.property("CAMMANUF", "SIGMA");
  std::vector<int> values((size_t)W * H * 3);
  for (size_t i = 0; i < values.size(); i++) values[i] = (int)(i % 3) * 100 + (int)(i / 3 % W % 8);
  w.image(3, 6, W, H, 0, x3f_huffman_body(flatCode(), values, W, H));
  const std::vector<uint8_t> file = w.build();
  struct Case {
    unsigned open_mb, unpack_mb;
    int result;
  } cases[] = {{1, 2, CORVID_SUCCESS}, {2048, 1, CORVID_TOO_BIG}, {2048, 2, CORVID_SUCCESS}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.open_mb << " MiB at opening, " << k.unpack_mb << " at unpacking");
    Corvid c(2);
    c.imgdata.options.max_raw_memory_mb = k.open_mb;
    ASSERT_EQ(c.open_buffer(file.data(), file.size()), CORVID_SUCCESS);
    c.imgdata.options.max_raw_memory_mb = k.unpack_mb;
    EXPECT_EQ(c.unpack(), k.result);
  }
}

// A three-colour raw image held by the object, with the sizes copied at
// opening, for the repairs.
struct RepairImage {
  Corvid c{2};
  std::vector<unsigned short> px;
  int w, h;
  RepairImage(int width, int height, unsigned black) : px((size_t)width * height * 3, 0), w(width), h(height) {
    corvid_image_sizes_t& s = c.imgdata.sizes;
    s.raw_width = s.width = (unsigned short)width;
    s.raw_height = s.height = (unsigned short)height;
    c.imgdata.raw.sizes = s;
    c.imgdata.color.black = black;
    c.imgdata.raw.color3_image = reinterpret_cast<unsigned short(*)[3]>(px.data());
  }
  ~RepairImage() { c.imgdata.raw.color3_image = nullptr; }
  unsigned short* at(int row, int col) { return &px[((size_t)row * w + col) * 3]; }
  void fill(int ch, unsigned short (*f)(int, int)) {
    for (int r = 0; r < h; r++)
      for (int col = 0; col < w; col++) at(r, col)[ch] = f(r, col);
  }
};

TEST(X3fLoader, AveragingRepairTakesTheMeanOfTheEightNeighbours) {
  RepairImage img(24, 20, 0);
  img.fill(0, [](int r, int c) { return (unsigned short)(r * 10 + c); });
  img.fill(1, [](int r, int c) { return (unsigned short)(1000 + r * c); });
  img.fill(2, [](int r, int c) { return (unsigned short)(r * 7 + c * 3); });
  img.c.x3f_dpq_interpolate_af_sd(4, 4, 20, 12, 8, 8, 1);  // pixels (4, 4), (4, 12), (12, 4), (12, 12)
  EXPECT_EQ(img.at(4, 4)[0], 44);                           // the mean of a linear ramp
  EXPECT_EQ(img.at(12, 12)[1], 1144);  // 1000 + 12 x 12
  EXPECT_EQ(img.at(4, 4)[2], 4 * 7 + 4 * 3);  // the top layer stays
  EXPECT_EQ(img.at(4, 5)[0], 45);             // off the grid

  RepairImage top(24, 20, 0);
  top.fill(2, [](int r, int c) { return (unsigned short)(r * 100 + c); });
  top.c.x3f_dpq_interpolate_af_sd(4, 4, 5, 4, 8, 8, 2);
  // (4, 5): the fifth of (4, 6), (3, 6), (3, 4), (4, 2), (3, 2).
  EXPECT_EQ(top.at(4, 5)[2], (406 + 306 + 304 + 402 + 302) / 5);
  // (5, 5): the fifth of (6, 2), (5, 2), (6, 4), (6, 6), (5, 6).
  EXPECT_EQ(top.at(5, 5)[2], (602 + 502 + 604 + 606 + 506) / 5);

  // A spike at (4, 4) of a flat layer: a grid of steps of one reaching it
  // repairs it, from its first row to its last one inclusive; a step or
  // scale of 0, or a first row past the last, repair nothing.
  const struct {
    const char* name;
    int y0, y1, xstep, ystep, scale;
    unsigned short after;
  } grids[] = {
      {"steps of one", 4, 6, 1, 1, 1, 100},  {"one row", 4, 4, 1, 1, 1, 100},
      {"rows after it", 5, 6, 1, 1, 1, 900}, {"no column step", 4, 6, 0, 1, 1, 900},
      {"no row step", 4, 6, 1, 0, 1, 900},   {"no scale", 4, 6, 1, 1, 0, 900},
      {"rows turned round", 5, 4, 1, 1, 1, 900},
  };
  for (const auto& g : grids) {
    RepairImage spike(24, 20, 0);
    spike.fill(0, [](int, int) { return (unsigned short)100; });
    spike.at(4, 4)[0] = 900;
    spike.c.x3f_dpq_interpolate_af_sd(4, g.y0, 6, g.y1, g.xstep, g.ystep, g.scale);
    EXPECT_EQ(spike.at(4, 4)[0], g.after) << g.name;
    EXPECT_EQ(spike.at(7, 4)[0], 100) << g.name;
  }
}

TEST(X3fLoader, RatioRepairScalesTheLowerLayersAndStaysInsideTheImage) {
  const unsigned G = 100;
  RepairImage img(16, 9, G);
  img.fill(2, [](int, int) { return (unsigned short)300; });
  img.fill(0, [](int, int) { return (unsigned short)200; });
  img.fill(1, [](int, int) { return (unsigned short)50; });
  img.at(4, 8)[2] = 104;  // dark top layer at (4, 8): fourfold lower layers
  img.at(8, 8)[0] = 777;  // row 8 = raw height - 1: its neighbour below is outside
  img.c.x3f_dpq_interpolate_af(8, 4, 1);  // rows 4 and 8, columns 8
  EXPECT_EQ(img.at(4, 8)[0], 4 * (200 - G) + G);
  EXPECT_EQ(img.at(4, 8)[1], G);  // raised to the black level first
  EXPECT_EQ(img.at(8, 8)[0], 777);
  // With equal top-layer neighbours the ratio is 1: ((v - G) x 3.75 + G + (n - G) + G) / 2.
  RepairImage even(16, 12, G);
  even.fill(2, [](int, int) { return (unsigned short)300; });
  even.fill(0, [](int, int) { return (unsigned short)200; });
  even.c.x3f_dpq_interpolate_af(8, 4, 1);
  EXPECT_EQ(even.at(4, 8)[0], (unsigned short)((100 * 3.75f + G + 100 + G) * 0.5f));
  // Both repairs stop at 16383: a bright lower layer under an even top
  // layer at (4, 8), and the fourfold one under a dark top layer at (8, 8).
  RepairImage bright(16, 12, G);
  bright.fill(2, [](int, int) { return (unsigned short)300; });
  bright.fill(0, [](int, int) { return (unsigned short)16000; });
  bright.fill(1, [](int, int) { return (unsigned short)200; });
  bright.at(8, 8)[2] = 104;
  bright.c.x3f_dpq_interpolate_af(8, 4, 1);
  EXPECT_EQ(bright.at(4, 8)[0], 16383);
  EXPECT_EQ(bright.at(4, 8)[1], (unsigned short)((100 * 3.75f + G + 100 + G) * 0.5f));
  EXPECT_EQ(bright.at(8, 8)[0], 16383);
  EXPECT_EQ(bright.at(8, 8)[1], 4 * (200 - G) + G);
}

// Both repairs' grids end with the visible area: the last row and column
// inside it are repaired, the first ones past it are not. The ratio
// repair also starts on the margins: its first row and column there are
// repaired, those before them are not.
TEST(X3fLoader, RepairsKeepToTheVisibleArea) {
  const unsigned G = 100;
  RepairImage img(24, 16, G);
  img.fill(2, [](int, int) { return (unsigned short)104; });  // dark top layer: fourfold lower layers
  img.fill(0, [](int, int) { return (unsigned short)200; });
  corvid_image_sizes_t& R = img.c.imgdata.raw.sizes;
  R.top_margin = 8;
  R.left_margin = 8;
  R.height = 4;  // rows 8 to 11
  R.width = 8;   // columns 8 to 15
  img.c.x3f_dpq_interpolate_af(4, 4, 1);  // rows and columns 4, 8, 12, ...
  const unsigned short repaired = 4 * (200 - G) + G;
  const struct {
    int row, col;
    bool repaired;
  } points[] = {{8, 8, true},   {8, 12, true},  {4, 8, false}, {8, 4, false},
                {12, 8, false}, {8, 16, false}, {4, 4, false}, {12, 16, false}};
  for (const auto& p : points)
    EXPECT_EQ(img.at(p.row, p.col)[0], p.repaired ? repaired : 200) << p.row << ", " << p.col;

  // The averaging repair over spikes of a flat layer, on the grid of rows
  // 4 to 16 and columns 4 to 23 in steps of 4.
  RepairImage spikes(28, 20, 0);
  spikes.fill(0, [](int r, int c) { return (unsigned short)(r % 4 == 0 && c % 4 == 0 ? 900 : 100); });
  corvid_image_sizes_t& A = spikes.c.imgdata.raw.sizes;
  A.top_margin = 8;
  A.left_margin = 8;
  A.height = 4;  // rows 8 to 11
  A.width = 8;   // columns 8 to 15
  spikes.c.x3f_dpq_interpolate_af_sd(4, 4, 24, 16, 4, 4, 1);
  const struct {
    int row, col;
    bool repaired;
  } spike_points[] = {{4, 4, true},   {8, 8, true},   {8, 12, true},  {4, 12, true},
                      {12, 8, false}, {8, 16, false}, {12, 16, false}};
  for (const auto& p : spike_points)
    EXPECT_EQ(spikes.at(p.row, p.col)[0], p.repaired ? 100 : 900) << "averaged, " << p.row << ", " << p.col;
}

// A 2752 x 1840 Quattro image of constant layers: the autofocus pixel
// (96, 4) is repaired from its neighbours, which hold no lower-layer values
// before filling.
TEST(X3fLoader, QuattroOptionsKeepAutofocusPixelsOrUnfilledLayers) {
  const uint32_t W = 2752, H = 1840;
  X3fTruePlane planes[3] = {{W / 2, H / 2, {}}, {W / 2, H / 2, {}}, {W, H, {}}};
  for (auto& p : planes) p.values.assign((size_t)p.columns * p.rows, 700);
  const uint16_t seeds[3] = {700, 700, 700};
  X3fWriter w;
  w.property("CAMMANUF", "SIGMA").property("CAMMODEL", "sd Quattro H");
  w.image(1, 0x27, W, H, 0, x3f_true_body(planes, seeds, x3f_canonical_code({1, 2, 2}), true));
  const std::vector<uint8_t> file = w.build();
  struct Case {
    unsigned specials;
    uint16_t af_pixel, filled_pixel;
  };
  for (const Case& k : {Case{0, 0, 700}, Case{0x20, 700, 700}, Case{0x10, 0, 0}}) {
    X3fOpened o = open_x3f(file, k.specials);
    ASSERT_EQ(o.unpack_code, CORVID_SUCCESS);
    EXPECT_EQ(o.at(96, 4, 0), k.af_pixel) << k.specials;
    EXPECT_EQ(o.at(101, 11, 1), k.filled_pixel) << k.specials;
    EXPECT_EQ(o.at(101, 11, 2), 700);
  }
}

// Each Quattro raw size has its own grid of autofocus pixels. The lower
// layers (half resolution, not filled in here) hold 700 but 900 at the
// first grid pixel, at the next one along and down, and at an even pixel
// off the grid; the top layer holds 700 but 900 right of the first one.
// A repaired pixel takes its value from its neighbours; the bodies with
// the coarser grid also repair the two top-layer pixels to its right and
// below that; a kept pixel (option) keeps 900.
TEST(X3fLoader, EachQuattroSizeRepairsItsOwnAutofocusGrid) {
  struct Size {
    uint32_t w, h;
    int row, col, row_step, col_step;
    uint16_t repaired;  // the lower layers' value of a repaired pixel
    bool top_repaired;
  };
  const Size sizes[] = {
      {2752, 1840, 96, 4, 16, 8, 0, false},     {2944, 1888, 232, 108, 16, 8, 0, false},
      {2944, 1836, 4, 16, 4, 16, 1687, false},  {3328, 2240, 296, 116, 16, 8, 0, false},
      {5504, 3680, 192, 8, 32, 16, 700, true},  {5888, 3776, 464, 216, 32, 16, 700, true},
      {5888, 3672, 8, 32, 8, 32, 2037, false},  {6656, 4480, 592, 232, 32, 16, 700, true},
  };
  for (const Size& z : sizes) {
    SCOPED_TRACE(testing::Message() << z.w << " x " << z.h);
    const int marked[4][2] = {{z.row, z.col}, {z.row, z.col + z.col_step}, {z.row + z.row_step, z.col},
                              {z.row, z.col + 4}};
    const std::vector<uint8_t> file = [&] {  // the planes go before the file is opened
      X3fTruePlane planes[3] = {{z.w / 2, z.h / 2, {}}, {z.w / 2, z.h / 2, {}}, {z.w, z.h, {}}};
      for (auto& p : planes) p.values.assign((size_t)p.columns * p.rows, 700);
      for (const auto& m : marked)
        for (int l = 0; l < 2; l++) planes[l].values[(size_t)(m[0] / 2) * planes[l].columns + m[1] / 2] = 900;
      planes[2].values[(size_t)z.row * z.w + z.col + 1] = 900;
      planes[2].values[(size_t)(z.row + 1) * z.w + z.col + 1] = 900;
      const uint16_t seeds[3] = {700, 700, 700};
      X3fWriter w;
      w.property("CAMMANUF", "SIGMA").property("CAMMODEL", "sd Quattro");
      const X3fPrefixCode code = x3f_canonical_code({1, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
      w.image(1, 0x27, z.w, z.h, 0, x3f_true_body(planes, seeds, code, true));
      return w.build();
    }();
    for (const bool keep : {false, true}) {
      SCOPED_TRACE(keep ? "kept" : "repaired");
      X3fOpened o = open_x3f(file, keep ? 0x30u : 0x10u);
      ASSERT_EQ(o.unpack_code, CORVID_SUCCESS);
      for (int g = 0; g < 3; g++)
        for (int ch = 0; ch < 2; ch++)
          EXPECT_EQ(o.at(marked[g][0], marked[g][1], ch), keep ? 900 : z.repaired) << "grid pixel " << g;
      EXPECT_EQ(o.at(z.row, z.col + 4, 0), 900);  // off the grid
      const uint16_t top = keep || !z.top_repaired ? 900 : 700;
      EXPECT_EQ(o.at(z.row, z.col + 1, 2), top);
      EXPECT_EQ(o.at(z.row + 1, z.col + 1, 2), top);
    }
  }
}

// ---- thumbnails and calibration ----

std::vector<uint8_t> withThumb(uint32_t format, uint32_t columns, uint32_t rows, uint32_t stride,
                               std::vector<uint8_t> body) {
  X3fWriter w;
  w.property("CAMMANUF", "SIGMA");
  w.image(3, 6, 30, 24, 0, x3f_huffman_body(flatCode(), ramp(30, 24), 30, 24));
  w.image(2, format, columns, rows, stride, std::move(body));
  w.calibration(std::vector<uint8_t>(100, 5));
  return w.build();
}

TEST(X3fThumbnail, JpegPreviewIsCopiedAsStored) {
  std::vector<uint8_t> jpeg(4000);
  for (size_t i = 0; i < jpeg.size(); i++) jpeg[i] = (uint8_t)(i * 13);
  const std::vector<uint8_t> file = withThumb(0x12, 160, 120, 0, jpeg);
  Corvid c(2);
  ASSERT_EQ(c.open_buffer(file.data(), file.size()), CORVID_SUCCESS);
  // Opening tells the preview's size and kind before it is read.
  EXPECT_EQ(c.imgdata.thumbnail.width, 160);
  EXPECT_EQ(c.imgdata.thumbnail.height, 120);
  EXPECT_EQ(c.imgdata.thumbnail.format, CORVID_THUMBNAIL_JPEG);
  EXPECT_EQ(c.unpacker_data.thumb_width, 160);
  EXPECT_EQ(c.unpacker_data.thumb_height, 120);
  EXPECT_EQ(c.unpacker_data.thumb_offset, (long long)static_cast<x3f_s*>(c.x3f_model)->directory_entry[1].offset);
  EXPECT_EQ(c.x3f_thumb_size(), 4000);
  ASSERT_EQ(c.unpack_thumb(), CORVID_SUCCESS);
  const corvid_thumbnail_t& t = c.imgdata.thumbnail;
  EXPECT_EQ(t.format, CORVID_THUMBNAIL_JPEG);
  EXPECT_EQ(t.width, 160);
  EXPECT_EQ(t.height, 120);
  ASSERT_EQ(t.length, 4000u);
  EXPECT_EQ(memcmp(t.data, jpeg.data(), jpeg.size()), 0);
  // The calibration section is handed on as the metadata block.
  const x3f_s* x3f = static_cast<x3f_s*>(c.x3f_model);
  const x3f_directory_entry_s* camf = &x3f->directory_entry[2];
  EXPECT_EQ(c.unpacker_data.meta_offset, (long long)camf->offset + 8);
  EXPECT_EQ(c.unpacker_data.meta_length, camf->size - 28);
  // A calibration section of its header alone hands on no metadata block.
  X3fWriter w;
  w.property("CAMMANUF", "SIGMA");
  w.image(3, 6, 30, 24, 0, x3f_huffman_body(flatCode(), ramp(30, 24), 30, 24));
  w.calibration({});
  const std::vector<uint8_t> bare = w.build();
  Corvid e(2);
  ASSERT_EQ(e.open_buffer(bare.data(), bare.size()), CORVID_SUCCESS);
  EXPECT_EQ(e.unpacker_data.meta_offset, 0);
  EXPECT_EQ(e.unpacker_data.meta_length, 0u);
}

TEST(X3fThumbnail, BitmapWithShortBodyKeepsItsCompleteRows) {
  const uint32_t W = 40, H = 30, stride = 124;
  std::vector<uint8_t> body(2500);
  for (size_t i = 0; i < body.size(); i++) body[i] = (uint8_t)(i * 7 + 1);
  const std::vector<uint8_t> file = withThumb(3, W, H, stride, body);
  Corvid c(2);
  ASSERT_EQ(c.open_buffer(file.data(), file.size()), CORVID_SUCCESS);
  EXPECT_EQ(c.imgdata.thumbnail.width, W);
  EXPECT_EQ(c.imgdata.thumbnail.height, H);
  EXPECT_EQ(c.imgdata.thumbnail.colors, 3);
  EXPECT_EQ(c.imgdata.thumbnail.format, CORVID_THUMBNAIL_BITMAP);
  ASSERT_EQ(c.unpack_thumb(), CORVID_SUCCESS);
  const corvid_thumbnail_t& t = c.imgdata.thumbnail;
  EXPECT_EQ(t.format, CORVID_THUMBNAIL_BITMAP);
  ASSERT_EQ(t.length, W * H * 3);
  const auto* d = reinterpret_cast<const uint8_t*>(t.data);
  EXPECT_EQ(memcmp(d + 19 * W * 3, body.data() + 19 * stride, W * 3), 0);  // row 19 ends at 2476
  for (uint32_t i = 20 * W * 3; i < t.length; i++) ASSERT_EQ(d[i], 0) << "byte " << i;
}

TEST(X3fThumbnail, PreviewsBelow2048BytesOrPastTheFileAreNone) {
  const std::vector<uint8_t> small = withThumb(3, 10, 10, 30, std::vector<uint8_t>(300, 1));
  Corvid c(2);
  ASSERT_EQ(c.open_buffer(small.data(), small.size()), CORVID_SUCCESS);
  EXPECT_EQ(c.unpack_thumb(), CORVID_NO_THUMBNAIL);

  // A JPEG section said to end 1000 bytes past the end of the file.
  std::vector<uint8_t> cut = withThumb(0x12, 160, 120, 0, std::vector<uint8_t>(4000, 9));
  auto get32 = [&](size_t at) {
    return (uint32_t)(cut[at] | cut[at + 1] << 8 | cut[at + 2] << 16 | (uint32_t)cut[at + 3] << 24);
  };
  const size_t entry = get32(cut.size() - 4) + 12 + 12;  // the second directory entry
  const uint32_t longer = (uint32_t)cut.size() - get32(entry) + 1000;
  for (int i = 0; i < 4; i++) cut[entry + 4 + i] = (uint8_t)(longer >> (8 * i));
  Corvid d(2);
  ASSERT_EQ(d.open_buffer(cut.data(), cut.size()), CORVID_SUCCESS);
  EXPECT_EQ(d.unpack_thumb(), CORVID_NO_THUMBNAIL);
  EXPECT_EQ(d.imgdata.thumbnail.data, nullptr);
}

TEST(X3fSeeds, SeedFilesDecodeOrEndWithCorruptData) {
  const auto files = x3f_seed_files();
  ASSERT_EQ(files.size(), 6u);
  for (size_t k = 0; k < files.size(); k++) {
    X3fOpened o = open_x3f(files[k]);
    EXPECT_EQ(o.open_code, CORVID_SUCCESS) << k;
    EXPECT_EQ(o.unpack_code, k == 1 ? CORVID_IO_ERROR : CORVID_SUCCESS) << k;  // seed 1 is cut
  }
  X3fOpened o = open_x3f(files[0]);
  EXPECT_EQ(o.c->unpack_thumb(), CORVID_SUCCESS);
  run_x3f_file(files[1].data(), files[1].size());
}

// ---- the cut sample ----

TEST(X3fSample, CutSd10IdentifiesWithItsPropertiesAndEndsUnpackingWithACode) {
  KMO_NEED_SAMPLES();
  Corvid c(2);
  ASSERT_EQ(c.open_file(samplePath("sigma/Sigma.x3f").c_str()), CORVID_SUCCESS);
  EXPECT_STREQ(c.imgdata.identity.make, "Sigma");
  EXPECT_STREQ(c.imgdata.identity.model, "SD10");
  // Reference values (SigmaRaw group): ImageWidth 2268, ImageHeight 1512,
  // ISO 100, ExposureTime 0.00929, FNumber 8.35419, FocalLength 30,
  // LensType 325, LensFocalRange "15 to 30", DateTimeOriginal 2001:01:01 00:36:35.
  const x3f_s* x3f = static_cast<x3f_s*>(c.x3f_model);
  ASSERT_NE(x3f, nullptr);
  EXPECT_EQ(x3f->columns, 2268u);
  EXPECT_EQ(x3f->rows, 1512u);
  EXPECT_EQ(c.imgdata.exposure.iso_speed, 100.f);
  EXPECT_FLOAT_EQ(c.imgdata.exposure.shutter, 0.00929f);
  EXPECT_FLOAT_EQ(c.imgdata.exposure.aperture, 8.35419f);
  EXPECT_FLOAT_EQ(c.imgdata.exposure.focal_length, 30.f);
  EXPECT_EQ(c.imgdata.lens.makernotes.lens_id, 325u);
  EXPECT_FLOAT_EQ(c.imgdata.lens.makernotes.min_focal, 15.f);
  EXPECT_FLOAT_EQ(c.imgdata.lens.makernotes.max_focal, 30.f);
  EXPECT_EQ(c.imgdata.exposure.timestamp, 978309395);
  // The raw section is 2304 x 1531; its visible part 2266 x 1510.
  EXPECT_EQ(c.imgdata.sizes.raw_width, 2304);
  EXPECT_EQ(c.imgdata.sizes.raw_height, 1531);
  EXPECT_EQ(c.imgdata.sizes.width, 2266);
  EXPECT_EQ(c.imgdata.sizes.height, 1510);
  // Its preview and raw sections hold 20 placeholder bytes.
  EXPECT_EQ(c.unpack_thumb(), CORVID_NO_THUMBNAIL);
  EXPECT_EQ(c.unpack(), CORVID_IO_ERROR);  // corrupt data
  // Its raw section holds too few bytes for its headers.
  EXPECT_STREQ(c.error_reason(), "X3F section: too small for its headers at 0x5B8");
  EXPECT_EQ(c.tracked_allocation_count(), 0);
}

}  // namespace

namespace {

// The repair grid's columns run from the first up to, not including, the
// last one given (its rows include theirs).
TEST(X3fLoader, AveragingRepairColumnsStopBeforeTheLastOneGiven) {
  for (int x1 : {6, 7}) {
    SCOPED_TRACE(x1);
    RepairImage img(24, 20, 0);
    img.fill(0, [](int, int) { return (unsigned short)100; });
    img.at(4, 4)[0] = 900;
    img.at(4, 6)[0] = 900;
    img.c.x3f_dpq_interpolate_af_sd(4, 4, x1, 4, 2, 1, 1);
    EXPECT_EQ(img.at(4, 4)[0], 100);
    EXPECT_EQ(img.at(4, 6)[0], x1 == 6 ? 900 : 100);
  }
}

}  // namespace

namespace {

// A preview of 2048 bytes is the smallest one read; one byte less is none.
TEST(X3fThumbnail, APreviewOfExactly2048BytesIsRead) {
  for (size_t bytes : {2047u, 2048u}) {
    SCOPED_TRACE(bytes);
    std::vector<uint8_t> jpeg(bytes);
    for (size_t i = 0; i < jpeg.size(); i++) jpeg[i] = (uint8_t)(i * 13);
    const std::vector<uint8_t> file = withThumb(0x12, 160, 120, 0, jpeg);
    Corvid c(2);
    ASSERT_EQ(c.open_buffer(file.data(), file.size()), CORVID_SUCCESS);
    ASSERT_EQ(c.x3f_thumb_size(), (int)bytes);
    if (bytes < 2048) {
      EXPECT_EQ(c.unpack_thumb(), CORVID_NO_THUMBNAIL);
      continue;
    }
    ASSERT_EQ(c.unpack_thumb(), CORVID_SUCCESS);
    ASSERT_EQ(c.imgdata.thumbnail.length, bytes);
    EXPECT_EQ(memcmp(c.imgdata.thumbnail.data, jpeg.data(), bytes), 0);
  }
}

}  // namespace
