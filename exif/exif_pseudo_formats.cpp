#include "exif/exif_pseudo_formats.h"

#include <cmath>

namespace {

float fraction(float a) { return a - std::floor(a); }

QString fixed(float value, int decimals) { return QString::number(double(value), 'f', decimals); }

}  // namespace

QString mkAperture(float value) {
  const float a = std::fabs(value);
  int decimals;
  if (a < 0.05f)
    decimals = 0;
  else if (a < 1.f)
    decimals = 2;
  else
    decimals = fraction(a) >= 0.05f && fraction(a) <= 0.95f ? 1 : 0;
  return fixed(value, decimals);
}

QString focalNumberText(float value) { return mkAperture(value); }

QString lensApertureText(float value) {
  const float a = std::fabs(value);
  int decimals = 0;
  if (a >= 0.1f && a < 1.f)
    decimals = 2;
  else if (a >= 1.f && a < 10.f)
    decimals = fraction(a) >= 0.1f && fraction(a) <= 0.9f ? 1 : 0;
  return fixed(value, decimals);
}

QString lensSpecificationText(const EXIF_Table& table, qint32 key) {
  const auto it = table.constFind(key);
  if (it == table.constEnd() || exif_type_kind(it->type) != EXIF_KIND_REAL || it->reals.size() < 4) return {};
  const float shortest = float(it->reals[0]), longest = float(it->reals[1]);
  const float apShort = float(it->reals[2]), apLong = float(it->reals[3]);
  QString text;
  if (shortest > 0.1f && (longest < 1.f || std::fabs(longest - shortest) < 1.f))
    text = QStringLiteral("%1mm").arg(fixed(shortest, 0));
  else if (longest > 0.1f)
    text = QStringLiteral("%1-%2mm").arg(fixed(shortest, 0), fixed(longest, 0));
  if (apShort > 0.1f && apLong > 0.1f) {
    if (std::fabs(apShort - apLong) < 0.1f)
      text += QStringLiteral(" f/%1").arg(mkAperture(apShort));
    else
      text += QStringLiteral(" f/%1-%2").arg(mkAperture(apShort), mkAperture(apLong));
  } else if (apShort > 0.1f) {
    text += QStringLiteral(" f/%1").arg(mkAperture(apShort));
  }
  return text;
}

QString lensDescriptionText(float minFocal, float maxFocal, float maxApMin, float maxApMax, float extender) {
  QString text;
  if (maxFocal > -100 && maxFocal < -98) {
    text = QStringLiteral("Unknown");
  } else if (maxApMax < 100 && maxFocal > 1 && maxFocal < 10000 && maxApMax > 0.3f) {
    const bool minFocalKnown = minFocal > 1 && minFocal < 10000;
    if (std::fabs(maxFocal - minFocal) < 0.1f)
      text = QStringLiteral("%1mm f/%2").arg(focalNumberText(maxFocal), focalNumberText(maxApMax));
    else if (minFocalKnown && std::fabs(maxApMax - maxApMin) < 0.1f)
      text = QStringLiteral("%1-%2mm f/%3")
                 .arg(focalNumberText(minFocal), focalNumberText(maxFocal), lensApertureText(maxApMax));
    else if (maxApMin < 100 && minFocalKnown && maxApMin > 0.3f)
      text = QStringLiteral("%1-%2mm f/%3-%4")
                 .arg(focalNumberText(minFocal), focalNumberText(maxFocal), lensApertureText(maxApMin),
                      lensApertureText(maxApMax));
  }
  if (extender > 1 && std::fabs(extender - 1) > 0.1f)
    text += QStringLiteral(" +%1x").arg(focalNumberText(extender));
  return text;
}

void setFirstUsableTag(EXIFInfo& record, qint32 target, std::initializer_list<qint32> sources) {
  for (qint32 source : sources) {
    const QString text = exif_item_string(record.tags, source);
    if (text.size() >= 2) {
      setAsciiTag(record, target, text);
      return;
    }
    const int kind = exif_item_kind(record.tags, source);
    if (kind == EXIF_KIND_REAL && exif_item_real(record.tags, source, 0) > 0) {
      setAsciiTag(record, target, mkAperture(float(exif_item_real(record.tags, source, 0))));
      return;
    }
    if (kind == EXIF_KIND_INT) {
      setAsciiTag(record, target, QString::number(exif_item_int(record.tags, source, 0)));
      return;
    }
  }
}
