// Every raw sample, and the rebuilt complete raw files, through a real raw
// image cache as kmo_probe raw runs it: display request, ready signal, the
// decoder's answers, release.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include <map>
#include <vector>

#include "decode/corvid_data_wrapper.h"
#include "tests/support/rawlib/generated_raw.h"
#include "tests/support/rawlib/nikon_writer.h"
#include "tests/support/rawlib/rawspeed_dither.h"
#include "tests/support/samples.h"
#include "tools/kmo_probe/raw_cache_run.h"
#include "vocab/kmo_prefs.h"

namespace {

using kmo_probe::RawCacheOutcome;

constexpr int kNone = 0, kRaw = IMAGE_SOURCE_RAW, kPreview = IMAGE_SOURCE_PREVIEW;
constexpr int kUnsupported = -2, kIoError = -100009;

struct Expected {
  const char* path;  // inside the samples folder
  int resultCode;
  int processState;
  int supportLevel;
  int sourceKind;  // the one image source's kind, or kNone for none
  int previewWidth, previewHeight;
};

// What each raw sample ends as: the library's own answers for the file
// (unpack and thumbnail) seen through the decoder object's rules.
const Expected kSamples[] = {
    // Complete through the DNG host, with its JPEG preview.
    {"dng/canon_eos_6d.dng", 0, 8, 0, kRaw, 1024, 683},
    // Cut data ends as cleared rows or counted data errors; no JPEG preview.
    {"dng/DNG.dng", 0, 8, 0, kRaw, 0, 0},
    {"nikon/Nikon.nef", 0, 8, 0, kRaw, 0, 0},
    // Open, but the raw data is cut or broken: the preview where there is a JPEG one.
    {"sony/ARW.exif", kIoError, 2, 3, kPreview, 1616, 1080},
    {"sony/sample.arw", kIoError, 2, 3, kPreview, 160, 120},
    {"canon/canon-r6.cr3", kIoError, 2, 3, kPreview, 1620, 1080},
    {"canon/Canon-R6-pruned.CR3", kIoError, 2, 3, kPreview, 1620, 1080},
    {"fujifilm/FujiFilm.raf", kIoError, 2, 3, kPreview, 160, 120},
    {"canon/CanonRaw.crw", kIoError, 2, 3, kPreview, 0, 0},
    // Its only preview is the thumbnail record; the large JPEG is cut away.
    {"canon/exiv2-canon-powershot-s40.crw", kIoError, 2, 3, kPreview, 160, 120},
    {"canon/CanonRaw.cr3", kIoError, 2, 3, kPreview, 0, 0},
    {"nikon/sample.nef", kIoError, 2, 3, kPreview, 0, 0},
    {"minolta/Minolta.mrw", kIoError, 2, 3, kPreview, 0, 0},
    {"kyocera/KyoceraRaw.raw", kIoError, 2, 3, kPreview, 0, 0},
    {"phaseone/PhaseOne.iiq", kIoError, 2, 3, kPreview, 0, 0},
    // Its lossless-JPEG tiles lie past the end of the cut file.
    {"dng/IMG_1361.dng", kIoError, 2, 3, kPreview, 0, 0},
    // The raw strip is cut; the small preview lies inside the file.
    {"leica/fixture-Leica-M10.dng", kIoError, 2, 3, kPreview, 160, 120},
    // VC-5 raw data is not decodable here: the file is not broken, its
    // metadata and preview are what shows.
    {"gopro/Hero8.GPR", kUnsupported, 2, 2, kPreview, 0, 0},
    // Foveon: preview only.
    {"sigma/Sigma.x3f", 0, 1, 2, kPreview, 0, 0},
    // The RW2 pattern comes from the file's CFA tag: the cut raw data is broken.
    {"panasonic/Panasonic.rw2", kIoError, 2, 3, kPreview, 8, 8},
    // Refused by identification.
    {"canon/CR2.exif", kUnsupported, 2, 3, kNone, 0, 0},
    {"canon/CanonRaw.cr2", kUnsupported, 2, 3, kNone, 0, 0},
    {"canon/sample.cr2", kUnsupported, 2, 3, kNone, 0, 0},
    {"sony/testARW.arw", kUnsupported, 2, 3, kNone, 0, 0},
    {"pentax/testPEF.pef", kUnsupported, 2, 3, kNone, 0, 0},
    {"pentax/testDNG.dng", kUnsupported, 2, 3, kNone, 0, 0},
    {"malformed/issue_1097_poc.crw", kUnsupported, 2, 3, kNone, 0, 0},
    {"malformed/issue_839_poc.rw2", kUnsupported, 2, 3, kNone, 0, 0},
    {"malformed/issue_857_poc.raf", kUnsupported, 2, 3, kNone, 0, 0},
    {"nikon/Issue 247-1.nef", kUnsupported, 2, 3, kNone, 0, 0},  // a JPEG file
    {"olympus/fixture.orf", kIoError, 2, 3, kNone, 0, 0},
};

// The sample folders that hold no raw files.
const QSet<QString> kNonRawFolders = {"avif", "heif", "jpeg", "jxl", "png", "tiff"};

QStringList rawSamplesInManifest() {
  QFile manifest(QString::fromStdString(kmo::test::samplePath("manifest.tsv")));
  QStringList paths;
  if (!manifest.open(QIODevice::ReadOnly)) return paths;
  QTextStream in(&manifest);
  in.readLine();
  while (!in.atEnd()) {
    const QString path = in.readLine().section(QLatin1Char('\t'), 0, 0);
    if (!path.isEmpty() && !kNonRawFolders.contains(path.section(QLatin1Char('/'), 0, 0))) paths.append(path);
  }
  return paths;
}

kmo_probe::RawCacheSettings defaults() { return kmo_probe::rawCacheSettings(KMO_Prefs()); }

void check(const RawCacheOutcome& o, const Expected& e) {
  SCOPED_TRACE(e.path);
  EXPECT_EQ(o.answer, "processedFile");
  EXPECT_EQ(o.resultCode, e.resultCode);
  EXPECT_EQ(o.processState, e.processState);
  EXPECT_EQ(o.supportLevel, e.supportLevel);
  if (e.sourceKind == kNone) {
    EXPECT_TRUE(o.imageSources.isEmpty());
  } else {
    ASSERT_EQ(o.imageSources.size(), 1);
    EXPECT_EQ(o.imageSources[0].first, e.sourceKind);
    EXPECT_EQ(o.imageSources[0].second, o.file);
  }
  EXPECT_EQ(o.previewWidth, e.previewWidth);
  EXPECT_EQ(o.previewHeight, e.previewHeight);
  // Broken raw data leaves the preview with the decoder, for the display.
  if (e.supportLevel == 3 && e.previewWidth > 0) EXPECT_NE(o.thumbnailFormat, 0);
}

TEST(RawSampleSweep, EveryRawSampleEndsAsTheLibrarySays) {
  KMO_NEED_SAMPLES();
  QStringList files;
  QSet<QString> listed;
  for (const Expected& e : kSamples) {
    files.append(QString::fromStdString(kmo::test::samplePath(e.path)));
    listed.insert(QString::fromLatin1(e.path));
  }
  for (const QString& path : rawSamplesInManifest()) EXPECT_TRUE(listed.contains(path)) << "no expectation for " << path.toStdString();

  const QList<RawCacheOutcome> outcomes = kmo_probe::runRawCache(files, defaults());
  ASSERT_EQ(outcomes.size(), files.size());
  for (int i = 0; i < outcomes.size(); ++i) check(outcomes[i], kSamples[i]);
  EXPECT_TRUE(outcomes[0].warnings & 0x20000) << "decoded by the DNG host";
}

TEST(RawSampleSweep, FourByteFileFailsToOpen) {
  QTemporaryDir dir;
  QFile tiny(dir.filePath("tiny.nef"));
  ASSERT_TRUE(tiny.open(QIODevice::WriteOnly));
  tiny.write("abcd", 4);
  tiny.close();
  const QList<RawCacheOutcome> outcomes = kmo_probe::runRawCache({tiny.fileName()}, defaults());
  ASSERT_EQ(outcomes.size(), 1);
  check(outcomes[0], {"tiny.nef", kIoError, 2, 3, kNone, 0, 0});
}

// The rebuilt camera files decode completely, to the frames their recipes
// hold, in rows of the decoder's pitch. A frame rawspeed's current
// generation decoded (in a build with it) may spread the values of the
// file's tone curve by its dither.
TEST(RawSampleSweep, RebuiltCompleteFilesDecodeToTheirFrames) {
  KMO_NEED_GENERATORS();
  const std::pair<const char*, const char*> recipes[] = {
      {"cr3_m50", "cr3"}, {"cr3_r6", "cr3"}, {"arw1_a330", "arw"}, {"arw2_a55v", "arw"}, {"rw2_lx3", "rw2"},
      {"nef_d70", "nef"}};
  QStringList files;
  std::map<QString, std::string> recipeOf;
  for (const auto& r : recipes) {
    const std::string path = kmo::test::completeRaw(r.first, r.second);
    ASSERT_FALSE(path.empty()) << r.first;
    files.append(QString::fromStdString(path));
    recipeOf[files.back()] = r.first;
  }
  std::map<QString, size_t> differing;
  const auto compare = [&](const QString& file, CorvidData_wrapper& d) {
    const kmo::test::NpyArray want = kmo::test::readNpy(kmo::test::generatedDir() + "/" + recipeOf[file] + ".npy");
    const corvid_image_sizes_t& S = d.imgdata.sizes;
    if (!want.ok || want.shape.size() != 2 || !d.imgdata.raw.raw_image || S.raw_height != want.shape[0] ||
        S.raw_width != want.shape[1]) {
      differing[file] = want.values.size() + 1;
      return;
    }
    const size_t width = want.shape[1], pitch = S.raw_pitch ? S.raw_pitch / 2 : width;
    std::vector<unsigned short> expected(want.values.begin(), want.values.end());
    const bool by_rawspeed = d.imgdata.process_warnings & 0x800000;
    const std::vector<unsigned short> steps = kmo::test::tableSteps(expected);
    size_t differ = 0;
    for (size_t i = 0; i < expected.size(); i++) {
      const unsigned short got = d.imgdata.raw.raw_image[(i / width) * pitch + i % width];
      differ += by_rawspeed ? !kmo::test::rawspeedDithered(expected[i], got, steps) : got != expected[i];
    }
    differing[file] = differ;
  };
  const QList<RawCacheOutcome> outcomes = kmo_probe::runRawCache(files, defaults(), compare);
  ASSERT_EQ(outcomes.size(), files.size());
  for (const RawCacheOutcome& o : outcomes) {
    SCOPED_TRACE(recipeOf[o.file]);
    EXPECT_EQ(o.resultCode, 0);
    EXPECT_EQ(o.processState, 8);
    EXPECT_EQ(o.supportLevel, 0);
    EXPECT_EQ(differing.count(o.file) ? differing[o.file] : 1u, 0u) << "pixels that differ from the recipe's frame";
  }
}

// The rebuilt D70 file with its frame coded by the first code tree alone,
// without a split row, as today's cameras write their compressed frames:
// the program's decoder reads the rows on its threads, to the values coded.
TEST(RawSampleSweep, ARebuiltNefOfOneCodeTreeDecodesToItsValues) {
  KMO_NEED_GENERATORS();
  const std::string built = kmo::test::completeRaw("nef_d70", "nef");
  ASSERT_FALSE(built.empty());
  const std::string dir = kmo::test::generatedDir();
  std::vector<uint8_t> file = kmo::test::readFile(built);
  const kmo::test::NpyArray codes = kmo::test::readNpy(dir + "/nef_d70.precurve.npy");
  ASSERT_TRUE(codes.ok && codes.shape.size() == 2);
  const int height = int(codes.shape[0]), width = int(codes.shape[1]);
  // Where the recipe put the block, the data and their byte count.
  QFile json(QString::fromStdString(dir + "/nef_d70.json"));
  ASSERT_TRUE(json.open(QIODevice::ReadOnly));
  const QJsonObject recipe = QJsonDocument::fromJson(json.readAll()).object();
  long long block = -1, data = -1, count = -1;
  for (const QJsonValue& v : recipe.value("changes").toArray()) {
    const QJsonObject c = v.toObject();
    const QString what = c.value("what").toString();
    const long long at = (long long)c.value("offset").toDouble();
    if (what.startsWith("Nikon linearisation block")) block = at;
    if (what.startsWith("Nikon compressed data")) data = at;
    if (what.startsWith("SubIFD1 StripByteCounts")) count = at;
  }
  ASSERT_TRUE(block > 0 && data > block && count > 0);
  const int split = recipe.value("linearization").toObject().value("split_row").toInt();
  // The split row, in the maker note's byte order, becomes none.
  uint8_t* row = file.data() + block + 562;
  ASSERT_TRUE((row[0] << 8 | row[1]) == split || (row[1] << 8 | row[0]) == split);
  row[0] = row[1] = 0;
  std::vector<uint16_t> values(codes.values.begin(), codes.values.end());
  const uint16_t predictors[2][2] = {{0, 0}, {0, 0}};
  const std::vector<uint8_t> rows = kmo::test::NikonTreeWriter(0, 0, predictors).encode(values, width, height, 4094);
  file.resize((size_t)data);
  file.insert(file.end(), rows.begin(), rows.end());
  const uint32_t bytes = (uint32_t)rows.size();
  for (int i = 0; i < 4; i++) file[(size_t)count + (size_t)i] = (uint8_t)(bytes >> (8 * i));  // little-endian
  QTemporaryDir temp;
  const QString path = temp.filePath("one_tree.nef");
  QFile out(path);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  ASSERT_EQ(out.write(reinterpret_cast<const char*>(file.data()), qint64(file.size())), qint64(file.size()));
  out.close();

  size_t differ = values.size() + 1;
  const auto compare = [&](const QString&, CorvidData_wrapper& d) {
    const corvid_image_sizes_t& S = d.imgdata.sizes;
    if (!d.imgdata.raw.raw_image || S.raw_width != width || S.raw_height < height) return;
    differ = 0;
    for (int y = 0; y < height; y++)
      for (int x = 0; x < width; x++)
        differ += d.imgdata.raw.raw_image[(size_t)y * S.raw_width + x] !=
                  d.imgdata.color.curve[values[(size_t)y * width + x]];
  };
  const QList<RawCacheOutcome> outcomes = kmo_probe::runRawCache({path}, defaults(), compare);
  ASSERT_EQ(outcomes.size(), 1);
  EXPECT_EQ(outcomes[0].resultCode, 0);
  EXPECT_EQ(outcomes[0].supportLevel, 0);
  EXPECT_EQ(differ, 0u) << "pixels that differ from the values coded";
}

}  // namespace
