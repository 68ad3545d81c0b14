// The main window pages through a folder of colour-bar DNGs (and lone
// images) shown by the GPU scene: each file shown is drawn, benchmark runs
// over the real opening road, and reloads of the shown file and of the
// checked files.
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <cstdio>
#include <functional>
#include <map>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "browse/filelist/base/kmo_filenamecache.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/control/benchmark_commands.h"
#include "browse/opening/control/open_commands.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/control/paging_commands.h"
#include "browse/opening/control/paging_window.h"
#include "browse/opening/control/reload_commands.h"
#include "browse/opening/control/rename_follow_up.h"
#include "browse/opening/kmo_neighbour_preparation.h"
#include "browse/opening/kmo_opening_road.h"
#include "browse/opening/main_display_adapter.h"
#include "mainwindow/kmo_mainwindow.h"
#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "tests/app/gl/shown_gl_window.h"
#include "tests/support/decode/file_bytes.h"
#include "tests/support/decode/image_writers.h"
#include "tests/support/log_capture.h"
#include "tests/support/processing/shown_processor.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "tests/support/wait_events.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view_grid.h"
#include "vocab/dual_file_info.h"
#include "vocab/pref_keys.h"
#include "window/window_caches.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace gl_mainwindow_paging_gl_test {

namespace {

using kmo::test::waitFor;

// Colour-bar DNGs named 01.dng, 02.dng, ... with the bars in turn.
void writeBars(const QDir& dir, int count) {
  const std::vector<std::string> colours = {"red", "green", "blue", "yellow", "cyan", "magenta"};
  for (int i = 0; i < count; ++i) {
    kmo::test::ColourBarLayout layout;
    layout.bars = {colours[i % 6], colours[(i + 1) % 6], colours[(i + 2) % 6]};
    const QString name = QStringLiteral("%1.dng").arg(i + 1, 2, 10, QLatin1Char('0'));
    ASSERT_TRUE(kmo::test::writeColourBarDng(dir.filePath(name).toStdString(), layout));
  }
}

// A shown main window with a folder of `files` DNGs open at its first file.
class PagingWindow : public testing::Test {
 protected:
  // `rows`: the folder's files, when files other than the DNGs were put in
  // it before.
  void openFolder(int files, int rows = 0) {
    ASSERT_TRUE(folder.isValid());
    writeBars(QDir(folder.path()), files);
    if (rows == 0) rows = files;
    ASSERT_TRUE(kmo::test::showWithGL(window));
    window.openingController()->openCommands().openDroppedFolder(folder.path(), 0x2);
    ASSERT_TRUE(waitFor([&] { return shownIdle(QStringLiteral("01.dng")); }, 60000))
        << "the first file was not shown:\n" << qPrintable(LogCapture::lines().mid(LogCapture::lines().size() - 30).join('\n'));
    ASSERT_EQ(model().rowCount(), rows);
  }

  KMO_OpeningState& state() { return window.openingRoad()->state(); }
  KMO_ThumbModel& model() { return *window.thumbnailData()->model; }
  // The file is shown and the road has let go of the lock.
  bool shownIdle(const QString& name) {
    return state().currentFile.endsWith(name) && !window.openingRoad()->lock().isHeld();
  }
  void answerBenchmark(int count, int choice) {
    benchmarkBoxes.count = count;
    benchmarkBoxes.choice = choice;
    window.openingController()->pagingWindow().setBoxes(&benchmarkBoxes);
  }
  // The line that ended the run, once it came.
  QString benchmarkEnd(int ms) {
    QString end;
    waitFor(
        [&] {
          for (const QString& line : LogCapture::lines())
            if (line.contains(QLatin1String("Benchmark ended"))) end = line;
          return !end.isEmpty();
        },
        ms);
    return end;
  }

  KMO_MainDisplayAdapter& display() { return window.openingRoad()->display(); }
  // The idle step after the shown file's display processed `name` ahead.
  bool prepared(const QString& name) { return display().preparedFile().endsWith(name); }

