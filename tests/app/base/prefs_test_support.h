#pragma once
// Helpers for tests of the preferences: an emptied settings store and a
// capture of the debug lines logged while a block runs.
#include <QSettings>
#include <QString>
#include <QStringList>

#include "app/base/kmo_settings.h"

inline void clearSettingsStore() {
  KMO_Settings s;
  s.clear();
  s.sync();
}

// Collects every message logged while it lives.
class LogCapture {
 public:
  LogCapture() {
    lines().clear();
    previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& msg) {
      lines() << msg;
    });
  }
  ~LogCapture() { qInstallMessageHandler(previous_); }
  static QStringList& lines() {
    static QStringList l;
    return l;
  }

 private:
  QtMessageHandler previous_;
};
