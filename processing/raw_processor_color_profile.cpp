// Colour profiles of the open file: the camera-to-sRGB matrix of the raw
// data, and the naming (and if needed making) of the ICC profile of a
// preview or JPEG image.
#include <lcms2.h>

#include <QDebug>
#include <QDir>
#include <QtEndian>
#include <algorithm>
#include <cmath>

#include "exif/exif_table.h"
#include "processing/base/md5_hex.h"
#include "processing/camera_color_table.h"
#include "processing/output_colorspace.h"
#include "processing/prefs_lookup.h"
#include "processing/raw_processor.h"
#include "vocab/pref_keys.h"

namespace {

constexpr double xyzToSrgb[3][3] = {
    {3.2404542, -1.5371385, -0.4985314}, {-0.969266, 1.8760108, 0.041556}, {0.0556434, -0.2040259, 1.0572252}};
constexpr double srgbToXyz[3][3] = {
    {0.4124564, 0.3575761, 0.1804375}, {0.2126729, 0.7151522, 0.072175}, {0.0193339, 0.119192, 0.9503041}};
constexpr double rommToSrgb[3][3] = {
    {2.034193, -0.72742, -0.306766}, {-0.228811, 1.231729, -0.002922}, {-0.008565, -0.153273, 1.161839}};
// Scales of the rows of a forward-matrix rendering.
constexpr double forwardRowScale[3] = {0.9857398, 1.0, 1.3194581};

// Chromaticities as EXIF gives them: white x, y, then red, green, blue x, y.
constexpr double srgbWhite[2] = {0.3127, 0.329}, srgbRed[2] = {0.64, 0.33};
constexpr double srgbGreen[2] = {0.3, 0.6}, adobeGreen[2] = {0.21, 0.71}, sharedBlue[2] = {0.15, 0.06};

// Keys into the EXIF table. The interoperability index is tag 1 of its own directory, so it is
// stored with an offset to keep it apart from the main tags.
enum : qint32 {
  TAG_WHITE_POINT = 318,
  TAG_PRIMARIES = 319,
  TAG_ICC_PROFILE = 34675,
  TAG_COLOR_SPACE = 40961,
  TAG_GAMMA = 42240,
  TAG_INTEROP_INDEX = EXIF_INTEROP_KEY_OFFSET + 1,
};

// Both coordinates may differ by up to 0.015, which absorbs rounding in the tags: for the sRGB
// white, 0.3 still matches 0.3127 but 0.33 does not.
bool near(const double ref[2], const double* read) {
  return std::fabs(ref[0] - read[0]) <= 0.015 && std::fabs(ref[1] - read[1]) <= 0.015;
}

// Returns the entry only if it holds real numbers and exactly `count` of them, so callers can
// index the values without further checks. The pointer refers into `tags` and is valid while the
// table is unchanged.
const EXIF_Entry* realEntry(const EXIF_Table& tags, qint32 key, int count) {
  const auto it = tags.constFind(key);
  if (it == tags.constEnd() || exif_type_kind(it->type) != EXIF_KIND_REAL || it->reals.size() != count)
    return nullptr;
  return &*it;
}

// "srgb" or "adobergb" for the chromaticities of those spaces, else empty.
QString knownSpace(const double* white, const double* primaries) {
  // White, red and blue are common to both spaces, so green alone decides. The two greens lie 0.09
  // apart in x, far beyond the tolerance, and cannot both match.
  if (!near(srgbWhite, white) || !near(srgbRed, primaries)) return {};
  if (near(adobeGreen, primaries + 2) && near(sharedBlue, primaries + 4)) return QStringLiteral("adobergb");
  if (near(srgbGreen, primaries + 2) && near(sharedBlue, primaries + 4)) return QStringLiteral("srgb");
  return {};
}

// An RGB profile of the chromaticities and one gamma curve; empty when a
// step fails.
QByteArray buildProfile(const double* white, const double* primaries, double gamma) {
  cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
  if (!curve) return {};
  // The three channels share one curve, which is why it is freed once, after the profile is
  // closed.
  cmsToneCurve* curves[3] = {curve, curve, curve};
  const cmsCIExyY whitePoint = {white[0], white[1], 1.0};
  const cmsCIExyYTRIPLE xyY = {{primaries[0], primaries[1], 1.0},
                               {primaries[2], primaries[3], 1.0},
                               {primaries[4], primaries[5], 1.0}};
  QByteArray bytes;
  if (cmsHPROFILE profile = cmsCreateRGBProfile(&whitePoint, &xyY, curves)) {
    cmsUInt32Number size = 0;
    // The first save has no buffer and just reports the size needed; the second one writes the
    // bytes. The profile ID is computed beforehand so that it is part of the saved header.
    if (cmsMD5computeID(profile) && cmsSaveProfileToMem(profile, nullptr, &size) && size > 0) {
      bytes.resize(static_cast<int>(size));
      if (!cmsSaveProfileToMem(profile, bytes.data(), &size)) bytes.clear();
    }
    cmsCloseProfile(profile);
  }
  cmsFreeToneCurve(curve);
  return bytes;
}

// The name of a built profile: the MD5 of the white point and primaries as
// little-endian doubles.
QString chromaticityName(const double* white, const double* primaries) {
  // Eight doubles of 8 bytes each: two for the white point, six for the primaries. The fixed byte
  // order gives the same name on every platform.
  QByteArray bytes(64, '\0');
  for (int i = 0; i < 8; ++i) qToLittleEndian(i < 2 ? white[i] : primaries[i - 2], bytes.data() + 8 * i);
  return kmo_md5Hex(bytes);
}

}  // namespace

