/*
 * Converts dates between XmpDateTime, QDateTime and ISO 8601 text, and orders them. A month or day
 * of 0 means that part is not given, and a time zone sign of 0 means UTC. Records start zeroed, so
 * parts that are not filled in already carry these meanings.
 */
#include "xmp/xmp_dates.h"

#include <QRegularExpression>

#include <cstdlib>

namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kNanoDigits = 9;

// The record's offset from UTC in seconds.
int offsetSeconds(const XmpDateTime& d) {
  // The sign applies to hours and minutes together: -05:30 gives -(18000 + 1800) = -19800.
  return d.tzSign * (d.tzHour * 3600 + d.tzMinute * kSecondsPerMinute);
}

// Midnight in UTC has all these fields at 0 and so counts as a date without a time.
bool hasTime(const XmpDateTime& d) {
  return d.hour || d.minute || d.second || d.nanoSecond || d.tzSign || d.tzHour || d.tzMinute;
}

QString twoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

// The fraction of a second without trailing zeros, "" when none.
QString fraction(int nanoSecond) {
  if (nanoSecond <= 0) return QString();
  // Padding to nine digits keeps leading zeros: 50000000 becomes "050000000" and ends as ".05".
  QString digits = QStringLiteral("%1").arg(nanoSecond, kNanoDigits, 10, QLatin1Char('0'));
  while (digits.endsWith(QLatin1Char('0'))) digits.chop(1);
  return QLatin1Char('.') + digits;
}

QString offsetText(const XmpDateTime& d) {
  if (d.tzSign == 0) return QStringLiteral("Z");
  return (d.tzSign < 0 ? QStringLiteral("-") : QStringLiteral("+")) + twoDigits(d.tzHour) + QLatin1Char(':') +
         twoDigits(d.tzMinute);
}

bool inRange(int value, int low, int high) { return value >= low && value <= high; }

// Fills the time-zone fields from "Z", "+HH:MM" or "-HH:MM" (or nothing).
bool parseOffset(const QString& text, XmpDateTime& d) {
  // Leaves the zone fields alone, so the caller must pass a record in which they are 0.
  if (text.isEmpty() || text == QLatin1String("Z")) return true;
  d.tzSign = text.startsWith(QLatin1Char('-')) ? -1 : 1;
  d.tzHour = text.midRef(1, 2).toInt();
  d.tzMinute = text.midRef(4, 2).toInt();
  // "+00:00" and "-00:00" become the same record as "Z", which keeps the rule that sign 0 is UTC.
  if (d.tzHour == 0 && d.tzMinute == 0) d.tzSign = 0;
  return inRange(d.tzHour, 0, 23) && inRange(d.tzMinute, 0, 59);
}

int nanoSeconds(const QString& digits) {
  if (digits.isEmpty()) return 0;
  // Digits are padded on the right because they are a fraction: "5" gives 500000000. Cutting at
  // nine digits keeps the number within an int.
  return digits.left(kNanoDigits).leftJustified(kNanoDigits, QLatin1Char('0')).toInt();
}

}  // namespace

XmpDateTime xmpDateFromQDateTime(const QDateTime& dateTime) {
  XmpDateTime d{};
  if (!dateTime.isValid()) return d;
  const QDate date = dateTime.date();
  const QTime time = dateTime.time();
  d.year = date.year();
  d.month = date.month();
  d.day = date.day();
  d.hour = time.hour();
  d.minute = time.minute();
  d.second = time.second();
  d.nanoSecond = time.msec() * 1000000;
  const int offset = dateTime.offsetFromUtc();
  // The sign is held apart, so hours and minutes come from the absolute offset and are never
  // negative.
  d.tzSign = offset > 0 ? 1 : (offset < 0 ? -1 : 0);
  d.tzHour = std::abs(offset) / 3600;
  d.tzMinute = (std::abs(offset) % 3600) / kSecondsPerMinute;
  return d;
}

