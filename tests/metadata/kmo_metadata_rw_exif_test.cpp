// The metadata side of the per-thread reader: the choice of a pair's file,
// capture time, sub-seconds and camera name from EXIF records, and the
// values read from JPEG, PNG, HEIF, TIFF and raw files, small ones built
// here, cut and hostile ones, and real camera files checked against the
// values exiftool -n -G1 -a reports for them.
#include "metadata/kmo_runtime_config.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "vocab/flip_orientation.h"

#include <functional>
#include <map>
#include <set>

#include "decode/corvid_data_wrapper.h"
#include "exif/exif_gps_table.h"
#include "exif/exif_info.h"
#include "exif/exif_window_settings.h"
#include "metadata/kmo_exifxmp_item.h"
#include "metadata/kmo_metadata_rw.h"
#include "tests/support/decode/file_bytes.h"
#include "tests/support/decode/heif_writer.h"
#include "tests/support/decode/image_writers.h"
#include "tests/support/exif/exif_fixture.h"
#include "tests/support/exif/exif_record_builder.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "tests/support/rawlib/generated_raw.h"
#include "tests/support/rawlib/outcome_digest.h"
#include "tests/support/rawlib/outcome_reference.h"
#include "tests/support/samples.h"
#include "tests/support/time_zone.h"
#include "tests/support/xmp/xmp_fixtures.h"
#include "vocab/dual_file_info.h"
#include "vocab/file_type_detector.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "xmp/xmp_config_from_settings.h"

namespace {

using namespace kmo::test;
namespace fx = kmo::test::exif;

// All ones in the 32-bit capture time. It stays apart from 0, which exifDateTime answers when no
// text is long enough to be a date at all.
constexpr quint32 kUnreadableDate = 0xFFFFFFFFu;

// The text carries no zone, so Qt takes it as local time and the expected seconds move with the
// machine's time zone, as the reader's own do. The text must match the pattern exactly; a date
// with other separators gives no valid time here.
qint64 localSeconds(const char* text) {
  return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy:MM:dd hh:mm:ss")).toSecsSinceEpoch();
}

// EXIF tags of IFD0 and the Exif sub-directory.
struct ExifTags {
  // An empty text means that exifTiff leaves the tag out. Several tests fill the struct by
  // position, so the order of the members matters: make, model, dateTime, dateTimeOriginal,
  // subSecOriginal, then orientation.
  std::string make, model, dateTime, dateTimeOriginal, subSecOriginal;
  // 0 leaves the tag out; EXIF itself numbers orientations from 1 to 8.
  int orientation = 0;
};

// Make, model, orientation and the plain date go to IFD0, the original date and its sub-seconds to
// the Exif sub-directory, which is where EXIF keeps them. Tags without a value are not written, so
// a test can ask what the reader does when one is absent.
TiffBuilder exifTiff(const ExifTags& t) {
  TiffBuilder tiff;
  TiffBuilder::Ifd& ifd0 = tiff.addIfd();
  if (!t.make.empty()) ifd0.addText(271, t.make);
  if (!t.model.empty()) ifd0.addText(272, t.model);
  if (t.orientation) ifd0.add(274, TiffBuilder::SHORT, {t.orientation});
  if (!t.dateTime.empty()) ifd0.addText(306, t.dateTime);
  TiffBuilder::Ifd sub;
  if (!t.dateTimeOriginal.empty()) sub.addText(36867, t.dateTimeOriginal);
  if (!t.subSecOriginal.empty()) sub.addText(37521, t.subSecOriginal);
  // The sub-directory is attached even when it has no entry, so default ExifTags still give a file
  // with an Exif pointer that leads to an empty directory.
  ifd0.addChildren(34665, {sub});
  return tiff;
}

// Wraps the TIFF structure of exifTiff in an APP1 segment, marker 0xE1, of a generated JPEG. The
// size given here goes into the JPEG recipe alone and not into any EXIF tag, so a size the reader
// reports can only come from the JPEG's own header.
Bytes jpegWithExif(int width, int height, const ExifTags& tags) {
  JpegRecipe recipe;
  recipe.width = width;
  recipe.height = height;
  recipe.segments.push_back({0xE1, fx::segment(exifTiff(tags))});
  return makeJpeg(recipe);
}

class MetadataReader : public ::testing::Test {
 protected:
  // The configuration is one instance for the whole process, so options set by an earlier test
  // would otherwise decide how this one reads. The HEIF extensions are registered here because the
  // tests use both .heic and .HIF names. A fatal failure in SetUp keeps the test body from
  // running.
  void SetUp() override {
    KMO_RuntimeConfig::instance().resetForTest();
    file_type_detector::init_HEIC(QStringLiteral("heic hif"));
    ASSERT_TRUE(dir.isValid());
  }
  // Resets once more for tests that run later without this fixture.
  void TearDown() override { KMO_RuntimeConfig::instance().resetForTest(); }

  // Returns the path of the written file, ready to be passed to read. A second call with the same
  // name replaces the content, which tests use to change a file between two reads.
  QString write(const QString& name, const Bytes& bytes) { return writeBytes(dir.filePath(name), bytes); }

  // Reads a pair as the application would: an omitted paired name becomes an empty QFileInfo,
  // which stands for a main file without a partner. The answer bits are left in found, where the
  // next call overwrites them, so they have to be checked before reading again.
  QSharedPointer<KMO_EXIFXMPItem> read(const QString& main, const QString& paired = QString()) {
    DualFileInfo pair{QFileInfo(main), paired.isEmpty() ? QFileInfo() : QFileInfo(paired)};
    // Starts with every bit set, so a reader that returns without giving an answer cannot pass for
    // one that answered 0, which is a real result in the test of a paired raw file.
    found = 0xFFFFFFFFu;
    QSharedPointer<KMO_EXIFXMPItem> item = reader.metadataReader(pair, found);
    EXPECT_FALSE(item.isNull());
    return item;
  }

