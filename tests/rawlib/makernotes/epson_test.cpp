// The Epson maker note: crop, preview, multipliers and black levels, the
// camera-file and DNG-kept sources, and the byte order it leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/makernote_fixture.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace makernotes_epson_test {

namespace {

using kmo::test::bytesOf;
using kmo::test::NoteBuilder;
using kmo::test::NoteEntry;
using kmo::test::NoteRun;
using kmo::test::placeNote;
using kmo::test::u16s;
using kmo::test::u32s;

constexpr long long kLead = 48;

std::vector<uint8_t> epsonNote(bool little, const std::vector<NoteEntry>& entries) {
  NoteBuilder b(little);
  b.header(bytesOf(std::string("EPSON\0\1\0", 8)));
  for (const NoteEntry& e : entries) b.entry(e);
  return placeNote(b, kLead, 0);
}

std::vector<uint8_t> multiplierBlock(bool little, uint16_t r, uint16_t b) {
  std::vector<uint8_t> v(52, 0);
  const std::vector<uint8_t> w = u16s(little, {r, b});
  std::copy(w.begin(), w.end(), v.begin() + 48);
  return v;
}

std::vector<NoteEntry> fullNote(bool little) {
  return {{0x020B, 3, 1, u16s(little, {3000})},
          {0x020C, 4, 1, u32s(little, {2000})},
          {0x0400, 3, 4, u16s(little, {10, 20, 3030, 2040})},
          {0x0280, 7, 16, std::vector<uint8_t>(16, 0xD8)},
          {0x0E80, 7, 52, multiplierBlock(little, 1156, 2000)},
          {0x0401, 4, 4, u32s(little, {64, 65, 66, 67})}};
}

TEST(EpsonMakernote, CameraNoteGivesCropPreviewMultipliersAndBlackLevels) {
  for (bool little : {true, false}) {
    const short order = little ? 0x4949 : 0x4D4D;
    NoteRun run(epsonNote(little, fullNote(little)), "SEIKO EPSON CORP.", "R-D1");
    ASSERT_EQ(run.parse(kLead, 0, order), 0);
    const corvid_raw_inset_crop_t& crop = run->imgdata.sizes.raw_inset_crops[0];
    EXPECT_EQ(crop.width, 3000);
    EXPECT_EQ(crop.height, 2000);
    EXPECT_EQ(crop.left, 10);  // (3030 - 10 - 3000) / 2
    EXPECT_EQ(crop.top, 10);   // (2040 - 20 - 2000) / 2
    EXPECT_EQ(run->unpacker_data.thumb_length, 16u);
    EXPECT_GT(run->unpacker_data.thumb_offset, kLead);
    EXPECT_NEAR(run->imgdata.color.camera_multipliers[0], 10.0015f, 1e-4);
    EXPECT_NEAR(run->imgdata.color.camera_multipliers[2], 2000 * 431 / 65536.f, 1e-4);
    const unsigned* black = run->imgdata.color.black_table;
    EXPECT_EQ(std::vector<unsigned>(black, black + 4), (std::vector<unsigned>{64, 65, 67, 66}));
    EXPECT_EQ(run->unpacker_data.byte_order, order);
    EXPECT_EQ(run.topLevelCount(), 6);  // every entry reached the callback
  }
}

TEST(EpsonMakernote, DngKeptNoteSetsOnlyTheCrop) {
  NoteRun run(epsonNote(true, fullNote(true)), "SEIKO EPSON CORP.", "R-D1");
  ASSERT_EQ(run.parse0xc634(kLead, 0, 2, 0x4949), 0);
  EXPECT_EQ(run->imgdata.sizes.raw_inset_crops[0].left, 10);
  EXPECT_EQ(run->unpacker_data.thumb_length, 0u);
  EXPECT_EQ(run->imgdata.color.camera_multipliers[0], 0.f);
  EXPECT_EQ(run->imgdata.color.black_table[0], 0u);
}

TEST(EpsonMakernote, CropOriginUsesTheSizeKnownWhenTheCropTagIsRead) {
  // Width and height after tag 0x0400: the origin comes from the old (zero)
  // inset size.
  NoteRun run(epsonNote(true, {{0x0400, 3, 4, u16s(true, {10, 20, 3030, 2040})},
                               {0x020B, 3, 1, u16s(true, {3000})},
                               {0x020C, 3, 1, u16s(true, {2000})}}),
              "SEIKO EPSON CORP.", "R-D1");
  ASSERT_EQ(run.parse(kLead, 0, 0x4949), 0);
  EXPECT_EQ(run->imgdata.sizes.raw_inset_crops[0].left, 1510);
  EXPECT_EQ(run->imgdata.sizes.raw_inset_crops[0].top, 1010);
}

TEST(EpsonMakernote, CropSmallerThanTheInsetLeavesTheOriginUnchanged) {
  NoteRun run(epsonNote(true, {{0x020B, 3, 1, u16s(true, {3000})},
                               {0x020C, 3, 1, u16s(true, {2000})},
                               {0x0400, 3, 4, u16s(true, {0, 0, 2000, 1000})}}),
              "SEIKO EPSON CORP.", "R-D1");
  run->imgdata.sizes.raw_inset_crops[0].left = 7;
  run->imgdata.sizes.raw_inset_crops[0].top = 9;
  ASSERT_EQ(run.parse(kLead, 0, 0x4949), 0);
  EXPECT_EQ(run->imgdata.sizes.raw_inset_crops[0].left, 7);
  EXPECT_EQ(run->imgdata.sizes.raw_inset_crops[0].top, 9);
}

// The origin of a crop that just holds the inset is 0; a crop that falls
// short of it by two pixels or more leaves the origin as it was. Sizes of
// another number type than short and long are not read.
TEST(EpsonMakernote, CropOriginAtTheInsetsOwnSize) {
  const struct {
    uint16_t crop_width;
    uint16_t size_type;
    int left;
    int width;
  } cases[] = {{3000, 3, 0, 3000}, {2999, 3, 0, 3000}, {2998, 3, 7, 3000}, {3002, 3, 1, 3000},
               {3002, 9, 1501, 0}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "crop " << k.crop_width << ", size type " << k.size_type);
    const std::vector<uint8_t> size = k.size_type == 3 ? u16s(true, {3000}) : u32s(true, {3000});
    NoteRun run(epsonNote(true, {{0x020B, k.size_type, 1, size},
                                 {0x0400, 3, 4, u16s(true, {0, 0, k.crop_width, 1000})}}),
                "SEIKO EPSON CORP.", "R-D1");
    run->imgdata.sizes.raw_inset_crops[0].left = 7;
    ASSERT_EQ(run.parse(kLead, 0, 0x4949), 0);
    EXPECT_EQ(run->imgdata.sizes.raw_inset_crops[0].left, k.left);
    EXPECT_EQ(run->imgdata.sizes.raw_inset_crops[0].width, k.width);
  }
}

TEST(EpsonMakernote, OversizedEntryCountSkipsTheNote) {
  std::vector<uint8_t> file(kLead, 0);
  const std::string head("EPSON\0\1\0", 8);
  file.insert(file.end(), head.begin(), head.end());
  const std::vector<uint8_t> count = u16s(true, {1001});
  file.insert(file.end(), count.begin(), count.end());
  file.resize(file.size() + 64, 0);
  NoteRun run(file, "SEIKO EPSON CORP.", "R-D1");
  ASSERT_EQ(run.parse(kLead, 0, 0x4949), 0);
  EXPECT_EQ(run.topLevelCount(), 0);
}

}  // namespace
}  // namespace makernotes_epson_test
