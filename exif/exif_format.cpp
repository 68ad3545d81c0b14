// The display items' values: dispatch by format kind, the generic rule over
// the item's tags, the capture date and the shooting summary.
#include "exif/exif_format.h"

#include <cmath>

#include <QDateTime>
#include <QStringList>

#include "exif/exif_format_numbers.h"
#include "exif/exif_pseudo_keys.h"

using namespace exif_format_detail;

// The extern declaration in the header gives this constant external linkage; a const at namespace
// level would otherwise be local to this file.
const char* const kExifSummaryLabel = "__EXIFSUMMARY__";

namespace {

namespace tag {
constexpr qint32 DateTimeOriginal = 0x9003, SubSecTime = 0x9290, SubSecTimeOriginal = 0x9291,
                 SubSecTimeDigitized = 0x9292, TimeZoneOffset = 0x882A, Flash = 0x9209, WhiteBalance = 0xA403;
}  // namespace tag

// Decimals of a real value: none under 0.1, two under 1, otherwise one
// unless the fraction lies within a tenth of a whole number.
int realDecimals(double v) {
  // So 0.05 prints as 0, 0.5 as 0.50, 2.8 as 2.8 and 50.02 as 50.
  const float a = std::fabs(float(v));
  if (a < 0.1f) return 0;
  if (a < 1.f) return 2;
  return tenthsShown(a) ? 1 : 0;
}

// The piece of one tag, or nothing when the tag is absent or holds bytes.
bool tagPiece(const EXIF_Table& t, qint32 key, ExifLookupTable& lookup, const ExifAffixTable& prefixes,
              const ExifAffixTable& suffixes, QString& piece) {
  const auto it = t.constFind(key);
  if (it == t.constEnd()) return false;
  const EXIF_Entry& e = it.value();
  const QString prefix = prefixes.value(quint32(key)), suffix = suffixes.value(quint32(key));
  QStringList parts;
  switch (exif_type_kind(e.type)) {
    case EXIF_KIND_INT: {
      const auto map = lookup.constFind(quint32(key));
      // Only the first integer is looked up, and a match replaces the whole piece, without prefix,
      // suffix or further values. An integer without a match is printed as a number below.
      if (map != lookup.constEnd() && !e.ints.isEmpty()) {
        const auto text = map->constFind(e.ints.first());
        if (text != map->constEnd()) {
          piece = text.value();
          return true;
        }
      }
      // Each value carries its own prefix and suffix: 8 8 8 with the suffix x gives 8x 8x 8x. A
      // tag without values gives an empty piece but still counts as present.
      for (qint32 v : e.ints) parts.append(prefix + QString::number(v) + suffix);
      break;
    }
    case EXIF_KIND_REAL: {
      // One decimal more than the common rule: 0.35 prints as 0.350 and 0 as 0.0.
      const int extra = key == exif_key::BaselineExposure ? 1 : 0;
      for (double v : e.reals) parts.append(prefix + fixed(v, realDecimals(v) + extra) + suffix);
      break;
    }
    case EXIF_KIND_TEXT:
      parts.append(prefix + e.text + suffix);
      break;
    default:
      return false;
  }
  piece = parts.join(QLatin1Char(' '));
  return true;
}

// ".500" from sub-second digits "5"; nothing from anything but one to three
// digits.
QString subSecondText(const EXIF_Table& t) {
  // The sub-second tag that pairs with DateTimeOriginal comes first; the other two are read only
  // while the text is still empty.
  QString u = exif_item_text(t, tag::SubSecTimeOriginal);
  if (u.isEmpty()) u = exif_item_text(t, tag::SubSecTimeDigitized);
  if (u.isEmpty()) u = exif_item_text(t, tag::SubSecTime);
  // Blanks must go before the length is used, because the length picks the scale: 50 padded with a
  // blank counts as two digits.
  u.remove(QLatin1Char(' '));
  if (u.isEmpty() || u.size() > 3) return {};
  for (QChar c : u)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return {};
  // Indexed by the number of digits, this turns a decimal fraction into thousandths: 5 gives 500,
  // while 05 gives 50 and, padded to three places, .050.
  static const int scale[] = {0, 100, 10, 1};
  const int n = u.toInt() * scale[u.size()];
  if (n > 999) return {};
  return QStringLiteral(".%1").arg(n, 3, 10, QLatin1Char('0'));
}

QString captureDate(const EXIF_Table& t) {
  const QString stored = exif_item_string(t, tag::DateTimeOriginal);
  // Without a stored date the timestamp is used, shown in local time and without sub-seconds or
  // zone. A missing, zero or negative stamp gives an empty date.
  if (stored.size() < 2) {
    const qint32 stamp = exif_item_int(t, exif_key::CorvidTimestamp, -1);
    if (stamp < 1) return {};
    return QDateTime::fromSecsSinceEpoch(qint64(quint32(stamp))).toString(Qt::TextDate);
  }
  QString date = stored + subSecondText(t);
  // The default of -100 marks a missing tag, since 0 and negative hours are valid. A negative
  // number brings its own minus, so only the others get a sign added: 2 gives +2, -5 gives -5.
  const qint32 zone = exif_item_int(t, tag::TimeZoneOffset, -100);
  if (zone >= -23) date += QStringLiteral("%1%2").arg(zone >= 0 ? QStringLiteral("+") : QString()).arg(zone);
  return date;
}

QString shootingSummary(const EXIFInfo* record) {
  const EXIF_Table& t = record->tags;
  // Bit 0 of the flash value tells whether the flash fired: 0x19 shows the sign, 0x18 does not.
  const qint32 flashValue = exif_item_int(t, tag::Flash, -1);
  const QString flash = flashValue > 0 && (flashValue & 1) ? QString(QChar(0x26A1)) : QString();
  // 0 means automatic white balance, so the default must be another number, or a missing tag would
  // show as AWB.
  const QString awb = exif_item_int(t, tag::WhiteBalance, -1) == 0 ? QStringLiteral("AWB") : QString();
  const QString focalUsed = exif_item_string(t, exif_key::FocalLengthUsed);
  // The unit in plain letters: the square "mm" sign is missing from common
  // interface fonts and would show as a box.
  const QString focal = focalUsed.isEmpty() ? QString() : focalUsed + QStringLiteral("mm");
  const QString exposure = formatExposureTime(record), fNumber = formatFNumber(record);
  const QString bias = formatExposureBias(record, false), iso = formatISO(record);
  // The focal length is not counted, so alone it makes no summary. AWB alone has 3 characters and
  // is dropped too, while f/4 with AWB reaches 6 and passes.
  if (exposure.size() + fNumber.size() + bias.size() + iso.size() + flash.size() + awb.size() < 4) return {};
  // One call with all the texts fills the markers in a single pass, so a percent sign inside a
  // value is not taken for a marker. Empty parts leave double blanks, which formatExifTag
  // collapses.
  return QStringLiteral("%1 %2 %3 @ISO%4 %5 %6 %7").arg(exposure, fNumber, bias, iso, focal, awb, flash);
}

}  // namespace

