#pragma once
// Collects every message logged, from any thread, while it lives.
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class LogCapture {
 public:
  LogCapture() {
    QMutexLocker lock(&mutex());
    store().clear();
    previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& msg) {
      QMutexLocker lock(&mutex());
      store() << msg;
    });
  }
  ~LogCapture() { qInstallMessageHandler(previous_); }

  // A copy of the lines so far.
  static QStringList lines() {
    QMutexLocker lock(&mutex());
    return store();
  }
  // Whether a line so far contains the text.
  static bool contains(const QString& text) {
    QMutexLocker lock(&mutex());
    for (const QString& line : store())
      if (line.contains(text)) return true;
    return false;
  }
  // How many lines so far contain the text.
  static int count(const QString& text) {
    QMutexLocker lock(&mutex());
    int n = 0;
    for (const QString& line : store()) n += line.contains(text) ? 1 : 0;
    return n;
  }
  // Whether a line holding `later` follows the first line holding `first`.
  static bool containsAfter(const QString& first, const QString& later) {
    QMutexLocker lock(&mutex());
    const QStringList& l = store();
    int i = 0;
    while (i < l.size() && !l.at(i).contains(first)) ++i;
    for (++i; i < l.size(); ++i)
      if (l.at(i).contains(later)) return true;
    return false;
  }
  static void clear() {
    QMutexLocker lock(&mutex());
    store().clear();
  }

 private:
  static QStringList& store() {
    static QStringList l;
    return l;
  }
  static QMutex& mutex() {
    static QMutex m;
    return m;
  }
  QtMessageHandler previous_;
};
