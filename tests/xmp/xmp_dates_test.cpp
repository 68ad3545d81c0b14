/*
 * Checks the conversions between XMP date text, the XmpDateTime record and QDateTime, and the
 * ordering of two records. Many rows parse a text and write the record back, so the written form
 * shows which parts were kept, dropped or normalised. The ordering rows parse both sides first and
 * compare records with different offsets and precision.
 */
#include "xmp/xmp_dates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/qt_gtest_printers.h"

namespace {

TEST(XmpDates, TextRoundTripsAndPartialDates) {
  struct row_t {
    const char* text;
    const char* written;  // as xmpDateToText gives it back
  };
  // The written form drops trailing zeros of a fraction, so .250 comes back as .25, and a year or
  // a month alone is not filled up to a full date.
  const row_t rows[] = {
      {"2024-03-05T10:20:30+02:00", "2024-03-05T10:20:30+02:00"},
      {"2024-03-05T10:20:30.250Z", "2024-03-05T10:20:30.25Z"},
      {"2024-03-05T10:20-05:30", "2024-03-05T10:20-05:30"},
      {"2024-03-05", "2024-03-05"},
      {"2024-03", "2024-03"},
      {"2024", "2024"},
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.text);
    XmpDateTime d{};
    ASSERT_TRUE(xmpDateFromText(QString::fromLatin1(r.text), d));
    EXPECT_EQ(xmpDateToText(d), QString::fromLatin1(r.written));
  }
}

TEST(XmpDates, MalformedTextsLeaveTheRecordAlone) {
  for (const char* text : {"", "2024:03:05T10:20:30", "2024-13-01", "2024-03-05T25:00", "2024-03-05T10:20:30+24:00",
                           "20240305", "2024-03-05 10:20", "yesterday"}) {
    SCOPED_TRACE(text);
    XmpDateTime d{};
    // No text above holds this year, so a parser that cleared or partly filled the record before
    // refusing would be noticed.
    d.year = 1999;
    EXPECT_FALSE(xmpDateFromText(QString::fromLatin1(text), d));
    EXPECT_EQ(d.year, 1999);
  }
}

TEST(XmpDates, QDateTimeConversionAndComparisonKeepTheOffset) {
  const QDateTime berlin(QDate(2024, 3, 5), QTime(12, 0, 0, 500), Qt::OffsetFromUTC, 3600);
  const XmpDateTime d = xmpDateFromQDateTime(berlin);
  EXPECT_EQ(xmpDateToText(d), "2024-03-05T12:00:00.5+01:00");
  XmpDateTime utc{};
  // The same instant as d: 12:00:00.5 at one hour ahead is 11:00:00.5 in UTC.
  ASSERT_TRUE(xmpDateFromText("2024-03-05T11:00:00.5Z", utc));
  EXPECT_EQ(xmpDateCompare(d, utc), 0);
  XmpDateTime later{};
  ASSERT_TRUE(xmpDateFromText("2024-03-05T11:00:01Z", later));
  EXPECT_LT(xmpDateCompare(d, later), 0);
  EXPECT_GT(xmpDateCompare(later, d), 0);
  // An invalid QDateTime is not refused; it gives a record that is written as year 0000.
  EXPECT_EQ(xmpDateToText(xmpDateFromQDateTime(QDateTime())), "0000");
}

