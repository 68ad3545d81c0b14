/*
 * Converts single XMP values: dates through the toolkit's getter or as repaired text, date records
 * to QDateTime by way of ISO text, GPS texts by pattern.
 */
#include "xmp/xmp_values.h"

#include <QRegularExpression>

#include "xmp/xmp_dates.h"
#include "xmp/xmp_tree.h"

bool parseXMPDate(const KMO_XmpTree& xmpTree, const char* namespaceUri, const char* property, XmpDateTime* date,
                  uint32_t* options, bool fixDates) {
  XmpDateTime value{};
  if (fixDates) {
    QString text;
    if (xmpTree.getText(namespaceUri, property, text) != xmp_get_t::found) return false;
    if (!xmpDateFromText(fixString(text), value)) return false;
  } else if (xmpTree.getDate(namespaceUri, property, value, options) != xmp_get_t::found) {
    return false;
  }
  // Reached only after a successful read, so a failed call leaves the caller's record as it was.
  if (date) *date = value;
  return true;
}

QString fixString(const QString& text) {
  // The T is required: "2021:03:04T05:06" becomes "2021-03-04T05:06", while "2021:03:04" alone
  // keeps its colons.
  static const QRegularExpression colonDate(QStringLiteral("^(\\d\\d\\d\\d):(\\d\\d):(\\d\\d)(T.*)"));
  const QRegularExpressionMatch m = colonDate.match(text);
  if (!m.hasMatch()) return text;
  // The multi-argument arg() replaces all four markers at once, so a percent sign in the captured
  // tail is not taken for a marker.
  return QStringLiteral("%1-%2-%3%4").arg(m.captured(1), m.captured(2), m.captured(3), m.captured(4));
}

QDateTime xmp2date(const XmpDateTime& date) { return QDateTime::fromString(xmpDateToText(date), Qt::ISODate); }

bool parseGPSString(const QString& text, float values[3], char& ref) {
  // "48,30.5N" gives 48, 30.5 and the letter N.
  static const QRegularExpression position(
      QStringLiteral("(?<deg>\\d+(\\.\\d+)?),(?<min>\\d+(\\.\\d+)?)(?<ref>S|N|E|W)"));
  const QRegularExpressionMatch m = position.match(text);
  if (!m.hasMatch()) return false;
  bool degOk = false;
  bool minOk = false;
  const float degrees = m.captured(QStringLiteral("deg")).toFloat(&degOk);
  const float minutes = m.captured(QStringLiteral("min")).toFloat(&minOk);
  values[0] = degrees;
  values[1] = minutes;
  values[2] = 0.0f;
  ref = m.captured(QStringLiteral("ref")).at(0).toLatin1();
  return degOk && minOk;
}