  LogCapture log;
  // The benchmark's dialog accepted with the count and the end choice the
  // test gives; its summary box noted.
  struct Boxes : KMO_BenchmarkBoxes {
    bool askBenchmark(unsigned, int& c, int& ch) override {
      c = count;
      ch = choice;
      return true;
    }
    void showSummary(const QString& title, const QString& text) override { summaries << title + ": " + text; }
    int count = 0, choice = 0;
    QStringList summaries;
  };

  QTemporaryDir folder;
  Boxes benchmarkBoxes;
  KMO_MainWindow window;
};

// Whether the primary scene drew a frame after the log line holding `opened`.
bool frameDrawnAfter(const QString& opened) {
  return LogCapture::containsAfter(opened, QStringLiteral("frame finished 1 out of 1 drawn"));
}

// The next file's textures replace the shown ones and the window draws
// them: a display that only uploads leaves the first file on the screen.
TEST_F(PagingWindow, NextFileShownIsDrawn) {
  openFolder(2);
  LogCapture::clear();
  ASSERT_TRUE(window.openingRoad()->lock().verbose_mutex_trylock(0, false));
  window.openingController()->paging().goToFileByIndex(1, 1);
  ASSERT_TRUE(waitFor([&] { return shownIdle(QStringLiteral("02.dng")); }, 60000));
  const QString opened = QStringLiteral("Opened ") + QDir(folder.path()).filePath(QStringLiteral("02.dng"));
  EXPECT_TRUE(waitFor([&] { return frameDrawnAfter(opened); }, 5000))
      << qPrintable(LogCapture::lines().join('\n'));
}

TEST_F(PagingWindow, BenchmarkPagesThroughFortyNineFilesAndLogsTheTimePerFile) {
  openFolder(50);
  answerBenchmark(49, 0);
  window.openingController()->benchmark().runBenchmark();
  const QString end = benchmarkEnd(240000);
  ASSERT_FALSE(end.isEmpty()) << "the run did not end";
  const QRegularExpression form(QStringLiteral("Benchmark ended 49 files processed in (\\d+) milleseconds (\\d+)"));
  const QRegularExpressionMatch m = form.match(end);
  ASSERT_TRUE(m.hasMatch()) << end.toStdString();
  // The first paging baseline: recorded, not a gate.
  RecordProperty("msPerFile", m.captured(2).toStdString());
  std::printf("paging baseline: %s ms per file over 49 files\n", qPrintable(m.captured(2)));
  EXPECT_TRUE(shownIdle(QStringLiteral("50.dng")));
  EXPECT_EQ(window.openingController()->benchmark().settings(), 0x10000u | 49u);
}

TEST_F(PagingWindow, BenchmarkCountsOnlyTheFilesAfterTheCurrentOne) {
  openFolder(8);
  // A move by row is made with the lock held, as paging holds it.
  ASSERT_TRUE(window.openingRoad()->lock().verbose_mutex_trylock(0, false));
  window.openingController()->paging().goToFileByIndex(3, 1);
  ASSERT_TRUE(waitFor([&] { return shownIdle(QStringLiteral("04.dng")); }, 60000));
  answerBenchmark(10, 0);
  window.openingController()->benchmark().runBenchmark();
  const QString end = benchmarkEnd(120000);
  EXPECT_TRUE(end.contains(QLatin1String("Benchmark ended 4 files processed in"))) << end.toStdString();
  EXPECT_TRUE(shownIdle(QStringLiteral("08.dng")));
}

TEST_F(PagingWindow, ReloadOpensTheShownFileAgainAndReReadsItsMetadata) {
  openFolder(3);
  LogCapture::clear();
  window.openingController()->reload().reloadCurrentFile();
  ASSERT_TRUE(waitFor([&] { return LogCapture::contains(QStringLiteral("OpenFileAndDisplay: finally unlocking")); },
                      60000))
      << qPrintable(LogCapture::lines().join('\n'));
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("reloadCurrenFile() called for ") + state().currentFile));
  EXPECT_TRUE(shownIdle(QStringLiteral("01.dng")));

  // Decoding again rather than taking the cached decode.
  window.stateForTest().prefs.ints[pref_key::FlushCacheOnFolderRefresh] = 1;
  LogCapture::clear();
  window.openingController()->reload().reloadCurrentFile();
  ASSERT_TRUE(waitFor([&] { return LogCapture::contains(QStringLiteral("OpenFileAndDisplay: finally unlocking")); },
                      60000));
  EXPECT_FALSE(LogCapture::contains(QStringLiteral("Corvid cache: fast lookup succeeded")));

  // Checked files are re-read in one request.
  model().selectAll();
  window.openingController()->reload().reloadCurrentFilesBatch();
  EXPECT_EQ(LogCapture::count(QStringLiteral("Refreshing metadata for 3 files, eflags= 128")), 1);
}