// Out-of-range indexes are clamped, so -1 gives the first space and 7 the one at index 3; the
// result is never null.
const output_colorspace_t* KMO_RawProcessor::profileByIndex(int index) {
  return &outputColorSpaces[std::clamp(index, 0, 3)];
}

void KMO_RawProcessor::setColorProfile(const QString& fileName) {
  const QString file = QDir::toNativeSeparators(fileName);
  const QString mm = QStringLiteral("MM: %1/%2").arg(QString::fromLatin1(identity.make),
                                                     QString::fromLatin1(identity.model));
  const QString nmm = QStringLiteral("NMM: %1/%2").arg(QString::fromLatin1(identity.normalized_make),
                                                       QString::fromLatin1(identity.normalized_model));
  // The decoder's 3 x 4 matrix goes in first as the fallback. The branches below overwrite it
  // wholly or in part, and it stays in use when the built-in table has no entry for the camera.
  std::copy(&colorData.rgb_from_camera[0][0], &colorData.rgb_from_camera[0][0] + 12, &rgbCam[0][0]);

  // Matrices from the file itself are considered only when the mask includes this kind of camera
  // or dngFromRgb is set. The branches run from the most specific source to the general camera
  // matrix, and the first usable one wins.
  const bool ownMatrices = (altMatrixMask & cameraKind) != 0 || dngFromRgb;
  bool embedded = false;
  if (ownMatrices && cameraKind == CAMERA_DNG && kmo_prefInt(prefs, pref_key::UseDNGForwardColorMatrix) > 0 &&
      (colorData.dng_color[0].forward_matrix[0][0] > 0.1f ||
       colorData.dng_color[1].forward_matrix[0][0] > 0.1f)) {
    setForwardMatrixProfile();
    embedded = true;
  } else if (ownMatrices && cameraKind == CAMERA_DIGITAL_BACK &&
             kmo_prefInt(prefs, pref_key::UseDigiBackColorMatrix2) > 0 &&
             colorData.phase_one_colors[1].romm_cam[0] > 0.25f) {
    const float* B = colorData.phase_one_colors[1].romm_cam;
    // Multiplies the ROMM-to-sRGB matrix by the camera-to-ROMM matrix. Just the first three
    // columns are written; the fourth keeps the decoder's value.
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        double v = 0;
        for (int k = 0; k < 3; ++k) v += rommToSrgb[r][k] * B[k * 3 + c];
        rgbCam[r][c] = static_cast<float>(v);
      }
    embedded = true;
  } else if (ownMatrices && colorData.camera_matrix[0][0] > 0.25f) {
    std::copy(&colorData.camera_matrix[0][0], &colorData.camera_matrix[0][0] + 12, &rgbCam[0][0]);
    embedded = true;
  }
  if (embedded) {
    // Set for matrices taken from the file and cleared below for the other two outcomes, so the
    // flag always belongs to the file opened last.
    skipCameraProfile = true;
    qDebug() << "ColorProfile for" << file << mm << nmm << "Embedded";
    return;
  }

  skipCameraProfile = false;
  const int32_t* coeffs = findCameraColorMatrix(static_cast<int>(identity.maker_index), identity.normalized_model);
  if (!coeffs) {
    qDebug() << "ColorProfile for" << file << mm << nmm << "Corvid" << rgbCam[0][0] << rgbCam[0][1] << rgbCam[0][2];
    return;
  }
  setTableMatrixProfile(coeffs);
  qDebug() << "ColorProfile for" << file << mm << nmm << "Internal";
}

