// Opening a file into a secondary window: the request and its refusals, the
// dispatch that frees the processing lock once a decode is on its way, the
// display stage's ends (each entry handed back once, the lock released
// once), and the window's small decisions.
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

#include "browse/opening/base/kmo_cache_exchange.h"
#include "browse/opening/base/kmo_secondary_display.h"
#include "browse/opening/base/kmo_secondary_params.h"
#include "browse/opening/base/kmo_secondary_road.h"
#include "browse/opening/base/secondary_window_rules.h"
#include "decode/corvid_data_wrapper.h"
#include "decode/jpeg_item.h"
#include "tests/support/opening/fake_image_caches.h"
#include "tests/support/opening/fake_lock_kit.h"
#include "tests/support/opening/fake_opening_model.h"
#include "tests/support/opening/fake_params_processor.h"
#include "tests/support/opening/fake_prompt.h"
#include "tests/support/opening/fake_road_interface.h"
#include "tests/support/opening/fake_settings.h"
#include "tests/support/opening/fake_xmp_raw.h"
#include "tests/support/opening/fake_xmp_reader.h"
#include "vocab/pref_keys.h"

namespace {

using namespace kmo::test;

// The flag a request carries from the window to the caches; the tests expect it unchanged at both
// ends.
constexpr unsigned kSecondary = KMO_SecondaryRoad::kSecondaryRequest;

// Notes what the road asks of the windows and does nothing more. A fetched file is not passed on,
// so a test has to hand the noted Fetch to openFetchedFileSubWindow() itself, which lets it look
// at the lock between the two halves.
class FakeSecondaryWindows : public KMO_SecondaryWindowPort {
 public:
  // Windows are numbered from 0, so 3 allows 0 to 2, while a count of 1 makes window 2 a refusal.
  int count = 3;  // the four-window layout
  // Indexed by window without a range check, so only 0 to 2 may reach windowFile(). An empty
  // string stands for a window without a file.
  QString shown[3];
  QList<int> copies;
  struct Fetch {
    QString file, paired;
    int window;
    unsigned flags;
  };
  QList<Fetch> fetched;

  int secondaryWindowCount() override { return count; }
  QString windowFile(int window) override { return shown[window]; }
  void copyToWindow(int window) override { copies << window; }
  void internalFetchedFile2(const QString& file, const QString& paired, int window, unsigned flags) override {
    fetched << Fetch{file, paired, window, flags};
  }
};

// The grid processor and the window, noting each step in order.
class FakeSecondarySteps : public KMO_SecondaryDisplayPort {
 public:
  QStringList calls;
  // With 0 the display goes on to show the image; the out-of-memory case sets 2.
  int processResult = 0;
  bool raw = true;
  // Called from inside a step, right after it is noted, so a test can look at state that is gone
  // by the end, such as whether the lock is held while the image is shown.
  std::function<void(const QString&)> onCall;

  QSet<int> holding;  // the windows whose scene already holds an image
  QStringList shown;  // "window hadImage" of every show, the name given after it
  bool sceneHoldsImage(int window) override { return holding.contains(window); }
  void prepareParameters(const QString&, CorvidData_wrapper*, bool) override { note("prepare"); }
  int processFile(CorvidData_wrapper*, JpegItem*) override {
    note("process");
    return processResult;
  }
  void takeLoneImageXmp(const QString&, JpegItem*, bool) override { note("loneXmp"); }
  bool rawDataPresent() override { return raw; }
  // The flag prints as 0 or 1, so "0 1" means window 0, which already had an image.
  void showInWindow(CorvidData_wrapper*, int window, bool hadImage) override {
    note(QStringLiteral("show %1").arg(window));
    shown << QStringLiteral("%1 %2").arg(window).arg(hadImage);
  }
  // Only the file name is kept, because the temporary directory's path changes from run to run.
  void nameWindow(const QString& file, int window) override {
    note(QStringLiteral("name %1").arg(window));
    shown << QFileInfo(file).fileName();
  }

