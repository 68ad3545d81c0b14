// Writes the ICC profiles of the output colour spaces and of the HDR (BT.2100
// PQ) display space into a folder, from the spaces' published primaries,
// white points and transfer curves:
//
//   gen_icc_profiles OUTPUT_FOLDER
//
// Run it and commit what it writes under resources/icc.
#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// One row describes one profile file. The curve number selects the branch in buildCurve, and a row
// with curve 1 or 2 leaves gamma at 0 because those branches never read it.
struct space_t {
  const char* file;
  const char* description;
  cmsCIExyYTRIPLE primaries;
  int curve;     // 0 gamma, 1 the sRGB piecewise curve, 2 PQ
  double gamma;  // curve 0 only
};

// Every profile is built with this white point, so a space with another white needs more than a
// new row in the table.
constexpr cmsCIExyY D65 = {0.3127, 0.3290, 1.0};

const space_t spaces[] = {
    {"SRGB.icc", "sRGB", {{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}}, 1, 0},
    {"AdobeRGB1998.icc", "Adobe RGB", {{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}}, 0, 563.0 / 256.0},
    {"ProPhoto22D65.icc",
     "ProPhoto RGB (D65 white, gamma 2.2)",
     {{0.7347, 0.2653, 1}, {0.1596, 0.8404, 1}, {0.0366, 0.0001, 1}},
     0,
     2.2},
    {"AppleDisplayP3.icc", "Display P3 RGB", {{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}}, 1, 0},
    {"ITUR_2100_PQ_FULL.ICC",
     "BT.2100 PQ full range",
     {{0.708, 0.292, 1}, {0.170, 0.797, 1}, {0.131, 0.046, 1}},
     2,
     0},
};

// The PQ electro-optical transfer: signal 0..1 to linear light 0..1
// (1 = 10000 cd/m2).
float pqToLinear(double e) {
  const double m1 = 2610.0 / 16384.0, m2 = 2523.0 / 4096.0 * 128.0;
  // These constants satisfy c2 - c3 = 1 - c1 = 0.1640625, so a signal of 1 gives a quotient of 1
  // and linear light 1. At signal 0, p is 0 and the max turns the negative difference into 0,
  // which keeps pow away from a negative base.
  const double c1 = 3424.0 / 4096.0, c2 = 2413.0 / 4096.0 * 32.0, c3 = 2392.0 / 4096.0 * 32.0;
  const double p = std::pow(e, 1.0 / m2);
  return static_cast<float>(std::pow(std::max(p - c1, 0.0) / (c2 - c3 * p), 1.0 / m1));
}

cmsToneCurve* buildCurve(const space_t& s) {
  switch (s.curve) {
    case 1: {
      // Y = ((X + 0.055) / 1.055)^2.4 above 0.04045, X / 12.92 below.
      const cmsFloat64Number p[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
      // Type 4 takes its parameters in the order gamma, a, b, c, d: (aX + b)^gamma from d upwards
      // and cX below it.
      return cmsBuildParametricToneCurve(nullptr, 4, p);
    }
    case 2: {
      std::vector<cmsFloat32Number> table(4096);
      // Dividing by 4095 rather than 4096 makes the first and last entries exactly signal 0 and 1.
      for (size_t i = 0; i < table.size(); ++i)
        table[i] = pqToLinear(static_cast<double>(i) / static_cast<double>(table.size() - 1));
      return cmsBuildTabulatedToneCurveFloat(nullptr, static_cast<cmsUInt32Number>(table.size()), table.data());
    }
    default:
      return cmsBuildGamma(nullptr, s.gamma);
  }
}

bool writeText(cmsHPROFILE profile, cmsTagSignature tag, const char* text) {
  cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
  // The tag keeps its own copy of the text, so the MLU is released here whether or not the write
  // succeeded.
  const bool ok = mlu && cmsMLUsetASCII(mlu, "en", "US", text) && cmsWriteTag(profile, tag, mlu);
  if (mlu) cmsMLUfree(mlu);
  return ok;
}

bool writeProfile(const space_t& s, const std::string& folder) {
  cmsToneCurve* curve = buildCurve(s);
  if (!curve) return false;
  cmsToneCurve* curves[3] = {curve, curve, curve};
  cmsHPROFILE profile = cmsCreateRGBProfile(&D65, &s.primaries, curves);
  // All three channels point to the same curve, so it is freed once. The profile holds copies by
  // now.
  cmsFreeToneCurve(curve);
  if (!profile) return false;
  const std::string path = folder + "/" + s.file;
  // The order matters: the ID is a checksum of the profile, so both texts must be in place before
  // it is computed, and it must be set before saving. The first failure skips the remaining steps,
  // but the profile is still closed.
  const bool ok = writeText(profile, cmsSigProfileDescriptionTag, s.description) &&
                  writeText(profile, cmsSigCopyrightTag, "No copyright, use freely") &&
                  cmsMD5computeID(profile) && cmsSaveProfileToFile(profile, path.c_str());
  cmsCloseProfile(profile);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_icc_profiles OUTPUT_FOLDER\n");
    return 2;
  }
  for (const space_t& s : spaces) {
    // The first failure ends the run with exit code 1; profiles written before it stay in the
    // folder.
    if (!writeProfile(s, argv[1])) {
      std::fprintf(stderr, "could not write %s\n", s.file);
      return 1;
    }
    std::printf("%s\n", s.file);
  }
  return 0;
}
