#include "rawlib/corvid.h"

#include <gtest/gtest.h>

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

TEST(CorvidErrors, VersionTextNumberAndCapabilities) {
  EXPECT_STREQ(Corvid::version(), "0.21.0-Beta1");
  EXPECT_EQ(Corvid::versionNumber(), 5376);
  EXPECT_EQ(Corvid::capabilities(), 2039u);
}

}  // namespace
