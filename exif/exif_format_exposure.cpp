// The exposure values: f-number, exposure time, exposure compensation and
// ISO, each from the first source that holds one; and the ambient
// temperature and pressure.
#include <cmath>

#include "exif/exif_format.h"
#include "exif/exif_format_numbers.h"
#include "exif/exif_pseudo_keys.h"

using namespace exif_format_detail;

namespace {

namespace tag {
constexpr qint32 ExposureTime = 0x829A, FNumber = 0x829D, ShutterSpeedValue = 0x9201, ApertureValue = 0x9202,
                 ExposureBiasValue = 0x9204, ExposureIndex = 0x9215, ExposureIndexExif = 0xA215,
                 ISOSpeedRatings = 0x8827, StandardOutputSensitivity = 0x8831,
                 RecommendedExposureIndex = 0x8832, ISOSpeed = 0x8833, AmbientTemperature = 0x9400,
                 Pressure = 0x9402;
// The ISO of a Panasonic raw, as its EXIF callback files it.
constexpr qint32 PanasonicIso = 0x30017;
}  // namespace tag

// The f-number of an APEX aperture value; false beyond the ±64 bound.
bool fNumberFromApex(double apertureValue, float& n) { return apexPower(0.5f * float(apertureValue), n); }

// The f-number from the first source that has one; false when the result
// is to be empty.
bool findFNumber(const EXIF_Table& t, float& n) {
  using namespace exif_key;
  // Zero, which an unsigned rational with denominator 0 also yields, falls through to the next
  // source.
  const double fNumber = tagNumber(t, tag::FNumber, -1);
  if (fNumber > 0) {
    n = float(fNumber);
    return true;
  }
  const double apex = tagNumber(t, tag::ApertureValue, -100);
  // APEX values may be 0 or negative (0 is f/1), so -100 marks a missing tag. Once ApertureValue
  // is present it decides: if it is beyond the bound, the later sources are not tried.
  if (apex > -100) return fNumberFromApex(apex, n);
  const double corvid = tagNumber(t, CorvidFNumber, -1);
  if (corvid > 0) {
    n = float(corvid);
    return true;
  }
  const double xmpApex = tagNumber(t, XmpAperture, -100);
  if (xmpApex > -100) return fNumberFromApex(xmpApex, n);
  return false;
}

// Tells formatExposureTime which out parameter holds the result, seconds or text.
enum class TimeSource { None, Seconds, Text };

TimeSource findExposureTime(const EXIF_Table& t, float& seconds, QString& text) {
  using namespace exif_key;
  const double exposure = tagNumber(t, tag::ExposureTime, -1);
  if (exposure > 0) {
    seconds = float(exposure);
    return TimeSource::Seconds;
  }
  const double shutter = tagNumber(t, tag::ShutterSpeedValue, -1000);
  // The exponent is negated because a higher APEX value means a shorter time: 7 gives 2 to the
  // power of -7, printed as 1/128. Values of -128 and below count as missing; others beyond ±64
  // end the search with None.
  if (shutter > -128) return apexPower(-float(shutter), seconds) ? TimeSource::Seconds : TimeSource::None;
  const double corvid = tagNumber(t, CorvidExposureTime, -1);
  if (corvid > 0) {
    seconds = float(corvid);
    return TimeSource::Seconds;
  }
  const double xmpShutter = tagNumber(t, XmpShutterSpeed, -200);
  if (xmpShutter > -200) return apexPower(-float(xmpShutter), seconds) ? TimeSource::Seconds : TimeSource::None;
  // A text under this key wins over a number and is shown as stored, with an s added: 1/60 becomes
  // 1/60s.
  text = exif_item_string(t, XmpExposureTime);
  if (!text.isEmpty()) return TimeSource::Text;
  const double xmpExposure = tagNumber(t, XmpExposureTime, -100);
  if (xmpExposure > -100) {
    seconds = float(xmpExposure);
    return TimeSource::Seconds;
  }
  return TimeSource::None;
}

// Two decimals, or one when the second is a zero.
QString trimmedSeconds(float t) {
  const QString two = fixed(t, 2);
  // So 0.40 becomes 0.4, while 0.67 stays.
  return two.endsWith(QLatin1Char('0')) ? fixed(t, 1) : two;
}

QString exposureTimeText(float t) {
  if (t <= 0) return {};
  // Must come before the 1/x test: 0.4 is 1/2.5, which a whole denominator cannot show, so it
  // prints as 0.4s.
  if (t > 0.35f && t < 0.45f) return QStringLiteral("%1s").arg(trimmedSeconds(t));
  // 0.0167 gives 59.9 and prints as 1/60; 0.5 prints as 1/2.
  if (t < 0.55f) return QStringLiteral("1/%1").arg(fixed(1.f / t, 0));
  if (t < 0.95f) return QStringLiteral("%1s").arg(trimmedSeconds(t));
  // From 0.95 up one decimal is kept, so 30 prints as 30.0s.
  return QStringLiteral("%1s").arg(fixed(t, 1));
}

// An ISO value as stored: integers in decimal, reals without decimals.
struct IsoValue {
  int kind = EXIF_KIND_NONE;
  double value = -1;
  QString text() const { return kind == EXIF_KIND_INT ? QString::number(qint64(value)) : fixed(value, 0); }
};

IsoValue isoOf(const EXIF_Table& t, qint32 key) {
  IsoValue v;
  v.kind = exif_item_kind(t, key);
  // A missing tag, or one that holds no number, gives -1, which fails the tests for a positive
  // value in formatISO.
  v.value = tagNumber(t, key, -1);
  return v;
}

}  // namespace

