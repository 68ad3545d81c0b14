#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstring>

#include "decode/kmo_h265_engine.h"
#include "exif/exif_pseudo_keys.h"
#include "exif/exif_table.h"
#include "processing/raw_processor.h"
#include "tests/support/log_capture.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "tests/support/rawlib/generated_raw.h"
#include "tests/support/samples.h"
#include "vocab/file_type_detector.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace processing_raw_processor_open_test {

namespace {

const QString kUnlock = QStringLiteral("unlocking cache slot");

class OpenFileTest : public testing::Test {
 protected:
  KMO_Prefs prefs;
  KMO_RawProcessor p{&prefs};
  CorvidData_wrapper raw{0, nullptr, 0, nullptr, 2.2f, nullptr};
  xmp_whitebalance_t wb;
  LogCapture log;

  // previewMpix is the preview budget of the decode: the display's default
  // (-1) leaves the preview compressed for the processor.
  int open(const std::string& path, JpegItem* item = nullptr, int show = 0, int previewMpix = 64) {
    raw.corvidProcessFile(QString::fromStdString(path), previewMpix);
    LogCapture::clear();
    return p.processFile(&raw, item, show, wb, false);
  }
  QSize imageSize(int index) const {
    const sliced_descr_t& d = p.images[index].sliced.descr;
    return QSize(int(d.width), int(d.height));
  }
};

// An external image the decoder lists beside the raw data is named in the
// third slot, present in the file list but not decoded; the raw data still
// fills the first.
TEST_F(OpenFileTest, AnExternalImageBesideTheRawDataIsNamedInTheThirdSlot) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("IMG_1.dng");
  ASSERT_TRUE(kmo::test::writeColourBarDng(path.toStdString(), kmo::test::ColourBarLayout()));
  raw.corvidProcessFile(path, 64);
  const QString external = dir.filePath("IMG_1.JPG");
  raw.imageSources.append({IMAGE_SOURCE_EXTERNAL, external});
  ASSERT_EQ(p.processFile(&raw, nullptr, 0, wb, false), 0);
  EXPECT_EQ(p.images[2].flags, unsigned(SUBIMAGE_EXISTS));
  EXPECT_EQ(p.images[2].name, external);
  EXPECT_TRUE(p.images[0].holdsData());
  EXPECT_EQ(p.images[0].name, path);
}

// An external JPEG that does not decode is still a file beside the raw
// data: the slot tells its file and nothing to show.
TEST_F(OpenFileTest, AnExternalJpegThatDoesNotDecodeStillTellsItsFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("IMG_1.dng");
  ASSERT_TRUE(kmo::test::writeColourBarDng(path.toStdString(), kmo::test::ColourBarLayout()));
  JpegItem item;
  item.fileName = dir.filePath("IMG_1.JPG");
  item.fileBuffer = static_cast<quint8*>(std::malloc(64));
  std::memset(item.fileBuffer, 0x11, 64);
  item.fileBytes = 64;
  open(path.toStdString(), &item, 2);
  // Its file-information tags alone count as its metadata.
  EXPECT_EQ(p.images[2].flags, unsigned(SUBIMAGE_EXISTS | SUBIMAGE_FILE_INFO | SUBIMAGE_METADATA));
  EXPECT_TRUE(p.images[0].holdsData());
}

TEST_F(OpenFileTest, ALinearDngIsRenderedWithItsAsShotBalanceAndBaselineExposure) {
  KMO_NEED_SAMPLES();
  ASSERT_EQ(open(kmo::test::samplePath("dng/canon_eos_6d.dng")), 0);
  EXPECT_EQ(LogCapture::count(kUnlock), 1);
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("Allocating Full-color data")));
  EXPECT_EQ(p.identity.filters, 0u);
  EXPECT_EQ(p.images[0].flags & 0x7Fu, 0x7Fu);
  EXPECT_FLOAT_EQ(p.baselineExposure, 0.25f);
  EXPECT_NE(p.images[0].sliced.planes[PLANE_RGBA].generation, 0u) << "rendered on the processor";
  ASSERT_GE(p.wbTable.size(), 1);
  EXPECT_EQ(p.wbTable[0].code, WB_CODE_AS_SHOT);
  // AsShotNeutral as multipliers: the reciprocals, green 1.
  const QVector<float>& m = p.wbTable[0].multipliers;
  ASSERT_GE(m.size(), 3);
  EXPECT_NEAR(m[1], 1.0f, 0.01f);
  EXPECT_GT(m[0], 0.5f);
  EXPECT_GT(m[2], 0.5f);
}

