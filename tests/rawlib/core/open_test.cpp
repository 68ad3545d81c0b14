#include "rawlib/corvid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "tests/support/rawlib/sparse_stream.h"
#include "tests/support/rawlib/tiff_builder.h"

namespace {

using kmo::test::SparseDatastream;

// The working image's size after opening: Kodak YCbCr images grow to even
// sizes; a mosaic that half size, a threshold or an aberration correction
// shrinks is cut to even sizes first (an X-Trans or small pattern is not),
// then halved; the raw record keeps a copy of the sizes.
TEST(Open, FinishingSetsTheWorkingSizeByShrinkAndLoader) {
  struct Case {
    const char* name;
    unsigned filters;
    bool kodak_ycbcr, half;
    float threshold, aberration0, aberration2;
    unsigned short width, height, image_width, image_height;
    int shrink;
  } cases[] = {
      {"mosaic", 0x94949494, false, false, 0, 1, 1, 101, 51, 101, 51, 0},
      {"mosaic, half size", 0x94949494, false, true, 0, 1, 1, 100, 50, 50, 25, 1},
      {"mosaic, threshold", 0x94949494, false, false, 100, 1, 1, 100, 50, 50, 25, 1},
      {"mosaic, red aberration", 0x94949494, false, false, 0, 1.01f, 1, 100, 50, 50, 25, 1},
      {"mosaic, blue aberration", 0x94949494, false, false, 0, 1, 0.99f, 100, 50, 50, 25, 1},
      {"small pattern, half size", 9, false, true, 0, 1, 1, 101, 51, 51, 26, 1},
      {"pattern word 999, half size", 999, false, true, 0, 1, 1, 101, 51, 51, 26, 1},
      {"pattern word 1000, half size", 1000, false, true, 0, 1, 1, 100, 50, 50, 25, 1},
      {"full colour, half size", 0, false, true, 0, 1, 1, 101, 51, 101, 51, 0},
      {"Kodak YCbCr", 0, true, false, 0, 1, 1, 102, 52, 102, 52, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto c = std::make_unique<Corvid>(2);
    c->imgdata.identity.filters = k.filters;
    if (k.kodak_ycbcr) c->load_raw = &Corvid::kodak_ycbcr_load_raw;
    corvid_output_params_t& O = c->imgdata.output;
    O.half_size = k.half;
    O.threshold = k.threshold;
    O.aberration[0] = k.aberration0;
    O.aberration[2] = k.aberration2;
    corvid_image_sizes_t& S = c->imgdata.sizes;
    S.width = 101;
    S.height = 51;
    c->open_finish();
    EXPECT_EQ(S.width, k.width);
    EXPECT_EQ(S.height, k.height);
    EXPECT_EQ(S.image_width, k.image_width);
    EXPECT_EQ(S.image_height, k.image_height);
    EXPECT_EQ(c->internal_output_params.shrink, k.shrink);
    EXPECT_EQ(c->imgdata.raw.sizes.width, k.width);
    EXPECT_EQ(c->imgdata.raw.sizes.image_height, k.image_height);
    EXPECT_EQ(c->imgdata.raw.identity.filters, k.filters);
  }
}

TEST(Open, StreamChecksComeBeforeAnyChange) {
  Corvid c(2);
  c.imgdata.identity.raw_count = 9;
  EXPECT_EQ(c.open_datastream(nullptr), 2);
  EXPECT_EQ(c.imgdata.identity.raw_count, 9u);
  Corvid_buffer_datastream invalid(nullptr, 0);
  EXPECT_EQ(c.open_datastream(&invalid), CORVID_IO_ERROR);
  SparseDatastream huge(4294967296LL);
  EXPECT_EQ(c.open_datastream(&huge), CORVID_TOO_BIG);
  EXPECT_EQ(c.imgdata.identity.raw_count, 9u);
  // 4294967295 bytes pass the stream test; identification then refuses a
  // file of 2 GiB or more that is not a DNG.
  SparseDatastream fits(4294967295LL);
  EXPECT_EQ(c.open_datastream(&fits), CORVID_TOO_BIG);
  EXPECT_EQ(c.internal_data.input, nullptr);  // recycled, caller's stream not deleted
}

TEST(Open, OpenersRefuseBadArguments) {
  Corvid c(2);
  EXPECT_EQ(c.open_buffer(nullptr, 10), CORVID_IO_ERROR);
  EXPECT_EQ(c.open_buffer((const void*)-1, 10), CORVID_IO_ERROR);
  unsigned char b[4] = {};
  EXPECT_EQ(c.open_buffer(b, 4294967296ULL), CORVID_TOO_BIG);
  EXPECT_EQ(c.open_file(""), CORVID_IO_ERROR);
  EXPECT_EQ(c.open_file("/nonexistent/corvid/file.dng"), CORVID_IO_ERROR);
}

TEST(Open, UnrecognisedFilesAreUnsupportedAndLeaveNothingBehind) {
  Corvid c(2);
  std::vector<uint8_t> dng = kmo::test::makeSmallDng(true, 16, 16);
  EXPECT_EQ(c.open_buffer(dng.data(), dng.size()), CORVID_FILE_UNSUPPORTED);
  EXPECT_EQ(c.internal_data.input, nullptr);
  EXPECT_EQ(c.unpack(), CORVID_OUT_OF_ORDER_CALL);
  EXPECT_EQ(c.unpack_thumb(), CORVID_OUT_OF_ORDER_CALL);
}

Corvid* g_seen = nullptr;
int g_post_calls = 0;
void throwBadFile(void* ctx) {
  g_seen = static_cast<Corvid*>(ctx);
  g_post_calls++;
  throw CORVID_EXC_BAD_FILE;
}

TEST(Open, BadFileErrorDoesNotLeaveADeletedStreamBound) {
  Corvid c(2);
  c.set_post_identify_handler(throwBadFile);
  std::vector<uint8_t> dng = kmo::test::makeSmallDng(false, 8, 8);
  g_post_calls = 0;
  EXPECT_EQ(c.open_buffer(dng.data(), dng.size()), CORVID_UNSPECIFIED_ERROR);
  EXPECT_EQ(g_seen, &c);
  EXPECT_EQ(g_post_calls, 1);
  // Kind 8 does not recycle; the opener deleted its stream, so none is bound.
  EXPECT_EQ(c.internal_data.input, nullptr);
  EXPECT_EQ(c.unpack(), CORVID_OUT_OF_ORDER_CALL);
  c.recycle();  // no double delete
  std::string path = testing::TempDir() + "corvid_open_test.dng";
  FILE* f = fopen(path.c_str(), "wb");
  fwrite(dng.data(), 1, dng.size(), f);
  fclose(f);
  EXPECT_EQ(c.open_file(path.c_str()), CORVID_UNSPECIFIED_ERROR);
  EXPECT_EQ(c.internal_data.input, nullptr);
  remove(path.c_str());
}

size_t openDescriptors() {
  size_t n = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) n += !entry.is_directory();
  return n;
}

// An object that opens one file after another closes each file and frees
// the stream of the one before: a viewer paging through a folder with one
// object never runs out of file descriptors.
TEST(Open, OpeningAgainClosesTheFileOpenedBefore) {
  const std::vector<uint8_t> dng = kmo::test::colourBarDng({});
  const std::string path = testing::TempDir() + "corvid_open_again.dng";
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fwrite(dng.data(), 1, dng.size(), f);
  fclose(f);
  const size_t before = openDescriptors();
  {
    Corvid c;
    for (int i = 0; i < 20; i++) {
      ASSERT_EQ(c.open_file(path.c_str()), CORVID_SUCCESS);
      ASSERT_EQ(c.open_file(path.c_str()), CORVID_SUCCESS);
      ASSERT_EQ(c.unpack(), CORVID_SUCCESS);
      ASSERT_EQ(c.open_buffer(dng.data(), dng.size()), CORVID_SUCCESS);
    }
    EXPECT_EQ(openDescriptors(), before);
    ASSERT_EQ(c.open_file(path.c_str()), CORVID_SUCCESS);
    EXPECT_EQ(openDescriptors(), before + 1);
  }
  EXPECT_EQ(openDescriptors(), before);
  remove(path.c_str());
}

int claimFile(void* ctx) {
  Corvid* c = static_cast<Corvid*>(ctx);
  c->imgdata.identity.raw_count = 1;
  strcpy(c->imgdata.identity.make, "Callback");
  return 1;
}

TEST(Open, PreIdentificationCallbackSkipsIdentificationWithoutLeaking) {
  Corvid c(2);
  c.set_pre_identify_handler(claimFile);
  unsigned char b[16] = {};
  EXPECT_EQ(c.open_buffer(b, sizeof b), CORVID_SUCCESS);
  EXPECT_STREQ(c.imgdata.identity.make, "Callback");
  EXPECT_STREQ(c.imgdata.raw.identity.make, "Callback");
  EXPECT_EQ(c.internal_data.input, nullptr);  // no stream bound
  EXPECT_EQ(c.imgdata.progress_flags, 0u);
}

// An opened mosaic file: the state that
// identification leaves, set by hand.
void openByHand(Corvid& c, Corvid_abstract_datastream* s, unsigned w, unsigned h) {
  c.recycle();
  c.initdata();
  c.internal_data.input = s;
  c.imgdata.progress_flags = 7;
  c.imgdata.identity.raw_count = 1;
  c.imgdata.identity.filters = 0x94949494;
  c.imgdata.identity.colors = 3;
  c.imgdata.sizes.raw_width = c.imgdata.sizes.width = (unsigned short)w;
  c.imgdata.sizes.raw_height = c.imgdata.sizes.height = (unsigned short)h;
  c.load_raw = &Corvid::nikon_load_raw;
}

// A loader with no decoder for its data.
class NoDecoderCorvid : public Corvid {
 public:
  NoDecoderCorvid() : Corvid(2) {}
  void no_decoder_load_raw() { throw CORVID_EXC_NOT_IMPLEMENTED; }
};

TEST(Unpack, LoaderWithoutDecoderGivesDecoderNotImplementedAndRecycles) {
  NoDecoderCorvid c;
  unsigned char data[64] = {};
  Corvid_buffer_datastream s(data, sizeof data);
  openByHand(c, &s, 4, 4);
  c.load_raw = static_cast<Corvid::loader_fn>(&NoDecoderCorvid::no_decoder_load_raw);
  EXPECT_EQ(c.unpack(), CORVID_NOT_IMPLEMENTED);
  EXPECT_EQ(c.internal_data.input, nullptr);
  EXPECT_EQ(c.tracked_allocation_count(), 0);
  EXPECT_EQ(c.imgdata.progress_flags, 0u);
}

TEST(Unpack, OrderStreamShotAndLoaderChecks) {
  Corvid c(2);
  unsigned char data[64] = {};
  Corvid_buffer_datastream s(data, sizeof data);
  openByHand(c, &s, 4, 4);
  c.imgdata.progress_flags = 15;
  EXPECT_EQ(c.unpack(), CORVID_OUT_OF_ORDER_CALL);
  openByHand(c, nullptr, 4, 4);
  EXPECT_EQ(c.unpack(), CORVID_INPUT_CLOSED);
  openByHand(c, &s, 4, 4);
  c.imgdata.options.shot_select = 1;
  EXPECT_EQ(c.unpack(), CORVID_REQUEST_FOR_NONEXISTENT_IMAGE);
  c.imgdata.options.shot_select = 0;
  c.load_raw = nullptr;
  EXPECT_EQ(c.unpack(), CORVID_UNSPECIFIED_ERROR);
}

TEST(Unpack, MemoryLimitAndOversizedFrames) {
  Corvid c(2);
  unsigned char data[64] = {};
  Corvid_buffer_datastream s(data, sizeof data);
  openByHand(c, &s, 6000, 4000);
  c.imgdata.options.max_raw_memory_mb = 1;
  EXPECT_EQ(c.unpack(), CORVID_TOO_BIG);
  EXPECT_EQ(c.internal_data.input, nullptr);
  c.imgdata.options.max_raw_memory_mb = 2048;
  openByHand(c, &s, 100, 100);
  c.imgdata.sizes.left_margin = 65535;
  c.imgdata.sizes.width = 10;
  EXPECT_EQ(c.unpack(), CORVID_IO_ERROR);
}

// A loader that finds a bad file: the one error kind that keeps the file open.
class BadFileCorvid : public Corvid {
 public:
  BadFileCorvid() : Corvid(2) {}
  void bad_file_load_raw() { throw CORVID_EXC_BAD_FILE; }
};

TEST(Unpack, BadFileErrorKeepsTheOpenedFile) {
  BadFileCorvid c;
  unsigned char data[64] = {};
  Corvid_buffer_datastream s(data, sizeof data);
  openByHand(c, &s, 4, 4);
  c.load_raw = static_cast<Corvid::loader_fn>(&BadFileCorvid::bad_file_load_raw);
  EXPECT_EQ(c.unpack(), CORVID_UNSPECIFIED_ERROR);
  EXPECT_EQ(c.internal_data.input, &s);
  EXPECT_EQ(c.imgdata.progress_flags, 7u);
  EXPECT_EQ(c.imgdata.sizes.raw_width, 4);
  c.recycle();
}

int cancelAtStart(void*, int, int, int) { return 1; }

TEST(Unpack, ProgressCallbackCancels) {
  Corvid c(2);
  unsigned char data[64] = {};
  Corvid_buffer_datastream s(data, sizeof data);
  openByHand(c, &s, 4, 4);
  c.set_progress_handler(cancelAtStart, nullptr);
  EXPECT_EQ(c.unpack(), CORVID_CANCELLED_BY_CALLBACK);
}

// What the progress callback hears while a file opens and unpacks and its
// zero samples are filled: each stage with its step and count of steps;
// asking to stop at any of them cancels that call, and only that one.
struct ProgressLog {
  std::vector<std::vector<int>> calls;
  int stop_at = -1;  // the call, counted from 0, that asks to stop
};

int logProgress(void* data, int stage, int step, int steps) {
  auto* log = static_cast<ProgressLog*>(data);
  log->calls.push_back({stage, step, steps});
  return (int)log->calls.size() - 1 == log->stop_at;
}

TEST(Unpack, ProgressCallbackHearsEveryStageAndStopsAny) {
  const std::vector<uint8_t> file(786432, 0);  // a headerless 8-bit frame
  auto run = [&file](ProgressLog& log) {
    std::vector<int> results;
    Corvid c(2);
    c.set_progress_handler(logProgress, &log);
    results.push_back(c.open_buffer(file.data(), file.size()));
    if (results.back() != CORVID_SUCCESS) return results;
    results.push_back(c.unpack());
    if (results.back() != CORVID_SUCCESS) return results;
    try {
      c.remove_zeroes();
      results.push_back(0);
    } catch (Corvid_exceptions kind) {
      results.push_back(kind);
    }
    return results;
  };
  ProgressLog all;
  EXPECT_EQ(run(all), (std::vector<int>{0, 0, 0}));
  const std::vector<std::vector<int>> heard = {{CORVID_PROGRESS_IDENTIFY, 1, 2},
                                               {CORVID_PROGRESS_LOAD_RAW, 0, 2},
                                               {CORVID_PROGRESS_LOAD_RAW, 1, 2},
                                               {CORVID_PROGRESS_REMOVE_ZEROES, 0, 2},
                                               {CORVID_PROGRESS_REMOVE_ZEROES, 1, 2}};
  EXPECT_EQ(all.calls, heard);
  const std::vector<int> stopped[] = {{CORVID_CANCELLED_BY_CALLBACK},
                                      {0, CORVID_CANCELLED_BY_CALLBACK},
                                      {0, CORVID_CANCELLED_BY_CALLBACK},
                                      {0, 0, CORVID_EXC_CANCELLED},
                                      {0, 0, CORVID_EXC_CANCELLED}};
  for (int k = 0; k < 5; k++) {
    ProgressLog log;
    log.stop_at = k;
    EXPECT_EQ(run(log), stopped[k]) << k;
    EXPECT_EQ(log.calls.size(), (size_t)k + 1) << k;
  }
}

// A file opened from shared memory is held by the object, which tells the
// bytes inside that memory from any others, to the last byte; a failed
// open takes none, and the next file lets it go.
TEST(Open, SharedMemoryIsHeldAndBoundedToItsBytes) {
  const size_t n = 786432;  // a headerless 8-bit frame
  auto memory = std::make_shared<std::vector<uint8_t>>(n + 2, 0);
  const uint8_t* p = memory->data() + 1;
  Corvid c(2);
  ASSERT_EQ(c.open_shared_buffer(std::shared_ptr<const void>(memory, p), n), CORVID_SUCCESS);
  EXPECT_EQ(memory.use_count(), 2);
  EXPECT_EQ(c.shared_input_size, n);
  const struct {
    long long at;
    size_t bytes;
    bool inside;
  } cases[] = {{0, n, true},      {0, n + 1, false}, {1, n - 1, true}, {1, n, false},
               {(long long)n, 0, true}, {(long long)n + 1, 0, false}, {-1, 1, false}, {0, 0, true}};
  for (const auto& k : cases) EXPECT_EQ(c.in_shared_input(p + k.at, k.bytes), k.inside) << k.at << " " << k.bytes;
  const std::vector<uint8_t> other(n, 0);
  ASSERT_EQ(c.open_buffer(other.data(), other.size()), CORVID_SUCCESS);
  EXPECT_EQ(memory.use_count(), 1);
  EXPECT_FALSE(c.in_shared_input(p, 1));
  // A file that does not open holds nothing.
  auto small = std::make_shared<std::vector<uint8_t>>(100, 0);
  EXPECT_NE(c.open_shared_buffer(std::shared_ptr<const void>(small, small->data()), 100), CORVID_SUCCESS);
  EXPECT_EQ(small.use_count(), 1);
  EXPECT_EQ(c.shared_input_size, 0u);
}

TEST(Thumbnails, EntryChecks) {
  Corvid c(2);
  EXPECT_EQ(c.unpack_thumb(), CORVID_OUT_OF_ORDER_CALL);
  EXPECT_EQ(c.unpack_thumb_ex(0), CORVID_REQUEST_FOR_NONEXISTENT_THUMBNAIL);
  unsigned char data[64] = {};
  Corvid_buffer_datastream s(data, sizeof data);
  openByHand(c, &s, 4, 4);
  EXPECT_EQ(c.unpack_thumb(), CORVID_NO_THUMBNAIL);
  c.internal_data.input = nullptr;
}

}  // namespace

