#include "rawlib/corvid.h"
#include "rawlib/core/corvid_class.h"
#include "rawlib/core/errors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(CorvidErrors, EveryCodeHasItsText) {
  const struct {
    int code;
    const char* text;
  } table[] = {
      {0, "No error"},
      {-1, "Unspecified error"},
      {-2, "Unsupported file format or not RAW file"},
      {-3, "Request for nonexisting image number"},
      {-4, "Out of order call of corvid function"},
      {-5, "No thumbnail in file"},
      {-6, "Unsupported thumbnail format"},
      {-7, "No input stream, or input stream closed"},
      {-8, "Decoder not implemented for this data format"},
      {-9, "Request for nonexisting thumbnail number"},
      {-100007, "Unsufficient memory"},
      {-100008, "Corrupted data or unexpected EOF"},
      {-100009, "Input/output error"},
      {-100010, "Cancelled by user callback"},
      {-100011, "Bad crop box"},
      {-100012, "Image too big for processing"},
      {-100013, "Corvid internal mempool overflowed"},
      {12345, "Unknown error code"},
      {-10, "Unknown error code"},
  };
  for (const auto& row : table) {
    EXPECT_STREQ(corvid_strerror(row.code), row.text) << row.code;
    EXPECT_STREQ(Corvid::strerror(row.code), row.text) << row.code;
  }
}

TEST(CorvidErrors, ProgressStagesHaveTheirTexts) {
  EXPECT_STREQ(Corvid::strprogress(CORVID_PROGRESS_START), "Starting");
  EXPECT_STREQ(Corvid::strprogress(CORVID_PROGRESS_LOAD_RAW), "Reading RAW data");
  EXPECT_STREQ(Corvid::strprogress(CORVID_PROGRESS_STRETCH), "Stretching image");
  EXPECT_STREQ(Corvid::strprogress(CORVID_PROGRESS_THUMB_LOAD), "Loading thumbnail");
  EXPECT_STREQ(Corvid::strprogress(CORVID_PROGRESS_RAW2_IMAGE), "Some strange things");
  EXPECT_STREQ(Corvid::strprogress((Corvid_progress)3), "Some strange things");
}

// Every stage by its flag value, as callbacks receive it.
TEST(CorvidErrors, EveryProgressFlagHasItsText) {
  const struct {
    unsigned flag;
    const char* text;
  } table[] = {
      {0, "Starting"},
      {1u << 0, "Opening file"},
      {1u << 1, "Reading metadata"},
      {1u << 2, "Adjusting size"},
      {1u << 3, "Reading RAW data"},
      {1u << 4, "Some strange things"},
      {1u << 5, "Clearing zero values"},
      {1u << 6, "Removing dead pixels"},
      {1u << 7, "Subtracting dark frame data"},
      {1u << 8, "Interpolating Foveon sensor data"},
      {1u << 9, "Scaling colors"},
      {1u << 10, "Pre-interpolating"},
      {1u << 11, "Interpolating"},
      {1u << 12, "Mixing green channels"},
      {1u << 13, "Median filter"},
      {1u << 14, "Highlight recovery"},
      {1u << 15, "Rotating Fuji diagonal data"},
      {1u << 16, "Flipping image"},
      {1u << 17, "ICC conversion"},
      {1u << 18, "Converting to RGB"},
      {1u << 19, "Stretching image"},
      {1u << 20, "Some strange things"},
      {1u << 28, "Loading thumbnail"},
  };
  for (const auto& row : table) EXPECT_STREQ(Corvid::strprogress((Corvid_progress)row.flag), row.text) << row.flag;
}

// Every internal error kind becomes its public code; all but a bad file's
// error recycle the object.
struct KindCorvid : Corvid {
  KindCorvid() : Corvid(2) {}
  using Corvid::handle_exception;
};