  // Each test gets its own folder, removed with the fixture. That matters for sidecars: an a.xmp
  // left by one test would otherwise be taken as the sidecar of another test's a.jpg.
  QTemporaryDir dir;
  // One reader serves all reads of a test, so options changed between two reads must take effect
  // without a new reader, and values of one file must not show up in the next file's item.
  KMO_MetadataRW reader{1};
  unsigned found = 0;
};

// ---- values of EXIF records ----

TEST(MetadataExifValues, SubSecondsOfOneToThreeDigits) {
  // One to three digits are a decimal fraction of a second, scaled to milliseconds: 5 is 500, 05
  // is 50 and 005 is 5. Spaces are passed over, so "1 2 3" counts as 123. Four digits, a letter, a
  // sign or no digit at all give -1, the value for no sub-seconds.
  const struct {
    const char* text;
    qint32 ms;
  } cases[] = {{" 5", 500}, {"05", 50}, {"005", 5}, {"0005", -1}, {"", -1}, {"5a", -1}, {"-5", -1}, {"1 2 3", 123}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXIFInfo exif;
    fx::setText(exif, 37521, QString::fromLatin1(c.text));
    EXPECT_EQ(KMO_MetadataRW::exifSubSecMs(exif), c.ms);
  }
}

TEST(MetadataExifValues, SubSecondsFallBackFromOriginalToDigitizedToPlain) {
  EXIFInfo exif;
  // The tags are added to one record from the weakest to the strongest, so each step must override
  // the one before: 7 gives 700, then 25 gives 250, then 125 gives 125. In the opposite order the
  // first tag would win throughout and the fallbacks would never be seen.
  fx::setText(exif, 37520, QStringLiteral("7"));
  EXPECT_EQ(KMO_MetadataRW::exifSubSecMs(exif), 700);
  fx::setText(exif, 37522, QStringLiteral("25"));
  EXPECT_EQ(KMO_MetadataRW::exifSubSecMs(exif), 250);
  fx::setText(exif, 37521, QStringLiteral("125"));
  EXPECT_EQ(KMO_MetadataRW::exifSubSecMs(exif), 125);
}

TEST(MetadataExifValues, CaptureTimeReadsLocalTimeWithFallbacks) {
  // The length of a text decides whether the next tag is tried, and only then is the text parsed.
  // "not a date at all" has 17 characters, long enough to be chosen, so it ends as an unreadable
  // date and not as a missing one. The last row shows that an ISO date with dashes and a T is
  // accepted as well.
  const struct {
    const char *original, *digitized, *plain;
    qint64 expected;
  } cases[] = {
      {"2021:03:04 05:06:07", "", "", localSeconds("2021:03:04 05:06:07")},
      // nine characters are too few: DateTimeDigitized is used
      {"2021:03:0", "2020:01:02 03:04:05", "", localSeconds("2020:01:02 03:04:05")},
      {"", "short", "2019:12:31 23:59:58", localSeconds("2019:12:31 23:59:58")},
      {"", "", "", 0},
      // every text too short: no capture time, not an unreadable one
      {"2021:03:0", "short", "2019", 0},
      {"not a date at all", "", "", kUnreadableDate},
      {"2021-03-04T05:06:07", "", "", QDateTime::fromString("2021-03-04T05:06:07", Qt::ISODate).toSecsSinceEpoch()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.original);
    EXIFInfo exif;
    // An empty entry leaves the tag out of the record altogether, which is a different case from a
    // tag whose text is too short.
    if (*c.original) fx::setText(exif, 36867, QString::fromLatin1(c.original));
    if (*c.digitized) fx::setText(exif, 36868, QString::fromLatin1(c.digitized));
    if (*c.plain) fx::setText(exif, 306, QString::fromLatin1(c.plain));
    // Capture times are kept as unsigned 32-bit seconds, so the 64-bit expectation is narrowed in
    // the same way before the comparison.
    EXPECT_EQ(KMO_MetadataRW::exifDateTime(exif), quint32(c.expected));
  }
}

TEST(MetadataExifValues, MakerAndModelAreNormalisedWhenTheMakerIsKnown) {
  // A known maker is replaced by its canonical name, and a maker name that the model repeats is
  // not shown twice: NIKON CORPORATION with NIKON D850 becomes Nikon D850, while COOLPIX P6000
  // gets Nikon put before it. An unknown maker is kept as written and joined to the model with one
  // space. Two empty texts give an empty name without a stray space.
  const struct {
    const char *make, *model, *expected;
  } cases[] = {
      {"Canon", "Canon EOS 40D", "Canon EOS 40D"},
      {"NIKON CORPORATION", "NIKON D850", "Nikon D850"},
      {"NIKON", "COOLPIX P6000", "Nikon COOLPIX P6000"},
      {"OLYMPUS IMAGING CORP.", "E-M1MarkII", "Olympus E-M1MarkII"},
      {"Acme Optics", "Pinhole 3", "Acme Optics Pinhole 3"},
      // A maker name longer than the room kept for the canonical names.
      {"Acme Optics and Precision Instruments of the Northern Hemisphere Ltd.", "Pinhole 3",
       "Acme Optics and Precision Instruments of the Northern Hemisphere Ltd. Pinhole 3"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.make);
    EXIFInfo exif;
    if (*c.make) fx::setText(exif, 271, QString::fromLatin1(c.make));
    if (*c.model) fx::setText(exif, 272, QString::fromLatin1(c.model));
    EXPECT_EQ(KMO_MetadataRW::exifMakeModel(exif), QString::fromLatin1(c.expected));
  }
}

// ---- the file of a pair ----

TEST_F(MetadataReader, ChoosesTheMainFileThenThePairedFile) {
  // The content is filler and no picture, so the choice between the two files must be made without
  // decoding either of them.
  const QString raw = write("a.cr2", Bytes(32, 1));
  const QString jpg = write("a.jpg", Bytes(32, 2));
  const QString missing = dir.filePath("gone.cr2");
  // The answer is 1 for the main file, 2 for the paired one and -1 when neither exists. With -1
  // the returned QFileInfo is empty, and so is its path.
  const struct {
    QString main, paired;
    int which;
    QString chosen;
  } cases[] = {
      {raw, jpg, 1, raw},
      {missing, jpg, 2, jpg},
      {missing, QString(), -1, QString()},
      {missing, dir.filePath("gone.jpg"), -1, QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.main.toStdString() + " / " + c.paired.toStdString());
    // A value that is no valid answer, so a call that leaves it untouched fails in every row.
    int which = 99;
    const QFileInfo chosen = KMO_MetadataRW::resolvePairFile(
        DualFileInfo(QFileInfo(c.main), c.paired.isEmpty() ? QFileInfo() : QFileInfo(c.paired)), which);
    EXPECT_EQ(which, c.which);
    EXPECT_EQ(chosen.filePath(), c.chosen);
  }
}

TEST_F(MetadataReader, TooSmallAndMissingFilesAreUnreadableWithAnInitialItem) {
  // Nine bytes are refused before the content is looked at as a JPEG. A damaged JPEG of 30 bytes
  // gets another answer in a later test: MDR_NO_EXIF, with the file counted as readable.
  const auto nine = read(write("nine.jpg", Bytes(9, 0xFF)));
  EXPECT_EQ(found, MDR_UNREADABLE);
  // These are the values of an item nothing was read into. Width and height of -1 are Qt's invalid
  // QSize, orientation 0 lies outside the EXIF range, and -1 milliseconds means no sub-seconds.
  EXPECT_EQ(nine->size, QSize(-1, -1));
  EXPECT_EQ(nine->orientation, 0);
  EXPECT_EQ(nine->captureMs, -1);
  read(dir.filePath("missing.cr2"), dir.filePath("missing.jpg"));
  EXPECT_EQ(found, MDR_UNREADABLE);
  // A path that exists but is a folder must end like a missing file.
  read(dir.path());
  EXPECT_EQ(found, MDR_UNREADABLE);
}

TEST_F(MetadataReader, APairedRawFileIsNotReadInPlaceOfItsMissingMainFile) {
  const QString paired = write("b.nef", Bytes(64, 0));
  const auto item = read(dir.filePath("a.cr2"), paired);
  // No bit at all: the pair is neither reported as unreadable nor as read. A paired JPEG in the
  // same place is read, as a later test shows, so the kind of the paired file makes the
  // difference.
  EXPECT_EQ(found, 0u);
  EXPECT_EQ(item->size, QSize(-1, -1));
}

// ---- JPEG ----

// A JPEG file that the XMP toolkit opens counts as holding XMP, empty or
// not, so its XMP read answers values (all absent here).
TEST_F(MetadataReader, JpegGivesHeaderSizeExifValuesAndItsOwnXmp) {
  ExifTags t;
  t.make = "Canon";
  t.model = "Canon EOS 5D";
  t.orientation = 6;
  t.dateTimeOriginal = "2022:07:08 09:10:11";
  t.subSecOriginal = "42";
  const auto item = read(write("a.jpg", jpegWithExif(40, 24, t)));
  // The whole answer is compared, so an additional bit fails the test just as a missing one does.
  EXPECT_EQ(found, MDR_EXIF | MDR_XMP);
  EXPECT_EQ(item->size, QSize(40, 24));
  EXPECT_EQ(item->orientation, 6);
  EXPECT_EQ(item->captureTime, quint32(localSeconds("2022:07:08 09:10:11")));
  // The two digits "42" are hundredths of a second, hence 420 milliseconds.
  EXPECT_EQ(item->captureMs, 420);
  EXPECT_EQ(item->makeModel, QStringLiteral("Canon EOS 5D"));
  EXPECT_FALSE(item->display.extraText.isEmpty());  // the capture date text
}

TEST_F(MetadataReader, PairedJpegIsReadWhenTheMainFileIsMissing) {
  ExifTags t;
  t.dateTimeOriginal = "2018:01:02 03:04:05";
  const QString jpg = write("a.jpg", jpegWithExif(16, 8, t));
  const auto item = read(dir.filePath("a.cr2"), jpg);
  EXPECT_EQ(found, MDR_EXIF | MDR_XMP);
  EXPECT_EQ(item->size, QSize(16, 8));
  EXPECT_EQ(item->captureTime, quint32(localSeconds("2018:01:02 03:04:05")));
}

// The readers map a sidecar's label text to a label number with the XMP
// configuration the window published: the text of the label style in
// force, then of any other style, without regard to case.
TEST_F(MetadataReader, SidecarLabelsBecomeNumbersUnderEveryPublishedLabelStyle) {
  struct label_case_t {
    int style;
    const char* text;
    int label;
  };
  // A label's number is its place in its style, so Approved, Green, Good to Use and Keeper all
  // give 3. The lower-case "red" shows that case is ignored. Keeper is known only through the
  // custom label set in the loop below.
  const label_case_t cases[] = {
      {0, "Approved", 3},    {0, "Blue", 4},   {1, "Green", 3},  {1, "red", 1},
      {2, "Good to Use", 3}, {2, "Purple", 5}, {3, "Keeper", 3}, {3, "Second", 2},
  };
  const QString image = write("a.jpg", jpegWithExif(16, 8, ExifTags()));
  for (const label_case_t& c : cases) {
    SCOPED_TRACE(QStringLiteral("style %1, %2").arg(c.style).arg(QLatin1String(c.text)).toStdString());
    KMO_Prefs prefs;
    prefs.ints[pref_key::UseXMP] = 1;
    prefs.ints[pref_key::XmpLabelStyle] = c.style;
    prefs.strings[pref_key::XmpCustomLabel3] = QStringLiteral("Keeper");
    // Published before the read in each round. The fixture's reader is not rebuilt, so it must
    // take up the configuration in force at the time of the call.
    KMO_RuntimeConfig::instance().publish(GP_XMP_CONFIG,
                                          KMO_GlobalParamsItem(makeXMPConfigFromSettings(prefs, 1)));
    // The sidecar is found by its name beside a.jpg. It is rewritten in every round while the
    // picture stays the same, so a changed label can only come from the sidecar or the
    // configuration.
    writeBytes(dir.filePath("a.xmp"), xmpPacket({{"xmp:Rating", "2"}, {"xmp:Label", c.text}}));
    const auto item = read(image);
    EXPECT_EQ(item->xmp.rating, 2);
    EXPECT_EQ(item->xmp.label, c.label);
    // The text is kept as the sidecar spells it, "red" included, although the number was found
    // without regard to case.
    EXPECT_EQ(item->xmp.labelText, QLatin1String(c.text));
  }
}

TEST_F(MetadataReader, CutAndHostileJpegsEndWithoutSizeOrExif) {
  ExifTags t;
  t.dateTimeOriginal = "2018:01:02 03:04:05";
  // The intact file has a size and a date. The damaged variants below must give neither, even
  // where the bytes of the date are still present, as in the one with the overlong segment.
  const Bytes whole = jpegWithExif(16, 8, t);
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"cut_in_exif.jpg", Bytes(whole.begin(), whole.begin() + 30)},
      // an APP1 segment whose stored length runs past the end of the file
      {"long_app1.jpg", fx::jpeg({fx::app1(fx::segment(exifTiff(t)), 0xFFF0)})},
      {"no_marker.jpg", Bytes(64, 0x55)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto item = read(write(c.name, c.bytes));
    // The toolkit's packet scanning opens any file named as a JPEG.
    EXPECT_EQ(found, MDR_NO_EXIF | MDR_XMP);
    EXPECT_EQ(item->size, QSize(-1, -1));
    EXPECT_EQ(item->captureTime, 0u);
  }
}