namespace {

struct BayerCase {
  unsigned datalen;
  unsigned otherflags;
  unsigned unused_bits;
  int bits;
  unsigned load_flags;
  unsigned maximum;
  const char* decoder;
};

TEST(OpenBayer, BitsPerSampleChooseTheLoaderAndWhiteLevel) {
  const BayerCase cases[] = {
      {24 * 24, 0, 0, 8, 0, 255, "eight_bit_load_raw()"},
      {768, 0, 0, 10, 0, 1023, "android_loose_load_raw()"},
      {720, 1, 0, 10, 1, 1023, "android_tight_load_raw()"},
      {720, 0, 0, 10, 0x80, 1023, "packed_load_raw()"},
      {24 * 24 * 2, 1, 0, 16, 0, 65535, "unpacked_load_raw()"},
      {24 * 24 * 2, 1, 2, 16, 0, 65532, "unpacked_load_raw()"},
      {24 * 24 * 2, 0x20, 0, 14, 0, 16383, "unpacked_load_raw()"},
  };
  std::vector<unsigned char> data(24 * 24 * 2, 0);
  for (const BayerCase& t : cases) {
    Corvid c(2);
    ASSERT_EQ(c.open_bayer(data.data(), t.datalen, 24, 24, 0, 0, 0, 0, 0, 0x94, t.unused_bits,
                           t.otherflags, 64),
              CORVID_SUCCESS)
        << t.datalen;
    EXPECT_EQ(c.unpacker_data.sample_bits, t.bits) << t.datalen;
    EXPECT_EQ(c.unpacker_data.load_flags, t.load_flags) << t.datalen;
    EXPECT_EQ(c.imgdata.color.maximum, t.maximum) << t.datalen;
    EXPECT_STREQ(c.unpack_function_name(), t.decoder) << t.datalen;
    EXPECT_EQ(c.imgdata.color.black, 64u);
    EXPECT_EQ(c.imgdata.progress_flags, 3u);
  }
  Corvid big(2);
  ASSERT_EQ(big.open_bayer(data.data(), 24 * 24 * 2, 24, 24, 1, 2, 3, 4, 0x0E, 0x94, 0, 1, 0),
            CORVID_SUCCESS);
  EXPECT_EQ(big.unpacker_data.byte_order, 0x4D4D);
  EXPECT_STREQ(big.imgdata.identity.make, "BayerDump");
  EXPECT_STREQ(big.imgdata.identity.model, "24 x 24 pixels");
  EXPECT_EQ(big.imgdata.sizes.raw_width, 24);
  EXPECT_EQ(big.imgdata.sizes.raw_height, 24);
  EXPECT_EQ(big.imgdata.sizes.left_margin, 1);
  EXPECT_EQ(big.imgdata.sizes.top_margin, 2);
  EXPECT_EQ(big.imgdata.sizes.width, 20);
  EXPECT_EQ(big.imgdata.sizes.height, 18);
  EXPECT_EQ(big.imgdata.sizes.image_width, 20);
  EXPECT_EQ(big.imgdata.sizes.image_height, 18);
  EXPECT_EQ(big.unpacker_data.data_offset, 0);
  EXPECT_EQ(big.imgdata.identity.raw_count, 1u);
  EXPECT_EQ(big.imgdata.identity.colors, 3);
  for (int c = 0; c < 4; c++) EXPECT_EQ(big.imgdata.color.pre_multipliers[c], 1.0f) << c;
  // A dump names no camera, so it has no camera matrix.
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 4; c++) EXPECT_EQ(big.imgdata.color.camera_matrix[r][c], 0.f) << r << c;
  // The dump unpacks into a raw image of its stated rows.
  ASSERT_EQ(big.unpack(), CORVID_SUCCESS);
  EXPECT_EQ(big.imgdata.sizes.raw_pitch, 24u * 2);
  EXPECT_EQ(big.imgdata.sizes.flip, 3);
  EXPECT_EQ(big.internal_output_params.zero_is_bad, 2u);
  EXPECT_EQ(big.imgdata.identity.filters, 0xB4B4B4B4u);
  EXPECT_STREQ(big.imgdata.identity.color_desc, "RGBG");
}

