// The HEIF reader on files built box by box: primary image and grid,
// thumbnails, rotation, colour, Exif and XMP items, limits, broken boxes,
// and decodes of the committed H.265 streams through the engine.
#include "decode/heif_metadata.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "decode/decode_options.h"
#include "decode/h265_sps_colour.h"
#include "decode/heic_reader.h"
#include "decode/kmo_h265_engine.h"
#include "decode/rgb_color_info.h"
#include "decode/unaligned_data.h"
#include "exif/exif_info.h"
#include "tests/support/decode/file_bytes.h"
#include "tests/support/decode/h265_fixtures.h"
#include "tests/support/decode/heif_writer.h"
#include "tests/support/exif/exif_fixture.h"
#include "tests/support/open_files.h"

namespace {

using namespace kmo::test;

struct Outcome {
  int result = -1;
  rgb_color_info_t color;
  QByteArray xmp;
  unaligned_data_t bitmap;
};

std::unique_ptr<Outcome> readMemory(const Bytes& file, quint32 flags = DECODE_COLORINFO | DECODE_EXIF | DECODE_XMP,
                                    qint64 maxPixels = 0) {
  auto o = std::make_unique<Outcome>();
  std::atomic<int> run{1};
  o->result = heicmem2bitmap(K265_PRIO_DISPLAY, file.data(), qint64(file.size()), run, o->bitmap, flags, o->color,
                             o->xmp, maxPixels, 2);
  return o;
}

// A primary hvc1 item of the 64 x 64 tile stream with extra properties.
HeifFile singleImage(std::vector<Bytes> extra = {}) {
  HeifFile f;
  HeifItem item = hvc1Item(1, "tile8_0", 64, 64);
  for (Bytes& p : extra) item.properties.push_back(std::move(p));
  f.items.push_back(item);
  return f;
}

HeifItem thumbnail(uint32_t id, uint32_t width) {
  HeifItem t = hvc1Item(id, "tile8_1", 64, 64);
  t.properties.back() = ispeBox(width, width * 3 / 4);
  return t;
}

Bytes smallTiff() {
  TiffBuilder tiff;
  tiff.addIfd().addText(0x010F, "Maker").addText(0x0110, "Model");
  return tiff.build();
}

class HeifReader : public ::testing::Test {
 protected:
  KMO_H265_Engine engine{2, 2, 2, 2, 1};
};

TEST_F(HeifReader, ParsesThePrimaryItemWithRotationAndColour) {
  heif_metadata_t md;
  const Bytes file = heifFileBytes(singleImage({irotBox(90), colrNclxBox(9, 16, 9, true)}));
  ASSERT_TRUE(md.parse_metadata(file.data(), qint64(file.size()), HEIF_META_ALL));
  EXPECT_TRUE(md.isHeicBrand);
  EXPECT_EQ(md.main.id, 1u);
  EXPECT_EQ(md.main.type, HEIF::FourCC("hvc1"));
  EXPECT_EQ(md.main.width, 64u);
  EXPECT_EQ(md.main.tileCount, 1u);
  EXPECT_EQ(md.main.rotation, 90);
  EXPECT_TRUE(md.colour.isNclx());
  EXPECT_EQ(md.colour.primaries, 9);
  EXPECT_EQ(md.colour.transfer, 16);
  EXPECT_EQ(md.colour.matrix, 9);
  EXPECT_TRUE(md.colour.fullRange);
  EXPECT_TRUE(md.colour.icc.isEmpty());
  EXPECT_EQ(md.find_thumb(100, true), -1);  // no thumbnails
  EXPECT_TRUE(md.check_opened_file());
  md.closefile();
  EXPECT_FALSE(md.check_opened_file());
  EXPECT_EQ(md.main.width, 64u);
}

TEST_F(HeifReader, ColourFlagsAndOrientationFollowTheFile) {
  struct Case {
    std::vector<Bytes> properties;
    quint32 flags;
    quint8 orientation;
    Bytes icc;  // the profile handed on
  };
  Bytes profile(40, 7);
  for (size_t i = 0; i < profile.size(); ++i) profile[i] = uint8_t(i * 5 + 1);
  const Bytes restricted(24, 0x3C);
  const Case cases[] = {
      {{colrNclxBox(9, 16, 9, true)}, RGBCI_SIZE | RGBCI_BT2020_PQ, 1, {}},
      {{colrNclxBox(9, 18, 9, true)}, RGBCI_SIZE, 1, {}},
      {{colrNclxBox(1, 16, 9, true)}, RGBCI_SIZE, 1, {}},
      {{colrIccBox("prof", profile)}, RGBCI_SIZE | RGBCI_ICC, 1, profile},
      {{colrIccBox("rICC", restricted)}, RGBCI_SIZE | RGBCI_ICC, 1, restricted},
      // The first colour box wins; a rotation beside it is read as well.
      {{irotBox(180), colrIccBox("prof", profile), colrNclxBox(9, 16, 9, true)}, RGBCI_SIZE | RGBCI_ICC, 3, profile},
      {{irotBox(90)}, RGBCI_SIZE, 8, {}},
      {{irotBox(180)}, RGBCI_SIZE, 3, {}},
      {{irotBox(270)}, RGBCI_SIZE, 6, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.orientation) * 100 + int(c.flags >> 12));
    auto o = std::make_unique<Outcome>();
    o->color.flags = RGBCI_SRGB | RGBCI_GRAY;  // lost
    std::atomic<int> run{1};
    const Bytes file = heifFileBytes(singleImage(c.properties));
    o->result = heicmem2bitmap(K265_PRIO_DISPLAY, file.data(), qint64(file.size()), run, o->bitmap,
                               DECODE_COLORINFO | DECODE_METADATA_ONLY, o->color, o->xmp, 0, 1);
    EXPECT_EQ(o->result, 0);
    EXPECT_EQ(o->color.flags, c.flags);
    EXPECT_EQ(o->color.orientation, c.orientation);
    EXPECT_EQ(o->color.iccProfile, QByteArray(reinterpret_cast<const char*>(c.icc.data()), int(c.icc.size())));
    EXPECT_EQ(o->color.imageSize, QSize(64, 64));
    EXPECT_EQ(o->bitmap.width, 0);  // nothing decoded
  }
}

