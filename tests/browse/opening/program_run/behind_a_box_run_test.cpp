// Openings that meet a box about a broken file, in the built program: the
// slideshow over a folder with two cut raws among colour-bar files, a
// broken raw file arriving in the hot folder with a good file after it, and
// a launch from outside while the box is up. Whatever opens while a box is
// up, once the boxes are closed the file on screen is the file of the
// title, the position and the rating key, and the slideshow does not step
// on behind a box. The screens are kept in the test's build folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <memory>

#include "tests/browse/opening/program_run/bar_files.h"
#include "tests/support/full_volume.h"
#include "tests/support/program_run.h"
#include "tests/support/qt_gtest_printers.h"
#include "tests/support/samples.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_behind_a_box_run_test {

using kmo::test::ProgramRun;
using kmo::test::barsInView;
using kmo::test::writeBarsFile;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 90000;
// Both boxes about a broken file: its raw data, or the whole file.
const QString kBrokenBox = QStringLiteral("Cannot decode");

bool copySample(const char* sample, const QString& to) {
  return QFile::copy(QString::fromStdString(kmo::test::samplePath(sample)), to);
}

QString logText(const ProgramRun& run) { return run.logLines().join('\n'); }

// The last position the program logged.
QString lastPosition(const ProgramRun& run) {
  const QStringList lines = run.logLines().filter(QStringLiteral("File position: "));
  return lines.isEmpty() ? QString() : lines.last();
}

bool brokenBoxOpen(const ProgramRun& run) { return run.waitForWindow(kBrokenBox, 0) != 0; }

// Answers the open boxes while one about a broken file is up (boxes may
// lie one over another); how many it answered.
int answerBrokenBoxes(const ProgramRun& run) {
  if (!brokenBoxOpen(run)) return 0;
  int answered = 0;
  for (const unsigned long box : run.dialogIds())
    if (run.sendKeys(QStringLiteral("Return"), box)) ++answered;
  return answered;
}

// Answers the open boxes about a broken file and waits until the program
// has taken them down: a box stays on screen until the program has read
// the key, which on a busy machine takes longer than a poll, and a box
// still up then is the one answered, not a new one. A key that went astray
// is sent again after a while.
bool answerBrokenBoxesAndWaitUntilClosed(const ProgramRun& run) {
  const QList<unsigned long> boxes = run.dialogIds();
  if (answerBrokenBoxes(run) == 0) return false;
  const auto closed = [&] {
    if (!brokenBoxOpen(run)) return true;
    const QList<unsigned long> open = run.dialogIds();
    return std::none_of(boxes.begin(), boxes.end(), [&](unsigned long box) { return open.contains(box); });
  };
  QElapsedTimer timer;
  timer.start();
  while (!ProgramRun::pollUntil(closed, 10000)) {
    if (timer.elapsed() > kWaitMs) return false;
    for (const unsigned long box : run.dialogIds())
      if (boxes.contains(box)) run.sendKeys(QStringLiteral("Return"), box);
  }
  return true;
}

// A volume that holds nothing the program shows comes and goes: the
// program drops what it held of it, and an opening under way elsewhere (one
// behind its box) keeps its hold. Mounting needs the administrator's right;
// without it nothing comes or goes.
void aVolumeComesAndGoes(ProgramRun& run) {
  auto volume = std::make_unique<kmo::test::FullVolume>("size=1m");
  if (!volume->ok()) return;
  const QString path = volume->path();
  // Gone before the folder panel took it in, it would never have come.
  EXPECT_TRUE(run.waitForLogLine(QStringLiteral("New drive arrived: \"%1\"").arg(path), kWaitMs));
  volume.reset();
  // Volumes that go together are named in one line.
  EXPECT_TRUE(ProgramRun::pollUntil(
      [&] {
        const QStringList lines = run.logLines().filter(QStringLiteral("Drives unmounted: "));
        return std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.contains(path); });
      },
      kWaitMs))
      << qPrintable(logText(run));
}

// Once every box is closed and the program has settled: `file` is the file
// on screen (its bars), of the title and of the logged position, and the
// rating key writes its sidecar and no other.
void expectOnScreenAndRated(ProgramRun& run, const QString& file, const QString& bars, const QString& position,
                            const QString& ratingKey, const QStringList& notRated, const QString& keep) {
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs)) << qPrintable(logText(run));
  const QRect window = run.mainWindowRect();
  ASSERT_FALSE(window.isNull());
  QImage screen;
  EXPECT_TRUE(run.waitForScreen([&](const QImage& s) { return barsInView(s, window) == bars; }, kWaitMs, &screen))
      << "the view shows \"" << qPrintable(barsInView(screen, window)) << "\" instead of \"" << qPrintable(bars)
      << "\"";
  screen.save(QDir::current().filePath(keep));
  const QString name = QFileInfo(file).fileName();
  EXPECT_NE(run.waitForWindow(name, kWaitMs), 0ul) << qPrintable(run.windowTitles().join('\n'));
  EXPECT_EQ(lastPosition(run), position);
  ASSERT_TRUE(run.sendKeys(ratingKey));
  const QString sidecar = QFileInfo(file).path() + QLatin1Char('/') + QFileInfo(file).completeBaseName() + ".xmp";
  EXPECT_TRUE(ProgramRun::pollUntil([&] { return QFile::exists(sidecar); }, kWaitMs))
      << qPrintable(sidecar) << "\n" << qPrintable(logText(run));
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  for (const QString& other : notRated) EXPECT_FALSE(QFile::exists(other)) << qPrintable(other) << " was rated";
}

}  // namespace