// Each Bayer layout marks its second green as a fourth colour in the
// layout word; the processing flags give the orientation and whether zero
// samples are bad.
TEST(OpenBayer, LayoutsMarkTheirSecondGreenAndFlagsGiveOrientationAndBadZeros) {
  const struct {
    unsigned char pattern;
    unsigned filters;
  } layouts[] = {{0x94, 0xB4B4B4B4u}, {0x16, 0x1E1E1E1Eu}, {0x61, 0xE1E1E1E1u}, {0x49, 0x4B4B4B4Bu}};
  std::vector<unsigned char> data(24 * 24, 0);
  for (const auto& k : layouts) {
    Corvid c(2);
    ASSERT_EQ(c.open_bayer(data.data(), 24 * 24, 24, 24, 0, 0, 0, 0, 0, k.pattern, 0, 0, 0), CORVID_SUCCESS);
    EXPECT_EQ(c.imgdata.identity.filters, k.filters) << std::hex << (int)k.pattern;
    EXPECT_EQ(c.imgdata.identity.colors, 3) << std::hex << (int)k.pattern;
  }
  // A layout that names a fourth colour itself still counts three colours.
  {
    Corvid c(2);
    ASSERT_EQ(c.open_bayer(data.data(), 24 * 24, 24, 24, 0, 0, 0, 0, 0, 0xE4, 0, 0, 0), CORVID_SUCCESS);
    EXPECT_EQ(c.imgdata.identity.colors, 3);
  }
  const struct {
    unsigned char procflags;
    unsigned zero_is_bad;
    int flip;
  } flags[] = {{0x01, 0, 0}, {0x02, 2, 0}, {0x03, 2, 0}, {0x15, 0, 5}};
  for (const auto& k : flags) {
    Corvid c(2);
    ASSERT_EQ(c.open_bayer(data.data(), 24 * 24, 24, 24, 0, 0, 0, 0, k.procflags, 0x94, 0, 0, 0), CORVID_SUCCESS);
    EXPECT_EQ(c.internal_output_params.zero_is_bad, k.zero_is_bad) << (int)k.procflags;
    EXPECT_EQ(c.imgdata.sizes.flip, k.flip) << (int)k.procflags;
  }
}

