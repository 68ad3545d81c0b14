#include "xmp/xmp_dates.h"

#include <gtest/gtest.h>

#include "tests/support/qt_gtest_printers.h"

namespace {

TEST(XmpDates, TextRoundTripsAndPartialDates) {
  struct row_t {
    const char* text;
    const char* written;  // as xmpDateToText gives it back
  };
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
  ASSERT_TRUE(xmpDateFromText("2024-03-05T11:00:00.5Z", utc));
  EXPECT_EQ(xmpDateCompare(d, utc), 0);
  XmpDateTime later{};
  ASSERT_TRUE(xmpDateFromText("2024-03-05T11:00:01Z", later));
  EXPECT_LT(xmpDateCompare(d, later), 0);
  EXPECT_GT(xmpDateCompare(later, d), 0);
  EXPECT_EQ(xmpDateToText(xmpDateFromQDateTime(QDateTime())), "0000");
}

}  // namespace
