// The lens table searches: table order decides prefix and substring
// searches, rows sharing an ID are told apart, and lenses for smaller
// sensors are refused on full-frame bodies.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "exif/lens_lookup.h"
#include "exif/lens_tables.h"

namespace {

template <typename Row, size_t N>
const Row* last(const Row (&table)[N]) {
  return &table[N - 1];
}

// Two of the texts differ only by a closing "II", so the longer one also begins with the shorter.
// A search that stops at its first match finds the II lens only while that row stands above the
// other; sorting or appending rows carelessly breaks this.
TEST(LensLookup, SpecificShortNamesStandBeforeTheShorterOnesTheyBeginWith) {
  const lens_table_set_t& t = standardLensTables();
  struct Case {
    lens_rows<name2lens_t> table;
    const char *text, *expected;
  } cases[] = {
      {t.fujiGF, "GF30mmF5.6 T/S", "Fujinon GF 30mm F5.6 T/S"},
      {t.fujiGF, "GF30mmF3.5 R WR", "Fujinon GF 30mm F3.5 R WR"},
      {t.fujiGF, "gf110MMF2 R LM WR", "Fujinon GF 110mm F2 R LM WR"},  // case ignored
      {t.fujiX, "XC50-230mmF4.5-6.7 OIS II", "Fujinon XC 50-230mm F4.5-6.7 OIS II"},
      {t.fujiX, "XC50-230mmF4.5-6.7 OIS", "Fujinon XC 50-230mm F4.5-6.7 OIS"},
      {t.hasselblad, "HC 50 II", "HC 3,5/50mm II"},
      {t.leicaS, "Elmarit-S 30 CS", "Elmarit-S 1:2.8/30 ASPH. CS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const name2lens_t* row = lookupLensByShortName(c.text, c.table.rows, c.table.count);
    // ASSERT rather than EXPECT, because the next line dereferences the row: a missing lens must
    // end the test, not crash it.
    ASSERT_TRUE(row);
    EXPECT_STREQ(row->name, c.expected);
  }
  EXPECT_FALSE(lookupLensByShortName("XF99", t.fujiX.rows, t.fujiX.count));
}

TEST(LensLookup, TablesHaveTheirSizesAndClosingRows) {
  const lens_table_set_t& t = standardLensTables();
  // The counts include the closing row where a table has one: pentaxQ has 11 rows, and the last of
  // them is checked below to carry kLensIdNone, so ten come before it. Adding a row to one of
  // these tables means raising its number here.
  EXPECT_EQ(t.fujiGF.count, 18);
  EXPECT_EQ(t.hasselblad.count, 27);
  EXPECT_EQ(t.leicaS.count, 16);
  EXPECT_EQ(t.contaxN.count, 10);
  EXPECT_EQ(t.leicaSLTL.count, 22);
  EXPECT_EQ(t.lmount.count, 13);
  EXPECT_EQ(t.ricohModule.count, 6);
  EXPECT_EQ(t.samsungNX.count, 19);
  EXPECT_EQ(t.pentaxQ.count, 11);
  EXPECT_STREQ(t.fixedLens.rows[t.fixedLens.count - 1].models[0], "ZX1");
  // The list must be of one row type, so canon, whose rows are lensm_t, can't stand in it and has
  // its closing row checked on its own below.
  for (lens_rows<lens_t> table : {t.canonRF, t.leicaM, t.nikonF, t.sigma, t.sonyE, t.minoltaA, t.fourThirds,
                                  t.pentax, t.ricohModule, t.samsungNX}) {
    EXPECT_EQ(table.rows[table.count - 1].id, kLensIdNone);
    EXPECT_STREQ(table.rows[table.count - 1].name, "Unknown");
  }
  EXPECT_EQ(t.sonyE.rows[t.sonyE.count - 1].variant, 65520);
  EXPECT_EQ(t.canon.rows[t.canon.count - 1].id, kLensIdNone);
  EXPECT_EQ(t.pentaxQ.rows[t.pentaxQ.count - 1].id, kLensIdNone);
  // This is the row just before the closing one, hence count - 2.
  EXPECT_EQ(t.leicaM.rows[t.leicaM.count - 2].id, 0x40000000u);
}

// The Canon rows carry the lens-maker code the camera records: 33 for
// every Sigma lens and for no other.
TEST(LensLookup, CanonRowsOfSigmaLensesCarryTheSigmaMakerCode) {
  const lens_rows<lensm_t> canon = standardLensTables().canon;
  int sigma = 0;
  // Stops one short of the count to leave out the closing row, which is no lens.
  for (int i = 0; i < canon.count - 1; ++i) {
    const lensm_t& row = canon.rows[i];
    SCOPED_TRACE(row.name);
    // The six characters compared take in the space, so only the whole first word counts.
    const bool named = std::strncmp(row.name, "Sigma ", 6) == 0;
    // Comparing two bools tests both directions at once: it fails for a row with the name and
    // another code, and for a row with code 33 and another name.
    EXPECT_EQ(row.maker == 33, named);
    sigma += named ? 1 : 0;
  }
  // Without a total, the loop would also pass on a table that had lost these rows, since it only
  // checks that name and code agree.
  EXPECT_EQ(sigma, 127);
}

TEST(LensLookup, LeicaMRowsMatchTheWholeIdOrItsUpperBits) {
  const lens_table_set_t& t = standardLensTables();
  EXPECT_STREQ(lookup_lens_tLeicaM(0x1002, t.leicaM.rows, t.leicaM.count)->name,
               "Tri-Elmar-M 1:4/16-18-21 ASPH. @18mm");
  EXPECT_STREQ(lookup_lens_tLeicaM(0x3A07, t.leicaM.rows, t.leicaM.count)->name, "Noctilux-M 1:1.25/75 ASPH.");
  // An ID that fits no row gives null, not the nearest row.
  EXPECT_FALSE(lookup_lens_tLeicaM(0x3B01, t.leicaM.rows, t.leicaM.count));
  // The row's name stands in the middle of the text, with a word before it and a number after it,
  // so the search must look for the row's name inside the text and not only at its start.
  EXPECT_STREQ(lookupLensByName("Leica Noctilux-M 1:1.25/75 ASPH. (11676)", t.leicaM.rows, t.leicaM.count)->name,
               "Noctilux-M 1:1.25/75 ASPH.");
}

TEST(LensLookup, SigmaRowsSharingAnIdAreToldApartByTheirShortestFocalLength) {
  const lens_table_set_t& t = standardLensTables();
  // 70.4 need not equal the row's 70 mm for a match. With 85 the ID is in the table, but no row of
  // it begins there, and the result is null instead of the first row of that ID.
  EXPECT_STREQ(lookupLens_ID_MinFocal(0x10, t.sigma.rows, t.sigma.count, 70.4f)->name,
               "Sigma 70mm F2.8 EX DG MACRO");
  EXPECT_FALSE(lookupLens_ID_MinFocal(0x10, t.sigma.rows, t.sigma.count, 85));
}

TEST(LensLookup, CanonExtenderFactorsAndApertureTellingRows) {
  // Each row gives the ID, a number telling rows of one ID apart, the short and long focal
  // lengths, the aperture at each end, the maker code and the name. The two rows of ID 10 share
  // their range and differ in aperture.
  static const lensm_t rows[] = {
      {160, 0, 70, 200, 2.8f, 2.8f, 6, "Canon EF 70-200mm f/2.8L USM"},
      {10, 0, 28, 70, 2.8f, 2.8f, 33, "Sigma 28-70mm f/2.8"},
      {10, 1, 28, 70, 3.5f, 4.5f, 33, "Sigma 28-70mm f/3.5-4.5"},
      {166, 0, 200, 400, 4, 4, 6, "Canon EF 200-400mm f/4L IS USM Extender 1.4x"},
      {137, 0, 50, 50, 1.8f, 1.8f, 6, "Canon EF 50mm f/1.8"},
      {kLensIdNone, 0, 0, 0, 0, 0, 0, "Unknown"},
  };
  const int n = int(std::size(rows));
  // A converter multiplies range and aperture alike. For ID 160, 98-280 is 70-200 times 1.4 and
  // f/4 is 2.8 times 1.4 (3.92) rounded; 140-400 at f/5.6 is the same lens times 2. For ID 166,
  // 280-560 at f/5.6 is 200-400 at f/4 times 1.4. Where no row is found the factor is still
  // expected to be 1.
  struct Case {
    CanonLensQuery query;
    const char* expected;
    float extender;
  } cases[] = {
      {{160, 70, 200, 2.8f, false}, "Canon EF 70-200mm f/2.8L USM", 1},
      {{160, 98, 280, 4, false}, "Canon EF 70-200mm f/2.8L USM", 1.4f},
      {{160, 140, 400, 5.6f, false}, "Canon EF 70-200mm f/2.8L USM", 2},
      {{160, 50, 0, 2.8f, false}, nullptr, 1},
      {{10, 28, 70, 3.5f, false}, "Sigma 28-70mm f/3.5-4.5", 1},
      {{10, 28, 70, 2.8f, false}, "Sigma 28-70mm f/2.8", 1},
      {{10, 28, 70, 3.5f, true}, "Sigma 28-70mm f/3.5-4.5", 1},
      // The built-in 1.4x extender counts before any attached one.
      {{166, 280, 560, 5.6f, false}, "Canon EF 200-400mm f/4L IS USM Extender 1.4x", 1.4f},
      {{0xFFFF, 70, 200, 2.8f, false}, nullptr, 1},
      {{0x7FFF, 70, 200, 2.8f, false}, nullptr, 1},
      {{0, 70, 200, 2.8f, false}, nullptr, 1},
      // A long end under 0.1 mm is none recorded: the short end stands for it.
      {{137, 50, 0, 1.8f, false}, "Canon EF 50mm f/1.8", 1},
      {{137, 50, 0.09f, 1.8f, false}, "Canon EF 50mm f/1.8", 1},
      {{137, 50, 0.1f, 1.8f, false}, nullptr, 1},
      {{137, 50, 50, 1.8f, false}, "Canon EF 50mm f/1.8", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query.minFocal);
    // Starts at 0, a factor no case expects, so a lookup that returned without setting it would
    // fail the check below.
    float extender = 0;
    const lensm_t* row = lookup_lensm_tCanon(c.query, rows, n, extender);
    if (c.expected) {
      ASSERT_TRUE(row);
      EXPECT_STREQ(row->name, c.expected);
    } else {
      EXPECT_FALSE(row);
    }
    EXPECT_FLOAT_EQ(extender, c.extender);
  }
  // The same query found its row above with the last field false. Set to true, it admits only rows
  // with maker code 33, and this row has 6.
  CanonLensQuery sigmaOnly{160, 70, 200, 2.8f, true};
  float extender = 0;
  EXPECT_FALSE(lookup_lensm_tCanon(sigmaOnly, rows, n, extender));
}

// Only the IDs shared by lenses of one range and several apertures are told
// apart by the aperture; any other ID takes its first row of the range.
TEST(LensLookup, TheApertureTellsApartOnlyTheIdsThatNeedIt) {
  // The IDs 10, 26 and 33 are each tried with both neighbours, so a range of IDs in place of the
  // exact ones would show up.
  for (quint64 id : {9, 10, 11, 25, 26, 27, 32, 33, 34}) {
    SCOPED_TRACE(id);
    // Both rows fit the range 28-70, and f/3.5 fits only the second. Getting the first row back
    // therefore shows that the aperture was not consulted for that ID.
    const lensm_t rows[] = {{id, 0, 28, 70, 2.8f, 2.8f, 33, "f/2.8"},
                            {id, 1, 28, 70, 3.5f, 4.5f, 33, "f/3.5-4.5"},
                            {kLensIdNone, 0, 0, 0, 0, 0, 0, "Unknown"}};
    float extender = 0;
    const lensm_t* row = lookup_lensm_tCanon(CanonLensQuery{id, 28, 70, 3.5f, false}, rows, 3, extender);
    ASSERT_TRUE(row);
    EXPECT_STREQ(row->name, id == 10 || id == 26 || id == 33 ? "f/3.5-4.5" : "f/2.8");
  }
}

TEST(LensLookup, EveryLensWithABuiltInExtenderReportsItsFactor) {
  // The IDs with factor 1 lie directly beside listed ones (165 before 166, 190 after 189, 500
  // after 499) and must not pick up a factor from them.
  const std::pair<float, std::vector<quint64>> extenders[] = {
      {1.4f, {166, 181, 187, 225, 243, 252, 499}},
      {2.f, {167, 182, 184, 188, 226, 244, 253}},
      {2.8f, {189, 227, 245}},
      {1.f, {165, 190, 500}},
  };
  for (const auto& [factor, ids] : extenders)
    for (quint64 id : ids) {
      SCOPED_TRACE(id);
      const lensm_t rows[] = {{id, 0, 100, 200, 4, 4, 6, "Canon EF 100-200mm"},
                              {kLensIdNone, 0, 0, 0, 0, 0, 0, "Unknown"}};
      // The query is the row's data times the factor: for 1.4 it is 140-280 at f/5.6, to be found
      // in the row for 100-200 at f/4.
      float extender = 0;
      const lensm_t* row =
          lookup_lensm_tCanon(CanonLensQuery{id, 100 * factor, 200 * factor, 4 * factor, false}, rows, 2, extender);
      ASSERT_TRUE(row);
      EXPECT_FLOAT_EQ(extender, factor);
      // A 2.8x converter added behind the built-in one: only the built-in
      // factor times the converter's finds the lens.
      const float both = factor * 2.8f;
      // For a built-in 1.4 the product is 3.92, making the query 392-784 at f/15.68. The variable
      // still holds the first lookup's factor, which never equals the product, so a stale value
      // can't pass.
      row = lookup_lensm_tCanon(CanonLensQuery{id, 100 * both, 200 * both, 4 * both, false}, rows, 2, extender);
      ASSERT_TRUE(row);
      EXPECT_FLOAT_EQ(extender, both);
    }
}

TEST(LensLookup, IdSearchesReachTheFirstAndLastRowsAndPentaxRowsAreToldApartByFocalLength) {
  // IDs 4 and 9 sit at the two ends of the real rows, to catch a search that starts late or stops
  // early. ID 7 has two rows whose ranges meet at 55 mm.
  static const lens_t rows[] = {
      {4, 0, 50, 50, 1.4f, 1.4f, "first"},
      {7, 0, 18, 55, 3.5f, 5.6f, "shared short"},
      {7, 1, 55, 200, 4, 5.6f, "shared long"},
      {9, 0, 35, 35, 2, 2, "last before the closing row"},
      {kLensIdNone, 0, 0, 0, 0, 0, "closing row"},
  };
  const int n = int(std::size(rows));
  EXPECT_STREQ(lookup_lens_tUniqueID(4, rows, n)->name, "first");
  EXPECT_STREQ(lookup_lens_tUniqueID(9, rows, n)->name, "last before the closing row");
  EXPECT_FALSE(lookup_lens_tUniqueID(5, rows, n));
  // This table has no closing row, so its very last row is a lens and must be reached as well.
  static const lensf_t frows[] = {{3, 0, 14, 14, 2.8f, 2.8f, 1, "f first"}, {8, 0, 24, 70, 2.8f, 2.8f, 1, "f last"}};
  EXPECT_STREQ(lookup_lensf_tUniqueID(3, frows, 2)->name, "f first");
  EXPECT_STREQ(lookup_lensf_tUniqueID(8, frows, 2)->name, "f last");
  EXPECT_FALSE(lookup_lensf_tUniqueID(9, frows, 2));

  // The focal length matters only for an ID with several rows. For ID 7, 55 mm lies in both 18-55
  // and 55-200 and the earlier row wins, 56 falls to the second, and 17 and 201 lie outside both
  // and give null. The closing row's own ID is never an answer.
  struct Case {
    quint64 id;
    float focal;
    const char* name;  // null: none
  } cases[] = {
      {4, 85, "first"},  // an ID of one lens needs no focal length
      {7, 18, "shared short"},
      {7, 55, "shared short"},
      {7, 56, "shared long"},
      {7, 200, "shared long"},
      {7, 201, nullptr},
      {7, 17, nullptr},
      {9, 0, "last before the closing row"},
      {kLensIdNone, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " " << c.focal);
    const lens_t* row = lookup_lens_tPentax(c.id, rows, n, c.focal);
    if (c.name) {
      ASSERT_TRUE(row);
      EXPECT_STREQ(row->name, c.name);
    } else {
      EXPECT_FALSE(row);
    }
  }
}

TEST(LensLookup, LensesForSmallerSensorsAreRefusedOnFullFrame) {
  // The sensor mark in the name decides, with an exception: the circular fisheye carries DC like
  // the refused zoom, yet is accepted.
  struct Case {
    const char* name;
    bool rejected;
  } cases[] = {
      {"Sigma 18-50mm F2.8 EX DC", true},
      {"Sigma 4.5mm F2.8 EX DC HSM Circular Fisheye", false},
      {"Sigma 24-70mm F2.8 EX DG", false},
      {"Tamron 18-200mm Di II", true},
      {"Tokina 11-16mm DX", true},
      {"Samyang 12mm CS", true},
      {"Sony E 16-50mm", true},
      {"Sony DT 18-55mm", true},
      {"Sony FE 24-70mm", false},
      {"Canon EF-S 18-55mm", true},
      {"Canon EF 50mm f/1.8", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A 2 in either of the first two arguments is enough for a refusal, so each is tried alone
    // with the other at 0. With 1 in both, no name is refused.
    EXPECT_EQ(rejectAPSC_Lens_on_FF(2, 0, c.name), c.rejected);
    EXPECT_EQ(rejectAPSC_Lens_on_FF(0, 2, c.name), c.rejected);
    EXPECT_FALSE(rejectAPSC_Lens_on_FF(1, 1, c.name));
  }

  // Two lenses sharing an ID, without range data: the DC one is passed over
  // on a full-frame body.
  static const lens_t shared[] = {
      {0x20, 0, 18, 50, 2.8f, 2.8f, "Sigma 18-50mm F2.8 EX DC"},
      {0x20, 1, 18, 50, 2.8f, 2.8f, "Sigma 18-50mm F2.8 EX DG"},
      {kLensIdNone, kSonyClosingVariant, 0, 0, 0, 0, "Unknown"},
  };
  SonyLensQuery q;
  q.id = 0x20;
  // 30 mm lies in the range of both rows, and their apertures are equal too, so the format alone
  // can decide between them.
  q.focal = 30;
  q.cameraFormat = 2;
  EXPECT_STREQ(lookup_lens_tSonyMinolta(q, shared, 3)->name, "Sigma 18-50mm F2.8 EX DG");
  // With a format other than 2 nothing is refused, and the first row in table order is returned.
  q.cameraFormat = 3;
  EXPECT_STREQ(lookup_lens_tSonyMinolta(q, shared, 3)->name, "Sigma 18-50mm F2.8 EX DC");
}

TEST(LensLookup, StrippedNameSearchRunsFromTheLastRowBack) {
  const lens_table_set_t& t = standardLensTables();
  // Text and row place their spaces differently ("RF24-105mm F4 L" against "RF 24-105mm F4L").
  // Stripped of them, the text reads RF24-105mmF4LISUSM and is found inside the row's stripped
  // name.
  EXPECT_STREQ(lookupLensByNameSpacesStripped("RF24-105mm F4 L IS USM", t.canonRF.rows, t.canonRF.count)->name,
               "Canon RF 24-105mm F4L IS USM");
  // An array and not a pointer to a literal, because removeSpaces writes into the text it is
  // given. The spaces at both ends and the double one inside must all go.
  char text[] = " a b  c ";
  removeSpaces(text);
  EXPECT_STREQ(text, "abc");
}

// The A- and E-mount search over rows sharing an ID: a unique ID, the
// maker-note range and apertures, the lens name's first word, a zoom on an
// adapter told apart by the aperture at the shot's focal length, and the
// IDs that stand for no lens.
TEST(LensLookup, SonyRowsAreToldApartByRangeApertureNameAndFormat) {
  static const lens_t rows[] = {
      {0x10, 0, 50, 50, 1.8f, 1.8f, "Sony FE 50mm F1.8"},
      {0x20, 0, 24, 70, 2.8f, 2.8f, "Sony FE 24-70mm F2.8 GM"},
      {0x20, 1, 18, 105, 4, 4, "Sony E PZ 18-105mm F4 G OSS"},
      {0x20, 2, 28, 300, 3.5f, 6.3f, "Tamron 28-300mm F3.5-6.3 Di VC"},
      {0x20, 3, 70, 300, 4.5f, 5.6f, "Sigma 70-300mm F4-5.6 DG"},
      {0xFFFF, 0, 16, 35, 4, 4, "Zeiss Vario-Tessar 16-35mm F4"},
      {kLensIdNone, kSonyClosingVariant, 0, 0, 0, 0, "Unknown"},
  };
  const int n = int(std::size(rows));
  // With the shot at 100 mm, 24-70 drops out and the other three rows of 0x20 remain. Hints of 5
  // and 4.75 pick different zooms; a hint of 1 fits none, so the first row covering 100 mm wins,
  // 18-105, or on format 2, which refuses it, 28-300. ID 0xFFFF also has a single row, but unlike
  // 0x10 it is accepted only when range and apertures confirm it.
  struct Case {
    const char* what;
    quint64 id;
    int minFocal, maxFocal;
    float apMin, apMax, focal, hint;
    int cameraFormat;
    const char* lensName;
    const char* expected;  // null: none
  } cases[] = {
      {"an ID of one lens", 0x10, 0, 0, 0, 0, 0, 0, 0, "", "Sony FE 50mm F1.8"},
      {"the range and apertures of the first", 0x20, 24, 70, 2.8f, 2.8f, 0, 0, 0, "", "Sony FE 24-70mm F2.8 GM"},
      {"of the second", 0x20, 18, 105, 4, 4, 0, 0, 0, "", "Sony E PZ 18-105mm F4 G OSS"},
      {"of a zoom whose aperture changes", 0x20, 28, 300, 3.5f, 6.3f, 0, 0, 0, "", "Tamron 28-300mm F3.5-6.3 Di VC"},
      {"apertures near enough", 0x20, 28, 300, 3.4f, 6.4f, 0, 0, 0, "", "Tamron 28-300mm F3.5-6.3 Di VC"},
      {"the name's first word in any case", 0x20, 28, 300, 3.5f, 6.3f, 0, 0, 0, "TAMRON 28-300", "Tamron 28-300mm F3.5-6.3 Di VC"},
      {"another maker's name", 0x20, 28, 300, 3.5f, 6.3f, 0, 0, 0, "Sigma lens", nullptr},
      {"a short first word counts for none", 0x20, 18, 105, 4, 4, 0, 0, 0, "E PZ", "Sony E PZ 18-105mm F4 G OSS"},
      {"a first word not beginning with a letter counts for none", 0x20, 28, 300, 3.5f, 6.3f, 0, 0, 0, "@Sigma lens",
       "Tamron 28-300mm F3.5-6.3 Di VC"},
      {"a range inside a longer row", 0x20, 80, 200, 0, 0, 0, 0, 0, "", "Tamron 28-300mm F3.5-6.3 Di VC"},
      {"nothing known", 0x20, 0, 0, 0, 0, 0, 0, 0, "", nullptr},
      {"an adapted zoom by its aperture at 100 mm", 0x20, 0, 0, 0, 0, 100, 5, 0, "", "Tamron 28-300mm F3.5-6.3 Di VC"},
      {"the other adapted zoom", 0x20, 0, 0, 0, 0, 100, 4.75f, 0, "", "Sigma 70-300mm F4-5.6 DG"},
      {"the shot's focal length alone", 0x20, 0, 0, 0, 0, 100, 1, 0, "", "Sony E PZ 18-105mm F4 G OSS"},
      {"on full frame the APS-C lens is passed", 0x20, 0, 0, 0, 0, 100, 1, 2, "", "Tamron 28-300mm F3.5-6.3 Di VC"},
      {"a focal length beyond every row", 0x20, 0, 0, 0, 0, 400, 1, 0, "", nullptr},
      {"the no-lens ID without data", 0xFFFF, 0, 0, 0, 0, 0, 0, 0, "", nullptr},
      {"the no-lens ID with its range", 0xFFFF, 16, 35, 4, 4, 0, 0, 0, "", "Zeiss Vario-Tessar 16-35mm F4"},
      {"the no-lens ID with another aperture", 0xFFFF, 16, 35, 2.8f, 2.8f, 0, 0, 0, "", nullptr},
      {"an ID no row has", 0x30, 24, 70, 2.8f, 2.8f, 0, 0, 0, "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh query for each case, so that no field carries over from the one before.
    SonyLensQuery q;
    q.id = c.id;
    q.minFocal = c.minFocal;
    q.maxFocal = c.maxFocal;
    q.maxApMin = c.apMin;
    q.maxApMax = c.apMax;
    q.focal = c.focal;
    q.apertureHint = c.hint;
    q.cameraFormat = c.cameraFormat;
    q.lensName = c.lensName;
    const lens_t* row = lookup_lens_tSonyMinolta(q, rows, n);
    if (c.expected) {
      ASSERT_TRUE(row);
      EXPECT_STREQ(row->name, c.expected);
    } else {
      // The streamed name is evaluated only when the check fails, that is when row is not null, so
      // the dereference is sound.
      EXPECT_FALSE(row) << row->name;
    }
  }
}

// A query that names only what the maker note gave, the rest left as it
// starts (no focal length, no aperture hint, no format, no name), is matched
// by its range and apertures alone.
TEST(LensLookup, AQueryLeftAtItsStartValuesMatchesByItsRangeAlone) {
  static const lens_t rows[] = {
      {0x20, 0, 24, 70, 2.8f, 2.8f, "Sony FE 24-70mm F2.8 GM"},
      {0x20, 1, 18, 105, 4, 4, "Sony E PZ 18-105mm F4 G OSS"},
      {kLensIdNone, kSonyClosingVariant, 0, 0, 0, 0, "Unknown"},
  };
  // The lens wanted is the second row, so a search that fell back to the first row of the ID would
  // fail here.
  SonyLensQuery q;
  q.id = 0x20;
  q.minFocal = 18;
  q.maxFocal = 105;
  q.maxApMin = 4;
  q.maxApMax = 4;
  const lens_t* row = lookup_lens_tSonyMinolta(q, rows, int(std::size(rows)));
  ASSERT_TRUE(row);
  EXPECT_STREQ(row->name, "Sony E PZ 18-105mm F4 G OSS");

  CanonLensQuery canon;
  // The first row has ID 0 and zeros for its range and apertures, yet a query left at its start
  // values must match neither it nor the closing row, and the factor must still be set to 1.
  const lensm_t canonRows[] = {{0, 0, 0, 0, 0, 0, 6, "none"}, {kLensIdNone, 0, 0, 0, 0, 0, 0, "Unknown"}};
  float extender = 0;
  EXPECT_FALSE(lookup_lensm_tCanon(canon, canonRows, 2, extender));
  EXPECT_FLOAT_EQ(extender, 1);
}

}  // namespace
