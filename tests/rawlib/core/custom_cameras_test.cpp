#include "rawlib/corvid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/rawlib/identify_fixture.h"

namespace {

TEST(CustomCameras, NoListOrAnEmptyListGivesNoRows) {
  Corvid c(2);
  corvid_custom_camera_t rows[4];
  EXPECT_EQ(c.parse_custom_cameras(4, rows, nullptr), 0);
  char* empty[1] = {nullptr};
  EXPECT_EQ(c.parse_custom_cameras(4, rows, empty), 0);
}

TEST(CustomCameras, FullLineFillsEveryField) {
  Corvid c(2);
  corvid_custom_camera_t rows[4];
  char line[] = "786432,1024,768,1,2,3,4,0x10,148,2,5, AVT,F-080C Custom Long Model Name,16";
  char* list[] = {line, nullptr};
  ASSERT_EQ(c.parse_custom_cameras(4, rows, list), 1);
  const corvid_custom_camera_t& r = rows[0];
  EXPECT_EQ(r.fsize, 786432u);
  EXPECT_EQ(r.rw, 1024);
  EXPECT_EQ(r.rh, 768);
  EXPECT_EQ(r.lm, 1);
  EXPECT_EQ(r.tm, 2);
  EXPECT_EQ(r.rm, 3);
  EXPECT_EQ(r.bm, 4);
  EXPECT_EQ(r.lf, 0);  // "0x10": decimal digits up to the x
  EXPECT_EQ(r.cf, 148);
  EXPECT_EQ(r.max, 2);
  EXPECT_EQ(r.flags, 5);
  EXPECT_STREQ(r.t_make, "AVT");
  EXPECT_STREQ(r.t_model, "F-080C Custom Long ");  // first 19 characters
  EXPECT_EQ(r.offset, 16);
}

TEST(CustomCameras, ShortEmptyMakerAndTruncatedLines) {
  Corvid c(2);
  corvid_custom_camera_t rows[8];
  char tiny[] = "1,2,3";                            // 5 characters: skipped
  char nine[] = "123456789";                        // 9 characters: skipped
  char no_maker[] = "1000,10,10,0,0,0,0,0,0,0,0,,Model,0";  // no maker: dropped
  char twelve[] = "2000, 123,20,0,0,0,0,0,0,0,0,   Maker Name Long";
  char wide[] = "3000,70000,10,0,0,0,0,0,0,0,0,Wide";
  char zero[] = "4000,0,10,0,0,0,0,0,0,0,0,Zero";  // no size: dropped
  char* list[] = {tiny, nine, no_maker, twelve, wide, zero, nullptr};
  ASSERT_EQ(c.parse_custom_cameras(8, rows, list), 2);
  EXPECT_EQ(rows[0].fsize, 2000u);
  EXPECT_EQ(rows[0].rw, 123);  // leading blank skipped
  EXPECT_STREQ(rows[0].t_make, "Maker Nam");  // first 9 characters
  EXPECT_STREQ(rows[0].t_model, "");
  EXPECT_EQ(rows[0].offset, 0);
  EXPECT_EQ(rows[1].rw, 4464);  // 70000 truncated to 16 bits
}

// Numbers follow the C conversion: a sign, digits up to the first other
// character, wrapped to the field's width.
TEST(CustomCameras, SignedAndOverlongNumbersWrapToTheirFields) {
  Corvid c(2);
  corvid_custom_camera_t rows[2];
  char line[] = "-1,+300, 99999999999999999999,-2,\t7,256,x,65537,-108,3,1,M,N,-16";
  char* list[] = {line, nullptr};
  ASSERT_EQ(c.parse_custom_cameras(2, rows, list), 1);
  const corvid_custom_camera_t& r = rows[0];
  EXPECT_EQ(r.fsize, 0xFFFFFFFFu);
  EXPECT_EQ(r.rw, 300);
  EXPECT_EQ(r.rh, 65535);  // the low 48 bits kept at each digit, then 16
  EXPECT_EQ(r.lm, 254);
  EXPECT_EQ(r.tm, 7);
  EXPECT_EQ(r.rm, 0);  // 256 wraps to 0
  EXPECT_EQ(r.bm, 0);  // no digits
  EXPECT_EQ(r.lf, 1);
  EXPECT_EQ(r.cf, 148);
  EXPECT_EQ(r.offset, 65520);
}

TEST(CustomCameras, LimitStopsTheScan) {
  Corvid c(2);
  corvid_custom_camera_t rows[2];
  char a[] = "1,1,1,0,0,0,0,0,0,0,0,A";
  char b[] = "2,1,1,0,0,0,0,0,0,0,0,B";
  char* list[] = {a, b, nullptr};
  EXPECT_EQ(c.parse_custom_cameras(1, rows, list), 1);
  EXPECT_EQ(c.tracked_allocation_count(), 0);
}

// Identification takes the first 64 rows of the caller's list: a headerless
// file whose size the 64th row names is that camera; one named only by the
// 65th row is not known.
TEST(CustomCameras, IdentificationTakesTheFirst64Rows) {
  for (int row : {64, 65}) {
    SCOPED_TRACE(row);
    std::vector<std::string> lines;
    for (int i = 1; i <= 65; i++)
      lines.push_back(std::to_string(i == row ? 4096 : 5000 + i) + ",64,32,0,0,0,0,0,148,0,0,Maker,Row" +
                      std::to_string(i) + ",0");
    std::vector<char*> list;
    for (std::string& l : lines) list.push_back(&l[0]);
    list.push_back(nullptr);
    kmo::test::Identified id(std::vector<uint8_t>(4096, 0x11),
                             [&](Corvid& c) { c.imgdata.options.custom_camera_strings = list.data(); });
    if (row == 64) {
      EXPECT_STREQ(id->imgdata.identity.make, "Maker");
      EXPECT_STREQ(id->imgdata.identity.model, "Row64");
      EXPECT_EQ(id->imgdata.sizes.raw_width, 64);
    } else {
      EXPECT_STRNE(id->imgdata.identity.model, "Row65");
      EXPECT_EQ(id->imgdata.sizes.raw_width, 0);
    }
    id->imgdata.options.custom_camera_strings = nullptr;
  }
}

// A row's load flags for a frame of 16-bit samples: the lowest bit says the
// samples are big-endian, the next three how far they are shifted, the
// upper ones how many top bits are unused; the sample width is what is left.
TEST(CustomCameras, LoadFlagsOfSixteenBitFramesSetOrderShiftAndWidth) {
  const struct {
    unsigned lf;
    unsigned order, shift;
    int bits;
  } cases[] = {{0, 0x4949, 0, 16}, {1, 0x4D4D, 0, 16}, {2, 0x4949, 1, 15},
               {0x0F, 0x4D4D, 7, 9}, {0x20, 0x4949, 0, 14}, {0x33, 0x4D4D, 1, 12}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.lf);
    std::string line = "4096,64,32,0,0,0,0," + std::to_string(k.lf) + ",148,0,0,Maker,Wide,0";
    char* list[] = {&line[0], nullptr};
    kmo::test::Identified id(std::vector<uint8_t>(4096, 0x11),
                             [&](Corvid& c) { c.imgdata.options.custom_camera_strings = list; });
    ASSERT_STREQ(id->imgdata.identity.model, "Wide");
    EXPECT_EQ(id->unpacker_data.byte_order, k.order);
    EXPECT_EQ(id->unpacker_data.load_flags, k.shift);
    EXPECT_EQ(id->unpacker_data.sample_bits, k.bits);
    id->imgdata.options.custom_camera_strings = nullptr;
  }
}

}  // namespace
