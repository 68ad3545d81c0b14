// Lens identification: one case per branch, over the program's tables or,
// where a branch needs a row the tables do not hold, over test tables.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "exif/guess_lens.h"
#include "exif/lens_tables.h"
#include "rawlib/corvid.h"

namespace {

struct Answer {
  float focal, fNumber, minFocal, maxFocal, maxApMin, maxApMax, extender;
  std::string name;
};

Answer guessIn(const lens_table_set_t& tables, const Corvid* c) {
  Answer a;
  char name[128];
  memset(name, 'x', sizeof name);
  guess_lens_in(tables, c, a.focal, a.fNumber, a.minFocal, a.maxFocal, a.maxApMin, a.maxApMax, a.extender, name);
  a.name = name;
  return a;
}

Answer guess(const Corvid* c) { return guessIn(standardLensTables(), c); }

std::unique_ptr<Corvid> shot(float focal, float fNumber) {
  auto c = std::make_unique<Corvid>(0);
  c->imgdata.exposure.focal_length = focal;
  c->imgdata.exposure.aperture = fNumber;
  return c;
}

corvid_makernotes_lens_t& notes(Corvid& c) { return c.imgdata.lens.makernotes; }

void expectRange(const Answer& a, float minFocal, float maxFocal, float apMin, float apMax) {
  EXPECT_FLOAT_EQ(a.minFocal, minFocal);
  EXPECT_FLOAT_EQ(a.maxFocal, maxFocal);
  EXPECT_FLOAT_EQ(a.maxApMin, apMin);
  EXPECT_FLOAT_EQ(a.maxApMax, apMax);
}

TEST(GuessLens, FixedLensTakesItsRangesAndTheFocalLengthFromThe35mmValue) {
  // A built-in lens of crop factor 5 (50 mm equivalent at 10 mm real).
  static const fixed_lens_t crop5[] = {{qint32(corvid_maker::Apple), 0, 25, 50, 5, 10, 2, 3, {"Cam5"}}};
  lens_table_set_t tables = standardLensTables();
  tables.fixedLens = {crop5, 1};
  auto c = shot(0, 4);
  c->imgdata.identity.maker_index = unsigned(corvid_maker::Apple);
  strcpy(c->imgdata.identity.normalized_model, "Cam5");
  c->imgdata.lens.focal_length_35mm = 35;
  Answer a = guessIn(tables, c.get());
  EXPECT_FLOAT_EQ(a.focal, 7);
  expectRange(a, 5, 10, 2, 3);
  EXPECT_EQ(a.name, "");

  // The program's table: a QuickTake without any lens data.
  strcpy(c->imgdata.identity.normalized_model, "QuickTake 150");
  a = guess(c.get());
  expectRange(a, 8, 8, 2.8f, 2.8f);
}

TEST(GuessLens, CanonLensIsFoundWithItsExtender) {
  static const lensm_t canon[] = {{160, 0, 70, 200, 2.8f, 2.8f, 6, "Canon EF 70-200mm f/2.8L USM"},
                                  {kLensIdNone, 0, 0, 0, 0, 0, 0, "Unknown"}};
  lens_table_set_t tables = standardLensTables();
  tables.canon = {canon, 2};
  auto c = shot(280, 4);
  notes(*c).lens_id = 160;
  notes(*c).lens_mount = 3;
  notes(*c).min_focal = 98;
  notes(*c).max_focal = 280;
  Answer a = guessIn(tables, c.get());
  EXPECT_EQ(a.name, "Canon EF 70-200mm f/2.8L USM");
  EXPECT_FLOAT_EQ(a.extender, 1.4f);
  expectRange(a, 70, 200, 2.8f, 2.8f);

  // The program's table: the EF 50mm f/1.8 behind a 2x extender.
  notes(*c).lens_id = 1;
  notes(*c).min_focal = notes(*c).max_focal = 100;
  c->imgdata.exposure.focal_length = 100;
  a = guess(c.get());
  EXPECT_EQ(a.name, "Canon EF 50mm f/1.8");
  EXPECT_FLOAT_EQ(a.extender, 2);
}

TEST(GuessLens, CanonLensBehindALensSpeedConverterAndANewerMarkOfTheSameName) {
  static const lensm_t canon[] = {{1, 0, 50, 50, 1.8f, 1.8f, 6, "Canon EF 50mm f/1.8 II"},
                                  {2, 0, 24, 70, 2.8f, 2.8f, 6, "Canon EF 24-70mm f/2.8L II USM"},
                                  {kLensIdNone, 0, 0, 0, 0, 0, 0, "Unknown"}};
  lens_table_set_t tables = standardLensTables();
  tables.canon = {canon, 3};
  // A 1.4x converter that also opens the aperture: the range is searched
  // divided by 1.4 and the name says so.
  auto c = shot(70, 2);
  notes(*c).lens_id = 1;
  notes(*c).lens_mount = 3;
  notes(*c).min_focal = notes(*c).max_focal = 70;
  strcpy(c->imgdata.lens.lens, "EF50mm f/1.8 II +LSC");
  Answer a = guessIn(tables, c.get());
  EXPECT_EQ(a.name, "Canon EF 50mm f/1.8 II +LSC");
  EXPECT_FLOAT_EQ(a.extender, 1.4f);
  expectRange(a, 50, 50, 1.8f, 1.8f);

  // The maker notes name a third mark where the table knows the second.
  c = shot(50, 4);
  notes(*c).lens_id = 2;
  notes(*c).lens_mount = 3;
  notes(*c).min_focal = 24;
  notes(*c).max_focal = 70;
  strcpy(notes(*c).lens, "EF24-70mm f/2.8L III USM");
  a = guessIn(tables, c.get());
  EXPECT_EQ(a.name, "Canon EF 24-70mm f/2.8L III USM");
  strcpy(notes(*c).lens, "EF24-70mm f/2.8L II USM");
  EXPECT_EQ(guessIn(tables, c.get()).name, "Canon EF 24-70mm f/2.8L II USM");
}

TEST(GuessLens, AdaptedRfLensIsSearchedUnderItsRfNameWithoutChangingTheLibrarysName) {
  auto c = shot(50, 2);
  notes(*c).lens_mount = 6;
  notes(*c).lens_id = 0xEEFE;
  strcpy(c->imgdata.lens.lens, "EF50mm F1.2 L USM");
  const Answer a = guess(c.get());
  EXPECT_EQ(a.name, "Canon RF 50mm F1.2L USM");
  EXPECT_STREQ(c->imgdata.lens.lens, "EF50mm F1.2 L USM");

  notes(*c).lens_id = 0x102;
  EXPECT_EQ(guess(c.get()).name, "Canon RF 24-105mm F4L IS USM");
}

TEST(GuessLens, SonyBodyReportingNoLensIsUnknown) {
  auto c = shot(35, 1);
  notes(*c).camera_mount = 40;
  notes(*c).lens_id = 0xFFFF;
  const Answer a = guess(c.get());
  EXPECT_FLOAT_EQ(a.maxFocal, -99);
  EXPECT_FLOAT_EQ(a.fNumber, 0);
  EXPECT_EQ(a.name, "");
}

TEST(GuessLens, SonyLensesSharingAnIdAreToldApartByRangeThenByName) {
  struct Case {
    int focal;  // of the shot and of the maker-note range; 0: none
    float aperture;
    const char* lensName;
    const char* expected;
  } cases[] = {
      {24, 1.8f, "", "Sony Sonnar T* E 24mm F1.8 ZA"},
      {50, 1.4f, "", "Samyang AF 50mm F1.4 FE"},
      // Without focal data only the first word of the lens name tells them apart.
      {0, 0, "Samyang AF 50mm F1.4 FE", "Samyang AF 50mm F1.4 FE"},
      {0, 0, "", "Sony Sonnar T* E 24mm F1.8 ZA"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.expected);
    auto c = shot(float(k.focal), 2.8f);
    notes(*c).camera_mount = notes(*c).lens_mount = 40;
    notes(*c).lens_id = 0x8015;
    notes(*c).min_focal = notes(*c).max_focal = float(k.focal);
    notes(*c).max_ap_min_focal = notes(*c).max_ap_max_focal = k.aperture;
    c->imgdata.lens.exif_max_ap = 1.4f;
    strcpy(c->imgdata.lens.lens, k.lensName);
    EXPECT_EQ(guess(c.get()).name, k.expected);
  }
}

TEST(GuessLens, PentaxHdLensReportingItsOlderIdGetsTheHdName) {
  auto c = shot(43, 2);
  notes(*c).lens_mount = 32;
  notes(*c).lens_id = 0x403;
  strcpy(c->imgdata.lens.lens, "HD PENTAX-FA 43mm F1.9 Limited");
  EXPECT_EQ(guess(c.get()).name, "HD PENTAX-FA 43mm F1.9 Limited");
  strcpy(c->imgdata.lens.lens, "smc PENTAX-FA 43mm F1.9 Limited");
  EXPECT_EQ(guess(c.get()).name, "smc PENTAX-FA 43mm F1.9 Limited");
}

TEST(GuessLens, NamedLensesOfTheShortNameTables) {
  struct Case {
    corvid_maker maker;
    unsigned cameraMount, lensMount;
    unsigned long long id;
    const char *lens, *makerNoteLens, *expected;
  } cases[] = {
      {corvid_maker::Fujifilm, 11, 0, kLensIdNone, "GF30mmF5.6 T/S", "", "Fujinon GF 30mm F5.6 T/S"},
      {corvid_maker::Hasselblad, 0, 0, kLensIdNone, "XCD 45 II", "", "XCD 4/45mm P"},
      {corvid_maker::Leica, 22, 0, kLensIdNone, "", "Vario-Elmarit-SL 1:2.8-4.0/24-90 ASPH.", "Vario-Elmarit-SL 1:2.8-4.0/24-90 ASPH."},
      {corvid_maker::Panasonic, 22, 0, 0x4001, "", "", "Lumix S 24-105mm F4 Macro OIS (S-R24105)"},
      {corvid_maker::unknown, 0, 7, kLensIdNone, "", "Carl Zeiss 50/1.4", "Planar T* 1,4/50"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.expected);
    auto c = shot(50, 4);
    c->imgdata.identity.maker_index = unsigned(k.maker);
    notes(*c).camera_mount = k.cameraMount;
    notes(*c).lens_mount = k.lensMount;
    notes(*c).lens_id = k.id;
    strcpy(c->imgdata.lens.lens, k.lens);
    strcpy(notes(*c).lens, k.makerNoteLens);
    EXPECT_EQ(guess(c.get()).name, k.expected);
  }
}

TEST(GuessLens, NonChippedNikonLensKeepsItsNameAndTakesTheShotValues) {
  auto c = shot(35, 2);
  notes(*c).lens_mount = 27;
  notes(*c).lens_id = 1;
  const Answer a = guess(c.get());
  EXPECT_EQ(a.name, "Non-chipped lens");
  expectRange(a, 35, 35, 0, 0);
}

TEST(GuessLens, PrimeWithoutRangeDataTakesTheShotFocalLengthAndIsCappedAtItsFNumber) {
  for (float largest : {1.4f, 2.0f}) {
    SCOPED_TRACE(largest);
    auto c = shot(50, 1.8f);
    c->imgdata.lens.exif_max_ap = largest;
    const Answer a = guess(c.get());
    EXPECT_EQ(a.focal, 50);
    EXPECT_EQ(a.fNumber, 1.8f);
    const float expected = largest < 1.8f ? largest : 1.8f;
    expectRange(a, 50, 50, expected, expected);
    EXPECT_EQ(a.extender, 1);
  }
}

TEST(GuessLens, MountWithDirectAperturesHasNoLargestApertureCandidate) {
  auto c = shot(50, 4);
  notes(*c).camera_mount = 26;
  c->imgdata.lens.exif_max_ap = 1.4f;  // not used on this mount
  notes(*c).max_ap_max_focal = 2.8f;
  const Answer a = guess(c.get());
  expectRange(a, 50, 50, 2.8f, 2.8f);
}

TEST(GuessLens, ZoomRangesFromTheFirstSourceThatHasThem) {
  auto c = shot(35, 8);
  corvid_lens_info_t& L = c->imgdata.lens;
  L.dng.min_focal = 18;
  L.dng.max_focal = 55;
  L.makernotes.min_focal = 17;
  L.makernotes.max_ap_min_focal = 3.5f;
  L.makernotes.max_ap_max_focal = 5.6f;
  expectRange(guess(c.get()), 18, 55, 3.5f, 5.6f);
}

TEST(GuessLens, AperturesNearPointSevenAreDropped) {
  auto c = shot(0, 0);
  notes(*c).cur_focal = 25;
  notes(*c).cur_ap = 0.7f;
  notes(*c).max_ap = 0.7f;
  const Answer a = guess(c.get());
  EXPECT_EQ(a.focal, 25);
  EXPECT_EQ(a.fNumber, 0);
  expectRange(a, 25, 25, 0, 0);
}

TEST(GuessLens, SamsungNxmZoomAndSigmaZoomWithoutName) {
  auto nx = shot(12, 4);
  notes(*nx).camera_mount = 37;
  strcpy(nx->imgdata.lens.lens, "NX-M 9-27mm F3.5-5.6 ED OIS");
  expectRange(guess(nx.get()), 9, 27, 3.5f, 5.6f);

  auto sigma = shot(30, 4);
  sigma->imgdata.identity.maker_index = unsigned(corvid_maker::Sigma);
  sigma->imgdata.lens.min_focal = 17;
  sigma->imgdata.lens.max_focal = 50;
  sigma->imgdata.lens.max_ap_min_focal = 2.8f;
  const Answer a = guess(sigma.get());
  EXPECT_EQ(a.maxFocal, 50);
  EXPECT_EQ(a.maxApMin, 0);
}

TEST(GuessLens, NoLibraryObjectGivesNothing) {
  const Answer none = guess(nullptr);
  EXPECT_EQ(none.name, "");
  EXPECT_EQ(none.maxFocal, 0);
  EXPECT_EQ(none.extender, 1);
}

}  // namespace
