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
}

}  // namespace
}  // namespace rawlib_normalise_mounts_test