TEST(OpenBayer, ZeroSizesAndEmptyAreasAreRefused) {
  unsigned char data[64] = {};
  Corvid c(2);
  EXPECT_EQ(c.open_bayer(nullptr, 64, 8, 8, 0, 0, 0, 0, 0, 0x94, 0, 0, 0), CORVID_IO_ERROR);
  EXPECT_EQ(c.open_bayer(data, 64, 0, 8, 0, 0, 0, 0, 0, 0x94, 0, 0, 0), CORVID_IO_ERROR);
  EXPECT_EQ(c.open_bayer(data, 64, 8, 0, 0, 0, 0, 0, 0, 0x94, 0, 0, 0), CORVID_IO_ERROR);
  EXPECT_EQ(c.open_bayer(data, 64, 8, 8, 4, 0, 4, 0, 0, 0x94, 0, 0, 0), CORVID_IO_ERROR);
  EXPECT_EQ(c.open_bayer(data, 64, 8, 8, 0, 6, 0, 2, 0, 0x94, 0, 0, 0), CORVID_IO_ERROR);
  // 32 bits per sample choose no loader and leave no white level.
  EXPECT_EQ(c.open_bayer(data, 64, 4, 4, 0, 0, 0, 0, 0, 0x94, 0, 0, 0), CORVID_SUCCESS);
  EXPECT_EQ(c.load_raw, nullptr);
  EXPECT_EQ(c.imgdata.color.maximum, 0u);
}