TEST(CorvidErrors, EveryErrorKindGivesItsCodeAndRecyclesButABadFile) {
  const struct {
    int kind, code;
    bool recycles;
  } table[] = {
      {1, -100007, true}, {2, -100008, true}, {3, -100008, true}, {4, -100009, true},
      {5, -100009, true}, {6, -100010, true}, {7, -100011, true}, {8, -1, false},
      {9, -100008, true}, {10, -100012, true}, {11, -100013, true}, {12, -2, true},
      {13, -8, true},     {14, -1, false},    {0, -1, false},
  };
  for (const auto& row : table) {
    KindCorvid c;
    strcpy(c.imgdata.identity.make, "Before");
    EXPECT_EQ(c.handle_exception(row.kind), row.code) << row.kind;
    EXPECT_STREQ(c.imgdata.identity.make, row.recycles ? "" : "Before") << row.kind;
  }
}

TEST(CorvidErrors, VersionTextNumberAndCapabilities) {
  EXPECT_STREQ(Corvid::version(), "0.21.0-Beta1");
  EXPECT_EQ(Corvid::versionNumber(), 5376);
  EXPECT_EQ(Corvid::capabilities(), 2039u);
}

// A reason starts with no kind and no offset: its text stands alone until
// an offset is known. The data error log keeps the first four, each as a
// bad-data reason, and forgets them when cleared.
TEST(CorvidErrors, ReasonsStartWithoutKindOrOffsetAndTheLogKeepsTheFirstFour) {
  char out[160];
  corvid_error_reason_t r;
  strcpy(r.text, "cut");
  r.format(out, sizeof out);
  EXPECT_STREQ(out, "cut");
  r.offset = 0;
  r.format(out, sizeof out);
  EXPECT_STREQ(out, "cut at 0x0");
  r.offset = 0x1F0;
  r.format(out, sizeof out);
  EXPECT_STREQ(out, "cut at 0x1F0");

  corvid_clear_failure();
  EXPECT_EQ(corvid_noted_failure().kind, 0);
  EXPECT_EQ(corvid_noted_failure().offset, -1);
  EXPECT_TRUE(corvid_noted_failure().empty());

  corvid_data_error_log_t log;
  EXPECT_EQ(log.kept, 0);
  for (int i = 0; i < 6; i++) log.note(100 + i, ("error " + std::to_string(i)).c_str());
  EXPECT_EQ(log.kept, 4);
  EXPECT_STREQ(log.first[3].text, "error 3");
  EXPECT_EQ(log.first[3].offset, 103);
  EXPECT_EQ(log.first[0].kind, CORVID_EXC_BAD_RAW_DATA);
  log.clear();
  EXPECT_EQ(log.kept, 0);
  EXPECT_TRUE(log.first[0].empty());
  EXPECT_EQ(log.first[0].offset, -1);
}

// A data error after a reader's last read reports where that read ended;
// a read end of no read made yet reports where the input stands. Only a
// read that reached the end of the file makes the first error the end of
// the data.
TEST(CorvidErrors, DataErrorsReportWhereTheLastReadEnded) {
  const std::vector<uint8_t> bytes(200, 0);
  struct Case {
    const char* what;
    corvid_read_end_t end;
    long long at;         // where the input stands
    long long offset;     // the offset noted; -1: the error ends the data
  } cases[] = {
      {"no read made yet", corvid_read_end_t{}, 100, 100},
      {"a read that ended inside the file", corvid_read_end_t{5}, 200, 5},
      {"a read that reached the end", corvid_read_end_t{200, true}, 100, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Corvid c(2);
    Corvid_buffer_datastream in(bytes.data(), bytes.size());
    c.internal_data.input = &in;
    in.seek(k.at, SEEK_SET);
    int kind = 0;
    try {
      c.derror("damaged", k.end);
    } catch (Corvid_exceptions e) {
      kind = e;
    }
    c.internal_data.input = nullptr;
    if (k.offset < 0) {
      EXPECT_EQ(kind, CORVID_EXC_END_OF_DATA);
      continue;
    }
    EXPECT_EQ(kind, 0);
    ASSERT_EQ(c.data_error_log.kept, 1);
    EXPECT_EQ(c.data_error_log.first[0].offset, k.offset);
  }
}

}  // namespace
