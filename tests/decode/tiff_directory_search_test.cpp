#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "decode/decode_options.h"
#include "decode/tiff_directory_search.h"
#include "decode/tiff_preview.h"
#include "decode/unaligned_data.h"
#include "tests/support/decode/file_bytes.h"
#include "tests/support/decode/image_writers.h"
#include "tests/support/rawlib/tiff_builder.h"

namespace {

using kmo::test::TiffBuilder;

const LAB2RGB_data_t kConv = LAB2RGB_data_t::getLabAndFloatConversionData(0, true, true);

TEST(TiffDirectorySearch, ThePreviewTakesTheSmallestDirectoryCoveringTheTarget) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("big.tif").toStdString();
  ASSERT_TRUE(kmo::test::writeTiffWithSubIfds(path, 6000, 4000, {{1600, 1067}, {160, 107}}));
  struct Case {
    QSize target;
    QSize chosen;
  } cases[] = {{{256, 256}, {1600, 1067}}, {{2000, 2000}, {6000, 4000}}, {{0, 0}, {6000, 4000}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target.width());
    tiffData_t file;
    file.openTiff(QString::fromStdString(path));
    ASSERT_TRUE(file.tif);
    TIFF_Format_Info_t format;
    const IFDData_fit fit = findGoodSubIFD(file.tif, c.target, false, format, 0);
    TIFFClose(file.tif);
    EXPECT_EQ(fit.size, c.chosen);
    EXPECT_EQ(fit.directory, 0);
    std::atomic<int> run{1};
    int orientation = -1;
    unaligned_data_t bitmap;
    quint32 out = 0;
    ASSERT_EQ(tiff2preview(QString::fromStdString(path), run, orientation, c.target, bitmap, out, 1 << 30, kConv, 0),
              0);
    EXPECT_EQ(QSize(bitmap.width, bitmap.height), c.chosen);
    EXPECT_EQ(orientation, 0);
    EXPECT_TRUE(out & PREVIEW_RGB32);
  }
}

TEST(TiffDirectorySearch, FitRuleAndFirstOfEqualCandidates) {
  IFDData_fit best;
  doFit({100, 100}, {400, 300}, 0, best, 0, 0);
  doFit({100, 100}, {200, 150}, 0, best, 11, 0);
  doFit({100, 100}, {200, 150}, 0, best, 22, 0);  // equal: the first stays
  doFit({100, 100}, {90, 90}, 0, best, 33, 0);    // below the target
  doFit({100, 100}, {0, 50}, 0, best, 44, 0);
  EXPECT_EQ(best.size, QSize(200, 150));
  EXPECT_EQ(best.subIFDOffset, 11u);

  // Only a target with both sides asks for the smallest directory covering
  // it; without one (either side 0 or less) the largest is taken.
  const struct {
    QSize target, chosen;
  } targets[] = {{{100, 100}, {200, 150}}, {{100, 0}, {400, 300}}, {{0, 100}, {400, 300}},
                 {{0, 0}, {400, 300}},     {{-1, -1}, {400, 300}}};
  for (const auto& t : targets) {
    SCOPED_TRACE(testing::Message() << "target " << t.target.width() << "x" << t.target.height());
    IFDData_fit fit;
    for (const QSize candidate : {QSize(200, 150), QSize(400, 300), QSize(300, 200), QSize(500, 250)})
      doFit(t.target, candidate, 1, fit, quint64(candidate.width()), 0);
    EXPECT_EQ(fit.size, t.chosen);
    EXPECT_EQ(fit.subIFDOffset, quint64(t.chosen.width()));
  }

  // A directory without an area is never taken, not even as the first.
  for (const QSize empty : {QSize(0, 50), QSize(50, 0), QSize(-3, 40), QSize(0, 0)}) {
    SCOPED_TRACE(testing::Message() << empty.width() << "x" << empty.height());
    for (const QSize target : {QSize(100, 100), QSize(0, 0)}) {
      IFDData_fit none;
      doFit(target, empty, 4, none, 55, 2);
      EXPECT_EQ(none.directory, -1);
      EXPECT_EQ(none.subIFDOffset, 0u);
    }
  }
}

