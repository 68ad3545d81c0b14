#include "rawlib/core/dng_host_opcodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "rawlib/core/dng_host_tiles.h"
#include "tests/support/rawlib/outcome_digest.h"

namespace {

using namespace corvid_dng;

// A big-endian opcode list, one opcode at a time.
struct ListWriter {
  std::vector<uint8_t> params, list;
  uint32_t count = 0;
  ListWriter& u32(uint32_t v) {
    for (int k = 3; k >= 0; k--) params.push_back(uint8_t(v >> (8 * k)));
    return *this;
  }
  ListWriter& u16(uint16_t v) {
    params.push_back(uint8_t(v >> 8));
    params.push_back(uint8_t(v));
    return *this;
  }
  ListWriter& f32(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return u32(b);
  }
  ListWriter& f64(double d) {
    uint64_t b;
    std::memcpy(&b, &d, 8);
    return u32(uint32_t(b >> 32)).u32(uint32_t(b));
  }
  ListWriter& area(uint32_t top, uint32_t left, uint32_t bottom, uint32_t right, uint32_t row_pitch = 1,
                   uint32_t col_pitch = 1) {
    return u32(top).u32(left).u32(bottom).u32(right).u32(0).u32(1).u32(row_pitch).u32(col_pitch);
  }
  // Closes the opcode whose parameters were written since the last one.
  ListWriter& op(uint32_t id, uint32_t flags = 0) {
    std::vector<uint8_t> head;
    for (uint32_t v : {id, 0x01030000u, flags, (uint32_t)params.size()})
      for (int k = 3; k >= 0; k--) head.push_back(uint8_t(v >> (8 * k)));
    list.insert(list.end(), head.begin(), head.end());
    list.insert(list.end(), params.begin(), params.end());
    params.clear();
    count++;
    return *this;
  }
  std::vector<uint8_t> bytes() const {
    std::vector<uint8_t> out(4 + list.size());
    for (int k = 0; k < 4; k++) out[k] = uint8_t(count >> (24 - 8 * k));
    std::copy(list.begin(), list.end(), out.begin() + 4);
    return out;
  }
};

dng_image image16(uint32_t w, uint32_t h, uint16_t fill) {
  dng_image img;
  img.width = w, img.height = h, img.planes = 1, img.pixel_type = ttShort;
  img.pixels.resize((size_t)w * h * 2);
  for (size_t i = 0; i < (size_t)w * h; i++) std::memcpy(img.pixels.data() + 2 * i, &fill, 2);
  return img;
}
uint16_t at(const dng_image& img, uint32_t r, uint32_t c) {
  uint16_t v;
  std::memcpy(&v, img.pixels.data() + 2 * ((size_t)r * img.width + c), 2);
  return v;
}
void put(dng_image& img, uint32_t r, uint32_t c, uint16_t v) {
  std::memcpy(img.pixels.data() + 2 * ((size_t)r * img.width + c), &v, 2);
}

TEST(DngOpcodes, TablesPolynomialsDeltasAndScalesTouchTheirAreaOnly) {
  dng_image img = image16(8, 6, 1000);
  ListWriter w;
  w.area(0, 0, 2, 8).u32(1001);  // MapTable over rows 0-1: 1000 -> 3000
  for (uint32_t i = 0; i < 1001; i++) w.u16(i == 1000 ? 3000 : (uint16_t)i);
  w.op(7);
  w.area(2, 0, 4, 8).u32(1).f64(0.0).f64(2.0).op(8);                  // rows 2-3: doubled
  w.area(4, 0, 6, 8).u32(2).f32(1000.0f / 65535).f32(-1000.0f / 65535).op(10);  // per row
  w.area(0, 0, 6, 8, 1, 2).u32(4).f32(0.5f).f32(1).f32(1).f32(1).op(13);      // even columns
  apply_opcode_list(w.bytes(), img);
  EXPECT_EQ(at(img, 0, 0), 1500);  // table, then column 0 scaled by 0.5
  EXPECT_EQ(at(img, 0, 1), 3000);  // odd column: not in the scale area
  EXPECT_EQ(at(img, 2, 3), 2000);
  EXPECT_EQ(at(img, 4, 3), 2000);
  EXPECT_EQ(at(img, 5, 3), 0);
  EXPECT_EQ(at(img, 5, 2), 0);
}

TEST(DngOpcodes, GainMapInterpolatesBetweenItsPoints) {
  dng_image img = image16(5, 5, 10000);
  ListWriter w;
  // Two columns of gains, 1 at the left edge and 2 at the right one.
  w.area(0, 0, 5, 5).u32(2).u32(2).f64(1.0).f64(1.0).f64(0.0).f64(0.0).u32(1);
  w.f32(1).f32(2).f32(1).f32(2);
  w.op(9);
  apply_opcode_list(w.bytes(), img);
  for (uint32_t c = 0; c < 5; c++) EXPECT_EQ(at(img, 2, c), 10000 + 2000 * c) << c;  // x = c / 5
}

TEST(DngOpcodes, BadPixelsTakeTheirSameColourNeighboursAndTrimCrops) {
  dng_image img = image16(6, 6, 0);
  for (uint32_t r = 0; r < 6; r++)
    for (uint32_t c = 0; c < 6; c++) put(img, r, c, (uint16_t)(100 * r + c));
  put(img, 2, 2, 0);  // the constant marks it (and (0, 0)) bad
  put(img, 3, 3, 9999);
  ListWriter w;
  w.u32(0).u32(0).op(4);                          // FixBadPixelsConstant 0
  w.u32(0).u32(1).u32(0).u32(3).u32(3).op(5);     // FixBadPixelsList: point (3, 3)
  w.u32(1).u32(1).u32(5).u32(4).op(6);            // TrimBounds to rows 1-4, columns 1-3
  apply_opcode_list(w.bytes(), img);
  ASSERT_EQ(img.width, 3u);
  ASSERT_EQ(img.height, 4u);
  EXPECT_EQ(at(img, 1, 1), 202);  // (2, 2): mean of (0,2) (4,2) (2,0) (2,4)
  EXPECT_EQ(at(img, 2, 2), 303);  // (3, 3): mean of (1,3) (5,3) (3,1) (3,5)
}

TEST(DngOpcodes, UnsupportedAndDamagedLists) {
  dng_image img = image16(4, 4, 500);
  ListWriter optional;
  optional.u32(0).op(1, 1);  // a lens warp marked optional: skipped
  optional.area(0, 0, 4, 4).u32(0).f64(0.25).op(8);
  apply_opcode_list(optional.bytes(), img);
  EXPECT_EQ(at(img, 1, 1), 16384);  // the polynomial after it still ran

  ListWriter required;
  required.u32(0).op(1);
  EXPECT_THROW(apply_opcode_list(required.bytes(), img), std::runtime_error);

  ListWriter gain;  // a gain map claiming more points than its bytes
  gain.area(0, 0, 4, 4).u32(100).u32(100).f64(1).f64(1).f64(0).f64(0).u32(1).f32(1).op(9);
  EXPECT_THROW(apply_opcode_list(gain.bytes(), img), std::runtime_error);

  std::vector<uint8_t> cut = optional.bytes();
  cut.resize(cut.size() - 3);
  EXPECT_THROW(apply_opcode_list(cut, img), std::runtime_error);
}

// A host that cuts every area task into parts of 3 rows by 5 columns and
// runs them last part first.
struct PartsHost : corvid_host {
  void PerformAreaTask(dng_area_task& task, const dng_rect& area, dng_area_task_progress*) override {
    const dng_point tile(3, 5);
    task.Start(1, area, tile, nullptr);
    std::vector<dng_rect> parts;
    for (int32_t t = area.t; t < area.b; t += 3)
      for (int32_t l = area.l; l < area.r; l += 5) parts.push_back(area & dng_rect(t, l, t + 3, l + 5));
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) task.ProcessOnThread(0, *part, tile, nullptr, nullptr);
    task.Finish(1);
  }
};

