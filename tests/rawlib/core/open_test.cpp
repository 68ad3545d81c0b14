#include "rawlib/corvid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/rawlib/sparse_stream.h"
#include "tests/support/rawlib/tiff_builder.h"

namespace {

using kmo::test::SparseDatastream;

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

// An opened mosaic file whose loader is not built yet: the state that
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

TEST(Unpack, LoaderNotBuiltGivesDecoderNotImplementedAndRecycles) {
  Corvid c(2);
  unsigned char data[64] = {};
  Corvid_buffer_datastream s(data, sizeof data);
  openByHand(c, &s, 4, 4);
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
