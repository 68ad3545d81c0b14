// The main window's background update check on its timeline.
#include <QDateTime>

#include <algorithm>

#include "app/kmo_mainwindow.h"
#include "mainwindow/base/update_query.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_values.h"

namespace {

// Days between background checks for "UpdatesCheckFrequency" 1 to 5; 0
// checks only at start and 6 never.
constexpr quint32 kCheckIntervalDays[] = {0, 1, 3, 7, 15, 30};
constexpr int kNeverCheck = 6;
// The request slot of the background check.
constexpr int kBackgroundSlot = 0;
// The request slot of the check the user asked for.
constexpr int kManualSlot = 1;

}  // namespace

void KMO_MainWindow::runBgUpdateCheck() {
  if (initialised <= 0) return;
  const int frequency = std::min(prefClamped(prefs, "UpdatesCheckFrequency"), kNeverCheck);
  if (frequency == 0 || frequency == kNeverCheck) return;
  const quint32 last = KMO_Settings("LastUsed").value(QStringLiteral("lastUpdatesCheck"), 0u).toUInt();
  const quint32 now = quint32(QDateTime::currentSecsSinceEpoch());
  if (quint32(last + kCheckIntervalDays[frequency] * 86400u) < now) backgroundCheckUpdates();
}

void KMO_MainWindow::backgroundCheckUpdates() {
  // Without an allowed server address the query is empty and nothing is asked.
  const QUrl url = updateQuery(false);
  if (!url.isEmpty()) updates.doDownload(url, kBackgroundSlot);
}

void KMO_MainWindow::someDownloaded(QByteArray data, int kind) {
  if (kind == kBackgroundSlot)
    processBgUpdates(data);
  else if (kind == kManualSlot)
    emit ev_fgUpdatesDownloaded(data);
}