// A slideshow of one second per file over 01.dng, a cut ARW, 03.dng, a cut
// NEF and 05.dng: it waits behind each box about a broken raw (also while
// another volume comes and goes behind the first), goes on once the box is
// answered and ends on 05.dng, which is then the file of the title, the
// position and the rating key.
TEST(BehindABoxRun, TheSlideshowWaitsBehindABoxAndTheRatingGoesToTheFileOnScreen) {
  KMO_NEED_SAMPLES();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QDir folder(dir.path());
  ASSERT_TRUE(writeBarsFile(folder.filePath("01.dng"), {"red", "green", "blue"}));
  ASSERT_TRUE(copySample("sony/sample.arw", folder.filePath("02.arw")));
  ASSERT_TRUE(writeBarsFile(folder.filePath("03.dng"), {"cyan", "magenta", "yellow"}));
  ASSERT_TRUE(copySample("nikon/sample.nef", folder.filePath("04.nef")));
  ASSERT_TRUE(writeBarsFile(folder.filePath("05.dng"), {"blue", "yellow", "red"}));

  ProgramRun run;
  run.setPref(pref_key::GridFolderBrowse, 0);
  run.setSetting(QStringLiteral("LastUsed"), QStringLiteral("SlideShowDelay"), 1000);
  run.setSetting(QStringLiteral("LastUsed"), QStringLiteral("SlideShowFileLimit"), -1);
  run.setSetting(QStringLiteral("LastUsed"), QStringLiteral("SlideShowDirection"), 1);
  ASSERT_TRUE(run.start({dir.path()}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.waitForLastOpened(folder.filePath("01.dng"), 1, kWaitMs)) << qPrintable(logText(run));
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));

  const unsigned long main = run.mainWindowId();
  ASSERT_TRUE(run.sendKeys(QStringLiteral("alt+shift+s")));
  ASSERT_NE(run.waitForFocusAwayFrom(main, kWaitMs), 0ul) << "no slideshow dialog";
  ASSERT_TRUE(run.sendKeysToFocus(QStringLiteral("Return")));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("Feedback: Slideshow mode"), kWaitMs)) << qPrintable(logText(run));

  // Each box is left up for three steps of the slideshow; the files shown
  // when a box was up.
  QStringList boxedFiles;
  QStringList openedBehind;
  const bool ended = ProgramRun::pollUntil(
      [&] {
        if (brokenBoxOpen(run)) {
          // The box comes once its file is shown, and the program names
          // that file. Its log is written by a thread of its own, which on
          // a busy machine may lag behind the box: it is waited for until
          // it names the file too.
          QString boxed;
          EXPECT_TRUE(run.shownFile(&boxed)) << "no answer about the file shown behind the box";
          if (!boxedFiles.contains(boxed)) boxedFiles << boxed;
          ProgramRun::pollUntil(
              [&] {
                const QStringList opened = run.openedFiles();
                return !opened.isEmpty() && opened.last() == boxed;
              },
              kWaitMs);
          const QStringList before = run.openedFiles();
          if (boxedFiles.size() == 1) aVolumeComesAndGoes(run);
          ProgramRun::pollUntil([] { return false; }, 3000);
          openedBehind << run.openedFiles().mid(before.size());
          EXPECT_TRUE(answerBrokenBoxesAndWaitUntilClosed(run)) << qPrintable(run.windowTitles().join('\n'));
          return false;
        }
        return run.logContains(QStringLiteral("Feedback: Slideshow stopped")) && !brokenBoxOpen(run);
      },
      4 * kWaitMs);
  ASSERT_TRUE(ended) << qPrintable(logText(run));
  EXPECT_TRUE(openedBehind.isEmpty()) << "the slideshow went on behind a box: "
                                      << qPrintable(openedBehind.join(' ')) << "\n" << qPrintable(logText(run));
  EXPECT_EQ(boxedFiles, (QStringList{folder.filePath("02.arw"), folder.filePath("04.nef")}));
  EXPECT_EQ(run.openedFiles().filter(QStringLiteral(".arw")).size(), 1);
  ASSERT_NO_FATAL_FAILURE(expectOnScreenAndRated(run, folder.filePath("05.dng"), QStringLiteral("byr"),
                                                 QStringLiteral("File position: 5/5"), QStringLiteral("alt+5"),
                                                 {folder.filePath("02.xmp"), folder.filePath("04.xmp")},
                                                 QStringLiteral("behind-a-box-slideshow.png")));
  EXPECT_TRUE(run.closePolitely());
}

