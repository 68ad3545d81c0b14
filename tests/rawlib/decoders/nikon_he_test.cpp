// Nikon high-efficiency data: this build's codec reports the data as not
// supported (so the preview is shown instead); behind the codec layer a
// double drives every failure row and the successful decode.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/intopix_handle.h"
#include "tests/support/rawlib/generated_raw.h"
#include "tests/support/rawlib/jpegxs_double.h"
#include "tests/support/rawlib/loader_fixture.h"
#include "tests/support/rawlib/nikon_writer.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace decoders_nikon_he_test {

namespace {

using namespace kmo::test;

// The dimensions fix the byte counts used below: 64 x 48 is 3072 photosites, so 6144 bytes of
// 16-bit output and, at 4 bytes a photosite, a codestream of at most 12288 bytes. The reason
// strings in the failure table spell these numbers out, so a change here has to be carried into
// them.
constexpr int kW = 64, kH = 48;
// Where the codestream starts in the file.
constexpr size_t kLead = 0x40;

// Gives n bytes of a fixed pattern, (i * 13 + 1) modulo 256: 1, 14, 27 and so on, with byte 20
// wrapping from 261 to 5. It is no real codestream; the tests that get past the header do so
// because the double answers for the codec.
std::vector<uint8_t> codestream(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; i++) v[i] = (uint8_t)(i * 13 + 1);
  return v;
}

// One loader run and the code it returned. The fixture stays alive with it, so a test can still
// look at the loader's pointers and error reason after the run, or run the loader a second time.
struct HeRun {
  LoaderFixture fx;
  int code = 0;
};

// Runs the loader over `stored` bytes of codestream at kLead with
// `data_size` set.
void run_he(HeRun& run, long long data_size, size_t stored, unsigned options = 0) {
  run.fx.geometry(kW, kH);
  // The announced size is set apart from the bytes really stored, so a caller can make the file
  // shorter than it claims (500 announced, 499 stored) or leave spare bytes after the codestream.
  run.fx.corvid().unpacker_data.data_size = data_size;
  // This overwrites the whole options word but no other option, so a memory limit set before the
  // call still holds during the run.
  run.fx.corvid().imgdata.options.options = options;
  std::vector<uint8_t> file(kLead, 0);
  const std::vector<uint8_t> data = codestream(stored);
  file.insert(file.end(), data.begin(), data.end());
  run.fx.file(file, kLead);
  run.code = run.fx.run(&Corvid::nikon_he_load_raw);
}

// No double is installed here, so the codec linked into the build answers. The size agrees with
// the stored bytes, which leaves the codec as the reason for the refusal.
TEST(NikonHe, ThisBuildsCodecReportsTheDataAsNotSupported) {
  HeRun run;
  run_he(run, 500, 500);
  EXPECT_EQ(run.code, CORVID_FILE_UNSUPPORTED);
  EXPECT_EQ(run.fx.kind(), CORVID_EXC_UNSUPPORTED);
  EXPECT_STREQ(Corvid::strerror(run.code), "Unsupported file format or not RAW file");
  EXPECT_EQ(run.fx.corvid().intopix_image, nullptr);
  EXPECT_EQ(run.fx.corvid().imgdata.raw.raw_image, nullptr);
}

