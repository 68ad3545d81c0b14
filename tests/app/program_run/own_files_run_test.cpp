// The program's own files in the built program: its settings, thumbnail
// database, debug log and caches are the user's alone, while a sidecar it
// writes beside a photo takes the mode the umask gives; a thumbnail
// database or a settings file of random bytes is set aside byte for byte
// and a new one made, and the program starts on it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "tests/support/decode/file_bytes.h"
#include "tests/support/program_run.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_own_files_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 30000;

using kmo::test::modeOf;
using kmo::test::randomBytes;
const auto bytesOf = kmo::test::readBytes;

bool writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  return !kmo::test::writeBytes(path, bytes).isEmpty();
}

QString logText(const ProgramRun& run) { return run.logLines().join(QLatin1Char('\n')); }

// The program's local data folder in the run's folders.
QString dataFolder(const ProgramRun& run) { return run.root() + QStringLiteral("/data/corvid-llc/Kelmora"); }
QString databaseFile(const ProgramRun& run) { return dataFolder(run) + QStringLiteral("/KMOThumbs.db"); }

// The files set aside beside `path`.
QStringList setAside(const QString& path) {
  const QFileInfo info(path);
  return QDir(info.absolutePath()).entryList({info.fileName() + QStringLiteral(".damaged-*")}, QDir::Files);
}

// Runs with the given umask, as a user's desktop may start the program.
struct Umask {
  explicit Umask(mode_t mask) : previous(::umask(mask)) {}
  ~Umask() { ::umask(previous); }
  mode_t previous;
};

TEST(OwnFilesRun, TheProgramsFilesAreTheUsersAloneAndASidecarTakesTheUmasksMode) {
  Umask umask(022);
  ProgramRun run;
  const QString pictures = run.root() + QStringLiteral("/pictures");
  ASSERT_TRUE(QDir().mkpath(pictures));
  kmo::test::ColourBarLayout bars;
  bars.bars = {"red", "green", "blue"};
  bars.width = 120;
  bars.height = 80;
  for (const char* name : {"/01.dng", "/02.dng"})
    ASSERT_TRUE(kmo::test::writeColourBarDng((pictures + name).toStdString(), bars));
  run.setPref(pref_key::GridFolderBrowse, 0);
  ASSERT_TRUE(run.start({pictures}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(ProgramRun::pollUntil([&] { return run.displaysEnded() >= 1; }, kWaitMs)) << qPrintable(logText(run));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("alt+3")));
  ASSERT_TRUE(ProgramRun::pollUntil([&] { return bytesOf(pictures + "/01.xmp").contains("Rating"); }, kWaitMs))
      << qPrintable(logText(run));
  ASSERT_TRUE(run.closePolitely());

  // Everything the program keeps of its own, found where it keeps it (the
  // graphics driver's and the font library's caches beside it are theirs).
  QStringList seen;
  for (const char* place : {"/config/corvid-llc", "/data/corvid-llc", "/cache/corvid-llc"}) {
    const QString top = run.root() + QLatin1String(place);
    if (!QFileInfo(top).isDir()) continue;
    seen << top;
    EXPECT_EQ(modeOf(top) & 077, 0u) << qPrintable(top);
    QDirIterator entries(top, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
      const QString entry = entries.next();
      seen << entry;
      EXPECT_EQ(modeOf(entry) & 077, 0u) << qPrintable(entry) << " " << std::oct << modeOf(entry);
    }
  }
  for (const QString& expected : {run.settingsFile(), run.logFile(), databaseFile(run), dataFolder(run)})
    EXPECT_TRUE(seen.contains(expected)) << qPrintable(expected) << "\n" << qPrintable(seen.join('\n'));

  // The user's own: the folder and the photos as they were, the new
  // sidecar as the umask makes it.
  EXPECT_EQ(modeOf(pictures), mode_t(0755));
  EXPECT_EQ(modeOf(pictures + "/01.dng"), mode_t(0644));
  EXPECT_EQ(modeOf(pictures + "/01.xmp"), mode_t(0644));
}

