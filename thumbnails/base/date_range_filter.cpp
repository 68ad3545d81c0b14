/*
 * Keeps six date ranges as Julian day numbers, tests days against them, names them and turns them
 * into text and back. The standard ranges are computed from today and serve two ends: they fill a
 * fresh filter, and they are the yardstick for storing, where a bound equal to its standard
 * becomes 0. Parsing turns the text into settings for set(), where a 0 leaves a middle range's
 * bound as it was.
 */
#include "thumbnails/base/date_range_filter.h"

#include <QRegularExpression>
#include <QStringList>

#include "thumbnails/base/stat_rows.h"

bool dateRangeFilter::contains(int i, qint64 day) const {
  if (i < 0 || i >= int(DATE_RANGE_COUNT)) return false;
  const dateRangeEntry& r = ranges[i];
  // Counts back from the stored day with no upper limit: to 1000 and from 7 accept day 994 and
  // later. The 64-bit subtraction cannot overflow.
  if (r.mode == 1) return day > qint64(r.to) - r.from;
  // The first range is open towards the future and the last towards the past, so their other bound
  // is ignored.
  if (i == 0) return day >= r.from;
  if (i == int(DATE_RANGE_COUNT) - 1) return day <= r.to;
  return r.from <= day && day <= r.to;
}

// Subtracting DATE_RANGE_FIRST from the result gives an index of 0 to 5, which callers use without
// a further check.
unsigned clampDateRangeCode(unsigned code) {
  return qBound(unsigned(DATE_RANGE_FIRST), code, unsigned(DATE_RANGE_LAST));
}

unsigned dateRangeFilter::set(unsigned code, int from, int to, int mode) {
  code = clampDateRangeCode(code);
  dateRangeEntry& r = ranges[code - DATE_RANGE_FIRST];
  if (mode == 1 && code != DATE_RANGE_LAST) {
    r.from = from;
    r.to = to;
  } else if (code == DATE_RANGE_LAST) {
    r.to = to;
  } else if (code == DATE_RANGE_FIRST) {
    r.from = from;
  } else {
    // Zero or less means "keep this bound", which lets a stored 0 preserve the standard value
    // already in place.
    if (from > 0) r.from = from;
    if (to > 0) r.to = to;
  }
  r.mode = mode;
  return code;
}

bool dateRangeFilter::operator==(const dateRangeFilter& o) const {
  for (unsigned i = 0; i < DATE_RANGE_COUNT; ++i)
    if (ranges[i] != o.ranges[i]) return false;
  return true;
}

void initStandardDataRanges(dateRangeFilter& ranges, const QLocale& locale, const QDate& today) {
  const int t = int(today.toJulianDay());
  const int weekStart = int(locale.firstDayOfWeek());
  int w = t;
  // Steps back to the latest day that starts a week, today included. On a Wednesday with weeks
  // starting on Monday, the loop stops at back 2 and w is t - 2.
  for (int back = 0; back <= 6; ++back) {
    if (today.addDays(-back).dayOfWeek() == weekStart) {
      w = t - back;
      break;
    }
  }
  const QDate monthStart(today.year(), today.month(), 1);
  // The month ends one day before the next month's first, so its length never has to be known.
  // Subtracting the day of the year from t gives 31 December of the previous year.
  const dateRangeEntry standard[DATE_RANGE_COUNT] = {
      {t, DATE_RANGE_NO_END, 0},
      {t - 1, t - 1, 0},
      {w, w + 6, 0},
      {int(monthStart.toJulianDay()), int(monthStart.addMonths(1).toJulianDay()) - 1, 0},
      {int(QDate(today.year(), 1, 1).toJulianDay()), int(QDate(today.year(), 12, 31).toJulianDay()),
       0},
      {1, t - today.dayOfYear(), 0},
  };
  for (unsigned i = 0; i < DATE_RANGE_COUNT; ++i) ranges.ranges[i] = standard[i];
}