// Each row starts from a double that would decode a 64x48 image and spoils one thing. Rows with
// `read` false must stop before the header probe, which pins the order of the checks: codec
// set-up, raw dimensions and codestream size come first, then the probe, the output format, the
// decoded dimensions, the output size and the decode.
TEST(NikonHe, EveryFailureRowEndsWithItsKindAndReasonAndReleasesTheCodecObjects) {
  using F = JpegXsDouble;
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture; they can still use kW
    // and kH because these are namespace constants.
    void (*arrange)(JpegXsDouble&);
    // Given apart from `stored` because the size checks go by the announced size. The rows one
    // byte over the limit store that many bytes as well, so they cannot fail as a short file
    // instead: 64 * 64 * 4 + 1 = 16385 with a codec maximum of 64x64, and 64 * 48 * 4 + 1 = 12289
    // where the maximum is 0 and the raw size counts.
    long long data_size;
    size_t stored;
    int code, kind;
    bool read;  // the codestream was read and probed
    const char* reason;  // as Corvid::error_reason gives it; the codestream is at 0x40
  } cases[] = {
      {"options", [](F& d) { d.fail = F::kInitCtx; }, 500, 500, CORVID_DATA_ERROR, CORVID_EXC_BAD_RAW_DATA, false,
       "Nikon HE: codec options not set up"},
      {"dimensions", [](F& d) { d.fail = F::kMaxDims; }, 500, 500, CORVID_DATA_ERROR, CORVID_EXC_BAD_RAW_DATA, false,
       "Nikon HE: codec options not set up"},
      {"threads", [](F& d) { d.fail = F::kThreads; }, 500, 500, CORVID_DATA_ERROR, CORVID_EXC_BAD_RAW_DATA, false,
       "Nikon HE: codec options not set up"},
      {"decoder", [](F& d) { d.fail = F::kInitDecoder; }, 500, 500, CORVID_DATA_ERROR, CORVID_EXC_BAD_RAW_DATA, false,
       "Nikon HE: codec decoder not set up"},
      {"geometry", [](F& d) { d.fail = F::kInitGeometry; }, 500, 500, CORVID_DATA_ERROR, CORVID_EXC_BAD_RAW_DATA, false,
       "Nikon HE: codec geometry not set up"},
      {"format", [](F& d) { d.fail = F::kInitFormat; }, 500, 500, CORVID_DATA_ERROR, CORVID_EXC_BAD_RAW_DATA, false,
       "Nikon HE: codec output format not set up"},
      {"format code", [](F& d) { d.fail = F::kSetFormat; }, 500, 500, CORVID_DATA_ERROR, CORVID_EXC_BAD_RAW_DATA, false,
       "Nikon HE: codec output format not set up"},
      {"decode options", [](F& d) { d.fail = F::kInitOptions; }, 500, 500, CORVID_DATA_ERROR, CORVID_EXC_BAD_RAW_DATA,
       false, "Nikon HE: codec decode options not set up"},
      {"proxy", [](F& d) { d.fail = F::kSetProxy; }, 500, 500, CORVID_DATA_ERROR, CORVID_EXC_BAD_RAW_DATA, false,
       "Nikon HE: codec decode options not set up"},
      {"raw wider than the codec allows", [](F& d) { d.report_max_width = kW - 1; }, 500, 500, CORVID_TOO_BIG,
       CORVID_EXC_TOO_BIG, false, "Nikon HE: 64x48 above the codec's 63x8542"},
      {"raw taller than the codec allows", [](F& d) { d.report_max_height = kH - 1; }, 500, 500, CORVID_TOO_BIG,
       CORVID_EXC_TOO_BIG, false, "Nikon HE: 64x48 above the codec's 8542x47"},
      {"99 bytes", [](F&) {}, 99, 500, CORVID_UNSPECIFIED_ERROR, CORVID_EXC_BAD_FILE, false,
       "Nikon HE: codestream of 99 bytes, too small at 0x40"},
      {"above 4 bytes a photosite of the codec's maximum", [](F& d) { d.report_max_width = d.report_max_height = 64; },
       64 * 64 * 4 + 1, 64 * 64 * 4 + 1, CORVID_UNSPECIFIED_ERROR, CORVID_EXC_BAD_FILE, false,
       "Nikon HE: codestream of 16385 bytes, above 4 a photosite at 0x40"},
      {"above 4 bytes a photosite without a codec maximum", [](F& d) { d.report_max_width = d.report_max_height = 0; },
       kW * kH * 4 + 1, kW * kH * 4 + 1, CORVID_UNSPECIFIED_ERROR, CORVID_EXC_BAD_FILE, false,
       "Nikon HE: codestream of 12289 bytes, above 4 a photosite at 0x40"},
      {"short codestream", [](F&) {}, 500, 499, CORVID_IO_ERROR, CORVID_EXC_END_OF_DATA, false,
       "Nikon HE: codestream of 500 bytes past the end of the file at 0x40"},
      {"probe", [](F& d) { d.fail = F::kProbe; }, 500, 500, CORVID_DATA_ERROR, CORVID_EXC_BAD_RAW_DATA, true,
       "Nikon HE: codestream header not valid (1) at 0x40"},
      {"codec not available", [](F& d) { d.fail = F::kProbe, d.probe_failure = IPXCPUCODEC_CODEC_NOT_AVAILABLE; },
       500, 500, CORVID_FILE_UNSUPPORTED, CORVID_EXC_UNSUPPORTED, true,
       "Nikon HE: no codec for this data in this build at 0x40"},
      {"output configuration", [](F& d) { d.fail = F::kValidate; }, 500, 500, CORVID_DATA_ERROR,
       CORVID_EXC_BAD_RAW_DATA, true, "Nikon HE: output format refused by the codec at 0x40"},
      {"decoded width", [](F& d) { d.image_width = kW + 2; }, 500, 500, CORVID_DATA_ERROR, CORVID_EXC_BAD_RAW_DATA,
       true, "Nikon HE: codestream of 66x48 for a 64x48 image at 0x40"},
      {"decoded height", [](F& d) { d.image_height = kH - 2; }, 500, 500, CORVID_DATA_ERROR, CORVID_EXC_BAD_RAW_DATA,
       true, "Nikon HE: codestream of 64x46 for a 64x48 image at 0x40"},
      {"output smaller than the mosaic", [](F& d) { d.buffer_size = kW * kH * 2 - 2; }, 500, 500, CORVID_DATA_ERROR,
       CORVID_EXC_BAD_RAW_DATA, true, "Nikon HE: output of 6142 bytes too small for the image at 0x40"},
      {"decoding", [](F& d) { d.fail = F::kDecode; }, 500, 500, CORVID_UNSPECIFIED_ERROR, CORVID_EXC_BAD_FILE, true,
       "Nikon HE: codestream cannot be decoded at 0x40"},
  };
  for (const Case& k : cases) {
    JpegXsDouble codec;
    codec.image_width = kW;
    codec.image_height = kH;
    // Runs after the matching dimensions are set, so that a row can override them, as the decoded
    // width and height rows do.
    k.arrange(codec);
    // Declared after the double and before the run: destruction goes in reverse, so the loader
    // goes first, while the double is still installed, and the double itself last.
    ScopedJpegXsCodec use(&codec);
    HeRun run;
    run_he(run, k.data_size, k.stored);
    EXPECT_EQ(run.code, k.code) << k.name;
    EXPECT_EQ(run.fx.kind(), k.kind) << k.name;
    EXPECT_STREQ(run.fx.corvid().error_reason(), k.reason) << k.name;
    EXPECT_EQ(codec.live(), 0) << k.name << ": codec objects left";
    // The double notes the size it was asked to probe. Zero shows that the loader gave up earlier;
    // otherwise the codec must have been given the full announced size.
    EXPECT_EQ(codec.probed_size, k.read ? (size_t)k.data_size : 0u) << k.name;
    // Only a failed decode saw an output buffer, and no partial image is left.
    EXPECT_EQ(codec.output != nullptr, k.kind == CORVID_EXC_BAD_FILE && k.read) << k.name;
    EXPECT_EQ(run.fx.corvid().intopix_image, nullptr) << k.name;
    EXPECT_EQ(run.fx.corvid().imgdata.raw.raw_image, nullptr) << k.name;
  }
}