TEST(OwnFilesRun, ADamagedThumbnailDatabaseIsSetAsideAndANewOneServesTheNextSessions) {
  ProgramRun run;
  const QByteArray damaged = randomBytes(65536, 9);
  ASSERT_TRUE(writeFile(databaseFile(run), damaged));
  ASSERT_TRUE(run.start());
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("is damaged: kept as"), kWaitMs)) << qPrintable(logText(run));
  EXPECT_EQ(run.logCount(QStringLiteral("Thumbnail database ") + databaseFile(run) + QStringLiteral(" is damaged")),
            1);
  const QStringList aside = setAside(databaseFile(run));
  ASSERT_EQ(aside.size(), 1);
  EXPECT_EQ(bytesOf(dataFolder(run) + QLatin1Char('/') + aside.first()), damaged);
  EXPECT_TRUE(bytesOf(databaseFile(run)).startsWith(QByteArray("SQLite format 3\0", 16)));
  ASSERT_TRUE(run.closePolitely()) << qPrintable(run.windowTitles().join(", ")) << qPrintable(logText(run));

  // The next session opens the new database as it is.
  run.clearLog();
  ASSERT_TRUE(run.start());
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("Existing thumbsdb version: 2"), kStartMs)) << qPrintable(logText(run));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  EXPECT_FALSE(run.logContains(QStringLiteral("is damaged")));
  EXPECT_EQ(setAside(databaseFile(run)), aside);
  ASSERT_TRUE(run.closePolitely()) << qPrintable(run.windowTitles().join(", ")) << qPrintable(logText(run));
}

TEST(OwnFilesRun, ASettingsFileOfRandomBytesIsSetAsideAndTheProgramStartsOnTheDefaults) {
  ProgramRun run;
  const QByteArray damaged = randomBytes(50000, 122);
  const QString junk = run.root() + QStringLiteral("/junk.conf");
  ASSERT_TRUE(writeFile(junk, damaged));
  // The random bytes take the settings' place just before the program
  // starts, after the kit has written its own settings.
  run.setLauncher({QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                   QStringLiteral("cp \"$1\" \"$2\" && shift 2 && exec \"$@\""), QStringLiteral("sh"), junk,
                   run.settingsFile()});
  ASSERT_TRUE(run.start());
  // A first start's dialogs may keep the start-up from completing: the
  // window showing is enough.
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("primary frame shown"), kStartMs)) << qPrintable(run.output());
  EXPECT_NE(run.mainWindowId(), 0ul);
  EXPECT_EQ(run.logCount(QStringLiteral("is no settings file")), 1) << qPrintable(logText(run));
  const QStringList aside = setAside(run.settingsFile());
  ASSERT_EQ(aside.size(), 1);
  EXPECT_TRUE(run.logContains(aside.first()));
  EXPECT_EQ(bytesOf(QFileInfo(run.settingsFile()).absolutePath() + QLatin1Char('/') + aside.first()), damaged);
  // The store the program made holds its own keys only, none of the junk,
  // and the defaults: the debug log the kit had asked for is off.
  EXPECT_TRUE(ProgramRun::pollUntil([&] { return run.settingsText().contains(QStringLiteral("LastRunWasClosed")); },
                                    kWaitMs));
  EXPECT_EQ(run.setting(QStringLiteral("Prefs"), pref_key::DebugLog).toInt(), 0);
  QSettings store(run.settingsFile(), QSettings::IniFormat);
  for (const QString& key : store.allKeys())
    for (const QChar c : key) EXPECT_TRUE(c == QLatin1Char('\t') || (c >= QLatin1Char(' ') && c.unicode() < 0x7f))
        << qPrintable(key.toHtmlEscaped());
}

}  // namespace

}  // namespace program_run_own_files_run_test