 private:
  void note(const QString& call) {
    calls << call;
    if (onCall) onCall(call);
  }
};

// Both halves of the road over fakes: the request side, the real exchange
// with the caches and the display stage, with the caches running.
struct SecondaryRig {
  FakeSettings settings;
  KMO_OpeningState state;
  FakeLockKit kit;
  FakeImageCaches caches;
  FakeRoadInterface ui;
  FakePrompt prompt;
  FakeOpeningModel model;
  FakeSecondaryWindows windows;
  FakeSecondarySteps steps;
  // The order of these three matters: the exchange takes the display and the road takes the
  // exchange, so each must be declared after what it uses. They share one state and one lock,
  // which is how a lock taken by the road can be released by the display.
  KMO_SecondaryDisplay display{state, {windows, steps, caches, kit.lock, ui, prompt, settings, kit.log}};
  KMO_CacheExchange exchange{state, {caches, display, ui, kit.lock, settings, kit.log}};
  KMO_SecondaryRoad road{state, {windows, model, exchange, kit.lock, kit.beep, kit.log}};
  // Starts without image sources, which the display treats as nothing to show; a test appends one
  // when the display should succeed.
  CorvidData_wrapper wrapper{0, nullptr, 0, nullptr, 2.2f, nullptr};
  JpegItem item;
  QTemporaryDir dir;

  // The primary window's file is put into the model here. Another file that a request must find
  // needs its own model.show(), or the request ends at the lookup.
  SecondaryRig() {
    state.cachesRunning = true;
    state.currentFile = file("01.dng");
    model.show(state.currentFile);
  }
  // Creates a real file, since the road refuses a path it cannot read. The content does not matter
  // because the caches are fakes. Asking twice for one name rewrites the file and returns the same
  // path.
  QString file(const QString& name) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("data");
    return path;
  }
  // The lock and a queued paging operation, as another road leaves them.
  void holdLock() {
    EXPECT_TRUE(kit.lock.waitForProcessing(1, 0, QString(), false, false));
    // The queued operation makes a cleared queue visible: pagerEmpty() is true afterwards only if
    // something emptied it.
    kit.lock.withPagerQueue([](PagingOpsList& q) { q << paging_ops::NextFile; });
  }
  bool pagerEmpty() const { return kit.lock.pagerQueue().isEmpty(); }
  // Counts the unlock lines in the log, because isHeld() alone could not tell one release from
  // two.
  int releases() const { return kit.log.count("Unlocking verbose mutex"); }
  // A pointer that was not handed back reads as 0. The cast is needed because this method is
  // const, while the table is keyed by a pointer to non-const.
  int wrapperBack() const { return caches.rawUnlocks.value(const_cast<CorvidData_wrapper*>(&wrapper)); }
  int itemBack() const { return caches.jpegUnlocks.value(const_cast<JpegItem*>(&item)); }
};

