// kmo_probe thumbs run as a program on copies of real sample files: every
// cell gets its thumbnail, and the filmstrip centres the current file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "tests/support/samples.h"

namespace {

// Raw files with an embedded preview, JPEG, PNG and TIFF files.
const char* const kSamples[] = {
    "canon/canon-r6.cr3",        "canon/Canon-R6-pruned.CR3", "dng/canon_eos_6d.dng",   "nikon/sample.nef",
    "fujifilm/FujiFilm.raf",     "sony/sample.arw",           "leica/fixture-Leica-M10.dng",
    "jpeg/BlueSquare.jpg",       "jpeg/Canon_40D.jpg",        "jpeg/DSCN0010.jpg",      "jpeg/flower.jpg",
    "jpeg/Reagan.jpg",           "jpeg/portrait_6.jpg",       "jpeg/HMD_Nokia_8.3_5G.jpg",
    "png/exif.png",              "png/mode_16bit.png",
    "tiff/hopper_lzw.tif",       "tiff/hopper.iccprofile.tif", "tiff/ReaganLargeTiff.tiff", "tiff/rgb-3c-16b.tiff",
};

// Any failure gives a null string, which the tests catch by asserting that the report is not empty
// before they search it.
QString runProbe(const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(QStringLiteral(KMO_PROBE_PATH), arguments);
  if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    return QString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Returns the pattern's first captured group as a number, or -1 without a match. A line missing
// from the report therefore cannot pass for an expected 0 or 10.
int number(const QString& text, const QString& pattern) {
  const QRegularExpressionMatch m = QRegularExpression(pattern).match(text);
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// GoogleTest builds a new fixture object for each test, so each one works on its own temporary
// folder with new copies of the samples.
class ThumbsProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    KMO_NEED_SAMPLES();
    ASSERT_TRUE(dir.isValid());
    for (const char* sample : kSamples) {
      const QString source = QString::fromStdString(kmo::test::samplePath(sample));
      // The samples' subfolders are dropped here. QFile::copy does not overwrite, so two samples
      // with the same file name would fail this assertion.
      ASSERT_TRUE(QFile::copy(source, dir.filePath(QFileInfo(source).fileName()))) << sample;
    }
  }

  QTemporaryDir dir;
};

TEST_F(ThumbsProbe, GridShowsEveryFileWithItsThumbnail) {
  const QString out = dir.filePath("grid.png");
  const QString report = runProbe({"thumbs", dir.path(), "--grid", "--wait", "--out", out});
  ASSERT_FALSE(report.isEmpty());
  // The 20 is the number of entries in kSamples and must change with that list. With rows 0 to 19
  // all visible, the loading-picture count below covers every file.
  EXPECT_TRUE(report.contains("grid: 20 files, visible rows 0..19")) << report.toStdString();
  EXPECT_EQ(number(report, "cells showing the loading picture: (\\d+)"), 0) << report.toStdString();
  EXPECT_FALSE(QImage(out).isNull());
}

TEST_F(ThumbsProbe, StripCentresTheCurrentFile) {
  const QString out = dir.filePath("strip.png");
  const QString report = runProbe({"thumbs", dir.path(), "--strip", "--wait", "--out", out});
  ASSERT_FALSE(report.isEmpty());
  // Row 10 of 20 has ten files before it and nine after, so the strip is tested away from its
  // ends.
  EXPECT_EQ(number(report, "current row (\\d+)"), 10) << report.toStdString();
  // The pattern accepts a minus sign for the cell but not for the view, so a cell lying before the
  // view's origin is still read correctly.
  const int cell = number(report, "cell centre (-?\\d+)");
  const int view = number(report, "view centre (\\d+)");
  EXPECT_LE(std::abs(cell - view), 2) << report.toStdString();
  EXPECT_EQ(number(report, "cells showing the loading picture: (\\d+)"), 0) << report.toStdString();
  EXPECT_FALSE(QImage(out).isNull());
}

}  // namespace