// Every field at the ends of its range, fractions, separators and offsets:
// the text written back, or "" for a text that must be refused.
TEST(XmpDates, FieldLimitsFractionsAndOffsets) {
  struct row_t {
    const char* text;
    const char* written;
  };
  // A zero month or day counts as not given, so 2024-00 is written as 2024, but a day after a zero
  // month is refused. A second of 60 is refused too. Midnight in UTC is written as the date alone,
  // while midnight with an offset keeps its time. A fraction is written with at most nine digits.
  const row_t rows[] = {
      {"2024-12-31T23:59:59Z", "2024-12-31T23:59:59Z"},
      {"2024-00", "2024"},
      {"2024-01-00", "2024-01"},
      {"2024-00-05", ""},
      {"2024-12-32", ""},
      {"2024-12-31T24:00", ""},
      {"2024-12-31T23:60", ""},
      {"2024-12-31T23:59:60", ""},
      {"2024-01-02T03:04:05+23:59", "2024-01-02T03:04:05+23:59"},
      {"2024-01-02T03:04:05+23:60", ""},
      {"2024-01-02T03:04:05+00:00", "2024-01-02T03:04:05Z"},
      {"2024-01-02T03:04:05-00:00", "2024-01-02T03:04:05Z"},
      {"2024-01-02T03:04:05-01:30", "2024-01-02T03:04:05-01:30"},
      {"2024-01-02T03:04:05", "2024-01-02T03:04:05Z"},
      {"2024-01-02T00:00", "2024-01-02"},
      {"2024-01-02T00:00+01:00", "2024-01-02T00:00+01:00"},
      {"2024-01-02T03:04:00,5Z", "2024-01-02T03:04:00.5Z"},
      {"2024-01-02T03:04:05.000000001Z", "2024-01-02T03:04:05.000000001Z"},
      {"2024-01-02T03:04:05.1234567891Z", "2024-01-02T03:04:05.123456789Z"},
      {"2024-01-02T03:04:05.0Z", "2024-01-02T03:04:05Z"},
      {"  2024-01-02 ", "2024-01-02"},
      {"0005-01-02", "0005-01-02"},
      {"2024-1-02", ""},
      {"2024-01-02T03", ""},
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.text);
    XmpDateTime d{};
    const bool parsed = xmpDateFromText(QString::fromLatin1(r.text), d);
    EXPECT_EQ(parsed, *r.written != '\0');
    if (parsed) EXPECT_EQ(xmpDateToText(d), QString::fromLatin1(r.written));
  }
  XmpDateTime d{};
  ASSERT_TRUE(xmpDateFromText(QStringLiteral("2024-01-02T03:04:05.25-07:45"), d));
  // The fraction .25 is held as 250000000 nanoseconds, and -07:45 as sign -1 with a positive hour
  // 7 and minute 45.
  EXPECT_EQ(std::vector<int>({d.year, d.month, d.day, d.hour, d.minute, d.second, d.nanoSecond, d.tzSign, d.tzHour,
                              d.tzMinute}),
            std::vector<int>({2024, 1, 2, 3, 4, 5, 250000000, -1, 7, 45}));
}

TEST(XmpDates, ConversionAndOrderingCases) {
  // The offset is given in seconds, -12600, and must come out as -03:30; the 3 milliseconds must
  // be written .003, not .3.
  const QDateTime west(QDate(2023, 12, 31), QTime(20, 15, 7, 3), Qt::OffsetFromUTC, -(3 * 3600 + 30 * 60));
  const XmpDateTime d = xmpDateFromQDateTime(west);
  EXPECT_EQ(xmpDateToText(d), "2023-12-31T20:15:07.003-03:30");
  const XmpDateTime utc = xmpDateFromQDateTime(QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC));
  EXPECT_EQ(utc.tzSign, 0);
  EXPECT_EQ(xmpDateToText(utc), "2024-01-01");

  // A lambda that returns a value cannot use ASSERT_TRUE, so a text that does not parse is
  // reported and the comparison still runs.
  auto at = [](const char* text) {
    XmpDateTime v{};
    EXPECT_TRUE(xmpDateFromText(QString::fromLatin1(text), v)) << text;
    return v;
  };
  // Offsets are applied before comparing: 23:00 at -02:00 on 31 December is 01:00 UTC on 1
  // January, later than 00:30Z. A missing month or day counts as 1, so 2024 equals 2024-01-01.
  struct row_t {
    const char* left;
    const char* right;
    int order;
  } rows[] = {
      {"2024-01-01T10:00:00+02:00", "2024-01-01T08:00:00Z", 0},
      {"2024-01-01T10:00:00+02:00", "2024-01-01T08:00:01Z", -1},
      {"2024-01-01T08:00:00.2Z", "2024-01-01T08:00:00.1Z", 1},
      {"2024-01-01T08:00:00.1Z", "2024-01-01T08:00:00.1Z", 0},
      {"2024", "2024-01-01", 0},
      {"2024-02", "2024-01-31", 1},
      {"2024-02-30", "2024-02-29", 1},  // no such day: compared as written
      {"2024-02-29", "2024-02-30", -1},
      {"2023-12-31T23:00:00-02:00", "2024-01-01T00:30:00Z", 1},
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(std::string(r.left) + " vs " + r.right);
    EXPECT_EQ(xmpDateCompare(at(r.left), at(r.right)), r.order);
    EXPECT_EQ(xmpDateCompare(at(r.right), at(r.left)), -r.order);
  }
  // The result depends on the machine's clock, so just lower bounds can be checked.
  const XmpDateTime now = xmpCurrentDateTime();
  EXPECT_GE(now.year, 2024);
  EXPECT_GE(now.month, 1);
}

}  // namespace
