/*
 * Checks that a capture time in Unix seconds gives the system's short local date text and the
 * Julian day of the local date.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>

#include "exif/exif_display_table.h"
#include "metadata/capture_date_text.h"

TEST(CaptureDateText, LocalDateTextAndJulianDay) {
  const QDateTime local(QDate(2024, 3, 9), QTime(23, 30, 5), Qt::LocalTime);
  ExifDisplayTable display;
  setCaptureDateText(display, quint32(local.toSecsSinceEpoch()));
  EXPECT_EQ(display.extraText, QLocale::system().toString(local, QLocale::ShortFormat));
  EXPECT_EQ(display.extraValue, qint32(QDate(2024, 3, 9).toJulianDay()));
}
