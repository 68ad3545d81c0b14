// The README's account of what differs from a first look, read against the
// program: each command its table names has the default key the table
// gives, every command whose usual key a Linux desktop keeps is in it, and
// the settings key that enables the benchmark mode is named with the run's
// key.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <cstring>

#include "shortcuts/base/menu_action_defaults.h"

namespace {

const menuActionDefaults_t* rowOf(const QString& id) {
  for (int i = 0; i < actionTableSize; ++i)
    if (id == QLatin1String(menuActionDefaults[i].actionId)) return &menuActionDefaults[i];
  return nullptr;
}

QString firstKey(const menuActionDefaults_t& row) {
  return row.defaultKeys[0] ? QString::fromLatin1(row.defaultKeys[0]) : QString();
}

QString readme() {
  QFile file(QStringLiteral(KMO_README_PATH));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

TEST(ReadmeKeys, TheTableOfKeysTheDesktopsKeepMatchesTheActionTable) {
  const QString text = readme();
  ASSERT_FALSE(text.isEmpty()) << KMO_README_PATH;
  // Rows "| Command (`Id`) | default key | usual key | kept for |".
  static const QRegularExpression rowPattern(
      QStringLiteral("^\\| [^|]*\\(`(\\w+)`\\) \\| ([^|]+) \\| ([^|]+) \\| [^|]+ \\|$"),
      QRegularExpression::MultilineOption);
  QStringList named;
  for (auto it = rowPattern.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const QString id = m.captured(1);
    SCOPED_TRACE(id.toStdString());
    named << id;
    const menuActionDefaults_t* row = rowOf(id);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(firstKey(*row), m.captured(2).trimmed());
    EXPECT_NE(firstKey(*row), m.captured(3).trimmed());
  }
  EXPECT_EQ(named, (QStringList{"Prev2File", "Next2File", "Prev3File", "Next3File", "RefreshFile",
                                "RefreshFullFolderTree", "SaveFrame", "WindowFocusToFolders",
                                "WindowFocusToFilmstrip", "WindowReset"}));
}

TEST(ReadmeKeys, TheBenchmarkModeIsEnabledInTheSettingsFileAndRunByItsKey) {
  const QString text = readme();
  ASSERT_FALSE(text.isEmpty()) << KMO_README_PATH;
  EXPECT_TRUE(text.contains(QStringLiteral("`BenchmarkModeEnabled=1`")));
  EXPECT_TRUE(text.contains(QStringLiteral("`[Prefs]`")));
  const menuActionDefaults_t* run = rowOf(QStringLiteral("BenchmarkRun"));
  ASSERT_NE(run, nullptr);
  EXPECT_TRUE(text.contains(QStringLiteral("\"Run benchmark\" (%1)").arg(firstKey(*run))));
}
