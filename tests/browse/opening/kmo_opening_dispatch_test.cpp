// The dispatch of a fetched file: which requested file goes on from the
// lists and when it opens, which cache is asked with which limit, the fast
// path, the ends of the road without an image, the busy retries and the
// busy cursor.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include "browse/opening/base/kmo_opening_dispatch.h"
#include "decode/corvid_data_wrapper.h"
#include "tests/support/opening/fake_image_caches.h"
#include "tests/support/opening/fake_lock_kit.h"
#include "tests/support/opening/fake_open_and_display.h"
#include "tests/support/opening/fake_opening_model.h"
#include "tests/support/opening/fake_prompt.h"
#include "tests/support/opening/fake_road_interface.h"
#include "tests/support/opening/fake_settings.h"
#include "tests/support/opening/fake_thumb_activation.h"
#include "tests/support/opening/fake_viewport_cursor.h"
#include "vocab/file_type_detector.h"
#include "vocab/pref_keys.h"

namespace {

using namespace kmo::test;

// The dispatch stage over fakes, holding the processing lock as the
// request side leaves it, with the caches running.
struct DispatchRig {
  // The fakes, the state, the cursor and the exchange come before the dispatch on purpose. Members
  // are constructed in the order of their declaration, and the dispatch and the exchange are built
  // from the ones above them.
  FakeSettings settings;
  KMO_OpeningState state;
  FakeLockKit kit;
  FakeImageCaches caches;
  FakeOpenAndDisplay display;
  FakeThumbActivation thumbs;
  FakeOpeningModel model;
  FakeRoadInterface ui;
  FakePrompt prompt;
  FakeViewportCursor viewport;
  KMO_BusyCursor cursor{viewport};
  KMO_CacheExchange exchange{state, {caches, display, ui, kit.lock, settings, kit.log}};
  // Kept as a function so that a test can build a second dispatch over the same fakes, as the one
  // about the pending opening does.
  KMO_OpeningDispatch::Ports ports() {
    return {caches, exchange, thumbs,     model,  ui,       kit.lock,
            prompt, kit.beep, kit.events, cursor, settings, kit.log};
  }
  KMO_OpeningDispatch dispatch{state, ports()};
  QTemporaryDir dir;