// The boxes run to the file's end: a whole empty box there is passed
// over, a box header whose body the file lacks makes the file unreadable,
// however short what is left.
TEST_F(HeifReader, ABoxCutAtTheEndOfTheFileIsRefused) {
  const Bytes file = heifFileBytes(singleImage());
  const struct {
    Bytes tail;
    bool parses;
  } cases[] = {{{}, true},
               {{0, 0, 0, 8, 'f', 'r', 'e', 'e'}, true},
               {{0, 0, 0, 100, 'f', 'r', 'e', 'e'}, false},
               {{0, 0, 0, 100, 'f', 'r', 'e', 'e', 1, 2}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail.size());
    Bytes bytes = file;
    bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
    heif_metadata_t md;
    EXPECT_EQ(md.parse_metadata(bytes.data(), qint64(bytes.size()), HEIF_META_ALL), c.parses);
  }
}

TEST_F(HeifReader, ThumbnailsAreSortedByWidthAndChosenByMinimumWidth) {
  HeifFile f = singleImage({irotBox(180)});
  // Each thumbnail keeps its own rotation (the first one its item names),
  // whatever the primary image's; one without a rotation stays upright.
  HeifItem turned = thumbnail(2, 320);
  turned.properties.push_back(irotBox(90));
  f.items.push_back(turned);
  HeifItem turnedTwice = thumbnail(3, 160);
  turnedTwice.properties.push_back(irotBox(270));
  turnedTwice.properties.push_back(irotBox(90));
  f.items.push_back(turnedTwice);
  f.items.push_back(thumbnail(4, 1024));
  HeifItem broken = thumbnail(5, 100);
  broken.properties.pop_back();  // no size: skipped
  f.items.push_back(broken);
  f.references.push_back({"thmb", 2, {1}});
  f.references.push_back({"thmb", 3, {1}});
  f.references.push_back({"thmb", 4, {1}});
  f.references.push_back({"thmb", 5, {1}});
  heif_metadata_t md;
  const Bytes file = heifFileBytes(f);
  ASSERT_TRUE(md.parse_metadata(file.data(), qint64(file.size()), HEIF_META_ALL));
  ASSERT_EQ(md.thumbs.size(), 3u);
  EXPECT_EQ(md.thumbs[0].width, 160u);
  EXPECT_EQ(md.thumbs[1].width, 320u);
  EXPECT_EQ(md.thumbs[2].width, 1024u);
  EXPECT_EQ(md.thumbs[0].rotation, 270);
  EXPECT_EQ(md.thumbs[1].rotation, 90);
  EXPECT_EQ(md.thumbs[2].rotation, 0);
  EXPECT_EQ(md.main.rotation, 180);
  EXPECT_EQ(md.find_thumb(300, false), 1);
  EXPECT_EQ(md.find_thumb(2000, false), -1);
  EXPECT_EQ(md.find_thumb(2000, true), 2);
  // A thumbnail decodes at its own coded size into a bitmap of its item size.
  unaligned_data_t bitmap;
  std::atomic<int> run{1};
  const heif_rgbimage_view_t view = md.decode_thumb(K265_PRIO_DISPLAY, run, 0, bitmap, 0x80, 10000, 1);
  EXPECT_EQ(view.width, 160);
  EXPECT_EQ(view.height, 120);
  EXPECT_FALSE(md.decode_thumb(K265_PRIO_DISPLAY, run, 3, bitmap, 0x80, 10000, 1).valid());
}

