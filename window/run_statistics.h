#pragma once
// Counts of normal closes: per day over the last 32 days ("RunStatHist"), in
// total ("SuccessfulRunCount"), and the last run's version and close mark, in
// the top level of the settings store.
#include <QHash>
#include <QList>
#include <QSettings>
#include <QString>
#include <QVariantList>

namespace run_stats {

constexpr qint32 versionCode = 2097297;  // 0x200091
constexpr quint32 dayShift = 10;
constexpr quint32 countMask = 1023;

// A stored list value as a list, whatever form the store gave it back in.
QVariantList storedList(const QVariant& value);

// Today's local calendar date as a Julian day number.
qint64 today();

// The history after one more normal close on `julianDay`.
QList<quint32> historyAfterClose(const QVariantList& stored, qint64 julianDay);

// Records a normal close in `store` (opened at its top level).
void recordClose(QSettings& store, qint64 julianDay);

// "d", "w", "m" and "t": closes today, in the last 7 and 30 days, and in all.
QHash<QString, qint32> summary(const QVariantList& stored, qint32 total, qint64 julianDay);

}  // namespace run_stats
