// Files that cannot be shown, in the built program. Paging past them: a
// folder of colour-bar files with a cut DNG, a truncated JPEG and, where the
// samples are found, a CR3 whose raw data was cut away. After the box about
// a broken file the keys page on from it at once and the position counts it;
// fifty quick presses of Right, then End and Home, reach the last and the
// first file. Raw files whose raw data is cut and whose preview is whole
// show the preview; a file that cannot be shown takes the title and clears
// the white-balance text; files that always fail are not read over and over.
// A close requested while the answer about a broken file is on its way ends
// the program without the box. The screens are kept in the test's build
// folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <functional>

#include "tests/browse/opening/program_run/bar_files.h"
#include "tests/support/program_run.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "tests/support/rawlib/generated_raw.h"
#include "tests/support/samples.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_broken_files_run_test {

using kmo::test::ProgramRun;
using kmo::test::writeBarsFile;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 90000;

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
  if (!writeBarsFile(dir.filePath("01.dng"), {"red", "green", "blue"})) return {};
  names << "01.dng";
  {
    const std::vector<uint8_t> whole = kmo::test::colourBarDng({});
    const QByteArray bytes(reinterpret_cast<const char*>(whole.data()), int(whole.size()));
    if (!writeCut(dir.filePath("02.dng"), bytes, bytes.size() / 3)) return {};
    names << "02.dng";
  }
  if (!writeBarsFile(dir.filePath("03.dng"), {"blue", "yellow", "red"})) return {};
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
  if (!writeBarsFile(dir.filePath("06.dng"), {"cyan", "magenta", "yellow"})) return {};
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

// Copies samples into `folder` under new names; false when one is missing.
bool copySamples(const QString& folder, const QList<QPair<const char*, QString>>& samples) {
  for (const auto& sample : samples)
    if (!QFile::copy(QString::fromStdString(kmo::test::samplePath(sample.first)), QDir(folder).filePath(sample.second)))
      return false;
  return true;
}

::testing::AssertionResult startOn(ProgramRun& run, const QString& folder) {
  // The folder opens at its first image rather than in the thumbnail grid.
  run.setPref(pref_key::GridFolderBrowse, 0);
  if (!run.start({folder}) || !run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs))
    return ::testing::AssertionFailure() << qPrintable(run.output());
  return ::testing::AssertionSuccess();
}

// How many pixels of the middle of the window are clearly coloured: the
// previews are colourful photos, an empty view is grey.
int colouredPixelsInTheMiddle(const QImage& screen, const QRect& window) {
  const QRect middle = QRect(window.center() - QPoint(200, 150), QSize(400, 300)) & screen.rect();
  int count = 0;
  for (int y = middle.top(); y <= middle.bottom(); ++y)
    for (int x = middle.left(); x <= middle.right(); ++x) {
      const QRgb p = screen.pixel(x, y);
      count += std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)}) > 40 ? 1 : 0;
    }
  return count;
}

// A cut CR3 and a cut RAF whose embedded previews are whole: each comes with
// the box about its broken raw data, never the one about a file without
// images, and then its preview fills the view and its name the title.
TEST(BrokenRawPreviewRun, ACutRawShowsItsWholePreviewAfterTheBoxAboutItsRawData) {
  KMO_NEED_SAMPLES();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QStringList names = {"01.cr3", "02.raf"};
  ASSERT_TRUE(copySamples(dir.path(), {{"canon/Canon-R6-pruned.CR3", names[0]}, {"fujifilm/FujiFilm.raf", names[1]}}));

  ProgramRun run;
  ASSERT_TRUE(startOn(run, dir.path()));
  for (int i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(qPrintable(names[i]));
    if (i > 0) ASSERT_TRUE(run.sendKeys(QStringLiteral("Right")));
    const unsigned long box = run.waitForWindow(QStringLiteral("Cannot decode RAW data from file"), kWaitMs);
    ASSERT_NE(box, 0ul) << qPrintable(run.windowTitles().join('\n')) << "\n" << qPrintable(run.logLines().join('\n'));
    EXPECT_EQ(run.waitForWindow(QStringLiteral("Cannot decode file"), 0), 0ul);
    ASSERT_TRUE(run.sendKeys(QStringLiteral("Return"), box));
    ASSERT_TRUE(run.waitForDisplays(i + 1, kWaitMs)) << qPrintable(run.logLines().join('\n'));
    EXPECT_NE(run.waitForWindow(names[i], kWaitMs), 0ul);
    const QRect window = run.mainWindowRect();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(run.waitForScreen([&](const QImage& s) { return colouredPixelsInTheMiddle(s, window) > 1000; },
                                  kWaitMs));
    run.saveScreen(QDir::current().filePath(QStringLiteral("broken-raw-preview-%1.png").arg(i + 1)));
  }
  EXPECT_FALSE(run.logContains(QStringLiteral("Support: ")));
  EXPECT_TRUE(run.closePolitely());
}

