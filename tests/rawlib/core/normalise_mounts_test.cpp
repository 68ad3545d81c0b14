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

// Panasonic: full-frame L-mount, the first four-thirds bodies, the micro
// four-thirds G bodies, and the fixed-lens compacts (zoom lenses, the CM1's
// prime; the LX100s with a four-thirds sensor). Format, lens format and lens
// kind keep what they had where the rule does not name them.
TEST(NormaliseMounts, PanasonicBodiesByTheirModelName) {
  const struct {
    const char* model;
    unsigned short format, mount, lens_format;
    short focal_type;
  } cases[] = {
      {"DC-S5", 2, 22, 9, 7},       {"DMC-L1", 8, 8, 9, 7},     {"DMC-L10", 8, 8, 9, 7},
      {"DMC-L100", 3, 43, 9, 2},    {"DMC-G1", 8, 10, 9, 7},    {"DC-G9", 8, 10, 9, 7},
      {"DMC-GH5", 8, 10, 9, 7},     {"DMC-FZ1000", 3, 43, 9, 2}, {"DMC-LX100", 8, 43, 8, 2},
      {"DC-LX100M2", 8, 43, 8, 2},  {"DMC-LX7", 3, 43, 9, 2},   {"DMC-CM1", 3, 43, 9, 1},
      {"D-LUX", 3, 43, 9, 2},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.model);
    Corvid c(2);
    c.recycle();
    c.imgdata.identity.maker_index = 47;
    snprintf(c.imgdata.identity.normalized_model, sizeof c.imgdata.identity.normalized_model, "%s", k.model);
    corvid_makernotes_lens_t& L = c.imgdata.lens.makernotes;
    L.camera_format = 3;
    L.lens_format = 9;
    L.focal_type = 7;
    c.normalise_body_class();
    EXPECT_EQ(L.camera_format, k.format);
    EXPECT_EQ(L.camera_mount, k.mount);
    EXPECT_EQ(L.lens_format, k.lens_format);
    EXPECT_EQ(L.focal_type, k.focal_type);
  }
}

}  // namespace
}  // namespace rawlib_normalise_mounts_test