TEST(OpenCorrections, OddMarginsMoveToTheMosaicPeriod) {
  kmo::test::TiffBuilder tb(true);
  auto& ifd = tb.addIfd();
  ifd.add(254, kmo::test::TiffBuilder::LONG, {0});
  ifd.setImage(64, 48, 16, 1, 32803, std::vector<uint8_t>(64 * 48 * 2, 0));
  ifd.add(33421, kmo::test::TiffBuilder::SHORT, {2, 2});
  ifd.addBytes(33422, kmo::test::TiffBuilder::BYTE, {0, 1, 1, 2});
  ifd.addText(271, "Kelmora");
  ifd.addText(272, "Fixture");
  ifd.addBytes(50706, kmo::test::TiffBuilder::BYTE, {1, 4, 0, 0});
  ifd.add(50829, kmo::test::TiffBuilder::SHORT, {1, 0, 48, 64});  // ActiveArea from row 1
  ifd.add(50719, kmo::test::TiffBuilder::LONG, {3, 2});
  ifd.add(50720, kmo::test::TiffBuilder::LONG, {40, 40});
  std::vector<uint8_t> bytes = tb.build();
  Corvid c(2);
  ASSERT_EQ(c.open_buffer(bytes.data(), bytes.size()), CORVID_SUCCESS);
  const corvid_image_sizes_t& S = c.imgdata.sizes;
  EXPECT_EQ(S.top_margin, 2);
  EXPECT_EQ(S.height, 46);
  EXPECT_EQ(S.left_margin, 0);
  EXPECT_EQ(c.imgdata.identity.filters, 0x4B4B4B4Bu);  // R G / G2 B seen one row lower
  // Crop 0 was (3, 3, 40, 40): both origins move to the next even place.
  EXPECT_EQ(S.raw_inset_crops[0].left, 4);
  EXPECT_EQ(S.raw_inset_crops[0].width, 39);
  EXPECT_EQ(S.raw_inset_crops[0].top, 4);
  EXPECT_EQ(S.raw_inset_crops[0].height, 39);
  EXPECT_EQ(S.image_width, S.width);
  EXPECT_EQ(c.imgdata.progress_flags, 7u);
  EXPECT_EQ(c.imgdata.raw.sizes.top_margin, 2);
}