// The codestream and the codec's output each must fit the memory limit,
// checked before either is allocated.
TEST(NikonHe, CodestreamAndOutputAboveTheMemoryLimitAreRefused) {
  // The two rows reach the two checks in turn. A limit of 0 MB already refuses the 500-byte
  // codestream. With 1 MB, 1048576 bytes, the codestream passes and an output of 1048578 bytes is
  // refused.
  const struct {
    unsigned limit_mb;
    uint32_t buffer_size;  // 0: the codec's own
    const char* reason;
  } cases[] = {{0, 0, "Nikon HE: codestream of 500 bytes above the memory limit at 0x40"},
               {1, (1u << 20) + 2, "Nikon HE: output of 1048578 bytes above the memory limit at 0x40"}};
  for (const auto& k : cases) {
    JpegXsDouble codec;
    codec.image_width = kW;
    codec.image_height = kH;
    if (k.buffer_size) codec.buffer_size = k.buffer_size;
    ScopedJpegXsCodec use(&codec);
    HeRun run;
    run.fx.corvid().imgdata.options.max_raw_memory_mb = k.limit_mb;
    run_he(run, 500, 500);
    EXPECT_EQ(run.code, CORVID_TOO_BIG) << k.reason;
    EXPECT_EQ(run.fx.kind(), CORVID_EXC_TOO_BIG) << k.reason;
    EXPECT_STREQ(run.fx.corvid().error_reason(), k.reason);
    EXPECT_EQ(codec.live(), 0) << k.reason;
    // The double never saw an output buffer, so the refusal came before the decode.
    EXPECT_EQ(codec.output, nullptr) << k.reason;
  }
}

