// The program installed by "cmake --install" into a prefix of its own: the
// desktop's entry and the icon go where desktops look for them, and the
// program started from the prefix finds its tips document and its icon.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/support/program_run.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_installed_program_run_test {

using kmo::test::ProgramRun;

constexpr int kStartMs = 120000;

TEST(InstalledProgramRun, FindsItsTipsDocumentAndIconInItsPrefix) {
  QTemporaryDir prefix;
  ASSERT_TRUE(prefix.isValid());
  QProcess install;
  install.setProcessChannelMode(QProcess::MergedChannels);
  install.start(QStringLiteral(KMO_CMAKE_COMMAND), {QStringLiteral("--install"), QStringLiteral(KMO_BUILD_DIR),
                                                     QStringLiteral("--prefix"), prefix.path()});
  ASSERT_TRUE(install.waitForFinished(600000));
  ASSERT_EQ(install.exitCode(), 0) << install.readAll().constData();
  const QDir root(prefix.path());
  for (const char* file : {"bin/kelmora", "share/kelmora/Kelmora-UsageTips.pdf", "share/applications/kelmora.desktop",
                           "share/icons/hicolor/scalable/apps/kelmora.svg"}) {
    SCOPED_TRACE(file);
    EXPECT_TRUE(QFileInfo(root.filePath(QString::fromLatin1(file))).isFile());
  }

  ProgramRun run;
  run.setProgram(root.filePath(QStringLiteral("bin/kelmora")));
  ASSERT_TRUE(run.start());
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  const QString icon = QFileInfo(root.filePath(QStringLiteral("share/icons/hicolor/scalable/apps/kelmora.svg")))
                           .canonicalFilePath();
  EXPECT_TRUE(run.logContains(QStringLiteral("Program icon: \"%1\"").arg(icon)))
      << qPrintable(run.logLines().join(QLatin1Char('\n')));
  EXPECT_TRUE(run.mainWindowHasIcon());
  EXPECT_FALSE(run.logContains(QStringLiteral("Tips file not readable")));
  // The built-in camera profile rows without files: one line a start.
  EXPECT_EQ(run.logCount(QStringLiteral("Built-in camera profile rows passed over, no profile file: 39")), 1);
  EXPECT_EQ(run.logCount(QStringLiteral("Unable to read profile")), 0);
  ASSERT_TRUE(run.closePolitely()) << qPrintable(run.output());
}

}  // namespace program_run_installed_program_run_test