TEST(OpenCorrections, NikonZ8KeepsOnlyEightBitPreviews) {
  Corvid c(2);
  c.recycle();
  c.imgdata.identity.maker_index = unsigned(corvid_maker::Nikon);
  strcpy(c.imgdata.identity.model, "Z 8");
  corvid_thumbnail_list_t& list = c.imgdata.thumbnail_list;
  list.count = 3;
  list.items[0] = {4, 8256, 5504, 0xFFFF, 900000, 16, 1000};
  list.items[1] = {4, 640, 424, 0xFFFF, 30000, 8, 2000};
  list.items[2] = {4, 1920, 1280, 0xFFFF, 300000, 8, 3000};
  c.open_nikon_z8_thumbnails();
  EXPECT_EQ(list.count, 2);
  EXPECT_EQ(list.items[0].offset, 2000);
  EXPECT_EQ(c.unpacker_data.thumb_offset, 3000);
  EXPECT_EQ(c.unpacker_data.thumb_width, 1920);
  EXPECT_EQ(c.unpacker_data.thumb_length, 300000u);
  // The current preview joins the list only when it is not there yet.
  c.open_complete_thumbnail_list();
  EXPECT_EQ(list.count, 2);
  c.unpacker_data.thumb_offset = 5000;
  c.open_complete_thumbnail_list();
  EXPECT_EQ(list.count, 3);
  EXPECT_EQ(list.items[2].flip, 0xFFFF);
}

