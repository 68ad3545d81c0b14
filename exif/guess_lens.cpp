// Lens identification from the numbers of the library's lens record: the
// focal range and largest apertures of the EXIF data, the DNG lens
// information and the maker notes, checked against the shot's values.
#include "exif/guess_lens.h"

#include <cmath>
#include <cstring>

#include "rawlib/corvid.h"

namespace {

constexpr unsigned kMakerSigma = 60;
constexpr unsigned kMountSamsungNxm = 37;
// A mount whose maker-note largest apertures are taken as they stand.
constexpr unsigned kMountDirectApertures = 26;

struct LensAnswer {
  float focal = 0, fNumber = 0, minFocal = 0, maxFocal = 0, maxApMin = 0, maxApMax = 0, extender = 1;
};

bool near(float a, float b, float tolerance) { return std::fabs(a - b) < tolerance; }

// The first value over the threshold, else the fallback.
float firstOver(float threshold, std::initializer_list<float> values, float fallback) {
  for (float v : values)
    if (v > threshold) return v;
  return fallback;
}

bool startsWith(const char* text, size_t size, const char* prefix) {
  const size_t n = strlen(prefix);
  return strnlen(text, size) >= n && strncmp(text, prefix, n) == 0;
}

// Focal range from the first source that has one, dropped when the shot's
// focal length lies outside it, and completed from the other end.
void fallbackFocalRange(const corvid_lens_info_t& L, LensAnswer& a) {
  a.minFocal = firstOver(0.5f, {L.min_focal, L.dng.min_focal, L.makernotes.min_focal}, a.minFocal);
  if (a.focal < a.minFocal - 0.17f) a.minFocal = 0;
  a.maxFocal = firstOver(0.5f, {L.max_focal, L.dng.max_focal, L.makernotes.max_focal}, a.maxFocal);
  if (a.focal > a.maxFocal + 0.17f) a.maxFocal = 0;
  if (a.maxFocal < 0.5f && a.minFocal > 0.5f)
    a.maxFocal = a.minFocal;
  else if (a.minFocal < 0.5f && a.maxFocal > 0.5f)
    a.minFocal = a.maxFocal;
  else if (a.minFocal < 0.5f && a.maxFocal < 0.5f && a.focal > 0.5f)
    a.minFocal = a.maxFocal = a.focal;
}

void fallbackPrime(const corvid_lens_info_t& L, float largestAperture, LensAnswer& a) {
  const corvid_makernotes_lens_t& M = L.makernotes;
  if (a.focal > 0.5f) a.minFocal = a.maxFocal = a.focal;
  const float aperture = firstOver(
      0.7f, {largestAperture, M.max_ap_cur_focal, M.max_ap, M.max_ap_max_focal, M.max_ap_min_focal}, 0);
  if (aperture > 0) {
    a.maxApMin = a.maxApMax = aperture;
    if (a.fNumber < aperture) a.maxApMin = a.maxApMax = a.fNumber;
  }
}

void fallbackZoomApertures(const corvid_lens_info_t& L, float largestAperture, LensAnswer& a) {
  const corvid_makernotes_lens_t& M = L.makernotes;
  a.maxApMin = firstOver(0.7f, {L.max_ap_min_focal, L.dng.max_ap_min_focal, M.max_ap_min_focal,
                                M.max_ap_cur_focal, M.max_ap},
                         a.maxApMin);
  if (a.fNumber < a.maxApMin - 0.17f) a.maxApMin = 0;
  a.maxApMax = firstOver(0.7f, {L.max_ap_max_focal, L.dng.max_ap_max_focal, M.max_ap_max_focal}, a.maxApMax);
  if (a.maxApMin > 0.7f && a.maxApMax <= 0.7f)
    a.maxApMax = a.maxApMin;
  else if (a.maxApMax > 0.7f && a.maxApMin <= 0.7f)
    a.maxApMin = a.maxApMax;
  if (largestAperture > 0.7f && near(a.maxApMin, a.maxApMax, 0.17f)) a.maxApMin = a.maxApMax = largestAperture;
}

void identify(const Corvid& c, LensAnswer& a) {
  const corvid_lens_info_t& L = c.imgdata.lens;
  const corvid_makernotes_lens_t& M = L.makernotes;
  const corvid_exposure_info_t& E = c.imgdata.exposure;

  a.focal = firstOver(0.5f, {E.focal_length, M.cur_focal}, 0);
  a.fNumber = firstOver(0.7f, {E.aperture, M.cur_ap}, 0);
  float largestAperture = 0;
  if (M.camera_mount == kMountDirectApertures) {
    a.maxApMin = M.max_ap_min_focal;
    a.maxApMax = M.max_ap_max_focal;
  } else {
    largestAperture = L.exif_max_ap;
    if (L.nikon.effective_max_ap > 0.7f && (L.exif_max_ap < 0.7f || near(L.exif_max_ap, 1.f, 0.01f)))
      largestAperture = L.nikon.effective_max_ap;
  }

  if (M.camera_mount == kMountSamsungNxm && startsWith(L.lens, sizeof L.lens, "NX-M 9-27")) {
    a.minFocal = 9;
    a.maxFocal = 27;
    a.maxApMin = 3.5f;
    a.maxApMax = 5.6f;
    return;
  }
  if (startsWith(M.lens, sizeof M.lens, "Schneider LS 75-150mm f/4.0-5.6")) a.maxApMax = 5.6f;

  fallbackFocalRange(L, a);
  if (near(a.maxFocal, a.minFocal, 1.f)) {
    fallbackPrime(L, largestAperture, a);
  } else if (c.imgdata.identity.maker_index != kMakerSigma) {
    fallbackZoomApertures(L, largestAperture, a);
  } else {
    return;
  }
  for (float* v : {&a.maxApMin, &a.maxApMax, &a.fNumber})
    if (near(*v, 0.7f, 0.12f)) *v = 0;
}

// The lens name the library read: the EXIF lens name, else the maker note's.
void copyLensName(const corvid_lens_info_t& L, char* name) {
  const char* source = strnlen(L.lens, sizeof L.lens) ? L.lens : L.makernotes.lens;
  const size_t n = strnlen(source, 127);
  memcpy(name, source, n);
  name[n] = 0;
}

}  // namespace

void guess_lens(const Corvid* corvid, float& focal, float& fNumber, float& minFocal, float& maxFocal,
                float& maxApMin, float& maxApMax, float& extender, char* name) {
  LensAnswer a;
  name[0] = 0;
  if (corvid) {
    identify(*corvid, a);
    copyLensName(corvid->imgdata.lens, name);
  }
  focal = a.focal;
  fNumber = a.fNumber;
  minFocal = a.minFocal;
  maxFocal = a.maxFocal;
  maxApMin = a.maxApMin;
  maxApMax = a.maxApMax;
  extender = a.extender;
}