TEST(TiffDirectorySearch, AMaskFirstDirectoryLeavesTheImageInTheNext) {
  QTemporaryDir dir;
  TiffBuilder b;
  b.addIfd().setImage(2, 2, 1, 1, 4, {0, 0});  // transparency mask
  b.addIfd().setImage(3, 1, 8, 3, 2, std::vector<uint8_t>(9, 40)).add(274, TiffBuilder::SHORT, {3});
  const QString path = kmo::test::writeBytes(dir.filePath("m.tif"), b.build());
  std::atomic<int> run{1};
  int orientation = 0;
  unaligned_data_t bitmap;
  quint32 out = 0;
  ASSERT_EQ(tiff2preview(path, run, orientation, {0, 0}, bitmap, out, 100, kConv, 0), 0);
  EXPECT_EQ(bitmap.width, 3);
  EXPECT_EQ(orientation, 3);
  // Only CMYK: nothing to show without the option; a limit of 0 refuses.
  TiffBuilder cmyk;
  cmyk.addIfd().setImage(1, 1, 8, 4, 5, {0, 0, 0, 0});
  const QString cmykPath = kmo::test::writeBytes(dir.filePath("c.tif"), cmyk.build());
  EXPECT_EQ(tiff2preview(cmykPath, run, orientation, {0, 0}, bitmap, out, 100, kConv, 0), 4);
  EXPECT_EQ(tiff2preview(cmykPath, run, orientation, {0, 0}, bitmap, out, 0, kConv, DECODE_CMYK), 3);
  EXPECT_EQ(tiff2preview(cmykPath, run, orientation, {0, 0}, bitmap, out, 100, kConv, DECODE_CMYK), 0);
}

// A grey 8-bit image of w x h, each sample `value`.
TiffBuilder::Ifd greyImage(uint32_t w, uint32_t h, uint8_t value = 9) {
  TiffBuilder::Ifd d;
  d.setImage(w, h, 8, 1, 1, std::vector<uint8_t>(size_t(w) * h, value));
  return d;
}

IFDData_fit search(const std::vector<uint8_t>& bytes, const QSize& target, bool firstOnly = false) {
  QTemporaryDir dir;
  const QString path = kmo::test::writeBytes(dir.filePath("s.tif"), bytes);
  tiffData_t file;
  file.openTiff(path);
  if (!file.tif) return IFDData_fit();
  TIFF_Format_Info_t format;
  const IFDData_fit fit = findGoodSubIFD(file.tif, target, firstOnly, format, 0);
  TIFFClose(file.tif);
  return fit;
}

// Directories the viewer cannot show (transparency masks) before the image
// are skipped, up to the 34th directory of the main chain; an image further
// on is not looked for.
TEST(TiffDirectorySearch, TheImageIsLookedForInTheFirst34MainDirectories) {
  for (int masks : {0, 1, 33, 34}) {
    SCOPED_TRACE(masks);
    TiffBuilder b;
    for (int i = 0; i < masks; ++i) b.addIfd().setImage(2, 2, 1, 1, 4, {0, 0});
    b.addIfd().setImage(5, 3, 8, 1, 1, std::vector<uint8_t>(15, 9));
    const IFDData_fit fit = search(b.build(), {0, 0});
    if (masks < 34) {
      EXPECT_EQ(fit.directory, masks);
      EXPECT_EQ(fit.size, QSize(5, 3));
    } else {
      EXPECT_EQ(fit.directory, -1);
      EXPECT_EQ(fit.size, QSize());
    }
  }
}

// The sub-directories of the image's directory, each smaller than the one
// before, so that every one looked at is the new choice for a tiny target:
// the choice tells how far the search went. It stops after its budget of
// sub-directories; the main image is chosen when only the first is asked.
TEST(TiffDirectorySearch, SubDirectoriesAreSearchedWithinABudget) {
  for (int children : {1, 10, 11, 12, 30}) {
    SCOPED_TRACE(children);
    std::vector<TiffBuilder::Ifd> subs;
    for (int i = 0; i < children; ++i) subs.push_back(greyImage(uint32_t(60 - i), uint32_t(40 - i)));
    TiffBuilder b;
    b.addIfd().setImage(64, 48, 8, 1, 1, std::vector<uint8_t>(64 * 48, 1)).addChildren(330, subs);
    const std::vector<uint8_t> bytes = b.build();
    const int last = std::min(children, 11) - 1;  // the last sub-directory looked at
    const IFDData_fit fit = search(bytes, {1, 1});
    EXPECT_EQ(fit.directory, 0);
    EXPECT_EQ(fit.size, QSize(60 - last, 40 - last));
    EXPECT_NE(fit.subIFDOffset, 0u);
    EXPECT_EQ(fit.chainIndex, 0);
    const IFDData_fit first = search(bytes, {1, 1}, true);
    EXPECT_EQ(first.size, QSize(64, 48));
    EXPECT_EQ(first.subIFDOffset, 0u);
  }
}

