// Runs the built program with its own settings and data folders and reads the
// debug log it writes at start.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QString programPath() {
  return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../../app/kelmora"));
}

class ProgramStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QFile::exists(programPath())) GTEST_SKIP() << "program not built: " << programPath().toStdString();
    QDir().mkpath(root_.path() + QStringLiteral("/config/corvid-llc"));
    QDir().mkpath(folder());
  }
  QString folder() const { return root_.path() + QStringLiteral("/photos"); }
  QString missing() const { return root_.path() + QStringLiteral("/no-such-file.cr2"); }
  QString logPath() const { return root_.path() + QStringLiteral("/data/corvid-llc/Kelmora/KMO_DebugLog.txt"); }

  // Starts the program with these preferences and returns its log once the
  // line `until` is in it (or the wait gave up).
  QString runUntil(const QByteArray& prefs, const QString& until,
                   const QList<QPair<QString, QString>>& environment = {}) {
    QFile conf(root_.path() + QStringLiteral("/config/corvid-llc/Kelmora.conf"));
    conf.open(QIODevice::WriteOnly);
    conf.write("[Prefs]\nDebugLog=1\nDebugLogUseFile=2\nDebugLogFileSyncWrite=1\n" + prefs);
    conf.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root_.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root_.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const auto& [name, value] : environment) env.insert(name, value);
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(programPath(), {folder(), missing()});
    QString log;
    QElapsedTimer waited;
    waited.start();
    while (!log.contains(until) && waited.elapsed() < 120000 && program.state() != QProcess::NotRunning) {
      QThread::msleep(50);
      QFile f(logPath());
      if (f.open(QIODevice::ReadOnly)) log = QString::fromUtf8(f.readAll());
    }
    program.kill();
    program.waitForFinished();
    return log;
  }

  QTemporaryDir root_;
};

}  // namespace

TEST_F(ProgramStartTest, LogsGraphicsModeAndCommandLine) {
  // The start-up folder is set after the command line is read: wait for its
  // whole line, as a read can catch the log while the line is half written.
  const QString log = runUntil(QByteArray(), QStringLiteral("Set startup folder to \"%1\"\n").arg(folder()));
  EXPECT_TRUE(log.contains(QStringLiteral("] start/main: Legacy GL set to 1\n")));
  EXPECT_TRUE(log.contains(QStringLiteral("Pushed to folder list: \"%1\"").arg(folder())));
  EXPECT_TRUE(log.contains(QStringLiteral("Not file/folder, or marked as unreadable: \"%1\"").arg(missing())));
  EXPECT_TRUE(log.contains(QStringLiteral("Set startup folder to \"%1\"").arg(folder())));
  EXPECT_TRUE(log.startsWith(QLatin1Char('\n')));
  EXPECT_TRUE(log.section(QLatin1Char('\n'), 1, 1).endsWith(QStringLiteral(" === STARTED NEW SESSION ===")));
}

TEST_F(ProgramStartTest, CoreProfileWhenCompatibilityModeIsOff) {
  const QString log = runUntil("GPUCompatibilityMode3=0\n", QStringLiteral("Legacy GL set to 0\n"));
  EXPECT_TRUE(log.contains(QStringLiteral("] start/main: Legacy GL set to 0\n")));
}

// The interface scaling of the preferences is set before the application
// starts: a factor of its own (kept from 50 to 400 %), the desktop's
// scaling, or the environment's variables; any other choice clears them.
TEST_F(ProgramStartTest, TheInterfaceScalingIsSetBeforeTheApplicationStarts) {
  const struct {
    const char* name;
    QByteArray prefs;
    QList<QPair<QString, QString>> environment;
    const char* scaleFactor;    // QT_SCALE_FACTOR as the program saw it
    const char* screenFactors;  // QT_SCREEN_SCALE_FACTORS as the program saw it
    bool desktopScaling;        // AA_EnableHighDpiScaling
  } cases[] = {
      {"off: the environment's factors go", "", {{"QT_SCALE_FACTOR", "2"}, {"QT_SCREEN_SCALE_FACTORS", "3"}}, "", "",
       false},
      {"the environment's", "InterfaceScaleEnable=1\nInterfaceScaleMode=2\n", {{"QT_SCALE_FACTOR", "2"}}, "2", "",
       false},
      {"own factor", "InterfaceScaleEnable=1\nInterfaceScaleMode=1\nInterfaceScaleValue=150\n",
       {{"QT_SCALE_FACTOR", "2"}}, "", "1.50", false},
      {"own factor below the least", "InterfaceScaleEnable=1\nInterfaceScaleMode=1\nInterfaceScaleValue=20\n", {}, "",
       "0.50", false},
      {"own factor above the most", "InterfaceScaleEnable=1\nInterfaceScaleMode=1\nInterfaceScaleValue=900\n", {}, "",
       "4.00", false},
      {"own factor switched off", "InterfaceScaleEnable=0\nInterfaceScaleMode=1\nInterfaceScaleValue=150\n",
       {{"QT_SCREEN_SCALE_FACTORS", "3"}}, "", "", false},
      {"the desktop's", "InterfaceScaleEnable=1\nInterfaceScaleMode=0\n", {{"QT_SCREEN_SCALE_FACTORS", "3"}}, "", "",
       true},
      {"on without a mode", "InterfaceScaleEnable=1\n", {{"QT_SCALE_FACTOR", "2"}}, "", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(logPath());
    const QString log = runUntil(c.prefs, QStringLiteral("Main Window dpr:"), c.environment);
    const QString environment = QStringLiteral("QT_SCALE_FACTOR: \"%1\" QT_SCREEN_SCALE_FACTORS: \"%2\" ")
                                    .arg(QLatin1String(c.scaleFactor), QLatin1String(c.screenFactors));
    EXPECT_TRUE(log.contains(environment)) << environment.toStdString() << "\n" << log.toStdString();
    const QString flag = QStringLiteral("AA_EnableHighDpiScaling: %1 ")
                             .arg(c.desktopScaling ? QStringLiteral("true") : QStringLiteral("false"));
    EXPECT_TRUE(log.contains(flag)) << flag.toStdString();
  }
}
