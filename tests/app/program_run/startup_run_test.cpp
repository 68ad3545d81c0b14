// The program's start-up seen from outside: the log lines of a completed
// start, the folder given on the command line opened and shown, and the
// exit paths of a refused start, and the missing-global-folders box.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QThread>

#include <algorithm>

#include "app/launch/huge_page_start.h"
#include "tests/support/program_run.h"
#include "tests/support/samples.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_startup_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;

}  // namespace

TEST(ProgramStartup, CompletesAndClosesWithExitCodeZero) {
  ProgramRun run;
  ASSERT_TRUE(run.start());
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  EXPECT_TRUE(run.logContains(QStringLiteral("FINAL Color management:")));
  EXPECT_FALSE(run.mainWindowRect().isNull());
  ASSERT_TRUE(run.closePolitely());
  EXPECT_EQ(run.exitCode(), 0) << qPrintable(run.output());
  EXPECT_FALSE(run.output().contains(QStringLiteral("QThread: Destroyed while thread is still running")));
}

// The share context is made beside the window's construction: the image
// view's context shares with it, and neither its thread nor the closing
// leaves a warning.
TEST(ProgramStartup, TheImageViewSharesWithTheShareContextMadeBesideTheWindow) {
  ProgramRun run;
  ASSERT_TRUE(run.start());
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  EXPECT_TRUE(run.logContains(QStringLiteral("OpenGL contexts shared: true")));
  ASSERT_TRUE(run.closePolitely());
  EXPECT_EQ(run.exitCode(), 0) << qPrintable(run.output());
  for (const char* warning : {"QObject::moveToThread", "Cannot create children for a parent",
                              "must be set before QCoreApplication", "QOpenGLContext", "QThread:"})
    EXPECT_FALSE(run.output().contains(QLatin1String(warning))) << warning << qPrintable(run.output());
}

// Where the system gives huge pages only on request, the program runs with
// the allocator's tunable that asks for them, under its own name; where it
// does not, it runs as it was started.
TEST(ProgramStartup, RunsWithTheAllocatorAskingForHugePagesWhereTheSystemWantsItAsked) {
  QFile modeFile(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
  const bool onRequest = kmo_allocatorReadsHugePageTunable() && modeFile.open(QIODevice::ReadOnly) &&
                         modeFile.readAll().contains(QByteArrayLiteral("[madvise]"));
  ProgramRun run;
  ASSERT_TRUE(run.start({}, {QStringLiteral("GLIBC_TUNABLES=glibc.malloc.check=0")}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs))
      << qPrintable(run.output());
  const QString proc = QStringLiteral("/proc/%1/").arg(run.pid());
  QFile environ(proc + QStringLiteral("environ")), comm(proc + QStringLiteral("comm"));
  ASSERT_TRUE(environ.open(QIODevice::ReadOnly) && comm.open(QIODevice::ReadOnly));
  const QList<QByteArray> variables = environ.readAll().split('\0');
  EXPECT_EQ(comm.readAll().trimmed(), QByteArrayLiteral("kelmora"));
  // The start's own environment: the restart leaves its mark, with the
  // tunables the program was given, beside them. (The C library cuts the
  // tunables' text in that memory where it reads them.)
  EXPECT_EQ(variables.contains("KMO_STARTED_TUNABLES=set:glibc.malloc.check=0"), onRequest);
  EXPECT_TRUE(variables.contains("GLIBC_TUNABLES=glibc.malloc.check=0"));
  ASSERT_TRUE(run.closePolitely());
  EXPECT_EQ(run.exitCode(), 0) << qPrintable(run.output());
}

TEST(ProgramStartup, WithoutSSE3EndsWithOneAfterTheMessageAndStartsNothingMore) {
  ProgramRun run;
  ASSERT_TRUE(run.start({}, {QStringLiteral("KMO_TEST_CPU_WITHOUT_SSE3=1")}));
  const unsigned long box = run.waitForWindow(QStringLiteral("Unsupported CPU"), kStartMs);
  ASSERT_NE(box, 0u) << "running " << run.running() << ", exit code " << run.exitCode() << "\n"
                     << qPrintable(run.output()) << qPrintable(run.logLines().join(QLatin1Char('\n')));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("Return"), box));
  ASSERT_TRUE(run.waitForExit());
  EXPECT_EQ(run.exitCode(), 1);
  EXPECT_TRUE(run.logContains(QStringLiteral("STARTUP: ProgramInit started")));
  for (const char* later : {"CPU features support", "STARTUP: OpenGL init started", "STARTUP: Final steps",
                            "STARTUP COMPLETED in", "Starting full mdecoder threads:"}) {
    SCOPED_TRACE(later);
    EXPECT_FALSE(run.logContains(QString::fromLatin1(later)));
  }
}