// A sub-directory's own sub-directories are searched too, and the choice
// among them is the one a preview then decodes.
TEST(TiffDirectorySearch, ASubDirectoryOfASubDirectoryCanBeTheChoice) {
  TiffBuilder::Ifd child = greyImage(40, 30, 20);
  child.addChildren(330, {greyImage(12, 10, 200)});
  TiffBuilder b;
  b.addIfd().setImage(64, 48, 8, 1, 1, std::vector<uint8_t>(64 * 48, 1)).addChildren(330, {child});
  const std::vector<uint8_t> bytes = b.build();
  const struct {
    QSize target, chosen;
  } cases[] = {{{8, 8}, {12, 10}}, {{20, 20}, {40, 30}}, {{50, 40}, {64, 48}}};
  QTemporaryDir dir;
  const QString path = kmo::test::writeBytes(dir.filePath("n.tif"), bytes);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target.width());
    EXPECT_EQ(search(bytes, c.target).size, c.chosen);
    std::atomic<int> run{1};
    int orientation = -1;
    unaligned_data_t bitmap;
    quint32 out = 0;
    ASSERT_EQ(tiff2preview(path, run, orientation, c.target, bitmap, out, 1 << 20, kConv, 0), 0);
    EXPECT_EQ(QSize(bitmap.width, bitmap.height), c.chosen);
  }
}

}  // namespace

namespace tiff_directory_search_reads {

// A TIFF in memory behind a handle that counts the reads the library asks.
struct CountedFile {
  std::vector<uint8_t> bytes;
  toff_t at = 0;
  int reads = 0;
};

TIFF* openCounted(CountedFile& f) {
  return TIFFClientOpen(
      "counted", "rm", &f,
      [](thandle_t h, tdata_t to, tsize_t n) -> tsize_t {
        CountedFile& c = *static_cast<CountedFile*>(h);
        c.reads++;
        const toff_t left = c.at < c.bytes.size() ? c.bytes.size() - c.at : 0;
        const tsize_t got = tsize_t(std::min<toff_t>(toff_t(n), left));
        if (got > 0) std::memcpy(to, c.bytes.data() + c.at, size_t(got));
        c.at += toff_t(got);
        return got;
      },
      [](thandle_t, tdata_t, tsize_t) -> tsize_t { return -1; },
      [](thandle_t h, toff_t o, int whence) -> toff_t {
        CountedFile& c = *static_cast<CountedFile*>(h);
        c.at = whence == SEEK_SET ? o : whence == SEEK_CUR ? c.at + o : c.bytes.size() + o;
        return c.at;
      },
      [](thandle_t) { return 0; },
      [](thandle_t h) -> toff_t { return static_cast<CountedFile*>(h)->bytes.size(); },
      nullptr, nullptr);
}

// A directory that lists itself as its sub-directory is walked once, as a
// directory with one real sub-directory is: each read of a hostile
// directory may cost the library megabytes of strip tables.
TEST(TiffDirectorySearch, ASubDirectoryListingItselfIsReadOnce) {
  TiffBuilder looped, child;
  looped.addIfd().setImage(4, 4, 8, 1, 1, std::vector<uint8_t>(16, 7))
      .addRawEntry(330, TiffBuilder::LONG, 1, 8);
  TiffBuilder::Ifd small;
  small.setImage(2, 2, 8, 1, 1, std::vector<uint8_t>(4, 5));
  child.addIfd().setImage(4, 4, 8, 1, 1, std::vector<uint8_t>(16, 7)).addChildren(330, {small});
  int reads[2] = {0, 0};
  for (int k = 0; k < 2; k++) {
    CountedFile f{(k == 0 ? looped : child).build()};
    TIFF* tif = openCounted(f);
    ASSERT_TRUE(tif);
    TIFF_Format_Info_t format;
    f.reads = 0;
    const IFDData_fit fit = findGoodSubIFD(tif, QSize(1, 1), false, format, 0);
    TIFFClose(tif);
    EXPECT_EQ(fit.directory, 0);
    reads[k] = f.reads;
  }
  EXPECT_LE(reads[0], reads[1]) << reads[0] << " reads with the loop, " << reads[1] << " with a real one";
}

}  // namespace tiff_directory_search_reads