// A file with thumbnail items of the widths given (item ids 2, 3, ...), the
// first `referenced` of them named thumbnails of the primary image.
HeifFile withThumbnails(std::initializer_list<uint32_t> widths, size_t referenced = 99) {
  HeifFile f = singleImage();
  uint32_t id = 2;
  for (uint32_t w : widths) {
    f.items.push_back(thumbnail(id, w));
    if (id - 2 < referenced) f.references.push_back({"thmb", id, {1}});
    ++id;
  }
  return f;
}

// The choice by width takes the first thumbnail at least as wide as asked,
// and a thumbnail is decoded only by an index inside the current list, also
// when the object read a file with more thumbnails before.
TEST_F(HeifReader, ThumbnailChoiceAndIndexStayInsideTheCurrentList) {
  heif_metadata_t md;
  EXPECT_EQ(md.find_thumb(0, true), -2);  // nothing read yet
  const Bytes three = heifFileBytes(withThumbnails({160, 320, 1024}));
  ASSERT_TRUE(md.parse_metadata(three.data(), qint64(three.size()), HEIF_META_ALL));
  const struct {
    quint32 minimum;
    bool allowLargest;
    int index;
  } choices[] = {{0, false, 0},    {160, false, 0},  {161, false, 1}, {320, false, 1}, {321, false, 2},
                 {1024, false, 2}, {1025, false, -1}, {1025, true, 2}, {1, true, 0}};
  for (const auto& c : choices) EXPECT_EQ(md.find_thumb(c.minimum, c.allowLargest), c.index) << c.minimum;

  // The same items, the widest no longer a thumbnail.
  const Bytes two = heifFileBytes(withThumbnails({320, 160, 1024}, 2));
  ASSERT_TRUE(md.parse_metadata(two.data(), qint64(two.size()), HEIF_META_ALL));
  ASSERT_EQ(md.thumbs.size(), 2u);
  EXPECT_EQ(md.find_thumb(161, false), 1);
  EXPECT_EQ(md.find_thumb(321, true), 1);
  std::atomic<int> run{1};
  for (int index : {-1, 0, 1, 2}) {
    SCOPED_TRACE(index);
    unaligned_data_t bitmap;
    const heif_rgbimage_view_t view = md.decode_thumb(K265_PRIO_DISPLAY, run, index, bitmap, 0x80, 10000, 1);
    EXPECT_EQ(view.valid(), index == 0 || index == 1);
    if (view.valid()) EXPECT_EQ(view.width, index == 0 ? 160 : 320);
  }
  // Without thumbnails only the primary image is offered.
  const Bytes none = heifFileBytes(withThumbnails({}));
  ASSERT_TRUE(md.parse_metadata(none.data(), qint64(none.size()), HEIF_META_ALL));
  EXPECT_EQ(md.find_thumb(0, true), -1);
  unaligned_data_t bitmap;
  EXPECT_FALSE(md.decode_thumb(K265_PRIO_DISPLAY, run, 0, bitmap, 0x80, 10000, 1).valid());
}