// The hot folder opens a cut NEF, whose box stays up while a good file
// arrives: the good file opens behind the box, and once the box is answered
// the cut file's opening, overtaken, does not come back: the rating key
// rates the good file on screen.
TEST(BehindABoxRun, AHotFolderFileArrivingBehindABoxIsTheFileOnScreenAndRated) {
  KMO_NEED_SAMPLES();
  QTemporaryDir dir, source;
  ASSERT_TRUE(dir.isValid() && source.isValid());
  const QDir folder(dir.path());
  ASSERT_TRUE(writeBarsFile(folder.filePath("01.dng"), {"red", "green", "blue"}));
  const QString good = QDir(source.path()).filePath("HOT2.dng");
  ASSERT_TRUE(writeBarsFile(good, {"cyan", "magenta", "yellow"}));

  ProgramRun run;
  run.setSetting(QStringLiteral("LastUsed"), QStringLiteral("DisableHotfolderWarning"), true);
  run.setPref(pref_key::GridFolderBrowse, 0);
  ASSERT_TRUE(run.start({dir.path()}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.waitForLastOpened(folder.filePath("01.dng"), 1, kWaitMs)) << qPrintable(logText(run));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("alt+shift+h")));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("Hotfolder watching"), kWaitMs)) << qPrintable(logText(run));

  ASSERT_TRUE(copySample("nikon/sample.nef", folder.filePath("HOT1.NEF")));
  ASSERT_NE(run.waitForWindow(kBrokenBox, kWaitMs), 0ul) << qPrintable(logText(run));
  const int displays = run.displaysEnded();
  ASSERT_TRUE(QFile::copy(good, folder.filePath("HOT2.dng")));
  // The good file opens while the box is still up.
  EXPECT_TRUE(run.waitForLastOpened(folder.filePath("HOT2.dng"), displays + 1, kWaitMs)) << qPrintable(logText(run));
  EXPECT_TRUE(brokenBoxOpen(run));
  ProgramRun::pollUntil([&] { return answerBrokenBoxes(run) > 0 && !brokenBoxOpen(run); }, kWaitMs);
  EXPECT_TRUE(run.waitForLogLine(QStringLiteral("overtaken by a newer opening: dropped"), kWaitMs));
  ASSERT_NO_FATAL_FAILURE(expectOnScreenAndRated(run, folder.filePath("HOT2.dng"), QStringLiteral("cmy"),
                                                 QStringLiteral("File position: 3/3"), QStringLiteral("alt+2"),
                                                 {folder.filePath("HOT1.xmp")},
                                                 QStringLiteral("behind-a-box-hotfolder.png")));
  EXPECT_TRUE(run.closePolitely());
}

// A launch from outside opens a file of another folder while the box about
// a cut ARW is up: once the box is answered the view, the title, the list
// and the rating key stay with the launched file.
TEST(BehindABoxRun, AFileLaunchedBehindABoxStaysTheFileOnScreen) {
  KMO_NEED_SAMPLES();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QDir folder(dir.path());
  ASSERT_TRUE(QDir().mkpath(folder.filePath("_Rejected")));
  ASSERT_TRUE(writeBarsFile(folder.filePath("DSC_0001.dng"), {"red", "green", "blue"}));
  ASSERT_TRUE(copySample("sony/sample.arw", folder.filePath("DSC_9999.ARW")));
  const QString launched = folder.filePath("_Rejected/DSC_0200.dng");
  ASSERT_TRUE(writeBarsFile(launched, {"cyan", "magenta", "yellow"}));

  ProgramRun run;
  run.setPref(pref_key::GridFolderBrowse, 0);
  ASSERT_TRUE(run.start({dir.path()}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.waitForLastOpened(folder.filePath("DSC_0001.dng"), 1, kWaitMs)) << qPrintable(logText(run));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("Right")));
  ASSERT_NE(run.waitForWindow(kBrokenBox, kWaitMs), 0ul) << qPrintable(logText(run));
  const int displays = run.displaysEnded();

  QProcess* launch = run.launchAgain({launched});
  ASSERT_NE(launch, nullptr);
  EXPECT_TRUE(launch->waitForFinished(kWaitMs));
  EXPECT_TRUE(run.waitForLastOpened(launched, displays + 1, kWaitMs)) << qPrintable(logText(run));
  ProgramRun::pollUntil([&] { return answerBrokenBoxes(run) > 0 && !brokenBoxOpen(run); }, kWaitMs);
  EXPECT_TRUE(run.waitForLogLine(QStringLiteral("overtaken by a newer opening: dropped"), kWaitMs));
  ASSERT_NO_FATAL_FAILURE(expectOnScreenAndRated(run, launched, QStringLiteral("cmy"),
                                                 QStringLiteral("File position: 1/1"), QStringLiteral("alt+3"),
                                                 {folder.filePath("DSC_9999.xmp")},
                                                 QStringLiteral("behind-a-box-launch.png")));
  EXPECT_TRUE(run.closePolitely());
}

}  // namespace program_run_behind_a_box_run_test
