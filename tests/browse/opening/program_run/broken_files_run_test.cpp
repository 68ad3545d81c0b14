// Paging past files that cannot be shown, in the built program: a folder of
// colour-bar files with a cut DNG, a truncated JPEG and, where the samples
// are found, a CR3 whose raw data was cut away. After the box about a
// broken file the keys page on from it at once and the position counts it;
// fifty quick presses of Right, then End and Home, reach the last and the
// first file. The screens are kept in the test's build folder as
// broken-file-box.png and broken-files-end.png. A close requested while the
// answer about a broken file is on its way ends the program without the
// box.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <csignal>
#include <functional>

#include "tests/support/program_run.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "tests/support/samples.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_broken_files_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 90000;

bool writeBars(const QString& path, std::vector<std::string> bars) {
  kmo::test::ColourBarLayout layout;
  layout.bars = std::move(bars);
  layout.width = 300;
  layout.height = 200;
  return kmo::test::writeColourBarDng(path.toStdString(), layout);
}

// The first `bytes` of a whole file of `data`.
bool writeCut(const QString& path, const QByteArray& data, int bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(data.left(bytes)) == qMin(bytes, data.size());
}

// The folder's files in list order: good ones first and last, the broken
// ones between them. The CR3 comes from the samples when they are there.
QStringList writeFolder(const QString& folder) {
  const QDir dir(folder);
  QStringList names;
  if (!writeBars(dir.filePath("01.dng"), {"red", "green", "blue"})) return {};
  names << "01.dng";
  {
    const std::vector<uint8_t> whole = kmo::test::colourBarDng({});
    const QByteArray bytes(reinterpret_cast<const char*>(whole.data()), int(whole.size()));
    if (!writeCut(dir.filePath("02.dng"), bytes, bytes.size() / 3)) return {};
    names << "02.dng";
  }
  if (!writeBars(dir.filePath("03.dng"), {"blue", "yellow", "red"})) return {};
  names << "03.dng";
  const std::string cr3 = kmo::test::samplesDir().empty() ? std::string()
                                                          : kmo::test::samplePath("canon/CanonRaw.cr3");
  if (!cr3.empty() && QFile::exists(QString::fromStdString(cr3))) {
    if (!QFile::copy(QString::fromStdString(cr3), dir.filePath("04.cr3"))) return {};
    names << "04.cr3";
  }
  {
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    const QString whole = dir.filePath("whole.jpeg.tmp");
    if (!image.save(whole, "JPG", 90)) return {};
    QFile file(whole);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    file.remove();
    if (!writeCut(dir.filePath("05.jpg"), bytes, 700)) return {};
    names << "05.jpg";
  }
  if (!writeBars(dir.filePath("06.dng"), {"cyan", "magenta", "yellow"})) return {};
  names << "06.dng";
  return names;
}

QString position(int row, int count) { return QStringLiteral("File position: %1/%2").arg(row).arg(count); }

// The last position the program logged.
QString lastPosition(const ProgramRun& run) {
  const QStringList lines = run.logLines().filter(QStringLiteral("File position: "));
  return lines.isEmpty() ? QString() : lines.last();
}

bool waitFor(const std::function<bool()>& done) { return ProgramRun::pollUntil(done, kWaitMs); }

class BrokenFilesRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    names = writeFolder(dir.path());
    ASSERT_FALSE(names.isEmpty());
  }

  ::testing::AssertionResult start() {
    // The folder opens at its first image rather than in the thumbnail grid.
    run.setPref(pref_key::GridFolderBrowse, 0);
    if (!run.start({dir.path()}) || !run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs))
      return ::testing::AssertionFailure() << qPrintable(run.output());
    return reaches(1);
  }

  // Whether file `row` (from 1) comes to be the shown one: its name in the
  // window's title and its place in the logged position.
  ::testing::AssertionResult reaches(int row) {
    if (!run.waitForWindow(names.value(row - 1), kWaitMs))
      return ::testing::AssertionFailure() << "no window titled " << qPrintable(names.value(row - 1)) << "\n"
                                           << qPrintable(run.logLines().join('\n'));
    const QString wanted = position(row, int(names.size()));
    if (!waitFor([&] { return lastPosition(run) == wanted; }))
      return ::testing::AssertionFailure() << qPrintable(lastPosition(run)) << " instead of " << qPrintable(wanted);
    return ::testing::AssertionSuccess();
  }

  // End, then Home, each typed into the window: the last file, then the
  // first, and never a paging operation that found no current file.
  void endThenHome() {
    ASSERT_TRUE(run.sendKeys(QStringLiteral("End")));
    EXPECT_TRUE(reaches(int(names.size())));
    ASSERT_TRUE(run.sendKeys(QStringLiteral("Home")));
    EXPECT_TRUE(reaches(1));
    EXPECT_FALSE(run.logContains(QStringLiteral("could not find current file index")));
  }

  QTemporaryDir dir;
  QStringList names;
  ProgramRun run;
};

