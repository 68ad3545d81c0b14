// Lens identification: one case per branch, over the program's tables or,
// where a branch needs a row the tables do not hold, over test tables.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "exif/guess_lens.h"
#include "exif/lens_tables.h"
#include "rawlib/corvid.h"

namespace {

// The members follow the order of guess_lens_in's outputs, and the tables of cases below fill them
// by position. A new member in the middle would shift those rows.
struct Answer {
  float focal, fNumber, minFocal, maxFocal, maxApMin, maxApMax, extender;
  std::string name;
};

// Runs the identification over the given tables and gathers its outputs. The floats have no
// initial value here, so a test can rely on those that guess_lens_in writes on its path.
Answer guessIn(const lens_table_set_t& tables, const Corvid* c) {
  Answer a;
  char name[128];
  // The filler shows a name that was never written or not ended, where a zeroed buffer would pass
  // for an empty name.
  memset(name, 'x', sizeof name);
  guess_lens_in(tables, c, a.focal, a.fNumber, a.minFocal, a.maxFocal, a.maxApMin, a.maxApMax, a.extender, name);
  a.name = name;
  return a;
}

Answer guess(const Corvid* c) { return guessIn(standardLensTables(), c); }

// Sets nothing but the two exposure values. Each test then fills the fields its branch reads, and
// may change the same object between two guesses.
std::unique_ptr<Corvid> shot(float focal, float fNumber) {
  auto c = std::make_unique<Corvid>(0);
  c->imgdata.exposure.focal_length = focal;
  c->imgdata.exposure.aperture = fNumber;
  return c;
}

// Gives a reference into the object, so assignments through it change what the next guess sees.
corvid_makernotes_lens_t& notes(Corvid& c) { return c.imgdata.lens.makernotes; }

// Takes the two ends of the focal range first, then the largest aperture at the short and at the
// long end.
void expectRange(const Answer& a, float minFocal, float maxFocal, float apMin, float apMax) {
  EXPECT_FLOAT_EQ(a.minFocal, minFocal);
  EXPECT_FLOAT_EQ(a.maxFocal, maxFocal);
  EXPECT_FLOAT_EQ(a.maxApMin, apMin);
  EXPECT_FLOAT_EQ(a.maxApMax, apMax);
}

TEST(GuessLens, FixedLensTakesItsRangesAndTheFocalLengthFromThe35mmValue) {
  // A built-in lens of crop factor 5 (50 mm equivalent at 10 mm real).
  static const fixed_lens_t crop5[] = {{qint32(corvid_maker::Apple), 0, 25, 50, 5, 10, 2, 3, {"Cam5"}}};
  // A copy of the program's tables in which one table is replaced. The others stay in force, so
  // the test can still reach them.
  lens_table_set_t tables = standardLensTables();
  tables.fixedLens = {crop5, 1};
  // With a focal length of 0 in the shot, the result has to come from the 35 mm value.
  auto c = shot(0, 4);
  c->imgdata.identity.maker_index = unsigned(corvid_maker::Apple);
  strcpy(c->imgdata.identity.normalized_model, "Cam5");
  // The row maps 25-50 mm equivalent to 5-10 mm real, a factor of 5, so 35 becomes 7.
  c->imgdata.lens.focal_length_35mm = 35;
  Answer a = guessIn(tables, c.get());
  EXPECT_FLOAT_EQ(a.focal, 7);
  expectRange(a, 5, 10, 2, 3);
  EXPECT_EQ(a.name, "");
  // The 35 mm value of the maker notes when the EXIF data has none.
  c->imgdata.lens.focal_length_35mm = 0;
  notes(*c).focal_length_in_35mm_format = 40;
  // The same factor applied to the maker notes' value: 40 / 5 = 8.
  EXPECT_FLOAT_EQ(guessIn(tables, c.get()).focal, 8);

  // The program's table: a QuickTake without any lens data.
  strcpy(c->imgdata.identity.normalized_model, "QuickTake 150");
  a = guess(c.get());
  expectRange(a, 8, 8, 2.8f, 2.8f);
}

// Every camera of the program's built-in lens table: found by its maker and
// each model name, with the lens's real ranges and the 35 mm value of the
// long end taken back to the real focal length.
TEST(GuessLens, EveryBuiltInLensCameraGetsItsLens) {
  // long35 is the long end as a 35 mm equivalent. The other four numbers are the real range and
  // its largest apertures.
  struct Case {
    corvid_maker maker;
    const char* model;
    float long35, minFocal, maxFocal, apMin, apMax;
  };
  const Case cases[] = {
      {corvid_maker::Apple, "QuickTake 100", 50, 8, 8, 2.8f, 2.8f},
      {corvid_maker::Apple, "QuickTake 150", 50, 8, 8, 2.8f, 2.8f},
      {corvid_maker::Canon, "PowerShot Pro1", 200, 7.2f, 50.8f, 2.4f, 3.5f},
      {corvid_maker::Casio, "EX-FC300S", 300, 4.24f, 53, 3, 5.9f},
      {corvid_maker::Casio, "EX-ZR1000", 300, 4.24f, 53, 3, 5.9f},
      {corvid_maker::Casio, "EX-ZR1100", 300, 4.24f, 53, 3, 5.9f},
      {corvid_maker::Casio, "EX-ZR1200", 300, 4.24f, 53, 3, 5.9f},
      {corvid_maker::Casio, "EX-ZR1300", 300, 4.24f, 53, 3, 5.9f},
      {corvid_maker::Casio, "EX-ZR1500", 300, 4.24f, 53, 3, 5.9f},
      {corvid_maker::Casio, "EX-ZR100", 300, 4.24f, 53, 3, 5.9f},
      {corvid_maker::Sony, "ZV-1M2", 50, 6.9f, 17.6f, 1.8f, 4},
      {corvid_maker::Zeiss, "ZX1", 32, 32, 32, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    // The f-number of 8 is narrower than each aperture listed above, so no case describes a shot
    // wider than its lens allows.
    auto cam = shot(0, 8);
    cam->imgdata.identity.maker_index = unsigned(c.maker);
    strcpy(cam->imgdata.identity.normalized_model, c.model);
    cam->imgdata.lens.focal_length_35mm = c.long35;
    const Answer a = guess(cam.get());
    expectRange(a, c.minFocal, c.maxFocal, c.apMin, c.apMax);
    // The way back from the 35 mm value goes through a division, so a small rounding error is
    // allowed. For the PowerShot Pro1, 200 has to come out as 50.8.
    EXPECT_NEAR(a.focal, c.maxFocal, 1e-4f);
  }
}

TEST(GuessLens, CanonLensIsFoundWithItsExtender) {
  // The last row, with kLensIdNone, closes the table and is included in the row count given below.
  static const lensm_t canon[] = {{160, 0, 70, 200, 2.8f, 2.8f, 6, "Canon EF 70-200mm f/2.8L USM"},
                                  {kLensIdNone, 0, 0, 0, 0, 0, 0, "Unknown"}};
  lens_table_set_t tables = standardLensTables();
  tables.canon = {canon, 2};
  auto c = shot(280, 4);
  notes(*c).lens_id = 160;
  notes(*c).lens_mount = 3;
  // The maker notes give the range as it is behind the extender: 70 x 1.4 = 98 and 200 x 1.4 =
  // 280. The answer has to give the table's own 70-200 and report the 1.4 separately.
  notes(*c).min_focal = 98;
  notes(*c).max_focal = 280;
  Answer a = guessIn(tables, c.get());
  EXPECT_EQ(a.name, "Canon EF 70-200mm f/2.8L USM");
  EXPECT_FLOAT_EQ(a.extender, 1.4f);
  expectRange(a, 70, 200, 2.8f, 2.8f);

  // The program's table: the EF 50mm f/1.8 behind a 2x extender.
  notes(*c).lens_id = 1;
  // Both ends at 100 against the table's 50 mm give a factor of 2.
  notes(*c).min_focal = notes(*c).max_focal = 100;
  c->imgdata.exposure.focal_length = 100;
  a = guess(c.get());
  EXPECT_EQ(a.name, "Canon EF 50mm f/1.8");
  EXPECT_FLOAT_EQ(a.extender, 2);
}

TEST(GuessLens, CanonLensBehindALensSpeedConverterAndANewerMarkOfTheSameName) {
  // Each name holds a mark, II, because the two parts of the test are about what follows the name
  // and about a mark that differs from it.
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
  // 70 / 1.4 = 50 leads to the first row, and the answer then gives that row's range and not the
  // 70 of the notes.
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
  // The ID leads to the row of the second mark, but the third mark in the maker notes' name wins
  // in the answer.
  strcpy(notes(*c).lens, "EF24-70mm f/2.8L III USM");
  a = guessIn(tables, c.get());
  EXPECT_EQ(a.name, "Canon EF 24-70mm f/2.8L III USM");
  // The counterpart: when both name the same mark, the table's name comes back unchanged.
  strcpy(notes(*c).lens, "EF24-70mm f/2.8L II USM");
  EXPECT_EQ(guessIn(tables, c.get()).name, "Canon EF 24-70mm f/2.8L II USM");
}

TEST(GuessLens, AdaptedRfLensIsSearchedUnderItsRfNameWithoutChangingTheLibrarysName) {
  auto c = shot(50, 2);
  notes(*c).lens_mount = 6;
  // This ID says that the lens is adapted but not which one it is. The name has to decide,
  // searched with RF in place of EF.
  notes(*c).lens_id = 0xEEFE;
  strcpy(c->imgdata.lens.lens, "EF50mm F1.2 L USM");
  const Answer a = guess(c.get());
  EXPECT_EQ(a.name, "Canon RF 50mm F1.2L USM");
  // The search name must be built in a separate buffer, since the library's own string is still
  // needed as it was read.
  EXPECT_STREQ(c->imgdata.lens.lens, "EF50mm F1.2 L USM");

  // The EF name is still in the object, yet an ID that has its own row decides without it.
  notes(*c).lens_id = 0x102;
  EXPECT_EQ(guess(c.get()).name, "Canon RF 24-105mm F4L IS USM");
}

// An adapted lens whose name is too short to carry a mount prefix is not
// searched under an RF name: it takes what the shot and the name give, as an
// unknown RF lens does.
TEST(GuessLens, AdaptedRfLensWithANameOfTwoLettersOrFewerFallsBack) {
  for (const char* name : {"", "E", "EF"}) {
    SCOPED_TRACE(name);
    auto c = shot(50, 2);
    notes(*c).lens_mount = 6;
    notes(*c).lens_id = 0xEEFE;
    strcpy(c->imgdata.lens.lens, name);
    const Answer adapted = guess(c.get());
    // The second guess differs in nothing but the ID, so equal answers show that the short name
    // took the ordinary path for unknown lenses.
    notes(*c).lens_id = 0xEEFD;
    const Answer unknown = guess(c.get());
    EXPECT_EQ(adapted.name, unknown.name);
    EXPECT_FLOAT_EQ(adapted.focal, 50);
    EXPECT_FLOAT_EQ(adapted.minFocal, unknown.minFocal);
    EXPECT_FLOAT_EQ(adapted.maxApMin, unknown.maxApMin);
    EXPECT_STREQ(c->imgdata.lens.lens, name);
  }
}

TEST(GuessLens, SonyBodyReportingNoLensIsUnknown) {
  auto c = shot(35, 1);
  notes(*c).camera_mount = 40;
  notes(*c).lens_id = 0xFFFF;
  const Answer a = guess(c.get());
  // A longest focal length of -99 marks the case of no lens, and a caller must not take it for a
  // length. The f-number of 1 is dropped to 0 along with it.
  EXPECT_FLOAT_EQ(a.maxFocal, -99);
  EXPECT_FLOAT_EQ(a.fNumber, 0);
  EXPECT_EQ(a.name, "");
}

TEST(GuessLens, SonyLensesSharingAnIdAreToldApartByRangeThenByName) {
  // All four cases use the same ID. The first two are decided by the range in the maker notes, the
  // third by the name; with neither, the answer is the Sonnar.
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
    // A prime has equal ends. A focal value of 0 leaves the range empty, so it can't decide
    // between the rows.
    notes(*c).min_focal = notes(*c).max_focal = float(k.focal);
    notes(*c).max_ap_min_focal = notes(*c).max_ap_max_focal = k.aperture;
    // The EXIF aperture is 1.4 in each case, so it can't be what separates the two lenses.
    c->imgdata.lens.exif_max_ap = 1.4f;
    strcpy(c->imgdata.lens.lens, k.lensName);
    EXPECT_EQ(guess(c.get()).name, k.expected);
  }
}

TEST(GuessLens, PentaxHdLensReportingItsOlderIdGetsTheHdName) {
  auto c = shot(43, 2);
  notes(*c).lens_mount = 32;
  // Both generations of this lens report 0x403. The start of the lens name alone decides between
  // the two answers.
  notes(*c).lens_id = 0x403;
  strcpy(c->imgdata.lens.lens, "HD PENTAX-FA 43mm F1.9 Limited");
  EXPECT_EQ(guess(c.get()).name, "HD PENTAX-FA 43mm F1.9 Limited");
  strcpy(c->imgdata.lens.lens, "smc PENTAX-FA 43mm F1.9 Limited");
  EXPECT_EQ(guess(c.get()).name, "smc PENTAX-FA 43mm F1.9 Limited");
}

TEST(GuessLens, NamedLensesOfTheShortNameTables) {
  // The expected text is the table's spelling, not the input's: "GF30mmF5.6 T/S" comes back as
  // "Fujinon GF 30mm F5.6 T/S". The Panasonic case works the other way round, by its ID and
  // without any name.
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
    // The 50 mm of the shot doesn't fit the 30 mm lens of the first case, which shows that a name
    // match doesn't depend on it.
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
  // The focal range is the shot's 35 mm at both ends. The apertures stay 0, meaning unknown,
  // although the shot was taken at f/2.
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
    // A lens can't be slower than the aperture it was used at, so a reported 2.0 is lowered to the
    // shot's 1.8, while 1.4 stays.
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
  // The aperture of the long end serves both ends. Had the EXIF value been used, 1.4 would appear
  // here.
  expectRange(a, 50, 50, 2.8f, 2.8f);
}

TEST(GuessLens, ZoomRangesFromTheFirstSourceThatHasThem) {
  auto c = shot(35, 8);
  corvid_lens_info_t& L = c->imgdata.lens;
  // The DNG range of 18-55 comes before the maker notes' 17. The DNG block has no apertures, so
  // these are taken from the maker notes: each value looks for its own source.
  L.dng.min_focal = 18;
  L.dng.max_focal = 55;
  L.makernotes.min_focal = 17;
  L.makernotes.max_ap_min_focal = 3.5f;
  L.makernotes.max_ap_max_focal = 5.6f;
  expectRange(guess(c.get()), 18, 55, 3.5f, 5.6f);
}

TEST(GuessLens, AperturesNearPointSevenAreDropped) {
  auto c = shot(0, 0);
  // The shot has no EXIF focal length, so the 25 mm come from the maker notes and also form the
  // range. The two apertures of 0.7 count as no data, which leaves 0 throughout.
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
  // No range is set on the library object, so 9-27 mm and the two apertures can be reached by way
  // of the name alone.
  strcpy(nx->imgdata.lens.lens, "NX-M 9-27mm F3.5-5.6 ED OIS");
  expectRange(guess(nx.get()), 9, 27, 3.5f, 5.6f);

  auto sigma = shot(30, 4);
  sigma->imgdata.identity.maker_index = unsigned(corvid_maker::Sigma);
  sigma->imgdata.lens.min_focal = 17;
  sigma->imgdata.lens.max_focal = 50;
  sigma->imgdata.lens.max_ap_min_focal = 2.8f;
  const Answer a = guess(sigma.get());
  EXPECT_EQ(a.maxFocal, 50);
  // On this path the 2.8 set above doesn't come through. The focal range is taken over, and the
  // aperture stays 0 for unknown.
  EXPECT_EQ(a.maxApMin, 0);
}

TEST(GuessLens, NoLibraryObjectGivesNothing) {
  const Answer none = guess(nullptr);
  EXPECT_EQ(none.name, "");
  EXPECT_EQ(none.maxFocal, 0);
  // Without an object the extender is 1, the neutral factor, so a caller can multiply or divide by
  // it.
  EXPECT_EQ(none.extender, 1);
}

// The mounts whose IDs pass a filter before their table is searched: every
// ID at the ends of each accepted span and just outside it, over test
// tables that hold a row for each (so only the filter decides).
// The caller's name buffer holds 128 bytes: a longer name is cut to 127
// characters and ended there; one that fits comes whole.
TEST(GuessLens, ANameLongerThanTheBufferIsCutToItsLastByte) {
  // 127 characters are the most that fit with the closing zero; the other name has 130. Both
  // strings are static and come before the table, because its rows keep pointers into them.
  static const std::string exact(127, 'e'), longer = std::string(127, 'l') + "ong";
  static const lens_t ricoh[] = {
      {1, 0, 50, 50, 2, 2, exact.c_str()}, {6, 0, 50, 50, 2, 2, longer.c_str()},
      {kLensIdNone, 0, 0, 0, 0, 0, "Unknown"},
  };
  lens_table_set_t tables = standardLensTables();
  tables.ricohModule = {ricoh, int(std::size(ricoh))};
  // These two IDs pass the filter of mount 35, so the names above really reach the buffer.
  for (const unsigned long long id : {1ull, 6ull}) {
    SCOPED_TRACE(id);
    auto c = shot(50, 4);
    notes(*c).lens_mount = 35;
    notes(*c).lens_id = id;
    // One byte more than the function may use. The last one acts as a guard and must still hold
    // its filler afterwards.
    char name[129];
    memset(name, 'x', sizeof name);
    float focal, fNumber, minFocal, maxFocal, apMin, apMax, extender;
    guess_lens_in(tables, c.get(), focal, fNumber, minFocal, maxFocal, apMin, apMax, extender, name);
    EXPECT_EQ(std::string(name), id == 1 ? exact : longer.substr(0, 127));
    EXPECT_EQ(name[128], 'x') << "a byte past the buffer was written";
  }
}

TEST(GuessLens, MountIdFiltersDecideWhichIdsReachTheirTables) {
  // There are rows for the rejected IDs too. If one of them still gives an empty name, the filter
  // has stopped it and not a gap in the table.
  static const lensf_t pentaxQ[] = {
      {0x14FF, 0, 5, 5, 2, 2, 0, "Q 14FF"}, {0x1500, 0, 5, 5, 2, 2, 0, "Q 1500"}, {0x1502, 0, 5, 5, 2, 2, 0, "Q 1502"},
      {0x1503, 0, 5, 5, 2, 2, 0, "Q 1503"}, {0x1505, 0, 5, 5, 2, 2, 0, "Q 1505"}, {0x1506, 0, 5, 5, 2, 2, 0, "Q 1506"},
      {0x1508, 0, 5, 5, 2, 2, 0, "Q 1508"}, {0x1509, 0, 5, 5, 2, 2, 0, "Q 1509"}, {0x15E9, 0, 5, 5, 2, 2, 0, "Q 15E9"},
      {0x1602, 0, 5, 5, 2, 2, 0, "Q 1602"}, {0x1603, 0, 5, 5, 2, 2, 0, "Q 1603"}, {0x1605, 0, 5, 5, 2, 2, 0, "Q 1605"},
      {0x1606, 0, 5, 5, 2, 2, 0, "Q 1606"}, {kLensIdNone, 0, 0, 0, 0, 0, 0, "Unknown"},
  };
  static const lens_t ricoh[] = {
      {0, 0, 50, 50, 2, 2, "R 0"}, {1, 0, 50, 50, 2, 2, "R 1"}, {4, 0, 50, 50, 2, 2, "R 4"},
      {6, 0, 50, 50, 2, 2, "R 6"}, {7, 0, 50, 50, 2, 2, "R 7"}, {kLensIdNone, 0, 0, 0, 0, 0, "Unknown"},
  };
  static const lens_t samsung[] = {
      {15, 0, 30, 30, 2, 2, "S 15"}, {16, 0, 30, 30, 2, 2, "S 16"}, {20, 0, 30, 30, 2, 2, "S 20"},
      {21, 0, 30, 30, 2, 2, "S 21"}, {22, 0, 30, 30, 2, 2, "S 22"}, {kLensIdNone, 0, 0, 0, 0, 0, "Unknown"},
  };
  lens_table_set_t tables = standardLensTables();
  tables.pentaxQ = {pentaxQ, int(std::size(pentaxQ))};
  tables.ricohModule = {ricoh, int(std::size(ricoh))};
  tables.samsungNX = {samsung, int(std::size(samsung))};
  // An empty name means rejected. On mount 34, 0x1502 passes and 0x1503 doesn't; on mount 35, 4
  // lies between the accepted 1 and 6 and is refused; on mount 38, 15, 20 and 21 pass.
  struct Case {
    unsigned lensMount;
    unsigned long long id;
    const char* expected;
  } cases[] = {
      {34, 0x14FF, ""},       {34, 0x1500, "Q 1500"}, {34, 0x1502, "Q 1502"}, {34, 0x1503, ""},
      {34, 0x1505, ""},       {34, 0x1506, "Q 1506"}, {34, 0x1508, "Q 1508"}, {34, 0x1509, ""},
      {34, 0x15E9, "Q 15E9"}, {34, 0x1602, ""},       {34, 0x1603, "Q 1603"}, {34, 0x1605, "Q 1605"},
      {34, 0x1606, ""},       {35, 0, ""},            {35, 1, "R 1"},         {35, 4, ""},
      {35, 6, "R 6"},         {35, 7, ""},            {38, 15, "S 15"},       {38, 16, ""},
      {38, 20, "S 20"},       {38, 21, "S 21"},       {38, 22, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "mount " << k.lensMount << " id " << std::hex << k.id);
    auto c = shot(50, 4);
    notes(*c).lens_mount = k.lensMount;
    notes(*c).lens_id = k.id;
    EXPECT_EQ(guessIn(tables, c.get()).name, k.expected);
  }

  // A module's focal lengths in the units of its own EXIF range.
  auto module = shot(5, 4);
  notes(*module).lens_mount = 35;
  notes(*module).lens_id = 1;
  // The row says 50 mm, but the EXIF range ends at 10. The answer gives 10 at both ends, in the
  // units of that range, while the apertures come from the row unchanged.
  module->imgdata.lens.max_focal = 10;
  const Answer a = guessIn(tables, module.get());
  EXPECT_EQ(a.name, "R 1");
  expectRange(a, 10, 10, 2, 2);
}

TEST(GuessLens, PentaxHdRenumberingNeedsTheHdNameAndTheFocalLength) {
  // Each lens has a row under its older ID and one under its HD ID: 0x418 belongs with 0x3618, and
  // 0x403 with 0x3603.
  static const lens_t pentax[] = {
      {0x418, 0, 77, 77, 1.8f, 1.8f, "smc 77"}, {0x3618, 0, 77, 77, 1.8f, 1.8f, "HD 77"},
      {0x403, 0, 43, 43, 1.9f, 1.9f, "smc 43"}, {0x3603, 0, 43, 43, 1.9f, 1.9f, "HD 43"},
      {kLensIdNone, 0, 0, 0, 0, 0, "Unknown"},
  };
  lens_table_set_t tables = standardLensTables();
  tables.pentax = {pentax, int(std::size(pentax))};
  // The first and the fourth case meet both conditions. The others miss one: a focal length of 76
  // instead of 77, a name without HD, or the focal length that belongs to the other ID.
  struct Case {
    unsigned long long id;
    float focal;
    const char* lens;
    const char* expected;
  } cases[] = {
      {0x418, 77, "HD PENTAX", "HD 77"}, {0x418, 76, "HD PENTAX", "smc 77"}, {0x418, 77, "smc PENTAX", "smc 77"},
      {0x403, 43, "HD PENTAX", "HD 43"}, {0x403, 77, "HD PENTAX", "smc 43"}, {0x418, 43, "HD PENTAX", "smc 77"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << k.id << " " << k.focal << " " << k.lens);
    auto c = shot(k.focal, 2);
    notes(*c).lens_mount = 33;
    notes(*c).lens_id = k.id;
    strcpy(c->imgdata.lens.lens, k.lens);
    EXPECT_EQ(guessIn(tables, c.get()).name, k.expected);
  }
}

TEST(GuessLens, FallbackRangesAndAperturesFromWhatIsKnown) {
  // One end alone doesn't make a zoom: with 18 known and a shot at 30 the range becomes 30-30, and
  // the aperture of that end is dropped too. A shot at 10 mm below a range of 18-55 gives 10-10 in
  // the same way.
  struct Case {
    const char* what;
    float focal, fNumber;
    float libMin, libMax, libApMin, libApMax, exifMaxAp, nikonEffective;
    Answer expected;
  } cases[] = {
      {"only the short end: a prime at the shot focal length", 30, 8, 18, 0, 3.5f, 0, 0, 0, {30, 8, 30, 30, 0, 0, 1, ""}},
      {"only the long end", 50, 8, 0, 55, 0, 5.6f, 0, 0, {50, 8, 50, 50, 0, 0, 1, ""}},
      {"a zoom with its short-end aperture", 30, 8, 18, 55, 3.5f, 0, 0, 0, {30, 8, 18, 55, 3.5f, 3.5f, 1, ""}},
      {"a zoom with its long-end aperture", 30, 8, 18, 55, 0, 5.6f, 0, 0, {30, 8, 18, 55, 5.6f, 5.6f, 1, ""}},
      {"a zoom shot wider than its aperture", 30, 3, 18, 55, 3.5f, 5.6f, 0, 0, {30, 3, 18, 55, 5.6f, 5.6f, 1, ""}},
      {"a constant zoom takes the largest aperture", 30, 8, 24, 70, 2.8f, 2.9f, 2.7f, 0,
       {30, 8, 24, 70, 2.7f, 2.7f, 1, ""}},
      {"a shot beyond the short end", 10, 8, 18, 55, 3.5f, 5.6f, 0, 0, {10, 8, 10, 10, 0, 0, 1, ""}},
      {"the effective aperture without an EXIF one", 50, 4, 0, 0, 0, 0, 0, 2.8f, {50, 4, 50, 50, 2.8f, 2.8f, 1, ""}},
      {"the effective aperture over an EXIF 1", 50, 4, 0, 0, 0, 0, 1, 2.8f, {50, 4, 50, 50, 2.8f, 2.8f, 1, ""}},
      {"the EXIF aperture over the effective one", 50, 4, 0, 0, 0, 0, 2, 2.8f, {50, 4, 50, 50, 2, 2, 1, ""}},
  };
  // The aperture rules traced: f/3 is wider than the short end's 3.5, so 5.6 is used for both
  // ends. 2.8 and 2.9 lie close enough to count as constant and take the EXIF 2.7. An EXIF value
  // of 1 counts as none, so 2.8 wins over it but not over 2.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto c = shot(k.focal, k.fNumber);
    corvid_lens_info_t& L = c->imgdata.lens;
    L.min_focal = k.libMin;
    L.max_focal = k.libMax;
    L.max_ap_min_focal = k.libApMin;
    L.max_ap_max_focal = k.libApMax;
    L.exif_max_ap = k.exifMaxAp;
    L.nikon.effective_max_ap = k.nikonEffective;
    const Answer a = guess(c.get());
    EXPECT_FLOAT_EQ(a.focal, k.expected.focal);
    EXPECT_FLOAT_EQ(a.fNumber, k.expected.fNumber);
    expectRange(a, k.expected.minFocal, k.expected.maxFocal, k.expected.maxApMin, k.expected.maxApMax);
    EXPECT_EQ(a.name, k.expected.name);
  }
}

