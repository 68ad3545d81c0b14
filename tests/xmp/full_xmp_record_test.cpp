// The record and mask of a full XMP write of the current file: what each
// caller's restriction leaves, and that no field the record does not hold
// (title, description, an unknown rating or label, missing white balance)
// ever reaches the writer.
#include <gtest/gtest.h>

#include "xmp/full_xmp_record.h"

namespace full_xmp_record_test {

kmo_full_xmp_state_t rawState() {
  kmo_full_xmp_state_t s;
  s.rawPresent = true;
  s.exposure = 0.5f;
  s.toneCurve = 3;
  s.contrast2012 = 25;
  s.blacks2012 = -10;
  s.orientation = 6;
  s.rating = 3;
  s.label = 2;
  s.colourCount = 3;
  s.wbCoeffs = {2.0f, 1.0f, 1.5f};
  s.temperature = 5200;
  s.tint = 4;
  return s;
}

TEST(FullXmpRecord, EveryCallersRestrictionLeavesTitleAndDescriptionOut) {
  struct Case {
    const char* caller;
    unsigned restrict;
    unsigned expected;  // with a raw file, no Adobe tags, tone curve type 0
  } cases[] = {
      {"opening with forced XMP", 0xFFFFFE79u, XMPF_ORIENTATION | XMPF_PROCESSING | XMPF_WB},
      {"leaving the grid / preferences", unsigned(-7), XMPF_ORIENTATION | XMPF_PROCESSING | XMPF_WB},
      {"display controls", 0x438u, XMPF_PROCESSING | XMPF_WB},
      {"no restriction", 0u, XMPF_ORIENTATION | XMPF_RATING | XMPF_LABEL | XMPF_PROCESSING | XMPF_WB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caller);
    XMPData record;
    record.title = "stale";
    const unsigned mask = kmo_fullXMPRecord(rawState(), kmo_full_xmp_prefs_t(), c.restrict, record);
    EXPECT_EQ(mask, c.expected);
    EXPECT_EQ(mask & (XMPF_TITLE | XMPF_DESCRIPTION), 0u);
    EXPECT_TRUE(record.title.isEmpty());
    EXPECT_FLOAT_EQ(record.exposure, 0.5f);
    EXPECT_EQ(record.orientation, 6);
    EXPECT_EQ(record.wbCoeffs, std::vector<float>({2.0f, 1.0f, 1.5f}));
  }
}

TEST(FullXmpRecord, FieldsTheViewDoesNotKnowStayOutOfTheMask) {
  kmo_full_xmp_state_t s = rawState();
  s.rawPresent = false;  // a JPEG: no processing values
  s.rating = -2;         // the panel shows no rating
  s.label = -1;
  s.colourCount = 1;  // no white balance to store
  XMPData record;
  EXPECT_EQ(kmo_fullXMPRecord(s, kmo_full_xmp_prefs_t(), 0, record), unsigned(XMPF_ORIENTATION));
  EXPECT_TRUE(record.wbCoeffs.empty());

  s = rawState();
  s.wbCoeffs.clear();
  EXPECT_EQ(kmo_fullXMPRecord(s, kmo_full_xmp_prefs_t(), 0, record) & XMPF_WB, 0u);
}

TEST(FullXmpRecord, ToneCurveAndAdobeTagsFollowThePreferences) {
  struct Case {
    const char* name;
    kmo_full_xmp_prefs_t prefs;
    unsigned bits;  // of CRS, CONTRAST and CRS_TONE
    int temperature;
  } cases[] = {
      {"plain", {0, 0, 0, 0}, 0u, 0},
      {"own tone curve", {0, 4, 2, 1}, XMPF_CONTRAST, 0},
      {"Adobe tags", {1, 0, 2, 1}, XMPF_CRS, 5200},
      {"Adobe tags and 2012 contrast", {1, 4, 2, 1}, XMPF_CRS | XMPF_CONTRAST | XMPF_CRS_TONE, 5200},
      {"Adobe tags, older process", {1, 4, 1, 1}, XMPF_CRS | XMPF_CONTRAST, 5200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XMPData record;
    const unsigned mask = kmo_fullXMPRecord(rawState(), c.prefs, 0, record);
    EXPECT_EQ(mask & (XMPF_CRS | XMPF_CONTRAST | XMPF_CRS_TONE), c.bits);
    EXPECT_EQ(record.temperature, c.temperature);
    EXPECT_EQ(record.contrast, c.prefs.toneCurveType >= 4 ? 3 : 0);
    EXPECT_EQ(record.contrast2012, (c.bits & XMPF_CRS_TONE) ? 25 : 0);
  }
  // A temperature outside 1667..25000 K is not stored.
  kmo_full_xmp_state_t s = rawState();
  s.temperature = 40000;
  XMPData record;
  kmo_fullXMPRecord(s, {1, 0, 2, 1}, 0, record);
  EXPECT_EQ(record.temperature, 0);
}

// Each limit at its value and one past it: the lowest rating and label the
// panel knows, the fewest colours with a white balance, the first tone
// curve type with its own contrast, 2012 contrast switched on, and the
// colour temperatures stored.
TEST(FullXmpRecord, EachLimitOfTheRecordTakesItsValueAndNotTheOnePast) {
  struct Case {
    const char* name;
    void (*change)(kmo_full_xmp_state_t&, kmo_full_xmp_prefs_t&);
    unsigned bit;  // the mask bit the case decides
    bool set;
    int temperature;  // the record's temperature
  } cases[] = {
      {"rating -1 (none set)", [](kmo_full_xmp_state_t& s, kmo_full_xmp_prefs_t&) { s.rating = -1; }, XMPF_RATING,
       true, 0},
      {"label 0", [](kmo_full_xmp_state_t& s, kmo_full_xmp_prefs_t&) { s.label = 0; }, XMPF_LABEL, true, 0},
      {"two colours", [](kmo_full_xmp_state_t& s, kmo_full_xmp_prefs_t&) { s.colourCount = 2; }, XMPF_WB, true, 0},
      {"tone curve type 3", [](kmo_full_xmp_state_t&, kmo_full_xmp_prefs_t& p) { p.toneCurveType = 3; },
       XMPF_CONTRAST, false, 0},
      {"tone curve type 5", [](kmo_full_xmp_state_t&, kmo_full_xmp_prefs_t& p) { p.toneCurveType = 5; },
       XMPF_CONTRAST, true, 0},
      {"2012 contrast off",
       [](kmo_full_xmp_state_t&, kmo_full_xmp_prefs_t& p) { p = {1, 4, 2, 0}; }, XMPF_CRS_TONE, false, 5200},
      {"Adobe tags 2", [](kmo_full_xmp_state_t&, kmo_full_xmp_prefs_t& p) { p = {2, 4, 2, 1}; }, XMPF_CRS_TONE,
       true, 5200},
      {"1667 K", [](kmo_full_xmp_state_t& s, kmo_full_xmp_prefs_t& p) { p.useAdobeXMPExposureWB = 1, s.temperature = 1667; },
       XMPF_CRS, true, 1667},
      {"1666 K", [](kmo_full_xmp_state_t& s, kmo_full_xmp_prefs_t& p) { p.useAdobeXMPExposureWB = 1, s.temperature = 1666; },
       XMPF_CRS, true, 0},
      {"25000 K", [](kmo_full_xmp_state_t& s, kmo_full_xmp_prefs_t& p) { p.useAdobeXMPExposureWB = 1, s.temperature = 25000; },
       XMPF_CRS, true, 25000},
      {"25001 K", [](kmo_full_xmp_state_t& s, kmo_full_xmp_prefs_t& p) { p.useAdobeXMPExposureWB = 1, s.temperature = 25001; },
       XMPF_CRS, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kmo_full_xmp_state_t s = rawState();
    kmo_full_xmp_prefs_t prefs;
    c.change(s, prefs);
    XMPData record;
    const unsigned mask = kmo_fullXMPRecord(s, prefs, 0, record);
    EXPECT_EQ((mask & c.bit) != 0, c.set);
    EXPECT_EQ(record.temperature, c.temperature);
    EXPECT_EQ(record.tint, c.temperature ? 4 : 0);
    EXPECT_EQ(record.rating, s.rating);
    EXPECT_EQ(record.label, s.label);
  }
}

// A view that holds nothing yet (no raw data, no rating or label shown, no
// white balance) writes its orientation only, and the record carries the
// panel's "none" values as they are.
TEST(FullXmpRecord, AnEmptyViewWritesItsOrientationOnly) {
  XMPData record;
  record.wbCoeffs = {9.0f};
  EXPECT_EQ(kmo_fullXMPRecord(kmo_full_xmp_state_t(), kmo_full_xmp_prefs_t(), 0, record),
            unsigned(XMPF_ORIENTATION));
  EXPECT_EQ(record.rating, -2);
  EXPECT_EQ(record.label, -2);
  EXPECT_EQ(record.orientation, 0);
  EXPECT_EQ(record.contrast, 0);
  EXPECT_FLOAT_EQ(record.exposure, 0.0f);
  EXPECT_TRUE(record.wbCoeffs.empty());
}

}  // namespace full_xmp_record_test