// The number of distinct colours in the middle of `rect` on `image`.
int coloursIn(const QImage& image, const QRect& rect) {
  QSet<QRgb> colours;
  const QRect inner = rect.adjusted(rect.width() / 4, rect.height() / 4, -rect.width() / 4, -rect.height() / 4);
  for (int y = inner.top(); y <= inner.bottom(); y += 3)
    for (int x = inner.left(); x <= inner.right(); x += 3) colours.insert(image.pixel(x, y));
  return colours.size();
}

TEST(ProgramStartup, OpensTheFolderGivenOnTheCommandLineAndShowsItsFirstImage) {
  KMO_NEED_SAMPLES();
  ProgramRun run;
  // The folder holds links to sample JPEGs and a raw file, never copies.
  QDir(run.root()).mkpath(QStringLiteral("pictures"));
  const QString folder = run.root() + QStringLiteral("/pictures");
  const struct {
    const char* sample;
    const char* name;
  } files[] = {{"jpeg/Canon_40D.jpg", "a.jpg"}, {"jpeg/DSCN0010.jpg", "b.jpg"}, {"canon/CanonRaw.cr2", "c.cr2"}};
  for (const auto& f : files)
    ASSERT_TRUE(QFile::link(QString::fromStdString(kmo::test::samplePath(f.sample)),
                            folder + QLatin1Char('/') + QString::fromLatin1(f.name)));
  run.setPref(pref_key::ThumbnailPrefetchThreads2, 64);
  // The folder opens at its first image rather than in the thumbnail grid.
  run.setPref(pref_key::GridFolderBrowse, 0);
  ASSERT_TRUE(run.start({folder}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  EXPECT_TRUE(run.logContains(QStringLiteral("FINAL Color management:")));
  // 64 wanted: limited to twice the processor threads.
  const QString workers =
      QStringLiteral("Starting full mdecoder threads: %1").arg(std::min(64, 2 * QThread::idealThreadCount()));
  EXPECT_TRUE(run.logContains(workers)) << qPrintable(workers);
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("Opened ") + folder + QStringLiteral("/a.jpg"), 60000));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("frame finished"), 60000));
  const QRect window = run.mainWindowRect();
  ASSERT_FALSE(window.isNull());
  // The image and the filmstrip's thumbnails put many colours on the screen;
  // an empty window shows a handful. The thumbnails arrive after the first
  // frame, so the screen is looked at until they are there.
  int colours = 0;
  run.waitForScreen([&](const QImage& s) { return (colours = coloursIn(s, window)) > 60; }, 60000);
  EXPECT_GT(colours, 60);
  ASSERT_TRUE(run.closePolitely());
  EXPECT_EQ(run.exitCode(), 0);
}

namespace {

// A link in the run's "pictures" folder to the small complete DNG sample.
QString linkedDng(const ProgramRun& run, const char* name) {
  const QString folder = run.root() + QStringLiteral("/pictures");
  QDir().mkpath(folder);
  const QString path = folder + QLatin1Char('/') + QLatin1String(name);
  return QFile::link(QString::fromStdString(kmo::test::samplePath("dng/canon_eos_6d.dng")), path) ? path
                                                                                                  : QString();
}

int firstLineWith(const QStringList& lines, const QString& text) {
  for (int i = 0; i < lines.size(); ++i)
    if (lines[i].contains(text)) return i;
  return -1;
}

// How many decodes of `path` the raw cache started.
int decodesOf(const QStringList& lines, const QString& path) {
  return int(std::count_if(lines.begin(), lines.end(), [&path](const QString& l) {
    return l.contains(QStringLiteral("not in cache, start processing")) && l.contains(path);
  }));
}

}  // namespace

