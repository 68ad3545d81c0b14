/*
 * Checks, byte for byte, the text sidecar that writeRPPSData leaves beside an image. Each test
 * fills an XMPData, selects fields through the mask and reads back the file named like the image
 * with .rpps appended. The cases run from a lone exposure line over the white balance lines to
 * merging with a sidecar already there and starting from a template.
 */
#include "xmp/rpps_write.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "tests/support/decode/file_bytes.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace xmp_rpps_write_test {

namespace {

// ASSERT needs a void function and leaves only this helper when it fails; the calling test runs
// on, already marked as failed.
void put(const QString& path, const QByteArray& data) { ASSERT_FALSE(kmo::test::writeBytes(path, data).isEmpty()); }

XMPData whiteBalance(std::vector<float> wb) {
  XMPData data;
  data.wbCoeffs = std::move(wb);
  return data;
}

TEST(RPPSSidecar, ExposureAloneMakesOneLine) {
  QTemporaryDir dir;
  XMPData data;
  data.exposure = 0.5f;
  writeRPPSData(dir.filePath("IMG_1.CR2"), data, XMPF_PROCESSING, QString(), false);
  EXPECT_EQ(kmo::test::readBytes(dir.filePath("IMG_1.CR2.rpps")), "exposure 0.5000000000\n");
}

TEST(RPPSSidecar, WhiteBalanceTable) {
  struct row_t {
    std::vector<float> wb;
    bool suppress;
    const char* expected;
  };
  // The ev values are base-2 logarithms of the coefficients: 2.0 gives 1, 1.5 gives 0.584963. A
  // second green of 1.01 gives 0.014355 and turns manualGreen2 on, unless suppressed. A red of
  // 0.005 yields 0 instead of a large negative value, and two coefficients are too few, so all
  // lines are zero.
  const row_t rows[] = {
      {{2.0f, 1.0f, 1.5f, 1.0f}, false,
       "evRed 1.000000\nevGreen 0.000000\nevBlue 0.584963\nevGreen2 0.000000\nuseCameraWB 0\nmanualGreen2 0\n"},
      {{2.0f, 1.0f, 1.5f, 1.01f}, false,
       "evRed 1.000000\nevGreen 0.000000\nevBlue 0.584963\nevGreen2 0.014355\nuseCameraWB 0\nmanualGreen2 1\n"},
      {{2.0f, 1.0f, 1.5f, 1.2f}, true,
       "evRed 1.000000\nevGreen 0.000000\nevBlue 0.584963\nevGreen2 0.0\nuseCameraWB 0\nmanualGreen2 0\n"},
      {{0.005f, 1.0f, 1.5f}, false,
       "evRed 0.000000\nevGreen 0.000000\nevBlue 0.584963\nevGreen2 0\nuseCameraWB 0\nmanualGreen2 0\n"},
      {{2.0f, 1.0f}, false, "evRed 0\nevGreen 0\nevBlue 0\nevGreen2 0\nuseCameraWB 0\nmanualGreen2 0\n"},
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.expected);
    // A new directory for each row, since a sidecar left by the row before would be merged into
    // this one.
    QTemporaryDir dir;
    XMPData data = whiteBalance(r.wb);
    writeRPPSData(dir.filePath("a.NEF"), data, XMPF_WB, QString(), r.suppress);
    EXPECT_EQ(kmo::test::readBytes(dir.filePath("a.NEF.rpps")).toStdString(), r.expected);
  }
}

TEST(RPPSSidecar, ForeignLinesKeepTheirOrderAndLatin1Bytes) {
  QTemporaryDir dir;
  const QString sidecar = dir.filePath("a.NEF.rpps");
  // A foreign Latin-1 line (e acute is 0xE9), a key alone, a blank line and
  // a line cut at a NUL byte.
  static const char kOld[] = "caf\xe9 cr\xe8me br\xfbl\xe9\nexposure 1.0\nlonely\n\nnote a b\0junk\n";
  // The explicit size keeps the bytes behind the embedded NUL and drops only the literal's own
  // terminator.
  put(sidecar, QByteArray(kOld, sizeof(kOld) - 1));
  const QString templ = dir.filePath("template.rpps");
  put(templ, "fromTemplate 1\n");
  XMPData data;
  data.exposure = -1.25f;
  // The sidecar exists, so the template's line must not appear in it. Exposure is replaced where
  // it stood, the lone key gains a trailing space, and the blank line and the text after the NUL
  // are gone.
  writeRPPSData(dir.filePath("a.NEF"), data, XMPF_PROCESSING, templ, false);
  EXPECT_EQ(kmo::test::readBytes(sidecar), QByteArray("caf\xe9 cr\xe8me br\xfbl\xe9\nexposure -1.2500000000\nlonely \nnote a b\n"));
  EXPECT_EQ(kmo::test::readBytes(templ), "fromTemplate 1\n");
}

TEST(RPPSSidecar, NewSidecarStartsFromTheTemplate) {
  QTemporaryDir dir;
  const QString templ = dir.filePath("template.rpps");
  put(templ, "sharpen 3\nexposure 0\n");
  XMPData data = whiteBalance({2.0f, 1.0f, 1.5f, 1.0f});
  // The mask holds white balance only, so the template's exposure line stays as it is and the new
  // lines follow the template's.
  writeRPPSData(dir.filePath("b.CR2"), data, XMPF_WB, templ, false);
  EXPECT_EQ(kmo::test::readBytes(dir.filePath("b.CR2.rpps")).toStdString(),
            "sharpen 3\nexposure 0\nevRed 1.000000\nevGreen 0.000000\nevBlue 0.584963\nevGreen2 0.000000\n"
            "useCameraWB 0\nmanualGreen2 0\n");
}

}  // namespace
}  // namespace xmp_rpps_write_test
