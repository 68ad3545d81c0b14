/*
 * Encodes synthetic NX1 strips, wraps them in a file and decodes them through CorvidData_wrapper.
 * The encoder also returns the raw samples it coded, which serve as the expected picture. The
 * calls follow the order open_qfile, unpack, recycle, and a broken strip or a cancel must come
 * back from unpack as an error code.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstring>

#include "decode/corvid_data_wrapper.h"
#include "tests/support/decode/file_bytes.h"
#include "tests/support/decode/nx1_encoder.h"

namespace {

using kmo::test::Nx1BlockChoice;
using kmo::test::Nx1Header;

int gradient(int plane, int line, int column) { return 300 + plane * 100 + (line + column) % 500; }

Nx1BlockChoice motionBlocks(int line, int column) {
  Nx1BlockChoice c;
  if (line >= 2) c.motion = (column / 8) % 7;
  return c;
}

TEST(SamsungNx1Loader, TheNx1LoaderDecodesTheStripIntoTheRawImage) {
  QTemporaryDir dir;
  Nx1Header h;
  h.width = 1296;
  h.height = 872;
  const kmo::test::Nx1Strip strip = kmo::test::encodeNx1(h, gradient, motionBlocks);
  const QString path = kmo::test::writeBytes(dir.filePath("nx1.srw"), kmo::test::nx1File(h, strip.bytes));

  CorvidData_wrapper w(0, nullptr, 0, nullptr, 1.0f, nullptr);
  ASSERT_EQ(w.open_qfile(path), 0);
  corvid_decoder_info_t info;
  ASSERT_EQ(w.get_decoder_info(&info), 0);
  EXPECT_STREQ(info.decoder_name, "samsung_nx1_load_raw()");
  EXPECT_EQ(info.decoder_flags, 0u);
  ASSERT_EQ(w.imgdata.sizes.raw_width, h.width);
  ASSERT_EQ(w.imgdata.sizes.raw_height, h.height);
  ASSERT_EQ(w.unpack(), 0);
  ASSERT_NE(w.imgdata.raw.raw_image, nullptr);
  // The size is doubled because samples are 16 bits wide; every sample must match.
  EXPECT_EQ(0, std::memcmp(w.imgdata.raw.raw_image, strip.raw.data(), strip.raw.size() * 2));

  EXPECT_EQ(w.get_decoder_info(nullptr), CORVID_UNSPECIFIED_ERROR);
  w.recycle();
  // After recycle there is no open file to describe, and the name from the earlier call is
  // cleared.
  EXPECT_EQ(w.get_decoder_info(&info), CORVID_OUT_OF_ORDER_CALL);
  EXPECT_EQ(info.decoder_name, nullptr);
}

TEST(SamsungNx1Loader, ABrokenStripOrACancelEndsWithTheLibrarysCodes) {
  QTemporaryDir dir;
  Nx1Header h;
  const kmo::test::Nx1Strip strip = kmo::test::encodeNx1(h, gradient, [](int line, int column) {
    Nx1BlockChoice c;
    if (line == 1 && column == 8) c.motion = 2;  // lines 0 and 1 must be flat
    return c;
  });
  const QString broken = kmo::test::writeBytes(dir.filePath("broken.srw"), kmo::test::nx1File(h, strip.bytes));
  CorvidData_wrapper w(0, nullptr, 0, nullptr, 1.0f, nullptr);
  ASSERT_EQ(w.open_qfile(broken), 0);
  EXPECT_EQ(w.unpack(), CORVID_DATA_ERROR);
  w.recycle();

  const kmo::test::Nx1Strip good = kmo::test::encodeNx1(h, gradient, motionBlocks);
  const QString fine = kmo::test::writeBytes(dir.filePath("fine.srw"), kmo::test::nx1File(h, good.bytes));
  ASSERT_EQ(w.open_qfile(fine), 0);
  // The request comes after opening, so it is unpack that has to notice it.
  w.setCancelFlag();
  EXPECT_EQ(w.unpack(), CORVID_CANCELLED_BY_CALLBACK);
}

}  // namespace
