#include <gtest/gtest.h>
#include <jxl/encode.h>

#include <memory>
#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/dng_host_tiles.h"
#include "tests/support/rawlib/tiff_builder.h"
#include "tests/support/samples.h"

namespace {

using kmo::test::TiffBuilder;

// A lossless one-channel 16-bit JPEG XL codestream of w x h samples.
std::vector<uint8_t> encode_jxl(const std::vector<uint16_t>& px, uint32_t w, uint32_t h) {
  std::unique_ptr<JxlEncoder, void (*)(JxlEncoder*)> enc(JxlEncoderCreate(nullptr),
                                                         JxlEncoderDestroy);
  JxlBasicInfo info;
  JxlEncoderInitBasicInfo(&info);
  info.xsize = w, info.ysize = h, info.bits_per_sample = 16, info.num_color_channels = 1;
  info.uses_original_profile = JXL_TRUE;
  EXPECT_EQ(JxlEncoderSetBasicInfo(enc.get(), &info), JXL_ENC_SUCCESS);
  JxlColorEncoding colour;
  JxlColorEncodingSetToLinearSRGB(&colour, JXL_TRUE);
  JxlEncoderSetColorEncoding(enc.get(), &colour);
  JxlEncoderFrameSettings* frame = JxlEncoderFrameSettingsCreate(enc.get(), nullptr);
  JxlEncoderSetFrameLossless(frame, JXL_TRUE);
  const JxlPixelFormat format = {1, JXL_TYPE_UINT16, JXL_NATIVE_ENDIAN, 0};
  EXPECT_EQ(JxlEncoderAddImageFrame(frame, &format, px.data(), px.size() * 2), JXL_ENC_SUCCESS);
  JxlEncoderCloseInput(enc.get());
  std::vector<uint8_t> out(4096);
  uint8_t* next = out.data();
  size_t avail = out.size();
  for (;;) {
    const JxlEncoderStatus st = JxlEncoderProcessOutput(enc.get(), &next, &avail);
    if (st != JXL_ENC_NEED_MORE_OUTPUT) {
      EXPECT_EQ(st, JXL_ENC_SUCCESS);
      break;
    }
    const size_t used = next - out.data();
    out.resize(out.size() * 2);
    next = out.data() + used;
    avail = out.size() - used;
  }
  out.resize(next - out.data());
  return out;
}

std::vector<uint8_t> jxl_dng(const std::vector<uint16_t>& px, uint32_t w, uint32_t h,
                             uint32_t tw = 0, uint32_t th = 0) {
  TiffBuilder b;
  TiffBuilder::Ifd& ifd = b.addIfd();
  ifd.add(254, TiffBuilder::LONG, {0})
      .add(256, TiffBuilder::LONG, {w})
      .add(257, TiffBuilder::LONG, {h})
      .add(258, TiffBuilder::SHORT, {16})
      .add(259, TiffBuilder::SHORT, {52546})
      .add(262, TiffBuilder::SHORT, {32803})
      .addText(271, "Canon")
      .addText(272, "EOS 6D")
      .add(277, TiffBuilder::SHORT, {1})
      .add(33421, TiffBuilder::SHORT, {2, 2})
      .addBytes(33422, TiffBuilder::BYTE, {0, 1, 1, 2})
      .addBytes(50706, TiffBuilder::BYTE, {1, 7, 0, 0})
      .add(50717, TiffBuilder::LONG, {65535})
      .setTiles(tw ? tw : w, th ? th : h, {encode_jxl(px, w, h)});
  return b.build();
}

TEST(DngHost, JpegXlTilesDecodeToTheRawBuffer) {
  const uint32_t w = 64, h = 32;
  std::vector<uint16_t> px(w * h);
  for (size_t i = 0; i < px.size(); i++) px[i] = (uint16_t)(i * 31);
  const std::vector<uint8_t> file = jxl_dng(px, w, h);
  corvid_dng::corvid_host host;
  Corvid c;
  c.set_dng_host(&host);
  ASSERT_EQ(c.open_buffer(file.data(), file.size()), 0);
  ASSERT_EQ(c.imgdata.sizes.raw_width, w);
  ASSERT_EQ(c.unpack(), 0);
  EXPECT_TRUE(c.imgdata.process_warnings & 0x20000u);
  ASSERT_NE(c.imgdata.raw.raw_image, nullptr);
  for (size_t i = 0; i < px.size(); i += 37) EXPECT_EQ(c.imgdata.raw.raw_image[i], px[i]) << i;

  Corvid none;  // without a host the loader placeholder refuses the data
  ASSERT_EQ(none.open_buffer(file.data(), file.size()), 0);
  EXPECT_EQ(none.unpack(), CORVID_FILE_UNSUPPORTED);
}

TEST(DngHost, OversizedOrCutTilesFailWithoutHarm) {
  const uint32_t w = 64, h = 32;
  std::vector<uint16_t> px(w * h, 1000);
  corvid_dng::corvid_host host;
  {
    // The tile decodes to 64 x 32 where the directory says 32 x 16.
    const std::vector<uint8_t> file = jxl_dng(px, w, h, 32, 16);
    Corvid c;
    c.set_dng_host(&host);
    ASSERT_EQ(c.open_buffer(file.data(), file.size()), 0);
    EXPECT_EQ(c.try_dngsdk(), -1);
    EXPECT_TRUE(c.imgdata.process_warnings & 0x04000000u);
  }
  const std::vector<uint8_t> whole = jxl_dng(px, w, h);
  for (size_t cut : {whole.size() / 2, whole.size() - 40, whole.size() - 1}) {
    std::vector<uint8_t> file(whole.begin(), whole.begin() + cut);
    Corvid c;
    c.set_dng_host(&host);
    if (c.open_buffer(file.data(), file.size()) != 0) continue;
    const int rc = c.unpack();  // a cut tile must end in a code, never a crash
    EXPECT_EQ(c.imgdata.process_warnings & 0x20000u, rc == 0 ? 0x20000u : 0u) << cut;
  }
}

TEST(DngHost, LossyTilesOfASampleAndVc5) {
  KMO_NEED_SAMPLES();
  corvid_dng::corvid_host host;
  Corvid c;
  c.set_dng_host(&host);
  ASSERT_EQ(c.open_file(kmo::test::samplePath("dng/canon_eos_6d.dng").c_str()), 0);
  const unsigned rw = c.imgdata.sizes.raw_width, rh = c.imgdata.sizes.raw_height;
  ASSERT_EQ(c.unpack(), 0);
  EXPECT_TRUE(c.imgdata.process_warnings & 0x20000u);
  ASSERT_NE(c.imgdata.raw.color3_image, nullptr);
  EXPECT_EQ(c.imgdata.sizes.raw_width, rw);
  EXPECT_EQ(c.imgdata.sizes.raw_height, rh);
  EXPECT_EQ(c.imgdata.sizes.raw_pitch, rw * 6);

  Corvid g;
  g.set_dng_host(&host);
  ASSERT_EQ(g.open_file(kmo::test::samplePath("gopro/Hero8.GPR").c_str()), 0);
  EXPECT_EQ(g.try_dngsdk(), -1);
  EXPECT_TRUE(g.imgdata.process_warnings & 0x04000000u);
  EXPECT_EQ(g.unpack(), CORVID_FILE_UNSUPPORTED);
}

}  // namespace
