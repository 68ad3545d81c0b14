#include "prefs/scripted_prefs_run.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

#include "vocab/kmo_prefs.h"

namespace {

// Names an edit file in the environment while it lives.
struct EditFile {
  explicit EditFile(const QString& path) { qputenv("KMO_PREFS_EDITS", path.toLocal8Bit()); }
  ~EditFile() { qunsetenv("KMO_PREFS_EDITS"); }
};

// Without an edit file named, or with one that cannot be read, the run is
// not scripted and the preferences stay as they are.
TEST(ScriptedPrefsRun, WithoutAReadableEditFileNothingChanges) {
  qunsetenv("KMO_PREFS_EDITS");
  KMO_Prefs prefs;
  const KMO_Prefs before = prefs;
  EXPECT_EQ(scriptedPreferencesRun(prefs), 0);
  EXPECT_EQ(prefs.ints, before.ints);

  QTemporaryDir folder;
  const EditFile missing(QDir(folder.path()).filePath(QStringLiteral("none.txt")));
  EXPECT_EQ(scriptedPreferencesRun(prefs), 0);
  EXPECT_EQ(prefs.ints, before.ints);
  EXPECT_EQ(prefs.strings, before.strings);
}

// Each line sets an integer, a float or a text by its kind letter; a text
// keeps its spaces, lines without a key or of another kind are passed over,
// and a later line for the same key wins.
TEST(ScriptedPrefsRun, EachLineSetsThePreferenceOfItsKind) {
  QTemporaryDir folder;
  const QString path = QDir(folder.path()).filePath(QStringLiteral("edits.txt"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
  QTextStream(&file) << "i WheelDelta 150\n"
                     << "f FocusPeakOpacity 0.25\n"
                     << "s StartupFolder /photos/with two  spaces\n"
                     << "i\n"
                     << "\n"
                     << "x BottomBarFont 2\n"
                     << "i BackgroundTone 40\n"
                     << "i BackgroundTone 90\n";
  file.close();
  const EditFile edits(path);
  KMO_Prefs prefs;
  const KMO_Prefs before = prefs;
  EXPECT_EQ(scriptedPreferencesRun(prefs), 1);
  EXPECT_EQ(prefs.ints.value(QStringLiteral("WheelDelta")), 150);
  EXPECT_FLOAT_EQ(prefs.floats.value(QStringLiteral("FocusPeakOpacity")), 0.25f);
  EXPECT_EQ(prefs.strings.value(QStringLiteral("StartupFolder")), QStringLiteral("/photos/with two  spaces"));
  EXPECT_EQ(prefs.ints.value(QStringLiteral("BackgroundTone")), 90);
  EXPECT_EQ(prefs.ints.value(QStringLiteral("BottomBarFont")), before.ints.value(QStringLiteral("BottomBarFont")));
  EXPECT_FALSE(prefs.ints.contains(QString()));
  EXPECT_EQ(prefs.ints.size(), before.ints.size());
  EXPECT_EQ(prefs.strings.size(), before.strings.size() + (before.strings.contains("StartupFolder") ? 0 : 1));

  // The file is read again at every run.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
  QTextStream(&file) << "i WheelDelta 300\n";
  file.close();
  EXPECT_EQ(scriptedPreferencesRun(prefs), 1);
  EXPECT_EQ(prefs.ints.value(QStringLiteral("WheelDelta")), 300);
}

// The file is outside input: a line whose key the program does not know
// writes nothing, in any map, and the lines around it still apply.
TEST(ScriptedPrefsRun, LinesWithUnknownKeysArePassedOver) {
  QTemporaryDir folder;
  const QString path = QDir(folder.path()).filePath(QStringLiteral("edits.txt"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
  QTextStream(&file) << "i NoSuchPreference 5\n"
                     << "f wheeldelta 1.5\n"
                     << "s ExternalProg11 /usr/bin/editor\n"
                     << "i WheelDelta 160\n";
  file.close();
  const EditFile edits(path);
  KMO_Prefs prefs;
  const KMO_Prefs before = prefs;
  EXPECT_EQ(scriptedPreferencesRun(prefs), 1);
  EXPECT_EQ(prefs.ints.size(), before.ints.size());
  EXPECT_EQ(prefs.floats, before.floats);
  EXPECT_EQ(prefs.strings, before.strings);
  EXPECT_FALSE(prefs.ints.contains(QStringLiteral("NoSuchPreference")));
  EXPECT_EQ(prefs.ints.value(QStringLiteral("WheelDelta")), 160);
}

}  // namespace
