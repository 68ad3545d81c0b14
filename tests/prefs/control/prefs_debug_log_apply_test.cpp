// The debug-log preferences applied to the process's logger with a real log
// file: switching the file off deletes it, switching it on opens it again.
#include <gtest/gtest.h>
#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "prefs/base/apply_view_blocks.h"
#include "prefs/control/window_apply_view_ports.h"
#include "tests/prefs/recording_view_ports.h"
#include "vocab/pref_keys.h"
#include "window/kmo_logger.h"

namespace {

KMO_Prefs logPrefs(int useFile) {
  KMO_Prefs p;
  p.ints[pref_key::DebugLog] = 1;
  p.ints[pref_key::DebugLogUseFile] = useFile;
  return p;
}

// Waits for the writer thread to act on the requests queued so far.
bool waitFor(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > 60000) return false;
    QThread::msleep(10);
  }
  return true;
}

bool fileHas(const QString& path, const QString& text) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) && QString::fromUtf8(f.readAll()).contains(text);
}

TEST(PrefsDebugLogApply, FileOffDeletesTheLogAndOnOpensItAgain) {
  KMO_Logger::joinThread();
  const qint32 savedMode = KMO_Logger::mode;
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/KMO_DebugLog.txt");
  qInstallMessageHandler(&KMO_Logger::myloggerfunction);
  logger_set_mode(1);
  KMO_Logger::startThread();
  KMO_LoggerApplyPort log(path);
  RecordingViewPorts menus;

  // Every line reaches the file at once, so the test can watch it.
  logger_set_sync_write(true);
  logger_open_file(path, false);
  qDebug() << "first session line";
  ASSERT_TRUE(waitFor([&] { return fileHas(path, "first session line"); }));

  applyDebugLogPrefs(logPrefs(1), logPrefs(0), log, menus);
  EXPECT_TRUE(waitFor([&] { return !QFile::exists(path); }));

  qDebug() << "kept in memory only";
  applyDebugLogPrefs(logPrefs(0), logPrefs(1), log, menus);
  qDebug() << "after reopening";
  EXPECT_TRUE(waitFor([&] { return fileHas(path, "after reopening"); }));
  // Opened again without the lines kept in memory.
  EXPECT_FALSE(fileHas(path, "kept in memory only"));
  EXPECT_FALSE(fileHas(path, "first session line"));

  qInstallMessageHandler(nullptr);
  logger_set_sync_write(false);
  KMO_Logger::joinThread();
  KMO_Logger::mode = savedMode;
}

}  // namespace