// ---- PNG ----

TEST_F(MetadataReader, PngGivesItsHeaderSizeAndLeavesExifToTheThumbnail) {
  PngRecipe recipe;
  // The two sides differ, so a swap of width and height would show.
  recipe.width = 7;
  recipe.height = 5;
  const QString png = write("a.png", makePng(recipe));
  const auto item = read(png);
  // By default XMP in PNG files is switched off, and the answer says that it was not looked for.
  // With MDO_XMP_PNG set, the same file is searched and the answer changes to MDR_NO_XMP: looked
  // for and not found.
  EXPECT_EQ(found, MDR_NO_EXIF | MDR_XMP_OFF);
  EXPECT_EQ(item->size, QSize(7, 5));
  KMO_RuntimeConfig::instance().set(GP_METADATA_OPTIONS, KMO_GlobalParamsItem(int(MDO_XMP_PNG)));
  read(png);
  EXPECT_EQ(found, MDR_NO_EXIF | MDR_NO_XMP);
}

TEST_F(MetadataReader, CutPngIsUnreadable) {
  const Bytes whole = makePng(PngRecipe());
  // A PNG starts with 8 bytes of signature, then 4 of chunk length and 4 of chunk type, so the
  // width fills bytes 16 to 19. Cutting at 20 keeps the width and loses the height, and the reader
  // must not report half a size.
  const auto item = read(write("cut.png", Bytes(whole.begin(), whole.begin() + 20)));
  EXPECT_EQ(found, MDR_UNREADABLE);
  EXPECT_EQ(item->size, QSize(-1, -1));
}

// ---- HEIF ----

class MetadataReaderHeif : public MetadataReader {
 protected:
  // Builds a 64 x 64 image item with the given properties and, when tags is not null, an Exif item
  // beside it. The file is always named a.heic, so a second call within a test replaces the first
  // file; read the first one before making the next.
  QString heif(std::vector<Bytes> properties, const ExifTags* tags) {
    HeifFile f;
    HeifItem image = hvc1Item(1, "tile8_0", 64, 64);
    for (Bytes& p : properties) image.properties.push_back(std::move(p));
    f.items.push_back(image);
    if (tags) {
      f.items.push_back(exifItem(2, exifItemData({'E', 'x', 'i', 'f', 0, 0}, exifTiff(*tags).build())));
      // In HEIF an Exif item belongs to an image through a cdsc reference, here from item 2 to
      // item 1. Without it the metadata would be in the file but tied to no picture.
      f.references.push_back({"cdsc", 2, {1}});
    }
    return write("a.heic", heifFileBytes(f));
  }
};

