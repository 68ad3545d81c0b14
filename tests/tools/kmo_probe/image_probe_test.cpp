// kmo_probe image run as a program: a damaged TIFF goes through the image
// cache the program uses and ends with an error result, never an abort.
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/support/decode/file_bytes.h"
#include "tests/support/rawlib/tiff_builder.h"

namespace {

using kmo::test::TiffBuilder;

TEST(ImageProbe, AnOldStyleJpegTiffEndsWithAnErrorResult) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TiffBuilder bad;
  // Tag 259 (compression) set to 6 is TIFF's old-style JPEG, yet the strip holds 64 zero bytes and
  // no JPEG stream. The other tags describe an ordinary 1x1 image with one 8-bit sample.
  bad.addIfd()
      .add(256, TiffBuilder::LONG, {1})
      .add(257, TiffBuilder::LONG, {1})
      .add(258, TiffBuilder::SHORT, {8})
      .add(259, TiffBuilder::SHORT, {6})
      .add(262, TiffBuilder::SHORT, {1})
      .add(277, TiffBuilder::SHORT, {1})
      .add(278, TiffBuilder::LONG, {1})
      .setStrips({std::vector<uint8_t>(64, 0)});
  TiffBuilder good;
  // Two pixels by one row with three samples each need exactly the six values given.
  good.addIfd().setImage(2, 1, 8, 3, 2, {10, 20, 30, 40, 50, 60});
  const QString badPath = kmo::test::writeBytes(dir.filePath("old_jpeg.tif"), bad.build());
  const QString goodPath = kmo::test::writeBytes(dir.filePath("good.tif"), good.build());

  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(QStringLiteral(KMO_PROBE_PATH), {QStringLiteral("image"), badPath, goodPath});
  ASSERT_TRUE(process.waitForFinished(120000));
  // An exit code means something only after a normal exit, so a crash has to be ruled out before
  // the code is compared.
  ASSERT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 1);  // one file was not decoded
  const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  // One line is expected per file, in argument order. The count is asserted first because the
  // checks below index both lines.
  ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines[0].startsWith(badPath + ": ")) << lines[0].toStdString();
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" result 4"))) << lines[0].toStdString();
  // The good file comes second, so its result also shows that the run carried on after the bad
  // one.
  EXPECT_TRUE(lines[1].contains(QStringLiteral(" 2x1 "))) << lines[1].toStdString();
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" result 0"))) << lines[1].toStdString();
}

}  // namespace