bool exifFormatIsGpsPosition(qint32 formatKind) {
  switch (formatKind) {
    case EXIF_FORMAT_GPS_DMS: case EXIF_FORMAT_GPS_DMS1: case EXIF_FORMAT_GPS_DMS2:
    case EXIF_FORMAT_GPS_DM: case EXIF_FORMAT_GPS_DECIMAL:
      return true;
    default:
      return false;
  }
}

QString formatExifTagList(bool firstOnly, const EXIFInfo* record, const UserExif_item& item,
                          ExifLookupTable& lookup, const ExifAffixTable& prefixes,
                          const ExifAffixTable& suffixes) {
  if (!record) return {};
  QStringList pieces;
  for (qint32 key : item.tags) {
    QString piece;
    if (!tagPiece(record->tags, key, lookup, prefixes, suffixes, piece)) continue;
    // A present tag ends the search even when its piece is empty.
    if (firstOnly) return piece;
    pieces.append(piece);
  }
  return pieces.join(QLatin1Char(' '));
}

QString formatExifTagValue(const EXIFInfo* record, const UserExif_item& item, ExifLookupTable& lookup,
                           const ExifAffixTable& prefixes, const ExifAffixTable& suffixes, bool useGPSStatus) {
  if (!record) return {};
  switch (item.formatKind) {
    case EXIF_FORMAT_FIRST_TAG:
    case EXIF_FORMAT_ALL_TAGS:
      return formatExifTagList(item.formatKind == EXIF_FORMAT_FIRST_TAG, record, item, lookup, prefixes,
                               suffixes);
    case EXIF_FORMAT_SUMMARY: return shootingSummary(record);
    case EXIF_FORMAT_GPS_DMS: return formatGPS(record, 0, 0, nullptr, useGPSStatus);
    case EXIF_FORMAT_DATE: return captureDate(record->tags);
    case EXIF_FORMAT_FNUMBER: return formatFNumber(record);
    case EXIF_FORMAT_EXPOSURE_TIME: return formatExposureTime(record);
    case EXIF_FORMAT_EXPOSURE_BIAS: return formatExposureBias(record, true);
    case EXIF_FORMAT_ISO: return formatISO(record);
    case EXIF_FORMAT_GPS_ALTITUDE: return formatGPSAlt(record, useGPSStatus);
    case EXIF_FORMAT_TEMPERATURE: return formatTemperature(record);
    case EXIF_FORMAT_PRESSURE: return formatPressure(record);
    case EXIF_FORMAT_GPS_DMS1: return formatGPS(record, 1, 0, nullptr, useGPSStatus);
    case EXIF_FORMAT_GPS_DMS2: return formatGPS(record, 2, 0, nullptr, useGPSStatus);
    // The seconds decimals have no effect in this notation or the next, as only notation 0 prints
    // seconds.
    case EXIF_FORMAT_GPS_DM: return formatGPS(record, 2, 1, nullptr, useGPSStatus);
    case EXIF_FORMAT_GPS_DECIMAL: return formatGPS(record, 2, 2, nullptr, useGPSStatus);
    // Kinds outside the list, among them the 0 of group rows, give an empty value.
    default: return {};
  }
}

QPair<QString, QString> formatExifTag(bool skipEmpty, bool showName, const EXIFInfo* record,
                                      const UserExif_item& item, ExifLookupTable& lookup,
                                      const ExifAffixTable& prefixes, const ExifAffixTable& suffixes,
                                      bool useGPSStatus) {
  // Simplified before the test below, so a value made of blanks alone counts as empty.
  const QString value =
      formatExifTagValue(record, item, lookup, prefixes, suffixes, useGPSStatus).simplified();
  // Without skipEmpty, an item that has no value still returns its label.
  if (value.isEmpty() && skipEmpty) return {};
  QString label;
  if (item.formatKind == EXIF_FORMAT_SUMMARY)
    label = QString::fromLatin1(kExifSummaryLabel);
  else if (showName)
    label = item.label;
  return {label, value};
}