TEST_F(MetadataReaderHeif, RotationBecomesTheOrientationUnlessExifIsPreferred) {
  ExifTags t;
  // EXIF says 3 and the rotation box leads to 8, so the orientation in the answer tells which of
  // the two sources was used.
  t.orientation = 3;
  t.dateTimeOriginal = "2023:05:06 07:08:09";
  t.subSecOriginal = "031";
  const QString path = heif({irotBox(90)}, &t);
  auto item = read(path);
  EXPECT_EQ(found, MDR_EXIF | MDR_XMP_OFF);
  EXPECT_EQ(item->size, QSize(64, 64));
  // The HEIF rotation counts anticlockwise and EXIF describes the turn clockwise: 90 degrees one
  // way is 270 the other, which is orientation 8. By the same rule a box of 270 gives 6.
  EXPECT_EQ(item->orientation, 8);
  EXPECT_EQ(item->captureTime, quint32(localSeconds("2023:05:06 07:08:09")));
  EXPECT_EQ(item->captureMs, 31);
  KMO_RuntimeConfig::instance().set(GP_METADATA_OPTIONS, KMO_GlobalParamsItem(int(MDO_HEIC_ORIENTATION_PREFER_EXIF)));
  item = read(path);
  EXPECT_EQ(item->orientation, 3);
}

TEST_F(MetadataReaderHeif, RotationAloneStillGivesAnOrientation) {
  const auto item = read(heif({irotBox(270)}, nullptr));
  // MDR_EXIF is answered although the file has no Exif item; for HEIF the bit does not prove that
  // EXIF data was present.
  EXPECT_EQ(found, MDR_EXIF | MDR_XMP_OFF);
  EXPECT_EQ(item->orientation, 6);
  // Neither a rotation nor EXIF: upright.
  const auto bare = read(heif({}, nullptr));
  EXPECT_EQ(found, MDR_EXIF | MDR_XMP_OFF);
  // An upright HEIF image answers 1, not the 0 that PNG files give for an orientation that was not
  // read.
  EXPECT_EQ(bare->orientation, 1);
  EXPECT_EQ(bare->size, QSize(64, 64));
}

TEST_F(MetadataReaderHeif, CutOrForeignHeifIsUnreadable) {
  const QString whole = heif({}, nullptr);
  QFile file(whole);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  file.close();
  // The name picks the reader. A complete JPEG under a .heic name is therefore unreadable and is
  // not tried as a JPEG.
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"cut.heic", Bytes(bytes.begin(), bytes.begin() + bytes.size() / 2)},
      {"foreign.heic", makeJpeg(JpegRecipe())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto item = read(write(c.name, c.bytes));
    EXPECT_EQ(found, MDR_UNREADABLE);
    EXPECT_EQ(item->size, QSize(-1, -1));
  }
}

// ---- TIFF ----

// An image TIFF with its EXIF values in the Exif sub-directory.
Bytes imageTiff(uint16_t samples, uint16_t photometric) {
  // The picture has 6 x 4 pixels of 8 bits, 24 bytes for each sample of a pixel: 24 for grey and
  // 72 for RGB. The size handed over must follow the number of samples. In TIFF, photometric 1 is
  // grey with black as zero and 2 is RGB.
  TiffBuilder tiff;
  TiffBuilder::Ifd sub;
  sub.addText(36867, "2004:02:20 08:07:49");
  tiff.addIfd()
      .setImage(6, 4, 8, samples, photometric, Bytes(size_t(24) * samples, 0x80))
      .addChildren(34665, {sub});
  return tiff.build();
}

TEST_F(MetadataReader, TiffThroughTheTiffReader) {
  const Bytes whole = imageTiff(1, 1);
  const auto item = read(write("a.tif", whole));
  EXPECT_EQ(found, MDR_EXIF | MDR_XMP_OFF);
  EXPECT_EQ(item->size, QSize(6, 4));
  EXPECT_EQ(item->captureTime, quint32(localSeconds("2004:02:20 08:07:49")));
  // Twelve bytes hold the 8-byte TIFF header and 4 more, too few for even one 12-byte directory
  // entry, so there is no size to be found.
  read(write("cut.tif", Bytes(whole.begin(), whole.begin() + 12)));
  EXPECT_EQ(found, MDR_UNREADABLE);
}

