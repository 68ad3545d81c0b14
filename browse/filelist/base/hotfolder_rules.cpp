#include "browse/filelist/base/hotfolder_rules.h"

#include <QDir>

#include <algorithm>

#include "browse/filelist/base/hotfolder_params.h"

namespace {

// The least scan interval, and its cap without a forced period.
constexpr qint64 kLeastIntervalMs = 100;
constexpr qint64 kDefaultCapMs = 2000;
// How long a new file must stay unchanged without a forced period.
constexpr qint64 kDefaultSettleMs = 300;

}  // namespace

int hotfolderFlags(int joinRawAndJpeg, int joinFilesMode, int checkMetadata, int sortOrder) {
  int flags = 0;
  if (joinRawAndJpeg > 0) {
    flags |= HF_PAIR_RAW_JPEG;
    if (joinFilesMode == 1) flags |= HF_WAIT_FOR_RAW;
    if (joinFilesMode == 2) flags |= HF_WAIT_FOR_PAIR;
  }
  if (checkMetadata > 0) flags |= HF_CHECK_FILES;
  if (sortOrder == 1) flags |= HF_ORDER_BY_TIME;
  return flags;
}

int hotfolderRefreshPeriodMs(int forcedRefresh, float periodSeconds) {
  if (forcedRefresh <= 0) return 0;
  const float ms = periodSeconds * 1000.0f;
  // A period that does not fit an int (or is not a number) means none.
  if (!(ms > 0.0f) || ms >= 2147483520.0f) return 0;
  return int(ms);
}

qint64 hotfolderSettleMs(int refreshPeriodMs) {
  return refreshPeriodMs > 0 ? refreshPeriodMs / 2 : kDefaultSettleMs;
}

qint64 hotfolderMinIntervalMs(quint64 initialListingMs, int refreshPeriodMs) {
  const qint64 cap = refreshPeriodMs > 0 ? 2 * qint64(refreshPeriodMs) : kDefaultCapMs;
  const qint64 took = initialListingMs > quint64(cap) ? cap : qint64(initialListingMs);
  return std::max(kLeastIntervalMs, took);
}

bool hotfolderScanDue(quint64 sinceLastScanMs, qint64 minIntervalMs, int changeCount, int refreshPeriodMs) {
  if (sinceLastScanMs < quint64(std::max<qint64>(minIntervalMs, 0))) return false;
  if (changeCount != 0) return true;
  return refreshPeriodMs > 0 && sinceLastScanMs > quint64(refreshPeriodMs);
}

QString hotfolderCaptionText(const QString& currentFolder, const QString& openedFolder, bool hotfolderOn) {
  const QString folder = QDir::toNativeSeparators(currentFolder.isEmpty() ? openedFolder : currentFolder);
  if (hotfolderOn && !folder.isEmpty()) return QStringLiteral("Hotfolder: %1").arg(folder);
  return folder;
}