// Paging to the neighbour processed ahead while the shown file was looked
// at takes the prepared result over and shows exactly what processing the
// file on the key shows: the same planes, histogram, white balance, levels
// and records, the same image index, orientation and frame.
TEST_F(PagingWindow, NextFileProcessedAheadShowsWhatProcessingOnTheKeyShows) {
  openFolder(3);
  ASSERT_TRUE(waitFor([&] { return prepared(QStringLiteral("02.dng")); }, 60000))
      << qPrintable(LogCapture::lines().join('\n'));
  const int before = display().preparedShows();
  window.openingController()->paging().nextFile();
  ASSERT_TRUE(waitFor([&] { return shownIdle(QStringLiteral("02.dng")); }, 60000));
  EXPECT_EQ(display().preparedShows(), before + 1);
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("Prepared neighbour shown: ") + state().currentFile));
  const kmo::test::Shown ahead = kmo::test::shownOf(*window.root().rawProcessor);
  const int indexAhead = state().currentImageIndex;
  const int orientationAhead = window.gui().viewGrid->scene(-1)->orientation;
  const QString opened = QStringLiteral("Opened ") + QDir(folder.path()).filePath(QStringLiteral("02.dng"));
  EXPECT_TRUE(waitFor([&] { return frameDrawnAfter(opened); }, 5000));

  // On to the last file and back: nothing lies beyond the last file, so
  // 02.dng is processed on the key this time.
  window.openingController()->paging().nextFile();
  ASSERT_TRUE(waitFor([&] { return shownIdle(QStringLiteral("03.dng")); }, 60000));
  window.openingRoad()->neighbour().drop();
  const int shows = display().preparedShows();
  window.openingController()->paging().prevFile();
  ASSERT_TRUE(waitFor([&] { return shownIdle(QStringLiteral("02.dng")); }, 60000));
  EXPECT_EQ(display().preparedShows(), shows);
  kmo::test::shownOf(*window.root().rawProcessor).expectEqual(ahead);
  EXPECT_EQ(state().currentImageIndex, indexAhead);
  EXPECT_EQ(window.gui().viewGrid->scene(-1)->orientation, orientationAhead);
}