// With display items configured, every kind of file has its file and size
// items formatted, whether its EXIF data is read here or not.
TEST_F(MetadataReader, EveryKindOfFileHasItsFileAndSizeItemsFormatted) {
  // Default settings come with display items, which is what makes the reader format anything; the
  // next test clears the list to show the opposite.
  KMO_RuntimeConfig::instance().publish(GP_EXIF_SETTINGS, KMO_GlobalParamsItem(ExifWindowSettings()));
  PngRecipe png;
  png.width = 7;
  png.height = 5;
  const struct {
    const char* name;
    Bytes bytes;
    const char* size;
  } cases[] = {
      {"a.png", makePng(png), "7"},
      {"b.jpg", jpegWithExif(40, 24, ExifTags{"Canon", "Canon EOS 5D", "", "2022:07:08 09:10:11", "", 1}), "40"},
      {"c.tif", imageTiff(1, 1), "6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto item = read(write(c.name, c.bytes));
    EXPECT_EQ(item->display.values.value(QStringLiteral("filename")), QString::fromLatin1(c.name));
    // Only the start of the text is compared, the width of each picture, so the rest of the item's
    // wording may change without breaking the test.
    EXPECT_TRUE(item->display.values.value(QStringLiteral("imageres")).startsWith(QLatin1String(c.size)))
        << item->display.values.value(QStringLiteral("imageres")).toStdString();
  }
}

// Without display items nothing is formatted: no item, and no capture date
// caption either, although the capture time is read.
TEST_F(MetadataReader, WithoutDisplayItemsTheDisplayStaysEmpty) {
  ExifWindowSettings settings;
  // The settings are still published, only with an empty list, so this differs from a run in which
  // no settings were set.
  settings.items.clear();
  KMO_RuntimeConfig::instance().publish(GP_EXIF_SETTINGS, KMO_GlobalParamsItem(settings));
  const auto item =
      read(write("b.jpg", jpegWithExif(40, 24, ExifTags{"Canon", "Canon EOS 5D", "", "2022:07:08 09:10:11", "", 1})));
  EXPECT_EQ(item->captureTime, quint32(localSeconds("2022:07:08 09:10:11")));
  EXPECT_TRUE(item->display.values.isEmpty());
  EXPECT_TRUE(item->display.extraText.isEmpty());
  EXPECT_EQ(item->display.extraValue, 0);
}

// A TIFF tried as a raw file: with the option that takes only colour-filter
// mosaics for raw, a TIFF of whole RGB pixels is read as an image (no XMP
// for TIFF files), a mosaic still as a raw file.
TEST_F(MetadataReader, OnlyAMosaicTiffIsRawWhenTheOptionSaysSo) {
  // 64 shifted by 20 bits is 64 MiB, far above the size of the small files here, so each of them
  // is offered to the raw decoder first. The cast makes the shift and the stored value 64 bits
  // wide.
  KMO_RuntimeConfig::instance().set(GP_TIFF_RAW_CHECK_SIZE, KMO_GlobalParamsItem(qint64(64) << 20));
  KMO_RuntimeConfig::instance().set(GP_TIFF_SUPPORT_MODE, KMO_GlobalParamsItem(2));
  // The first and third rows write the same kind of RGB picture and differ in the option alone,
  // which shows that the option, and not the content by itself, turns it into an image.
  const struct {
    const char* name;
    bool mosaic;
    int options;
    bool raw;
  } cases[] = {
      {"rgb.tif", false, MDO_NON_BAYER_TIFF_NOT_RAW, false},
      {"mosaic.tif", true, MDO_NON_BAYER_TIFF_NOT_RAW, true},
      {"rgb-any.tif", false, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kmo::test::ColourBarLayout layout;
    layout.mosaic = c.mosaic;
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    ASSERT_TRUE(kmo::test::writeColourBarDng(path.toStdString(), layout));
    KMO_RuntimeConfig::instance().set(GP_METADATA_OPTIONS, KMO_GlobalParamsItem(c.options));
    const auto item = read(path);
    // The mask leaves out the EXIF bits, which are not the subject here. A TIFF that the decoder
    // opened but that is not taken as raw carries both XMP bits, while one read by the TIFF reader
    // alone answers MDR_XMP_OFF without MDR_NO_XMP, as the tests above and below check.
    EXPECT_EQ(found & (MDR_UNREADABLE | MDR_XMP_OFF | MDR_NO_XMP), c.raw ? MDR_NO_XMP : MDR_XMP_OFF | MDR_NO_XMP);
    // An image TIFF read this way has no orientation of its own; a raw one
    // takes the decoder's.
    EXPECT_EQ(item->orientation, c.raw ? kmo_flip2orientation(0) : 0);
  }
}

TEST_F(MetadataReaderHeif, XmpOfHeifAndTiffIsReadWhenSwitchedOnFromTheSidecarOrThePacket) {
  // Both kinds are switched on at once because the option is one set of bits: setting it again
  // replaces the earlier value and adds nothing to it.
  KMO_RuntimeConfig::instance().set(GP_METADATA_OPTIONS, KMO_GlobalParamsItem(int(MDO_XMP_HEIC | MDO_XMP_TIFF)));
  const QString withSidecar = heif({}, nullptr);
  ASSERT_FALSE(writeBytes(dir.filePath("a.xmp"), xmpPacket({{"xmp:Rating", "4"}})).isEmpty());
  auto item = read(withSidecar);
  EXPECT_EQ(found & (MDR_XMP | MDR_NO_XMP | MDR_XMP_OFF), unsigned(MDR_XMP));
  EXPECT_EQ(item->xmp.rating, 4);
  EXPECT_EQ(item->xmpSidecar, dir.filePath("a.xmp"));
  // When the values come from a sidecar, its path is reported and the packet text stays empty. For
  // the TIFF further down it is the other way round, so the two fields tell where the XMP came
  // from.
  EXPECT_TRUE(item->xmpPacket.isEmpty());

  QFile::remove(dir.filePath("a.xmp"));
  item = read(withSidecar);
  EXPECT_EQ(found & (MDR_XMP | MDR_NO_XMP | MDR_XMP_OFF), unsigned(MDR_NO_XMP));
  // Compared with a fresh XMPData, so the rating of 4 from the previous read must not linger and
  // the test need not know the default.
  EXPECT_EQ(item->xmp.rating, XMPData().rating);

  // The packet goes into TIFF tag 700, the tag for XMP. The file is named c.tif, so no sidecar can
  // be mistaken for its source, and the rating 2 differs from the sidecar's 4.
  const QByteArray packet = xmpPacket({{"xmp:Rating", "2"}});
  TiffBuilder tiff;
  tiff.addIfd()
      .setImage(6, 4, 8, 1, 1, Bytes(24, 0x80))
      .addBytes(700, TiffBuilder::BYTE, Bytes(packet.begin(), packet.end()));
  item = read(write("c.tif", tiff.build()));
  EXPECT_EQ(found & (MDR_XMP | MDR_NO_XMP | MDR_XMP_OFF), unsigned(MDR_XMP));
  EXPECT_EQ(item->xmp.rating, 2);
  EXPECT_TRUE(item->xmpSidecar.isEmpty());
  EXPECT_TRUE(item->xmpPacket.contains(QStringLiteral("xmp:Rating=\"2\"")));

  // Switched off, neither is looked at.
  KMO_RuntimeConfig::instance().set(GP_METADATA_OPTIONS, KMO_GlobalParamsItem(0));
  // The same file that just gave a rating is read again, so the empty result is due to the option
  // alone.
  item = read(dir.filePath("c.tif"));
  EXPECT_EQ(found & (MDR_XMP | MDR_NO_XMP | MDR_XMP_OFF), unsigned(MDR_XMP_OFF));
  EXPECT_EQ(item->xmp.rating, XMPData().rating);
  EXPECT_TRUE(item->xmpPacket.isEmpty());
}

TEST_F(MetadataReader, SmallImageTiffTheRawDecoderCannotOpenIsReadByTheTiffReader) {
  // Every TIFF up to 1 MiB is first tried as a raw file.
  KMO_RuntimeConfig::instance().set(GP_TIFF_RAW_CHECK_SIZE, KMO_GlobalParamsItem(qint64(1048576)));
  const Bytes whole = imageTiff(3, 2);
  // The failed raw attempt must leave no trace: the answer, size and date are the same kind of
  // result as for a TIFF that goes straight to the TIFF reader.
  const auto item = read(write("b.tif", whole));
  EXPECT_EQ(found, MDR_EXIF | MDR_XMP_OFF);
  EXPECT_EQ(item->size, QSize(6, 4));
  EXPECT_EQ(item->captureTime, quint32(localSeconds("2004:02:20 08:07:49")));
  // Here both attempts fail, and only then is the file reported as unreadable.
  read(write("cut.tif", Bytes(whole.begin(), whole.begin() + 12)));
  EXPECT_EQ(found, MDR_UNREADABLE);
}

// ---- raw files ----

TEST_F(MetadataReader, RawFileTheDecoderCannotOpenIsUnreadable) {
  // The first file is too short to hold a directory; the second has room enough but no structure
  // the decoder knows. Both must end with the same answer.
  read(write("tiny.cr2", Bytes(15, 0x49)));
  EXPECT_EQ(found, MDR_UNREADABLE);
  read(write("noise.nef", Bytes(4096, 0x5A)));
  EXPECT_EQ(found, MDR_UNREADABLE);
}

TEST_F(MetadataReader, GeneratedDngGivesItsSizeAndCamera) {
  KMO_NEED_GENERATORS();
  const std::string dng = makeDng("metadata_reader_plain", "--size 96x64 --variant a");
  ASSERT_FALSE(dng.empty());
  const auto item = read(QString::fromStdString(dng));
  // Single bits are tested and not the whole answer, since only readability and the absence of XMP
  // matter for this generated file.
  EXPECT_FALSE(found & MDR_UNREADABLE);
  EXPECT_TRUE(found & MDR_NO_XMP);
  EXPECT_EQ(item->size, QSize(96, 64));
  EXPECT_FALSE(item->makeModel.isEmpty());
}

// A sidecar's position shows in the EXIF display of a raw file and of a JPEG
// as the GPS source setting says: never, when the file has none of its own,
// or always.
TEST_F(MetadataReader, ASidecarPositionShowsAsTheGpsSourceSays) {
  const QString raw = dir.filePath("bars.dng");
  ASSERT_TRUE(kmo::test::writeColourBarDng(raw.toStdString(), kmo::test::ColourBarLayout()));
  const QString jpeg = write("photo.jpg", jpegWithExif(40, 24, ExifTags{"Canon", "Canon EOS 5D", "", "", "", 1}));
  // XMP writes a position as degrees and decimal minutes: 51,30.5N is 51 + 30.5 / 60, about 51.508
  // degrees, which is why the map link is expected to begin with 51.50.
  const QByteArray position = xmpPacket({{"exif:GPSLatitude", "51,30.5N"}, {"exif:GPSLongitude", "0,7.25W"}});
  ASSERT_FALSE(writeBytes(dir.filePath("bars.xmp"), position).isEmpty());
  ASSERT_FALSE(writeBytes(dir.filePath("photo.xmp"), position).isEmpty());
  for (const QString& file : {raw, jpeg}) {
    for (const int source : {EXIF_GPS_FROM_EXIF, EXIF_GPS_XMP_WHEN_MISSING, EXIF_GPS_PREFER_XMP}) {
      SCOPED_TRACE(testing::Message() << file.toStdString() << " " << source);
      ExifWindowSettings settings;
      settings.gpsDataSource = source;
      KMO_RuntimeConfig::instance().publish(GP_EXIF_SETTINGS, KMO_GlobalParamsItem(settings));
      const auto item = read(file);
      ASSERT_TRUE(found & MDR_XMP);
      // The position is read from the sidecar under every setting. The setting decides only
      // whether it reaches the display, which the checks below look at.
      EXPECT_TRUE(item->xmp.gps.gpsparsed);
      // Neither file has a position of its own, so the settings for missing and for preferred XMP
      // both show the sidecar's; only the setting that takes EXIF alone shows none.
      const bool shown = source != EXIF_GPS_FROM_EXIF;
      EXPECT_EQ(item->display.values.contains(QStringLiteral("GPSPosition")), shown);
      EXPECT_EQ(item->display.mapLink.startsWith(QLatin1String("https://maps.google.com/maps?q=51.50")), shown)
          << item->display.mapLink.toStdString();
    }
  }
}

TEST_F(MetadataReader, RawTiffModeDecidesWhetherATiffIsReadAsARawFile) {
  KMO_NEED_GENERATORS();
  const std::string dng = makeDng("metadata_reader_plain", "--size 96x64 --variant a");
  ASSERT_FALSE(dng.empty());
  const QString tif = dir.filePath("raw.tif");
  // The same bytes under a .tif name: what changes between the reads below is the mode, the list
  // of cameras and the name, never the content.
  ASSERT_TRUE(QFile::copy(QString::fromStdString(dng), tif));
  KMO_RuntimeConfig::instance().set(GP_TIFF_RAW_CHECK_SIZE, KMO_GlobalParamsItem(qint64(64) << 20));
  KMO_RuntimeConfig::instance().set(GP_TIFF_SUPPORT_MODE, KMO_GlobalParamsItem(2));
  auto item = read(tif);
  EXPECT_EQ(found & (MDR_UNREADABLE | MDR_XMP_OFF | MDR_NO_XMP), MDR_NO_XMP);
  EXPECT_EQ(item->size, QSize(96, 64));
  EXPECT_FALSE(item->makeModel.isEmpty());
  // Never raw: the decoder's directories give the first image's size; no
  // orientation, no XMP for TIFF files.
  KMO_RuntimeConfig::instance().set(GP_TIFF_SUPPORT_MODE, KMO_GlobalParamsItem(0));
  item = read(tif);
  EXPECT_EQ(found & (MDR_UNREADABLE | MDR_XMP_OFF | MDR_NO_XMP), MDR_XMP_OFF | MDR_NO_XMP);
  EXPECT_EQ(item->orientation, 0);
  // Only the presence of a size is checked, because the first image in the directories need not be
  // the 96 x 64 raw frame.
  EXPECT_GT(item->size.width(), 0);

  // With the camera on the list of raw TIFF cameras: raw in the listed
  // mode unless the file is named .tiff, never raw in mode 0.
  CorvidData_wrapper probe(0, nullptr, 0, nullptr, 1.0f, nullptr);
  ASSERT_EQ(probe.open_mqfile(tif), 0);
  const QString listed = QStringLiteral("%1:%2")
                             .arg(QString::fromLatin1(probe.imgdata.identity.normalized_model))
                             .arg(probe.imgdata.identity.maker_index);
  // The list is installed only now, so the reads above ran without it and their results rest on
  // the mode alone.
  file_type_detector::initExtTable(false, true, true, true, QString(), QStringLiteral("heic hif"), listed);
  const QString tiff = dir.filePath("raw.TIFF");
  ASSERT_TRUE(QFile::copy(tif, tiff));
  struct Case {
    int mode;
    const QString* path;
    bool raw;
  };
  // The first two rows differ in the name only and the last two in more than that: mode 1 takes
  // the listed camera's .tif as raw but not the .TIFF, mode 0 refuses it despite the list, and
  // mode 2 takes it despite the .TIFF name.
  for (const Case& c : {Case{1, &tif, true}, Case{1, &tiff, false}, Case{0, &tif, false}, Case{2, &tiff, true}}) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " " << c.path->toStdString());
    KMO_RuntimeConfig::instance().set(GP_TIFF_SUPPORT_MODE, KMO_GlobalParamsItem(c.mode));
    item = read(*c.path);
    EXPECT_EQ(found & (MDR_UNREADABLE | MDR_XMP_OFF | MDR_NO_XMP), c.raw ? MDR_NO_XMP : MDR_XMP_OFF | MDR_NO_XMP);
  }
}