// Reading by path leaves no file open: a decode, a read of the description
// only, a parse followed by another on the same object, and a file the
// reader refuses.
TEST_F(HeifReader, ReadsByPathCloseTheirFiles) {
  const auto openFiles = kmo::test::openFileCount;
  QTemporaryDir dir;
  const QString good = writeBytes(dir.filePath("a.heic"), heifFileBytes(withThumbnails({32})));
  const QString bad = writeBytes(dir.filePath("b.heic"), Bytes(300, 0x41));
  auto decode = [](const QString& path, quint32 flags) {
    auto o = std::make_unique<Outcome>();
    std::atomic<int> run{1};
    return heic2bitmap(K265_PRIO_DISPLAY, path, run, o->bitmap, flags, o->color, o->xmp, 0, 1);
  };
  ASSERT_EQ(decode(good, 7), 0);  // the engine sets itself up on its first decode
  const int before = openFiles();
  for (const QString& path : {good, bad}) {
    for (const quint32 flags : {7u, 7u | DECODE_METADATA_ONLY}) decode(path, flags);
    heif_metadata_t md;
    md.parse_metadata(path, HEIF_META_ALL);
    md.parse_metadata(good, HEIF_META_ALL);
    EXPECT_EQ(openFiles(), before + 1);  // the last file stays open for its decodes
  }
  EXPECT_EQ(openFiles(), before);
}

// A thumbnail may be a grid of tiles: it counts its cells; a grid
// thumbnail that names no tile is passed over.
TEST_F(HeifReader, AGridThumbnailCountsItsTilesAndOneWithoutTilesIsPassedOver) {
  HeifFile f = singleImage();
  for (uint32_t id : {2u, 3u}) {
    HeifItem g;
    g.id = id;
    g.type = "grid";
    g.data = gridItemData(1, 2, 128, 64);
    g.properties = {ispeBox(id == 2 ? 128 : 96, 64)};
    f.items.push_back(g);
    f.references.push_back({"thmb", id, {1}});
  }
  for (uint32_t t : {20u, 21u}) f.items.push_back(hvc1Item(t, "tile8_" + std::to_string(t - 20), 64, 64));
  f.references.push_back({"dimg", 2, {20, 21}});
  heif_metadata_t md;
  const Bytes file = heifFileBytes(f);
  ASSERT_TRUE(md.parse_metadata(file.data(), qint64(file.size()), HEIF_META_ALL));
  ASSERT_EQ(md.thumbs.size(), 1u);
  EXPECT_EQ(md.thumbs[0].width, 128u);
  EXPECT_EQ(md.thumbs[0].tileCount, 2u);
  EXPECT_EQ(md.main.tileCount, 1u);
}