// Lone images the non-RAW cache decoded ahead are processed ahead as raw
// files are, whatever kind the shown file is: from a DNG to a JPEG and from
// the JPEG to a PNG, each page takes the prepared result over, draws it and
// shows what processing the file on the key shows.
TEST_F(PagingWindow, LoneImagesProcessedAheadShowWhatProcessingOnTheKeyShows) {
  ASSERT_TRUE(folder.isValid());
  const QDir dir(folder.path());
  kmo::test::JpegRecipe jpeg;
  jpeg.width = 800;
  jpeg.height = 500;
  ASSERT_FALSE(
      kmo::test::writeBytes(dir.filePath(QStringLiteral("02.jpg")), kmo::test::makeJpeg(jpeg)).isEmpty());
  kmo::test::PngRecipe png;
  png.width = 700;
  png.height = 300;
  ASSERT_FALSE(kmo::test::writeBytes(dir.filePath(QStringLiteral("03.png")), kmo::test::makePng(png)).isEmpty());
  for (const QString& key : {pref_key::AloneJpegOpenMode, pref_key::AlonePNGOpenMode})
    window.stateForTest().prefs.ints[pref_key_t(key)] = 1;
  openFolder(1, 3);

  struct Ahead {
    kmo::test::Shown shown;
    int index = -1;
  };
  std::map<QString, Ahead> ahead;
  for (const QString& name : {QStringLiteral("02.jpg"), QStringLiteral("03.png")}) {
    SCOPED_TRACE(qPrintable(name));
    ASSERT_TRUE(waitFor([&] { return prepared(name); }, 60000)) << qPrintable(LogCapture::lines().join('\n'));
    const int before = display().preparedShows();
    window.openingController()->paging().nextFile();
    ASSERT_TRUE(waitFor([&] { return shownIdle(name); }, 60000));
    EXPECT_EQ(display().preparedShows(), before + 1);
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("Prepared neighbour shown: ") + state().currentFile));
    const int index = state().currentImageIndex;
    ASSERT_GE(index, 1);
    ahead[name] = {kmo::test::shownOf(*window.root().rawProcessor, index), index};
    EXPECT_FALSE(ahead[name].shown.planes[PLANE_RGBA].isEmpty());
    EXPECT_TRUE(waitFor([&] { return frameDrawnAfter(QStringLiteral("Opened ") + dir.filePath(name)); }, 5000));
  }

  // Back to the JPEG and on to the PNG again, then back to the JPEG: each
  // processed on the key shows what was taken over.
  const auto processedOnTheKey = [&](const QString& name, bool next) {
    SCOPED_TRACE(qPrintable(name));
    window.openingRoad()->neighbour().drop();
    const int shows = display().preparedShows();
    if (next)
      window.openingController()->paging().nextFile();
    else
      window.openingController()->paging().prevFile();
    ASSERT_TRUE(waitFor([&] { return shownIdle(name); }, 60000));
    EXPECT_EQ(display().preparedShows(), shows);
    const Ahead& was = ahead[name];
    EXPECT_EQ(state().currentImageIndex, was.index);
    kmo::test::shownOf(*window.root().rawProcessor, was.index).expectEqual(was.shown);
  };
  window.openingRoad()->neighbour().drop();
  window.openingController()->paging().prevFile();
  ASSERT_TRUE(waitFor([&] { return shownIdle(QStringLiteral("02.jpg")); }, 60000));
  processedOnTheKey(QStringLiteral("03.png"), true);
  processedOnTheKey(QStringLiteral("02.jpg"), false);
}

// The next file is processed ahead only while the shown image is kept alone
// in the graphics memory: with a lower memory use the step prepares nothing,
// and back at the full use the same step prepares it again.
TEST_F(PagingWindow, NothingIsPreparedAheadBelowTheFullGraphicsMemoryUse) {
  openFolder(2);
  ASSERT_TRUE(waitFor([&] { return prepared(QStringLiteral("02.dng")); }, 60000));
  KMO_NeighbourPreparation& neighbour = window.openingRoad()->neighbour();
  for (const int use : {0, 1}) {
    SCOPED_TRACE(use);
    neighbour.drop();
    window.stateForTest().prefs.ints[pref_key::GpuMemoryUsage] = use;
    EXPECT_FALSE(neighbour.step());
    EXPECT_TRUE(display().preparedFile().isEmpty());
  }
  neighbour.drop();
  window.stateForTest().prefs.ints[pref_key::GpuMemoryUsage] = 2;
  neighbour.step();
  EXPECT_TRUE(waitFor([&] { return prepared(QStringLiteral("02.dng")); }, 60000));
}