TEST(GuessLens, SonyBodyWithAnAdaptedLensOfNoIdDropsAnFNumberOfOne) {
  // The table holds nothing but its closing row, so the ID can't find a name and the rule for the
  // f-number is seen alone.
  static const lens_t noRows[] = {{kLensIdNone, kSonyClosingVariant, 0, 0, 0, 0, "Unknown"}};
  lens_table_set_t without = standardLensTables();
  without.minoltaA = {noRows, 1};
  for (float fNumber : {1.0f, 1.4f}) {
    SCOPED_TRACE(fNumber);
    auto c = shot(50, fNumber);
    notes(*c).camera_mount = 40;
    notes(*c).lens_mount = 25;
    notes(*c).lens_id = 0xFFFF;
    const Answer a = guessIn(without, c.get());
    // An f-number of exactly 1 becomes 0, unknown; 1.4 is kept.
    EXPECT_FLOAT_EQ(a.fNumber, fNumber == 1.0f ? 0 : fNumber);
    EXPECT_EQ(a.name, "");
    // The program's own table has a row for this ID, so the same shot gets a name there. This
    // shows that the emptied table caused the empty name above.
    EXPECT_EQ(guess(c.get()).name, "E-Mount, T-Mount, Other Lens or no lens");
  }
}

// Rules of single mounts and makers over the program's tables: a Four
// Thirds lens whose focal length the table rounds, the one Sigma lens a
// Pentax body tells apart by its focus data, the L-mount's Sigma, Lumix and
// Leica lenses, Leica S and M lenses, and a zoom whose long-end aperture
// only its name gives.
TEST(GuessLens, RulesOfSingleMountsAndMakers) {
  struct Case {
    const char* what;
    unsigned maker, cameraMount, lensMount;
    unsigned long long id;
    const char *lens, *makerNoteLens, *lensMake;
    float minFocusDistance, focusRangeIndex;
    // The zeros for focal, fNumber and extender are mere fillers: the loop compares the name and
    // the four range values.
    Answer expected;  // name and ranges
  } cases[] = {
      {"Four Thirds 42.5 mm", 0, 0, 10, 0x22510, "", "", "", 0, 0,
       {0, 0, 42.5f, 42.5f, 1.7f, 1.7f, 0, "Lumix G 42.5mm F1.7 ASPH. Power OIS (H-HS043)"}},
      {"Pentax body, Sigma 55-200", 0, 0, 33, 0x3FF, "", "", "", 64, 7,
       {0, 0, 55, 200, 4, 5.6f, 0, "Sigma 55-200mm F4-5.6 DC"}},
      // Otherwise the first row of the ID whose range holds the shot's 50 mm.
      {"Pentax body, another focus range", 0, 0, 33, 0x3FF, "", "", "", 64, 6,
       {0, 0, 18, 200, 3.5f, 6.3f, 0, "Sigma 18-200mm F3.5-6.3 DC"}},
      {"Pentax body, another focus distance", 0, 0, 33, 0x3FF, "", "", "", 65, 7,
       {0, 0, 18, 200, 3.5f, 6.3f, 0, "Sigma 18-200mm F3.5-6.3 DC"}},
      {"L-mount Sigma", 0, 22, 0, 0x6003, "", "", "", 0, 0,
       {0, 0, 45, 45, 2.8f, 2.8f, 0, "Sigma 45mm F2.8 DG DN | C"}},
      {"L-mount Lumix, last of the range", 0, 22, 0, 0x4012, "", "", "", 0, 0,
       {0, 0, 14, 28, 4, 5.6f, 0, "LUMIX S 14-28mm F4-5.6 (S-R1428)"}},
      {"L-mount Lumix without a name", 0, 22, 0, 0x4004, "", "", "", 0, 0, {0, 0, 50, 50, 0, 0, 0, ""}},
      {"L-mount Leica by its EXIF name", 32, 22, 0, kLensIdNone, "APO-Summicron-SL 1:2/35 ASPH.", "", "", 0, 0,
       {0, 0, 35, 35, 2, 2, 0, "APO-Summicron-SL 1:2/35 ASPH."}},
      {"L-mount, another maker's EXIF name", 0, 22, 0, kLensIdNone, "APO-Summicron-SL 1:2/35 ASPH.", "", "", 0, 0,
       {0, 0, 50, 50, 0, 0, 0, ""}},
      {"Leica S lens mount", 32, 0, 19, kLensIdNone, "Summicron-S 100", "", "", 0, 0,
       {0, 0, 100, 100, 2, 2, 0, "Summicron-S 1:2/100 ASPH."}},
      {"Leica S body, Leica lens", 32, 19, 0, kLensIdNone, "", "Summicron-S 100", "LEICA CAMERA AG", 0, 0,
       {0, 0, 100, 100, 2, 2, 0, "Summicron-S 1:2/100 ASPH."}},
      {"Leica S body, another lens maker", 32, 19, 0, kLensIdNone, "", "Summicron-S 100", "Other", 0, 0,
       {0, 0, 50, 50, 0, 0, 0, ""}},
      {"Leica M by ID", 32, 0, 17, 0x600, "", "", "", 0, 0, {0, 0, 35, 35, 1.4f, 1.4f, 0, "Summilux-M 1:1.4/35"}},
      {"Leica M by name", 32, 0, 17, 2, "", "Apo-Telyt-M 1:3.4/135", "", 0, 0,
       {0, 0, 135, 135, 3.4f, 3.4f, 0, "Apo-Telyt-M 1:3.4/135"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // All cases share one shot, 50 mm at f/4. A case that finds no lens therefore expects 50-50
    // with apertures of 0 and an empty name.
    auto c = shot(50, 4);
    c->imgdata.identity.maker_index = k.maker;
    notes(*c).camera_mount = k.cameraMount;
    notes(*c).lens_mount = k.lensMount;
    notes(*c).lens_id = k.id;
    // The distance and the index must both match, 64 and 7. With 64 and 6, or 65 and 7, the answer
    // is the 18-200 mm lens.
    notes(*c).min_focus_distance = k.minFocusDistance;
    notes(*c).focus_range_index = k.focusRangeIndex;
    strcpy(c->imgdata.lens.lens, k.lens);
    strcpy(notes(*c).lens, k.makerNoteLens);
    // On a Leica S body without a lens mount the maker of the lens decides whether the maker
    // notes' name is searched in the Leica S table.
    strcpy(c->imgdata.lens.lens_make, k.lensMake);
    const Answer a = guess(c.get());
    EXPECT_EQ(a.name, k.expected.name);
    expectRange(a, k.expected.minFocal, k.expected.maxFocal, k.expected.maxApMin, k.expected.maxApMax);
  }

  // A zoom known by its ranges and short-end aperture: the long end's
  // aperture comes from the name of the one lens that needs it.
  for (bool named : {false, true}) {
    SCOPED_TRACE(named);
    auto c = shot(100, 8);
    corvid_lens_info_t& L = c->imgdata.lens;
    L.min_focal = 75;
    L.max_focal = 150;
    // The one aperture known is 4. Without the name it serves the long end as well; with it the
    // long end gets 5.6.
    L.max_ap_min_focal = 4;
    if (named) strcpy(notes(*c).lens, "Schneider LS 75-150mm f/4.0-5.6");
    expectRange(guess(c.get()), 75, 150, 4, named ? 5.6f : 4);
  }
}

}  // namespace

namespace {

// Each threshold of the fallback on its value and beside it: a focal value of
// exactly 0.5 and an aperture of exactly 0.7 count as missing, and a shot
// more than 0.17 outside the known range drops that end.
TEST(GuessLens, FallbackThresholdsOnAndBesideTheirLimits) {
  // Each range value has two sources, the library's field and then the DNG one. The members with
  // defaults come last, so most rows can leave them out; a new member belongs there too, as the
  // rows are filled by position.
  struct Case {
    const char* what;
    float focal, curFocal, fNumber;
    float libMin, dngMin, libMax, dngMax;
    float libApMin, dngApMin, libApMax, dngApMax, notesApCur;
    float minFocal, maxFocal, maxApMin, maxApMax, shotFocal, shotFNumber;
    float exifMaxAp = 0;
    unsigned cameraMount = 0;
    float notesApMin = 0, notesApMax = 0;
  };
  // The mount whose apertures are taken from the maker notes directly, which the last columns of
  // two rows need.
  const unsigned directApertures = 26;
  // The margins in numbers: 23.9 is 0.1 below 24 and keeps the zoom, 23.7 is 0.3 below and becomes
  // a prime of 23.7. An f-number of 3.4 keeps the short end's 3.5, while 3.2 loses it and 5.6
  // serves both ends. 50-51.5 is a zoom, but 50-50.9 is a prime at the shot's 50.5. An f-number of
  // 0.8 is dropped and 0.85 stays.
  const Case cases[] = {
      {"focal ends of 0.5 are skipped", 50, 0, 8, 0.5f, 24, 0.5f, 70, 0, 0, 0, 0, 0, 24, 70, 0, 0, 50, 8},
      {"focal ends just over 0.5 are taken", 0, 0, 8, 0.6f, 24, 0.6f, 70, 0, 0, 0, 0, 0, 0.6f, 0.6f, 0, 0, 0, 8},
      {"a shot focal of 0.5 falls to the maker's", 0.5f, 35, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 35, 35, 0, 0, 35, 8},
      {"no focal anywhere", 0.5f, 0.5f, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8},
      {"shot just inside the short end", 23.9f, 0, 8, 24, 0, 70, 0, 0, 0, 0, 0, 0, 24, 70, 0, 0, 23.9f, 8},
      {"shot well below the short end", 23.7f, 0, 8, 24, 0, 70, 0, 0, 0, 0, 0, 0, 23.7f, 23.7f, 0, 0, 23.7f, 8},
      {"shot just inside the long end", 70.1f, 0, 8, 24, 0, 70, 0, 0, 0, 0, 0, 0, 24, 70, 0, 0, 70.1f, 8},
      {"shot well beyond the long end", 70.3f, 0, 8, 24, 0, 70, 0, 0, 0, 0, 0, 0, 70.3f, 70.3f, 0, 0, 70.3f, 8},
      {"only the short end known", 50, 0, 8, 50, 0, 0, 0, 0, 0, 0, 0, 0, 50, 50, 0, 0, 50, 8},
      {"only the long end known", 0, 0, 8, 0, 0, 0, 85, 0, 0, 0, 0, 0, 85, 85, 0, 0, 0, 8},
      {"apertures of 0.7 are skipped", 50, 0, 8, 24, 0, 70, 0, 0.7f, 3.5f, 0.7f, 5.6f, 0, 24, 70, 3.5f, 5.6f, 50, 8},
      {"only the short-end aperture", 50, 0, 8, 24, 0, 70, 0, 3.5f, 0, 0, 0, 0, 24, 70, 3.5f, 3.5f, 50, 8},
      {"only the long-end aperture", 50, 0, 8, 24, 0, 70, 0, 0, 0, 5.6f, 0, 0, 24, 70, 5.6f, 5.6f, 50, 8},
      {"f-number just under the short-end aperture", 50, 0, 3.4f, 24, 0, 70, 0, 3.5f, 0, 5.6f, 0, 0, 24, 70, 3.5f,
       5.6f, 50, 3.4f},
      {"f-number well under the short-end aperture", 50, 0, 3.2f, 24, 0, 70, 0, 3.5f, 0, 5.6f, 0, 0, 24, 70, 5.6f,
       5.6f, 50, 3.2f},
      {"prime aperture from the maker, capped by the f-number", 50, 0, 1.4f, 0, 0, 0, 0, 0, 0, 0, 0, 1.8f, 50, 50,
       1.4f, 1.4f, 50, 1.4f},
      {"prime aperture from the maker under the f-number", 50, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 1.8f, 50, 50, 1.8f, 1.8f,
       50, 4},
      {"shot exactly at the short end's margin", 24.f - 0.17f, 0, 8, 24, 0, 70, 0, 0, 0, 0, 0, 0, 24, 70, 0, 0,
       24.f - 0.17f, 8},
      {"shot exactly at the long end's margin", 70.f + 0.17f, 0, 8, 24, 0, 70, 0, 0, 0, 0, 0, 0, 24, 70, 0, 0,
       70.f + 0.17f, 8},
      {"a shot focal just over 0.5", 0.55f, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.55f, 0.55f, 0, 0, 0.55f, 8},
      {"a range 1.5 wide is a zoom", 50, 0, 8, 50, 0, 51.5f, 0, 0, 0, 0, 0, 0, 50, 51.5f, 0, 0, 50, 8},
      {"a range 0.9 wide is a prime", 50.5f, 0, 8, 50, 0, 50.9f, 0, 0, 0, 0, 0, 0, 50.5f, 50.5f, 0, 0, 50.5f, 8},
      {"apertures 0.7 apart keep their own values", 50, 0, 8, 24, 0, 70, 0, 2.8f, 0, 3.5f, 0, 0, 24, 70, 2.8f, 3.5f,
       50, 8, 2.7f},
      {"apertures within 0.17 take the largest", 50, 0, 8, 24, 0, 70, 0, 2.8f, 0, 2.9f, 0, 0, 24, 70, 2.7f, 2.7f, 50,
       8, 2.7f},
      {"direct long-end aperture of 0.7 takes the short end's", 50, 0, 8, 24, 0, 70, 0, 0, 0, 0, 0, 0, 24, 70, 3.5f,
       3.5f, 50, 8, 0, directApertures, 3.5f, 0.7f},
      {"direct short-end aperture of 0.7 takes the long end's", 50, 0, 8, 24, 0, 70, 0, 0, 0, 0, 0, 0, 24, 70, 5.6f,
       5.6f, 50, 8, 0, directApertures, 0.7f, 5.6f},
      {"f-number near 0.7 is a placeholder", 50, 0, 0.8f, 24, 0, 70, 0, 0, 0, 0, 0, 0, 24, 70, 0, 0, 50, 0},
      {"f-number beside the placeholder band", 50, 0, 0.85f, 24, 0, 70, 0, 0, 0, 0, 0, 0, 24, 70, 0, 0, 50, 0.85f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto c = shot(k.focal, k.fNumber);
    corvid_lens_info_t& L = c->imgdata.lens;
    // Used where the EXIF focal length counts as missing: with 0.5 there and 35 here, the answer
    // is 35 for the shot and for the range.
    notes(*c).cur_focal = k.curFocal;
    L.min_focal = k.libMin;
    // The second source. It counts when the one before it is at or below its limit: 0.5 lets the
    // 24 through, and 0.6 hides it.
    L.dng.min_focal = k.dngMin;
    L.max_focal = k.libMax;
    L.dng.max_focal = k.dngMax;
    L.max_ap_min_focal = k.libApMin;
    L.dng.max_ap_min_focal = k.dngApMin;
    L.max_ap_max_focal = k.libApMax;
    L.dng.max_ap_max_focal = k.dngApMax;
    // Gives a prime its aperture when nothing else does, capped by the shot: 1.8 becomes 1.4 for a
    // shot at f/1.4 and stays 1.8 at f/4.
    notes(*c).max_ap_cur_focal = k.notesApCur;
    L.exif_max_ap = k.exifMaxAp;
    notes(*c).camera_mount = k.cameraMount;
    notes(*c).max_ap_min_focal = k.notesApMin;
    notes(*c).max_ap_max_focal = k.notesApMax;
    const Answer a = guess(c.get());
    // The shot's focal length isn't filled in from the range: with nothing but a long end of 85
    // known, the range is 85-85 and this stays 0.
    EXPECT_FLOAT_EQ(a.focal, k.shotFocal);
    EXPECT_FLOAT_EQ(a.fNumber, k.shotFNumber);
    expectRange(a, k.minFocal, k.maxFocal, k.maxApMin, k.maxApMax);
    EXPECT_FLOAT_EQ(a.extender, 1);
    // No lens ID and no lens name are set in these cases, so an answer with a name would have come
    // from a table and not from the fallback.
    EXPECT_EQ(a.name, "");
  }
}

}  // namespace