TEST_F(OpenFileTest, TheEmbeddedPreviewIsShownAtItsOwnSize) {
  KMO_NEED_SAMPLES();
  struct Case {
    const char* file;
    QSize size;
  } cases[] = {{"dng/canon_eos_6d.dng", {1024, 683}},   {"sony/ARW.exif", {1616, 1080}},
               {"sony/sample.arw", {160, 120}},        {"canon/canon-r6.cr3", {1620, 1080}},
               {"canon/Canon-R6-pruned.CR3", {1620, 1080}}, {"fujifilm/FujiFilm.raf", {160, 120}}};
  // Decoded ahead with the raw data, and left compressed as the display
  // asks by default: the preview of a file whose raw data is cut still
  // stands in for it.
  for (const int previewMpix : {64, -1}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.file);
      SCOPED_TRACE(previewMpix);
      EXPECT_EQ(open(kmo::test::samplePath(c.file), nullptr, 1, previewMpix), 0);
      ASSERT_TRUE(p.images[1].flags & SUBIMAGE_DECODED);
      ASSERT_TRUE(p.unpackOnDemandImage(1));
      EXPECT_EQ(p.images[1].flags & 0x043u, 0x043u);
      EXPECT_EQ(imageSize(1), c.size);
      EXPECT_LE(LogCapture::count(kUnlock), 1);
    }
  }
}

// "InternalJpegOpenMode" 1 keeps the preview compressed unless it is the
// image shown; 2 decodes it always; 0 leaves it in the file.
TEST_F(OpenFileTest, ThePreviewIsKeptCompressedOnlyWhenTheOpenModeAsksAndItIsNotShown) {
  KMO_NEED_SAMPLES();
  struct Case {
    int mode, show;
    quint32 flags;  // of image 1, under the present and compressed bits
  } cases[] = {{1, 0, SUBIMAGE_PRESENT | SUBIMAGE_ON_DEMAND},
               {1, 2, SUBIMAGE_PRESENT | SUBIMAGE_ON_DEMAND},
               {1, 1, SUBIMAGE_PRESENT},
               {2, 0, SUBIMAGE_PRESENT},
               {0, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", shown " << c.show);
    prefs.ints[pref_key::InternalJpegOpenMode] = c.mode;
    ASSERT_EQ(open(kmo::test::samplePath("dng/canon_eos_6d.dng"), nullptr, c.show, -1), 0);
    EXPECT_EQ(p.images[1].flags & (SUBIMAGE_PRESENT | SUBIMAGE_ON_DEMAND), c.flags);
  }
}

// A DNG whose UniqueCameraModel is "TIFF" was made from an RGB image: with
// "DetectDNGCreatedFromRGB" on it is treated as such, with its tone curve off.
TEST_F(OpenFileTest, ADngMadeFromRgbIsDetectedOnlyWhenAskedAndByItsModel) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  struct Case {
    int detect;
    const char* uniqueModel;
    bool fromRgb;
  } cases[] = {{0, "TIFF", false}, {1, "TIFF", true}, {1, "Kelmora Colour Bars", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.detect << " " << c.uniqueModel);
    kmo::test::ColourBarLayout layout;
    layout.uniqueModel = c.uniqueModel;
    const std::string path = dir.filePath("bars.dng").toStdString();
    ASSERT_TRUE(kmo::test::writeColourBarDng(path, layout));
    prefs.ints[pref_key::DetectDNGCreatedFromRGB] = c.detect;
    p.toneCurve = 1;
    ASSERT_EQ(open(path), 0);
    EXPECT_EQ(p.dngFromRgb, c.fromRgb);
    EXPECT_EQ(p.toneCurve, c.fromRgb ? 0 : 1);
  }
}

