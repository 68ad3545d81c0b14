// The last stage of the opening road over fake caches that hand synthetic
// decoded files: what is handed back, when the lock goes, what is replayed
// or prefetched, and how failures and running out of memory end.
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "browse/opening/base/kmo_open_and_display.h"
#include "browse/opening/base/kmo_road_hand_back.h"
#include "decode/corvid_data_wrapper.h"
#include "decode/jpeg_item.h"
#include "tests/support/opening/fake_display_steps.h"
#include "tests/support/opening/fake_image_caches.h"
#include "tests/support/opening/fake_lock_kit.h"
#include "tests/support/opening/fake_prompt.h"
#include "tests/support/opening/fake_road_end.h"
#include "tests/support/opening/fake_road_interface.h"
#include "tests/support/opening/fake_settings.h"
#include "tests/support/opening/fake_thumb_activation.h"
#include "vocab/pref_keys.h"

namespace {

using namespace kmo::test;

// The display stage entered as the receivers enter it: lock held, two
// paging operations queued, the caches running.
struct DisplayRig {
  FakeSettings settings;
  KMO_OpeningState state;
  FakeLockKit kit;
  FakeImageCaches caches;
  FakeThumbActivation thumbs;
  FakeRoadInterface ui;
  FakePrompt prompt;
  FakeDisplaySteps steps;
  FakeRoadEnd end{kit.lock};
  KMO_OpenAndDisplay display{
      state, {caches, kit.lock, thumbs, ui, prompt, steps, end, settings, kit.clock, kit.log}};
  CorvidData_wrapper wrapper{0, nullptr, 0, nullptr, 2.2f, nullptr};
  JpegItem item;
  QTemporaryDir dir;
  QString raw;