TEST(DngOpcodes, PerPixelOpcodesDoneInPartsGiveTheWholeAreasImage) {
  dng_image whole = image16(17, 13, 0);
  for (uint32_t r = 0; r < 13; r++)
    for (uint32_t c = 0; c < 17; c++) put(whole, r, c, (uint16_t)(1000 + 37 * r + 11 * c));
  dng_image parts = whole;
  ListWriter w;
  w.area(1, 2, 13, 16, 2, 3).u32(3000);  // MapTable on a pitched area
  for (uint32_t i = 0; i < 3000; i++) w.u16((uint16_t)(3 * i));
  w.op(7);
  w.area(0, 1, 12, 17, 3, 2).u32(1).f64(0.01).f64(1.5).op(8);                 // MapPolynomial
  w.area(2, 0, 11, 17, 1, 1).u32(2).u32(2).f64(1.0).f64(1.0).f64(0).f64(0).u32(1);
  w.f32(1).f32(1.5f).f32(0.5f).f32(2).op(9);                                   // GainMap
  w.area(1, 1, 13, 13, 2, 1).u32(6);                                           // DeltaPerRow
  for (int i = 0; i < 6; i++) w.f32(0.001f * (float)i);
  w.op(10);
  w.area(0, 3, 13, 17, 1, 4).u32(4).f32(0.9f).f32(1.1f).f32(0.7f).f32(1.3f).op(13);  // ScalePerColumn
  // A pitch near 2^32 from row 1: row 1 only (the next row would wrap to 0).
  w.area(1, 0, 13, 17, 0xFFFFFFFFu, 1).u32(1).f64(0.0).f64(0.5).op(8);
  apply_opcode_list(w.bytes(), whole);
  PartsHost host;
  apply_opcode_list(w.bytes(), parts, &host);
  EXPECT_TRUE(parts.pixels == whole.pixels);
  EXPECT_EQ(at(whole, 0, 0), 1000);  // in no area
  dng_image once = image16(4, 3, 1000);
  ListWriter halve;
  halve.area(1, 0, 3, 4, 0xFFFFFFFFu, 1).u32(1).f64(0.0).f64(0.5).op(8);
  apply_opcode_list(halve.bytes(), once);
  EXPECT_EQ(at(once, 0, 0), 1000);
  EXPECT_EQ(at(once, 1, 0), 500);
  EXPECT_EQ(at(once, 2, 0), 1000);
}