// ---- real camera files ----

struct SampleValues {
  const char* path;
  unsigned found;
  QSize size;
  int orientation;
  const char* captureTime;  // local time as exiftool shows it; empty: none
  // -1 where the reader gives no sub-seconds. This is not the same as 0, which the first sample
  // has: a time that falls on the full second.
  qint32 captureMs;
  const char* makeModel;
};

// exiftool -n -G1 -a: Orientation, ImageWidth/ImageHeight, DateTimeOriginal,
// SubSecTimeOriginal (as milliseconds), Make and Model. Where the reader answers otherwise by
// design, the comment gives exiftool's value.
const SampleValues kSamples[] = {
    // A JPEG file that the XMP toolkit opens counts as holding XMP.
    {"jpeg/Canon_40D.jpg", MDR_EXIF | MDR_XMP, {100, 68}, 1, "2008:05:30 15:56:01", 0, "Canon EOS 40D"},
    {"jpeg/DSCN0010.jpg", MDR_EXIF | MDR_XMP, {640, 480}, 1, "2008:10:22 16:28:39", -1, "Nikon COOLPIX P6000"},
    // [IFD0] Orientation 1: a PNG's EXIF is read with its pixels.
    {"png/exif.png", MDR_NO_EXIF | MDR_XMP_OFF, {512, 512}, 0, "", -1, ""},
    // [IFD0] Orientation 1, Make NIKON CORPORATION, Model NIKON D1X,
    // [ExifIFD] SubSecTimeOriginal 06: the TIFF reader's EXIF record holds
    // the Exif sub-directory's tags of fixed length alone.
    {"tiff/ReaganLargeTiff.tiff", MDR_EXIF | MDR_XMP_OFF, {200, 130}, 0, "2004:06:21 23:37:53", -1, ""},
    // [QuickTime] Rotation 270, [IFD0] Orientation 6.
    {"heif/iphone_13_pro_max.HEIC", MDR_EXIF | MDR_XMP_OFF, {4032, 3024}, 6, "2022:02:16 12:55:41", 762,
     "Apple iPhone 13 Pro Max"},
    {"heif/samsung-one-ui-6.heic", MDR_EXIF | MDR_XMP_OFF, {4000, 3000}, 6, "2024:01:12 21:38:53", 853,
     "Samsung SM-S906U"},
    // SubSecTimeOriginal "20": two digits are hundredths of a second.
    {"heif/Canon.HIF", MDR_EXIF | MDR_XMP_OFF, {2400, 1600}, 1, "2021:02:18 19:54:47", 200, "Canon EOS R5"},
    {"heif/example.heic", MDR_EXIF | MDR_XMP_OFF, {1280, 854}, 1, "", -1, ""},
    {"heif/IMG_3578.heic", MDR_EXIF | MDR_XMP_OFF, {4032, 3024}, 1, "2020:04:17 10:03:40", 31, "Apple iPhone XR"},
    // Model iPhone 12 Pro: the raw decoder names the camera by its
    // UniqueCameraModel, "iPhone13,3 back camera". The file carries an XMP
    // packet.
    {"dng/IMG_1361.dng", MDR_EXIF | MDR_XMP, {4032, 3024}, 6, "2020:12:29 14:24:45", 700,
     "Apple iPhone13,3 back camera"},
    // [Composite] ImageWidth/ImageHeight 3648 x 2736 (the sensor crop): the
    // reader gives the decoder's frame. The decoder's EXIF table has no
    // Orientation entry: the decoder's own orientation stays.
    {"panasonic/Panasonic.rw2", MDR_EXIF | MDR_NO_XMP, {3664, 2754}, 1, "2008:08:06 15:21:56", -1,
     "Panasonic DMC-LX3"},
};

