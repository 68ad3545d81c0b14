#pragma once
// Helpers for tests of the preferences: an emptied settings store and a
// capture of the debug lines logged while a block runs (log_capture.h).
#include <QSettings>
#include <QString>
#include <QStringList>

#include "tests/support/log_capture.h"
#include "vocab/kmo_settings.h"

inline void clearSettingsStore() {
  KMO_Settings s;
  s.clear();
  s.sync();
}