TEST_F(HeifReader, AGridWithoutTilesOrAnUnknownPrimaryFailsToParse) {
  HeifFile grid;
  HeifItem g;
  g.id = 1;
  g.type = "grid";
  g.data = gridItemData(1, 2, 128, 64);
  g.properties = {ispeBox(128, 64)};
  grid.items.push_back(g);
  HeifFile avif = singleImage();
  avif.items[0].type = "av01";
  HeifFile noMeta = singleImage();
  noMeta.writeMeta = false;
  HeifFile noPrimary = singleImage();
  noPrimary.primary = 9;
  for (const HeifFile* f : {&grid, &avif, &noMeta, &noPrimary}) {
    heif_metadata_t md;
    const Bytes file = heifFileBytes(*f);
    EXPECT_FALSE(md.parse_metadata(file.data(), qint64(file.size()), HEIF_META_ALL));
    EXPECT_EQ(readMemory(file)->result, 1);
  }
  const Bytes noise(300, 0x41);
  EXPECT_EQ(readMemory(noise)->result, 1);
  EXPECT_EQ(readMemory(Bytes())->result, 1);
}

TEST_F(HeifReader, ExifItemsHonourTheirOffsetAndXmpItemsAreRead) {
  const Bytes tiff = smallTiff();
  struct Case {
    Bytes item;
    bool exif;
  };
  const Case cases[] = {
      {exifItemData({}, tiff), true},                         // TIFF header right after the offset
      {exifItemData({'E', 'x', 'i', 'f', 0, 0}, tiff), true},  // "Exif\0\0" in between
      {Bytes{0, 0, 0, 0}, false},                             // only the offset
      {Bytes{0, 0, 0, 99, 'M', 'M'}, false},  // offset beyond the item
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item.size());
    HeifFile f = singleImage();
    f.items.push_back(exifItem(7, c.item));
    f.items.push_back(xmpItem(8, "<x/>", true));
    auto o = readMemory(heifFileBytes(f), DECODE_EXIF | DECODE_XMP | DECODE_METADATA_ONLY);
    EXPECT_EQ(o->result, 0);
    EXPECT_EQ(o->xmp, QByteArray("<x/>"));
    EXPECT_TRUE(o->color.flags & RGBCI_XMP);
    EXPECT_EQ(bool(o->color.flags & RGBCI_EXIF), c.exif);
    if (!c.exif) continue;
    ASSERT_TRUE(o->color.exifBlock.startsWith(QByteArray("Exif\0\0", 6)));
    EXIFInfo info;
    EXPECT_EQ(info.parseFromEXIFSegment(reinterpret_cast<const unsigned char*>(o->color.exifBlock.constData()),
                                        unsigned(o->color.exifBlock.size())),
              0);
  }
}

TEST_F(HeifReader, ItemSizesBeyondTheFileAreRefusedBeforeAllocation) {
  HeifFile f = singleImage();
  HeifItem exif = exifItem(7, exifItemData({}, smallTiff()));
  exif.claimedLength = 0xFFFFFF00u;
  f.items.push_back(exif);
  auto o = readMemory(heifFileBytes(f), DECODE_EXIF | DECODE_METADATA_ONLY);
  EXPECT_EQ(o->result, 0);  // the file parses, the item is skipped
  EXPECT_FALSE(o->color.flags & RGBCI_EXIF);
  // The image item itself claiming too much: nothing decoded.
  HeifFile cut = singleImage();
  cut.items[0].claimedLength = cut.items[0].data.size() + 1000;
  EXPECT_EQ(readMemory(heifFileBytes(cut))->result, 2);
}

TEST_F(HeifReader, ThePixelLimitIsCheckedBeforeDecoding) {
  // The coded picture covers the top left corner of the 4000 x 3000 item.
  HeifFile f = singleImage();
  f.items[0].properties.back() = ispeBox(4000, 3000);
  const Bytes file = heifFileBytes(f);
  EXPECT_EQ(readMemory(file, DECODE_COLORINFO, 11999999)->result, 3);
  auto o = readMemory(file, DECODE_COLORINFO, 12000000);
  EXPECT_EQ(o->result, 0);
  EXPECT_EQ(o->bitmap.width, 4000);
  EXPECT_EQ(o->bitmap.height, 3000);
  EXPECT_EQ(o->color.imageSize, QSize(4000, 3000));
}

