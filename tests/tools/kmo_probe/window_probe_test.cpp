// kmo_probe window run as a program under Xvfb on an empty settings store:
// the main window as the program builds it, with its title, its seven side
// panels in their dock areas and every connection by name made.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The probe's report; empty when it failed.
QString runWindow(const QString& shot) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  process.setProcessEnvironment(env);
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(QStringLiteral("xvfb-run"),
                {"-a", "-s", "-screen 0 1920x1080x24", QStringLiteral(KMO_PROBE_PATH), "window", "--out", shot});
  if (!process.waitForFinished(240000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    return QString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(WindowProbe, MainWindowShowsItsPanelsInTheirAreas) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString shot = dir.filePath("window.png");
  const QString report = runWindow(shot);
  ASSERT_FALSE(report.isEmpty());
  const QStringList lines = report.split(QLatin1Char('\n'));
  for (const char* line :
       {"title Kelmora", "panel Window_Histogram right", "panel Window_Stats right", "panel Window_XMP right",
        "panel Window_SortFilter right", "panel Window_Folders left", "panel Window_EXIF left",
        "panel Window_Filmstrip bottom"}) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(lines.contains(QLatin1String(line)));
  }
  const QImage image(shot);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(1600, 1000));
}

}  // namespace
