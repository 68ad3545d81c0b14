#pragma once
// The six capture-date ranges of the statistics and the file filter:
// "Today", "Yesterday", "Last week", "Last month", "This year" and "Past"
// (row codes 0x401 to 0x406), their standard bounds, the containment test,
// the row names and the stored text.
#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>

enum : unsigned {
  DATE_RANGE_FIRST = 0x401,
  DATE_RANGE_LAST = 0x406,
  DATE_RANGE_COUNT = 6,
};

// 0x7FFFFFFE as a range end: no end.
constexpr int DATE_RANGE_NO_END = 2147483646;

struct dateRangeEntry {
  int from = 0;  // first Julian day; in mode 1 the number of days N
  int to = 0;    // last Julian day; in mode 1 the day the range was set
  int mode = 0;  // 0 explicit bounds, 1 the last N days

  bool operator==(const dateRangeEntry& o) const {
    return from == o.from && to == o.to && mode == o.mode;
  }
  bool operator!=(const dateRangeEntry& o) const { return !(*this == o); }
};

struct dateRangeFilter {
  dateRangeEntry ranges[DATE_RANGE_COUNT];

  // Whether range i (0 "Today" .. 5 "Past") contains Julian day `day`.
  bool contains(int i, qint64 day) const;
  // Sets the bounds of one range the way the range editor hands them over;
  // the code is clamped to 0x401..0x406. Returns the clamped code.
  unsigned set(unsigned code, int from, int to, int mode);

  bool operator==(const dateRangeFilter& o) const;
  bool operator!=(const dateRangeFilter& o) const { return !(*this == o); }
};

unsigned clampDateRangeCode(unsigned code);

// The standard ranges of day `today` under the week start of `locale`.
void initStandardDataRanges(dateRangeFilter& ranges, const QLocale& locale, const QDate& today);

// The name of an edited range; dates in the short format of `locale`.
QString mkRowName(unsigned code, int from, int to, int mode, const QDate& today,
                  const QLocale& locale);

// The stored text of `ranges`: bounds equal to those of `standard` are
// written as 0 so that they follow the calendar from one start to the next.
QString serializeDateRanges(const dateRangeFilter& ranges, const dateRangeFilter& standard);

// One range of a stored text, as it is to be handed to the setter.
struct dateRangeSetting {
  unsigned code;
  int from;
  int to;
  int mode;
};
// The settings a stored text asks for, in text order; malformed parts are
// skipped. Ranges of the last N days are anchored to `today`.
QList<dateRangeSetting> parseDateRanges(const QString& text, const QDate& today);