QString formatFNumber(const EXIFInfo* record) {
  float n = 0;
  if (!record || !findFNumber(record->tags, n) || n <= 0) return {};
  const float a = std::fabs(n);
  // 0.95 keeps two decimals, 5.6 one and 8 none; from 10 up the number is rounded to a whole one,
  // so 11.3 gives f/11.
  int decimals = 0;
  if (a < 0.1f)
    decimals = 0;
  else if (a < 1.f)
    decimals = 2;
  else if (a < 10.f)
    decimals = tenthsShown(a) ? 1 : 0;
  return QStringLiteral("f/%1").arg(fixed(n, decimals));
}

QString formatExposureTime(const EXIFInfo* record) {
  if (!record) return {};
  float seconds = 0;
  QString text;
  switch (findExposureTime(record->tags, seconds, text)) {
    case TimeSource::Seconds:
      return exposureTimeText(seconds);
    case TimeSource::Text:
      return QStringLiteral("%1s").arg(text);
    case TimeSource::None:
      break;
  }
  return {};
}

QString formatExposureBias(const EXIFInfo* record, bool withUnit) {
  // Zero is also the result without a record or a stored bias, so the form with the unit then
  // shows 0 EV and the other form nothing.
  float t = 0;
  if (record) {
    const double bias = tagNumber(record->tags, tag::ExposureBiasValue, -100);
    const double xmpBias = tagNumber(record->tags, exif_key::XmpExposureBias, -100);
    t = float(bias > -100 ? bias : xmpBias > -100 ? xmpBias : 0);
  }
  const QString unit = withUnit ? QStringLiteral(" EV") : QString();
  const float a = std::fabs(t);
  // This limit lies above the 0.16 used below, so a value under one stop always gets a fraction
  // and the sign never stands alone.
  if (a < 0.2f) return withUnit ? QStringLiteral("0 EV") : QString();
  const QString sign = t < 0 ? QStringLiteral("-") : QStringLiteral("+");
  const QString whole = a < 1.f ? QString() : QString::number(qint64(std::floor(a)));
  // Truncated to the stop below: a fraction never rounds up to the next one.
  const float f = fractionOf(a);
  // The bounds leave room around 1/3, 1/2 and 2/3: -1.33 leaves 0.33 and gives one third, 1.5
  // gives the half, and 1.1 gives no fraction.
  int thirds = 0;  // of one stop, 3 standing for the half
  if (f > 0.6f)
    thirds = 2;
  else if (f > 0.42f)
    thirds = 3;
  else if (f > 0.16f)
    thirds = 1;
  QString fraction;
  if (thirds) {
    // After a whole number the fraction is a single character, since 1 followed by a plain 2/3
    // would read as 12/3.
    if (whole.isEmpty())
      fraction = thirds == 2 ? QStringLiteral("2/3") : thirds == 3 ? QStringLiteral("1/2") : QStringLiteral("1/3");
    else
      fraction = QChar(thirds == 2 ? 0x2154 : thirds == 3 ? 0x00BD : 0x2153);
  }
  return QStringLiteral("%1%2%3").arg(sign, whole, fraction) + unit;
}

QString formatISO(const EXIFInfo* record) {
  if (!record) return {};
  const EXIF_Table& t = record->tags;
  const IsoValue corvid = isoOf(t, exif_key::CorvidIso);
  if (corvid.value > 0) {
    // A 16-bit ISO field saturates at 65535; the standard output
    // sensitivity then holds the real value.
    const IsoValue standard = isoOf(t, tag::StandardOutputSensitivity);
    // 65535 with a standard sensitivity of 102400 shows 102400; if that tag is missing or lower,
    // 65535 is shown.
    if (corvid.value == 65535 && standard.value >= 65536) return standard.text();
    return corvid.text();
  }
  for (qint32 key : {tag::PanasonicIso, tag::StandardOutputSensitivity, tag::RecommendedExposureIndex,
                     tag::ISOSpeed}) {
    const IsoValue v = isoOf(t, key);
    if (v.value > 0) return v.text();
  }
  for (qint32 key : {tag::ExposureIndex, tag::ExposureIndexExif}) {
    const double v = exif_item_real(t, key, -1);
    if (v > 0) return fixed(v, 0);
  }
  // Tried last, so an ISOSpeedRatings of 65535 gives way to a larger number in the sensitivity
  // tags above.
  for (qint32 key : {tag::ISOSpeedRatings, exif_key::XmpIso}) {
    const IsoValue v = isoOf(t, key);
    if (v.value > 0) return v.text();
  }
  return {};
}

QString formatTemperature(const EXIFInfo* record) {
  const double t = record ? exif_item_real(record->tags, tag::AmbientTemperature, 0) : 0;
  // A missing tag reads as 0, so readings between -1 and 1 are left out together with it; 21.4
  // prints as 21 °C.
  if (std::fabs(t) < 1) return {};
  return QStringLiteral("%1 %2C").arg(fixed(t, 0), QChar(0x00B0));
}

QString formatPressure(const EXIFInfo* record) {
  const double p = record ? exif_item_real(record->tags, tag::Pressure, 0) : 0;
  // A missing tag reads as 0 and is stopped here; 1013.2 prints as 1013 hPa.
  if (std::fabs(p) < 100) return {};
  return QStringLiteral("%1 hPa").arg(fixed(p, 0));
}