  // The road marks files in the thumbnail view without ever moving its
  // selection.
  ~DispatchRig() { EXPECT_FALSE(thumbs.selects.contains(true)); }
  // Every test starts from the same point: caches running, lock held and one paging step queued.
  // The queued step lets a test tell a release that empties the queue from one that keeps it.
  DispatchRig() {
    // Registers heic as an extension of its kind with the file type detector, which the HEIC rows
    // of the tables below depend on.
    file_type_detector::init_HEIC(QStringLiteral("heic"));
    state.cachesRunning = true;
    EXPECT_TRUE(kit.lock.waitForProcessing(1, 0, QString(), false, false));
    kit.lock.withPagerQueue([](PagingOpsList& q) { q << paging_ops::NextFile; });
  }
  // A file of `bytes` bytes; sparse, so large sizes cost nothing.
  QString file(const QString& name, qint64 bytes = 16) {
    // Nothing is written into the file, so its kind can come only from its name or from the paths
    // a test lists in ui.rawPaths.
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    EXPECT_TRUE(f.resize(bytes));
    return path;
  }
  void set(const char* key, int value) { settings.values[QLatin1String(key)] = value; }
  bool pagerEmpty() { return kit.lock.pagerQueue().isEmpty(); }
  // Gives an empty title when no box was shown, so a comparison fails cleanly instead of reading
  // the last element of an empty list.
  QString lastTitle() const { return prompt.boxes.isEmpty() ? QString() : prompt.boxes.last().title; }
};

// A requested file that the displayed list holds goes on with its pair, the
// direction its flags ask and the flags themselves: its decode starts at
// once, and it opens on the next event pass with the lock still held.
TEST(OpeningDispatch, ShownFileGoesOnWithItsPairDirectionAndFlags) {
  // Within the flags 0x400 means forward and 0x800 backward. 0x600 is 0x200 with 0x400 and gives
  // 1, 0xA00 is 0x200 with 0x800 and gives -1, and 0xE00 carries both, where backward wins. With
  // neither bit the direction is 0.
  const struct {
    unsigned flags;
    int direction;
  } cases[] = {{0x200, 0}, {0x600, 1}, {0xA00, -1}, {0xE00, -1}, {0x1000 | 0x200000 | 0x2000000, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    DispatchRig rig;
    const QString raw = rig.file("IMG_0001.CR2");
    const QString jpeg = rig.file("IMG_0001.JPG");
    rig.model.show(raw, jpeg);

    // The path is asked for in lower case, yet the prefetch and the request below must carry the
    // spelling of the list. A lower-case path would not be found on a case-sensitive file system.
    rig.dispatch.tryOpenFile(raw.toLower(), c.flags);

    EXPECT_TRUE(rig.kit.log.contains("tryOpening " + raw.toLower()));
    ASSERT_EQ(rig.caches.rawPrefetches.size(), 1);
    EXPECT_EQ(rig.caches.rawPrefetches[0].file, raw);
    // Until the event loop runs only the decode has been started; the opening itself is still
    // waiting in the queue.
    EXPECT_EQ(rig.caches.requestCount(), 0);
    EXPECT_FALSE(rig.kit.log.contains("openFetchedFile received"));
    EXPECT_TRUE(rig.kit.lock.isHeld());

    // Runs the queued opening, so everything checked after this line is the work of that later
    // step.
    QCoreApplication::processEvents();

    ASSERT_EQ(rig.caches.rawRequests.size(), 1);
    EXPECT_EQ(rig.caches.rawRequests[0].file, raw);
    EXPECT_EQ(rig.caches.rawRequests[0].imageFile, jpeg);
    EXPECT_EQ(rig.caches.rawRequests[0].direction, c.direction);
    EXPECT_EQ(rig.caches.rawRequests[0].flags, c.flags);
    // The lock travels on with the file.
    EXPECT_TRUE(rig.kit.lock.isHeld());
    EXPECT_EQ(rig.kit.lock.pagerQueue().size(), 1);
  }
}

TEST(OpeningDispatch, FilteredOutFileGoesOnOnlyWhenConfirmed) {
  for (bool confirm : {true, false}) {
    SCOPED_TRACE(confirm);
    DispatchRig rig;
    const QString raw = rig.file("IMG_0001.CR2");
    // A hidden file is known to the model but not displayed, which sets it apart from an unlisted
    // one: it leads to a question, not to a silent release.
    rig.model.hide(raw);
    rig.prompt.answerOk = confirm;

    rig.dispatch.tryOpenFile(raw, 0x600);
    // Checked before the event pass: the decode starts as soon as the question is confirmed, and a
    // refused file is not decoded at all.
    EXPECT_EQ(rig.caches.rawPrefetches.size(), confirm ? 1 : 0);
    QCoreApplication::processEvents();

    ASSERT_EQ(rig.prompt.boxes.size(), 1);
    const KMO_MessageBox& box = rig.prompt.boxes[0];
    EXPECT_EQ(box.icon, KMO_MessageBox::Warning);
    EXPECT_EQ(box.title, "Requested file is filtered out");
    EXPECT_EQ(box.text, "You requested opening of file <b>" + QDir::toNativeSeparators(raw) +
                            "</b><p>This file is filtered out by folder filtering, so will not appear in "
                            "Grid/Filmstrip");
    EXPECT_TRUE(box.withCancel);
    EXPECT_EQ(box.okText, "Open file");
    EXPECT_EQ(box.labelMinWidthW, 45);

    ASSERT_EQ(rig.caches.rawRequests.size(), confirm ? 1 : 0);
    if (confirm) {
      // The direction survives the question: 0x600 contains the forward bit 0x400.
      EXPECT_EQ(rig.caches.rawRequests[0].direction, 1);
    }
    // A refusal ends the road here, so it has to release the lock and drop the queued paging step;
    // otherwise later requests would find the lock taken.
    EXPECT_EQ(rig.kit.lock.isHeld(), confirm);
    EXPECT_EQ(rig.kit.lock.pagerQueue().size(), confirm ? 1 : 0);
  }
}

TEST(OpeningDispatch, UnlistedFileReleasesTheLockAndEmptiesThePagingQueue) {
  DispatchRig rig;
  // The list holds only a different file, so the requested one is neither displayed nor filtered
  // out.
  rig.model.show(rig.file("IMG_0002.CR2"));

  rig.dispatch.tryOpenFile(rig.file("IMG_0001.CR2"), 0x200);
  QCoreApplication::processEvents();

  EXPECT_TRUE(rig.caches.rawPrefetches.isEmpty());
  EXPECT_EQ(rig.caches.requestCount(), 0);
  EXPECT_TRUE(rig.prompt.boxes.isEmpty());
  EXPECT_FALSE(rig.kit.lock.isHeld());
  EXPECT_TRUE(rig.pagerEmpty());
  EXPECT_TRUE(rig.kit.log.contains("clearProcessingLocks, pager clearing: true"));
}

TEST(OpeningDispatch, HotFolderFileInStandardSelectionModeIsSelectedInTheFilmstrip) {
  // 0x100200 is 0x200 with the hot-folder bit 0x100000. The file is the second one shown and so
  // has row 1: with row 0 current it gets selected, while with row 1 current there is nothing to
  // select and it opens directly.
  const struct {
    const char* name;
    int ownSelectionMode;
    unsigned flags;
    int filmstripRow;
    bool selected;  // selected in the filmstrip, lock released
  } cases[] = {
      {"another row current", 0, 0x100200, 0, true},
      {"its row current already", 0, 0x100200, 1, false},
      {"own selection mode", 1, 0x100200, 0, false},
      {"not a hot-folder delivery", 0, 0x200, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DispatchRig rig;
    rig.settings.values[pref_key::KMOOwnSelectionMode] = c.ownSelectionMode;
    const QString raw = rig.file("IMG_0001.CR2");
    rig.model.show("/hot/IMG_0000.CR2");
    rig.model.show(raw);
    rig.model.filmstripRow = c.filmstripRow;

    rig.dispatch.tryOpenFile(raw, c.flags);
    QCoreApplication::processEvents();

    // Selecting the row replaces the opening. The road then ends before its \"tryOpening\"
    // message, with no cache request and the lock released.
    EXPECT_EQ(rig.model.calls, c.selected ? QStringList{"selectFilmstripRow 1"} : QStringList());
    EXPECT_EQ(rig.caches.rawRequests.size(), c.selected ? 0 : 1);
    EXPECT_EQ(rig.kit.lock.isHeld(), !c.selected);
    EXPECT_EQ(rig.kit.log.contains("tryOpening"), !c.selected);
  }
}

// A listed file's decode starts before the event pass that opens it; an
// opening still pending when the dispatch goes is dropped.
TEST(OpeningDispatch, AnOpeningPendingWhenTheDispatchGoesIsDropped) {
  DispatchRig rig;
  const QString raw = rig.file("IMG_0001.CR2");
  {
    // This dispatch lives only inside the block. It has queued its opening by the time it is
    // destroyed, and the event pass comes after that.
    KMO_OpeningDispatch gone(rig.state, rig.ports());
    gone.openListedFile(raw, QString(), 1, 0);
  }
  QCoreApplication::processEvents();

  ASSERT_EQ(rig.caches.rawPrefetches.size(), 1);
  EXPECT_EQ(rig.caches.rawPrefetches[0].file, raw);
  EXPECT_EQ(rig.caches.requestCount(), 0);
  EXPECT_FALSE(rig.kit.log.contains("openFetchedFile received"));
  // Dropping the opening does not release the lock.
  EXPECT_TRUE(rig.kit.lock.isHeld());
}

struct DispatchCase {
  const char* what;
  const char* file;
  const char* paired;
  // Overrides applied to the fake settings before the open. A row with an empty list relies on the
  // defaults of FakeSettings.
  QList<QPair<const char*, int>> settings;
  bool isRaw;  // the answer of isRaw for the file
  char cache;  // 'R' raw cache, 'J' non-RAW cache
  // The size limit passed to the cache. -1 is expected for raw files opened without their preview
  // and for JPEGs opened without a limit.
  int limit;
};

TEST(OpeningDispatch, FileKindAndOpenModesChooseTheCacheAndItsLimit) {
  // The preview of a raw file shares the JPEG limit, 64 by default, as the raw TIFF row shows.
  // Limits are forced into a range: -5 for JPEG becomes 0 and 5000000 for PNG becomes 999999. A
  // paired image switches the preview off, giving -1, unless DisableIntJpegIfExtJpeg is 0.
  const QList<DispatchCase> cases = {
      {"raw file", "a.cr2", "", {}, false, 'R', -1},
      {"raw file, preview on prefetch", "a.cr2", "", {{"InternalJpegOpenMode", 3}}, false, 'R', 64},
      {"negative limit counts as 0",
       "a.cr2",
       "",
       {{"InternalJpegOpenMode", 3}, {"MaxJPEGMpix", -5}},
       false,
       'R',
       0},
      {"pair: external image disables the preview",
       "a.cr2",
       "a.jpg",
       {{"InternalJpegOpenMode", 3}},
       false,
       'R',
       -1},
      {"pair: preview kept",
       "a.cr2",
       "a.jpg",
       {{"InternalJpegOpenMode", 3}, {"DisableIntJpegIfExtJpeg", 0}},
       false,
       'R',
       64},
      {"lone JPEG opened on file open", "a.jpg", "", {}, false, 'J', -1},
      {"lone JPEG on prefetch", "a.jpg", "", {{"AloneJpegOpenMode", 1}}, false, 'J', 64},
      {"JPEG decoded as raw", "a.jpg", "", {{"TryJPEGRawDecode", 1}}, true, 'R', -1},
      {"JPEG that is no raw", "a.jpg", "", {{"TryJPEGRawDecode", 1}}, false, 'J', -1},
      {"PNG", "a.png", "", {}, false, 'J', 40},
      {"PNG limit clamped", "a.png", "", {{"MaxPNGMpix", 5000000}}, false, 'J', 999999},
      {"PNG at the smallest limit", "a.png", "", {{"MaxPNGMpix", 1}}, false, 'J', 1},
      {"HEIC", "a.heic", "", {}, false, 'J', 50},
      {"raw TIFF", "a.tif", "", {{"InternalJpegOpenMode", 3}}, true, 'R', 64},
      {"plain TIFF", "a.tif", "", {}, false, 'J', 80},
  };
  for (const DispatchCase& c : cases) {
    SCOPED_TRACE(c.what);
    DispatchRig rig;
    for (const auto& s : c.settings) rig.set(s.first, s.second);
    const QString path = rig.file(QLatin1String(c.file));
    const QString paired = *c.paired ? rig.file(QLatin1String(c.paired)) : QString();
    // The kind of a TIFF, or of a JPEG tried as raw, is decided by this answer and not by the
    // extension, so the same name can end in either cache.
    if (c.isRaw) rig.ui.rawPaths << path;

    rig.dispatch.openFetchedFile(path, paired, 1, 0x1000000);

    ASSERT_EQ(rig.caches.requestCount(), 1);
    // value(0) returns a default request when the list is empty, so a file sent to the wrong cache
    // is reported by the size check that follows and not by an out-of-range read.
    const FakeImageCaches::Request r =
        c.cache == 'R' ? rig.caches.rawRequests.value(0) : rig.caches.jpegRequests.value(0);
    ASSERT_EQ(c.cache == 'R' ? rig.caches.rawRequests.size() : rig.caches.jpegRequests.size(), 1);
    EXPECT_EQ(r.file, path);
    // The raw cache receives the paired image, which is empty for a lone file. The non-RAW cache
    // receives the file itself as its image.
    EXPECT_EQ(r.imageFile, c.cache == 'R' ? paired : path);
    EXPECT_EQ(r.limit, c.limit);
    EXPECT_EQ(r.direction, 1);
    EXPECT_EQ(r.flags, 0x1000000u);
    EXPECT_TRUE(rig.kit.lock.isHeld());
    // The row is marked with 2 while its file is being opened; a later test expects 3 where the
    // grid only follows the selection.
    EXPECT_EQ(rig.thumbs.marks.value(0), qMakePair(path, 2));
    // The decode was started ahead of the request in the same cache, with
    // its limit; a lone image without a limit is left to the request.
    const QList<FakeImageCaches::Request>& ahead =
        c.cache == 'R' ? rig.caches.rawPrefetches : rig.caches.imagePrefetches;
    EXPECT_TRUE((c.cache == 'R' ? rig.caches.imagePrefetches : rig.caches.rawPrefetches).isEmpty());
    // A raw file is decoded ahead whatever its limit, including 0 and -1. For the other cache only
    // a positive limit leads to a prefetch.
    if (c.cache == 'R' || c.limit > 0) {
      ASSERT_EQ(ahead.size(), 1);
      EXPECT_EQ(ahead[0].file, path);
      EXPECT_EQ(ahead[0].limit, c.limit);
    } else {
      EXPECT_TRUE(ahead.isEmpty());
    }
  }
}

TEST(OpeningDispatch, DecodeAheadOnlyForAFileTheOpeningWillDecode) {
  // Each row that expects no decode differs from the first in a single condition, so a failure
  // points at the check that was lost.
  const struct {
    const char* what;
    unsigned flags;
    bool grid, running, exists, ahead;
  } cases[] = {
      {"a raw file to open", 0, false, true, true, true},
      {"a reload of the same file", 0x1000000, false, true, true, true},
      {"a fresh decode asked: the opening decodes afresh", 0x8000, false, true, true, false},
      {"the grid without raw reading", 0, true, true, true, false},
      {"caches stopped", 0, false, false, true, false},
      {"a file that is gone", 0, false, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DispatchRig rig;
    rig.ui.gridVisible = c.grid;
    rig.state.cachesRunning = c.running;
    const QString path = c.exists ? rig.file("e.nef") : rig.dir.filePath("gone.nef");
    rig.dispatch.decodeAhead(path, QString(), c.flags);
    // Decoding ahead only starts a prefetch; the request that carries the lock is left to the
    // opening.
    EXPECT_EQ(rig.caches.rawPrefetches.size(), c.ahead ? 1 : 0);
    EXPECT_EQ(rig.caches.requestCount(), 0);
  }

  // The file the program starts on is decoded before the caches are
  // started, in the cache that reads it, with the limit its opening asks;
  // a file that is gone, or none, is left alone.
  DispatchRig rig;
  // Stopped caches hold back decodeAhead, as the table above shows, but must not hold back the
  // start-up file.
  rig.state.cachesRunning = false;
  rig.set("MaxPNGMpix", 40);
  const QString raw = rig.file("s.nef");
  const QString png = rig.file("s.png");
  for (const QString& path : {raw, png, rig.dir.filePath("gone.nef"), QString()})
    rig.dispatch.decodeStartupFile(path);
  // Four paths went in and two decodes come out, one per cache: the missing file and the empty
  // path add nothing.
  ASSERT_EQ(rig.caches.rawPrefetches.size(), 1);
  EXPECT_EQ(rig.caches.rawPrefetches[0].file, raw);
  ASSERT_EQ(rig.caches.imagePrefetches.size(), 1);
  EXPECT_EQ(rig.caches.imagePrefetches[0].file, png);
  EXPECT_EQ(rig.caches.imagePrefetches[0].limit, 40);
  EXPECT_EQ(rig.caches.requestCount(), 0);
  for (const QString& path : {raw, png})
    EXPECT_TRUE(rig.kit.log.contains(QStringLiteral("Decode ahead: start-up file ") + path));
}

// While the mark and the dimming are painted the state names the lone raw
// file whose decode the opening started, so that a decode of it that ends
// then can have its processing started; before and after the pass, and for
// any other opening, it names none.
TEST(OpeningDispatch, TheEventPassBeforeTheRequestNamesOnlyALoneRawFileDecodedForIt) {
  const struct {
    const char* what;
    const char* file;
    const char* paired;
    unsigned flags;
    bool named;
  } cases[] = {
      {"a raw file", "r.nef", nullptr, 0, true},
      {"a raw file with its JPEG", "p.nef", "p.jpg", 0, false},
      {"a fresh decode, asked by the request itself", "f.nef", nullptr, 0x8000, false},
      {"a JPEG", "j.jpg", nullptr, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DispatchRig rig;
    // With this mode a lone JPEG has a limit and is prefetched too. Its row therefore shows that a
    // decode started ahead is not enough to be named; the file has to be raw.
    rig.set("AloneJpegOpenMode", 1);
    const QString path = rig.file(QLatin1String(c.file));
    const QString paired = c.paired ? rig.file(QLatin1String(c.paired)) : QString();
    // The starting text differs from both expected results, so an open that never runs an event
    // pass fails the check and is not mistaken for one that names no file.
    QString duringPass = QStringLiteral("(no pass)");
    // Reads the state from inside the first event pass, the only time at which the name is
    // expected to be set.
    rig.kit.events.plan[1] = [&] { duringPass = rig.state.decodingWhilePainted; };
    EXPECT_TRUE(rig.state.decodingWhilePainted.isEmpty());

    rig.dispatch.openFetchedFile(path, paired, 1, c.flags);

    EXPECT_EQ(duringPass, c.named ? path : QString());
    EXPECT_TRUE(rig.state.decodingWhilePainted.isEmpty());
    EXPECT_EQ(rig.caches.requestCount(), 1);
  }
}

// A pair whose paired image the settings leave undecoded goes on as the
// raw file alone does.
TEST(OpeningDispatch, DecodedRawFileInTheCacheGoesStraightToTheDisplay) {
  for (const bool pair : {false, true}) {
    SCOPED_TRACE(pair ? "pair" : "raw alone");
    // Declared before the rig, so it is destroyed after it and the pointer kept in the fake cache
    // stays valid for as long as the rig exists.
    CorvidData_wrapper wrapper(0, nullptr, 0, nullptr, 2.2f, nullptr);
    DispatchRig rig;
    // Leaves the paired JPEG undecoded, so the decoded raw file alone is enough to go to the
    // display.
    rig.set("ExternalJpegOpenMode", 0);
    const QString path = rig.file("b.nef");
    const QString paired = pair ? rig.file("b.jpg") : QString();
    if (pair) wrapper.imageSources << qMakePair(qint32(1), path);
    // The held images are keyed by the lower-case path; under the path as spelled the lookup would
    // miss and a request would be made.
    rig.caches.held[path.toLower()] = &wrapper;

    rig.dispatch.openFetchedFile(path, paired, 0, 0x4000000);

    EXPECT_EQ(rig.caches.requestCount(), 0);
    ASSERT_EQ(rig.display.calls.size(), 1);
    EXPECT_EQ(rig.display.calls[0].file, path);
    EXPECT_EQ(rig.display.calls[0].wrapper, &wrapper);
    // The display gets the wrapper alone, with no cache item beside it.
    EXPECT_EQ(rig.display.calls[0].item, nullptr);
    EXPECT_EQ(rig.display.calls[0].direction, 0);
    EXPECT_EQ(rig.display.calls[0].flags, 0x4000000u);
    EXPECT_TRUE(rig.kit.log.contains(pair ? "External JPEG/HEIC for " + path + " exists"
                                          : "No external JPEG for " + path));
    EXPECT_TRUE(rig.kit.lock.isHeld());
  }
}

TEST(OpeningDispatch, OpensThatCannotStartReleaseTheLockAndBeep) {
  {
    SCOPED_TRACE("caches stopped");
    DispatchRig rig;
    rig.state.cachesRunning = false;
    rig.dispatch.openFetchedFile(rig.file("c.cr2"), QString(), 1, 0);
    EXPECT_EQ(rig.caches.requestCount(), 0);
    EXPECT_FALSE(rig.kit.lock.isHeld());
    EXPECT_TRUE(rig.pagerEmpty());
    EXPECT_EQ(rig.kit.beep.beeps, 1);
  }
  {
    SCOPED_TRACE("missing file asked for directly");
    DispatchRig rig;
    // Direction 0 means the file was asked for directly, so a missing one is reported at once.
    // With direction 1, in the last block, the same kind of path still goes to the raw cache.
    rig.dispatch.openFetchedFile(rig.dir.filePath("gone.cr2"), QString(), 0, 0);
    EXPECT_EQ(rig.caches.requestCount(), 0);
    EXPECT_TRUE(rig.ui.calls.contains("unsupportedImage <b>gone.cr2</b>: cannot open file."));
    EXPECT_EQ(rig.ui.unsupportedNames, QStringList{"gone.cr2"});
    // The bottom bar names no file and the white balance is kept.
    EXPECT_TRUE(rig.ui.calls.contains("updateStatusBarSelectionStatus not selected"));
    EXPECT_TRUE(rig.ui.calls.contains("updateStatusBarFilename  with size"));
    EXPECT_TRUE(rig.ui.calls.contains("setWBSB keep"));
    EXPECT_FALSE(rig.kit.lock.isHeld());
    EXPECT_EQ(rig.kit.beep.beeps, 1);
  }
  {
    SCOPED_TRACE("missing file reached by paging is still sent");
    DispatchRig rig;
    rig.ui.filmstripVisible = true;
    rig.dispatch.openFetchedFile(rig.dir.filePath("gone.cr2"), QString(), 1, 0);
    EXPECT_EQ(rig.caches.rawRequests.size(), 1);
    // The request has been sent, so the lock goes with it and is not released here, unlike in the
    // two blocks above.
    EXPECT_TRUE(rig.kit.lock.isHeld());
  }
}

TEST(OpeningDispatch, NoFileToOpenBeepsOrExplainsByRowsAndDirection) {
  struct Case {
    int rows;
    int direction;
    bool filmstrip;
    int beeps;
    bool box;
    bool foldersPanel;
  };
  // With rows in the list, a step of 1 or -1 that finds no file beeps, though not forward with the
  // filmstrip shown, and 0 and -2 stay silent. In an empty folder both cases beep: direction 0
  // adds the box and -3 opens the folders panel.
  const Case cases[] = {
      {5, 1, false, 1, false, false}, {5, 1, true, 0, false, false},   {5, -1, false, 1, false, false},
      {5, 0, false, 0, false, false}, {5, -2, false, 0, false, false}, {0, 0, false, 1, true, false},
      {0, -3, false, 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("rows %1 direction %2 filmstrip %3")
                     .arg(c.rows)
                     .arg(c.direction)
                     .arg(c.filmstrip)
                     .toStdString());
    DispatchRig rig;
    rig.thumbs.rows = c.rows;
    rig.ui.filmstripVisible = c.filmstrip;
    rig.state.openedFolder = QStringLiteral("/photos/day one");

    // An empty path is how the lists say that there is no file to go to.
    rig.dispatch.openFetchedFile(QString(), QString(), c.direction, 0);

    EXPECT_EQ(rig.kit.beep.beeps, c.beeps);
    EXPECT_FALSE(rig.kit.lock.isHeld());
    EXPECT_TRUE(rig.pagerEmpty());
    EXPECT_TRUE(rig.kit.log.contains("No next/prev file, clearing paging queue"));
    ASSERT_EQ(rig.prompt.boxes.size(), c.box ? 1 : 0);
    if (c.box) {
      EXPECT_EQ(rig.lastTitle(), "No files in current folder");
      EXPECT_TRUE(rig.prompt.boxes[0].text.startsWith("No files in current folder " +
                                                      QDir::toNativeSeparators("/photos/day one") + ".<p>"));
    }
    EXPECT_EQ(rig.ui.called("showFoldersPanel"), c.foldersPanel);
    EXPECT_EQ(rig.ui.called("noFile 0"), c.rows == 0);
    EXPECT_EQ(rig.ui.noFileKeeps, c.rows == 0 ? QList<bool>{false} : QList<bool>());
    // An empty folder leaves nothing of the last image in the processor;
    // either way no row stays marked as being opened.
    EXPECT_EQ(rig.ui.called("clearMainProcessorData"), c.rows == 0);
    ASSERT_FALSE(rig.thumbs.marks.isEmpty());
    EXPECT_EQ(rig.thumbs.marks.last(), qMakePair(QString(), 0));
  }
}

TEST(OpeningDispatch, GridWithoutRawReadingOnlyFollowsTheSelection) {
  for (bool selected : {false, true}) {
    SCOPED_TRACE(selected);
    DispatchRig rig;
    // Only the grid is switched on, without raw reading, so the open has to stop at updating the
    // interface and must not ask a cache.
    rig.ui.gridVisible = true;
    rig.state.currentFile = QStringLiteral("/shown/before.cr2");
    const QString path = rig.file("d.cr2");
    if (selected) rig.ui.selectedPaths << path;

    rig.dispatch.openFetchedFile(path, QString(), 0, 0);

    EXPECT_EQ(rig.caches.requestCount(), 0);
    EXPECT_TRUE(rig.ui.calls.contains("setCurrentFolder " + QFileInfo(path).absolutePath()));
    EXPECT_TRUE(rig.ui.calls.contains(selected ? "updateStatusBarSelectionStatus selected"
                                               : "updateStatusBarSelectionStatus not selected"));
    EXPECT_TRUE(rig.ui.calls.contains("updateStatusBarFilename d.cr2"));
    EXPECT_TRUE(rig.ui.calls.contains("fileMenuSetupOps " + path));
    EXPECT_TRUE(rig.ui.calls.contains("setXMPFromGrid"));
    // The file menu follows the file as the current one, for this call only.
    EXPECT_EQ(rig.ui.menuSetups, QStringList{QStringLiteral("1 %1 0 -1 0").arg(path)});
    // The clicked file is made current only while the menu is set up. If it stayed current, the
    // state would name a file that is not the one displayed.
    EXPECT_EQ(rig.state.currentFile, "/shown/before.cr2");
    EXPECT_TRUE(rig.ui.calls.contains("updateExif /shown/before.cr2"));
    EXPECT_EQ(rig.ui.exifPaths, QStringList{QString()});
    EXPECT_TRUE(rig.ui.histogramOff);
    // Here the row ends with mark 3, not the 2 used for a file whose opening is under way.
    EXPECT_EQ(rig.thumbs.marks.last(), qMakePair(path, 3));
    EXPECT_FALSE(rig.kit.lock.isHeld());
  }
  // No file shown: the EXIF panel takes the selected file, none when none is.
  DispatchRig rig;
  rig.ui.gridVisible = true;
  // With currentFile empty, the EXIF panel has to fall back on the selection.
  rig.thumbs.selected = QStringLiteral("/sel/e.cr2");
  rig.dispatch.openFetchedFile(rig.file("d.cr2"), QString(), 0, 0);
  EXPECT_TRUE(rig.ui.calls.contains("updateExif /sel/e.cr2"));
  EXPECT_EQ(rig.thumbs.nameRequests, QList<bool>{false});

  // A file that cannot be read leaves the interface as it is; its row is
  // still marked and the histogram still goes off.
  DispatchRig gone;
  gone.ui.gridVisible = true;
  // The suffix turns the path of an existing file into one that does not exist, in a folder that
  // does.
  const QString missing = gone.file("d.cr2") + "-gone";
  gone.dispatch.openFetchedFile(missing, QString(), 0, 0);
  EXPECT_FALSE(gone.ui.called("setCurrentFolder"));
  EXPECT_FALSE(gone.ui.called("setXMPFromGrid"));
  EXPECT_FALSE(gone.ui.called("fileMenuSetupOps"));
  EXPECT_EQ(gone.thumbs.marks.last(), qMakePair(missing, 3));
  EXPECT_TRUE(gone.ui.histogramOff);
}

// A busy raw cache is asked again after an event pass; a paging request
// that arrives meanwhile finds the lock held. The 21st busy answer gives up.
TEST(OpeningDispatch, BusyRawCacheIsRetriedTwentyTimesThenTheOpenIsDropped) {
  DispatchRig rig;
  rig.set("InternalJpegOpenMode", 3);
  int refused = 0;
  // Stands for a paging request arriving in each wait. It counts only the refused attempts, so a
  // retry that let go of the lock while waiting would lower the count.
  rig.kit.events.everyPass = [&] {
    refused += rig.kit.lock.waitForProcessing(1, 0, QString(), false, false) ? 0 : 1;
  };
  const QString path = rig.file("e.cr2");
  const QString paired = rig.file("e.jpg");

  // Each call plays one busy answer from the cache and leads to one wait and one new request.
  for (int answer = 1; answer <= 20; ++answer) rig.dispatch.retryCorvid(path, paired, 1);

  ASSERT_EQ(rig.caches.rawRequests.size(), 20);
  for (const auto& r : rig.caches.rawRequests) {
    EXPECT_EQ(r.imageFile, paired);
    EXPECT_EQ(r.flags, 0u);
    EXPECT_EQ(r.limit, -1);  // the paired image disables the preview
  }
  EXPECT_EQ(refused, 20);
  // The 20 waits add up to 2000 ms, which makes 100 ms for each.
  EXPECT_EQ(rig.kit.events.totalMs, 2000);
  EXPECT_TRUE(rig.kit.lock.isHeld());
  EXPECT_EQ(rig.kit.beep.beeps, 0);

  // The 21st answer sends no request: it beeps, releases the lock and empties the paging queue.
  rig.dispatch.retryCorvid(path, paired, 1);

  EXPECT_EQ(rig.caches.rawRequests.size(), 20);
  EXPECT_EQ(rig.kit.beep.beeps, 1);
  EXPECT_FALSE(rig.kit.lock.isHeld());
  EXPECT_TRUE(rig.pagerEmpty());
  // The counter returns to 0, so the next file that meets a busy cache gets its full 20 tries.
  EXPECT_EQ(rig.state.corvidRetryCount, 0);
}

TEST(OpeningDispatch, BusyCursorOnlyAboveTheSizeOfEachKind) {
  struct Case {
    const char* name;
    qint64 bytes;
    bool grid;
    bool busy;
    int gridRawHandling = 0;  // the grid decodes the files it opens
  };
  // The limits are 20 MiB for PNG, 40 MiB for TIFF and 10 MiB for HEIC, and a file of exactly that
  // size does not count as above: 20971520 bytes keep the cursor and 20971521 change it. A JPEG
  // does not change it even at 99999999 bytes.
  const Case cases[] = {
      {"f.png", 20971520, false, false},  {"f.png", 20971521, false, true},
      {"f.tif", 41943040, false, false},  {"f.tif", 41943041, false, true},
      {"f.heic", 10485760, false, false}, {"f.heic", 10485761, false, true},
      {"f.jpg", 99999999, false, false},  {"f.png", 20971521, true, false},
      {"f.png", 20971521, true, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2 grid %3").arg(c.name).arg(c.bytes).arg(c.grid).toStdString());
    DispatchRig rig;
    rig.ui.gridVisible = c.grid;
    // Raw reading in the grid is on for all rows, so between the two grid rows only
    // GridRawHandling makes the difference.
    rig.ui.gridRawRead = true;
    rig.settings.values["GridRawHandling"] = c.gridRawHandling;
    rig.dispatch.startOpeningFile(rig.file(QLatin1String(c.name), c.bytes), QString(), 0, 0);
    EXPECT_EQ(rig.viewport.shape == Qt::WaitCursor, c.busy);
    EXPECT_EQ(rig.cursor.cursorChanged(), c.busy);
  }
}

TEST(OpeningDispatch, BusyCursorKeepsTheFirstSavedShape) {
  FakeViewportCursor viewport;
  KMO_BusyCursor cursor(viewport);
  // Nothing has been changed yet, so an unforced restore must not touch the viewport.
  cursor.restoreCursor(false, Qt::ArrowCursor);
  EXPECT_EQ(viewport.changes, 0);

  cursor.tempChangeCursor(Qt::WaitCursor);
  // A second temporary change while one is active is ignored. If it were taken, the waiting shape
  // would be saved as the one to go back to.
  cursor.tempChangeCursor(Qt::BusyCursor);
  EXPECT_EQ(viewport.shape, Qt::WaitCursor);
  cursor.restoreCursor(false, Qt::ArrowCursor);
  // The cross is the shape the viewport had at the start; the arrow passed to the unforced restore
  // is not used.
  EXPECT_EQ(viewport.shape, Qt::CrossCursor);

  // With true the given shape is set even though no temporary change is pending any more.
  cursor.restoreCursor(true, Qt::OpenHandCursor);
  EXPECT_EQ(viewport.shape, Qt::OpenHandCursor);
  EXPECT_FALSE(cursor.cursorChanged());
}

TEST(OpeningDispatch, EmptyFolderAndFilteredFileReports) {
  {
    SCOPED_TRACE("no files found keeps the paging queue");
    DispatchRig rig;
    // 0x102 does not contain the bit 0x1, which brings up the box in the next block; here the
    // folders panel is shown at the folder instead.
    rig.dispatch.noRawFilesFound(QStringLiteral("/cards/x"), 0x102);
    EXPECT_TRUE(rig.prompt.boxes.isEmpty());
    EXPECT_FALSE(rig.kit.lock.isHeld());
    // Unlike the other releases tested here, this one leaves the queued paging step in place.
    EXPECT_FALSE(rig.pagerEmpty());
    EXPECT_TRUE(rig.ui.calls.contains("showFoldersPanel"));
    EXPECT_TRUE(rig.ui.calls.contains("setCurrentFolder /cards/x"));
  }
  {
    SCOPED_TRACE("no files found, with its box");
    DispatchRig rig;
    rig.dispatch.noRawFilesFound(QStringLiteral("/cards/x"), 0x1);
    EXPECT_EQ(rig.lastTitle(), "Folder open error");
    EXPECT_EQ(rig.prompt.boxes[0].text, "Cannot find RAW/JPEG files in folder <b>/cards/x</b>");
    EXPECT_FALSE(rig.ui.called("setCurrentFolder"));
  }
  // An empty name means that no file passed the filter, and it gets a title of its own; the rest
  // of the outcome is the same for both.
  for (const QString& file : {QStringLiteral("/cards/x/a.cr2"), QString()}) {
    SCOPED_TRACE("filtered out: " + file.toStdString());
    DispatchRig rig;
    rig.thumbs.rows = 3;
    rig.dispatch.filteredFileNotFetched(file);
    EXPECT_EQ(rig.lastTitle(), file.isEmpty() ? "All files are filtered out" : "Selected file filtered out");
    EXPECT_FALSE(rig.kit.lock.isHeld());
    EXPECT_TRUE(rig.pagerEmpty());
    EXPECT_TRUE(rig.ui.calls.contains("noFile 3"));
    EXPECT_TRUE(rig.ui.called("clearMainProcessorData"));
    // No row stays marked as being opened.
    EXPECT_EQ(rig.thumbs.marks, (QList<QPair<QString, int>>{qMakePair(QString(), 0)}));
  }
}

// Once the window is closing, what the caches and the file-name cache
// still answer opens nothing and asks nothing: every path releases the
// lock without a box, a request or a beep.
TEST(OpeningDispatch, AnswersWhileTheWindowClosesEndTheRoadSilently) {
  // Each entry would beep, ask, wait or send a request if the window were staying open. The last
  // one passes 0x81, which contains the box bit 0x1, so the missing box is due to the closing.
  const QList<QPair<const char*, std::function<void(DispatchRig&)>>> answers = {
      {"a listed file", [](DispatchRig& r) { r.dispatch.openFetchedFile(r.file("a.cr2"), QString(), 0, 0); }},
      {"no file in an empty list",
       [](DispatchRig& r) { r.dispatch.openFetchedFile(QString(), QString(), 0, 0); }},
      {"a busy raw cache", [](DispatchRig& r) { r.dispatch.retryCorvid(r.file("b.cr2"), QString(), 1); }},
      {"a folder without files",
       [](DispatchRig& r) { r.dispatch.noRawFilesFound(QStringLiteral("/x"), 0x81); }},
  };
  for (const auto& [what, answer] : answers) {
    SCOPED_TRACE(what);
    DispatchRig rig;
    rig.state.closing = true;
    answer(rig);
    EXPECT_FALSE(rig.kit.lock.isHeld());
    EXPECT_TRUE(rig.prompt.boxes.isEmpty());
    EXPECT_EQ(rig.caches.requestCount(), 0);
    EXPECT_EQ(rig.kit.beep.beeps, 0);
    // No time spent in event passes means the busy answer did not start its usual wait of 100 ms
    // either.
    EXPECT_EQ(rig.kit.events.totalMs, 0);
  }
}

}  // namespace
