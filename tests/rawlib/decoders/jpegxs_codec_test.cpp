// The codec this build carries when no JPEG XS decoder is linked: its
// records keep what they are set to (null records refused), its sizes come
// from its geometry, and every decode answers that no decoder is available.
#include "rawlib/decoders/jpegxs_codec.h"

#include <gtest/gtest.h>

namespace {

// One set of records is carried through the whole test, so later checks rest on what earlier steps
// stored, and each record stays alive until the releases at the end.
TEST(JpegXsCodec, TheBuiltInCodecKeepsItsSettingsAndDecodesNothing) {
  jpegxs_codec k;
  ipxcpucodec_ctx_options* o = k.init_ctx_options();
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(k.get_max_width(o), 0u);
  EXPECT_EQ(k.get_max_height(o), 0u);
  EXPECT_EQ(o->thread_count, 1);
  EXPECT_EQ(k.set_max_dimensions(o, 6048, 4032), IPXCPUCODEC_OK);
  EXPECT_EQ(k.get_max_width(o), 6048u);
  EXPECT_EQ(k.get_max_height(o), 4032u);
  // A null record gives a width and height of 0, the same as a fresh record, so only the setter's
  // result tells the two apart.
  EXPECT_EQ(k.set_max_dimensions(nullptr, 1, 1), IPXCPUCODEC_ERROR);
  EXPECT_EQ(k.get_max_width(nullptr), 0u);
  EXPECT_EQ(k.get_max_height(nullptr), 0u);
  // The counts run in order on the same options record, and the check after the loop needs 8 to be
  // the last one accepted. The count of 4 would be in range, so its error comes from the null
  // record alone.
  const struct {
    bool options;
    int count;
    int result;
  } threads[] = {{true, 0, IPXCPUCODEC_ERROR}, {true, 1, IPXCPUCODEC_OK}, {true, -1, IPXCPUCODEC_ERROR},
                 {false, 4, IPXCPUCODEC_ERROR}, {true, 8, IPXCPUCODEC_OK}};
  for (const auto& t : threads) EXPECT_EQ(k.set_thread_count(t.options ? o : nullptr, t.count), t.result) << t.count;
  EXPECT_EQ(o->thread_count, 8);  // the last count taken

  EXPECT_EQ(k.init_decoder(nullptr), nullptr);
  ipxcpucodec_decoder* d = k.init_decoder(o);
  ASSERT_NE(d, nullptr);
  // The decoder holds the caller's options by pointer, not a copy, so they have to outlive it.
  EXPECT_EQ(d->options, o);

  ipxcpucodec_image_geometry* g = k.init_image_geometry();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(k.get_image_width(g), 0u);
  EXPECT_EQ(k.get_image_height(g), 0u);
  ipxcpucodec_image_format_cfg* cfg = k.init_image_format_cfg();
  ASSERT_NE(cfg, nullptr);
  EXPECT_EQ(cfg->format, 0);
  EXPECT_EQ(k.set_format(cfg, 3), IPXCPUCODEC_OK);
  EXPECT_EQ(cfg->format, 3);
  EXPECT_EQ(k.set_format(nullptr, 3), IPXCPUCODEC_ERROR);
  // Two bytes a photosite, none for a size past 32 bits or no geometry.
  const struct {
    // 3 x 5 x 2 is 30. 0x8000 x 0xFFFF x 2 is 0xFFFF0000, which still fits 32 bits, while 0x10000
    // x 0x8000 x 2 is exactly 2^32 and gives 0 instead of a wrapped size.
    uint32_t w, h, bytes;
  } sizes[] = {{3, 5, 30}, {0x8000, 0xFFFF, 0xFFFF0000u}, {0x10000, 0x8000, 0}, {0, 7, 0}};
  for (const auto& s : sizes) {
    g->width = s.w;
    g->height = s.h;
    EXPECT_EQ(k.get_image_width(g), s.w);
    EXPECT_EQ(k.get_image_height(g), s.h);
    EXPECT_EQ(k.get_uncompressed_buffer_size(g, cfg), s.bytes) << s.w << "x" << s.h;
  }
  EXPECT_EQ(k.get_uncompressed_buffer_size(nullptr, cfg), 0u);
  EXPECT_EQ(k.get_image_width(nullptr), 0u);
  EXPECT_EQ(k.get_image_height(nullptr), 0u);

  ipxcpucodec_decode_options* dopt = k.init_decode_options();
  ASSERT_NE(dopt, nullptr);
  EXPECT_EQ(dopt->proxy_x, 0);
  EXPECT_EQ(dopt->proxy_y, 0);
  EXPECT_EQ(k.dec_set_proxy(dopt, 2, 4), IPXCPUCODEC_OK);
  EXPECT_EQ(dopt->proxy_x, 2);
  EXPECT_EQ(dopt->proxy_y, 4);
  EXPECT_EQ(k.dec_set_proxy(nullptr, 1, 1), IPXCPUCODEC_ERROR);

  const unsigned char data[16] = {0xFF, 0x10};
  unsigned short out[4] = {};
  // Every argument from here on is a real record or buffer, so the answer cannot be mistaken for
  // the refusal of a null.
  EXPECT_EQ(k.dec_probe2(d, sizeof data, data, g), IPXCPUCODEC_CODEC_NOT_AVAILABLE);
  EXPECT_EQ(k.dec_validate_output_config(d, cfg, dopt, g, g), IPXCPUCODEC_CODEC_NOT_AVAILABLE);
  EXPECT_EQ(k.decode(d, dopt, cfg, sizeof data, data, sizeof out, out), IPXCPUCODEC_CODEC_NOT_AVAILABLE);

  // The decoder goes before the options it points to.
  k.release_decode_options(dopt);
  k.release_image_format_cfg(cfg);
  k.release_image_geometry(g);
  k.release_decoder(d);
  k.release_ctx_options(o);
}

}  // namespace