TEST_F(MetadataReader, CameraFilesGiveTheValuesExiftoolReads) {
  KMO_NEED_SAMPLES();
  for (const SampleValues& s : kSamples) {
    SCOPED_TRACE(s.path);
    const auto item = read(QString::fromStdString(samplePath(s.path)));
    EXPECT_EQ(found, s.found);
    EXPECT_EQ(item->size, s.size);
    EXPECT_EQ(item->orientation, s.orientation);
    // An empty text stands for 0, the capture time of a file without a date. It must not go
    // through localSeconds, which needs a complete date.
    EXPECT_EQ(item->captureTime, *s.captureTime ? quint32(localSeconds(s.captureTime)) : 0u);
    EXPECT_EQ(item->captureMs, s.captureMs);
    EXPECT_EQ(item->makeModel, QString::fromLatin1(s.makeModel));
  }
}

// ---- every kind of file under every reading option ----

// Everything a reader's item and answer hold but the run's own paths and
// file times: the found bits, orientation, size, capture time, camera, XMP
// values, packet, sidecar name and display texts.
std::string metadataOutcome(const KMO_EXIFXMPItem& item, unsigned found, const QTemporaryDir& dir,
                            const QString& path) {
  // All values run into one digest, so a field added, removed or moved in this function changes
  // the results for every file, and the stored reference has to be written anew.
  kmo::test::OutcomeDigest d;
  d.of(found);
  d.of(item.orientation);
  d.of(item.size.width());
  d.of(item.size.height());
  d.of(item.captureTime);
  d.of(item.captureMs);
  // Strings go in as their UTF-16 code units, two bytes each: "Green" adds 10 bytes.
  const auto text = [&](const QString& s) { d.add(s.constData(), sizeof(QChar) * size_t(s.size())); };
  text(item.makeModel);
  text(item.xmpPacket);
  // Only the name, because the folder is a temporary one with a new path in every run.
  text(QFileInfo(item.xmpSidecar).fileName());
  const XMPData& x = item.xmp;
  for (qint32 v : {x.contrast, x.contrast2012, x.blacks2012, x.orientation, x.rating, x.label, x.labelStyle,
                   x.urgencyLabel, x.processVersion, x.version, x.foundFlags, x.temperature, x.tint,
                   x.exifOrientation})
    d.of(v);
  d.of(x.exposure);
  d.of(x.crsExposure);
  text(x.labelText);
  text(x.title);
  text(x.description);
  d.of(x.metadataDate.toMSecsSinceEpoch());
  d.of(x.ownMetadataDate.toMSecsSinceEpoch());
  for (const std::vector<float>* v : {&x.wbCoeffs, &x.colorMatrix, &x.toneCurve}) {
    // The length goes in before the numbers. Without it, the lists {1} and {2, 3} would feed the
    // same bytes as {1, 2} and {3}.
    d.of(v->size());
    d.add(v->data(), sizeof(float) * v->size());
  }
  d.of(x.gps.gpsparsed);
  d.add(x.gps.latitude, sizeof x.gps.latitude);
  d.add(x.gps.longitude, sizeof x.gps.longitude);
  d.of(x.gps.latref);
  d.of(x.gps.longref);
  // Formatted in the short form of the current locale so that it can be found inside the display
  // texts and those can be left out; file times differ from run to run.
  const QString modified = QLocale().toString(QFileInfo(path).lastModified(), QLocale::ShortFormat);
  const QString folder = QDir::toNativeSeparators(dir.path());
  QStringList keys = item.display.values.keys();
  // Sorted so that the digest depends on the entries and not on the order in which the container
  // hands out its keys.
  keys.sort();
  for (const QString& key : keys) {
    const QString value = item.display.values.value(key);
    // Key and value are both dropped when the value names the folder or the file time. The check
    // for an empty time text is needed because every string contains the empty string; without it,
    // all entries would be skipped.
    if (value.contains(folder) || (!modified.isEmpty() && value.contains(modified))) continue;
    text(key);
    text(value);
  }
  for (const QString* s : {&item.display.summaryKey, &item.display.gpsKeyDMS, &item.display.gpsKeyDecimal,
                           &item.display.mapLink, &item.display.exposurePair, &item.display.shortSummary,
                           &item.display.camera, &item.display.extraText})
    text(*s);
  d.of(item.display.extraValue);
  return d.hex();
}