// A raw file given on the command line is decoded once, asked for while the
// window is set up. Decoded by the time the start-up has made the display's
// settings, it is processed on a worker while the start-up ends, and its
// open takes that result over; decoded later, the open processes it. Either
// way it is processed once.
TEST(ProgramStartup, RawFileGivenOnTheCommandLineIsDecodedAndProcessedOnce) {
  KMO_NEED_SAMPLES();
  ProgramRun run;
  const QString file = linkedDng(run, "a.dng");
  ASSERT_FALSE(file.isEmpty());
  ASSERT_TRUE(run.start({file}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("Opened ") + file, kStartMs)) << qPrintable(run.output());
  const QStringList lines = run.logLines();
  // Asked for before the start-up completed, and the opening took that
  // decode, finished or still running, instead of starting another.
  const int asked = firstLineWith(lines, QStringLiteral("Decode ahead: start-up file ") + file);
  ASSERT_GE(asked, 0);
  EXPECT_LT(asked, firstLineWith(lines, QStringLiteral("STARTUP COMPLETED in")));
  EXPECT_EQ(decodesOf(lines, file), 1);
  EXPECT_TRUE(firstLineWith(lines, QStringLiteral("fast lookup succeeded for ") + file) >= 0 ||
              firstLineWith(lines, QStringLiteral("file in process now ") + file) >= 0);

  const int opened = firstLineWith(lines, QStringLiteral("Opened ") + file);
  const int processings = int(std::count_if(lines.begin(), lines.begin() + opened, [](const QString& l) {
    return l.contains(QStringLiteral("KMO_RawProcessor::processFile: starting"));
  }));
  EXPECT_EQ(processings, 1);
  const int ahead = firstLineWith(lines, QStringLiteral("Start-up file processed ahead: ") + file);
  const int taken = firstLineWith(lines, QStringLiteral("Prepared start-up file shown: ") + file);
  if (ahead >= 0) {
    EXPECT_LT(ahead, firstLineWith(lines, QStringLiteral("Invoking open ") + file));
    EXPECT_GT(taken, ahead);
    EXPECT_LT(taken, opened);
  } else {
    EXPECT_LT(taken, 0);
  }
  ASSERT_TRUE(run.closePolitely());
  EXPECT_EQ(run.exitCode(), 0);
}

TEST(ProgramStartup, ImageGivenOnTheCommandLineIsDecodedOnceWhileTheWindowIsSetUp) {
  ProgramRun run;
  const QString folder = run.root() + QStringLiteral("/pictures");
  ASSERT_TRUE(QDir().mkpath(folder));
  for (const char* name : {"a.png", "a.jpg"}) {
    SCOPED_TRACE(name);
    const QString file = folder + QLatin1Char('/') + QLatin1String(name);
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    ASSERT_TRUE(image.save(file));
    const int before = run.logLines().size();
    ASSERT_TRUE(run.start({file}));
    ASSERT_TRUE(run.waitForLogLine(QStringLiteral("Opened ") + file, kStartMs)) << qPrintable(run.output());
    const QStringList lines = run.logLines().mid(before);
    // Asked of the non-RAW cache before the start-up completed, and the
    // opening took that decode, finished or still running.
    const int asked = firstLineWith(lines, QStringLiteral("Decode ahead: start-up file ") + file);
    ASSERT_GE(asked, 0);
    EXPECT_LT(asked, firstLineWith(lines, QStringLiteral("STARTUP COMPLETED in")));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&file](const QString& l) { return l.contains(QStringLiteral("Image reader: decoded in")) &&
                                                               l.contains(file); }),
              1);
    EXPECT_LT(firstLineWith(lines, QStringLiteral("JPEG cache imm. read")), 0);
    ASSERT_TRUE(run.closePolitely());
    EXPECT_EQ(run.exitCode(), 0);
  }
}

