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

}  // namespace