// The accepting side of the size limits: 100 bytes and 12288 bytes pass, where the failure table
// has 99 and 12289 refused.
TEST(NikonHe, SmallestAndLargestCodestreamsAreAccepted) {
  for (long long size : {100LL, (long long)kW * kH * 4}) {
    JpegXsDouble codec;
    codec.image_width = kW;
    codec.image_height = kH;
    codec.report_max_width = codec.report_max_height = 0;  // the raw size limits the codestream
    ScopedJpegXsCodec use(&codec);
    HeRun run;
    // Ten bytes more than announced are stored. The decoded size must still equal the announced
    // one, so what follows the codestream in the file is not handed to the codec.
    run_he(run, size, (size_t)size + 10);
    EXPECT_EQ(run.code, CORVID_SUCCESS) << size;
    EXPECT_EQ(codec.decoded_size, (size_t)size);
  }
}

TEST(NikonHe, CodestreamCutShortEndsWithEndOfData) {
  for (const auto& cut : cut_points(codestream(900), 3)) {
    JpegXsDouble codec;
    codec.image_width = kW;
    codec.image_height = kH;
    ScopedJpegXsCodec use(&codec);
    HeRun run;
    // The announced size stays at 900 while the file holds only the cut part, so the loader has to
    // notice the missing bytes itself.
    run_he(run, 900, cut.size());
    EXPECT_EQ(run.code, CORVID_IO_ERROR) << cut.size();
    EXPECT_EQ(run.fx.kind(), CORVID_EXC_END_OF_DATA) << cut.size();
    EXPECT_EQ(codec.live(), 0);
  }
}

TEST(NikonHe, DecodedSamplesBecomeTheRawImageInPlace) {
  JpegXsDouble codec;
  codec.image_width = kW;
  codec.image_height = kH;
  ScopedJpegXsCodec use(&codec);
  HeRun run;
  run_he(run, 700, 700);
  ASSERT_EQ(run.code, CORVID_SUCCESS) << run.fx.kind();
  const Corvid& c = run.fx.corvid();
  // The same address three times over: the buffer the codec wrote is the raw image, with no copy
  // between, and intopix_image keeps hold of it for freeing.
  EXPECT_EQ(c.imgdata.raw.raw_image, codec.output);
  EXPECT_EQ(c.intopix_image, codec.output);
  // The low six bits of the address are zero, which means the buffer is aligned to 64 bytes.
  EXPECT_EQ((reinterpret_cast<uintptr_t>(codec.output) & 63), 0u);
  EXPECT_EQ(codec.output_size, (size_t)kW * kH * 2);
  // The pitch is in bytes, 128 for 64 samples of two bytes. Rows follow each other without
  // padding, which is why the sample index below is r * kW + col.
  EXPECT_EQ(c.imgdata.sizes.raw_pitch, (unsigned)kW * 2);
  for (int r = 0; r < kH; r += 7)
    for (int col = 0; col < kW; col += 5) ASSERT_EQ(run.fx.raw(r, col), codec.sample((size_t)r * kW + col));
  // The codec's objects: made in order, released in the same order.
  const std::vector<std::string> order = {
      "init:ctx_options",    "init:decoder",       "init:geometry",    "init:format_cfg",
      "init:decode_options", "release:ctx_options", "release:decoder", "release:geometry",
      "release:format_cfg",  "release:decode_options"};
  EXPECT_EQ(codec.calls, order);
  // The maximum given to the codec is a fixed 8542 each way and does not follow the 64x48 image;
  // the same number shows up in the "above the codec's" reasons.
  EXPECT_EQ(codec.max_width_set, 8542u);
  EXPECT_EQ(codec.max_height_set, 8542u);
  EXPECT_EQ(codec.format, 5);
  EXPECT_EQ(codec.proxy_x, 0);
  EXPECT_EQ(codec.proxy_y, 0);
}

// intopix_image and raw_image point to one block, so whoever frees it must clear both pointers and
// free it through only one of them.
TEST(NikonHe, OutputIsFreedOnceWhenReplacedOrRecycled) {
  // Under the address sanitizer a second free or a lost buffer fails here.
  JpegXsDouble codec;
  codec.image_width = kW;
  codec.image_height = kH;
  ScopedJpegXsCodec use(&codec);
  HeRun run;
  run_he(run, 300, 300);
  ASSERT_EQ(run.code, CORVID_SUCCESS);
  // Kept but not compared with the second buffer, since an allocator may hand out the same address
  // again.
  void* first = codec.output;
  run.code = run.fx.run(&Corvid::nikon_he_load_raw);  // unpacking again replaces it
  ASSERT_EQ(run.code, CORVID_SUCCESS);
  Corvid& c = run.fx.corvid();
  EXPECT_EQ(c.intopix_image, codec.output);
  (void)first;
  c.recycle();
  EXPECT_EQ(c.intopix_image, nullptr);
  EXPECT_EQ(c.imgdata.raw.raw_image, nullptr);
  c.recycle();  // nothing left to free
  EXPECT_EQ(c.intopix_image, nullptr);
}

