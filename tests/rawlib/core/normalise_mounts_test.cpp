// The mount of a Kodak body from the first of the maker's model prefixes
// its name starts with, one case a prefix (names that also start with a
// later, shorter prefix among them).
#include <gtest/gtest.h>

#include <cstdio>

#include "rawlib/corvid.h"

namespace rawlib_normalise_mounts_test {
namespace {

TEST(NormaliseMounts, KodakBodiesTakeTheMountOfTheirFirstPrefix) {
  const struct {
    const char* model;
    unsigned short mount;
  } cases[] = {
      {"DCS465", 42},       {"DCS520C", 5},         {"DCS Pro SLR/c", 5}, {"DCS Pro SLR/n", 27},
      {"DCS760", 27},       {"EOS D2000", 5},       {"NC2000e", 27},      {"Pixpro S-1", 10},
      {"ProBack 645", 42},  {"SCS1000", 5},         {"C330", 43},
  };
  for (const auto& k : cases) {
    Corvid c(2);
    c.recycle();
    c.imgdata.identity.maker_index = 29;
    snprintf(c.imgdata.identity.normalized_model, sizeof c.imgdata.identity.normalized_model, "%s", k.model);
    c.normalise_body_class();
    EXPECT_EQ(c.imgdata.lens.makernotes.camera_mount, k.mount) << k.model;
  }
  // The rule of Konica's "KD-" bodies (fixed lens) stays theirs: a Kodak
  // body whose file names it so keeps its prefix's mount.
  Corvid c(2);
  c.recycle();
  c.imgdata.identity.maker_index = 29;
  snprintf(c.imgdata.identity.model, sizeof c.imgdata.identity.model, "%s", "KD-DCS760");
  snprintf(c.imgdata.identity.normalized_model, sizeof c.imgdata.identity.normalized_model, "%s", "DCS760");
  c.normalise_body_class();
  EXPECT_EQ(c.imgdata.lens.makernotes.camera_mount, 27);
  c.imgdata.identity.maker_index = 30;
  c.imgdata.lens.makernotes.camera_mount = 0;
  c.normalise_body_class();
  EXPECT_EQ(c.imgdata.lens.makernotes.camera_mount, 43);
  // Each maker's rule is its own: a Mamiya back named like a Minolta body
  // keeps the mount it had, a Minolta one gets the fixed lens.
  for (unsigned maker : {36u, 40u}) {
    c.imgdata.identity.maker_index = maker;
    snprintf(c.imgdata.identity.normalized_model, sizeof c.imgdata.identity.normalized_model, "%s", "DiMAGE A2");
    c.imgdata.lens.makernotes.camera_mount = 7;
    c.normalise_body_class();
    EXPECT_EQ(c.imgdata.lens.makernotes.camera_mount, maker == 40 ? 43 : 7) << maker;
  }
}

}  // namespace
}  // namespace rawlib_normalise_mounts_test