XmpDateTime xmpCurrentDateTime() { return xmpDateFromQDateTime(QDateTime::currentDateTime()); }

bool xmpDateFromText(const QString& text, XmpDateTime& date) {
  // The groups are nested, so a part can only appear after the larger ones: a time needs a full
  // date, and an offset needs a time. Seconds and their fraction may be left out.
  static const QRegularExpression iso(QStringLiteral(
      "^(-?\\d{4})(?:-(\\d\\d)(?:-(\\d\\d)(?:T(\\d\\d):(\\d\\d)(?::(\\d\\d)(?:[.,](\\d+))?)?"
      "(Z|[+-]\\d\\d:\\d\\d)?)?)?)?$"));
  const QRegularExpressionMatch m = iso.match(text.trimmed());
  if (!m.hasMatch()) return false;
  XmpDateTime d{};
  d.year = m.captured(1).toInt();
  d.month = m.captured(2).toInt();
  d.day = m.captured(3).toInt();
  d.hour = m.captured(4).toInt();
  d.minute = m.captured(5).toInt();
  d.second = m.captured(6).toInt();
  d.nanoSecond = nanoSeconds(m.captured(7));
  // Groups that did not match convert to 0, hence the lower bound 0 for month and day. The last
  // condition refuses a day without a month, such as "2024-00-05". A day the month lacks, such as
  // 31 February, passes here and is caught in utcSeconds.
  const bool valid = inRange(d.month, 0, 12) && inRange(d.day, 0, 31) && inRange(d.hour, 0, 23) &&
                     inRange(d.minute, 0, 59) && inRange(d.second, 0, 59) && parseOffset(m.captured(8), d) &&
                     (d.month || !d.day);
  if (!valid) return false;
  // Assigned only after every check, so a failed parse leaves the caller's record untouched.
  date = d;
  return true;
}

QString xmpDateToText(const XmpDateTime& d) {
  QString text = QStringLiteral("%1").arg(d.year, 4, 10, QLatin1Char('0'));
  if (d.month == 0) return text;
  text += QLatin1Char('-') + twoDigits(d.month);
  if (d.day == 0) return text;
  text += QLatin1Char('-') + twoDigits(d.day);
  if (!hasTime(d)) return text;
  text += QLatin1Char('T') + twoDigits(d.hour) + QLatin1Char(':') + twoDigits(d.minute);
  if (d.second || d.nanoSecond) text += QLatin1Char(':') + twoDigits(d.second) + fraction(d.nanoSecond);
  return text + offsetText(d);
}

namespace {
// Seconds since the epoch in UTC; a missing month or day counts as the
// first. False for a date that does not exist.
bool utcSeconds(const XmpDateTime& d, qint64& seconds) {
  // Nanoseconds are left out here and compared separately by xmpDateCompare. Year 0 is not valid
  // for QDate, so an all-zero record returns false.
  const QDateTime t(QDate(d.year, d.month ? d.month : 1, d.day ? d.day : 1), QTime(d.hour, d.minute, d.second),
                    Qt::OffsetFromUTC, offsetSeconds(d));
  if (!t.isValid()) return false;
  seconds = t.toSecsSinceEpoch();
  return true;
}

int sign(qint64 v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }
}  // namespace

int xmpDateCompare(const XmpDateTime& left, const XmpDateTime& right) {
  qint64 l = 0;
  qint64 r = 0;
  if (!utcSeconds(left, l) || !utcSeconds(right, r)) {
    // Dates that do not exist compare field by field, as written.
    XmpDateTime a = left;
    XmpDateTime b = right;
    return sign(xmp_datetime_compare(&a, &b));
  }
  // Both sides are in UTC by now: 12:00+02:00 and 10:00Z on the same day tie here, and the
  // nanoseconds decide.
  if (l != r) return sign(l - r);
  return sign(qint64(left.nanoSecond) - right.nanoSecond);
}
