/*
 * Runs the image readers of KMO_RawProcessor and checks what they leave in its image slots: flags,
 * pixels, histogram, name and metadata. HEIF decoding goes through the function pointers in
 * heifCalls, which the fixture points at a fake with static state, so that state has to be reset
 * before a test uses it. PNG and TIFF input is written to a temporary directory and read from
 * there, while thumbnails come from decoder objects whose fields are filled in by hand. Tests that
 * run through a table of cases clear the slot's flags or the whole processor before each case, so
 * that a result left by the previous case cannot pass for a new one.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstring>
#include <fstream>
#include <vector>

#include "exif/exif_table.h"
#include "processing/kmo_data_generator.h"
#include "processing/raw_processor.h"
#include "tests/support/decode/file_bytes.h"
#include "tests/support/decode/image_writers.h"
#include "tests/support/rawlib/tiff_builder.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace processing_raw_processor_images_test {

namespace {

// What the fake HEIF reader was asked, and what it answers.
struct FakeHeif {
  // Static because the functions below have no object to keep it in; it therefore outlives a test
  // until reset() is called.
  static inline int calls = 0;
  static inline quint32 lastOptions = 0;
  static inline bool lastFromMemory = false;
  static inline int answer = 0;
  // A nonzero answer left by one test would otherwise make the decodes of the next one fail.
  static void reset() { calls = 0, lastOptions = 0, lastFromMemory = false, answer = 0; }

  // Shared by both entry points. The colour record is filled before the answer is looked at, so a
  // failing call still leaves a size and orientation behind, but no pixels.
  static int decode(quint32 options, unaligned_data_t& bitmap, rgb_color_info_t& color) {
    ++calls;
    lastOptions = options;
    // The PQ flag is what makes the processor attach its pqProfile to the image.
    color.flags = RGBCI_SIZE | RGBCI_BT2020_PQ;
    color.imageSize = QSize(24, 12);
    // Differs from the 1 in the EXIF block used further down, so a test can tell which of the two
    // orientations was taken.
    color.orientation = 6;
    if (answer) return answer;
    // Returns with the bitmap untouched, which is how an image held for later is described without
    // being decoded.
    if (options & 0x10) return 0;  // description only
    bitmap.width = 24;
    bitmap.height = 12;
    // Wider than the 24 * 4 = 96 bytes of a row, so each row ends in 32 bytes of padding.
    bitmap.pitch = 128;
    bitmap.bytesPerPixel = 4;
    // Takes no arguments and works from the fields above, so they have to be set first. A failed
    // allocation is reported as decoder error 2.
    if (!bitmap.ensureCapacity()) return 2;
    std::memset(bitmap.data, 0x30, size_t(bitmap.pitch) * bitmap.height);
    return 0;
  }
  // Both entry points write lastFromMemory, so it tells which way the latest call came and not
  // merely that one of them was used at some time.
  static int fromPath(K265_prio_t, const QString&, std::atomic<int>&, unaligned_data_t& b, quint32 o,
                      rgb_color_info_t& c, QByteArray&, qint64, int) {
    lastFromMemory = false;
    return decode(o, b, c);
  }
  static int fromMemory(K265_prio_t, const void*, qint64, std::atomic<int>&, unaligned_data_t& b, quint32 o,
                        rgb_color_info_t& c, QByteArray&, qint64, int) {
    lastFromMemory = true;
    return decode(o, b, c);
  }
};

class ImageReaderTest : public testing::Test {
 protected:
  void SetUp() override {
    FakeHeif::reset();
    p.heifCalls.fromPath = &FakeHeif::fromPath;
    p.heifCalls.fromMemory = &FakeHeif::fromMemory;
    // Tests compare the metadata block of a PQ image with these bytes.
    p.pqProfile = QByteArray("pq-profile-bytes");
  }
  // Declared before the processor, which keeps a pointer to it: members are destroyed in reverse
  // order, so the preferences outlive their user.
  KMO_Prefs prefs;
  KMO_RawProcessor p{&prefs};
  // Filled by the readers. It starts out invalid, so a reader that leaves it alone cannot match an
  // expected size.
  QSize size{-1, -1};
  QTemporaryDir dir;
};

// The last argument asks for the image to be held, but the item has no bytes to hold, so the
// reader decodes the path in the same call.
TEST_F(ImageReaderTest, AHeifOnDemandFromAPathAloneIsDecodedAtOnce) {
  JpegItem item;
  item.fileName = QStringLiteral("/x/beside.heic");
  ASSERT_EQ(p.readPNGorHEICData(true, &item, 2, size, item.fileName, true), 0);
  EXPECT_EQ(FakeHeif::lastOptions & 0x10, 0u) << "pixels were asked for";
  EXPECT_FALSE(FakeHeif::lastFromMemory);
  // The on-demand bit is part of the mask but not of the expected value, which checks that it is
  // clear.
  EXPECT_EQ(p.images[2].flags & (0x043u | SUBIMAGE_ON_DEMAND), 0x043u);
  EXPECT_EQ(p.images[2].sliced.descr.width, 24);
  EXPECT_EQ(p.imageMeta[2].block, p.pqProfile);
  // Unpacking an image that is not held succeeds without further work, so callers need not check
  // the flag first.
  EXPECT_TRUE(p.unpackOnDemandImage(2));
}

TEST_F(ImageReaderTest, AHeifOnDemandWithBytesIsHeldAndUnpackedFromThem) {
  JpegItem item;
  item.fileName = QStringLiteral("/x/beside.heic");
  item.fileBuffer = static_cast<quint8*>(std::malloc(64));
  std::memset(item.fileBuffer, 7, 64);
  item.fileBytes = 64;
  ASSERT_EQ(p.readPNGorHEICData(true, &item, 2, size, item.fileName, true), 0);
  // The first call asks for the description alone; the pixels wait for unpackOnDemandImage.
  EXPECT_EQ(FakeHeif::lastOptions & 0x10, 0x10u);
  EXPECT_EQ(p.images[2].flags & (0x043u | SUBIMAGE_ON_DEMAND | SUBIMAGE_HEIF_BYTES),
            0x043u | SUBIMAGE_ON_DEMAND | SUBIMAGE_HEIF_BYTES);
  // The size is known before any pixel is decoded, since it comes from the colour record.
  EXPECT_EQ(size, QSize(24, 12));
  EXPECT_EQ(p.images[2].onDemandLength, 64u);
  // The held image counts as new data: a texture made from an earlier image
  // in this slot uploads again.
  const quint32 stamp = p.images[2].sliced.planes[PLANE_RGBA].generation;
  // Zero would be the stamp of planes that were not given any data.
  EXPECT_NE(stamp, 0u);
  // The counter is one ahead of the last stamp handed out, so a difference of one shows that this
  // image took the latest.
  EXPECT_EQ(stamp + 1, KMO_DataGenerator::dataGeneration());
  ASSERT_TRUE(p.unpackOnDemandImage(2));
  // The path in the item names no existing file; unpacking has to work from the 64 bytes alone.
  EXPECT_TRUE(FakeHeif::lastFromMemory);
  EXPECT_EQ(FakeHeif::lastOptions, 0u);
  EXPECT_EQ(p.images[2].sliced.descr.width, 24);

  // A failing decoder drops the image.
  p.images[2].flags |= SUBIMAGE_ON_DEMAND;
  // Setting the flag again above sends the next call back to the decoder, although the image has
  // been unpacked once already.
  FakeHeif::answer = 2;
  EXPECT_FALSE(p.unpackOnDemandImage(2));
  // Both flags go: a failed image counts neither as decoded nor as waiting, so it is not tried
  // again on each use.
  EXPECT_EQ(p.images[2].flags & (SUBIMAGE_DECODED | SUBIMAGE_ON_DEMAND), 0u);
}

// Read here or decoded ahead by the cache, the image's EXIF comes with it,
// and its container's orientation unless the EXIF has one that is preferred.
TEST_F(ImageReaderTest, ContainerOrientationYieldsToExifWhenPreferred) {
  // An EXIF block that carries Orientation 1.
  static const uchar exif[] = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0,
                               1,   0,   0,   0,   1, 0, 0,   0,   0,  0, 0, 0};
  // Both routes have to give the same metadata. They differ in who calls the decoder: the reader
  // itself, or the test in place of the cache, which leaves bitmap and colour record in
  // item.image.
  for (const bool ahead : {false, true}) {
    for (int prefer : {1, 0}) {
      SCOPED_TRACE(testing::Message() << (ahead ? "decoded ahead" : "read here") << ", prefer " << prefer);
      prefs.ints[pref_key::HEICOrientationPreferEXIF] = prefer;
      // Flags and metadata are emptied together, as the orientation and metadata flag of the
      // previous round would otherwise satisfy the checks.
      p.images[1].flags = 0;
      p.imageMeta[1].clear();
      JpegItem item;
      item.fileName = QStringLiteral("/x/a.heic");
      FakeHeif::answer = 0;
      // Replaces the fixture's function to add the EXIF block. The array is static, so the lambda
      // can use it without a capture.
      p.heifCalls.fromPath = [](K265_prio_t, const QString&, std::atomic<int>&, unaligned_data_t& b, quint32 o,
                                rgb_color_info_t& c, QByteArray&, qint64, int) {
        const int r = FakeHeif::decode(o, b, c);
        c.exifBlock = QByteArray(reinterpret_cast<const char*>(exif), sizeof exif);
        return r;
      };
      if (ahead) {
        ASSERT_EQ(FakeHeif::decode(0, item.image.bitmap, item.image.color), 0);
        item.image.color.exifBlock = QByteArray(reinterpret_cast<const char*>(exif), sizeof exif);
      }
      // Filling item.image above went through the fake as well and was counted; from here on the
      // count covers the reader alone.
      FakeHeif::calls = 0;
      ASSERT_EQ(p.readPNGorHEICData(true, &item, 1, size, item.fileName, false), 0);
      EXPECT_EQ(FakeHeif::calls, ahead ? 0 : 1);
      // Tag 274 is Orientation. With the preference set the 1 of the EXIF block stays, without it
      // the container's 6 replaces it.
      EXPECT_EQ(exif_item_int(p.imageMeta[1].exif.tags, 274, 0), prefer ? 1 : 6);
      EXPECT_TRUE(p.images[1].flags & SUBIMAGE_METADATA);
    }
  }
}

// An EXIF block longer than its six-byte header is taken, even one byte
// past it that holds no tag: the container's orientation then stands in the
// metadata. The header alone is no EXIF, and the metadata stays empty.
TEST_F(ImageReaderTest, AnExifBlockPastItsHeaderCarriesTheContainersOrientation) {
  for (const int length : {6, 7}) {
    SCOPED_TRACE(length);
    p.images[1].flags = 0;
    p.imageMeta[1].clear();
    JpegItem item;
    item.fileName = QStringLiteral("/x/a.heic");
    FakeHeif::answer = 0;
    ASSERT_EQ(FakeHeif::decode(0, item.image.bitmap, item.image.color), 0);
    // The length is passed explicitly because the literal contains zero bytes, at which a plain
    // string would end. Six bytes are the header alone, seven add the letter I.
    item.image.color.exifBlock = QByteArray("Exif\0\0I", length);
    ASSERT_EQ(p.readPNGorHEICData(true, &item, 1, size, item.fileName, false), 0);
    // The last argument is the value for an absent tag, so 0 means that no orientation was stored
    // at all.
    EXPECT_EQ(exif_item_int(p.imageMeta[1].exif.tags, 274, 0), length > 6 ? 6 : 0);
    EXPECT_EQ(bool(p.images[1].flags & SUBIMAGE_METADATA), length > 6);
  }
}

TEST_F(ImageReaderTest, ADecoderErrorIsReturnedWithFlagsUntouched) {
  JpegItem item;
  item.fileName = QStringLiteral("/x/a.heic");
  FakeHeif::answer = 3;
  EXPECT_EQ(p.readPNGorHEICData(true, &item, 1, size, item.fileName, false), 3);
  EXPECT_EQ(p.images[1].flags, 0u);
  // A failure recorded while decoding ahead is handed back as it is. The file does not exist, so
  // the 2 cannot come from reading it.
  item.image.decodeResult = 2;
  int orientation = 1;
  EXPECT_EQ(p.readTIFFData(&item, 1, size, item.fileName, orientation), 2);
}

TEST_F(ImageReaderTest, ColourDescriptionsBecomeProfileNamesOrTags) {
  // What the colour record leaves in image 1: a profile name, a profile
  // block, the sRGB colour space tag, or the gamma with the white point
  // and primaries (the file's own, else those of sRGB).
  enum Chroma { None, Standard, Given };
  // Rows with several flags fix the precedence: LAB before sRGB, PQ before sRGB and ICC, sRGB
  // before ICC. The record is given a profile, a gamma and chromaticities in every row, so the
  // flags alone decide which of them is used.
  struct Case {
    quint32 colorFlags;
    float gamma;
    quint32 imageFlags;
    const char* name;
    const char* block;
    bool srgbTag;
    double gammaTag;  // 0: no gamma tag
    Chroma chroma;
  } cases[] = {
      {RGBCI_LAB | RGBCI_SRGB, 0.5f, 0, "LAB", "", false, 0, None},
      {RGBCI_CMYK, 0.5f, 0, "LAB", "", false, 0, None},
      {RGBCI_BT2020_PQ | RGBCI_SRGB | RGBCI_ICC, 0.5f, 0, "", "pq-profile-bytes", false, 0, None},
      {RGBCI_SRGB | RGBCI_ICC, 0.5f, SUBIMAGE_COLOR_MANAGE, "", "", true, 0, None},
      {RGBCI_ICC, 0.5f, SUBIMAGE_COLOR_MANAGE, "", "icc", false, 0, None},
      {RGBCI_ICC | RGBCI_GRAY, 0.5f, SUBIMAGE_COLOR_MANAGE | SUBIMAGE_JPEG_PROFILE, "", "icc", false, 0, None},
      {RGBCI_GAMMA, 0.5f, SUBIMAGE_COLOR_MANAGE, "", "", false, 2.0, Standard},
      {RGBCI_GAMMA | RGBCI_CHROMATICITIES, 0.4f, SUBIMAGE_COLOR_MANAGE, "", "", false, 2.5, Given},
      // A gamma too small to be meant falls back to the usual 2.2.
      {RGBCI_GAMMA, 0.01f, SUBIMAGE_COLOR_MANAGE, "", "", false, double(2.2f), Standard},
      {RGBCI_GAMMA, 0.011f, SUBIMAGE_COLOR_MANAGE, "", "", false, double(1.0f / 0.011f), Standard},
      {RGBCI_CHROMATICITIES, 0.5f, SUBIMAGE_COLOR_MANAGE, "", "", false, double(2.2f), Given},
      {0, 0.5f, 0, "", "", false, 0, None},
  };
  // Written as floats widened to double because the values pass through float fields.
  // double(0.3127f) is not 0.3127, and the lists are compared exactly.
  const QVector<double> standardWhite = {double(0.3127f), double(0.329f)};
  const QVector<double> standardPrimaries = {double(0.64f), double(0.33f), double(0.30f),
                                             double(0.60f), double(0.15f), double(0.06f)};
  const QVector<double> givenWhite = {double(0.345f), double(0.351f)};
  const QVector<double> givenPrimaries = {double(0.68f), double(0.32f), double(0.265f),
                                          double(0.69f), double(0.15f), double(0.055f)};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.colorFlags << " gamma " << c.gamma);
    // Tags are added to the slot's table, so without this a gamma or white point from an earlier
    // row would still be found.
    p.clearData();
    rgb_color_info_t info;
    info.flags = c.colorFlags;
    info.gamma = c.gamma;
    info.iccProfile = QByteArray("icc");
    info.whiteX = 0.345f, info.whiteY = 0.351f;
    info.redX = 0.68f, info.redY = 0.32f, info.greenX = 0.265f, info.greenY = 0.69f;
    info.blueX = 0.15f, info.blueY = 0.055f;
    p.fillRGBColordata(1, info);
    const EXIF_Table& tags = p.imageMeta[1].exif.tags;
    EXPECT_EQ(p.images[1].flags, c.imageFlags);
    EXPECT_EQ(p.imageMeta[1].text, QString::fromLatin1(c.name));
    EXPECT_EQ(p.imageMeta[1].block, QByteArray(c.block));
    // Tag 40961 is ColorSpace, where 1 stands for sRGB; -1 is returned when the tag is absent.
    EXPECT_EQ(exif_item_int(tags, 40961, -1), c.srgbTag ? 1 : -1);
    // Tag 42240 is Gamma and holds the reciprocal of the record's value: 0.5 becomes 2.0 and 0.4
    // becomes 2.5. At 0.01 the fallback of 2.2 is used, while 0.011 is still inverted, to about
    // 90.9.
    EXPECT_EQ(tags.contains(42240), c.gammaTag != 0);
    if (c.gammaTag != 0) EXPECT_FLOAT_EQ(float(exif_item_real(tags, 42240, 0)), float(c.gammaTag));
    // Tags 318 and 319 are WhitePoint and PrimaryChromaticities. They come as a pair, and also
    // when the file gave nothing but a gamma.
    EXPECT_EQ(tags.contains(318), c.chroma != None);
    EXPECT_EQ(tags.contains(319), c.chroma != None);
    if (c.chroma == None) continue;
    const bool given = c.chroma == Given;
    const struct {
      qint32 tag;
      QVector<double> values;
    } expected[] = {{318, given ? givenWhite : standardWhite}, {319, given ? givenPrimaries : standardPrimaries}};
    for (const auto& e : expected) {
      SCOPED_TRACE(e.tag);
      const EXIF_Entry entry = tags.value(e.tag);
      EXPECT_EQ(entry.tag, e.tag);
      // Type 10 is the signed rational of TIFF; the values themselves are kept as doubles in
      // reals.
      EXPECT_EQ(entry.type, 10);
      EXPECT_EQ(entry.count, e.values.size());
      EXPECT_EQ(entry.reals, e.values);
    }
  }
}

TEST_F(ImageReaderTest, APngIsDecodedIntoImage1) {
  const QString path = dir.filePath(QStringLiteral("a.png"));
  kmo::test::PngRecipe recipe;
  recipe.width = 9;
  recipe.height = 5;
  const std::vector<uint8_t> bytes = kmo::test::makePng(recipe);
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before the reader opens it.
  std::ofstream(path.toStdString(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                             std::streamsize(bytes.size()));
  JpegItem item;
  item.fileName = path;
  // A negative time means that nothing was decoded yet. The later check allows 0, since a small
  // picture may take less than the clock can show.
  ASSERT_EQ(p.roadTimes.decoded, -1.0f);
  ASSERT_EQ(p.readPNGorHEICData(false, &item, 1, size, path, false), 0);
  EXPECT_GE(p.roadTimes.decoded, 0.0f);
  EXPECT_EQ(p.images[1].flags & 0x043u, 0x043u);
  EXPECT_EQ(size, QSize(9, 5));
}

// A decoder object holding a bitmap thumbnail of its own.
class ThumbDecoder : public CorvidData_wrapper {
 public:
  ThumbDecoder() : CorvidData_wrapper(0, nullptr, 0, nullptr, 2.2f, nullptr) {}
  // Runs before the base destructor, which therefore finds an empty thumbnail and not a pointer
  // into a vector that belongs to the test or to a derived class and may already be gone.
  ~ThumbDecoder() override { std::memset(&imgdata.thumbnail, 0, sizeof imgdata.thumbnail); }
};

// One whose thumbnail is an H.265 stream of 32 bytes.
class H265ThumbDecoder : public ThumbDecoder {
 public:
  // bytes is declared further down, but members are initialised before the constructor body runs,
  // so its address is valid here. The vector must not be resized afterwards, as the thumbnail
  // keeps pointing at its storage.
  H265ThumbDecoder() {
    corvid_thumbnail_t& t = imgdata.thumbnail;
    t.format = CORVID_THUMBNAIL_H265;
    t.length = unsigned(bytes.size());
    t.data = bytes.data();
  }
  std::vector<char> bytes = std::vector<char>(32, 1);
};

TEST_F(ImageReaderTest, BitmapThumbnailsAreTurnedAgainstAPortraitFlippedRaw) {
  // A quarter turn moves the first pixel of an 8 x 12 thumbnail to a corner of the 12 x 8 result:
  // bottom left (0, 7) when turned counterclockwise against flip 6, top right (11, 0) when turned
  // clockwise against flip 5. The size alone could not tell these apart. A thumbnail that is
  // landscape already stays as it is, whatever the flip.
  struct Case {
    int colors, tw, th, rawFlip, matchMode;
    QSize sliced;
    QPoint corner;  // where the thumbnail's first pixel is shown
  } cases[] = {
      {3, 12, 8, 0, 0, QSize(12, 8), {0, 0}},
      {1, 12, 8, 0, 0, QSize(12, 8), {0, 0}},
      // A portrait thumbnail of a landscape sensor turned on its side is
      // turned back the other way: a quarter turn, or three.
      {3, 8, 12, 6, 0, QSize(12, 8), {0, 7}},
      {3, 8, 12, 6, 1, QSize(12, 8), {0, 7}},
      {3, 8, 12, 5, 0, QSize(12, 8), {11, 0}},
      {3, 8, 12, 5, 1, QSize(12, 8), {11, 0}},
      {3, 12, 8, 6, 0, QSize(12, 8), {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colors * 100 + c.rawFlip * 10 + c.matchMode);
    prefs.ints[pref_key::JpegRawOrientationMatchMode] = c.matchMode;
    ThumbDecoder raw;
    std::vector<char> pixels(size_t(c.tw) * c.th * c.colors, 0x40);
    // Marks the first pixel in all its channels; the rest of the picture is 0x40.
    for (int k = 0; k < c.colors; ++k) pixels[size_t(k)] = char(200);
    corvid_thumbnail_t& t = raw.imgdata.thumbnail;
    t.format = CORVID_THUMBNAIL_BITMAP;
    t.width = ushort(c.tw);
    t.height = ushort(c.th);
    t.colors = c.colors;
    t.length = unsigned(pixels.size());
    t.data = pixels.data();
    // Landscape, so a portrait thumbnail disagrees with the sensor and is a candidate for turning.
    raw.imgdata.sizes.width = 600;
    raw.imgdata.sizes.height = 400;
    raw.imgdata.sizes.flip = c.rawFlip;
    p.clearData();
    p.extractCorvidThumbnail(&raw, QStringLiteral("/x/r.raw"), false);
    EXPECT_EQ(p.images[1].flags, 0x043u);
    const sliced_descr_t& d = p.images[1].sliced.descr;
    EXPECT_EQ(QSize(int(d.width), int(d.height)), c.sliced);
    // All pixels but the marked one: 12 * 8 - 1 = 95. For a one-channel thumbnail this also shows
    // that grey reaches the green channel.
    EXPECT_EQ(p.images[1].histogram.bins[0x40].c[1], quint32(c.tw * c.th - 1));
    // With a single tile, slice 0 holds the whole picture and can be addressed by picture
    // coordinates.
    ASSERT_EQ(d.tileCount(), 1);
    const uchar* shown = p.images[1].sliced.planes[PLANE_RGBA].slices[0].row<const uchar>(c.corner.y()) +
                         4 * c.corner.x();
    EXPECT_EQ(shown[1], 200);
  }
}

// A file that keeps no preview bytes but whose preview the decoder has
// already decoded shows that bitmap as image 1, at its reduction and with
// its own pixels; the bitmap stays the decoder's.
TEST_F(ImageReaderTest, APreviewDecodedBeforeIsShownWhenTheFileKeepsNoPreviewBytes) {
  ThumbDecoder raw;
  unaligned_data_t& b = raw.previewBitmap;
  b.width = 20;
  b.height = 10;
  // Longer than the 80 bytes of a row, so a reader that takes rows as packed picks up the wrong
  // pixels.
  b.pitch = 96;
  b.bytesPerPixel = 4;
  b.sourceWidth = 40;
  b.sourceHeight = 20;
  b.scale = 2.0f;
  ASSERT_TRUE(b.ensureCapacity());
  std::memset(b.data, 0x40, size_t(b.pitch) * b.height);
  const uchar first[4] = {10, 20, 30, 255};
  // At byte 3 * 96 = 288. Reading with a packed pitch of 80 would look for row 3 at byte 240 and
  // miss it.
  std::memcpy(b.data + 3 * b.pitch, first, 4);  // row 3, column 0
  // Kept to show at the end that the decoder still has the same allocation, so the processor may
  // not take the buffer over.
  const void* memory = b.memory;
  raw.imgdata.sizes.width = 600;
  raw.imgdata.sizes.height = 300;
  p.clearData();
  p.extractCorvidThumbnail(&raw, QStringLiteral("/x/r.raw"), false);
  EXPECT_EQ(p.images[1].flags & SUBIMAGE_PRESENT, SUBIMAGE_PRESENT);
  EXPECT_EQ(p.images[1].name, QStringLiteral("/x/r.raw"));
  EXPECT_FLOAT_EQ(p.images[1].scale, 2.0f);
  const sliced_descr_t& d = p.images[1].sliced.descr;
  EXPECT_EQ(QSize(int(d.width), int(d.height)), QSize(20, 10));
  ASSERT_EQ(d.tileCount(), 1);
  const uchar* shown = p.images[1].sliced.planes[PLANE_RGBA].slices[0].row<const uchar>(3);
  // Three different values, so swapped channels would show.
  EXPECT_EQ(shown[0], 10);
  EXPECT_EQ(shown[1], 20);
  EXPECT_EQ(shown[2], 30);
  EXPECT_EQ(p.images[1].sliced.planes[PLANE_RGBA].slices[0].row<const uchar>(4)[0], 0x40);
  EXPECT_EQ(raw.previewBitmap.memory, memory);
  EXPECT_EQ(raw.previewBitmap.width, 20);
}

TEST_F(ImageReaderTest, AHeifThumbnailIsTaggedWithThePqProfile) {
  H265ThumbDecoder raw;
  // Takes the place of the preview decoder, which gets the H.265 bytes and delivers plain pixels.
  p.heifCalls.cr3Preview = [](canon_heif_decoder&, int, std::atomic<int>&, const quint8*, qint64, int limit, int,
                              bool, heif_decoder_rgbimage& out) {
    EXPECT_LT(limit, 2) << "no size limit";
    // Channels in the low three bits, bits per sample above them: 4 | (8 << 3) is 68, four
    // channels of eight bits.
    out.format = 4 | (8 << 3);
    out.width = 10;
    out.height = 6;
    out.pixels = QByteArray(10 * 6 * 4, '\x20');
    // Here 3 goes with a delivered picture, unlike the other HEIF calls, where a nonzero result is
    // an error.
    return 3;
  };
  p.extractCorvidThumbnail(&raw, QStringLiteral("/x/r.cr3"), false);
  EXPECT_EQ(p.images[1].flags, 0x043u);
  EXPECT_EQ(p.imageMeta[1].block, p.pqProfile);

  // The stand-in decoder of this build answers that it holds no image.
  p.clearData();
  p.heifCalls = heif_reader_calls_t();
  p.extractCorvidThumbnail(&raw, QStringLiteral("/x/r.cr3"), false);
  EXPECT_EQ(p.images[1].flags, 0u);
}

// Counts of the histogram bins red 0x10, green 0x20, blue 0x30 and of black.
struct Bins {
  quint32 red, green, blue, black;
};
// Each channel has a bin of its own, so a pixel with swapped channels lands where nobody looks and
// lowers the counts. Black is counted in green alone.
Bins binsOf(const KMO_RawProcessor& p) {
  const auto& b = p.images[1].histogram.bins;
  return {b[0x10].c[0], b[0x20].c[1], b[0x30].c[2], b[0].c[1]};
}

TEST_F(ImageReaderTest, BitmapThumbnailPixelsKeepTheirChannelsAndAShortOneEndsInBlack) {
  // The picture has 6 * 4 = 24 pixels. Cutting 4 of the 72 RGB bytes leaves 68, which is 22 whole
  // pixels and two stray bytes; the incomplete pixel becomes black like the one after it. Grey
  // 0x20 goes to all three channels but is counted in green alone, as red and blue are looked up
  // at other values.
  struct Case {
    const char* name;
    int colors;
    std::vector<char> pixel;
    unsigned lengthCut;  // bytes missing at the end
    Bins bins;
  } cases[] = {
      {"rgb", 3, {0x10, 0x20, 0x30}, 0, {24, 24, 24, 0}},
      {"grey", 1, {0x20}, 0, {0, 24, 0, 0}},
      {"rgb cut inside its last two pixels", 3, {0x10, 0x20, 0x30}, 4, {22, 22, 22, 2}},
      {"grey cut by one pixel", 1, {0x20}, 1, {0, 23, 0, 1}},
      {"four channels are no picture it knows", 4, {0x10, 0x20, 0x30, 0x40}, 0, {0, 0, 0, 24}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThumbDecoder raw;
    std::vector<char> pixels;
    for (int i = 0; i < 6 * 4; ++i) pixels.insert(pixels.end(), c.pixel.begin(), c.pixel.end());
    corvid_thumbnail_t& t = raw.imgdata.thumbnail;
    t.format = CORVID_THUMBNAIL_BITMAP;
    t.width = 6;
    t.height = 4;
    t.colors = c.colors;
    // Only the stated length shrinks, not the buffer. A reader that ignores the length finds valid
    // colours behind it and ends up with 24 instead of black pixels.
    t.length = unsigned(pixels.size()) - c.lengthCut;
    t.data = pixels.data();
    raw.imgdata.sizes.width = 600;
    raw.imgdata.sizes.height = 400;
    p.clearData();
    p.extractCorvidThumbnail(&raw, QStringLiteral("/x/r.raw"), false);
    // Holds for the four-channel case too: an unknown layout still gives an image of the right
    // size, all black.
    ASSERT_EQ(p.images[1].flags, 0x043u);
    const Bins b = binsOf(p);
    EXPECT_EQ(b.red, c.bins.red);
    EXPECT_EQ(b.green, c.bins.green);
    EXPECT_EQ(b.blue, c.bins.blue);
    EXPECT_EQ(b.black, c.bins.black);
    EXPECT_EQ(p.images[1].name, QStringLiteral("/x/r.raw"));
  }
}

TEST_F(ImageReaderTest, AHeifThumbnailOfThreeOrFourBytesAPixelIsShownAndOtherFormsAreNot) {
  // The 1 x 1 case needs exactly 3 bytes, so rows must not be expected to be padded to four. The
  // last case has 179 of its 180 bytes and is refused whole, where a bitmap thumbnail would be
  // filled up with black.
  struct Case {
    const char* name;
    int channels, bits, width, height, missing;  // bytes short of the rows
    bool shown;
  } cases[] = {
      {"four bytes a pixel", 4, 8, 10, 6, 0, true},
      {"three bytes a pixel, widened", 3, 8, 10, 6, 0, true},
      {"rows of exactly their bytes", 3, 8, 1, 1, 0, true},
      {"two channels", 2, 8, 10, 6, 0, false},
      {"sixteen-bit samples", 4, 16, 10, 6, 0, false},
      {"no width", 4, 8, 0, 6, 0, false},
      {"no height", 3, 8, 10, 0, 0, false},
      {"one byte short", 3, 8, 10, 6, 1, false},
  };
  H265ThumbDecoder raw;
  // Static so that the lambda can reach the current case without a capture.
  static const Case* current = nullptr;
  p.heifCalls.cr3Preview = [](canon_heif_decoder&, int, std::atomic<int>&, const quint8*, qint64, int, int, bool,
                              heif_decoder_rgbimage& out) {
    const Case& c = *current;
    out.format = c.channels | (c.bits << 3);
    out.width = c.width;
    out.height = c.height;
    const int sampleBytes = c.bits / 8;
    QByteArray pixels;
    // Channel k is filled with 0x10 * (k + 1), which puts red, green and blue into the bins that
    // binsOf reads.
    for (int i = 0; i < c.width * c.height; ++i)
      for (int k = 0; k < c.channels; ++k) pixels += QByteArray(sampleBytes, char(0x10 * (k + 1)));
    out.pixels = pixels.left(pixels.size() - c.missing);
    return 3;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    current = &c;
    p.clearData();
    p.extractCorvidThumbnail(&raw, QStringLiteral("/x/r.cr3"), false);
    if (!c.shown) {
      EXPECT_EQ(p.images[1].flags, 0u);
      // The profile must not be attached before the picture is accepted, or it would stay behind
      // in an empty slot.
      EXPECT_TRUE(p.imageMeta[1].block.isEmpty());
      continue;
    }
    EXPECT_EQ(p.images[1].flags, 0x043u);
    EXPECT_EQ(p.images[1].name, QStringLiteral("/x/r.cr3"));
    EXPECT_EQ(p.imageMeta[1].block, p.pqProfile);
    const sliced_descr_t& d = p.images[1].sliced.descr;
    EXPECT_EQ(QSize(int(d.width), int(d.height)), QSize(c.width, c.height));
    const Bins b = binsOf(p);
    const quint32 n = quint32(c.width * c.height);
    EXPECT_EQ(b.red, n);
    EXPECT_EQ(b.green, n);
    EXPECT_EQ(b.blue, n);
  }
  // The case it points to is local to this test and ends with it.
  current = nullptr;
}

// A TIFF file the cache did not decode ahead is read from its path, with its
// metadata read through the processor's own decoder, made at the first such
// file and kept for the next.
TEST_F(ImageReaderTest, ATiffNotDecodedAheadIsReadFromItsPathTwice) {
  const QByteArray xmp("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"></x:xmpmeta>");
  kmo::test::TiffBuilder b;
  // 4 x 4 pixels of three 8-bit samples make the 48 bytes of the strip. Tag 700 holds the XMP
  // packet.
  b.addIfd()
      .setImage(4, 4, 8, 3, 2, std::vector<uint8_t>(48, 90))
      .addBytes(700, kmo::test::TiffBuilder::BYTE, std::vector<uint8_t>(xmp.begin(), xmp.end()));
  const QString path = kmo::test::writeBytes(dir.filePath(QStringLiteral("a.tif")), b.build());
  // The second pass uses the decoder kept from the first, which has to open another file and
  // deliver its metadata again.
  for (int pass = 0; pass < 2; ++pass) {
    JpegItem item;
    item.fileName = path;
    QSize read(-1, -1);
    int orientation = 0;
    // Reset so that each pass has to record a time of its own.
    p.roadTimes.decoded = -1;
    ASSERT_EQ(p.readTIFFData(&item, 1, read, path, orientation), 0) << pass;
    EXPECT_GE(p.roadTimes.decoded, 0.0f) << pass;
    EXPECT_EQ(read, QSize(4, 4)) << pass;
    EXPECT_EQ(p.imageMeta[1].xmp, xmp) << pass;
  }
}

// A TIFF the raw decoder opens as well (a 16-bit grey one) gives its tags
// through that decoder: the image is marked as having metadata and carries
// them, without the colour tags the processor describes itself. A TIFF the
// decoder does not open has none of them.
TEST_F(ImageReaderTest, TheTagsOfATiffTheRawDecoderOpensBecomeTheImagesMetadata) {
  const struct {
    int bits;
    bool tagged;
  } cases[] = {{16, true}, {8, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    kmo::test::TiffBuilder b;
    // Tag 315 is Artist and 318 WhitePoint, one of the colour tags that must not be carried over.
    // The pixel data is 8192 bytes at 16 bits and 4096 at 8.
    b.addIfd()
        .setImage(64, 64, c.bits, 1, 1, std::vector<uint8_t>(size_t(64 * 64 * c.bits / 8), 90))
        .addText(315, "Ann Example")
        .add(318, kmo::test::TiffBuilder::RATIONAL, {313, 1000, 329, 1000});
    const QString path = kmo::test::writeBytes(dir.filePath(QStringLiteral("grey.tif")), b.build());
    JpegItem item;
    item.fileName = path;
    QSize read(-1, -1);
    int orientation = 0;
    // The metadata is not cleared here, so the 8-bit case also checks that the reader drops the
    // artist left by the 16-bit one.
    p.images[1].flags = 0;
    ASSERT_EQ(p.readTIFFData(&item, 1, read, path, orientation), 0);
    EXPECT_EQ(read, QSize(64, 64));
    EXPECT_TRUE(p.images[1].flags & SUBIMAGE_PRESENT);
    const EXIF_Table& tags = p.imageMeta[1].exif.tags;
    EXPECT_EQ(bool(p.images[1].flags & SUBIMAGE_METADATA), c.tagged);
    EXPECT_EQ(tags.contains(315), c.tagged);
    if (c.tagged) EXPECT_EQ(exif_item_string(tags, 315), QStringLiteral("Ann Example"));
    // Expected in both cases: the file has the tag, but the decoder's copy is left out.
    EXPECT_FALSE(tags.contains(318));
  }
}

}  // namespace
}  // namespace processing_raw_processor_images_test