namespace {

QString dayText(int julianDay, const QLocale& locale) {
  return locale.toString(QDate::fromJulianDay(julianDay), QLocale::ShortFormat);
}

// The start date of a range within one year, without its year: the year
// and a separator left at the end go, dashes become blanks.
QString startWithoutYear(int from, const QLocale& locale) {
  const QDate date = QDate::fromJulianDay(from);
  QString text = dayText(from, locale);
  const QString year4 = date.toString(QStringLiteral("yyyy"));
  const QString year2 = date.toString(QStringLiteral("yy"));
  // Four digits are tried first: "01/02/2024" also ends with "24", and cutting only that would
  // leave "01/02/20".
  if (text.endsWith(year4))
    text.remove(year4);
  else if (text.endsWith(year2))
    text.remove(year2);
  static const QRegularExpression trailingDash(QStringLiteral("-\\s*$"));
  static const QRegularExpression trailingSlash(QStringLiteral("/\\s*$"));
  text.remove(trailingDash);
  text.remove(trailingSlash);
  return text.replace(QLatin1Char('-'), QLatin1Char(' '));
}

}  // namespace

QString mkRowName(unsigned code, int from, int to, int mode, const QDate& today,
                  const QLocale& locale) {
  if (code == DATE_RANGE_LAST) return QStringLiteral("... - %1").arg(dayText(to, locale));
  if (mode == 1) return QStringLiteral("Last %1 days").arg(from);
  if (code == DATE_RANGE_FIRST) return QStringLiteral("%1 - ...").arg(dayText(from, locale));
  // Bounds outside 1 to twice today's day number count as absent. This catches DATE_RANGE_NO_END,
  // which would otherwise be printed as a date.
  const qint64 limit = 2 * today.toJulianDay();
  if (from == to || from <= 0 || from > limit) return dayText(to, locale);
  if (to <= 0 || to > limit) return dayText(from, locale);
  const bool sameYear = QDate::fromJulianDay(from).year() == QDate::fromJulianDay(to).year();
  if (sameYear && from <= 9) return QStringLiteral("...- %1").arg(dayText(to, locale));
  if (sameYear) {
    QString end = dayText(to, locale).replace(QLatin1Char('-'), QLatin1Char(' '));
    return QStringLiteral("%1 - %2").arg(startWithoutYear(from, locale), end);
  }
  return QStringLiteral("%1 - %2").arg(dayText(from, locale), dayText(to, locale));
}

QString serializeDateRanges(const dateRangeFilter& ranges, const dateRangeFilter& standard) {
  QStringList items;
  for (unsigned i = 0; i < DATE_RANGE_COUNT; ++i) {
    const dateRangeEntry& r = ranges.ranges[i];
    const dateRangeEntry& s = standard.ranges[i];
    // An untouched first range is written as "1025-0-0-0", the code being decimal.
    items << QStringLiteral("%1-%2-%3-%4")
                 .arg(DATE_RANGE_FIRST + i)
                 .arg(r.from == s.from ? 0 : r.from)
                 .arg(r.to == s.to ? 0 : r.to)
                 .arg(r.mode);
  }
  return items.join(QLatin1Char(';'));
}

QList<dateRangeSetting> parseDateRanges(const QString& text, const QDate& today) {
  const int t = int(today.toJulianDay());
  QList<dateRangeSetting> out;
  const QStringList parts = text.split(QLatin1Char(';'), Qt::KeepEmptyParts);
  for (const QString& part : parts) {
    const QStringList f = part.split(QLatin1Char('-'), Qt::KeepEmptyParts);
    if (f.size() != 3 && f.size() != 4) continue;
    const unsigned code = f[0].toUInt();
    const int from = f[1].toInt();
    int to = f[2].toInt();
    const int mode = f.size() == 4 ? f[3].toInt() : 0;
    // The stored end day is replaced, so "the last 7 days" moves along with the calendar.
    if (mode == 1) to = t;
    if (code == DATE_RANGE_FIRST && from > 0) {
      out << (mode == 1 ? dateRangeSetting{code, from, t, 1} : dateRangeSetting{code, from, 0, mode});
    } else if (code == DATE_RANGE_LAST && to > 0) {
      out << dateRangeSetting{code, 0, to, 0};
    } else if (code > DATE_RANGE_FIRST && code < DATE_RANGE_LAST && (from != 0 || to != 0)) {
      // Two zeros ask for no change, so an untouched range yields no setting. A code that fails to
      // parse becomes 0 and matches no branch.
      out << dateRangeSetting{code, from, to, mode};
    }
  }
  return out;
}