TEST(OpenCorrections, ColourProfileIsCutToTheStream) {
  std::vector<unsigned char> bytes(100);
  for (size_t i = 0; i < bytes.size(); i++) bytes[i] = (unsigned char)i;
  Corvid_buffer_datastream s(bytes.data(), bytes.size());
  Corvid c(2);
  c.recycle();
  c.internal_data.input = &s;
  c.internal_data.profile_offset = 90;
  c.imgdata.color.profile_length = 50;
  c.open_read_profile();
  ASSERT_NE(c.imgdata.color.profile, nullptr);
  EXPECT_EQ(c.imgdata.color.profile_length, 10u);
  EXPECT_EQ(static_cast<unsigned char*>(c.imgdata.color.profile)[9], 99);
  c.internal_data.profile_offset = 200;  // past the end: nothing read
  c.imgdata.color.profile_length = 50;
  c.open_read_profile();
  EXPECT_EQ(c.imgdata.color.profile, nullptr);
  EXPECT_EQ(c.imgdata.color.profile_length, 0u);
  c.internal_data.input = nullptr;
}

// The main preview of a Z 8 file becomes its largest preview of up to 8
// bits, wherever it stands in the list; a list that holds only such
// previews, or none of them, keeps its main preview; another body, or a
// list of one, is left as it is.
TEST(OpenCorrections, NikonZ8MainPreviewIsItsLargestEightBitOne) {
  using Item = corvid_thumbnail_item_t;
  const Item big16 = {4, 8256, 5504, 0xFFFF, 900000, 16, 1000}, mid8 = {4, 1920, 1280, 0xFFFF, 300000, 8, 3000},
             small8 = {4, 640, 424, 0xFFFF, 30000, 8, 2000}, nine = {4, 4000, 3000, 0xFFFF, 400000, 9, 4000};
  const struct {
    const char* what;
    const char* model;
    std::vector<Item> items;
    int count;
    long long main;  // 77: the main preview kept
  } cases[] = {
      {"the largest between others", "Z 8", {big16, mid8, small8, nine}, 2, 3000},
      {"the largest first", "Z 8", {mid8, big16, small8}, 2, 3000},
      {"the largest last", "Z 8", {small8, nine, mid8}, 2, 3000},
      {"only eight-bit previews", "Z 8", {small8, mid8}, 2, 77},
      {"none of eight bits", "Z 8", {big16, nine}, 1, 77},
      {"one preview", "Z 8", {small8}, 1, 77},
      {"another body", "Z 6", {big16, mid8}, 2, 77},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Corvid c(2);
    c.recycle();
    c.imgdata.identity.maker_index = unsigned(corvid_maker::Nikon);
    strcpy(c.imgdata.identity.model, k.model);
    corvid_thumbnail_list_t& list = c.imgdata.thumbnail_list;
    list.count = (int)k.items.size();
    for (size_t i = 0; i < k.items.size(); i++) list.items[i] = k.items[i];
    c.unpacker_data.thumb_offset = 77;
    c.open_nikon_z8_thumbnails();
    EXPECT_EQ(list.count, k.count);
    EXPECT_EQ(c.unpacker_data.thumb_offset, k.main);
    if (k.main == 3000) {
      EXPECT_EQ(c.unpacker_data.thumb_width, 1920);
      EXPECT_EQ(c.unpacker_data.thumb_height, 1280);
      EXPECT_EQ(c.unpacker_data.thumb_misc, 8u);
      for (int i = 0; i < list.count; i++) EXPECT_LE(list.items[i].misc & 31, 8u) << i;
    }
  }
}

}  // namespace