// Expects at least one forward matrix to be filled in, which setColorProfile checks. With both
// present, the first is used if its illuminant lies between 3901 and 7099 K, so 5000 K selects the
// first and 2856 K the second.
void KMO_RawProcessor::setForwardMatrixProfile() {
  const corvid_dng_color_t* records = colorData.dng_color;
  int chosen;
  if (records[0].forward_matrix[0][0] < 0.1f)
    chosen = 1;
  else if (records[1].forward_matrix[0][0] < 0.1f)
    chosen = 0;
  else {
    const int cct = exif2CCT(records[0].illuminant);
    chosen = cct >= 3901 && cct <= 7099 ? 0 : 1;
  }
  const float(*F)[4] = records[chosen].forward_matrix;
  // Three-colour cameras write three columns and leave the fourth as the decoder set it;
  // four-colour cameras fill all four.
  const int n = std::clamp(identity.colors, 3, 4);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < n; ++c) {
      double t = 0;
      for (int k = 0; k < 3; ++k) t += xyzToSrgb[r][k] * F[k][c];
      rgbCam[r][c] = static_cast<float>(forwardRowScale[r] * t);
    }
}

// Builds the sRGB-to-camera matrix from XYZ coefficients stored as integers times 10000 (7034
// means 0.7034), then inverts it to get camera-to-sRGB.
void KMO_RawProcessor::setTableMatrixProfile(const int32_t coeffs[12]) {
  const int m = std::clamp(identity.colors, 1, 4);
  double C[4][3] = {};
  for (int i = 0; i < m; ++i) {
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) C[i][j] += coeffs[i * 3 + k] / 10000.0 * srgbToXyz[k][j];
    // Each row is scaled to a sum of 1, so that sRGB white gives the same response in each
    // channel: {0.4, 1.0, 0.6} becomes {0.2, 0.5, 0.3}. A row with practically no sum is set to
    // zeros instead of being divided.
    const double s = C[i][0] + C[i][1] + C[i][2];
    for (int j = 0; j < 3; ++j) C[i][j] = s > 0.00001 ? C[i][j] / s : 0.0;
  }
  double inverse[4][3] = {};
  // With four colours the matrix is not square, hence a pseudoinverse. Its result has one row per
  // camera channel and is transposed on the way into rgbCam; columns of absent channels become 0.
  Corvid::pseudoinverse(C, inverse, m);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 4; ++i) rgbCam[j][i] = i < m ? static_cast<float>(inverse[i][j]) : 0.0f;
}

// Sets `text` to the profile's name and, where there is one, `block` to its ICC bytes. Sources are
// tried in order: a block already present, the ICC tag, the chromaticities, the interoperability
// index, the colour space tag. "LAB" images are left as they are.
void KMO_RawProcessor::combineColorProfileData(int index) {
  if (index < 0 || index >= imageMeta.size()) return;
  JPEG_Meta_data& meta = imageMeta[index];
  if (meta.text == QLatin1String("LAB")) return;
  if (meta.block.size() >= 11) {
    meta.text = kmo_md5Hex(meta.block);
    return;
  }
  const EXIF_Table& tags = meta.exif.tags;
  const auto icc = tags.constFind(TAG_ICC_PROFILE);
  if (icc != tags.constEnd() && exif_type_kind(icc->type) == EXIF_KIND_BYTES) {
    // The stored bytes may be longer than the tag's count, and the surplus must not enter the
    // profile or its MD5 name. Blocks of 10 bytes or fewer are treated as absent.
    const QByteArray block = icc->bytes.left(icc->count);
    if (block.size() > 10) {
      meta.block = block;
      meta.text = kmo_md5Hex(block);
      return;
    }
  }
  const EXIF_Entry* white = realEntry(tags, TAG_WHITE_POINT, 2);
  const EXIF_Entry* primaries = realEntry(tags, TAG_PRIMARIES, 6);
  if (white && primaries) {
    const double* w = white->reals.constData();
    const double* p = primaries->reals.constData();
    const QString known = knownSpace(w, p);
    if (!known.isEmpty()) {
      meta.text = known;
      return;
    }
    const EXIF_Entry* gamma = realEntry(tags, TAG_GAMMA, 1);
    // Gamma falls back to 2.2 without a valid tag. If the profile cannot be built, the block is
    // empty and the search goes on with the tags below.
    meta.block = buildProfile(w, p, gamma ? gamma->reals.first() : 2.2);
    if (meta.block.size() > 10) {
      meta.text = chromaticityName(w, p);
      return;
    }
  }
  if (exif_item_string(tags, TAG_INTEROP_INDEX) == QLatin1String("R98")) {
    meta.text = QStringLiteral("srgb");
    return;
  }
  // Only a single integer 1 means sRGB here; a missing tag or another value ends as "untagged".
  const auto space = tags.constFind(TAG_COLOR_SPACE);
  const bool srgb = space != tags.constEnd() && exif_type_kind(space->type) == EXIF_KIND_INT &&
                    space->ints.size() == 1 && space->ints.first() == 1;
  meta.text = srgb ? QStringLiteral("srgb") : QStringLiteral("untagged");
}
