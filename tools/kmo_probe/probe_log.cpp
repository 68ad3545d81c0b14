/*
 * Keeps message texts in one list in memory, guarded by one mutex that the handler and the queries
 * all take.
 */
#include "tools/kmo_probe/probe_log.h"

#include <QMutex>

namespace kmo_probe {

namespace {

// Created on first use, so a message logged during static initialisation still finds a list.
QStringList& lines() {
  static QStringList kept;
  return kept;
}
QMutex& linesMutex() {
  static QMutex m;
  return m;
}

}  // namespace

void keepProbeLog(QtMsgType, const QMessageLogContext&, const QString& text) {
  QMutexLocker lock(&linesMutex());
  lines() << text;
}

QStringList probeLogLines() {
  QMutexLocker lock(&linesMutex());
  return lines();
}

int countProbeLog(const QString& text) {
  // Nothing may be logged under this lock: the handler would wait for the same non-recursive
  // mutex.
  QMutexLocker lock(&linesMutex());
  int n = 0;
  for (const QString& line : lines()) n += line.contains(text) ? 1 : 0;
  return n;
}

QString firstProbeLog(const QString& text) {
  QMutexLocker lock(&linesMutex());
  for (const QString& line : lines())
    if (line.contains(text)) return line;
  return {};
}

}  // namespace kmo_probe
