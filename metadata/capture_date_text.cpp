/*
 * Converts the capture second to local time once, so that the date text and the Julian day
 * describe the same day.
 */
#include "metadata/capture_date_text.h"

#include <QDateTime>
#include <QLocale>

#include "exif/exif_display_table.h"

void setCaptureDateText(ExifDisplayTable& display, quint32 captureTime) {
  const QDateTime local = QDateTime::fromSecsSinceEpoch(qint64(captureTime), Qt::LocalTime);
  display.extraText = QLocale::system().toString(local, QLocale::ShortFormat);
  display.extraValue = qint32(local.date().toJulianDay());
}
