#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstring>

#include "decode/corvid_data_wrapper.h"
#include "tests/support/decode/file_bytes.h"
#include "tests/support/rawlib/tiff_builder.h"

namespace {

using kmo::test::TiffBuilder;

// A Samsung file whose raw directory names the NX1 compression.
std::vector<uint8_t> nx1File() {
  TiffBuilder tb(true);
  auto& ifd = tb.addIfd();
  ifd.addText(271, "SAMSUNG");
  ifd.addText(272, "NX1");
  ifd.add(254, TiffBuilder::LONG, {0});
  ifd.add(256, TiffBuilder::LONG, {6496});
  ifd.add(257, TiffBuilder::LONG, {4336});
  ifd.add(258, TiffBuilder::SHORT, {12});
  ifd.add(259, TiffBuilder::SHORT, {32773});
  ifd.add(262, TiffBuilder::SHORT, {32803});
  ifd.add(277, TiffBuilder::SHORT, {1});
  ifd.add(33421, TiffBuilder::SHORT, {2, 2});
  ifd.addBytes(33422, TiffBuilder::BYTE, {0, 1, 1, 2});
  ifd.setStrips({std::vector<uint8_t>(4096, 0)});
  ifd.add(0xA010, TiffBuilder::LONG, {8});
  return tb.build();
}

TEST(SamsungNx1Seam, TheNx1LoaderReplacesTheLibrarysAndIsNotImplemented) {
  QTemporaryDir dir;
  const QString path = kmo::test::writeBytes(dir.filePath("nx1.srw"), nx1File());

  CorvidData_wrapper w(0, nullptr, 0, nullptr, 1.0f, nullptr);
  ASSERT_EQ(w.open_qfile(path), 0);
  corvid_decoder_info_t info;
  ASSERT_EQ(w.get_decoder_info(&info), 0);
  EXPECT_STREQ(info.decoder_name, "samsung_nx1_load_raw()");
  EXPECT_EQ(info.decoder_flags, 0u);
  EXPECT_EQ(w.unpack(), CORVID_NOT_IMPLEMENTED);
  EXPECT_EQ(w.get_decoder_info(nullptr), CORVID_UNSPECIFIED_ERROR);
  w.recycle();
  EXPECT_EQ(w.get_decoder_info(&info), CORVID_OUT_OF_ORDER_CALL);
  EXPECT_EQ(info.decoder_name, nullptr);
}

}  // namespace