// Refusals of openDroppedFile2() leave the primary window's paging queue alone, while those of
// openFetchedFileSubWindow() and retryCorvid2() clear it and give up the lock they were called
// with.
TEST(SecondaryRoad, RefusalsEndTheRequestAsTheFailureTableSays) {
  struct Case {
    const char* what;
    std::function<void(SecondaryRig&)> act;
    int beeps;
    bool lockHeld;
    bool pagerCleared;
    // Null leaves the log unchecked for that case.
    const char* logged;
  };
  const QList<Case> cases = {
      {"window 2 in the two-window layout",
       [](SecondaryRig& r) {
         r.windows.count = 1;
         r.road.openDroppedFile2(r.file("02.dng"), 2);
       },
       0, false, false, nullptr},
      {"empty path", [](SecondaryRig& r) { r.road.openDroppedFile2(QString(), 0); }, 0, false, false, nullptr},
      {"lock held elsewhere",
       [](SecondaryRig& r) {
         // The lock belongs to someone else here, so the refused request must beep and leave it
         // held.
         r.holdLock();
         r.road.openDroppedFile2(r.file("02.dng"), 1);
       },
       1, true, false, "Unable to lock processing  to drop"},
      {"same file already in the window",
       [](SecondaryRig& r) {
         // The path is upper-cased on the second use to show that the comparison with the window's
         // file ignores case.
         r.windows.shown[1] = r.file("02.dng");
         r.road.openDroppedFile2(r.windows.shown[1].toUpper(), 1);
       },
       0, false, false, "openDroppedFile2: same filename already opened in window"},
      {"file not in the current list",
       [](SecondaryRig& r) { r.road.openDroppedFile2(r.file("elsewhere.dng"), 1); },
       1, false, false, ": unable to lookup file in index"},
      {"caches stopped",
       [](SecondaryRig& r) {
         r.state.cachesRunning = false;
         // This half is entered with the lock already taken by the request, so the test has to
         // take it first.
         r.holdLock();
         r.road.openFetchedFileSubWindow(r.file("02.dng"), QString(), 1, kSecondary);
       },
       0, false, true, nullptr},
      {"file missing",
       [](SecondaryRig& r) {
         r.holdLock();
         // Only builds the path; unlike file() it creates nothing, so the file cannot be read.
         r.road.openFetchedFileSubWindow(r.dir.filePath("gone.dng"), QString(), 1, kSecondary);
       },
       0, false, true, "openFetchedFileSubWindow: unreadable file"},
      {"raw cache busy: no second attempt",
       [](SecondaryRig& r) {
         r.holdLock();
         r.road.retryCorvid2(r.file("02.dng"), QString(), 1);
       },
       1, false, true, "retryCorvid2: could not open file in subwindow, corvid cache busy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SecondaryRig rig;
    // Queued for cases that do not call holdLock() too, so an empty queue afterwards can only be
    // the work of the call under test.
    rig.kit.lock.withPagerQueue([](PagingOpsList& q) { q << paging_ops::PrevFile; });
    c.act(rig);
    EXPECT_EQ(rig.kit.beep.beeps, c.beeps);
    EXPECT_EQ(rig.kit.lock.isHeld(), c.lockHeld);
    EXPECT_EQ(rig.pagerEmpty(), c.pagerCleared);
    // Whatever the reason, a refusal ends before a window fetch, a cache request or a copy.
    EXPECT_TRUE(rig.windows.fetched.isEmpty());
    EXPECT_EQ(rig.caches.requestCount(), 0);
    EXPECT_TRUE(rig.windows.copies.isEmpty());
    if (c.logged) EXPECT_TRUE(rig.kit.log.contains(QLatin1String(c.logged)));
  }
}

TEST(SecondaryRoad, ThePrimaryWindowsOwnFileIsCopiedWithoutDecoding) {
  SecondaryRig rig;
  // The upper-cased path must still be recognised as the primary's file; otherwise the request
  // would go on to a lookup and a decode.
  rig.road.openDroppedFile2(rig.state.currentFile.toUpper(), 1);
  EXPECT_EQ(rig.windows.copies, QList<int>{1});
  EXPECT_TRUE(rig.windows.fetched.isEmpty());
  EXPECT_EQ(rig.caches.requestCount(), 0);
  EXPECT_FALSE(rig.kit.lock.isHeld());
  EXPECT_EQ(rig.kit.beep.beeps, 0);
}

TEST(SecondaryRoad, TheLockTravelsWithTheRequestAndGoesAsSoonAsTheDecodeIsAsked) {
  struct Case {
    const char* what;
    const char* file;
    const char* paired;
    char cache;
  };
  // The letter names the request list that must receive the file. A raw file with a paired JPEG
  // still goes to the raw cache.
  const QList<Case> cases = {{"raw file", "02.dng", "", 'R'},
                             {"raw file with its JPEG", "03.cr2", "03.jpg", 'R'},
                             {"lone JPEG", "04.jpg", "", 'J'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SecondaryRig rig;
    const QString path = rig.file(c.file);
    // An empty literal starts with the terminating zero, so cases without a pair pass a null
    // string and create no second file.
    const QString paired = *c.paired ? rig.file(c.paired) : QString();
    rig.model.show(path, paired);
    rig.kit.lock.withPagerQueue([](PagingOpsList& q) { q << paging_ops::NextFile; });

    rig.road.openDroppedFile2(path, 2);
    ASSERT_EQ(rig.windows.fetched.size(), 1);
    const FakeSecondaryWindows::Fetch f = rig.windows.fetched.first();
    EXPECT_EQ(f.file, path);
    EXPECT_EQ(f.paired, paired);
    EXPECT_EQ(f.window, 2);
    EXPECT_EQ(f.flags, kSecondary);
    // Between the two halves the lock stays held: openDroppedFile2() took it and left it to the
    // fetch to come.
    EXPECT_TRUE(rig.kit.lock.isHeld());

    // Stands in for the window, whose fake merely noted the fetch.
    rig.road.openFetchedFileSubWindow(f.file, f.paired, f.window, f.flags);
    ASSERT_EQ(rig.caches.requestCount(), 1);
    const FakeImageCaches::Request r =
        c.cache == 'R' ? rig.caches.rawRequests.value(0) : rig.caches.jpegRequests.value(0);
    EXPECT_EQ(r.file, path);
    EXPECT_EQ(r.direction, 2);  // the window travels where the direction does
    EXPECT_EQ(r.flags, kSecondary);
    EXPECT_FALSE(rig.kit.lock.isHeld());
    EXPECT_EQ(rig.releases(), 1);
    EXPECT_FALSE(rig.pagerEmpty());  // the primary window's paging goes on
    // The decode has only been asked for, so no display step may have run yet.
    EXPECT_TRUE(rig.steps.calls.isEmpty());
  }
}

TEST(SecondaryRoad, ARawFileTheCacheHoldsIsShownAtOnceAndReleasesTheLockAtTheEnd) {
  SecondaryRig rig;
  const QString path = rig.file("02.dng");
  rig.model.show(path);
  // Gives the display something to show; without a source it would end as a failed decode.
  rig.wrapper.imageSources << qMakePair(qint32(IMAGE_SOURCE_RAW), path);
  // The fake cache is keyed by the lower-cased path; an entry under the path as written might not
  // be found.
  rig.caches.held[path.toLower()] = &rig.wrapper;
  // Starts as false, so the check below also fails if no show step runs at all.
  bool heldWhileShown = false;
  rig.steps.onCall = [&](const QString& call) {
    if (call.startsWith("show")) heldWhileShown = rig.kit.lock.isHeld();
  };

  rig.road.openDroppedFile2(path, 0);
  const FakeSecondaryWindows::Fetch f = rig.windows.fetched.value(0);
  rig.road.openFetchedFileSubWindow(f.file, f.paired, f.window, f.flags);

  // The cache already holds the file, so the display runs inside this call and the lock goes at
  // its end rather than when a decode is requested.
  EXPECT_EQ(rig.caches.requestCount(), 0);
  EXPECT_EQ(rig.steps.calls, QStringList({"prepare", "process", "loneXmp", "show 0", "name 0"}));
  EXPECT_EQ(rig.steps.shown, QStringList({"0 0", "02.dng"}));
  EXPECT_TRUE(heldWhileShown);
  EXPECT_FALSE(rig.kit.lock.isHeld());
  EXPECT_EQ(rig.releases(), 1);
  EXPECT_EQ(rig.wrapperBack(), 1);

  // A window that already shows an image is told so.
  rig.steps.shown.clear();
  rig.steps.holding << 0;
  rig.road.openDroppedFile2(path, 0);
  // Fetches pile up over both requests, so the second one is at index 1. The step list piles up
  // too, which is why only the cleared shown list is compared.
  const FakeSecondaryWindows::Fetch again = rig.windows.fetched.value(1);
  rig.road.openFetchedFileSubWindow(again.file, again.paired, again.window, again.flags);
  EXPECT_EQ(rig.steps.shown, QStringList({"0 1", "02.dng"}));
}

// A window index out of range and a finished display keep the primary window's paging queue; the
// failures in between clear it. The entries go back in either case, since one that was kept would
// stay locked in the cache.
TEST(SecondaryDisplay, EveryEndHandsEachEntryBackOnceAndReleasesTheLockOnce) {
  struct Case {
    const char* what;
    std::function<void(SecondaryRig&)> setUp;
    int window;
    bool withWrapper, withItem;
    bool pagerCleared;
    const char* box;     // title of the box shown, or none
    const char* logged;  // a line the end writes
  };
  const QList<Case> cases = {
      {"window no longer shown", [](SecondaryRig& r) { r.windows.count = 1; }, 2, true, true, false, nullptr,
       "openFile2AndDisplay wrong file"},
      {"negative window", nullptr, -1, true, true, false, nullptr, "or window index"},
      {"caches stopped", [](SecondaryRig& r) { r.state.cachesRunning = false; }, 0, true, true, true, nullptr,
       nullptr},
      {"nothing decoded", nullptr, 0, false, false, true, nullptr, "No files received to OpenFile2AndDisplay"},
      {"raw file without images", [](SecondaryRig& r) { r.wrapper.supportLevel = 3; }, 0, true, false, true,
       "Cannot decode file", "OpenFile2AndDisplay: end1"},
      {"decoder out of memory", [](SecondaryRig& r) { r.wrapper.resultCode = -100007; }, 0, true, true, true,
       "Insufficient memory: cannot decode file", "Corvid returns OOM error"},
      {"processing out of memory",
       [](SecondaryRig& r) {
         r.wrapper.imageSources << qMakePair(qint32(IMAGE_SOURCE_RAW), QStringLiteral("x"));
         r.steps.processResult = 2;
       },
       0, true, true, true, "Insufficient memory: cannot process RAW data", "OpenFileAndDisplay: no memory error"},
      {"shown",
       [](SecondaryRig& r) { r.wrapper.imageSources << qMakePair(qint32(IMAGE_SOURCE_RAW), QStringLiteral("x")); },
       1, true, true, false, nullptr, "OpenFile2AndDisplay: finally unlocking processing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SecondaryRig rig;
    // Cases with nullptr hold an empty function, which tests as false; calling it would throw.
    if (c.setUp) c.setUp(rig);
    // The display releases the lock without taking it, so it has to be held on entry, as after a
    // real decode.
    rig.holdLock();
    rig.display.openFileAndDisplay(rig.file("02.dng"), c.withWrapper ? &rig.wrapper : nullptr,
                                   c.withItem ? &rig.item : nullptr, c.window, kSecondary);
    // An entry passed as null must not be handed back, hence 0 for it.
    EXPECT_EQ(rig.wrapperBack(), c.withWrapper ? 1 : 0);
    EXPECT_EQ(rig.itemBack(), c.withItem ? 1 : 0);
    EXPECT_FALSE(rig.kit.lock.isHeld());
    EXPECT_EQ(rig.releases(), 1);
    EXPECT_EQ(rig.pagerEmpty(), c.pagerCleared);
    // A null title becomes an empty string, which compares equal to the empty QString used when no
    // box came up.
    EXPECT_EQ(rig.prompt.boxes.isEmpty() ? QString() : rig.prompt.boxes.last().title, QLatin1String(c.box));
    if (c.logged) EXPECT_TRUE(rig.kit.log.contains(QLatin1String(c.logged)));
    const bool shown = rig.steps.calls.contains("name 1");
    // The successful case is recognised by its text and by window 1, so changing either in the
    // table means changing it here.
    EXPECT_EQ(shown, QLatin1String(c.what) == QLatin1String("shown"));
    // Only the display that ran to its end puts the image into a window.
    EXPECT_EQ(rig.steps.shown, shown ? QStringList({"1 0", "02.dng"}) : QStringList());
  }
}

// The boxes about a file's raw data: after a display, broken raw data of a
// file the decoder knows, or data errors; after a failed decode, a file of
// a support level without images. The preference turns both off.
TEST(SecondaryDisplay, RawDataWarningsFollowTheSupportLevelErrorsAndThePreference) {
  struct Case {
    const char* what;
    bool decoded;  // the file has a raw image to show
    int support, errors;
    bool rawData, warn;
    const char* box;
  };
  // After a display, missing raw data at level 3 comes before data errors, so four errors with
  // broken data still give one box. At level 2 missing data alone gives none, but one error does.
  // After a failed decode, levels 0 and 2 bring a box while 1 and 4 do not.
  const Case cases[] = {
      {"broken raw data", true, 3, 0, false, true, "Cannot decode RAW data from file"},
      {"broken raw data and errors", true, 3, 4, false, true, "Cannot decode RAW data from file"},
      {"raw data present", true, 3, 0, true, true, nullptr},
      {"other support level", true, 2, 0, false, true, nullptr},
      {"data errors", true, 2, 1, true, true, "Errors detected in RAW file"},
      {"errors of a known file", true, 3, 1, true, true, "Errors detected in RAW file"},
      {"warnings off", true, 3, 4, false, false, nullptr},
      {"nothing found, level 0", false, 0, 0, true, true, "Cannot decode file"},
      {"nothing found, level 1", false, 1, 0, true, true, nullptr},
      {"nothing found, level 2", false, 2, 0, true, true, "Cannot decode file"},
      {"nothing found, level 4", false, 4, 0, true, true, nullptr},
      {"nothing found, warnings off", false, 3, 0, true, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SecondaryRig rig;
    if (c.decoded) rig.wrapper.imageSources << qMakePair(qint32(IMAGE_SOURCE_RAW), QStringLiteral("x"));
    rig.wrapper.supportLevel = c.support;
    rig.wrapper.unpacker_data.data_error_count = c.errors;
    rig.steps.raw = c.rawData;
    // Set in both directions, so no case depends on what the setting defaults to.
    rig.settings.values["WarnBrokenRaws"] = c.warn ? 1 : 0;
    rig.holdLock();
    const QString path = rig.file("02.dng");
    rig.display.openFileAndDisplay(path, &rig.wrapper, nullptr, 0, kSecondary);
    // An assertion, because the code below indexes the first box.
    ASSERT_EQ(rig.prompt.boxes.size(), c.box ? 1 : 0);
    if (c.box) {
      EXPECT_EQ(rig.prompt.boxes[0].title, QLatin1String(c.box));
      EXPECT_TRUE(rig.prompt.boxes[0].text.contains(QStringLiteral("<b>02.dng</b>"))) << qPrintable(rig.prompt.boxes[0].text);
    }
    EXPECT_EQ(rig.steps.calls.contains("name 0"), c.decoded);
    EXPECT_EQ(rig.releases(), 1);
  }
}

// The first matching rule decides: a locked window follows even when the setting says fit, then
// setting 2 or 3 picks screen or width, then the primary's own fit mode counts. With none of these
// the window follows a primary that has an image; otherwise it keeps its zoom if it had an image
// and fits the screen if not.
TEST(SecondaryRules, ZoomOfTheWindowAfterADisplay) {
  using secondary_rules::ZoomStep;
  struct Case {
    const char* what;
    secondary_rules::ZoomFacts facts;
    ZoomStep step;
  };
  // lockChecked, imageZoomNextFile, primaryFitMode, primaryHasImage, hadImage
  const QList<Case> cases = {
      {"locked window follows", {true, 2, 2, true, true}, ZoomStep::FollowLocked},
      {"setting: fit", {false, 2, 0, true, true}, ZoomStep::FitScreen},
      {"primary fitted", {false, 1, 2, true, true}, ZoomStep::FitScreen},
      {"primary fitted, setting 3 wins", {false, 3, 2, true, true}, ZoomStep::FitWidth},
      {"primary zoomed in", {false, 0, 0, true, true}, ZoomStep::FollowLocked},
      {"empty window, empty primary", {false, 0, 0, false, false}, ZoomStep::FitScreen},
      {"window kept its zoom", {false, 0, 0, false, true}, ZoomStep::Keep},
      {"facts left at their defaults: unlocked, nothing shown", {}, ZoomStep::FitScreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(secondary_rules::zoomStep(c.facts), c.step);
  }
}

// A second argument of 0 takes the primary's index as it is; a larger one wins and counts from
// one, so 1 gives index 0 and 3 gives index 2.
TEST(SecondaryRules, StartingImageAndTypeLetter) {
  EXPECT_EQ(secondary_rules::startIndex(2, 0), 2);  // the primary's external JPEG
  EXPECT_EQ(secondary_rules::startIndex(2, 1), 0);  // "DefaultFileView" names the raw data
  EXPECT_EQ(secondary_rules::startIndex(-1, 3), 2);
  EXPECT_EQ(secondary_rules::typeLetter(0, true), "R");
  EXPECT_EQ(secondary_rules::typeLetter(1, true), "I");
  EXPECT_EQ(secondary_rules::typeLetter(7, true), "E");
  EXPECT_EQ(secondary_rules::typeLetter(0, false), "J");
}

// The grid processor's parameters; the primary processor is only read.
struct ParamsRig {
  FakeSettings settings;
  FakeParamsProcessor grid, primary;
  FakeXmpReader reader;
  FakeXmpRaw raw;
  KMO_XmpChoice choice{settings, raw};
  // Declared last of the helpers because it takes references to them; choice in turn needs
  // settings and raw before it.
  KMO_SecondaryParams params{settings, grid, primary, reader, choice};
  CorvidData_wrapper wrapper{0, nullptr, 0, nullptr, 2.2f, nullptr};
};

TEST(SecondaryParams, ExposureWithoutXmpFollowsTheFileOpenSetting) {
  struct Case {
    const char* what;
    int mode;
    float primaryCorrection;
    float expected;
  };
  // In mode 2 the primary's value is copied, unless it is -20, which marks a correction that was
  // never set; then the baseline 0.7 is used as in mode 0.
  const QList<Case> cases = {
      {"baseline", 0, 1.5f, 0.7f},
      {"automatic", 1, 1.5f, -16.0f},
      {"the primary's manual correction", 2, 1.5f, 1.5f},
      {"primary never set: baseline", 2, -20.0f, 0.7f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParamsRig rig;
    rig.settings.values[pref_key::ExpCorrFileOpen] = c.mode;
    rig.grid.baseline = 0.7f;
    rig.primary.exposure = c.primaryCorrection;
    rig.params.beforeProcessing("/p/a.dng", &rig.wrapper, true);
    EXPECT_FLOAT_EQ(rig.grid.exposure, c.expected);
    // The primary must come out as it went in, whichever mode copied from it.
    EXPECT_FLOAT_EQ(rig.primary.exposure, c.primaryCorrection);
  }
}

TEST(SecondaryParams, AFileTypeWithoutXmpKeepsExposureAndMatrix) {
  ParamsRig rig;
  // The reader is given a record that would change the exposure to 2.0, so a read by mistake would
  // show.
  rig.reader.found = true;
  rig.reader.record.exposure = 2.0f;
  rig.grid.exposure = 0.3f;
  rig.params.beforeProcessing("/p/a.tif", nullptr, false);
  EXPECT_EQ(rig.reader.reads, 0);
  EXPECT_FLOAT_EQ(rig.grid.exposure, 0.3f);
  // The test never sets these twelve sevens; they are what the fake starts with, so finding them
  // means the matrix was not touched. A file type that can have XMP gets zeros instead when no
  // matrix is taken, as the next test expects.
  EXPECT_EQ(rig.grid.xmpMatrix, std::vector<float>(12, 7.0f));
}

// The file's XMP data decide the secondary window's exposure and colour
// matrix: read with the packet of the raw file, with or without the
// exposure and white-balance fields, and only while XMP is in use; a matrix
// of fewer than nine values, or of a file that is no raw, is not taken.
TEST(SecondaryParams, XmpExposureAndMatrixReachTheGridProcessor) {
  struct Case {
    const char* what;
    int useXmp, exposureWB;
    bool raw, found;
    int matrixValues;
    bool matrixFlag;
    unsigned flags;
    float exposure;
    bool matrixTaken;
  };
  // Leaving out exposure and white balance clears bit 0x10 of the read flags, 0x3FF becoming
  // 0x3EF. The exposure is still 1.25 there, because the fake reader returns its record whatever
  // the flags. With XMP off the flags are still reported, though nothing is read.
  const Case cases[] = {
      {"exposure and matrix", 1, 1, true, true, 12, true, 0x3FF, 1.25f, true},
      {"nine values are enough", 1, 1, true, true, 9, true, 0x3FF, 1.25f, true},
      {"eight values are too few", 1, 1, true, true, 8, true, 0x3FF, 1.25f, false},
      {"no matrix flag", 1, 1, true, true, 12, false, 0x3FF, 1.25f, false},
      {"not a raw file", 1, 1, false, true, 12, true, 0x3FF, 1.25f, false},
      {"without the exposure and white balance", 1, 0, true, true, 12, true, 0x3EF, 1.25f, true},
      {"nothing found: the baseline", 1, 1, true, false, 12, true, 0x3FF, 0.7f, false},
      {"XMP off: no read", 0, 1, true, true, 12, true, 0x3FF, 0.7f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParamsRig rig;
    rig.settings.values[pref_key::UseXMP] = c.useXmp;
    rig.settings.values[pref_key::UseAdobeXMPExposureWB] = c.exposureWB;
    rig.grid.baseline = 0.7f;
    // A marker for the raw file's packet, so the test can tell whether it reached the reader.
    rig.grid.block = "packet";
    rig.reader.found = c.found;
    rig.reader.record.exposure = 1.25f;
    // The size varies around the limit of nine; the value 0.5 differs from both the fake's sevens
    // and the cleared zeros, so a taken matrix cannot be mistaken for either.
    rig.reader.record.colorMatrix = std::vector<float>(size_t(c.matrixValues), 0.5f);
    if (c.matrixFlag) rig.reader.record.foundFlags |= XMPD_HAS_COLORMATRIX;
    // A null wrapper is what makes the file count as no raw: the reader then gets an empty packet,
    // and the matrix is refused even with twelve values and the flag set.
    const KMO_OpenParams params = rig.params.beforeProcessing("/p/a.dng", c.raw ? &rig.wrapper : nullptr, true);
    EXPECT_EQ(params.readFlags, c.flags);
    EXPECT_EQ(params.xmpOk, c.found && c.useXmp > 0);
    EXPECT_EQ(rig.reader.reads, c.useXmp > 0 ? 1 : 0);
    if (c.useXmp > 0) {
      EXPECT_EQ(rig.reader.lastFlags, c.flags);
      EXPECT_EQ(rig.reader.lastPacket, c.raw ? QByteArray("packet") : QByteArray());
    }
    // A lone image without an XMP exposure keeps the correction it has.
    EXPECT_FLOAT_EQ(rig.grid.exposure, c.raw || (c.found && c.useXmp > 0) ? c.exposure : -20.0f);
    // A matrix that is taken keeps its own length, nine or twelve; a refused one leaves twelve
    // zeros, so nothing remains from the file shown before.
    EXPECT_EQ(rig.grid.xmpMatrix, c.matrixTaken ? std::vector<float>(size_t(c.matrixValues), 0.5f)
                                                : std::vector<float>(12, 0.0f));
  }
}

}  // namespace
