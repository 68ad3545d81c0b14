/*
 * Checks the rules that keep the RAW, JPEG and HEIC choices of the file formats page consistent.
 * Two rules change a record of choices in place, from opposite ends: jpegKeyActivated fits the
 * first view to what is decoded, and defaultViewChosen fits the decode mode to the view.
 * heicEnables changes nothing and returns flags. The tests fill a record, run a rule and read the
 * fields back.
 */
#include "prefs/base/file_formats_rules.h"

#include <gtest/gtest.h>

namespace ffr = file_formats_rules;

namespace {

// Views are numbered 0 same as previous, 1 RAW, 2 internal JPEG, 3 external JPEG. In the third row
// the view falls from 3 to 2, which raises embedded from 1 to 2, and then on to 1 because the hide
// box withholds Internal; the raised decode mode stays. The hide box counts only while pairing is
// on, as the last two rows show.
TEST(FileFormatsRules, PairingAndDecodeModesDecideWhichImageCanBeShownFirst) {
  struct row_t {
    const char* what;
    bool pairing;
    int embedded, external;
    bool hide;
    int view;
    // After the rules.
    bool hideAfter, hideEnabled;
    int embeddedAfter, externalAfter, viewAfter;
    bool internalOffered, externalOffered;
  };
  const row_t rows[] = {
      {"no embedded JPEG forces the hide box and withholds Internal", true, 0, 1, false, 2,  //
       true, false, 0, 1, 1, false, true},
      {"no external decoding: External falls to Internal, On demand rises", true, 1, 0, false, 3,  //
       false, true, 2, 0, 2, true, false},
      {"falls through Internal to RAW when the hide box is on", true, 1, 0, true, 3,  //
       true, true, 2, 0, 1, false, false},
      {"everything decoded: nothing moves", true, 3, 3, false, 3,  //
       false, true, 3, 3, 3, true, true},
      {"Same as previous is never moved", true, 2, 1, true, 0,  //
       true, true, 2, 1, 0, false, true},
      {"no pairing: External withheld, Internal kept while decoded", false, 1, 3, true, 3,  //
       true, true, 2, 3, 2, true, false},
      {"no pairing and no embedded JPEG: RAW", false, 0, 3, false, 3,  //
       true, true, 0, 3, 1, false, false},
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.what);
    // A new record per row keeps items withheld by one row from reaching the next.
    ffr::jpeg_choices_t c;
    c.pairing = r.pairing;
    c.embedded = r.embedded;
    c.external = r.external;
    c.hideInternal = r.hide;
    c.defaultView = r.view;
    ffr::jpegKeyActivated(c);
    EXPECT_EQ(c.hideInternal, r.hideAfter);
    EXPECT_EQ(c.hideInternalEnabled, r.hideEnabled);
    EXPECT_EQ(c.embedded, r.embeddedAfter);
    EXPECT_EQ(c.external, r.externalAfter);
    EXPECT_EQ(c.defaultView, r.viewAfter);
    EXPECT_EQ(c.viewOffered[2], r.internalOffered);
    EXPECT_EQ(c.viewOffered[3], r.externalOffered);
    // These two views stay on offer in all rows, so a withheld view has somewhere to fall.
    EXPECT_TRUE(c.viewOffered[0] && c.viewOffered[1]);
    EXPECT_EQ(c.externalEnabled, r.pairing);
    EXPECT_EQ(c.hotFolderJoinEnabled, r.pairing);
  }

  // Withheld items are offered again once their reason is gone.
  ffr::jpeg_choices_t c;
  c.embedded = 0;
  c.external = 0;
  ffr::jpegKeyActivated(c);
  // Without this stop, the final expectation could pass although nothing had been withheld.
  ASSERT_FALSE(c.viewOffered[2] || c.viewOffered[3]);
  c.embedded = 2;
  c.external = 2;
  // The first run forced the hide box on because embedded was 0; left on, it would go on
  // withholding Internal.
  c.hideInternal = false;
  ffr::jpegKeyActivated(c);
  EXPECT_TRUE(c.viewOffered[2] && c.viewOffered[3] && c.hideInternalEnabled);
}

// The page's untouched choices: pairing on, both JPEGs decoded on demand, the
// internal one hidden behind an external one, RAW shown first. The rules
// leave them as they are and keep every control usable.
TEST(FileFormatsRules, TheStartingChoicesStandAsTheyAre) {
  ffr::jpeg_choices_t c;
  ffr::jpegKeyActivated(c);
  EXPECT_TRUE(c.pairing);
  EXPECT_EQ(c.embedded, ffr::OpenOnDemand);
  EXPECT_EQ(c.external, ffr::OpenOnDemand);
  EXPECT_TRUE(c.hideInternal);
  EXPECT_EQ(c.defaultView, ffr::ViewRaw);
  EXPECT_TRUE(c.hideInternalEnabled);
  EXPECT_TRUE(c.externalEnabled);
  EXPECT_TRUE(c.hotFolderJoinEnabled);
  EXPECT_TRUE(c.viewOffered[ffr::ViewSameAsPrevious]);
  EXPECT_TRUE(c.viewOffered[ffr::ViewRaw]);
  EXPECT_TRUE(c.viewOffered[ffr::ViewExternalJpeg]);
}

// Just the mode 1 of the JPEG being shown rises to 2. A mode of 0 or 3 stays, as in {2, 0, 1} and
// {2, 3, 1}, and the other JPEG is not touched.
TEST(FileFormatsRules, ShowingAJpegFirstDecodesItOnFileOpen) {
  struct row_t {
    int view, embedded, external;
    int embeddedAfter, externalAfter;
  };
  const row_t rows[] = {
      {2, 1, 1, 2, 1}, {2, 0, 1, 0, 1}, {2, 3, 1, 3, 1}, {3, 1, 1, 1, 2},
      {3, 1, 3, 1, 3}, {1, 1, 1, 1, 1}, {0, 1, 1, 1, 1},
  };
  for (const row_t& r : rows) {
    ffr::jpeg_choices_t c;
    c.defaultView = r.view;
    c.embedded = r.embedded;
    c.external = r.external;
    ffr::defaultViewChosen(c);
    EXPECT_EQ(c.embedded, r.embeddedAfter) << r.view << " " << r.embedded << " " << r.external;
    EXPECT_EQ(c.external, r.externalAfter) << r.view << " " << r.embedded << " " << r.external;
  }
}

// The three low bits of the counter run through all eight combinations. For example 5 is HEIC
// support and joining without pairing, which leaves just aloneOpenMode enabled.
TEST(FileFormatsRules, RawPlusHeicNeedsHeicSupportAndPairing) {
  for (int bits = 0; bits < 8; ++bits) {
    const bool heic = bits & 1, pairing = bits & 2, join = bits & 4;
    const ffr::heic_enables_t e = ffr::heicEnables(heic, pairing, join);
    EXPECT_EQ(e.externalOpenMode, heic && pairing && join) << bits;
    EXPECT_EQ(e.aloneOpenMode, heic) << bits;
    EXPECT_EQ(e.joinRaw, heic && pairing) << bits;
  }
}

}  // namespace