// The conversion of one 8-bit sample triple with full-range BT.601.
int fullRangeRed(int y, int cr) { return std::clamp(int(std::lround(y + 1.402 * (cr - 128))), 0, 255); }
int limitedRangeRed(int y, int cr) {
  return std::clamp(int(std::lround((y - 16) * 1.1689 + 1.402 * (cr - 128) * 1.1429)), 0, 255);
}

TEST_F(HeifReader, ASingleItemAndAGridDecodeToTheirSamples) {
  HeifFile single = singleImage({colrNclxBox(1, 13, 6, true)});
  auto o = readMemory(heifFileBytes(single));
  ASSERT_EQ(o->result, 0);
  ASSERT_EQ(o->bitmap.bytesPerPixel, 4);
  for (const auto& [x, y] : {std::pair{0, 0}, {63, 63}, {17, 40}}) {
    const uint8_t* px = o->bitmap.data + y * o->bitmap.pitch + 4 * x;
    EXPECT_NEAR(px[0], fullRangeRed(tile8Luma(0, x, y), tile8Cr(0, x / 2, y / 2)), 1) << x << "," << y;
    EXPECT_EQ(px[3], 255);
  }

  // A 2 x 2 grid of the four tiles, cut to 120 x 100; colour from tile 1.
  HeifFile grid;
  HeifItem g;
  g.id = 1;
  g.type = "grid";
  g.data = gridItemData(2, 2, 120, 100);
  g.inIdat = true;
  g.properties = {ispeBox(120, 100)};
  grid.items.push_back(g);
  for (uint32_t t = 0; t < 4; ++t) {
    HeifItem tile = hvc1Item(10 + t, "tile8_" + std::to_string(t), 64, 64);
    tile.properties.push_back(colrNclxBox(1, 13, 6, true));
    grid.items.push_back(tile);
  }
  grid.references.push_back({"dimg", 1, {10, 11, 12, 13}});
  heif_metadata_t md;
  const Bytes file = heifFileBytes(grid);
  ASSERT_TRUE(md.parse_metadata(file.data(), qint64(file.size()), HEIF_META_ALL));
  EXPECT_EQ(md.main.tileCount, 4u);
  EXPECT_TRUE(md.colour.isNclx());
  auto og = readMemory(file);
  ASSERT_EQ(og->result, 0);
  EXPECT_EQ(og->bitmap.width, 120);
  EXPECT_EQ(og->bitmap.height, 100);
  for (int t = 0; t < 4; ++t) {
    const int x = (t % 2) * 64 + 5, y = (t / 2) * 64 + 3;
    const uint8_t* px = og->bitmap.data + y * og->bitmap.pitch + 4 * x;
    EXPECT_NEAR(px[0], fullRangeRed(tile8Luma(t, 5, 3), tile8Cr(t, 2, 1)), 1) << t;
  }
}

// A 2 x 2 grid of the four tiles, cut to 120 x 100 (or the width given),
// each tile item declaring the size given.
HeifFile tileGrid(const std::vector<std::pair<uint32_t, uint32_t>>& declared, uint32_t width = 120) {
  HeifFile grid;
  HeifItem g;
  g.id = 1;
  g.type = "grid";
  g.data = gridItemData(2, 2, width, 100);
  g.inIdat = true;
  g.properties = {ispeBox(width, 100)};
  grid.items.push_back(g);
  for (uint32_t t = 0; t < 4; ++t) {
    const auto [w, h] = declared[t];
    HeifItem tile = hvc1Item(10 + t, "tile8_" + std::to_string(t), w, h);
    tile.properties.push_back(colrNclxBox(1, 13, 6, true));
    grid.items.push_back(tile);
  }
  grid.references.push_back({"dimg", 1, {10, 11, 12, 13}});
  return grid;
}

