/*
 * Keeps a compact history of closes, one 32-bit number per day with the Julian day above the low
 * ten bits and that day's count in them. recordClose reads the stored list through storedList,
 * lets historyAfterClose prune and update it, and writes it back; summary unpacks the same numbers
 * into totals.
 */
#include "window/run_statistics.h"

#include <QDate>

#include <limits>

namespace run_stats {

namespace {

const QString histKey = QStringLiteral("RunStatHist");
const QString countKey = QStringLiteral("SuccessfulRunCount");

// Day 2460000 becomes 2519040000, which still fits 32 bits; the day must stay below 4194304 (2 to
// the power of 22).
quint32 shiftedDay(qint64 julianDay) { return static_cast<quint32>(julianDay) << dayShift; }

}  // namespace

QVariantList storedList(const QVariant& value) {
  if (value.type() == QVariant::List) return value.toList();
  QVariantList out;
  // A one-entry list comes back from a text store as a plain text.
  for (const QString& item : value.toStringList()) out.append(item);
  return out;
}

namespace {

}  // namespace

qint64 today() { return QDate::currentDate().toJulianDay(); }

QList<quint32> historyAfterClose(const QVariantList& stored, qint64 julianDay) {
  const quint32 t = shiftedDay(julianDay);
  // Today and the 31 days before it remain: for day 2460000, entries from 2459969 on are kept.
  // Text that is no number converts to 0 and is dropped here too.
  const quint32 oldest = t - 31u * (countMask + 1);
  QList<quint32> out;
  bool todayFound = false;
  for (const QVariant& item : stored) {
    const quint32 v = item.toUInt();
    if (v < oldest) continue;
    if ((v & ~countMask) == t) {
      if (todayFound) continue;
      todayFound = true;
      const quint32 count = v & countMask;
      // The count stops at 1023, as one more would carry into the day bits.
      out.append(t | (count == countMask ? countMask : count + 1));
      continue;
    }
    out.append(v);
  }
  if (!todayFound) out.append(t | 1u);
  return out;
}

void recordClose(QSettings& store, qint64 julianDay) {
  QVariantList list;
  for (quint32 v : historyAfterClose(storedList(store.value(histKey)), julianDay)) list.append(QVariant(v));
  store.setValue(histKey, list);
  const qint32 runs = store.value(countKey, 0).toInt();
  // Holds at the largest value, since signed overflow is undefined.
  store.setValue(countKey, runs < std::numeric_limits<qint32>::max() ? runs + 1 : runs);
  store.setValue(QStringLiteral("LastRunVersion"), versionCode);
  store.setValue(QStringLiteral("LastRunWasClosed"), versionCode);
  store.sync();
}

QHash<QString, qint32> summary(const QVariantList& stored, qint32 total, qint64 julianDay) {
  const quint32 d = static_cast<quint32>(julianDay);
  qint32 day = 0, week = 0, month = 0;
  for (const QVariant& item : stored) {
    const quint32 v = item.toUInt();
    const quint32 when = v >> dayShift;
    const qint32 count = static_cast<qint32>(v & countMask);
    if (when == d) day += count;
    // For day 2460000 this takes 2459994 to 2460000, seven days with today included.
    if (when > d - 7) week += count;
    if (when > d - 30) month += count;
  }
  return {{QStringLiteral("d"), day}, {QStringLiteral("w"), week}, {QStringLiteral("m"), month},
          {QStringLiteral("t"), total}};
}

}  // namespace run_stats