TEST_F(MetadataReaderHeif, EveryKindOfFileUnderEveryReadingOptionReadsAsTheReferenceSays) {
  // The reference's capture times were read as UTC.
  const kmo::test::FixedTimeZone utc;
  const QByteArray sidecar = xmpPacket({{"xmp:Rating", "3"},
                                        {"xmp:Label", "Green"},
                                        {"crs:Temperature", "5200"},
                                        {"crs:Tint", "-4"},
                                        {"exif:GPSLatitude", "51,30.5N"},
                                        {"exif:GPSLongitude", "0,7.25W"}});
  // Rating and label differ from the sidecar's 3 and Green, so a digest also changes when the
  // reader takes the wrong one of the two sources.
  const QByteArray packet = xmpPacket({{"xmp:Rating", "1"}, {"xmp:Label", "Red"}});
  const ExifTags camera{"Canon", "Canon EOS 5D", "2021:01:02 03:04:05", "2022:07:08 09:10:11", "45", 6};
  // The files, each with its sidecar or its own packet where it has one.
  struct File {
    const char* name;
    Bytes bytes;
    bool withSidecar;
  };
  PngRecipe png;
  png.width = 7;
  png.height = 5;
  // Copied after width and height are set, so the two PNG files differ in the packet and the
  // sidecar but not in size.
  PngRecipe pngWithPacket = png;
  pngWithPacket.after = {pngText("XML:com.adobe.xmp", packet.toStdString(), true)};
  TiffBuilder tiffWithPacket;
  tiffWithPacket.addIfd()
      .setImage(6, 4, 8, 3, 2, Bytes(72, 0x80))
      .add(274, TiffBuilder::SHORT, {8})
      .addBytes(700, TiffBuilder::BYTE, Bytes(packet.begin(), packet.end()));
  HeifFile heifFile;
  HeifItem image = hvc1Item(1, "tile8_0", 64, 64);
  // The rotation leads to orientation 8 while the camera's EXIF says 6. They must disagree, or the
  // option that prefers EXIF would have nothing to change.
  image.properties.push_back(irotBox(90));
  heifFile.items.push_back(image);
  heifFile.items.push_back(exifItem(2, exifItemData({'E', 'x', 'i', 'f', 0, 0}, exifTiff(camera).build())));
  heifFile.references.push_back({"cdsc", 2, {1}});
  heifFile.items.push_back(xmpItem(3, packet.toStdString()));
  std::vector<File> files = {
      {"camera.jpg", jpegWithExif(40, 24, camera), true},
      {"plain.jpg", makeJpeg({16, 12, 3, {}, {}}), false},
      {"packet.png", makePng(pngWithPacket), false},
      {"side.png", makePng(png), true},
      {"grey.tif", imageTiff(1, 1), true},
      {"packet.tif", tiffWithPacket.build(), false},
      {"image.heic", heifFileBytes(heifFile), true},
  };
  QStringList paths;
  for (const File& f : files) {
    paths << write(QString::fromLatin1(f.name), f.bytes);
    // The sidecar takes the name up to the last dot, so camera.jpg gets camera.xmp. No two files
    // share a base name, so a sidecar belongs to one picture only.
    if (f.withSidecar)
      ASSERT_FALSE(writeBytes(dir.filePath(QFileInfo(paths.last()).completeBaseName() + ".xmp"), sidecar).isEmpty());
  }
  const QString dng = dir.filePath("bars.dng");
  ASSERT_TRUE(kmo::test::writeColourBarDng(dng.toStdString(), kmo::test::ColourBarLayout()));
  ASSERT_FALSE(writeBytes(dir.filePath("bars.xmp"), sidecar).isEmpty());
  paths << dng;
  // The other base name keeps bars.xmp from being its sidecar. The copy thus reads without XMP of
  // its own and differs from the DNG in more than its extension.
  const QString dngAsTiff = dir.filePath("bars-copy.tif");
  ASSERT_TRUE(QFile::copy(dng, dngAsTiff));
  paths << dngAsTiff;

  struct Option {
    const char* name;
    // An option may change the global configuration, the display settings or both. The settings
    // are handed over unpublished, since the loop publishes them after the option has been
    // applied.
    std::function<void(KMO_RuntimeConfig&, ExifWindowSettings&)> apply;
  };
  // Makes an option that sets just the given bits. They are captured by value because the returned
  // function is called long after this one has ended.
  const auto options = [](int bits) {
    return [bits](KMO_RuntimeConfig& c, ExifWindowSettings&) { c.set(GP_METADATA_OPTIONS, KMO_GlobalParamsItem(bits)); };
  };
  // The names form part of the keys in the reference, such as "camera.jpg xmp-png", so renaming an
  // option or a file needs a new reference. The entry named default changes nothing and is the
  // baseline for the comparison below.
  const Option kOptions[] = {
      {"default", [](KMO_RuntimeConfig&, ExifWindowSettings&) {}},
      {"xmp-png", options(MDO_XMP_PNG)},
      {"xmp-tiff", options(MDO_XMP_TIFF)},
      {"xmp-heic", options(MDO_XMP_HEIC)},
      {"heic-exif-orientation", options(MDO_HEIC_ORIENTATION_PREFER_EXIF | MDO_XMP_HEIC)},
      {"non-bayer-tiff-not-raw", options(MDO_NON_BAYER_TIFF_NOT_RAW | MDO_XMP_TIFF)},
      {"tiff-check-raw",
       [](KMO_RuntimeConfig& c, ExifWindowSettings&) {
         c.set(GP_TIFF_RAW_CHECK_SIZE, KMO_GlobalParamsItem(qint64(64) << 20));
       }},
      {"tiff-always-raw",
       [](KMO_RuntimeConfig& c, ExifWindowSettings&) {
         c.set(GP_TIFF_RAW_CHECK_SIZE, KMO_GlobalParamsItem(qint64(64) << 20));
         c.set(GP_TIFF_SUPPORT_MODE, KMO_GlobalParamsItem(2));
       }},
      {"tiff-never-raw",
       [](KMO_RuntimeConfig& c, ExifWindowSettings&) {
         c.set(GP_TIFF_RAW_CHECK_SIZE, KMO_GlobalParamsItem(qint64(64) << 20));
         c.set(GP_TIFF_SUPPORT_MODE, KMO_GlobalParamsItem(0));
       }},
      {"gps-when-missing", [](KMO_RuntimeConfig&, ExifWindowSettings& s) { s.gpsDataSource = EXIF_GPS_XMP_WHEN_MISSING; }},
      {"gps-prefer-xmp", [](KMO_RuntimeConfig&, ExifWindowSettings& s) { s.gpsDataSource = EXIF_GPS_PREFER_XMP; }},
  };
  std::map<std::string, std::string> now;
  for (const Option& option : kOptions) {
    // Each option starts from a clean configuration; otherwise the bits and limits of the earlier
    // ones would add up and the results would depend on the order of the list.
    KMO_RuntimeConfig::instance().resetForTest();
    ExifWindowSettings settings;
    option.apply(KMO_RuntimeConfig::instance(), settings);
    // Must come after apply, which may have changed the GPS source in these settings, and before
    // the first read.
    KMO_RuntimeConfig::instance().publish(GP_EXIF_SETTINGS, KMO_GlobalParamsItem(settings));
    for (const QString& path : paths) {
      const auto item = read(path);
      now[QFileInfo(path).fileName().toStdString() + " " + option.name] = metadataOutcome(*item, found, dir, path);
    }
  }
  // Beside the reference: every option moves some file's outcome, and every
  // file reads otherwise than every other.
  for (const Option& option : kOptions) {
    if (std::string(option.name) == "default") continue;
    // One file that reads differently from its baseline is enough. An option without any effect
    // would mean that the sweep has no file that exercises it, and its reference entries would
    // prove nothing.
    bool moved = false;
    for (const QString& path : paths) {
      const std::string file = QFileInfo(path).fileName().toStdString();
      moved = moved || now[file + " " + option.name] != now[file + " default"];
    }
    EXPECT_TRUE(moved) << option.name << " changes nothing";
  }
  std::set<std::string> distinct;
  for (const QString& path : paths) distinct.insert(now[QFileInfo(path).fileName().toStdString() + " default"]);
  // As many different digests as files: a reader that answered the same for two of them would be
  // noticed here even if the reference had been written from such a run.
  EXPECT_EQ(distinct.size(), size_t(paths.size()));
  // A true result means that the reference was written and not compared, so the test is reported
  // as skipped and not as passed. The two checks above have run by then in either case.
  if (kmo::test::writeOrCompareOutcomes(now, std::string(KMO_SOURCE_DIR) + "/tests/metadata/metadata_reader_digests.txt",
                                        "KMO_WRITE_METADATA_READER_SWEEP"))
    GTEST_SKIP() << "reference written";
}

}  // namespace
