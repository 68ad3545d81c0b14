#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/dng_host.h"
#include "tests/support/samples.h"

namespace {

using namespace corvid_dng;

// A host that describes one main directory at a given data offset and
// hands out a filled image of a given size; it counts every call.
struct FakeHost : dng_host {
  uint64_t raw_offset = 0;
  uint32_t width = 0, height = 0, planes = 1, compression = 7, bits = 16;
  bool gpr_fails = true;
  int calls = 0;
  dng_error_code fail_with = dng_error_none;  // raised when the image is read

  struct Negative : dng_negative {
    FakeHost* h;
    dng_image stage1, stage2, stage3;
    explicit Negative(FakeHost* host) : h(host) {}
    void Parse(dng_stream&, dng_info&) override { h->calls++; }
    void PostParse(dng_stream&, dng_info&) override { h->calls++; }
    void ReadStage1Image(dng_stream&, dng_info&) override { h->fill(stage1); }
    void BuildStage2Image() override { stage2 = stage1; }
    void BuildStage3Image(int) override { stage3 = stage2; }
    dng_image* Stage1Image() override { return &stage1; }
    dng_image* Stage2Image() override { return &stage2; }
    dng_image* Stage3Image() override { return &stage3; }
  };
  void fill(dng_image& img) {
    calls++;
    if (fail_with != dng_error_none) Throw_dng_error(fail_with);
    img.width = width, img.height = height, img.planes = planes, img.pixel_type = ttShort;
    img.pixels.assign((size_t)width * height * planes * 2, 0);
    unsigned short* p = reinterpret_cast<unsigned short*>(img.pixels.data());
    for (size_t i = 0; i < (size_t)width * height * planes; i++) p[i] = (unsigned short)(i * 3);
  }
  std::unique_ptr<dng_negative> Make_dng_negative() override {
    calls++;
    return std::make_unique<Negative>(this);
  }
  void ParseInfo(dng_info& info, dng_stream& stream) override {
    calls++;
    if (!stream.DoGetLength()) throw std::runtime_error("empty");
    dng_ifd d;
    d.width = width, d.length = height, d.samples_per_pixel = planes;
    d.bits_per_sample = bits, d.compression = compression;
    d.tile_offsets = {raw_offset};
    info.main = {d};
    info.main_index = 0;
    info.valid = true;
  }
  void PostParseInfo(dng_info&) override { calls++; }
  void ApplyOpcodeList(int, dng_negative&, dng_image&) override { calls++; }
  void ReadImage(const dng_ifd&, dng_stream&, dng_image& image) override { fill(image); }
  void GprReadImage(const dng_ifd&, dng_stream&, dng_image&) override {
    calls++;
    throw std::runtime_error("unsupported");
  }
};

std::string sample(const char* name) { return kmo::test::samplePath(name); }

// Opens the 6D sample with the host describing its raw directory.
void open_with_host(Corvid& c, FakeHost& host) {
  c.set_dng_host(&host);
  ASSERT_EQ(c.open_file(sample("dng/canon_eos_6d.dng").c_str()), 0);
  host.raw_offset = (uint64_t)c.unpacker_data.data_offset;
  host.width = c.imgdata.sizes.raw_width, host.height = c.imgdata.sizes.raw_height;
}

// What the library takes of an image the host read directly: its samples
// through the curve, one, three or four planes into
// their raw buffers with their pitch; an image of another size only with
// the option that allows it (and its sizes then), none of two planes or
// too few bytes; an image after the host's levels drops the file's own.
TEST(DngBridge, TheHostsImageIsTakenByPlanesTypeAndSize) {
  constexpr unsigned kOtherSize = 0x4000, kFailed = 0x04000000;
  struct Case {
    const char* name;
    uint32_t width, planes, type;
    size_t short_by;  // bytes missing from the pixels
    unsigned options;
    bool levels;
    int result;
    int attached;  // planes of the buffer set, 0: none
  } cases[] = {
      {"one plane", 6, 1, ttShort, 0, 0, false, 0, 1},
      {"three planes", 6, 3, ttShort, 0, 0, false, 0, 3},
      {"four planes", 6, 4, ttShort, 0, 0, false, 0, 4},
      {"two planes", 6, 2, ttShort, 0, 0, false, -1, 0},
      {"bytes through the curve", 6, 1, ttByte, 0, 0, false, 0, 1},
      {"pixels short of the image", 6, 1, ttShort, 1, 0, false, -1, 0},
      {"another width", 8, 1, ttShort, 0, 0, false, CORVID_DATA_ERROR, 0},
      {"another width, allowed", 8, 1, ttShort, 0, kOtherSize, false, 0, 1},
      {"after the host's levels", 6, 3, ttShort, 0, 0, true, 0, 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Corvid c;
    corvid_image_sizes_t& S = c.imgdata.sizes;
    S.raw_width = S.width = 6, S.raw_height = S.height = 4, S.left_margin = 2, S.top_margin = 1;
    c.imgdata.options.options = k.options;
    c.imgdata.identity.filters = 0x94949494;
    c.imgdata.color.maximum = 4095;
    c.imgdata.color.black = 64;
    for (unsigned v = 0; v < 0x10000; v++) c.imgdata.color.curve[v] = (unsigned short)(v * 3);
    c.dng_levels_applied = k.levels;
    dng_image image;
    image.width = k.width, image.height = 4, image.planes = k.planes, image.pixel_type = k.type;
    const size_t n = (size_t)k.width * 4 * k.planes, bytes = k.type == ttByte ? 1 : 2;
    image.pixels.resize(n * bytes - k.short_by);
    for (size_t i = 0; i < image.pixels.size(); i++) image.pixels[i] = (uint8_t)(i * 7 + 1);
    bool kept = false;
    EXPECT_EQ(c.take_dng_image(&image, true, &kept), k.result);
    EXPECT_FALSE(kept);
    EXPECT_EQ((c.imgdata.process_warnings & kFailed) != 0, k.result != 0);
    const corvid_raw_buffers_t& R = c.imgdata.raw;
    EXPECT_EQ(R.raw_image != nullptr, k.attached == 1);
    EXPECT_EQ(R.color3_image != nullptr, k.attached == 3);
    EXPECT_EQ(R.color4_image != nullptr, k.attached == 4);
    EXPECT_EQ(S.raw_width, k.result == 0 ? k.width : 6u);
    EXPECT_EQ(S.width, k.result == 0 ? k.width : 6u);
    EXPECT_EQ(S.left_margin, k.width != 6 && k.result == 0 ? 0 : 2);
    EXPECT_EQ(S.top_margin, k.width != 6 && k.result == 0 ? 0 : 1);
    EXPECT_EQ(c.imgdata.color.maximum, k.levels ? 0xFFFFu : 4095u);
    EXPECT_EQ(c.imgdata.color.black, k.levels ? 0u : 64u);
    EXPECT_EQ(c.imgdata.identity.filters, k.levels ? 0u : 0x94949494u);
    if (!k.attached) continue;
    EXPECT_EQ(S.raw_pitch, k.width * k.planes * 2);
    const unsigned short* out = R.raw_image ? R.raw_image : R.color3_image ? R.color3_image[0] : R.color4_image[0];
    for (size_t i : {(size_t)0, (size_t)5, n - 1}) {
      const unsigned stored = k.type == ttByte ? (unsigned)(uint8_t)(i * 7 + 1)
                                               : (unsigned)(uint8_t)(2 * i * 7 + 1) | (uint8_t)((2 * i + 1) * 7 + 1) << 8;
      EXPECT_EQ(out[i], (unsigned short)(stored * 3)) << i;  // through the curve
    }
  }
}

TEST(DngBridge, WithoutAHostTheLayerIsNeverTouched) {
  KMO_NEED_SAMPLES();
  FakeHost host;
  Corvid c;
  ASSERT_EQ(c.open_file(sample("dng/canon_eos_6d.dng").c_str()), 0);
  EXPECT_EQ(c.try_dngsdk(), -1);
  EXPECT_FALSE(c.valid_for_dngsdk());  // lossy: asks the host, and there is none
  ASSERT_EQ(c.unpack(), 0);
  EXPECT_EQ(c.imgdata.process_warnings & 0x20000u, 0u);
  EXPECT_EQ(host.calls, 0);
}

TEST(DngBridge, LossyTilesComeFromTheHostsStage2Image) {
  KMO_NEED_SAMPLES();
  FakeHost host;
  Corvid c;
  ASSERT_NO_FATAL_FAILURE(open_with_host(c, host));
  host.planes = 3, host.compression = 34892, host.bits = 8;
  ASSERT_EQ(c.unpack(), 0);
  EXPECT_TRUE(c.imgdata.process_warnings & 0x20000u);
  EXPECT_TRUE(c.imgdata.process_warnings & 0x80000u);  // stage 2 built
  ASSERT_NE(c.imgdata.raw.color3_image, nullptr);
  EXPECT_EQ(c.imgdata.raw.color3_image[1][0], 9);
  EXPECT_EQ(c.imgdata.sizes.raw_pitch, 3u * c.imgdata.sizes.raw_width * 2);
  EXPECT_EQ(c.imgdata.color.maximum, 0xFFFFu);
  EXPECT_EQ(c.imgdata.color.black, 0u);
  EXPECT_EQ(c.imgdata.identity.colors, 3);
}

TEST(DngBridge, ACancelFromTheHostEndsTheUnpackOtherErrorsLeaveItToTheLoader) {
  KMO_NEED_SAMPLES();
  for (dng_error_code code : {dng_error_user_canceled, dng_error_unknown}) {
    SCOPED_TRACE(code);
    FakeHost host;
    Corvid c;
    ASSERT_NO_FATAL_FAILURE(open_with_host(c, host));
    host.planes = 3, host.compression = 34892, host.bits = 8;
    host.fail_with = code;
    if (code == dng_error_user_canceled) {
      EXPECT_EQ(c.unpack(), CORVID_CANCELLED_BY_CALLBACK);
    } else {
      EXPECT_EQ(c.unpack(), 0);
      EXPECT_EQ(c.imgdata.process_warnings & 0x04020000u, 0x04000000u);  // host failed, loader decoded
    }
  }
}

TEST(DngBridge, AnImageOfAnotherSizeFailsAndTheLoaderTakesOver) {
  KMO_NEED_SAMPLES();
  FakeHost host;
  Corvid c;
  ASSERT_NO_FATAL_FAILURE(open_with_host(c, host));
  host.planes = 3, host.compression = 34892, host.bits = 8;
  c.imgdata.options.dng_sdk_flags = 0x10;
  // Direct read (not the lossy stage path): the host image is 2 columns short.
  c.load_raw = &Corvid::packed_dng_load_raw;
  host.width -= 2;
  EXPECT_EQ(c.try_dngsdk(), CORVID_DATA_ERROR);  // directory size differs
  EXPECT_TRUE(c.imgdata.process_warnings & 0x04000000u);
  c.load_raw = &Corvid::lossy_dng_load_raw;
  EXPECT_EQ(c.unpack(), 0);  // the host declines; the library's loader decodes
  EXPECT_EQ(c.imgdata.process_warnings & 0x20000u, 0u);
  EXPECT_NE(c.imgdata.raw.raw_alloc, nullptr);
}

TEST(DngBridge, ZeroCopyKeepsTheHostImageUntilRecycle) {
  KMO_NEED_SAMPLES();
  for (const bool zero_copy : {false, true}) {
    SCOPED_TRACE(zero_copy ? "zero copy" : "copy");
    FakeHost host;
    Corvid c;
    ASSERT_NO_FATAL_FAILURE(open_with_host(c, host));
    c.load_raw = &Corvid::packed_dng_load_raw;  // a direct read
    if (zero_copy) c.imgdata.options.options |= 0x80;
    ASSERT_EQ(c.try_dngsdk(), 0);
    ASSERT_NE(c.imgdata.raw.raw_image, nullptr);
    EXPECT_EQ(c.imgdata.raw.raw_image[5], 15);
    EXPECT_EQ(c.imgdata.raw.raw_alloc == nullptr, zero_copy);
    EXPECT_EQ(c.dngimage != nullptr, zero_copy);
    c.recycle();  // releases the kept image (checked under the sanitizers)
    EXPECT_EQ(c.dngimage, nullptr);
    EXPECT_EQ(c.dngnegative, nullptr);
  }
}

TEST(DngBridge, WhichFilesGoToTheHost) {
  struct Case {
    const char* make;
    int compression, bits, samples;
    unsigned filters, use;
    bool expect;
    int sample_format = 1;
    unsigned short fuji_width = 0;
  } cases[] = {
      {"Canon", 52546, 16, 1, 0x94949494, 0, true},       // JPEG XL
      {"GoPro", 9, 12, 1, 0x94949494, 0, true},           // VC-5
      {"Blackmagic", 7, 12, 1, 0x94949494, 0x10, false},  // never
      {"Canon", 7, 14, 1, 0x94949494, 0x27, false},       // Bayer, not in the use bits
      {"Fujifilm", 7, 14, 1, 9, 0x27, false},             // X-Trans without bit 8
      {"Fujifilm", 7, 14, 1, 9, 0x8, true},
      {"Canon", 7, 14, 2, 0x94949494, 0x10, false},       // two samples
      {"Canon", 8, 16, 1, 0x94949494, 0x4, true},         // Deflate
      {"Canon", 7, 14, 1, 0x94949494, 0x10, true},
      {"Canon", 7, 14, 1, 0x94949494, 0, false},
      {"Blackmagic", 7, 8, 1, 0x94949494, 0x10, true},    // eight bits of the lossless kind
      {"Canon", 7, 16, 1, 0x94949494, 0x1, true, 3},      // floating point
      {"Canon", 7, 16, 1, 0x94949494, 0x2, false, 3},
      {"Canon", 7, 16, 3, 0, 0x2, true},                  // linear
      {"Canon", 7, 16, 3, 0, 0x1, false},
      {"Canon", 7, 8, 1, 0x94949494, 0x20, true},         // eight bits
      {"Canon", 7, 10, 1, 0x94949494, 0x20, false},
      {"Canon", 8, 16, 1, 0x94949494, 0x10, true},
      {"Canon", 8, 16, 1, 0x94949494, 0x1, false},
      {"Fujifilm", 7, 14, 1, 0x94949494, 0x10, false, 1, 2048},  // rotated layout
  };
  for (const Case& k : cases) {
    Corvid c;
    c.imgdata.identity.dng_version = 0x1040000;
    strcpy(c.imgdata.identity.make, k.make);
    c.unpacker_data.compression = k.compression;
    c.unpacker_data.sample_bits = k.bits;
    c.unpacker_data.raw_samples = k.samples;
    c.imgdata.identity.filters = k.filters;
    c.imgdata.options.dng_sdk_flags = k.use;
    c.unpacker_data.raw_sample_format = k.sample_format;
    c.internal_output_params.fuji_width = k.fuji_width;
    c.load_raw = &Corvid::packed_dng_load_raw;
    EXPECT_EQ(c.valid_for_dngsdk(), k.expect)
        << k.make << " " << k.compression << " " << k.bits << " bits, use " << k.use << ", format " << k.sample_format;
  }
  Corvid plain;
  EXPECT_FALSE(plain.valid_for_dngsdk());  // not a DNG
}

TEST(DngBridge, Vc5DataEndsUnsupportedWithTheHostWarning) {
  KMO_NEED_SAMPLES();
  FakeHost host;
  Corvid c;
  c.set_dng_host(&host);
  ASSERT_EQ(c.open_file(sample("gopro/Hero8.GPR").c_str()), 0);
  EXPECT_STREQ(c.imgdata.identity.make, "GoPro");
  EXPECT_STREQ(c.imgdata.identity.model, "HERO8 Black");
  EXPECT_EQ(c.imgdata.sizes.raw_width, 4000);
  EXPECT_EQ(c.imgdata.sizes.raw_height, 3000);
  host.raw_offset = (uint64_t)c.unpacker_data.data_offset;
  host.width = 4000, host.height = 3000, host.compression = 9;
  EXPECT_TRUE(c.valid_for_dngsdk());
  EXPECT_EQ(c.try_dngsdk(), -1);
  EXPECT_TRUE(c.imgdata.process_warnings & 0x04000000u);
  EXPECT_EQ(c.unpack(), CORVID_FILE_UNSUPPORTED);
}

}  // namespace