// An image of w x h with `planes` planes of 16-bit or float samples, each a
// different value.
dng_image patterned(uint32_t w, uint32_t h, uint32_t planes, bool as_float) {
  dng_image img;
  img.width = w, img.height = h, img.planes = planes, img.pixel_type = as_float ? ttFloat : ttShort;
  const size_t n = (size_t)w * h * planes;
  img.pixels.resize(n * (as_float ? 4 : 2));
  for (size_t i = 0; i < n; i++) {
    const uint16_t v = uint16_t(2000 + 997 * i % 60000);
    if (as_float) {
      const float f = v / 65535.0f;
      std::memcpy(img.pixels.data() + 4 * i, &f, 4);
    } else {
      std::memcpy(img.pixels.data() + 2 * i, &v, 2);
    }
  }
  return img;
}

// Every opcode over images of several planes and of float samples, areas on
// a pitch and partly outside the image, its planes from a first one: the
// image after each is digested and held against the value recorded, and
// samples outside the opcode's area and planes must not change.
TEST(DngOpcodes, EveryOpcodeOnPatternedImagesHoldsItsRecordedDigest) {
  struct Area {
    uint32_t t, l, b, r, plane, planes, row_pitch, col_pitch;
  };
  auto area = [](ListWriter& w, const Area& a) {
    w.u32(a.t).u32(a.l).u32(a.b).u32(a.r).u32(a.plane).u32(a.planes).u32(a.row_pitch).u32(a.col_pitch);
  };
  struct Case {
    const char* name;
    uint32_t planes;
    bool as_float;
    Area where;  // the samples the opcode may change (all for the whole-image ones)
    std::function<void(ListWriter&, const Area&)> write;
    const char* digest;
  };
  const Area all{0, 0, 1000, 1000, 0, 3, 1, 1};
  const Case cases[] = {
      {"table on plane 2",
       3,
       false,
       {1, 2, 7, 9, 2, 1, 1, 2},
       [&](ListWriter& w, const Area& a) {
         area(w, a);
         w.u32(40000);
         for (uint32_t i = 0; i < 40000; i++) w.u16(uint16_t(65535 - i));
         w.op(7);
       },
       "32c164edcf7c19a5"},
      {"polynomial of degree 3",
       3,
       false,
       {1, 0, 8, 12, 1, 2, 2, 3},
       [&](ListWriter& w, const Area& a) {
         area(w, a);
         w.u32(3).f64(0.01).f64(0.9).f64(0.2).f64(-0.1).op(8);
       },
       "4afbfe56b3ddd142"},
      {"polynomial past the last plane", 3, false, {1, 0, 8, 10, 1, 5, 1, 1},
       [&](ListWriter& w, const Area& a) {
         area(w, a);
         w.u32(1).f64(0.1).f64(0.5).op(8);
       },
       "f55c9f4ccd8efc24"},
      {"polynomial on floats",
       2,
       true,
       {0, 1, 5, 9, 0, 2, 1, 1},
       [&](ListWriter& w, const Area& a) {
         area(w, a);
         w.u32(2).f64(-0.05).f64(1.2).f64(0.3).op(8);
       },
       "aee55a6fff060e2f"},
      {"gain map of two planes",
       3,
       false,
       {0, 0, 8, 10, 0, 3, 1, 1},
       [&](ListWriter& w, const Area& a) {
         area(w, a);
         w.u32(3).u32(4).f64(0.3).f64(0.25).f64(0.1).f64(0.05).u32(2);
         for (int i = 0; i < 24; i++) w.f32(0.8f + 0.05f * (float)i);
         w.op(9);
       },
       "14ba2bbdfef3db0b"},
      {"delta per row",
       1,
       true,
       {1, 1, 8, 10, 0, 1, 2, 1},
       [&](ListWriter& w, const Area& a) {
         area(w, a);
         w.u32(3).f32(0.01f).f32(-0.02f).f32(0.03f).op(10);
       },
       "01151318cbec7b76"},
      {"delta per column",
       2,
       false,
       {0, 1, 8, 10, 1, 1, 1, 2},
       [&](ListWriter& w, const Area& a) {
         area(w, a);
         w.u32(4).f32(0.01f).f32(-0.02f).f32(0.03f).f32(0.04f).op(11);
       },
       "787594ec7dd8ca8e"},
      {"scale per row",
       2,
       false,
       {2, 0, 8, 10, 0, 2, 3, 1},
       [&](ListWriter& w, const Area& a) {
         area(w, a);
         w.u32(2).f32(0.5f).f32(1.5f).op(12);
       },
       "0818f851e95d09ac"},
      {"scale per column",
       1,
       true,
       {0, 2, 6, 10, 0, 1, 1, 3},
       [&](ListWriter& w, const Area& a) {
         area(w, a);
         w.u32(3).f32(0.7f).f32(1.3f).f32(2.0f).op(13);
       },
       "3f7be26fc664059d"},
      {"bad pixel list", 1, false, all,
       [&](ListWriter& w, const Area&) {
         w.u32(1).u32(2).u32(1).u32(1).u32(1).u32(40).u32(3).u32(2).u32(3).u32(4).u32(6).op(5);
       },
       "52eb4f7d77725e3a"},
      {"bad pixel constant", 1, false, all,
       [&](ListWriter& w, const Area&) { w.u32(2000 + 997 * 13 % 60000).u32(0).op(4); }, "5e0e561dd2abc97f"},
      {"trim of three planes", 3, false, all,
       [&](ListWriter& w, const Area&) { w.u32(1).u32(2).u32(7).u32(8).op(6); }, "8623688eba995d99"},
  };
  for (const Case& k : cases) {
    const dng_image before = patterned(10, 8, k.planes, k.as_float);
    dng_image img = before;
    ListWriter w;
    k.write(w, k.where);
    apply_opcode_list(w.bytes(), img);
    kmo::test::OutcomeDigest d;
    d.of(img.width);
    d.of(img.height);
    d.add(img.pixels.data(), img.pixels.size());
    EXPECT_EQ(d.hex(), k.digest) << k.name;
    EXPECT_FALSE(img.pixels == before.pixels) << k.name << " changed nothing";
    if (img.width != before.width) continue;
    const size_t unit = k.as_float ? 4 : 2;
    for (uint32_t r = 0; r < img.height; r++)
      for (uint32_t c = 0; c < img.width; c++)
        for (uint32_t p = 0; p < img.planes; p++) {
          const Area& a = k.where;
          const bool inside = r >= a.t && r < a.b && c >= a.l && c < a.r && (r - a.t) % a.row_pitch == 0 &&
                              (c - a.l) % a.col_pitch == 0 && p >= a.plane && p < a.plane + a.planes;
          const size_t at = (((size_t)r * img.width + c) * img.planes + p) * unit;
          if (!inside)
            EXPECT_EQ(std::memcmp(img.pixels.data() + at, before.pixels.data() + at, unit), 0)
                << k.name << " changed " << r << "," << c << " plane " << p;
        }
  }
}