  // The road marks files in the thumbnail view without ever moving its
  // selection; every prefetch it asks for takes the planner's own
  // parallelism and mode.
  ~DisplayRig() {
    EXPECT_FALSE(thumbs.selects.contains(true));
    for (const QString& settings : end.prefetchSettings) EXPECT_EQ(settings, QStringLiteral("0 0"));
  }
  DisplayRig() {
    state.cachesRunning = true;
    state.corvidRetryCount = 7;
    EXPECT_TRUE(kit.lock.waitForProcessing(1, 0, QString(), false, false));
    kit.lock.withPagerQueue([](PagingOpsList& q) { q << paging_ops::NextFile << paging_ops::PrevFile; });
    raw = dir.filePath("shot.cr2");
    QFile f(raw);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("raw");
    item.fileName = dir.filePath("shot.jpg");
  }
  void rawDecoded() { wrapper.imageSources << qMakePair(qint32(1), raw); }
  void open(CorvidData_wrapper* w, JpegItem* i, int direction, unsigned flags = 0) {
    display.openFileAndDisplay(raw, w, i, direction, flags);
  }
  int wrapperBack() const { return caches.rawUnlocks.value(const_cast<CorvidData_wrapper*>(&wrapper)); }
  int itemBack() const { return caches.jpegUnlocks.value(const_cast<JpegItem*>(&item)); }
  int releases() const { return kit.log.count("Unlocking verbose mutex"); }
  PagingOpsList pager() const { return kit.lock.pagerQueue(); }
  QString lastTitle() const { return prompt.boxes.isEmpty() ? QString() : prompt.boxes.last().title; }
};

TEST(OpenAndDisplay, SuccessHandsEveryEntryBackOnceReleasesOnceAndReplaysOneQueuedOperation) {
  DisplayRig rig;
  rig.rawDecoded();
  int itemBackAtDisplay = -1, wrapperBackAtDisplay = -1;
  bool lockHeldAtDisplay = false;
  rig.steps.onDisplay = [&] {
    itemBackAtDisplay = rig.itemBack();
    wrapperBackAtDisplay = rig.wrapperBack();
    lockHeldAtDisplay = rig.kit.lock.isHeld();
  };

  rig.open(&rig.wrapper, &rig.item, 1);

  // The image goes back right after processing, the raw file at the end.
  EXPECT_EQ(itemBackAtDisplay, 1);
  EXPECT_EQ(wrapperBackAtDisplay, 0);
  EXPECT_TRUE(lockHeldAtDisplay);
  EXPECT_EQ(rig.itemBack(), 1);
  EXPECT_EQ(rig.wrapperBack(), 1);
  EXPECT_EQ(rig.caches.unlockReasons, QStringList{"openFilesPart2: raw processing OK"});
  EXPECT_FALSE(rig.kit.lock.isHeld());
  EXPECT_EQ(rig.releases(), 1);
  EXPECT_EQ(rig.end.replayed, QList<int>{paging_ops::NextFile});
  EXPECT_EQ(rig.pager(), PagingOpsList{paging_ops::PrevFile});
  EXPECT_EQ(rig.end.prefetches, QList<int>{1});
  EXPECT_EQ(rig.state.corvidRetryCount, 0);
  EXPECT_EQ(rig.steps.steps, (QStringList{"prepareParameters xmp=1", "requestedImageIndex",
                                          "processFile gridRawOff=0", "takeLoneImageXmp",
                                          "noteWhiteBalanceState", "chooseAndDisplay", "updateInterface"}));
  EXPECT_TRUE(rig.ui.calls.contains("setActionEnabled TurnJPEG on"));
  for (const char* mark : {"openFilePart2: received file", "Primary window processing for file",
                           "OpenFileAndDisplay: finally unlocking processing", "OpenFileAndDisplay: finish"})
    EXPECT_TRUE(rig.kit.log.contains(mark)) << mark;
  EXPECT_TRUE(rig.prompt.boxes.isEmpty());
}

// Each step gets the file, its entries, the opening's direction and flags,
// and processing takes the index asked for; the grid without raw reading
// reaches the steps that depend on it.
TEST(OpenAndDisplay, TheStepsTakeTheOpeningsArguments) {
  for (bool gridRawOff : {false, true}) {
    SCOPED_TRACE(gridRawOff);
    DisplayRig rig;
    rig.rawDecoded();
    rig.steps.requested = 2;
    rig.ui.gridVisible = gridRawOff;
    rig.settings.values[pref_key::GridRawHandling] = 0;
    rig.open(&rig.wrapper, &rig.item, -1, 0x50);
    const QString f = rig.raw;
    const QString off = gridRawOff ? "1" : "0";
    const QStringList expected{"prepareParameters " + f + " raw/image 80", "requestedImageIndex raw/image 80",
                               "processFile raw/image 2",  "takeLoneImageXmp " + f + " -/image 1",
                               "chooseAndDisplay " + f + " raw/- -1 80 " + off,
                               "updateInterface " + f + " raw/- -1 80 " + off};
    EXPECT_EQ(rig.steps.arguments.join('\n').toStdString(), expected.join('\n').toStdString());
  }
}

TEST(OpenAndDisplay, DirectionAndBenchmarkDecidePrefetchAndReplay) {
  struct Case {
    int direction;
    bool benchmarkPages;
    QList<int> prefetches;
    QList<int> replayed;
  };
  const Case cases[] = {
      {-1, false, {-1}, {paging_ops::NextFile}},
      {0, false, {0}, {paging_ops::NextFile}},
      {-2, false, {}, {paging_ops::NextFile}},
      {1, true, {1}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(
        QStringLiteral("direction %1 benchmark %2").arg(c.direction).arg(c.benchmarkPages).toStdString());
    DisplayRig rig;
    rig.rawDecoded();
    rig.end.benchmarkPages = c.benchmarkPages;
    rig.open(&rig.wrapper, nullptr, c.direction);
    EXPECT_EQ(rig.end.prefetches, c.prefetches);
    EXPECT_EQ(rig.end.replayed, c.replayed);
    // The operation taken for the replay is gone even when dropped.
    EXPECT_EQ(rig.pager(), PagingOpsList{paging_ops::PrevFile});
    EXPECT_EQ(rig.releases(), 1);
    EXPECT_EQ(rig.wrapperBack(), 1);
  }
}

// A file that cannot be shown ends its open with a message, stays the
// active row and lets paging go on: the queued operations are replayed.
TEST(OpenAndDisplay, NothingToShowKeepsTheFileActiveReplaysTheQueueAndStillPrefetchesAround) {
  struct Case {
    const char* what;
    bool withWrapper;
    int warnBroken;
    int direction;
    QList<int> prefetches;
    const char* box;
    const char* unsupported;
  };
  const QList<Case> cases = {
      {"broken raw, forward",
       true,
       1,
       1,
       {1},
       "Cannot decode file",
       "unsupportedImage <b>shot.cr2</b>: broken file, or access denied, or unsupported image format."},
      {"broken raw, start-up file",
       true,
       0,
       -3,
       {0},
       "",
       "unsupportedImage <b>shot.cr2</b>: broken file, or access denied, or unsupported image format."},
      {"broken raw, backward",
       true,
       1,
       -1,
       {-1},
       "Cannot decode file",
       "unsupportedImage <b>shot.cr2</b>: broken file, or access denied, or unsupported image format."},
      {"broken raw, far jump", true, 1, -2, {}, "Cannot decode file", "unsupportedImage"},
      {"no decoded entry at all",
       false,
       1,
       1,
       {1},
       "",
       "unsupportedImage <b>shot.cr2</b>: broken file, or access denied, or unsupported image format."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DisplayRig rig;
    rig.settings.values[pref_key::WarnBrokenRaws] = c.warnBroken;
    rig.wrapper.supportLevel = 3;
    rig.wrapper.imageSources << qMakePair(qint32(8), rig.raw);
    // The entries are back before paging goes on.
    int wrapperBackAtReplay = -1;
    rig.end.onReplay = [&] { wrapperBackAtReplay = rig.wrapperBack(); };

    rig.open(c.withWrapper ? &rig.wrapper : nullptr, nullptr, c.direction);
    EXPECT_EQ(wrapperBackAtReplay, c.withWrapper ? 1 : 0);

    EXPECT_EQ(rig.end.prefetches, c.prefetches);
    EXPECT_EQ(rig.end.replayed, QList<int>{paging_ops::NextFile});
    EXPECT_EQ(rig.pager(), PagingOpsList{paging_ops::PrevFile});
    EXPECT_FALSE(rig.kit.lock.isHeld());
    EXPECT_EQ(rig.releases(), 1);
    EXPECT_EQ(rig.wrapperBack(), c.withWrapper ? 1 : 0);
    EXPECT_EQ(rig.caches.rawUnlocks.size(), c.withWrapper ? 1 : 0);
    EXPECT_EQ(rig.lastTitle(), QString::fromLatin1(c.box));
    EXPECT_TRUE(rig.ui.called(QLatin1String(c.unsupported)));
    EXPECT_EQ(rig.ui.unsupportedNames, QStringList{"shot.cr2"});
    // Without any decoded entry the last file's EXIF data goes as well;
    // with one, the bottom bar names the file, with its size, and keeps the
    // white balance.
    if (!c.withWrapper) EXPECT_TRUE(rig.ui.called("clearExifDisplay"));
    EXPECT_EQ(rig.ui.calls.contains("updateStatusBarFilename shot.cr2 with size"), c.withWrapper);
    EXPECT_EQ(rig.ui.calls.contains("updateStatusBarSelectionStatus not selected"), c.withWrapper);
    EXPECT_EQ(rig.ui.calls.contains("setWBSB keep"), c.withWrapper);
    EXPECT_EQ(rig.ui.called("setCurrentFile " + rig.raw + " 3"), c.withWrapper);
    EXPECT_TRUE(rig.ui.calls.contains("setActionEnabled TurnJPEG off"));
    EXPECT_FALSE(rig.thumbs.signalsBlocked);
    // The file stays the active row, so paging goes on from it.
    EXPECT_EQ(rig.thumbs.marks.last(), qMakePair(rig.raw, 3));
    EXPECT_FALSE(rig.steps.steps.contains("requestedImageIndex"));
  }
}

// A file that went away before its open failed cannot be read at all: its
// message says so, and no broken-file box is shown whatever the
// preference, for a raw file and for a lone image alike.
TEST(OpenAndDisplay, AFileThatCannotBeReadIsReportedAsNotOpenableWithoutABox) {
  for (const bool raw : {true, false}) {
    SCOPED_TRACE(raw ? "raw" : "lone image");
    DisplayRig rig;
    rig.settings.values[pref_key::WarnBrokenRaws] = 1;
    rig.wrapper.supportLevel = 3;
    rig.wrapper.imageSources << qMakePair(qint32(8), rig.raw);
    rig.steps.processResult = 3;
    rig.steps.builds[0] = rig.steps.builds[1] = false;
    ASSERT_TRUE(QFile::remove(rig.raw));
    rig.open(raw ? &rig.wrapper : nullptr, raw ? nullptr : &rig.item, 1);
    EXPECT_TRUE(rig.prompt.boxes.isEmpty()) << qPrintable(rig.lastTitle());
    EXPECT_TRUE(rig.ui.called("unsupportedImage <b>shot.cr2</b>: cannot open file, permissions denied."));
    EXPECT_EQ(rig.ui.unsupportedNames, QStringList{"shot.cr2"});
    EXPECT_TRUE(rig.ui.called("setCurrentFile " + rig.raw + " 3"));
    EXPECT_FALSE(rig.kit.lock.isHeld());
  }
}

// A benchmark run counts a file that cannot be shown as it counts any
// other, and turns the next page itself: nothing queued is replayed.
TEST(OpenAndDisplay, ABenchmarkRunGoesOnPastAFileThatCannotBeShown) {
  DisplayRig rig;
  rig.wrapper.supportLevel = 3;
  rig.wrapper.imageSources << qMakePair(qint32(8), rig.raw);
  rig.end.benchmarkPages = true;
  rig.open(&rig.wrapper, nullptr, 1);
  EXPECT_EQ(rig.lastTitle(), QStringLiteral("Cannot decode file"));
  EXPECT_EQ(rig.end.benchmarkSteps, 1);
  EXPECT_TRUE(rig.end.replayed.isEmpty());
  EXPECT_FALSE(rig.kit.lock.isHeld());
}

// A raw file whose raw data this build does not show, without a preview:
// its metadata still shows, so it is processed and displayed, not reported
// as broken.
TEST(OpenAndDisplay, ARawFileShownByItsMetadataOnlyIsProcessedNotReportedBroken) {
  DisplayRig rig;
  rig.wrapper.supportLevel = 2;
  rig.wrapper.imageSources << qMakePair(qint32(8), rig.raw);
  rig.steps.builds[0] = rig.steps.builds[1] = false;
  rig.open(&rig.wrapper, nullptr, 1);
  EXPECT_TRUE(rig.prompt.boxes.isEmpty()) << qPrintable(rig.lastTitle());
  EXPECT_TRUE(rig.steps.steps.contains("updateInterface"));
  EXPECT_EQ(rig.wrapperBack(), 1);
}

// A lone image whose data does not decode is reported as a broken raw file
// is: the box, the broken-file message, and the file stays the active row.
TEST(OpenAndDisplay, ALoneImageThatDoesNotDecodeIsReportedAsABrokenFile) {
  DisplayRig rig;
  rig.steps.processResult = 3;
  rig.steps.builds[0] = rig.steps.builds[1] = false;
  rig.ui.selectedPaths << rig.raw;
  rig.open(nullptr, &rig.item, 1);
  EXPECT_TRUE(rig.ui.calls.contains("updateStatusBarSelectionStatus selected"));
  EXPECT_EQ(rig.lastTitle(), QStringLiteral("Cannot decode file"));
  EXPECT_TRUE(rig.ui.called(
      "unsupportedImage <b>shot.cr2</b>: broken file, or access denied, or unsupported image format."));
  EXPECT_EQ(rig.ui.unsupportedNames, QStringList{"shot.cr2"});
  EXPECT_FALSE(rig.steps.steps.contains("chooseAndDisplay"));
  EXPECT_EQ(rig.itemBack(), 1);
  EXPECT_FALSE(rig.kit.lock.isHeld());
  EXPECT_EQ(rig.thumbs.marks.last(), qMakePair(rig.raw, 3));
}

TEST(OpenAndDisplay, CachesStoppedMeanwhileTakeTheirEntriesBack) {
  DisplayRig rig;
  rig.rawDecoded();
  rig.state.cachesRunning = false;

  rig.open(&rig.wrapper, &rig.item, 1);

  EXPECT_EQ(rig.wrapperBack(), 1);
  EXPECT_EQ(rig.itemBack(), 1);
  EXPECT_FALSE(rig.kit.lock.isHeld());
  EXPECT_EQ(rig.releases(), 1);
  EXPECT_TRUE(rig.pager().isEmpty());
  EXPECT_TRUE(rig.steps.steps.isEmpty());
  EXPECT_TRUE(rig.end.prefetches.isEmpty());
  EXPECT_TRUE(rig.ui.calls.contains("scheduleFilmstripViewTimer 100"));
}

// Running out of memory ends the open with its box; everything goes back,
// the lock is free, and the program (this test) keeps running.
TEST(OpenAndDisplay, OutOfMemoryReportsHandsEverythingBackAndKeepsRunning) {
  for (const bool whileDecoding : {true, false}) {
    SCOPED_TRACE(whileDecoding ? "decoding" : "processing");
    DisplayRig rig;
    rig.rawDecoded();
    if (whileDecoding)
      rig.wrapper.resultCode = -100007;
    else
      rig.steps.processResult = 2;
    // The memory goes back to the caches before the box asks the user.
    int wrapperBackAtBox = -1, itemBackAtBox = -1;
    rig.prompt.whileUp = [&](const KMO_MessageBox&) {
      wrapperBackAtBox = rig.wrapperBack();
      itemBackAtBox = rig.itemBack();
    };

    rig.open(&rig.wrapper, &rig.item, 1);
    EXPECT_EQ(wrapperBackAtBox, 1);
    EXPECT_EQ(itemBackAtBox, 1);

    ASSERT_EQ(rig.prompt.boxes.size(), 1);
    EXPECT_EQ(rig.prompt.boxes[0].icon, KMO_MessageBox::Critical);
    EXPECT_EQ(rig.lastTitle(), whileDecoding ? "Insufficient memory: cannot decode file"
                                             : "Insufficient memory: cannot process RAW data");
    EXPECT_FALSE(rig.prompt.boxes[0].text.contains("exit"));
    EXPECT_EQ(rig.wrapperBack(), 1);
    EXPECT_EQ(rig.itemBack(), 1);
    EXPECT_FALSE(rig.kit.lock.isHeld());
    EXPECT_EQ(rig.releases(), 1);
    EXPECT_TRUE(rig.pager().isEmpty());
    EXPECT_TRUE(rig.end.prefetches.isEmpty());
    EXPECT_TRUE(rig.end.replayed.isEmpty());
    EXPECT_FALSE(rig.thumbs.signalsBlocked);
    EXPECT_EQ(rig.thumbs.marks.last(), qMakePair(rig.raw, 3));
    EXPECT_FALSE(rig.steps.steps.contains("chooseAndDisplay"));
  }
}

TEST(OpenAndDisplay, RawDataProblemsAreReportedAndTheOpenGoesOn) {
  struct Case {
    const char* what;
    bool rawBuilt;
    int support;
    int warnBroken;
    int dataErrors;
    const char* box;
  };
  const Case cases[] = {
      {"broken raw data, preview shown", false, 3, 1, 0, "Cannot decode RAW data from file"},
      {"broken raw data, warnings off", false, 3, 0, 0, ""},
      {"data errors", true, 0, 1, 2, "Errors detected in RAW file"},
      {"clean file", true, 0, 1, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DisplayRig rig;
    rig.rawDecoded();
    rig.settings.values[pref_key::WarnBrokenRaws] = c.warnBroken;
    rig.wrapper.supportLevel = c.support;
    rig.wrapper.unpacker_data.data_error_count = c.dataErrors;
    rig.steps.builds[0] = c.rawBuilt;

    rig.open(&rig.wrapper, &rig.item, 1);

    EXPECT_EQ(rig.lastTitle(), QString::fromLatin1(c.box));
    EXPECT_TRUE(rig.steps.steps.contains("updateInterface"));
    EXPECT_EQ(rig.end.replayed, QList<int>{paging_ops::NextFile});
  }
}

TEST(OpenAndDisplay, PreviousZoomIsTakenInImagePixels) {
  struct Case {
    int shownIndex;
    double viewScale, decodeScale, noFileScale, noFileDecodeScale, ratio, zoom;
  };
  const Case cases[] = {
      {1, 2.0, 0.5, 0.0, 0.0, 2.0, 8.0},
      {5, 3.0, 1.5, 0.0, 0.0, 1.0, 2.0},  // the index is clamped to image 2
      {-1, 9.0, 1.0, 3.0, 1.5, 2.0, 4.0},
      {-1, 9.0, 1.0, 0.0, 1.5, 2.0, 2.0},
      {-1, 9.0, 1.0, 0.5, 1.0, 2.0, 1.0},  // a saved zoom below 100 % is taken too
      {-1, 9.0, 1.0, 3.0, 0.0, 2.0, 2.0},  // no decode scale: the device ratio alone
      {0, 2.0, 0.0, 0.0, 0.0, 1.5, 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shownIndex);
    DisplayRig rig;
    rig.rawDecoded();
    rig.state.currentImageIndex = c.shownIndex;
    rig.steps.viewScale = c.viewScale;
    rig.steps.decodeScale[qBound(0, c.shownIndex, 2)] = c.decodeScale;
    rig.steps.noFileScale = c.noFileScale;
    rig.steps.noFileDecodeScale = c.noFileDecodeScale;
    rig.steps.pixelRatio = c.ratio;
    rig.steps.colours = 3;
    rig.open(&rig.wrapper, nullptr, 1);
    EXPECT_DOUBLE_EQ(rig.steps.previousZoom, c.zoom);
    EXPECT_EQ(rig.steps.colourCountBefore, 3);
  }
}

TEST(OpenAndDisplay, HandBackGuardGivesEachEntryBackOnceWhateverIsLeft) {
  FakeLockKit kit;
  FakeImageCaches caches;
  CorvidData_wrapper wrapper(0, nullptr, 0, nullptr, 2.2f, nullptr);
  JpegItem item;
  ASSERT_TRUE(kit.lock.waitForProcessing(1, 0, QString(), false, false));
  {
    KMO_RoadHandBack hold(caches, kit.lock, &wrapper, &item);
    hold.handBackItem();
    hold.handBackItem();
  }
  EXPECT_EQ(caches.jpegUnlocks.value(&item), 1);
  EXPECT_EQ(caches.rawUnlocks.value(&wrapper), 1);
  EXPECT_EQ(caches.unlockReasons, QStringList{"openFilePart2: file not processed"});
  EXPECT_FALSE(kit.lock.isHeld());
  EXPECT_EQ(kit.log.count("Unlocking verbose mutex"), 1);
}

// Every box about the file comes once the file is shown and the interface
// follows it; a newer opening that starts while a box is up overtakes the
// one behind the box, which then hands its entries back and ends without
// touching the lock, the prefetch or the paging queue the newer one owns.
TEST(OpenAndDisplay, AnOpeningOvertakenWhileItsBoxIsUpIsDroppedNotFinished) {
  struct Case {
    const char* what;
    int support;
    bool rawBuilt;
    bool withImage;
    const char* box;
  };
  const Case cases[] = {
      {"broken raw data, preview shown", 3, false, true, "Cannot decode RAW data from file"},
      {"file without images", 3, false, false, "Cannot decode file"},
      {"out of memory while processing", 0, true, true, "Insufficient memory: cannot process RAW data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool newerOpening : {false, true}) {
      SCOPED_TRACE(newerOpening ? "overtaken" : "alone");
      DisplayRig rig;
      rig.settings.values[pref_key::WarnBrokenRaws] = 1;
      rig.state.fetchedFile = rig.raw;
      if (c.withImage) rig.rawDecoded();
      rig.wrapper.supportLevel = c.support;
      rig.steps.builds[0] = c.rawBuilt;
      if (QString(c.box).startsWith("Insufficient")) rig.steps.processResult = 2;
      QStringList stepsAtBox;
      rig.prompt.whileUp = [&](const KMO_MessageBox&) {
        stepsAtBox = rig.steps.steps;
        if (newerOpening) ++rig.state.openingSerial;
      };

      rig.open(&rig.wrapper, nullptr, 1);

      ASSERT_EQ(rig.lastTitle(), QString::fromLatin1(c.box));
      if (c.withImage && c.rawBuilt == false) EXPECT_TRUE(stepsAtBox.contains("updateInterface"));
      if (!c.withImage) EXPECT_TRUE(rig.ui.called("setCurrentFile " + rig.raw + " 3"));
      EXPECT_EQ(rig.wrapperBack(), 1);
      EXPECT_EQ(rig.kit.lock.isHeld(), newerOpening) << "the newer opening keeps the lock";
      EXPECT_EQ(rig.releases(), newerOpening ? 0 : 1);
      if (newerOpening) {
        EXPECT_TRUE(rig.end.prefetches.isEmpty());
        EXPECT_TRUE(rig.end.replayed.isEmpty());
        EXPECT_EQ(rig.pager(), (PagingOpsList{paging_ops::NextFile, paging_ops::PrevFile}));
        EXPECT_TRUE(rig.kit.log.contains("overtaken by a newer opening: dropped"));
      }
    }
  }
}

// The answer for a file that a newer hand-over followed belongs to an
// overtaken opening: it goes back unshown and the lock stays with the newer.
TEST(OpenAndDisplay, AnAnswerForAnOvertakenHandOverIsDroppedUnshown) {
  DisplayRig rig;
  rig.rawDecoded();
  rig.state.fetchedFile = rig.dir.filePath("newer.cr2");
  rig.open(&rig.wrapper, &rig.item, 1);
  EXPECT_TRUE(rig.steps.steps.isEmpty());
  EXPECT_EQ(rig.wrapperBack(), 1);
  EXPECT_EQ(rig.itemBack(), 1);
  EXPECT_TRUE(rig.kit.lock.isHeld());
  EXPECT_EQ(rig.releases(), 0);
  EXPECT_TRUE(rig.end.replayed.isEmpty());
  EXPECT_TRUE(rig.kit.log.contains("overtaken by the opening of"));
}

// Turning between the raw image and the embedded one is offered only when
// the processor holds at least two of its three images after processing.
TEST(OpenAndDisplay, TurningBetweenImagesIsOfferedOnlyWithTwoImagesPresent) {
  const struct {
    bool builds[3];
    bool offered;
  } cases[] = {
      {{true, false, false}, false}, {{false, false, true}, false}, {{true, true, false}, true},
      {{false, true, true}, true},   {{true, false, true}, true},   {{true, true, true}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1%2%3").arg(c.builds[0]).arg(c.builds[1]).arg(c.builds[2]).toStdString());
    DisplayRig rig;
    rig.rawDecoded();
    for (int i = 0; i < 3; ++i) rig.steps.builds[i] = c.builds[i];
    rig.open(&rig.wrapper, &rig.item, 1);
    EXPECT_TRUE(rig.ui.calls.contains(c.offered ? "setActionEnabled TurnJPEG on" : "setActionEnabled TurnJPEG off"));
    EXPECT_FALSE(rig.ui.calls.contains(c.offered ? "setActionEnabled TurnJPEG off" : "setActionEnabled TurnJPEG on"));
  }
}

// However an opening ends, the lock it held goes with the filmstrip's
// thumbnail fetch started again where it was paused, so the strip fills in
// after the display; the pager is emptied only where paging stops.
TEST(OpenAndDisplay, EveryEndingRestartsThePausedFilmstripFetch) {
  const struct {
    const char* what;
    std::function<void(DisplayRig&)> set;
    bool pagerEmptied;
    bool withImage = true;
  } cases[] = {
      {"shown", [](DisplayRig& rig) { rig.rawDecoded(); }, false},
      {"broken", [](DisplayRig& rig) {
         rig.wrapper.supportLevel = 3;
         rig.wrapper.imageSources << qMakePair(qint32(8), rig.raw);
         rig.steps.builds[0] = rig.steps.builds[1] = false;
       }, false, false},
      {"caches stopped", [](DisplayRig& rig) {
         rig.rawDecoded();
         rig.state.cachesRunning = false;
       }, true},
      {"out of memory", [](DisplayRig& rig) {
         rig.rawDecoded();
         rig.steps.processResult = 2;
       }, true},
  };
  for (const auto& c : cases) {
    for (const bool paused : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (paused ? " paused" : " running"));
      DisplayRig rig;
      rig.kit.host.fetcherPaused = paused;
      c.set(rig);
      rig.open(&rig.wrapper, c.withImage ? &rig.item : nullptr, 1);
      EXPECT_FALSE(rig.kit.lock.isHeld());
      EXPECT_EQ(rig.kit.host.filmstripRestarts, paused ? 1 : 0);
      // Replaying takes the first queued operation; the second stays unless
      // the pager was emptied.
      EXPECT_EQ(rig.pager().isEmpty(), c.pagerEmptied);
    }
  }
}

}  // namespace
