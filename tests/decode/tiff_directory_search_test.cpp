#include <QTemporaryDir>
#include <gtest/gtest.h>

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

}  // namespace
