/*
 * Fetches an image's XMP tree through readXMPFile and copies the selected properties into XMPData,
 * one small reader for each property or group. readXmpData takes the lock and finds the source,
 * then readFields runs the readers in a fixed order. The readers see the three answers found,
 * absent and failed and decide for themselves what the last two mean: keep the caller's value,
 * reset it, or store a marker such as -1 or -2. No reader reports back, so an unreadable property
 * costs at most its own group.
 */
#include "xmp/xmp_read.h"

#include <QMutexLocker>
#include <QRegularExpression>

#include <cmath>
#include <cstdint>

#include "xmp/xmp_namespaces.h"
#include "xmp/xmp_serializer.h"
#include "xmp/xmp_source.h"
#include "xmp/xmp_toolkit.h"
#include "xmp/xmp_tree.h"
#include "xmp/xmp_values.h"

namespace {

constexpr int kColorMatrixSize = 12;
constexpr int kMinToneCurvePoints = 2;
const char* const kDefaultLanguage = "x-default";

// Each reader below is one guarded row: a property the toolkit cannot read
// gives that row's fallback and reading goes on with the next row.

void readOwnMetadataDate(const KMO_XmpTree& t, XMPData& d, bool fixDates) {
  XmpDateTime date{};
  if (parseXMPDate(t, kmo_xmp_namespace_uri, "MetaDataDate", &date, nullptr, fixDates)) d.ownMetadataDate = xmp2date(date);
}

void readOrientation(const KMO_XmpTree& t, XMPData& d) {
  int32_t value = 0;
  const xmp_get_t got = t.getInt(tiff_xmp_namespace_uri, "Orientation", value);
  // An absent or negative orientation keeps the caller's value; an unreadable one resets it to 0.
  if (got == xmp_get_t::failed) d.orientation = 0;
  if (got == xmp_get_t::found && value >= 0) d.orientation = value;
}

void readContrast(const KMO_XmpTree& t, XMPData& d) {
  int32_t value = 0;
  const xmp_get_t got = t.getInt(kmo_xmp_namespace_uri, "Contrast", value);
  // -1 cannot be confused with a value from the file, since negative contrasts found there are
  // ignored.
  if (got == xmp_get_t::failed) d.contrast = -1;
  if (got == xmp_get_t::found && value >= 0) d.contrast = value;
}

// A number that no integer holds (infinite, not a number, beyond the
// integer range) is as unreadable as a text.
bool integralRating(double value, qint32& rating) {
  // Halves round upwards: 3.5 becomes 4 and -1.5 becomes -1.
  const double rounded = std::floor(value + 0.5);
  // The range is tested on the double, before the cast, because converting a double that the
  // integer type cannot hold is undefined behaviour.
  if (!std::isfinite(rounded) || rounded < double(INT32_MIN) || rounded > double(INT32_MAX)) return false;
  rating = qint32(rounded);
  return true;
}

void readRating(const KMO_XmpTree& t, XMPData& d) {
  double value = 0;
  switch (t.getReal(xmp_basic_namespace_uri, "Rating", value)) {
    case xmp_get_t::found:
      // -1 is a rating that can come from the file and passes through unchanged, so an unreadable
      // one is marked -2.
      if (!integralRating(value, d.rating)) d.rating = -2;
      break;
    case xmp_get_t::absent:
      // Unlike orientation and contrast, an absent rating overwrites the caller's value.
      d.rating = 0;
      break;
    case xmp_get_t::failed:
      d.rating = -2;
      break;
  }
}

void readGps(const KMO_XmpTree& t, XMPData& d) {
  // Cleared before the lookup, so an image whose XMP has no position does not keep one the caller
  // had filled in.
  d.gps = corvid_gps_info_t{};
  QString latitude;
  QString longitude;
  if (t.getText(exif_xmp_namespace_uri, "GPSLatitude", latitude) != xmp_get_t::found ||
      t.getText(exif_xmp_namespace_uri, "GPSLongitude", longitude) != xmp_get_t::found)
    return;
  // The position counts only when both halves parse. If the latitude succeeds and the longitude
  // does not, the record already holds half a position, which the else branch wipes.
  if (parseGPSString(latitude, d.gps.latitude, d.gps.latref) &&
      parseGPSString(longitude, d.gps.longitude, d.gps.longref)) {
    d.gps.gpsstatus = 'X';
    d.gps.gpsparsed = 1;
  } else {
    d.gps = corvid_gps_info_t{};
  }
}

void readLabel(const KMO_XmpTree& t, XMPData& d, const KMO_XMPWConfig& config) {
  QString text;
  switch (t.getText(xmp_basic_namespace_uri, "Label", text)) {
    case xmp_get_t::found:
      d.labelText = text;
      d.label = config.labelToValue(text);
      break;
    case xmp_get_t::absent:
      // 0 stands for no label and -1 for one that could not be read, so callers can tell the two
      // apart.
      d.label = 0;
      break;
    case xmp_get_t::failed:
      d.label = -1;
      break;
  }
}

void readVersion(const KMO_XmpTree& t, XMPData& d) {
  // Set first, so that an absent and an unreadable version both end as 0.
  d.version = 0;
  int32_t value = 0;
  if (t.getInt(kmo_xmp_namespace_uri, "Version", value) == xmp_get_t::found) d.version = value;
}

// The numbers of a comma-separated text; parts that are not numbers are
// dropped.
std::vector<float> numbersOf(const QString& text) {
  // The separator takes the blanks around a comma with it, and empty parts are skipped: "1,
  // 2,,x,3" gives 1, 2 and 3. Callers check the count afterwards to notice dropped parts.
  static const QRegularExpression separator(QStringLiteral("\\s*,\\s*"));
  std::vector<float> numbers;
  for (const QString& part : text.split(separator, Qt::SkipEmptyParts)) {
    bool ok = false;
    const float value = part.toFloat(&ok);
    if (ok) numbers.push_back(value);
  }
  return numbers;
}

// Colour matrix, own exposure and camera-raw exposure share one guard: the
// first unreadable one ends the three and zeroes both exposures.
void readProcessing(const KMO_XmpTree& t, XMPData& d, unsigned mask) {
  const auto fail = [&d] {
    d.exposure = 0.0f;
    d.crsExposure = 0.0f;
  };
  QString matrix;
  const xmp_get_t gotMatrix = t.getText(kmo_xmp_namespace_uri, "Colormatrix", matrix);
  if (gotMatrix == xmp_get_t::failed) return fail();
  if (gotMatrix == xmp_get_t::found) {
    std::vector<float> numbers = numbersOf(matrix);
    // A matrix with any other count of usable numbers is ignored but is not a failure: with 11
    // numbers the caller's matrix and the found bit stay as they were, and the exposures below are
    // still read.
    if (numbers.size() == kColorMatrixSize) {
      d.colorMatrix = std::move(numbers);
      d.foundFlags |= XMPD_HAS_COLORMATRIX;
    }
  }
  double value = 0;
  const xmp_get_t gotExposure = t.getReal(kmo_xmp_namespace_uri, "Exposure", value);
  if (gotExposure == xmp_get_t::failed) return fail();
  if (gotExposure == xmp_get_t::found) {
    d.exposure = float(value);
    d.foundFlags |= XMPD_HAS_EXPOSURE;
  }
  // Without the camera-raw bit the caller's crsExposure stays, unless a failure above has already
  // zeroed it.
  if (!(mask & XMPF_CRS)) return;
  // The choice goes by presence alone: an Exposure2012 that is there but unreadable is a failure,
  // and the older property is not tried in its place.
  const char* crsName = t.has(crs_xmp_namespace_uri, "Exposure2012") ? "Exposure2012" : "Exposure";
  const xmp_get_t gotCrs = t.getReal(crs_xmp_namespace_uri, crsName, value);
  if (gotCrs == xmp_get_t::failed) return fail();
  if (gotCrs == xmp_get_t::found) {
    d.crsExposure = float(value);
    d.foundFlags |= XMPD_HAS_CRS_EXPOSURE;
  }
}

void readLocalized(const KMO_XmpTree& t, const char* name, QString& field) {
  QString text;
  const xmp_get_t got = t.getLocalizedText(dc_xmp_namespace_uri, name, nullptr, kDefaultLanguage, text);
  // An absent text keeps the caller's value, while an unreadable one empties it.
  if (got == xmp_get_t::found) field = text;
  if (got == xmp_get_t::failed) field.clear();
}

void readWhiteBalance(const KMO_XmpTree& t, XMPData& d) {
  int count = 0;
  // An unreadable array is treated as an empty one. The assignment below replaces the caller's
  // coefficients in either case.
  if (t.countArrayItems(kmo_xmp_namespace_uri, "WBCoeffs", count) == xmp_get_t::failed) count = 0;
  d.wbCoeffs.assign(size_t(count), 0.0f);
  for (int i = 0; i < count; ++i) {
    QString item;
    // The toolkit counts array items from 1, the vector from 0. An item that cannot be fetched
    // becomes 1, one that is fetched but is not a number becomes 0: "2.1", "x" is stored as 2.1,
    // 0.
    if (t.getArrayItem(kmo_xmp_namespace_uri, "WBCoeffs", i + 1, item) != xmp_get_t::found) {
      d.wbCoeffs[size_t(i)] = 1.0f;
      continue;
    }
    bool ok = false;
    const float value = item.toFloat(&ok);
    d.wbCoeffs[size_t(i)] = ok ? value : 0.0f;
  }
  // A single coefficient is stored but not announced as a white balance.
  if (count >= 2) d.foundFlags |= XMPD_HAS_WB;
}

void readTemperature(const KMO_XmpTree& t, XMPData& d) {
  int32_t temperature = 0;
  int32_t tint = 0;
  const xmp_get_t gotTemperature = t.getInt(crs_xmp_namespace_uri, "Temperature", temperature);
  const xmp_get_t gotTint = t.getInt(crs_xmp_namespace_uri, "Tint", tint);
  // The two values stand or fall together: one unreadable property also discards the other, even
  // if that one was read.
  if (gotTemperature == xmp_get_t::failed || gotTint == xmp_get_t::failed) {
    d.temperature = 0;
    d.tint = 0;
    return;
  }
  if (gotTemperature == xmp_get_t::found) d.temperature = temperature;
  if (gotTint == xmp_get_t::found) d.tint = tint;
  // One of the two is enough for the found bit; the absent one keeps the caller's value.
  if (gotTemperature == xmp_get_t::found || gotTint == xmp_get_t::found) d.foundFlags |= XMPD_HAS_TEMPERATURE;
}

// The camera-raw tone curve as input/output pairs ("x, y" items): the 2012
// curve, else the older one; kept only when every item is a pair of numbers.
void readToneCurve(const KMO_XmpTree& t, XMPData& d) {
  const char* name = t.has(crs_xmp_namespace_uri, "ToneCurvePV2012") ? "ToneCurvePV2012" : "ToneCurve";
  int count = 0;
  if (t.countArrayItems(crs_xmp_namespace_uri, name, count) != xmp_get_t::found || count < kMinToneCurvePoints) return;
  // Collected apart from d.toneCurve, so that a bad item halfway through leaves the caller's curve
  // and the found bit untouched. The items "0, 0" and "255, 255" give the flat list 0, 0, 255,
  // 255.
  std::vector<float> curve;
  for (int i = 1; i <= count; ++i) {
    QString item;
    if (t.getArrayItem(crs_xmp_namespace_uri, name, i, item) != xmp_get_t::found) return;
    const std::vector<float> point = numbersOf(item);
    if (point.size() != 2) return;
    curve.insert(curve.end(), point.begin(), point.end());
  }
  d.toneCurve = std::move(curve);
  d.foundFlags |= XMPD_HAS_TONE_CURVE;
}

void readFields(const KMO_XmpTree& t, XMPData& d, unsigned mask, const KMO_XMPWConfig& config) {
  // The metadata date, the GPS position and the version are read whatever the mask says; the other
  // readers wait for their bit.
  readOwnMetadataDate(t, d, config.flags & XMPW_FIX_DATES);
  if (mask & XMPF_ORIENTATION) readOrientation(t, d);
  if (mask & XMPF_CONTRAST) readContrast(t, d);
  if (mask & XMPF_RATING) readRating(t, d);
  readGps(t, d);
  if (mask & XMPF_LABEL) readLabel(t, d, config);
  readVersion(t, d);
  if (mask & XMPF_PROCESSING) readProcessing(t, d, mask);
  if (mask & XMPF_TITLE) readLocalized(t, "title", d.title);
  if (mask & XMPF_DESCRIPTION) readLocalized(t, "description", d.description);
  if (mask & XMPF_WB) readWhiteBalance(t, d);
  // Temperature and tint need both bits, since they are white-balance values kept in the
  // camera-raw namespace.
  if ((mask & XMPF_WB) && (mask & XMPF_CRS)) readTemperature(t, d);
  if (mask & XMPF_CRS) readToneCurve(t, d);
}

}  // namespace

bool readXmpData(const QString& imagePath, const QByteArray& packet, XMPData& data, unsigned mask,
                 const KMO_XMPWConfig& config, QString* sidecarOut, QString* jpegPacketOut) {
  // Decided before the lock is taken, so switched-off XMP never waits for another thread.
  if (!config.useXMP) return false;
  QMutexLocker lock(&xmpSerialisingLock);
  unsigned flags = config.flags;
  // readXMPFile sees the flags but not the mask, so the caller's wish to leave the JPEG file alone
  // is passed on as a flag.
  if (mask & XMPF_NO_JPEG_READ) flags |= XMPW_NO_JPEG_READ;
  KMO_XmpTree tree;
  KMO_XmpTree sidecarTree;
  QDateTime date;
  if (!readXMPFile(tree, &sidecarTree, imagePath, packet, date, sidecarOut, jpegPacketOut, nullptr, flags))
    return false;
  // A source without a valid date leaves the caller's metadata date in place.
  if (date.isValid()) data.metadataDate = date;
  readFields(tree, data, mask, config);
  return true;
}