// The status is the number of the set-up stage that failed, 0 when none did. A setter counts with
// the object it configures: maximum dimensions and threads give 1 like the context options, the
// format code gives 4 and the proxy 5.
TEST(NikonHe, SetUpStatusNamesTheFirstObjectThatFailed) {
  using F = JpegXsDouble;
  const std::pair<F::Fail, int> cases[] = {
      {F::kNone, 0},         {F::kInitCtx, 1},   {F::kMaxDims, 1},    {F::kThreads, 1},
      {F::kInitDecoder, 2},  {F::kInitGeometry, 3}, {F::kInitFormat, 4}, {F::kSetFormat, 4},
      {F::kInitOptions, 5},  {F::kSetProxy, 5}};
  for (const auto& [fail, status] : cases) {
    JpegXsDouble codec;
    codec.fail = fail;
    ScopedJpegXsCodec use(&codec);
    {
      // The inner scope ends the handle before live() is read, so the count also covers what the
      // destructor releases after a set-up that stopped halfway.
      intopix_handle h(0);
      EXPECT_EQ(h.status, status) << fail;
    }
    EXPECT_EQ(codec.live(), 0) << fail;
  }
}

TEST(NikonHe, OptionBit26ChoosesTheFirstThreadCount) {
  // The counts are globals shared with the other tests. Two different values show which entry was
  // used: with bit 26 set entry 0 gives 3 threads, without it entry 1 gives 5.
  intopix_thread_counts[0] = 3;
  intopix_thread_counts[1] = 5;
  for (unsigned options : {1u << 26, 0u}) {
    JpegXsDouble codec;
    ScopedJpegXsCodec use(&codec);
    intopix_handle h(options);
    EXPECT_EQ(codec.thread_count, options ? 3 : 5);
  }
  // Back to one thread each for the tests that run afterwards. The check in the loop is an EXPECT,
  // so a mismatch there does not skip this.
  intopix_thread_counts[0] = 1;
  intopix_thread_counts[1] = 1;
}

// A Z 9 NEF with the high-efficiency mark: unpacking says "not supported"
// and the preview still comes out. The file is also written beside the
// test program for checks with the probe tool.
TEST(NikonHe, SyntheticZ9NefIsUnsupportedButKeepsItsPreview) {
  std::vector<uint8_t> preview;
  const std::vector<uint8_t> nef = nikon_he_nef(kW, kH, 600, &preview);
  // A file that cannot be opened for writing does not fail the test, because the checks below work
  // from the bytes in memory.
  if (FILE* f = std::fopen((generatedDir() + "/nikon_z9_he.nef").c_str(), "wb")) {
    std::fwrite(nef.data(), 1, nef.size(), f);
    std::fclose(f);
  }
  Corvid c(0);
  ASSERT_EQ(c.open_buffer(nef.data(), nef.size()), CORVID_SUCCESS);
  EXPECT_EQ(c.loader_id(), corvid_loader_id::nikon_he);
  EXPECT_EQ(c.unpacker_data.data_size, 600);
  // Taken from the opened file, because the writer decides where the codestream lands; the
  // expected reason is then built from it in upper-case hex, as the loader prints it.
  const long long at = c.unpacker_data.data_offset;
  EXPECT_EQ(c.unpack(), CORVID_FILE_UNSUPPORTED);
  char reason[96];  // the reason names the codestream's place in the file
  std::snprintf(reason, sizeof reason, "Nikon HE: no codec for this data in this build at 0x%llX",
                (unsigned long long)at);
  EXPECT_STREQ(c.error_reason(), reason);

  // A second object opens the same bytes, so the preview is read without any state left by the
  // failed unpack.
  Corvid t(0);
  ASSERT_EQ(t.open_buffer(nef.data(), nef.size()), CORVID_SUCCESS);
  ASSERT_EQ(t.unpack_thumb(), CORVID_SUCCESS);
  EXPECT_EQ(t.imgdata.thumbnail.format, CORVID_THUMBNAIL_JPEG);
  // An ASSERT, since the comparison below would read past the thumbnail if it were shorter than
  // the preview.
  ASSERT_EQ(t.imgdata.thumbnail.length, preview.size());
  EXPECT_EQ(std::memcmp(t.imgdata.thumbnail.data, preview.data(), preview.size()), 0);
}

}  // namespace

}  // namespace decoders_nikon_he_test
