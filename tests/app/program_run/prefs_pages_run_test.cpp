// The preferences dialog in the running program: opened with its key and
// accepted with OK, it stores the values its pages show, bounded as they
// show them, and keeps a custom program name that is switched off.
#include <gtest/gtest.h>

#include "tests/support/program_run.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_prefs_pages_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;

TEST(PrefsPagesRun, OKStoresWhatThePerformanceAndEditorPagesShow) {
  ProgramRun run;
  // No start-up questions: the program checks are done.
  run.setPref(pref_key::ExtProgCheckStart, 0);
  run.setPref(pref_key::ProgramsSearchDate, 2460000);
  run.setPref(pref_key::GlobalFoldersCheckStart, 0);
  run.setPref(pref_key::MaxJPEGMpix, 802);
  run.setPref(pref_key::MaxRAWMpix, 2);
  run.setPref(pref_key::ThumbnailDatabaseThumbSize, 0);
  run.setPref(pref_key::ThumbnailDatabaseThumbCompression, 0);
  run.setPref(QStringLiteral("ExternalProg2"), QStringLiteral("/usr/bin/true"));
  run.setPref(pref_key::ExternalProgCustomLabelEnabled2, 0);
  run.setPref(QStringLiteral("ExternalProgCustomLabelString2"), QStringLiteral("Kept name"));
  ASSERT_TRUE(run.start());
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());

  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+comma"), run.mainWindowId()));
  const unsigned long dialog = run.waitForWindow(QStringLiteral("Kelmora Preferences"), 30000);
  ASSERT_NE(dialog, 0u) << qPrintable(run.logLines().join(QLatin1Char('\n')));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("Return"), dialog));
  ASSERT_TRUE(run.closePolitely()) << qPrintable(run.output());

  const QString group = QStringLiteral("Prefs");
  EXPECT_EQ(run.setting(group, pref_key::MaxJPEGMpix).toInt(), 800);
  EXPECT_EQ(run.setting(group, pref_key::MaxRAWMpix).toInt(), 4);
  EXPECT_EQ(run.setting(group, pref_key::ThumbnailDatabaseThumbCompression).toInt(), 1);
  EXPECT_EQ(run.setting(group, QStringLiteral("ExternalProg2")).toString(), "/usr/bin/true");
  EXPECT_EQ(run.setting(group, QStringLiteral("ExternalProgCustomLabelString2")).toString(), "Kept name");
}

}  // namespace
}  // namespace program_run_prefs_pages_run_test