TEST_F(OpenFileTest, AnExternalJpegBecomesImage2AndSilencesThePreview) {
  KMO_NEED_SAMPLES();
  QFile jpeg(QString::fromStdString(kmo::test::samplePath("jpeg/Canon_40D.jpg")));
  ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly));
  const QByteArray bytes = jpeg.readAll();
  JpegItem item;
  item.fileName = jpeg.fileName();
  item.fileBuffer = static_cast<quint8*>(std::malloc(size_t(bytes.size())));
  std::memcpy(item.fileBuffer, bytes.constData(), size_t(bytes.size()));
  item.fileBytes = quint32(bytes.size());
  prefs.ints[pref_key::DisableIntJpegIfExtJpeg] = 1;
  EXPECT_EQ(open(kmo::test::samplePath("dng/canon_eos_6d.dng"), &item, 2), 0);
  EXPECT_EQ(p.images[1].flags, SUBIMAGE_EXISTS);
  EXPECT_EQ(p.images[2].flags & 0x043u, 0x043u);
  // Its EXIF tags make it an image with metadata, and its file tells its own.
  EXPECT_TRUE(p.images[2].flags & SUBIMAGE_METADATA);
  EXPECT_TRUE(p.images[2].flags & SUBIMAGE_FILE_INFO);
  EXPECT_TRUE(p.images[0].holdsData());
  // Without the setting the preview is taken from the raw file as well.
  prefs.ints[pref_key::DisableIntJpegIfExtJpeg] = 0;
  EXPECT_EQ(open(kmo::test::samplePath("dng/canon_eos_6d.dng"), &item, 2), 0);
  EXPECT_NE(p.images[1].flags, SUBIMAGE_EXISTS);
  EXPECT_NE(p.images[1].flags & (SUBIMAGE_DECODED | SUBIMAGE_ON_DEMAND), 0u);

  // A lone JPEG fills image 1 only.
  LogCapture::clear();
  EXPECT_EQ(p.processFile(nullptr, &item, 1, wb, false), 0);
  EXPECT_EQ(p.images[0].flags, 0u);
  EXPECT_EQ(p.images[1].flags & 0x043u, 0x043u);
  EXPECT_EQ(p.images[2].flags, 0u);
  EXPECT_EQ(LogCapture::count(kUnlock), 0);
}

// The maker notes' flash exposure correction joins the raw image's tags
// only as a real correction: more than a hundredth of a stop and less than
// ten stops either way. The baseline exposure the DNG gives stands beside it.
TEST_F(OpenFileTest, AFlashCorrectionWithinItsRangeBecomesATagOfTheRawImage) {
  KMO_NEED_SAMPLES();
  const struct {
    float correction;
    bool tagged;
  } cases[] = {{0.0f, false}, {0.005f, false}, {0.02f, true},  {-0.7f, true},
               {9.9f, true},  {10.0f, false},  {-10.5f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.correction);
    raw.corvidProcessFile(QString::fromStdString(kmo::test::samplePath("dng/canon_eos_6d.dng")), 64);
    raw.imgdata.makernotes.common.flash_ec = c.correction;
    ASSERT_EQ(p.processFile(&raw, nullptr, 0, wb, false), 0);
    const EXIF_Table& tags = p.imageMeta[0].exif.tags;
    EXPECT_EQ(tags.contains(exif_key::FlashExposureCorrection), c.tagged);
    if (c.tagged) EXPECT_NEAR(exif_item_real(tags, exif_key::FlashExposureCorrection, 99), c.correction, 1e-4);
    EXPECT_NEAR(exif_item_real(tags, exif_key::BaselineExposure, 99), 0.25, 1e-4);
  }
}

// What the image cache's reader answered for a still image is the opening's
// answer in the processor's own codes: stopped, no memory, too large and
// nothing to show; a HEIF that decoded nothing is unusable data.
TEST_F(OpenFileTest, AStillImagesReaderResultBecomesTheOpeningsResult) {
  file_type_detector::init_HEIC(QStringLiteral("heic hif"));
  const struct {
    const char* name;
    int reader, opening;
  } cases[] = {{"a.tif", 1, 3}, {"a.tif", 2, 2}, {"a.tif", 3, 4}, {"a.tif", 4, 5}, {"a.tif", 9, 0},
               {"a.png", 2, 2}, {"a.png", 3, 4}, {"a.HIF", 2, 3}, {"a.HIF", 3, 4}, {"a.HIF", 4, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " " << c.reader);
    JpegItem item;
    item.fileName = QStringLiteral("/x/") + QLatin1String(c.name);
    item.image.decodeResult = c.reader;
    EXPECT_EQ(p.processFile(nullptr, &item, 1, wb, false), c.opening);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(p.images[i].holdsData()) << i;
  }
}

