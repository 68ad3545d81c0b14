/*
 * Checks how Corvid hands a DNG to an attached dng_host and what it makes of the answer, using
 * fake hosts with predictable pixels. Some tests open sample files and run the whole unpack;
 * others fill in a bare Corvid by hand to run one step alone: the decision to ask the host, the
 * parse, the choice of a direct or staged image, or the move of its samples into the raw buffers.
 * Outcomes are read from the return code, the process_warnings bits and the raw buffers together.
 * The fakes read their fields when called, so a test may change them after opening the file.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/dng_host.h"
#include "tests/support/samples.h"

namespace {

using namespace corvid_dng;

// A host that describes one main directory at a given data offset and
// hands out a filled image of a given size; it counts every call.
struct FakeHost : dng_host {
  // ParseInfo reports this as the directory's only tile offset. It has to equal the file's
  // unpacker_data.data_offset, or the library does not recognise the directory as the raw one.
  uint64_t raw_offset = 0;
  uint32_t width = 0, height = 0, planes = 1, compression = 7, bits = 16;
  bool gpr_fails = true;
  int calls = 0;
  dng_error_code fail_with = dng_error_none;  // raised when the image is read
  std::vector<int> lists;                     // the opcode lists applied, in order
  std::string parse;                          // the parse steps called, in order
  const dng_image* listed = nullptr;          // the image the last list was applied to
  // Stays at its default shape unless ReadImage runs, so a width of 0 here proves that no
  // directory was read directly.
  dng_image asked;                            // the direct image as ReadImage was handed it

  struct Negative : dng_negative {
    // Not owned: the FakeHost has to outlive each Negative that it makes, because the parse and
    // read calls write to its counters.
    FakeHost* h;
    // Owned by the negative. The stage getters return pointers to these members, so such a pointer
    // is good only while the negative lives.
    dng_image stage1, stage2, stage3;
    explicit Negative(FakeHost* host) : h(host) {}
    void Parse(dng_stream&, dng_info&) override {
      h->calls++;
      h->parse += "negative ";
    }
    void PostParse(dng_stream&, dng_info&) override {
      h->calls++;
      h->parse += "after-negative ";
    }
    void ReadStage1Image(dng_stream&, dng_info&) override { h->fill(stage1); }
    // Each stage is a plain copy of the one before, so a value seen in stage 2 or 3 is the one
    // fill wrote to stage 1. Reading stage 1 has to come first, or the copies are empty.
    void BuildStage2Image() override { stage2 = stage1; }
    void BuildStage3Image(int) override { stage3 = stage2; }
    dng_image* Stage1Image() override { return &stage1; }
    dng_image* Stage2Image() override { return &stage2; }
    dng_image* Stage3Image() override { return &stage3; }
  };
  // Shared by the direct read and the stage 1 read. The shape comes from the host's fields and not
  // from the directory or the image passed in, which lets a test return a size that differs from
  // the file's.
  void fill(dng_image& img) {
    calls++;
    // Raised after the call is counted and before the image is touched, so a failed read leaves
    // the image as the caller prepared it.
    if (fail_with != dng_error_none) Throw_dng_error(fail_with);
    img.width = width, img.height = height, img.planes = planes, img.pixel_type = ttShort;
    img.pixels.assign((size_t)width * height * planes * 2, 0);
    unsigned short* p = reinterpret_cast<unsigned short*>(img.pixels.data());
    // Sample i holds 3 * i modulo 65536, counted across interleaved planes: sample 5 is 15, sample
    // 21845 is 65535 and sample 21846 wraps to 2. The tests below derive their expected pixels
    // from this.
    for (size_t i = 0; i < (size_t)width * height * planes; i++) p[i] = (unsigned short)(i * 3);
  }
  std::unique_ptr<dng_negative> Make_dng_negative() override {
    calls++;
    parse += "make ";
    return std::make_unique<Negative>(this);
  }
  void ParseInfo(dng_info& info, dng_stream& stream) override {
    calls++;
    // An exception here stands for a host that cannot parse the data. It is thrown before info is
    // written, so no half-filled directory list comes back.
    if (!stream.DoGetLength()) throw std::runtime_error("empty");
    dng_ifd d;
    d.width = width, d.length = height, d.samples_per_pixel = planes;
    d.bits_per_sample = bits, d.compression = compression;
    // A single offset is one of the ways the library matches a directory to the raw data, so the
    // list must keep exactly one entry here.
    d.tile_offsets = {raw_offset};
    info.main = {d};
    info.main_index = 0;
    info.valid = true;
  }
  void PostParseInfo(dng_info&) override {
    calls++;
    parse += "after-info ";
  }
  void ApplyOpcodeList(int list, dng_negative&, dng_image& image) override {
    calls++;
    lists.push_back(list);
    // Kept only to compare addresses; it dangles once the negative that owns the image is gone.
    listed = &image;
  }
  void ReadImage(const dng_ifd&, dng_stream&, dng_image& image) override {
    // The requested shape has to be saved before fill runs, since fill overwrites all four fields
    // with the host's own shape and ttShort.
    asked.width = image.width, asked.height = image.height, asked.planes = image.planes;
    asked.pixel_type = image.pixel_type;
    fill(image);
  }
  // Leaves the image untouched and throws, so whatever shape the image has afterwards was set by
  // the library before the call.
  void GprReadImage(const dng_ifd&, dng_stream&, dng_image&) override {
    calls++;
    throw std::runtime_error("unsupported");
  }
};

std::string sample(const char* name) { return kmo::test::samplePath(name); }

// Opens the 6D sample with the host describing its raw directory.
void open_with_host(Corvid& c, FakeHost& host) {
  // The ASSERT in this helper returns from the helper only. Callers wrap it in
  // ASSERT_NO_FATAL_FAILURE, otherwise a test would go on with a file that did not open.
  c.set_dng_host(&host);
  ASSERT_EQ(c.open_file(sample("dng/canon_eos_6d.dng").c_str()), 0);
  // The offset and sizes are known only once the file is open, so the host is given them
  // afterwards. Copying them makes the described directory match the file until a test alters one
  // of them on purpose.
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
    // With 1, a 6 x 4 image of shorts has 47 bytes instead of 48, which is enough for it to be
    // refused.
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
    // The margins start at nonzero values so that the test can see them reset to 0 when an image
    // of another size is accepted.
    S.raw_width = S.width = 6, S.raw_height = S.height = 4, S.left_margin = 2, S.top_margin = 1;
    c.imgdata.options.options = k.options;
    c.imgdata.identity.filters = 0x94949494;
    c.imgdata.color.maximum = 4095;
    c.imgdata.color.black = 64;
    // Values wrap at 16 bits. The curve is far from linear, so a sample that skipped it would show
    // up in the comparison at the end of the loop.
    for (unsigned v = 0; v < 0x10000; v++) c.imgdata.color.curve[v] = (unsigned short)(v * 3);
    // Set by hand because choose_dng_image, which decides this flag in a real decode, is not run
    // here.
    c.dng_levels_applied = k.levels;
    dng_image image;
    image.width = k.width, image.height = 4, image.planes = k.planes, image.pixel_type = k.type;
    // n counts samples over all planes, for example 6 * 4 * 3 = 72 for three planes, and bytes is
    // the size of one sample.
    const size_t n = (size_t)k.width * 4 * k.planes, bytes = k.type == ttByte ? 1 : 2;
    image.pixels.resize(n * bytes - k.short_by);
    for (size_t i = 0; i < image.pixels.size(); i++) image.pixels[i] = (uint8_t)(i * 7 + 1);
    bool kept = false;
    EXPECT_EQ(c.take_dng_image(&image, true, &kept), k.result);
    EXPECT_FALSE(kept);
    // The warning goes with both kinds of failure, -1 as well as CORVID_DATA_ERROR, and is absent
    // on success.
    EXPECT_EQ((c.imgdata.process_warnings & kFailed) != 0, k.result != 0);
    const corvid_raw_buffers_t& R = c.imgdata.raw;
    EXPECT_EQ(R.raw_image != nullptr, k.attached == 1);
    EXPECT_EQ(R.color3_image != nullptr, k.attached == 3);
    EXPECT_EQ(R.color4_image != nullptr, k.attached == 4);
    // A refused image must leave the file's sizes alone, since the library's own loader may still
    // have to use them. An accepted one of width 8 replaces both widths and clears the margins.
    EXPECT_EQ(S.raw_width, k.result == 0 ? k.width : 6u);
    EXPECT_EQ(S.width, k.result == 0 ? k.width : 6u);
    EXPECT_EQ(S.left_margin, k.width != 6 && k.result == 0 ? 0 : 2);
    EXPECT_EQ(S.top_margin, k.width != 6 && k.result == 0 ? 0 : 1);
    // Once the host has applied its levels, the samples span the full 16 bits: the file's maximum,
    // black level and filter pattern no longer describe them and are replaced. The curve is still
    // applied, as the pixel check below holds for that case too.
    EXPECT_EQ(c.imgdata.color.maximum, k.levels ? 0xFFFFu : 4095u);
    EXPECT_EQ(c.imgdata.color.black, k.levels ? 0u : 64u);
    EXPECT_EQ(c.imgdata.identity.filters, k.levels ? 0u : 0x94949494u);
    if (!k.attached) continue;
    // The pitch is in bytes of the stored 16-bit samples, also when the host's image had one byte
    // each: 6 * 3 * 2 = 36 for three planes.
    EXPECT_EQ(S.raw_pitch, k.width * k.planes * 2);
    // The three- and four-plane buffers are arrays of interleaved pixels, so a pointer to the
    // first pixel's samples can be indexed as one flat run.
    const unsigned short* out = R.raw_image ? R.raw_image : R.color3_image ? R.color3_image[0] : R.color4_image[0];
    for (size_t i : {(size_t)0, (size_t)5, n - 1}) {
      // Rebuilds the sample from the byte pattern. Sample 0 of the shorts is made of bytes 1 and
      // 8, low byte first, giving 2049, and the curve turns it into 6147. Sample 5 of the bytes is
      // 36 and becomes 108.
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
  // Without a host the decode gives up with -1, and the unpack below still succeeds through the
  // library's own loader.
  EXPECT_EQ(c.try_dngsdk(), -1);
  EXPECT_FALSE(c.valid_for_dngsdk());  // lossy: asks the host, and there is none
  ASSERT_EQ(c.unpack(), 0);
  // This bit marks a decode done by the host, as the next test shows by finding it set.
  EXPECT_EQ(c.imgdata.process_warnings & 0x20000u, 0u);
  EXPECT_EQ(host.calls, 0);
}

TEST(DngBridge, LossyTilesComeFromTheHostsStage2Image) {
  KMO_NEED_SAMPLES();
  FakeHost host;
  Corvid c;
  ASSERT_NO_FATAL_FAILURE(open_with_host(c, host));
  // Three samples of eight bits read by the lossy loader are what lead to the stage 2 image even
  // with no option set; one sample or sixteen bits would be read directly.
  host.planes = 3, host.compression = 34892, host.bits = 8;
  ASSERT_EQ(c.unpack(), 0);
  EXPECT_TRUE(c.imgdata.process_warnings & 0x20000u);
  EXPECT_TRUE(c.imgdata.process_warnings & 0x80000u);  // stage 2 built
  ASSERT_NE(c.imgdata.raw.color3_image, nullptr);
  // Pixel 1, plane 0 is interleaved sample 3, which fill set to 3 * 3 = 9.
  EXPECT_EQ(c.imgdata.raw.color3_image[1][0], 9);
  EXPECT_EQ(c.imgdata.sizes.raw_pitch, 3u * c.imgdata.sizes.raw_width * 2);
  // The stage 2 path counts as having the host's levels applied, so the file's own maximum and
  // black are replaced here as well.
  EXPECT_EQ(c.imgdata.color.maximum, 0xFFFFu);
  EXPECT_EQ(c.imgdata.color.black, 0u);
  EXPECT_EQ(c.imgdata.identity.colors, 3);
}

TEST(DngBridge, ACancelFromTheHostEndsTheUnpackOtherErrorsLeaveItToTheLoader) {
  KMO_NEED_SAMPLES();
  // Both errors are raised at the same point, the stage 1 read, so the different outcomes depend
  // on the code alone. A cancel has to stop the unpack, because falling back would go on decoding
  // a file the user gave up on.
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
      // One comparison tests two bits: 0x04000000, the host's failure, must be set and 0x20000,
      // the host's decode, must be clear.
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
  // Lets the host be asked for ordinary files; the host is then called directly through
  // try_dngsdk.
  c.imgdata.options.dng_sdk_flags = 0x10;
  // Direct read (not the lossy stage path): the host image is 2 columns short.
  c.load_raw = &Corvid::packed_dng_load_raw;
  // Changed after the open, so only the host's directory is narrower. Its offset still matches,
  // which makes the size check the one that fails.
  host.width -= 2;
  EXPECT_EQ(c.try_dngsdk(), CORVID_DATA_ERROR);  // directory size differs
  EXPECT_TRUE(c.imgdata.process_warnings & 0x04000000u);
  // The loader has to be put back before the unpack, since it is the one that decodes this file
  // once the host is passed over. The same object is used on purpose: a failed host decode must
  // not spoil the later unpack.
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
    // This option lets the raw buffer point straight into the host's pixels, which also needs a
    // direct read of shorts and a linear curve.
    if (zero_copy) c.imgdata.options.options |= 0x80;
    ASSERT_EQ(c.try_dngsdk(), 0);
    ASSERT_NE(c.imgdata.raw.raw_image, nullptr);
    EXPECT_EQ(c.imgdata.raw.raw_image[5], 15);
    // raw_alloc is memory the library allocated itself. In the zero-copy case it stays null and
    // dngimage holds the pixels instead, so raw_image is valid only as long as dngimage is kept.
    EXPECT_EQ(c.imgdata.raw.raw_alloc == nullptr, zero_copy);
    EXPECT_EQ(c.dngimage != nullptr, zero_copy);
    // After this call raw_image must not be used in the zero-copy case, because the pixels behind
    // it went with the host's image.
    c.recycle();  // releases the kept image (checked under the sanitizers)
    EXPECT_EQ(c.dngimage, nullptr);
    EXPECT_EQ(c.dngnegative, nullptr);
  }
}

TEST(DngBridge, WhichFilesGoToTheHost) {
  struct Case {
    const char* make;
    int compression, bits, samples;
    // use is the set of dng_sdk_flags bits that admit kinds of files. By the rows below, 0x1
    // admits floating point, 0x2 linear, 0x4 Deflate, 0x8 X-Trans, 0x20 eight bits and 0x10 the
    // other kinds. So 0x27 is 0x20 + 0x4 + 0x2 + 0x1 and leaves out both Bayer and X-Trans. The
    // first two rows pass with no bit set at all.
    unsigned filters, use;
    bool expect;
    // These two have defaults so that only the rows about sample format or the rotated layout need
    // to name them.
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
    // A nonzero version is what marks the file as a DNG; the default Corvid at the end of the test
    // is turned down for lacking it.
    c.imgdata.identity.dng_version = 0x1040000;
    strcpy(c.imgdata.identity.make, k.make);
    c.unpacker_data.compression = k.compression;
    c.unpacker_data.sample_bits = k.bits;
    c.unpacker_data.raw_samples = k.samples;
    c.imgdata.identity.filters = k.filters;
    c.imgdata.options.dng_sdk_flags = k.use;
    c.unpacker_data.raw_sample_format = k.sample_format;
    c.internal_output_params.fuji_width = k.fuji_width;
    // With a loader other than the lossy one, the answer depends on these fields alone and no host
    // has to be attached.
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
  // The helper above opens another sample, so this test repeats its steps: attach the host, open
  // the file, then copy the offset.
  c.set_dng_host(&host);
  ASSERT_EQ(c.open_file(sample("gopro/Hero8.GPR").c_str()), 0);
  EXPECT_STREQ(c.imgdata.identity.make, "GoPro");
  EXPECT_STREQ(c.imgdata.identity.model, "HERO8 Black");
  EXPECT_EQ(c.imgdata.sizes.raw_width, 4000);
  EXPECT_EQ(c.imgdata.sizes.raw_height, 3000);
  host.raw_offset = (uint64_t)c.unpacker_data.data_offset;
  host.width = 4000, host.height = 3000, host.compression = 9;
  EXPECT_TRUE(c.valid_for_dngsdk());
  // The fake's VC-5 reader throws, and try_dngsdk turns that into -1 and a warning rather than
  // letting the exception out.
  EXPECT_EQ(c.try_dngsdk(), -1);
  EXPECT_TRUE(c.imgdata.process_warnings & 0x04000000u);
  // The lossy files above fall back to a loader of the library; for this one nothing is left to
  // decode it, so the unpack reports the file as unsupported.
  EXPECT_EQ(c.unpack(), CORVID_FILE_UNSUPPORTED);
}

// A stream of no bytes, for calls whose host never reads.
struct NoStream : dng_stream {
  // FakeHost's own ParseInfo throws on a length of 0, so this stream suits only calls that do not
  // parse through it.
  uint64_t DoGetLength() override { return 0; }
  uint32_t DoRead(void*, uint32_t, uint64_t) override { return 0; }
};

// The image the bridge takes from the host: the directory read directly, or
// the negative's stage 1 (a linear directory: opcode list 1, and list 2
// when asked, which applies the levels), stage 2 or stage 3 image, by the
// options, by the opcode lists the directory holds and by its compression.
TEST(DngBridge, TheImageTakenFollowsTheOptionsAndTheDirectorysOpcodeLists) {
  // The IfPresent options act when the directory holds either list. With only list 3 there,
  // kList2IfPresent still builds stage 2; with only list 2 there, kList3IfPresent stops at stage
  // 2. With neither list, both options read directly.
  constexpr unsigned kOpcode2 = 0x1000, kStage3 = 0x2000, kList2IfPresent = 0x100000,
                     kList3IfPresent = 0x200000, kListsForLossy = 0x8000000;
  // These are bits of process_warnings, not options. kStage3Built has the same value as
  // kList2IfPresent above, so the two sets must not be mixed.
  constexpr unsigned kStage2Built = 0x80000, kStage3Built = 0x100000;
  // The order matters: the values index the array of expected images in the loop.
  enum Took { kDirectImage, kStage1Image, kStage2Image, kStage3Image };
  struct Case {
    const char* name;
    unsigned options;
    uint32_t compression, bits, samples, subfile;
    bool list2, list3, lossy_loader;
    // The directory's place in the host's main list. At -1 it is outside that list and is read
    // directly whatever the options ask for, as the negative works on the main image.
    int k;
    Took took;
    // For a linear directory, list 1 is applied to stage 1 whenever a stage is wanted, and list 2
    // only when list 2 itself is asked for. Asking for stage 3 on one that holds both lists
    // therefore gives {1} and leaves the levels unapplied.
    std::vector<int> lists;
    bool levels;
    unsigned warnings;
  } cases[] = {
      {"nothing asked", 0, 7, 16, 1, 0, true, true, false, 2, kDirectImage, {}, false, 0},
      {"asked, for a directory outside the main list", kOpcode2 | kStage3, 7, 16, 1, 0, true, true, false, -1,
       kDirectImage, {}, false, 0},
      {"lists if present, with neither list", kList2IfPresent | kList3IfPresent, 7, 16, 1, 0, false, false, false, 2,
       kDirectImage, {}, false, 0},
      {"lists for lossy files, on a lossless one", kListsForLossy, 7, 16, 1, 0, true, true, false, 2, kDirectImage, {},
       false, 0},
      {"lists for lossy files, on one without lists", kListsForLossy, 34892, 16, 1, 0, false, false, false, 2,
       kDirectImage, {}, false, 0},
      {"the lossy loader's file of one sample", 0, 34892, 8, 1, 0, false, false, true, 2, kDirectImage, {}, false, 0},
      {"the lossy loader's file of sixteen bits", 0, 34892, 16, 3, 0, false, false, true, 2, kDirectImage, {}, false, 0},
      {"an 8-bit three-sample file of another loader", 0, 34892, 8, 3, 0, false, false, false, 2, kDirectImage, {}, false,
       0},
      {"list 2 asked", kOpcode2, 7, 16, 1, 0, false, false, false, 2, kStage2Image, {}, true, kStage2Built},
      {"list 2 if present, there", kList2IfPresent, 7, 16, 1, 0, true, false, false, 2, kStage2Image, {}, true,
       kStage2Built},
      {"list 2 if present, only list 3 there", kList2IfPresent, 7, 16, 1, 0, false, true, false, 2, kStage2Image, {}, true,
       kStage2Built},
      {"list 3 if present, only list 2 there", kList3IfPresent, 7, 16, 1, 0, true, false, false, 2, kStage2Image, {}, true,
       kStage2Built},
      {"lists for lossy files, a lossy one with list 2", kListsForLossy, 34892, 16, 1, 0, true, false, false, 2,
       kStage2Image, {}, true, kStage2Built},
      {"lists for lossy files, a JPEG XL one with list 2", kListsForLossy, 52546, 16, 1, 0, true, false, false, 2,
       kStage2Image, {}, true, kStage2Built},
      {"the lossy loader's 8-bit three-sample file", 0, 34892, 8, 3, 0, false, false, true, 2, kStage2Image, {}, true,
       kStage2Built},
      {"stage 3 asked", kStage3, 7, 16, 1, 0, false, false, false, 2, kStage3Image, {}, true, kStage2Built | kStage3Built},
      {"list 3 if present, there", kList3IfPresent, 7, 16, 1, 0, false, true, false, 2, kStage3Image, {}, true,
       kStage2Built | kStage3Built},
      {"lists for lossy files, a lossy one with list 3", kListsForLossy, 34892, 16, 1, 0, false, true, false, 2,
       kStage3Image, {}, true, kStage2Built | kStage3Built},
      {"linear, list 2 asked", kOpcode2, 7, 16, 3, 1, false, false, false, 2, kStage1Image, {1, 2}, true, 0},
      {"linear, stage 3 asked", kStage3, 7, 16, 3, 1, true, true, false, 2, kStage1Image, {1}, false, 0},
      {"linear, list 2 if present, there", kList2IfPresent, 7, 16, 3, 1, true, false, false, 2, kStage1Image, {1, 2}, true,
       0},
      {"linear, list 2 if present, only list 3 there", kList2IfPresent, 7, 16, 3, 1, false, true, false, 2, kStage1Image,
       {1}, false, 0},
      {"linear, list 3 if present, list 2 there", kList3IfPresent, 7, 16, 3, 1, true, false, false, 2, kStage1Image, {1},
       false, 0},
      {"linear, lists for lossy files, a lossy one with list 2", kListsForLossy, 34892, 16, 3, 1, true, false, false,
       2, kStage1Image, {1, 2}, true, 0},
      {"linear, lists for lossy files, a lossy one with list 3", kListsForLossy, 34892, 16, 3, 1, false, true, false,
       2, kStage1Image, {1}, false, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    FakeHost host;
    host.width = 6, host.height = 4, host.planes = 3;
    FakeHost::Negative negative(&host);
    Corvid c;
    c.imgdata.options.options = k.options;
    if (k.lossy_loader) c.load_raw = &Corvid::lossy_dng_load_raw;
    // Starts as the opposite of the expected value, so the check below proves that the flag is
    // written both ways, cleared as well as set.
    c.dng_levels_applied = !k.levels;
    dng_ifd ifd;
    // ttFloat differs from the ttShort that fill writes, so finding it in host.asked shows that
    // the library copied the type from the directory.
    ifd.width = 6, ifd.length = 4, ifd.samples_per_pixel = k.samples, ifd.pixel_type = ttFloat;
    ifd.compression = k.compression, ifd.bits_per_sample = k.bits, ifd.new_subfile_type = k.subfile;
    ifd.opcode_list2 = k.list2, ifd.opcode_list3 = k.list3;
    dng_info info;
    // A marker that no row uses as its index. It survives a direct read, while the stage paths
    // must replace it with k so that the negative reads the chosen directory.
    info.main_index = 99;
    NoStream stream;
    dng_image direct;
    const dng_image* got = c.choose_dng_image(host, negative, info, ifd, k.k, stream, direct);
    // Comparing addresses tells the stages apart, which their pixels could not do, since the
    // fake's stages hold equal copies.
    const dng_image* want[] = {&direct, &negative.stage1, &negative.stage2, &negative.stage3};
    EXPECT_EQ(got, want[k.took]);
    EXPECT_EQ(host.lists, k.lists);
    // The address is looked at only when a list was applied; otherwise it is still null.
    if (!k.lists.empty()) EXPECT_EQ(host.listed, &negative.stage1);
    EXPECT_EQ(c.dng_levels_applied, k.levels);
    EXPECT_EQ(c.imgdata.process_warnings & (kStage2Built | kStage3Built), k.warnings);
    EXPECT_EQ(info.main_index, k.took == kDirectImage ? 99 : k.k);
    if (k.took == kDirectImage) {
      // The direct image comes to the host with the directory's shape.
      EXPECT_EQ(host.asked.width, 6u);
      EXPECT_EQ(host.asked.height, 4u);
      EXPECT_EQ(host.asked.planes, k.samples);
      EXPECT_EQ(host.asked.pixel_type, (uint32_t)ttFloat);
      EXPECT_EQ(direct.width, 6u);
    } else {
      EXPECT_EQ(host.asked.width, 0u);  // the host read no directory directly
      EXPECT_EQ(negative.stage1.width, 6u);
    }
  }
  // VC-5 data is read directly by the host's other reader, whatever is asked.
  FakeHost host;
  FakeHost::Negative negative(&host);
  Corvid c;
  c.imgdata.options.options = kOpcode2 | kStage3;
  // The VC-5 choice follows the unpacker's compression and not the directory's, which is left
  // unset here.
  c.unpacker_data.compression = 9;
  dng_ifd ifd;
  ifd.width = 6, ifd.length = 4;
  dng_info info;
  NoStream stream;
  dng_image direct;
  // choose_dng_image lets the host's exception through; catching it is the job of its callers.
  EXPECT_THROW(c.choose_dng_image(host, negative, info, ifd, 0, stream, direct), std::runtime_error);
  // The reader threw without touching the image, so this width shows that the library shapes the
  // image from the directory before calling the host.
  EXPECT_EQ(direct.width, 6u);
  EXPECT_EQ(host.asked.width, 0u);
  EXPECT_EQ(negative.stage1.width, 0u);
}

// A host whose parse gives the directories a test lists (or fails).
struct ListedHost : FakeHost {
  // Hides FakeHost's image pointer of the same name. Through a ListedHost, this name means the
  // directories to report, while ApplyOpcodeList still sets the pointer in the base.
  dng_info listed;
  bool throws = false;
  // Unlike the base version, this one does not look at the stream, so it works on a Corvid that
  // has no file open.
  void ParseInfo(dng_info& info, dng_stream&) override {
    calls++;
    // Recorded before the throw, so a failing parse still appears as the last step in the string.
    parse += "info ";
    if (throws) throw std::runtime_error("damaged");
    info = listed;
  }
};

constexpr uint64_t kRawAt = 1000;  // the raw data offset of the files below

// A directory of 6 x 4 pixels found by its one tile offset at the raw data.
dng_ifd rawDirectory() {
  dng_ifd d;
  d.width = 6, d.length = 4;
  // The one thing that ties this directory to the raw data; the position of its offsets is left at
  // its default and does not match.
  d.tile_offsets = {kRawAt};
  return d;
}

// Has the right size, but neither its offsets' position, 5, nor its offset, 7, equals kRawAt. It
// can be passed over only for its place, not for its size.
dng_ifd otherDirectory() {
  dng_ifd d;
  d.width = 6, d.length = 4;
  d.offsets_position = 5;
  d.tile_offsets = {7};
  return d;
}

// A lossy DNG goes to the host only when the host finds its raw directory
// (by the position of its offsets, by its one offset or by the first of
// more than 32) at the file's sizes, and that directory is the main image
// the host chose, or, with the option that allows it, another of the main
// list; a file the host cannot read sets the lossy test's warning.
TEST(DngBridge, ALossyFileGoesToTheHostOnlyWhenTheHostsMainImageIsItsRawDirectory) {
  constexpr unsigned kRawInPreview = 0x400, kLossyTestFailed = 0x08000000;
  auto offsets = [](size_t n) {
    dng_ifd d = rawDirectory();
    // The other offsets are 1064, so only the first can match 1000. That match counts with one
    // offset or with 33 and more; from 2 to 32 it does not.
    d.tile_offsets.assign(n, kRawAt + 64);
    d.tile_offsets[0] = kRawAt;
    return d;
  };
  dng_ifd by_position = otherDirectory();
  // Its tile offset stays 7, which leaves the position as the only way to find it.
  by_position.offsets_position = kRawAt;
  dng_ifd narrower = rawDirectory(), shorter = rawDirectory();
  // Each differs from the file's 6 x 4 in one dimension only, so width and height are shown to be
  // checked separately.
  narrower.width = 5, shorter.length = 3;
  struct Case {
    const char* name;
    std::vector<dng_ifd> main, chained;
    std::vector<std::vector<dng_ifd>> sub;
    // Index into main of the image the host chose. A raw directory at another index is accepted
    // only with kRawInPreview, and one in the chained list or among the sub-images is refused even
    // then.
    int main_index;
    unsigned options;
    // warned is true only where the host rejects the file or throws. Not finding the raw
    // directory, or finding it at other sizes, is an ordinary no without a warning.
    bool valid, throws, want, warned;
  } cases[] = {
      {"the host's main image, by its one offset", {rawDirectory()}, {}, {}, 0, 0, true, false, true, false},
      {"by the position of its offsets", {by_position}, {}, {}, 0, 0, true, false, true, false},
      {"by the first of 33 offsets", {offsets(33)}, {}, {}, 0, 0, true, false, true, false},
      {"not by the first of 32 offsets", {offsets(32)}, {}, {}, 0, 0, true, false, false, false},
      {"not by the first of two offsets", {offsets(2)}, {}, {}, 0, 0, true, false, false, false},
      {"another main image than the host's", {otherDirectory(), rawDirectory()}, {}, {}, 0, 0, true, false, false,
       false},
      {"another main image, allowed", {otherDirectory(), rawDirectory()}, {}, {}, 0, kRawInPreview, true, false, true,
       false},
      {"the main list is searched before the chained one", {otherDirectory(), rawDirectory()}, {rawDirectory()}, {},
       1, 0, true, false, true, false},
      {"a chained image", {otherDirectory()}, {rawDirectory()}, {}, 0, kRawInPreview, true, false, false, false},
      {"a sub-image", {otherDirectory()}, {}, {{otherDirectory(), rawDirectory()}}, 0, kRawInPreview, true, false,
       false, false},
      {"no directory at the raw data", {otherDirectory()}, {otherDirectory()}, {{otherDirectory()}}, 0,
       kRawInPreview, true, false, false, false},
      {"of another width", {narrower}, {}, {}, 0, 0, true, false, false, false},
      {"of another height", {shorter}, {}, {}, 0, 0, true, false, false, false},
      {"not a DNG for the host", {rawDirectory()}, {}, {}, 0, 0, false, false, false, true},
      {"the host fails", {rawDirectory()}, {}, {}, 0, 0, true, true, false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ListedHost host;
    host.listed.main = k.main, host.listed.chained = k.chained, host.listed.sub = k.sub;
    host.listed.main_index = k.main_index;
    host.listed.valid = k.valid;
    host.throws = k.throws;
    Corvid c;
    c.set_dng_host(&host);
    c.imgdata.options.options = k.options;
    c.unpacker_data.data_offset = (long long)kRawAt;
    // The sizes are set by hand, since no file is opened, and have to agree with rawDirectory for
    // a match.
    c.imgdata.sizes.raw_width = 6, c.imgdata.sizes.raw_height = 4;
    EXPECT_EQ(c.lossy_dng_for_host(), k.want);
    EXPECT_EQ((c.imgdata.process_warnings & kLossyTestFailed) != 0, k.warned);
  }
  Corvid alone;
  EXPECT_FALSE(alone.lossy_dng_for_host());

  // Which lossy files ask the host at all: eight bits of one, three or
  // four samples, read by the lossy loader.
  const struct {
    int bits, samples;
    bool lossy_loader, asks;
  } asks[] = {{8, 1, true, true},  {8, 3, true, true},  {8, 4, true, true},  {8, 2, true, false},
              {8, 5, true, false}, {12, 3, true, false}, {8, 3, false, false}};
  for (const auto& a : asks) {
    SCOPED_TRACE(testing::Message() << a.bits << " bits, " << a.samples << " samples, lossy loader " << a.lossy_loader);
    ListedHost host;
    host.listed.main = {rawDirectory()};
    host.listed.main_index = 0;
    host.listed.valid = true;
    Corvid c;
    c.set_dng_host(&host);
    c.imgdata.identity.dng_version = 0x1040000;
    // With no use bits set, an ordinary file would be refused, so a yes can come only from the
    // lossy test.
    c.imgdata.options.dng_sdk_flags = 0;
    c.unpacker_data.compression = 34892;
    c.unpacker_data.sample_bits = a.bits;
    c.unpacker_data.raw_samples = a.samples;
    c.unpacker_data.data_offset = (long long)kRawAt;
    c.imgdata.sizes.raw_width = 6, c.imgdata.sizes.raw_height = 4;
    c.load_raw = a.lossy_loader ? &Corvid::lossy_dng_load_raw : &Corvid::packed_dng_load_raw;
    EXPECT_EQ(c.valid_for_dngsdk(), a.asks);
    // Shows that the host was really consulted for the accepted rows, and that the others are
    // turned down without a call to it.
    EXPECT_EQ(host.calls > 0, a.asks);
  }
}

// The host's decode as the unpack calls it: a file the host cannot read is
// a data error; a raw directory it does not find, or finds at other sizes,
// a data error with the host's warning; a failure inside the host -1 with
// the warning; else the image read directly is taken.
TEST(DngBridge, TheHostsDecodeEndsInItsImageOrSaysWhyNot) {
  constexpr unsigned kFailed = 0x04000000;
  dng_ifd narrower = rawDirectory();
  narrower.width = 5;
  struct Case {
    const char* name;
    std::vector<dng_ifd> main;
    bool valid, throws;
    int want;
    bool warned;
    // Shows how far the decode went. An invalid file stops before the negative is parsed, whereas
    // a missing or wrongly sized raw directory is reported only after all the parse steps have
    // run.
    const char* parse;  // the host's parse steps
  } cases[] = {
      {"decoded", {rawDirectory()}, true, false, 0, false, "make info after-info negative after-negative "},
      {"not a DNG for the host", {rawDirectory()}, false, false, CORVID_DATA_ERROR, false, "make info after-info "},
      {"no raw directory", {otherDirectory()}, true, false, CORVID_DATA_ERROR, true,
       "make info after-info negative after-negative "},
      {"a raw directory of another width", {narrower}, true, false, CORVID_DATA_ERROR, true,
       "make info after-info negative after-negative "},
      {"the host fails", {rawDirectory()}, true, true, -1, true, "make info "},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ListedHost host;
    host.width = 6, host.height = 4, host.planes = 1;
    host.listed.main = k.main;
    host.listed.main_index = 0;
    host.listed.valid = k.valid;
    host.throws = k.throws;
    Corvid c;
    c.set_dng_host(&host);
    // An identity curve, so the host's values reach the buffer unchanged.
    for (unsigned v = 0; v < 0x10000; v++) c.imgdata.color.curve[v] = (unsigned short)v;
    c.unpacker_data.data_offset = (long long)kRawAt;
    c.imgdata.sizes.raw_width = 6, c.imgdata.sizes.raw_height = 4;
    EXPECT_EQ(c.try_dngsdk(), k.want);
    EXPECT_EQ(host.parse, k.parse);
    EXPECT_EQ((c.imgdata.process_warnings & kFailed) != 0, k.warned);
    EXPECT_EQ(c.imgdata.raw.raw_image != nullptr, k.want == 0);
    if (k.want == 0) {
      // The last of the 24 samples: 23 * 3 = 69.
      EXPECT_EQ(c.imgdata.raw.raw_image[23], 69);
      // The buffer starts exactly at the library's own allocation, which is how a copied image
      // differs from one used in place.
      EXPECT_EQ(c.imgdata.raw.raw_alloc, (void*)c.imgdata.raw.raw_image);
      EXPECT_EQ(c.dngimage, nullptr);  // copied: nothing of the host's is kept
    }
  }
}

// Floating-point images go to the float buffers (or through the integer
// conversion when asked); the host's own pixels are used in place only for
// a direct read of shorts through a linear curve or of floats, without the
// host's levels, and only of one, three or four planes. An image that is
// missing, empty, of an unknown type or too large fails with the warning.
TEST(DngBridge, FloatImagesAndTheHostsPixelsUsedInPlace) {
  constexpr unsigned kZeroCopy = 0x80, kFloatToInt = 0x2, kOtherSize = 0x4000, kFailed = 0x04000000;
  // The order has to match the array of buffer pointers in the loop, and the float buffers must
  // come last because kFloat and above are taken as four-byte samples.
  enum Buffer { kNone, kRaw, kColour3, kColour4, kFloat, kFloat3, kFloat4 };
  struct Case {
    const char* name;
    uint32_t type, planes, width, height;
    unsigned options;
    bool direct, linear, levels;
    // The limit for either side is 65535. At 65536 the image is refused as a data error even
    // though the option for other sizes is set.
    int result;
    Buffer buffer;
    bool in_place;
  } cases[] = {
      {"floats of one plane", ttFloat, 1, 6, 4, 0, true, true, false, 0, kFloat, false},
      {"floats of three planes", ttFloat, 3, 6, 4, 0, true, true, false, 0, kFloat3, false},
      {"floats of four planes", ttFloat, 4, 6, 4, 0, true, true, false, 0, kFloat4, false},
      {"floats made integers", ttFloat, 1, 6, 4, kFloatToInt, true, true, false, 0, kRaw, false},
      {"floats in place", ttFloat, 1, 6, 4, kZeroCopy, true, true, false, 0, kFloat, true},
      {"shorts in place", ttShort, 1, 6, 4, kZeroCopy, true, true, false, 0, kRaw, true},
      {"shorts of three planes in place", ttShort, 3, 6, 4, kZeroCopy, true, true, false, 0, kColour3, true},
      {"shorts of four planes in place", ttShort, 4, 6, 4, kZeroCopy, true, true, false, 0, kColour4, true},
      {"shorts through a curve are copied", ttShort, 1, 6, 4, kZeroCopy, true, false, false, 0, kRaw, false},
      {"bytes are copied", ttByte, 1, 6, 4, kZeroCopy, true, true, false, 0, kRaw, false},
      {"a stage image is copied", ttShort, 1, 6, 4, kZeroCopy, false, true, false, 0, kRaw, false},
      {"an image after the host's levels is copied", ttShort, 1, 6, 4, kZeroCopy, true, true, true, 0, kRaw, false},
      {"two planes in place", ttShort, 2, 6, 4, kZeroCopy, true, true, false, -1, kNone, false},
      {"an unknown type", 5, 1, 6, 4, 0, true, true, false, -1, kNone, false},
      {"no planes", ttShort, 0, 6, 4, 0, true, true, false, -1, kNone, false},
      {"no width", ttShort, 1, 0, 4, kOtherSize, true, true, false, -1, kNone, false},
      {"no height", ttShort, 1, 6, 0, kOtherSize, true, true, false, -1, kNone, false},
      {"wider than the sizes hold", ttShort, 1, 65536, 1, kOtherSize, true, true, false, CORVID_DATA_ERROR, kNone,
       false},
      {"taller than the sizes hold", ttShort, 1, 1, 65536, kOtherSize, true, true, false, CORVID_DATA_ERROR, kNone,
       false},
      {"the widest the sizes hold", ttByte, 1, 65535, 1, kOtherSize, true, true, false, 0, kRaw, false},
      {"the tallest the sizes hold", ttByte, 1, 1, 65535, kOtherSize, true, true, false, 0, kRaw, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Corvid c;
    corvid_image_sizes_t& S = c.imgdata.sizes;
    S.raw_width = S.width = 6, S.raw_height = S.height = 4;
    c.imgdata.options.options = k.options;
    c.imgdata.color.maximum = 8000;
    // The halving curve is the non-linear case: the last of 24 shorts is 1023 and has to come out
    // as 511, which pixels used in place could not show.
    for (unsigned v = 0; v < 0x10000; v++) c.imgdata.color.curve[v] = (unsigned short)(k.linear ? v : v / 2);
    c.dng_levels_applied = k.levels;
    dng_image image;
    image.width = k.width, image.height = k.height, image.planes = k.planes, image.pixel_type = k.type;
    const size_t n = (size_t)k.width * k.height * k.planes;
    // The unknown type gets two bytes per sample and no values, so it has enough bytes and is
    // refused for its type.
    image.pixels.resize(n * (k.type == ttFloat ? 4 : k.type == ttByte ? 1 : 2));
    for (size_t i = 0; i < n; i++) {
      if (k.type == ttFloat) {
        const float f = 1000.f + (float)i;
        // The pixels are a vector of bytes, so floats and shorts are copied in with memcpy rather
        // than written through a cast pointer.
        std::memcpy(image.pixels.data() + 4 * i, &f, 4);
      } else if (k.type == ttByte) {
        image.pixels[i] = (uint8_t)(i + 1);
      } else if (k.type == ttShort) {
        const unsigned short v = (unsigned short)(1000 + i);
        std::memcpy(image.pixels.data() + 2 * i, &v, 2);
      }
    }
    bool kept = false;
    // The second argument says whether the host read the image directly. With false, for a stage
    // image, the pixels are copied even when zero copy is asked for.
    EXPECT_EQ(c.take_dng_image(&image, k.direct, &kept), k.result);
    EXPECT_EQ((c.imgdata.process_warnings & kFailed) != 0, k.result != 0);
    // kept tells the caller that the raw buffer points into the image, so the image has to stay
    // alive after the call.
    EXPECT_EQ(kept, k.in_place);
    const corvid_raw_buffers_t& R = c.imgdata.raw;
    const void* buffers[] = {nullptr,        R.raw_image,   R.color3_image, R.color4_image,
                             R.float_image, R.float3_image, R.float4_image};
    // Checks all six buffers, so a result stored in the right one while another is also set would
    // fail.
    for (int b = kRaw; b <= kFloat4; b++) EXPECT_EQ(buffers[b] != nullptr, b == k.buffer) << "buffer " << b;
    EXPECT_EQ(R.raw_alloc != nullptr, k.buffer != kNone && !k.in_place);
    // Ends the failing rows here, and keeps a missing buffer from being read through a null
    // pointer.
    if (k.buffer == kNone || !buffers[k.buffer]) continue;
    EXPECT_EQ(S.raw_width, k.width);
    // Float samples count four bytes: 6 * 3 * 4 = 72 for three planes, against 36 for shorts.
    EXPECT_EQ(S.raw_pitch, k.width * k.planes * (k.buffer >= kFloat ? 4u : 2u));
    if (k.in_place) EXPECT_EQ(buffers[k.buffer], (const void*)image.pixels.data());
    if (k.buffer >= kFloat) {
      const float* f = R.float_image ? R.float_image : R.float3_image ? R.float3_image[0] : R.float4_image[0];
      EXPECT_FLOAT_EQ(f[n - 1], 1000.f + (float)(n - 1));
    } else if (k.type == ttFloat) {
      EXPECT_EQ(R.raw_image[n - 1], 1000 + n - 1);  // within the integer range: the floats' own values
    } else {
      const unsigned short* v = R.raw_image ? R.raw_image : R.color3_image ? R.color3_image[0] : R.color4_image[0];
      // Bytes were written as i + 1 cut to eight bits, so the last one is n modulo 256: 24 gives
      // 24, and 65535 gives 255.
      const unsigned stored = k.type == ttByte ? (unsigned)(uint8_t)n : (unsigned)(1000 + n - 1);
      EXPECT_EQ(v[n - 1], k.linear ? stored : stored / 2);
    }
  }
  bool kept = false;
  Corvid c;
  // A missing image is handled as a failure like the others, with -1 and the warning, and is not
  // dereferenced.
  EXPECT_EQ(c.take_dng_image(nullptr, true, &kept), -1);
  EXPECT_TRUE(c.imgdata.process_warnings & kFailed);
}

}  // namespace