// The bottom bar with the white-balance button alone, the row it lies in.
QRect bottomBar(const QRect& window) { return QRect(window.left(), window.bottom() - 36, window.width(), 36); }

int differingPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height();
  int count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
  return count;
}

// Paging from a whole raw file to the same file cut after 300 KB, which
// cannot be opened, then to a JPEG: the broken file's name becomes the
// title, and the white-balance button shows what it shows for a file
// without raw data, not the balance of the raw file before. The bars are
// kept as wb-bar-raw.png, wb-bar-broken.png and wb-bar-jpeg.png.
TEST(BrokenFileTextsRun, TheTitleAndTheWhiteBalanceTextFollowAFileThatCannotBeShown) {
  KMO_NEED_GENERATORS();
  const std::string cr2 = kmo::test::completeRaw("cr2_s90", "cr2");
  ASSERT_FALSE(cr2.empty()) << "complete_raw.py cr2_s90 failed";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QDir folder(dir.path());
  ASSERT_TRUE(QFile::link(QString::fromStdString(cr2), folder.filePath("01.cr2")));
  {
    QFile whole(QString::fromStdString(cr2));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    ASSERT_TRUE(writeCut(folder.filePath("02.cr2"), whole.read(300 * 1024), 300 * 1024));
  }
  QImage jpeg(400, 300, QImage::Format_RGB32);
  jpeg.fill(Qt::magenta);
  ASSERT_TRUE(jpeg.save(folder.filePath("03.jpg"), "JPG", 90));

  ProgramRun run;
  run.setPref(pref_key::WarnBrokenRaws, 0);
  // The white-balance button alone on the bar (2 always shown, 0 hidden),
  // beside the bar's own buttons.
  QStringList items{QStringLiteral("FSB"), QStringLiteral("sb_WBTune:2")};
  for (const char* hidden : {"sb_OpenFile", "sb_fileNavigation", "sb_folderName", "sb_fileName",
                             "sb_fileNameSelected", "sb_selectedCount", "sb_imageSize", "sb_exifData", "sb_zoom",
                             "sb_loadTime", "sb_rawJpegSelector", "sb_channelSelector", "sb_USMButtons",
                             "sb_InspectionButtons", "sb_exposureControl", "sb_oeueControl", "sb_WBPresets",
                             "sb_contrastCurve", "sb_rotationControl", "sb_ratingControl", "sb_xmpLabelIndicator",
                             "sb_labelControl", "sb_multiwindowButtons"})
    items << QStringLiteral("%1:0").arg(QLatin1String(hidden));
  run.setPref(QStringLiteral("StatusBarItems"), items.join(';'));
  ASSERT_TRUE(startOn(run, dir.path()));
  ASSERT_TRUE(run.waitForDisplays(1, kWaitMs)) << qPrintable(run.logLines().join('\n'));
  ASSERT_NE(run.waitForWindow(QStringLiteral("01.cr2"), kWaitMs), 0ul);
  const QRect window = run.mainWindowRect();
  ASSERT_FALSE(window.isNull());
  auto bar = [&] { return run.steadyScreen().copy(bottomBar(window)); };
  const QImage raw = bar();
  raw.save(QDir::current().filePath("wb-bar-raw.png"));

  ASSERT_TRUE(run.sendKeys(QStringLiteral("Right")));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("OpenFileAndDisplay: end1"), kWaitMs));
  EXPECT_NE(run.waitForWindow(QStringLiteral("02.cr2"), kWaitMs), 0ul) << qPrintable(run.windowTitles().join('\n'));
  const QImage broken = bar();
  broken.save(QDir::current().filePath("wb-bar-broken.png"));

  ASSERT_TRUE(run.sendKeys(QStringLiteral("Right")));
  ASSERT_TRUE(run.waitForDisplays(2, kWaitMs)) << qPrintable(run.logLines().join('\n'));
  ASSERT_NE(run.waitForWindow(QStringLiteral("03.jpg"), kWaitMs), 0ul);
  const QImage plain = bar();
  plain.save(QDir::current().filePath("wb-bar-jpeg.png"));

  EXPECT_GT(differingPixels(raw, plain), 20) << "the raw file's balance text is not in the bar";
  EXPECT_EQ(differingPixels(broken, plain), 0);
  EXPECT_TRUE(run.closePolitely());
}

