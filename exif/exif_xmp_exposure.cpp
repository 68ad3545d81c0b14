/*
 * Parses the packet once and looks up the exposure properties one by one in the EXIF namespace;
 * one that is absent or fails its check enters nothing. Texts such as "1/250" are split at the
 * slash and divided, while plain numbers go through the same locale-independent reader. The
 * helpers keep no state, and the shutter speed is consulted only when there is no exposure time.
 */
#include "exif/exif_xmp_exposure.h"

#include <cctype>
#include <charconv>
#include <string>

#include <QString>
#include <QStringList>

#include "exif/exif_info.h"
#include "exif/exif_pseudo_keys.h"
#include "xmp/xmp_packet.h"

namespace {

using namespace exif_key;

// The leading decimal number of a text, 0 when there is none; read the same
// whatever the process locale.
template <typename T>
T leading(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) i++;
  // std::from_chars accepts neither leading blanks nor a plus sign, so both are stepped over
  // first.
  if (i < text.size() && text[i] == '+') i++;
  T value = 0;
  // The result code can be ignored: without a readable number, value keeps its 0.
  std::from_chars(text.data() + i, text.data() + text.size(), value);
  return value;
}

double leadingNumber(const std::string& text) { return leading<double>(text); }

QStringList parts(const std::string& text) {
  return QString::fromStdString(text).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// numerator ÷ denominator of a text of two or more parts whose denominator
// is at least 0.99.
bool fraction(const QStringList& p, double& value) {
  if (p.size() < 2) return false;
  const double num = leadingNumber(p[0].toStdString()), den = leadingNumber(p[1].toStdString());
  // This also turns away a denominator that is 0 or unreadable, so the division is always defined.
  if (den < 0.99) return false;
  value = num / den;
  return true;
}

// A fraction, or a single number when it is over 1.
bool fractionOrNumberOverOne(const std::string& text, double& value) {
  const QStringList p = parts(text);
  if (p.size() == 1) {
    value = leadingNumber(p[0].toStdString());
    return value > 1;
  }
  return fraction(p, value);
}

void enterExposureTime(EXIFInfo& r, const XmpPacket& xmp) {
  std::string text;
  double value;
  if (xmp.property(exif_xmp_namespace_uri, "ExposureTime", text)) {
    // A fraction is kept as the text it came in, such as 1/250; a plain number is stored as a
    // number.
    if (text.find('/') != std::string::npos)
      setAsciiTag(r, XmpExposureTime, QString::fromStdString(text));
    else
      exif_item_set_double(r.tags, XmpExposureTime, float(leadingNumber(text)));
  } else if (xmp.property(exif_xmp_namespace_uri, "ShutterSpeedValue", text) && fraction(parts(text), value)) {
    exif_item_set_double(r.tags, XmpShutterSpeed, float(value));
  }
}

}  // namespace

void enterXmpExposureTags(EXIFInfo& r, const char* packet, size_t length) {
  const XmpPacket xmp(packet, length);
  if (!xmp.isValid()) return;
  enterExposureTime(r, xmp);

  std::string text;
  double value;
  if (xmp.property(exif_xmp_namespace_uri, "ApertureValue", text) && fraction(parts(text), value))
    exif_item_set_double(r.tags, XmpAperture, float(value));
  if (xmp.arrayItem(exif_xmp_namespace_uri, "ISOSpeedRatings", 1, text)) {
    const long long iso = leading<long long>(text);
    // Unreadable text arrives here as 0 and is dropped by the lower limit; the upper limit keeps
    // the cast to qint32 from overflowing.
    if (iso >= 4 && iso < 1024000) exif_item_set_int(r.tags, XmpIso, qint32(iso));
  }
  if (xmp.property(exif_xmp_namespace_uri, "FocalLength", text) && fractionOrNumberOverOne(text, value))
    exif_item_set_double(r.tags, XmpFocalLength, float(value));
  if (xmp.property(exif_xmp_namespace_uri, "ExposureBiasValue", text) && fractionOrNumberOverOne(text, value))
    exif_item_set_double(r.tags, XmpExposureBias, float(value));
}