namespace {

// A main preview that runs past the end of a cut file gives way to the
// largest listed one that lies wholly inside it (the first of equal size);
// empty, unplaced and cut entries are passed over.
TEST(OpenCorrections, ACutMainPreviewGivesWayToTheLargestWholeOneInside) {
  std::vector<unsigned char> bytes(10000, 0);
  Corvid_buffer_datastream s(bytes.data(), bytes.size());
  Corvid c(2);
  c.recycle();
  c.internal_data.input = &s;
  corvid_thumbnail_list_t& list = c.imgdata.thumbnail_list;
  list.count = 7;
  list.items[0] = {4, 3000, 2000, 0xFFFF, 5000, 0, 6000};  // ends past the file
  list.items[1] = {4, 160, 120, 0xFFFF, 1000, 1, 100};
  list.items[2] = {7, 640, 480, 0xFFFF, 2000, 72, 2000};
  list.items[3] = {4, 4000, 3000, 0xFFFF, 0, 0, 3000};     // empty
  list.items[4] = {4, 4000, 3000, 0xFFFF, 100, 0, 0};      // not placed
  list.items[5] = {4, 480, 640, 0xFFFF, 2000, 0, 4500};    // as large, later
  list.items[6] = {4, 320, 240, 0xFFFF, 2000, 0, 8000};
  unpacker_data_t& U = c.unpacker_data;
  U.thumb_format = 4;
  U.thumb_offset = 6000;
  U.thumb_length = 5000;
  c.open_thumbnail_inside_stream();
  EXPECT_EQ(U.thumb_offset, 2000);
  EXPECT_EQ(c.internal_data.toffset, 2000);
  EXPECT_EQ(U.thumb_length, 2000u);
  EXPECT_EQ(c.imgdata.thumbnail.length, 2000u);
  EXPECT_EQ(U.thumb_format, 7);
  EXPECT_EQ(U.thumb_width, 640);
  EXPECT_EQ(U.thumb_height, 480);
  EXPECT_EQ(c.imgdata.thumbnail.width, 640);
  EXPECT_EQ(c.imgdata.thumbnail.height, 480);
  EXPECT_EQ(U.thumb_misc, 72u);
  // One ending exactly at the file's end is whole; a main preview inside
  // the file stays.
  list.items[6] = {4, 700, 500, 0xFFFF, 2000, 0, 8000};
  U.thumb_offset = 9000;
  U.thumb_length = 2000;
  U.thumb_format = 4;
  c.open_thumbnail_inside_stream();
  EXPECT_EQ(U.thumb_offset, 8000);
  EXPECT_EQ(U.thumb_width, 700);
  list.items[6] = {4, 900, 900, 0xFFFF, 500, 0, 9000};
  c.open_thumbnail_inside_stream();
  EXPECT_EQ(U.thumb_offset, 8000);
  c.internal_data.input = nullptr;
}

// The main preview joins the list with each of its fields, while the list
// has room for it (eight entries).
TEST(OpenCorrections, TheMainPreviewJoinsTheListWithItsFieldsWhileThereIsRoom) {
  Corvid c(2);
  c.recycle();
  corvid_thumbnail_list_t& list = c.imgdata.thumbnail_list;
  unpacker_data_t& U = c.unpacker_data;
  U.thumb_format = 7;
  U.thumb_width = 321;
  U.thumb_height = 123;
  U.thumb_length = 777;
  U.thumb_misc = 40;
  U.thumb_offset = 5000;
  list.count = 7;
  c.open_complete_thumbnail_list();
  ASSERT_EQ(list.count, 8);
  const corvid_thumbnail_item_t& t = list.items[7];
  EXPECT_EQ(t.internal_format, 7);
  EXPECT_EQ(t.width, 321);
  EXPECT_EQ(t.height, 123);
  EXPECT_EQ(t.flip, 0xFFFF);
  EXPECT_EQ(t.length, 777u);
  EXPECT_EQ(t.misc, 40u);
  EXPECT_EQ(t.offset, 5000);
  U.thumb_offset = 6000;
  c.open_complete_thumbnail_list();
  EXPECT_EQ(list.count, 8);
}

}  // namespace