// How many log lines name the file and contain `text`.
int linesAbout(const ProgramRun& run, const QString& text, const QString& path) {
  return int(run.logLines().filter(text).filter(path).size());
}

// The complete 8x8 ARW, which the library cannot decode, and a cut CR2 beside
// a good DNG: a failed read is tried once more, and when it fails the same
// way on the unchanged file it is not tried again, while the grid asks for
// the thumbnails and the broken files are opened.
TEST(BrokenFilesMetadataRun, AFileThatAlwaysFailsIsNotRetriedOverAndOver) {
  KMO_NEED_SAMPLES();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(writeBarsFile(QDir(dir.path()).filePath("01.dng"), {"red", "green", "blue"}));
  ASSERT_TRUE(copySamples(dir.path(), {{"sony/testARW.arw", "02.arw"}, {"canon/sample.cr2", "03.cr2"}}));
  const QStringList broken = {QDir(dir.path()).filePath("02.arw"), QDir(dir.path()).filePath("03.cr2")};
  const QString settledLine = QStringLiteral("no more retries for");

  ProgramRun run;
  run.setPref(pref_key::WarnBrokenRaws, 0);
  ASSERT_TRUE(startOn(run, dir.path()));
  ASSERT_TRUE(waitFor([&] {
    return linesAbout(run, settledLine, broken[0]) > 0 && linesAbout(run, settledLine, broken[1]) > 0;
  })) << qPrintable(run.logLines().join('\n'));

  for (const QString& grid : {QStringLiteral("switchGrid: true false"), QStringLiteral("switchGrid: false false")}) {
    ASSERT_TRUE(run.sendKeys(QStringLiteral("g")));
    ASSERT_TRUE(waitFor([&] { return run.logContains(grid); }));
  }
  for (int i = 0; i < broken.size(); ++i) {
    ASSERT_TRUE(run.sendKeys(QStringLiteral("Right")));
    ASSERT_TRUE(waitFor([&] { return run.logCount(QStringLiteral("OpenFileAndDisplay: end1")) > i; }));
  }
  EXPECT_TRUE(run.closePolitely());
  for (const QString& path : broken) {
    SCOPED_TRACE(qPrintable(path));
    EXPECT_EQ(linesAbout(run, QStringLiteral("pushRetryQueue"), path), 1);
  }
  EXPECT_FALSE(run.logContains(QStringLiteral("too many retries")));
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
  ASSERT_TRUE(writeBarsFile(folder.filePath("01.dng"), {"red", "green", "blue"}));
  ASSERT_TRUE(writeBarsFile(folder.filePath("02.dng"), {"blue", "yellow", "red"}));
  ASSERT_TRUE(writeBarsFile(folder.filePath("03.dng"), {"cyan", "magenta", "yellow"}));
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