// Every size and kind check of the opcodes, at its edge and one past it: the
// edge is applied, the step past it refuses the whole list (a damaged
// opcode must not read past its parameters nor write past the image).
TEST(DngOpcodes, EachCheckTakesItsEdgeAndRefusesOnePast) {
  using Write = std::function<void(ListWriter&)>;
  auto table = [](uint32_t size) {
    return Write([size](ListWriter& w) {
      w.area(0, 0, 4, 4).u32(size);
      for (uint32_t i = 0; i < size; i++) w.u16(uint16_t(7 + i));
      w.op(7);
    });
  };
  auto polynomial = [](uint32_t degree) {
    return Write([degree](ListWriter& w) {
      w.area(0, 0, 4, 4).u32(degree);
      for (uint32_t i = 0; i <= degree; i++) w.f64(i == 1 ? 1.0 : 0.0);
      w.op(8);
    });
  };
  // A gain map of rows x cols x planes with `gains` values written.
  auto gain = [](uint32_t rows, uint32_t cols, double sv, double sh, uint32_t planes, uint32_t gains) {
    return Write([=](ListWriter& w) {
      w.area(0, 0, 4, 4).u32(rows).u32(cols).f64(sv).f64(sh).f64(0).f64(0).u32(planes);
      for (uint32_t i = 0; i < gains; i++) w.f32(2);
      w.op(9);
    });
  };
  auto per_row = [](uint32_t count, uint32_t values, uint32_t row_pitch = 1, uint32_t col_pitch = 1) {
    return Write([=](ListWriter& w) {
      w.area(0, 0, 4, 4, row_pitch, col_pitch).u32(count);
      for (uint32_t i = 0; i < values; i++) w.f32(0.01f);
      w.op(10);
    });
  };
  auto bad_list = [](uint32_t points, uint32_t rects, uint32_t words) {
    return Write([=](ListWriter& w) {
      w.u32(0).u32(points).u32(rects);
      for (uint32_t i = 0; i < words; i++) w.u32(1);
      w.op(5);
    });
  };
  auto trim = [](uint32_t t, uint32_t l, uint32_t b, uint32_t r) {
    return Write([=](ListWriter& w) { w.u32(t).u32(l).u32(b).u32(r).op(6); });
  };
  auto bad_constant = Write([](ListWriter& w) { w.u32(500).u32(0).op(4); });
  struct Case {
    const char* name;
    Write write;
    uint32_t planes = 1;
    uint32_t type = ttShort;
    const char* refusal;  // the error, or null when applied
  };
  const Case cases[] = {
      {"table of one value", table(1), 1, ttShort, nullptr},
      {"table of no value", table(0), 1, ttShort, "DNG MapTable size"},
      {"table of 65536 values", table(65536), 1, ttShort, nullptr},
      {"table of 65537 values", table(65537), 1, ttShort, "DNG MapTable size"},
      {"table on floats", table(4), 1, ttFloat, "DNG MapTable on float data"},
      {"polynomial of degree 8", polynomial(8), 1, ttShort, nullptr},
      {"polynomial of degree 9", polynomial(9), 1, ttShort, "DNG MapPolynomial degree"},
      {"gain map with every gain", gain(2, 3, 0.5, 0.5, 2, 12), 1, ttShort, nullptr},
      {"gain map one gain short", gain(2, 3, 0.5, 0.5, 2, 11), 1, ttShort, "DNG GainMap sizes"},
      {"gain map of no row", gain(0, 3, 0.5, 0.5, 1, 4), 1, ttShort, "DNG GainMap sizes"},
      {"gain map of no column", gain(2, 0, 0.5, 0.5, 1, 4), 1, ttShort, "DNG GainMap sizes"},
      {"gain map of no plane", gain(2, 3, 0.5, 0.5, 0, 6), 1, ttShort, "DNG GainMap sizes"},
      {"gain map of no vertical spacing", gain(2, 3, 0, 0.5, 1, 6), 1, ttShort, "DNG GainMap sizes"},
      {"gain map of no horizontal spacing", gain(2, 3, 0.5, 0, 1, 6), 1, ttShort, "DNG GainMap sizes"},
      {"per-row deltas, every value", per_row(3, 3), 1, ttShort, nullptr},
      {"per-row deltas, one value short", per_row(3, 2), 1, ttShort, "DNG per-line opcode count"},
      {"row pitch 0", per_row(1, 1, 0, 1), 1, ttShort, "DNG opcode pitch 0"},
      {"column pitch 0", per_row(1, 1, 1, 0), 1, ttShort, "DNG opcode pitch 0"},
      {"bad pixel list, every point and rectangle", bad_list(2, 1, 8), 1, ttShort, nullptr},
      {"bad pixel list, one word short", bad_list(2, 1, 7), 1, ttShort, "DNG bad pixel list short"},
      {"bad pixel list on two planes", bad_list(1, 0, 2), 2, ttShort, "DNG bad pixels on this image"},
      {"bad pixel constant on two planes", bad_constant, 2, ttShort, "DNG bad pixels on this image"},
      {"bad pixel constant on floats", bad_constant, 1, ttFloat, "DNG bad pixels on this image"},
      {"trim to one row and column", trim(1, 2, 2, 3), 1, ttShort, nullptr},
      {"trim to no row", trim(2, 0, 2, 4), 1, ttShort, "DNG TrimBounds empty"},
      {"trim to no column", trim(0, 3, 4, 3), 1, ttShort, "DNG TrimBounds empty"},
      {"any opcode on 8-bit samples", polynomial(1), 1, ttByte, "DNG opcodes on 8-bit data"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    dng_image img = k.type == ttFloat ? patterned(4, 4, k.planes, true) : patterned(4, 4, k.planes, false);
    img.pixel_type = k.type;
    ListWriter w;
    k.write(w);
    std::string error = "applied";
    try {
      apply_opcode_list(w.bytes(), img);
    } catch (const std::runtime_error& e) {
      error = e.what();
    }
    EXPECT_EQ(error, k.refusal ? k.refusal : "applied");
  }
  // An empty list is nothing to do, whatever the samples.
  dng_image bytes = patterned(4, 4, 1, false);
  bytes.pixel_type = ttByte;
  EXPECT_NO_THROW(apply_opcode_list({}, bytes));
}

// The values at the edges: a table's last entry for samples past it, a
// sample pushed past white or below black clamped, per-row values only for
// the rows they have, trimmed rows and columns from the named ones, bad
// pixels at the image's edge repaired from the neighbours inside it.
TEST(DngOpcodes, EdgeValuesOfTablesClampsRowsTrimsAndRepairs) {
  dng_image img = image16(4, 4, 0);
  for (uint32_t r = 0; r < 4; r++)
    for (uint32_t c = 0; c < 4; c++) put(img, r, c, (uint16_t)(r * 4 + c));
  ListWriter w;
  w.area(0, 0, 1, 4).u32(3).u16(100).u16(200).u16(300).op(7);  // row 0: 0 1 2 3 -> 100 200 300 300
  w.area(1, 0, 2, 4).u32(1).f64(1.5).f64(0).op(8);             // row 1: past white
  w.area(2, 0, 3, 4).u32(1).f64(-0.5).f64(0).op(8);            // row 2: below black
  w.area(0, 0, 4, 4).u32(3).f32(0).f32(0).f32(0);              // three rows of deltas: row 3 untouched
  w.op(10);
  w.area(3, 2, 9, 9).u32(1).f64(0).f64(2).op(8);                // past the image: row 3, columns 2 and 3 only
  apply_opcode_list(w.bytes(), img);
  EXPECT_EQ(at(img, 0, 0), 100);
  EXPECT_EQ(at(img, 0, 2), 300);
  EXPECT_EQ(at(img, 0, 3), 300);
  EXPECT_EQ(at(img, 1, 0), 65535);
  EXPECT_EQ(at(img, 2, 3), 0);
  EXPECT_EQ(at(img, 3, 1), 13);
  EXPECT_EQ(at(img, 3, 2), 28);
  EXPECT_EQ(at(img, 3, 3), 30);
  ListWriter deltas;
  deltas.area(1, 0, 4, 4).u32(2).f32(100.0f / 65535).f32(200.0f / 65535).op(10);  // rows 1 and 2 only
  dng_image d = image16(4, 4, 1000);
  apply_opcode_list(deltas.bytes(), d);
  EXPECT_EQ(at(d, 0, 0), 1000);
  EXPECT_EQ(at(d, 1, 0), 1100);
  EXPECT_EQ(at(d, 2, 0), 1200);
  EXPECT_EQ(at(d, 3, 0), 1000);

  dng_image e = image16(5, 5, 0);
  for (uint32_t r = 0; r < 5; r++)
    for (uint32_t c = 0; c < 5; c++) put(e, r, c, (uint16_t)(100 * r + c));
  ListWriter corner;
  corner.u32(0).u32(2).u32(0).u32(4).u32(4).u32(4).u32(0).op(5);  // (4, 4) and (4, 0)
  apply_opcode_list(corner.bytes(), e);
  EXPECT_EQ(at(e, 4, 4), (204 + 402) / 2);  // (2, 4) and (4, 2)
  EXPECT_EQ(at(e, 4, 0), (200 + 402) / 2);  // (2, 0) and (4, 2)
  // A bad pixel two rows or columns from the last: its neighbours past the
  // image are not used, even where the sample buffer holds more rows.
  dng_image tall = image16(5, 6, 60000);
  tall.height = 5;
  for (uint32_t r = 0; r < 5; r++)
    for (uint32_t c = 0; c < 5; c++) put(tall, r, c, (uint16_t)(100 * r + c));
  ListWriter near;
  near.u32(0).u32(1).u32(0).u32(3).u32(3).op(5);
  apply_opcode_list(near.bytes(), tall);
  EXPECT_EQ(at(tall, 3, 3), (103 + 301) / 2);  // (1, 3), (3, 1); not (5, 3), nor (4, 0) past the row
  ListWriter cut;
  cut.u32(1).u32(2).u32(9).u32(4).op(6);  // rows 1 to the end, columns 2 and 3
  apply_opcode_list(cut.bytes(), e);
  ASSERT_EQ(e.width, 2u);
  ASSERT_EQ(e.height, 4u);
  EXPECT_EQ(at(e, 0, 0), 102);
  EXPECT_EQ(at(e, 3, 1), 403);
}

}  // namespace