TEST_F(OpenFileTest, RebuiltCanonFilesGoThroughTheBayerRoad) {
  KMO_NEED_GENERATORS();
  for (const auto& recipe : {std::pair{"cr2_350d", "cr2"}, std::pair{"cr3_m50", "cr3"}}) {
    SCOPED_TRACE(recipe.first);
    const std::string path = kmo::test::completeRaw(recipe.first, recipe.second);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(open(path), 0);
    EXPECT_EQ(LogCapture::count(kUnlock), 1);
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("Allocating Bayer data")));
    EXPECT_TRUE(p.images[0].holdsData());
  }
}

}  // namespace
// A raw file whose raw data no decoder here reads opens with its metadata
// and answers that its format is not supported.
TEST_F(OpenFileTest, ARawCodingWithoutADecoderGivesItsMetadataAndNotSupported) {
  KMO_NEED_SAMPLES();
  EXPECT_EQ(open(kmo::test::samplePath("gopro/Hero8.GPR")), 5);
  EXPECT_FALSE(p.images[0].holdsData());
  EXPECT_TRUE(p.images[0].flags & SUBIMAGE_METADATA);
  EXPECT_EQ(p.identity.maker_index, 23u);  // GoPro

  // Raw decoding switched off by the user is not a format not supported.
  CorvidData_wrapper off{0, nullptr, CORVID_FLAG_DISABLE_RAW, nullptr, 2.2f, nullptr};
  off.corvidProcessFile(QString::fromStdString(kmo::test::samplePath("gopro/Hero8.GPR")), 64);
  EXPECT_EQ(p.processFile(&off, nullptr, 0, wb, false), 0);
}

// A HEIF whose tile data was stubbed out (as a metadata tool ships camera
// files) does not decode: that is unusable data, not a lack of memory. The
// four tiles of a real camera HEIF are replaced by a few bytes each, every
// item extent still inside the file.
TEST_F(OpenFileTest, AHeifWhoseTilesDoNotDecodeIsUnusableDataNotALackOfMemory) {
  KMO_NEED_SAMPLES();
  QFile real(QString::fromStdString(kmo::test::samplePath("heif/Canon.HIF")));
  ASSERT_TRUE(real.open(QIODevice::ReadOnly));
  QByteArray bytes = real.readAll();
  // The item location box's tile entries: offsets and lengths as stored.
  const struct {
    quint32 offset, length;
  } tiles[] = {{46080, 344284}, {390364, 340989}, {731353, 257177}, {988530, 264862}};
  const int iloc = bytes.indexOf("iloc");
  ASSERT_GT(iloc, 0);
  for (const auto& t : tiles) {
    const QByteArray length = QByteArray::number(t.length, 16).rightJustified(8, '0');
    const QByteArray stored = QByteArray::fromHex(length);
    const int at = bytes.indexOf(stored, iloc);
    ASSERT_GT(at, iloc);
    const QByteArray stub = QByteArray::fromHex("000000080000000000000000");
    bytes.replace(at, 4, QByteArray::fromHex("0000000c"));
    bytes.replace(int(t.offset), stub.size(), stub);
  }
  KMO_H265_Engine engine{2, 2, 2, 2, 1};
  file_type_detector::init_HEIC(QStringLiteral("heic hif"));
  JpegItem item;
  item.fileName = QStringLiteral("/x/stubbed.HIF");
  std::atomic<int> run{1};
  rgb_color_info_t colour;
  QByteArray xmp;
  // The image cache's reader leaves its result in the item.
  item.image.decodeResult = heicmem2bitmap(K265_PRIO_DISPLAY, bytes.constData(), bytes.size(), run,
                                           item.image.bitmap, 7, colour, xmp, 0, 2);
  ASSERT_NE(item.image.decodeResult, 0) << "the stubbed tiles decoded";
  EXPECT_EQ(p.processFile(nullptr, &item, 0, wb, false), 3);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(p.images[i].holdsData()) << i;
}

}  // namespace processing_raw_processor_open_test