// The box about a file without images, answered with Return: the file stays
// current and counted, and Right, End and Home go on from it without a click
// anywhere.
TEST_F(BrokenFilesRun, AfterTheBoxAboutABrokenFileTheKeysPageOnFromIt) {
  ASSERT_TRUE(start());
  ASSERT_TRUE(run.sendKeys(QStringLiteral("Right")));
  const unsigned long box = run.waitForWindow(QStringLiteral("Cannot decode file"), kWaitMs);
  ASSERT_NE(box, 0ul) << qPrintable(run.logLines().join('\n'));
  run.saveScreen(QDir::current().filePath("broken-file-box.png"));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("Return"), box));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("OpenFileAndDisplay: end1"), kWaitMs));
  EXPECT_EQ(lastPosition(run), position(2, int(names.size())));

  // The window has the keyboard again, as a window manager gives it back
  // when a box closes; its keys go wherever the program left the focus.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("Right")));
  EXPECT_TRUE(reaches(3));
  endThenHome();
  EXPECT_TRUE(run.closePolitely());
}

// Without the boxes, fifty quick presses of Right run over the broken
// files; End, pressed while they are still being worked off, and Home then
// reach the last and the first file, and the position shows them.
TEST_F(BrokenFilesRun, FiftyQuickRightPressesThenEndAndHomeReachTheLastAndTheFirstFile) {
  run.setPref(pref_key::WarnBrokenRaws, 0);
  ASSERT_TRUE(start());
  QStringList presses;
  for (int i = 0; i < 50; ++i) presses << QStringLiteral("Right");
  ASSERT_TRUE(run.sendKeys(presses.join(' ') + QStringLiteral(" End")));
  EXPECT_TRUE(reaches(int(names.size())));
  // The cut DNG next to the first file was opened on the way and ended
  // without an image; paging went on past it.
  EXPECT_GE(run.logCount(QStringLiteral("OpenFileAndDisplay: end1")), 1);
  run.saveScreen(QDir::current().filePath("broken-files-end.png"));
  endThenHome();
  EXPECT_TRUE(run.closePolitely());
}

// The program is held still while it is sent End (the cut DNG at the end of
// the list, too far to have been prefetched) and then a close request; let
// go, it takes both in order: the decode of the broken file is asked for,
// and its answer arrives while the closing sequence waits for the opening.
// The answer is dropped: no box, and the program ends by itself.
TEST(BrokenFileAtClose, ACloseRequestedWhileABrokenFilesAnswerIsOnItsWayShowsNoBox) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QDir folder(dir.path());
  ASSERT_TRUE(writeBars(folder.filePath("01.dng"), {"red", "green", "blue"}));
  ASSERT_TRUE(writeBars(folder.filePath("02.dng"), {"blue", "yellow", "red"}));
  ASSERT_TRUE(writeBars(folder.filePath("03.dng"), {"cyan", "magenta", "yellow"}));
  const std::vector<uint8_t> whole = kmo::test::colourBarDng({});
  const QByteArray bytes(reinterpret_cast<const char*>(whole.data()), int(whole.size()));
  ASSERT_TRUE(writeCut(folder.filePath("04.dng"), bytes, bytes.size() / 3));

  ProgramRun run;
  run.setPref(pref_key::GridFolderBrowse, 0);
  ASSERT_TRUE(run.start({dir.path()}) && run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs))
      << qPrintable(run.output());
  ASSERT_TRUE(run.waitForWindow(QStringLiteral("01.dng"), kWaitMs));
  ASSERT_TRUE(run.ping(kWaitMs));

  ASSERT_EQ(::kill(pid_t(run.pid()), SIGSTOP), 0);
  const bool sent = run.sendKeys(QStringLiteral("End")) && run.requestClose();
  ASSERT_EQ(::kill(pid_t(run.pid()), SIGCONT), 0);
  ASSERT_TRUE(sent);

  bool boxShown = false;
  const bool ended = ProgramRun::pollUntil(
      [&] {
        boxShown = boxShown || run.waitForWindow(QStringLiteral("Cannot decode file"), 0) != 0;
        return !run.running();
      },
      kWaitMs);
  if (!ended) {
    // The box held the close up: answer it so that the run can end.
    if (const unsigned long box = run.waitForWindow(QStringLiteral("Cannot decode file"), 0))
      run.sendKeys(QStringLiteral("Return"), box);
    run.waitForExit(kWaitMs);
  }
  EXPECT_TRUE(ended);
  EXPECT_FALSE(boxShown);
  EXPECT_TRUE(run.logContains(QStringLiteral("04.dng"))) << qPrintable(run.logLines().join('\n'));
  EXPECT_EQ(run.exitCode(), 0) << qPrintable(run.output());
}

}  // namespace
}  // namespace program_run_broken_files_run_test