// The rows of a decoded bitmap without their padding.
QByteArray rowsOf(const Outcome& o) {
  QByteArray rows;
  for (int y = 0; y < o.bitmap.height; ++y)
    rows.append(reinterpret_cast<const char*>(o.bitmap.data) + qint64(y) * o.bitmap.pitch,
                o.bitmap.width * o.bitmap.bytesPerPixel);
  return rows;
}

TEST(HeifGrid, TilesConvertedAsTheyComeOutGiveThePixelsOfTheAssemblyFromCopies) {
  const std::pair<uint32_t, uint32_t> tile{64, 64};
  HeifFile damagedTile = tileGrid({tile, tile, tile, tile});
  for (size_t i = damagedTile.items[3].data.size() / 2; i < damagedTile.items[3].data.size(); i += 7)
    damagedTile.items[3].data[i] ^= 0x5A;
  HeifFile cutTile = tileGrid({tile, tile, tile, tile});
  cutTile.items[2].data.resize(cutTile.items[2].data.size() * 3 / 4);
  struct Case {
    const char* what;
    HeifFile file;
    int result;
  };
  const Case cases[] = {
      {"tiles of the declared size", tileGrid({tile, tile, tile, tile}), 0},
      {"tiles coded larger than declared", tileGrid({{32, 32}, {32, 32}, {32, 32}, {32, 32}}), 0},
      {"tile items declaring two sizes", tileGrid({tile, tile, tile, {64, 32}}), 0},
      {"tiles not reaching the output's right edge", tileGrid({tile, tile, tile, tile}, 140), 0},
      {"a damaged tile", damagedTile, 0},  // decodes to other samples
      {"a cut tile", cutTile, 2},
  };
  // The one decoder of a display thread with one worker copies the tiles
  // for the assembly; two decoders side by side hand them over as they
  // come out.
  std::vector<std::unique_ptr<Outcome>> fromCopies;
  {
    KMO_H265_Engine engine(1, 1, 1, 1, 1);
    for (const Case& c : cases) fromCopies.push_back(readMemory(heifFileBytes(c.file)));
  }
  KMO_H265_Engine engine(2, 1, 1, 1, 1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    const auto handedOver = readMemory(heifFileBytes(cases[i].file));
    EXPECT_EQ(handedOver->result, cases[i].result);
    EXPECT_EQ(handedOver->result, fromCopies[i]->result);
    if (handedOver->result == 0) {
      EXPECT_EQ(handedOver->bitmap.pitch, fromCopies[i]->bitmap.pitch);
      EXPECT_TRUE(rowsOf(*handedOver) == rowsOf(*fromCopies[i]));
      const Outcome& o = *handedOver;
      if (o.bitmap.width > 128) {
        // Right of the tiles: black, opaque.
        const uint8_t* px = o.bitmap.data + o.bitmap.pitch * 99 + 4 * (o.bitmap.width - 1);
        EXPECT_EQ(px[0] + px[1] + px[2], 0);
        EXPECT_EQ(px[3], 255);
      }
    }
  }
}

TEST_F(HeifReader, WithoutAColourPropertyTheStreamDecidesTheRange) {
  // The committed streams carry no signal type: the stream's defaults
  // (limited range, BT.601) apply.
  const Bytes stream = h265Stream("tile8_0");
  h265_sps_colour_t sps;
  ASSERT_TRUE(h265_sps_colour(stream.data(), stream.size(), sps));
  EXPECT_FALSE(sps.signalType);
  EXPECT_FALSE(sps.fullRange);
  auto o = readMemory(heifFileBytes(singleImage()));
  ASSERT_EQ(o->result, 0);
  int limitedHits = 0, fullHits = 0;
  for (int y = 0; y < 64; y += 7)
    for (int x = 0; x < 64; x += 5) {
      const int red = o->bitmap.data[y * o->bitmap.pitch + 4 * x];
      const int yv = tile8Luma(0, x, y), cr = tile8Cr(0, x / 2, y / 2);
      limitedHits += std::abs(red - limitedRangeRed(yv, cr)) <= 1;
      fullHits += std::abs(red - fullRangeRed(yv, cr)) <= 1 && std::abs(fullRangeRed(yv, cr) - limitedRangeRed(yv, cr)) > 2;
    }
  EXPECT_EQ(limitedHits, 10 * 13);
  EXPECT_EQ(fullHits, 0);
  // A parameter set that cannot be read keeps the full-range default.
  EXPECT_FALSE(h265_sps_colour(stream.data(), 20, sps));
}

