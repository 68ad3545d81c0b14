// Lens identification from the numbers of the library's lens record.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "exif/guess_lens.h"
#include "rawlib/corvid.h"

namespace {

struct Answer {
  float focal, fNumber, minFocal, maxFocal, maxApMin, maxApMax, extender;
  std::string name;
};

Answer guess(const Corvid* c) {
  Answer a;
  char name[128];
  memset(name, 'x', sizeof name);
  guess_lens(c, a.focal, a.fNumber, a.minFocal, a.maxFocal, a.maxApMin, a.maxApMax, a.extender, name);
  a.name = name;
  return a;
}

std::unique_ptr<Corvid> shot(float focal, float fNumber) {
  auto c = std::make_unique<Corvid>(0);
  c->imgdata.exposure.focal_length = focal;
  c->imgdata.exposure.aperture = fNumber;
  return c;
}

TEST(GuessLens, PrimeWithoutRangeDataTakesTheShotFocalLength) {
  for (float largest : {1.4f, 2.0f}) {
    SCOPED_TRACE(largest);
    auto c = shot(50, 1.8f);
    c->imgdata.lens.exif_max_ap = largest;
    const Answer a = guess(c.get());
    EXPECT_EQ(a.focal, 50);
    EXPECT_EQ(a.fNumber, 1.8f);
    EXPECT_EQ(a.minFocal, 50);
    EXPECT_EQ(a.maxFocal, 50);
    const float expected = largest < 1.8f ? largest : 1.8f;  // capped at the shot's f-number
    EXPECT_EQ(a.maxApMin, expected);
    EXPECT_EQ(a.maxApMax, expected);
    EXPECT_EQ(a.extender, 1);
  }
}

TEST(GuessLens, ZoomRangesFromTheFirstSourceThatHasThem) {
  auto c = shot(35, 8);
  corvid_lens_info_t& L = c->imgdata.lens;
  L.dng.min_focal = 18;
  L.dng.max_focal = 55;
  L.makernotes.min_focal = 17;
  L.makernotes.max_ap_min_focal = 3.5f;
  L.makernotes.max_ap_max_focal = 5.6f;
  const Answer a = guess(c.get());
  EXPECT_EQ(a.minFocal, 18);
  EXPECT_EQ(a.maxFocal, 55);
  EXPECT_EQ(a.maxApMin, 3.5f);
  EXPECT_EQ(a.maxApMax, 5.6f);
}

TEST(GuessLens, ShotValuesFromTheMakerNotesAndApertureNearPointSevenDropped) {
  auto c = shot(0, 0);
  c->imgdata.lens.makernotes.cur_focal = 25;
  c->imgdata.lens.makernotes.cur_ap = 0.75f;
  c->imgdata.lens.makernotes.max_ap = 0.75f;
  const Answer a = guess(c.get());
  EXPECT_EQ(a.focal, 25);
  EXPECT_EQ(a.minFocal, 25);
  EXPECT_EQ(a.fNumber, 0);
  EXPECT_EQ(a.maxApMin, 0);
  EXPECT_EQ(a.maxApMax, 0);
}

TEST(GuessLens, SamsungNxmZoomAndSigmaZoomWithoutName) {
  auto nx = shot(12, 4);
  nx->imgdata.lens.makernotes.camera_mount = 37;
  strcpy(nx->imgdata.lens.lens, "NX-M 9-27mm F3.5-5.6 ED OIS");
  Answer a = guess(nx.get());
  EXPECT_EQ(a.minFocal, 9);
  EXPECT_EQ(a.maxFocal, 27);
  EXPECT_EQ(a.maxApMin, 3.5f);
  EXPECT_EQ(a.maxApMax, 5.6f);
  EXPECT_EQ(a.name, "NX-M 9-27mm F3.5-5.6 ED OIS");

  auto sigma = shot(30, 4);
  sigma->imgdata.identity.maker_index = 60;
  sigma->imgdata.lens.min_focal = 17;
  sigma->imgdata.lens.max_focal = 50;
  sigma->imgdata.lens.max_ap_min_focal = 2.8f;
  a = guess(sigma.get());
  EXPECT_EQ(a.maxFocal, 50);
  EXPECT_EQ(a.maxApMin, 0);
}

TEST(GuessLens, NameFromTheExifLensNameElseTheMakerNotes) {
  auto c = shot(50, 2);
  strcpy(c->imgdata.lens.makernotes.lens, "EF50mm f/1.8 STM");
  EXPECT_EQ(guess(c.get()).name, "EF50mm f/1.8 STM");
  memset(c->imgdata.lens.lens, 'L', sizeof c->imgdata.lens.lens);  // no terminating zero
  EXPECT_EQ(guess(c.get()).name, std::string(127, 'L'));

  const Answer none = guess(nullptr);
  EXPECT_EQ(none.name, "");
  EXPECT_EQ(none.maxFocal, 0);
  EXPECT_EQ(none.extender, 1);
}

}  // namespace
