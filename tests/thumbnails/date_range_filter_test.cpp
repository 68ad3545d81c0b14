/*
 * Checks the six date ranges as plain data: their standard bounds for a given day, which days they
 * contain, how they are edited, named, stored as text and compared. Entry i belongs to code 0x401
 * + i, and bounds are Julian day numbers, so neighbouring days differ by one. The current day and
 * the locale are passed in, which keeps the results independent of the clock and the system
 * settings.
 */
#include "thumbnails/base/date_range_filter.h"

#include <gtest/gtest.h>

namespace {

// The locale decides the first day of the week and the date format, so the week tests need one of
// each kind.
const QLocale kMondayFirst(QLocale::German, QLocale::Germany);
const QLocale kUs(QLocale::English, QLocale::UnitedStates);

int jd(int y, int m, int d) { return int(QDate(y, m, d).toJulianDay()); }

dateRangeFilter standardFor(const QDate& today, const QLocale& locale = kMondayFirst) {
  dateRangeFilter r;
  initStandardDataRanges(r, locale, today);
  return r;
}

// The order is today, yesterday, this week, month, year and the past. The past ends on the day
// before the current year starts, and the first range has no end.
TEST(DateRanges, StandardRangesOfAWednesday) {
  const dateRangeFilter r = standardFor(QDate(2026, 3, 18));
  const int t = jd(2026, 3, 18);
  EXPECT_EQ(r.ranges[0], (dateRangeEntry{t, DATE_RANGE_NO_END, 0}));
  EXPECT_EQ(r.ranges[1], (dateRangeEntry{t - 1, t - 1, 0}));
  EXPECT_EQ(r.ranges[2], (dateRangeEntry{jd(2026, 3, 16), jd(2026, 3, 22), 0}));
  EXPECT_EQ(r.ranges[3], (dateRangeEntry{jd(2026, 3, 1), jd(2026, 3, 31), 0}));
  EXPECT_EQ(r.ranges[4], (dateRangeEntry{jd(2026, 1, 1), jd(2026, 12, 31), 0}));
  EXPECT_EQ(r.ranges[5], (dateRangeEntry{1, jd(2025, 12, 31), 0}));
}

TEST(DateRanges, MondayFirstWeekOnASundayAndOnAMonday) {
  // With weeks starting on Monday, Sunday the 22nd still closes the week of the 16th, while the
  // 23rd opens a new one.
  const dateRangeFilter sunday = standardFor(QDate(2026, 3, 22));
  EXPECT_EQ(sunday.ranges[2].from, jd(2026, 3, 16));
  EXPECT_EQ(sunday.ranges[2].to, jd(2026, 3, 22));
  const dateRangeFilter monday = standardFor(QDate(2026, 3, 23));
  EXPECT_EQ(monday.ranges[2].from, jd(2026, 3, 23));
  EXPECT_EQ(monday.ranges[2].to, jd(2026, 3, 29));
  // A Sunday-first locale starts that Sunday's week on the day itself.
  EXPECT_EQ(standardFor(QDate(2026, 3, 22), kUs).ranges[2].from, jd(2026, 3, 22));
}

// Ranges overlap, so one day can count in several rows: yesterday, the 17th, is also in its week,
// month and year.
TEST(DateRanges, ContainmentOfTheStandardRanges) {
  const dateRangeFilter r = standardFor(QDate(2026, 3, 18));
  const int t = jd(2026, 3, 18);
  struct Case {
    int day;
    bool in[6];
  } cases[] = {
      {t, {true, false, true, true, true, false}},
      {t - 1, {false, true, true, true, true, false}},
      {t + 400, {true, false, false, false, false, false}},  // the future counts as today
      {jd(2025, 12, 31), {false, false, false, false, false, true}},
      {jd(1900, 1, 1), {false, false, false, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(r.contains(i, c.day), c.in[i]) << i;
  }
}

TEST(DateRanges, LastNDaysCoverTheDaysUpToTheAnchorAndLater) {
  dateRangeFilter r = standardFor(QDate(2026, 3, 18));
  const int t = jd(2026, 3, 18);
  // In mode 1 the first value is a number of days and the second the anchor day. Three days ending
  // at t start at t - 3 + 1 = t - 2.
  r.set(0x401, 3, t, 1);
  EXPECT_FALSE(r.contains(0, t - 3));
  EXPECT_TRUE(r.contains(0, t - 2));
  EXPECT_TRUE(r.contains(0, t + 10));
}

TEST(DateRanges, SetTakesTheBoundsEachRangeUses) {
  dateRangeFilter r = standardFor(QDate(2026, 3, 18));
  const dateRangeFilter before = r;
  r.set(0x406, 50, 60, 1);  // "Past" takes only its end, whatever the mode
  EXPECT_EQ(r.ranges[5], (dateRangeEntry{before.ranges[5].from, 60, 1}));
  r.set(0x401, 70, 80, 0);  // "Today" takes only its start
  EXPECT_EQ(r.ranges[0], (dateRangeEntry{70, DATE_RANGE_NO_END, 0}));
  r.set(0x403, 0, 90, 0);  // a bound of 0 keeps the old one
  EXPECT_EQ(r.ranges[2], (dateRangeEntry{before.ranges[2].from, 90, 0}));
  // The result is the code really used, so a caller can tell which entry was changed.
  EXPECT_EQ(r.set(0x999, 5, 6, 0), 0x406u);  // codes are clamped
  EXPECT_EQ(r.set(0x100, 5, 6, 0), 0x401u);
}

// A missing bound or two equal ones give a single date, except in the first and last ranges, which
// are open on one side. Two dates in the same year show it once, as in "3/4 - 4/9/26"; across a
// year's end both keep it.
TEST(DateRanges, RowNames) {
  const QDate today(2026, 3, 18);
  const int t = jd(2026, 3, 18);
  struct Case {
    unsigned code;
    int from, to, mode;
    const char* name;
  } cases[] = {
      {0x406, 0, jd(2024, 5, 6), 0, "... - 5/6/24"},
      {0x401, 3, t, 1, "Last 3 days"},
      {0x401, jd(2026, 3, 1), 0, 0, "3/1/26 - ..."},
      {0x402, jd(2026, 3, 4), jd(2026, 3, 4), 0, "3/4/26"},
      {0x402, 0, jd(2026, 3, 4), 0, "3/4/26"},
      {0x403, jd(2026, 3, 4), 0, 0, "3/4/26"},
      {0x404, jd(2026, 3, 4), jd(2026, 4, 9), 0, "3/4 - 4/9/26"},
      {0x405, jd(2025, 12, 30), jd(2026, 1, 2), 0, "12/30/25 - 1/2/26"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(mkRowName(c.code, c.from, c.to, c.mode, today, kUs), QString::fromLatin1(c.name));
  }
  // A format with dashes: the year and its separator go, dashes become blanks.
  const QLocale iso(QLocale::English, QLocale::Sweden);
  // Both years stay in this format, and with blanks inside the dates the only dash left is the one
  // between them.
  EXPECT_EQ(mkRowName(0x404, jd(2026, 3, 4), jd(2026, 4, 9), 0, today, iso),
            QStringLiteral("2026 03 04 - 2026 04 09"));
  // A four-digit year at the end goes with its separator.
  const QLocale british(QLocale::English, QLocale::UnitedKingdom);
  EXPECT_EQ(mkRowName(0x404, jd(2026, 3, 4), jd(2026, 4, 9), 0, today, british),
            QStringLiteral("04/03 - 09/04/2026"));
}

// Each part is code-from-to-mode in decimal, 1025 being 0x401. Zero stands for a standard bound,
// so an unedited range carries no fixed day and follows the current date when it is loaded later.
TEST(DateRanges, StoredTextRoundTripsAndWritesStandardBoundsAsZero) {
  const QDate today(2026, 3, 18);
  const dateRangeFilter standard = standardFor(today);
  EXPECT_EQ(serializeDateRanges(standard, standard),
            QStringLiteral("1025-0-0-0;1026-0-0-0;1027-0-0-0;1028-0-0-0;1029-0-0-0;1030-0-0-0"));

  dateRangeFilter edited = standard;
  edited.set(0x402, jd(2026, 2, 1), jd(2026, 2, 3), 0);
  edited.set(0x406, 0, jd(2020, 1, 1), 0);
  edited.set(0x404, 10, today.toJulianDay(), 1);
  const QString text = serializeDateRanges(edited, standard);
  // Reading has to start from the standard ranges, because set() keeps the old bound where the
  // text holds 0, as for the start of 0x406 here.
  dateRangeFilter read = standard;
  for (const dateRangeSetting& s : parseDateRanges(text, today)) read.set(s.code, s.from, s.to, s.mode);
  EXPECT_EQ(read, edited);
}

TEST(DateRanges, StoredTextSkipsMalformedParts) {
  const QDate today(2026, 3, 18);
  // Only 1027-5-6, 1030-0-77 and 1026-3-4-0 yield settings, in text order. The all-zero part asks
  // for no change, and 1031 is dropped, not clamped to 1030 as set() would do.
  const QList<dateRangeSetting> parsed = parseDateRanges(
      QStringLiteral(";1027-0-0-0;1027-5-6;1028-1-2-0-9;x;1029-a-b-0;1031-5-6-0;1030-0-77;1026-3-4-0"),
      today);
  ASSERT_EQ(parsed.size(), 3);
  EXPECT_EQ(parsed[0].code, 1027u);  // three fields: explicit bounds, mode 0
  EXPECT_EQ(parsed[0].from, 5);
  EXPECT_EQ(parsed[0].mode, 0);
  EXPECT_EQ(parsed[1].code, 1030u);
  EXPECT_EQ(parsed[1].to, 77);
  EXPECT_EQ(parsed[2].code, 1026u);
}

}  // namespace

// Two ranges are the same only when bounds and mode all agree.
TEST(DateRanges, EntriesAreEqualOnlyWhenEveryFieldIs) {
  const dateRangeEntry base{2460000, 2460010, 0};
  EXPECT_TRUE(base == (dateRangeEntry{2460000, 2460010, 0}));
  EXPECT_FALSE(base != (dateRangeEntry{2460000, 2460010, 0}));
  // The first three differ from the base in one field each, so a comparison that skipped a field
  // would fail here; both operators are tested, as they must stay opposites.
  for (const dateRangeEntry& other : {dateRangeEntry{2460001, 2460010, 0}, dateRangeEntry{2460000, 2460011, 0},
                                      dateRangeEntry{2460000, 2460010, 1}, dateRangeEntry{7, 2460010, 1}}) {
    SCOPED_TRACE(testing::Message() << other.from << " " << other.to << " " << other.mode);
    EXPECT_FALSE(base == other);
    EXPECT_TRUE(base != other);
  }
}

// An index outside the six ranges contains no day.
TEST(DateRanges, IndexOutsideTheRangesContainsNothing) {
  dateRangeFilter r;
  initStandardDataRanges(r, QLocale(QLocale::German, QLocale::Germany), QDate(2026, 3, 18));
  const qint64 t = QDate(2026, 3, 18).toJulianDay();
  for (int i : {-1, 6, 7})
    for (qint64 day : {qint64(1), t - 1, t, t + 1}) EXPECT_FALSE(r.contains(i, day)) << i << " " << day;
  // Day 1 does lie in the last range, so the refusals above come from the index and not from the
  // day.
  EXPECT_TRUE(r.contains(5, 1));
  // The last range reaches back without limit whatever start it holds, and
  // the first one forward whatever end it holds.
  r.ranges[5].from = int(t - 10);
  r.ranges[0].to = int(t);
  EXPECT_TRUE(r.contains(5, 1));
  EXPECT_TRUE(r.contains(0, t + 5));
}
