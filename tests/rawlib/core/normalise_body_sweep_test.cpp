// The body class (format and mount of body and lens) of every maker index
// for the model names the rules tell apart, held per maker against
// normalise_body_sweep_snapshots.txt, so a rule that reaches another
// maker's bodies, or a changed code, shows as the maker that moved.
//
// After an intended change, KMO_WRITE_NORMALISE_BODY_SWEEP=<file> writes the
// new reference; the differences are read before it replaces the old one.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "rawlib/corvid.h"
#include "tests/support/rawlib/outcome_digest.h"
#include "tests/support/rawlib/outcome_reference.h"

namespace rawlib_normalise_body_sweep_test {
namespace {

const char* const kModels[] = {
    "",           "D850",        "DBP for GX680", "DC-S5",       "DC-G9",      "DMC-G1",     "DMC-GH5",
    "DMC-LX100",  "DC-LX100M2",  "DG-5D",         "DG-7D",       "DiMAGE A2",  "DMC-CM1",    "DMC-L1",
    "DMC-L10",    "DP2 Merrill", "dp2 Quattro",   "SD1 Merrill", "SD15",       "SD Quattro H",
    "DSC-F828",   "DSC-V3",      "EOS-1D",        "GFX 100S",    "IS Pro",     "S5Pro",      "S3Pro",
    "KD-400Z",    "NX1",         "NXF1",          "Optio 33WR",  "R-D1",       "X-T4",       "X-S1",
    "X-S10",      "X-S20",       "XCD-4",         "ZD",          "d530flex",   "fp",         "x530",
    "DCS760",     "DCS Pro SLR/c", "ProBack",     "CFV-50",      "IQ180",      "Aptus 75",   "K-1",
    "ILCE-7M3",   "NEX-7",       "DSLR-A900",     "E-M1",        "PowerShot G7 X", "M10",    "Q2"};

std::map<std::string, std::string> sweep() {
  std::map<std::string, std::string> out;
  Corvid c(2);
  for (unsigned maker = 0; maker < 90; ++maker) {
    kmo::test::OutcomeDigest d;
    for (const char* model : kModels)
      for (bool kd : {false, true}) {
        c.recycle();
        c.imgdata.identity.maker_index = maker;
        snprintf(c.imgdata.identity.model, sizeof c.imgdata.identity.model, "%s%s", kd ? "KD-" : "", model);
        snprintf(c.imgdata.identity.normalized_model, sizeof c.imgdata.identity.normalized_model, "%s", model);
        c.imgdata.lens.makernotes.camera_mount = 7;  // what the maker notes may have said
        c.normalise_body_class();
        const corvid_makernotes_lens_t& L = c.imgdata.lens.makernotes;
        d.of(L.camera_format), d.of(L.camera_mount), d.of(L.lens_format), d.of(L.lens_mount);
        d.text(L.body, sizeof L.body);
      }
    char key[32];
    snprintf(key, sizeof key, "maker %u", maker);
    out[key] = d.hex();
  }
  return out;
}

TEST(NormaliseBodySweep, EveryMakerClassesItsBodiesAsTheReferenceSays) {
  const std::map<std::string, std::string> now = sweep();
  const std::string reference = std::string(KMO_SOURCE_DIR) + "/tests/rawlib/core/normalise_body_sweep_snapshots.txt";
  if (kmo::test::writeOrCompareOutcomes(now, reference, "KMO_WRITE_NORMALISE_BODY_SWEEP")) {
    GTEST_SKIP() << "reference written";
  }
  // Beside the reference: two makers no rule names class every body alike.
  EXPECT_EQ(now.at("maker 1"), now.at("maker 89"));
}

}  // namespace
}  // namespace rawlib_normalise_body_sweep_test