TEST(ProgramStartup, FileGivenOnTheCommandLineIsDrawnBeforeItsFoldersAreWatched) {
  KMO_NEED_SAMPLES();
  ProgramRun run;
  const QString file = linkedDng(run, "a.dng");
  ASSERT_FALSE(file.isEmpty());
  const QString folder = QFileInfo(file).path();
  ASSERT_TRUE(run.start({file}));
  // The watch of the file's folder and the folders above it is still set.
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("Installing dir monitor for \"%1\"").arg(folder), kStartMs))
      << qPrintable(run.output());
  const QStringList lines = run.logLines();
  const int opened = firstLineWith(lines, QStringLiteral("Opened ") + file);
  ASSERT_GE(opened, 0);
  int drawn = -1;
  for (int i = opened; i < lines.size() && drawn < 0; ++i)
    if (lines[i].contains(QStringLiteral("frame finished"))) drawn = i;
  ASSERT_GE(drawn, 0);
  EXPECT_LT(drawn, firstLineWith(lines, QStringLiteral("KMO_Dirmodel installing monitors for:")));
  ASSERT_TRUE(run.closePolitely());
  EXPECT_EQ(run.exitCode(), 0);
}

TEST(ProgramStartup, FolderOpensAtAFileWhoseDecodeStartedBeforeItsOpeningAskedForIt) {
  KMO_NEED_SAMPLES();
  ProgramRun run;
  const QString first = linkedDng(run, "a.dng");
  ASSERT_FALSE(first.isEmpty());
  ASSERT_FALSE(linkedDng(run, "b.dng").isEmpty());
  run.setPref(pref_key::GridFolderBrowse, 0);
  ASSERT_TRUE(run.start({QFileInfo(first).path()}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("Opened ") + first, kStartMs)) << qPrintable(run.output());
  const QStringList lines = run.logLines();
  const QString request = QStringLiteral("Corvid openFile for  \"%1\"").arg(first);
  int ahead = -1, opening = -1;
  for (int i = 0; i < lines.size(); ++i) {
    if (!lines[i].contains(request)) continue;
    if (ahead < 0 && lines[i].endsWith(QLatin1String(" true"))) ahead = i;
    if (opening < 0 && lines[i].endsWith(QLatin1String(" false"))) opening = i;
  }
  // The opening found the decode finished (no request of its own) or
  // running (its request came after).
  ASSERT_GE(ahead, 0);
  if (opening >= 0) EXPECT_LT(ahead, opening);
  EXPECT_EQ(decodesOf(lines, first), 1);
  ASSERT_TRUE(run.closePolitely());
  EXPECT_EQ(run.exitCode(), 0);
}

TEST(ProgramStartup, MissingGlobalFolderIsReportedAndDisableSwitchesTheCheckOff) {
  ProgramRun run;
  run.setPref(pref_key::UseGlobalTrashFolder, 1);
  run.setPref(pref_key::GlobalTrashFolderName, run.root() + QStringLiteral("/no-such-folder"));
  ASSERT_TRUE(run.start());
  const unsigned long box =
      run.waitForWindow(QStringLiteral("Configured global folders are missing from your system"), kStartMs);
  ASSERT_NE(box, 0u) << qPrintable(run.output()) << qPrintable(run.logLines().join(QLatin1Char('\n')));
  // The box's paint trails its mapping.
  const QImage boxShown = run.steadyScreen();
  EXPECT_FALSE(boxShown.isNull());
  boxShown.save(run.root() + QStringLiteral("/global-folders.png"));
  // The box opens on its default button, Edit; Disable is two buttons on.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("Tab Tab space"), box));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs));
  ASSERT_TRUE(run.closePolitely());
  EXPECT_EQ(run.setting(QStringLiteral("Prefs"), pref_key::GlobalFoldersCheckStart).toInt(), 0);
}
}  // namespace program_run_startup_run_test