// While page requests go on the idle step waits: a page requested after
// the step was armed gives it another settle time when its wait ends, and
// once no other request comes the step processes the next file ahead.
TEST_F(PagingWindow, APageRequestedWhileTheStepIsArmedDelaysIt) {
  openFolder(2);
  ASSERT_TRUE(waitFor([&] { return prepared(QStringLiteral("02.dng")); }, 60000));
  KMO_NeighbourPreparation& neighbour = window.openingRoad()->neighbour();
  neighbour.drop();
  neighbour.afterDisplay(1);
  // A row past the list's end: a page request that opens nothing and lets
  // go of the lock.
  ASSERT_TRUE(window.openingRoad()->lock().verbose_mutex_trylock(0, false));
  window.openingController()->paging().goToFileByIndex(2, 1);
  ASSERT_FALSE(window.openingRoad()->lock().isHeld());
  neighbour.waitEnded();
  EXPECT_TRUE(neighbour.armed());
  EXPECT_TRUE(display().preparedFile().isEmpty());
  EXPECT_TRUE(waitFor([&] { return prepared(QStringLiteral("02.dng")); }, 60000));
}

// Whether the display may process a file ahead, as the window stands: a
// neighbour only while the primary window shows one image of the processor
// alone, in a memory mode that keeps a spare texture slot; a file being
// opened while only the primary window shows, when that memory mode keeps
// a second image or no image is shown yet.
TEST_F(PagingWindow, AFileIsProcessedAheadOnlyBesideOneImageShownAloneWithASpareSlot) {
  KMO_ViewGrid& grid = *window.gui().viewGrid;
  QMap<QString, qint32>& prefs = window.stateForTest().prefs.ints;
  const auto setWindow = [&](unsigned windows, int memory) {
    grid.shownCount = windows;
    prefs[pref_key::GpuMemoryUsage] = memory;
  };
  ASSERT_FALSE(display().processorHoldsImage());
  const struct {
    unsigned windows;
    int memory;
    bool ahead;
  } empty[] = {{0, 1, true}, {0, 2, true}, {1, 2, false}, {3, 1, false}};
  for (const auto& c : empty) {
    SCOPED_TRACE(testing::Message() << "nothing shown, windows " << c.windows << ", memory " << c.memory);
    setWindow(c.windows, c.memory);
    EXPECT_EQ(display().mayProcessAheadOfOpen(), c.ahead);
    EXPECT_FALSE(display().showsLoneImage());
  }
  setWindow(0, 2);

  openFolder(2);
  window.openingRoad()->neighbour().drop();
  ASSERT_TRUE(display().processorHoldsImage());
  const int shown = state().currentImageIndex;
  ASSERT_GE(shown, 0);
  ASSERT_LE(shown, 2);
  // An image of the processor that holds nothing (none: no image shown).
  int emptyIndex = -1;
  for (int i = 0; i <= 2; ++i)
    if (!window.root().rawProcessor->images[i].holdsData()) emptyIndex = i;
  const int shownAs = -10;
  const struct {
    const char* name;
    unsigned windows;
    int index;
    int memory;
    bool lone, ahead;
  } cases[] = {
      {"alone, a spare slot", 0, shownAs, 2, true, true},
      {"alone, the largest memory use", 0, shownAs, 3, true, true},
      {"alone, one slot", 0, shownAs, 1, false, false},
      {"alone, no slot kept", 0, shownAs, 0, false, false},
      {"beside a secondary window", 1, shownAs, 2, false, false},
      {"beside three windows", 3, shownAs, 3, false, false},
      {"no image shown", 0, -1, 2, false, true},
      {"an index past the images", 0, 3, 2, false, true},
      {"an image that holds nothing", 0, emptyIndex, 2, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setWindow(c.windows, c.memory);
    state().currentImageIndex = c.index == shownAs ? shown : c.index;
    EXPECT_EQ(display().showsLoneImage(), c.lone);
    EXPECT_EQ(display().mayProcessAheadOfOpen(), c.ahead);
  }
  state().currentImageIndex = shown;
  setWindow(0, 2);
}

// A setting changed after the preparation leaves the next file to be
// processed on the key with the new setting, and frees the prepared one.
TEST_F(PagingWindow, SettingChangedAfterThePreparationProcessesOnTheKey) {
  openFolder(2);
  ASSERT_TRUE(waitFor([&] { return prepared(QStringLiteral("02.dng")); }, 60000));
  const int before = display().preparedShows();
  window.stateForTest().prefs.ints[pref_key::ToneCurveType] = 1;
  window.openingRoad()->neighbour().dropIfStale();
  EXPECT_TRUE(display().preparedFile().isEmpty());
  window.openingController()->paging().nextFile();
  ASSERT_TRUE(waitFor([&] { return shownIdle(QStringLiteral("02.dng")); }, 60000));
  EXPECT_EQ(display().preparedShows(), before);
  EXPECT_EQ(window.root().rawProcessor->toneCurve, 1);
}

// A setting changed while the prepared file is still held is caught by the
// hand-over itself: the key processes the file.
TEST_F(PagingWindow, SettingChangedJustBeforeTheKeyProcessesOnTheKey) {
  openFolder(2);
  ASSERT_TRUE(waitFor([&] { return prepared(QStringLiteral("02.dng")); }, 60000));
  const int before = display().preparedShows();
  window.stateForTest().prefs.ints[pref_key::ToneCurveType] = 1;
  window.openingController()->paging().nextFile();
  ASSERT_TRUE(waitFor([&] { return shownIdle(QStringLiteral("02.dng")); }, 60000));
  EXPECT_EQ(display().preparedShows(), before);
  EXPECT_EQ(window.root().rawProcessor->toneCurve, 1);
}

// What may make the file processed ahead another file's, or its settings
// stale, frees it at once: a reload, the folder opened again (a new list),
// a rename passed on, a listed file changed on disk, the folder listed
// again after an undo.
TEST_F(PagingWindow, ReloadFolderAndRenameFreeTheFileProcessedAhead) {
  openFolder(3);
  struct Case {
    const char* name;
    std::function<void()> act;
  };
  KMO_OpeningController& controller = *window.openingController();
  const Case cases[] = {
      {"reload", [&] { controller.reload().reloadCurrentFile(); }},
      {"rename", [&] { controller.renameFollowUp().rewriteForRename(rename_result_t()); }},
      // Told by the file-name cache, queued: a listed file changed on disk.
      {"changed on disk",
       [&] {
         emit window.root().caches.fileNameCache()->filesChanged(
             {QDir(folder.path()).filePath(QStringLiteral("03.dng"))});
         waitFor([&] { return display().preparedFile().isEmpty(); }, 10000);
       }},
      // The folder listed again after an undone move, queued too.
      {"listed after an undo",
       [&] {
         DualFileInfoList listed;
         for (const char* name : {"01.dng", "02.dng", "03.dng"})
           listed << DualFileInfo(QFileInfo(QDir(folder.path()).filePath(QString::fromLatin1(name))));
         emit window.root().caches.fileNameCache()->signalFileListChangedForUndo(listed, folder.path());
         waitFor([&] { return display().preparedFile().isEmpty(); }, 10000);
       }},
      // Last: the folder opened again may leave no file shown.
      {"folder", [&] { controller.openCommands().openThumbnailFolder(folder.path()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(waitFor([&] { return shownIdle(QStringLiteral("01.dng")); }, 60000));
    window.openingRoad()->neighbour().afterDisplay(1);
    ASSERT_TRUE(waitFor([&] { return prepared(QStringLiteral("02.dng")); }, 60000));
    c.act();
    EXPECT_TRUE(display().preparedFile().isEmpty());
  }
}

}  // namespace
}  // namespace gl_mainwindow_paging_gl_test