// The stream over memory: a fresh one stands at the first byte; seeks past
// the end are refused and leave it at the end, where reads give nothing.
TEST(HeifMemoryStream, ReadsFromTheStartAndStopsAtTheEnd) {
  const char bytes[] = {'a', 'b', 'c', 'd', 'e', 'f'};
  heif_metadata_stream_t s(bytes, 6);
  EXPECT_EQ(s.tell(), 0);
  EXPECT_EQ(s.size(), 6);
  char out[8] = {};
  EXPECT_EQ(s.read(out, 4), 4);
  EXPECT_EQ(std::string(out, 4), "abcd");
  EXPECT_EQ(s.tell(), 4);
  EXPECT_EQ(s.read(out, 8), 2);
  EXPECT_EQ(std::string(out, 2), "ef");
  EXPECT_EQ(s.read(out, 8), 0);
  EXPECT_TRUE(s.absoluteSeek(1));
  EXPECT_EQ(s.read(out, 2), 2);
  EXPECT_EQ(std::string(out, 2), "bc");
  EXPECT_TRUE(s.absoluteSeek(6));
  EXPECT_FALSE(s.absoluteSeek(7));
  EXPECT_EQ(s.tell(), 6);
  EXPECT_FALSE(s.absoluteSeek(-1));
  EXPECT_EQ(s.read(out, 1), 0);
}

TEST_F(HeifReader, ACancelledReadEndsAtOnce) {
  std::atomic<int> run{0};
  auto o = std::make_unique<Outcome>();
  const Bytes file = heifFileBytes(singleImage());
  EXPECT_EQ(heicmem2bitmap(K265_PRIO_DISPLAY, file.data(), qint64(file.size()), run, o->bitmap, 7, o->color, o->xmp,
                           0, 1),
            1);
  QTemporaryDir dir;
  const QString path = writeBytes(dir.filePath("a.heic"), file);
  EXPECT_EQ(heic2bitmap(K265_PRIO_DISPLAY, path, run, o->bitmap, 7, o->color, o->xmp, 0, 1), 1);
  run = 1;
  EXPECT_EQ(heic2bitmap(K265_PRIO_DISPLAY, path, run, o->bitmap, 7, o->color, o->xmp, 0, 1), 0);
  EXPECT_EQ(heic2bitmap(K265_PRIO_DISPLAY, dir.filePath("missing.heic"), run, o->bitmap, 7, o->color, o->xmp, 0, 1),
            1);
}

TEST_F(HeifReader, CutAndDamagedFilesEndWithoutACrash) {
  HeifFile f = singleImage({irotBox(90), colrNclxBox(1, 13, 1, false)});
  f.items.push_back(thumbnail(2, 32));
  f.references.push_back({"thmb", 2, {1}});
  const Bytes file = heifFileBytes(f);
  for (size_t n = 0; n < file.size(); n += 13) {
    const Bytes cut(file.begin(), file.begin() + long(n));
    const int r = readMemory(cut)->result;
    EXPECT_TRUE(r == 1 || r == 2) << n;
  }
  for (size_t at = 0; at < 400 && at < file.size(); at += 3) {
    Bytes damaged = file;
    damaged[at] ^= 0xFF;
    const int r = readMemory(damaged)->result;
    EXPECT_GE(r, 0) << at;
    EXPECT_LE(r, 2) << at;
  }
}

}  // namespace
