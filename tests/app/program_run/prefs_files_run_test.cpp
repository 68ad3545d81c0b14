// File-type and thumbnail-database preferences applied in the running
// program: PNG support switched off and on again reloads the folder, so the
// PNG files leave the filmstrip and come back; a new database folder makes
// the thumbnail-database writer reopen there; a larger raw-image cache
// grows at once without reopening the shown file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextStream>

#include <algorithm>
#include <functional>

#include "tests/support/program_run.h"
#include "tests/support/samples.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_prefs_files_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;

// Writes the edits the next preferences run makes.
void writeEdits(const QString& path, const QString& lines) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
  QTextStream(&file) << lines;
}

constexpr int kWaitMs = 60000;
const QString kApplied = QStringLiteral("Preferences applied and saved");

// Runs the preferences (Ctrl+,) and waits until they are applied, with the
// line `waitFor` among what they did.
void acceptPreferences(ProgramRun& run, const QString& waitFor) {
  const int before = run.logCount(waitFor), applied = run.logCount(kApplied);
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+comma")));
  ASSERT_TRUE(ProgramRun::pollUntil([&] { return run.logCount(kApplied) > applied; }, kWaitMs))
      << qPrintable(run.logLines().join(QLatin1Char('\n')));
  ASSERT_TRUE(ProgramRun::pollUntil([&] { return run.logCount(waitFor) > before; }, kWaitMs))
      << qPrintable(run.logLines().join(QLatin1Char('\n')));
}

// White pixels in the filmstrip (the bottom fifth of the main window): the
// PNG files' thumbnails are black-and-white starbursts, the JPEGs' photos.
// Near white counts: a thumbnail read back from the database was stored as
// a JPEG, whose white is a shade off.
int filmstripWhite(const QImage& screen, const QRect& window) {
  if (screen.isNull() || window.isNull()) return -1;
  int white = 0;
  for (int y = window.bottom() - window.height() / 5; y <= window.bottom(); ++y)
    for (int x = window.left(); x <= window.right(); ++x) {
      const QRgb p = screen.pixel(x, y);
      white += std::min({qRed(p), qGreen(p), qBlue(p)}) >= 240;
    }
  return white;
}

// Waits until the filmstrip's white count satisfies `wanted` (thumbnails
// arrive after the listing); the screen, saved to `shot`, and its count.
int filmstripWhiteOnceItIs(const ProgramRun& run, const std::function<bool(int)>& wanted, const QString& shot) {
  const QRect window = run.mainWindowRect();
  QImage screen;
  run.waitForScreen([&](const QImage& s) { return wanted(filmstripWhite(s, window)); }, kWaitMs, &screen);
  screen.save(shot);
  return filmstripWhite(screen, window);
}

}  // namespace

TEST(PrefsFilesRun, PNGSupportOffAndOnReloadsTheFolderAndANewDatabaseFolderReopensTheWriter) {
  KMO_NEED_SAMPLES();
  ProgramRun run;
  const QString folder = run.root() + QStringLiteral("/pictures");
  const QString dbOne = run.root() + QStringLiteral("/db-one"), dbTwo = run.root() + QStringLiteral("/db-two");
  for (const QString& f : {folder, dbOne, dbTwo}) ASSERT_TRUE(QDir().mkpath(f));
  const struct {
    const char* sample;
    const char* name;
  } files[] = {{"jpeg/Canon_40D.jpg", "a.jpg"}, {"png/exif.png", "b.png"}, {"jpeg/DSCN0010.jpg", "c.jpg"},
               {"png/exif.png", "d.png"}};
  for (const auto& f : files)
    ASSERT_TRUE(QFile::link(QString::fromStdString(kmo::test::samplePath(f.sample)),
                            folder + QLatin1Char('/') + QString::fromLatin1(f.name)));
  run.setPref(pref_key::PNGSupport, 1);
  run.setPref(pref_key::RawCacheSize2, 6);
  run.setPref(pref_key::GridFolderBrowse, 0);
  run.setPref(pref_key::p_ThumbnailDatabaseUse, 1);
  run.setPref(pref_key::p_ThumbnailDatabasePath, dbOne);
  // Every thumbnail goes into the database, as slow ones do on a busy
  // machine: after the reload the PNG files' thumbnails come from there.
  run.setPref(pref_key::ThumbnailDatabasePixMinProcTime, 0);
  const QString edits = run.root() + QStringLiteral("/edits.txt");
  writeEdits(edits, QString());
  ASSERT_TRUE(run.start({folder}, {QStringLiteral("KMO_PREFS_EDITS=") + edits}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("dbReopened \"") + dbOne, kWaitMs))
      << qPrintable(run.logLines().join(QLatin1Char('\n')));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("frame finished"), kWaitMs));
  const int withPng =
      filmstripWhiteOnceItIs(run, [](int white) { return white > 2000; }, run.root() + QStringLiteral("/png-on.png"));
  EXPECT_GT(withPng, 2000);

  const QString reload = QStringLiteral("reloadCurrentFolder w/clearcache= true");
  writeEdits(edits, QStringLiteral("i PNGSupport 0\n"));
  acceptPreferences(run, reload);
  EXPECT_LT(filmstripWhiteOnceItIs(run, [&](int white) { return white >= 0 && white < withPng / 10; },
                                   run.root() + QStringLiteral("/png-off.png")),
            withPng / 10)
      << "the PNG files left the filmstrip";

  writeEdits(edits, QStringLiteral("i PNGSupport 1\n"));
  acceptPreferences(run, reload);
  EXPECT_GT(filmstripWhiteOnceItIs(run, [&](int white) { return white > withPng / 2; },
                                   run.root() + QStringLiteral("/png-on-again.png")),
            withPng / 2)
      << "the PNG files came back";

  writeEdits(edits, QStringLiteral("s p_ThumbnailDatabasePath ") + dbTwo + QLatin1Char('\n'));
  acceptPreferences(run, QStringLiteral("dbReopened \"") + dbTwo);
  EXPECT_EQ(run.logCount(reload), 2) << "a new database folder reloads nothing";

  // A larger raw-image cache takes effect at once, without reopening the
  // shown file.
  const int opened = run.logCount(QStringLiteral("Opened "));
  // A reopening starts as the preferences are applied, with this line.
  const int opening = run.logCount(QStringLiteral("openFile call params:"));
  writeEdits(edits, QStringLiteral("i RawCacheSize2 24\n"));
  acceptPreferences(run, QStringLiteral("Corvid cache size increased from"));
  EXPECT_EQ(run.logCount(QStringLiteral("to 24")), 1) << qPrintable(run.logLines().join(QLatin1Char('\n')));
  EXPECT_EQ(run.logCount(QStringLiteral("openFile call params:")), opening);
  EXPECT_EQ(run.logCount(QStringLiteral("Opened ")), opened);
  ASSERT_TRUE(run.closePolitely());
  EXPECT_EQ(run.exitCode(), 0);
  EXPECT_EQ(run.setting(QStringLiteral("Prefs"), pref_key::p_ThumbnailDatabasePath).toString(), dbTwo);
  if (qEnvironmentVariableIsSet("KMO_KEEP_SCREENS"))
    for (const char* shot : {"png-on", "png-off", "png-on-again"})
      QFile::copy(run.root() + QLatin1Char('/') + QLatin1String(shot) + QStringLiteral(".png"),
                  qEnvironmentVariable("KMO_KEEP_SCREENS") + QLatin1Char('/') + QLatin1String(shot) +
                      QStringLiteral(".png"));
}
}  // namespace program_run_prefs_files_run_test
