#include "vocab/qt_calendars.h"

#include <QDateTime>
#include <QLocale>

void prepareQtCalendars() {
  // One formatting through the locale builds the calendars; the static
  // makes later calls free and is itself set up under the compiler's lock.
  static const bool prepared = !QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat).isNull();
  (void)prepared;
}
