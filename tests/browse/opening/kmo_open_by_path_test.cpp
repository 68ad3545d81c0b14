/*
 * Drives the opening of a file by its path and checks where each request ends: a cache request, a
 * hand-over from the fast lookup, a jump to a row, a message box or a refusal. Each case builds
 * its own OpenRequestKit, whose fakes record the calls made on them and whose mode, settings and
 * folders are set before the open. An open that ends in a cache request leaves the processing lock
 * held, while one that is refused or diverted leaves it free. Flag words are mostly written as
 * plain hex numbers, so the tests also pin the numeric value of the flags.
 */
#include "browse/opening/base/kmo_open_by_path.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <type_traits>

#include <gtest/gtest.h>

#include "browse/opening/base/open_request_flags.h"
#include "tests/support/opening/open_request_kit.h"
#include "tests/support/qt_gtest_printers.h"
#include "vocab/pref_keys.h"

namespace {

using kmo::test::OpenRequestKit;

// No test here creates this file. What is expected of it rests on the text of the path: the known
// extension CR2 and the folder /photos/day1.
const QString kFile = QStringLiteral("/photos/day1/IMG_0001.CR2");
// A flag word cannot stand in for the typed flags, nor they for a number.
static_assert(!std::is_convertible_v<unsigned, KMO_OpenFlags>);
static_assert(!std::is_convertible_v<KMO_OpenFlags, unsigned>);
// Checks the call itself: if the last parameter of open became a plain number, both conversion
// checks above would still pass and only this one would fail.
static_assert(!std::is_invocable_v<decltype(&KMO_OpenByPath::open), KMO_OpenByPath&, QString, int, unsigned>);

// Matched as text when the waits are counted in SecondRequestDuringTheWaitIsServedFirst, so a
// change of the logged wording must be made here too.
const QString kWaitMessage = QStringLiteral("openDroppedFile: waiting for processing mutex");

TEST(OpenByPath, CallersReachTheCacheWithTheirRequestWordAndDirection) {
  using F = KMO_OpenFlags;
  // Each row ties a caller to two different words: the flags it logs and the request word derived
  // from them. Bits are translated, not copied: 0x400 becomes 0x1000000, 0x800 becomes 0x2000000,
  // 0x1000 becomes 0x4000000, 0x2000 becomes 0x10000000 and 0x40 becomes 0x8000. Browsing a hot
  // folder or subfolders adds 0x40000.
  const struct {
    const char* caller;
    std::function<void(KMO_OpenByPath&)> open;
    unsigned flags;  // the flag word the opening logs
    browsingMode_t mode;
    bool lookup;         // the fast lookup is asked first
    unsigned cacheWord;  // the request word of the lookup and the request
    // The steps 1 and -1 reach the cache as they are, but the row that jumps by -2 expects 0.
    int cacheDir;
    // This does not follow from the flag word: openRowFile with direction 0 and reopenGridFile
    // both log 0x10, yet only the first counts. The default lets the rows that do count leave the
    // member out.
    bool requested = true;  // counts as a request since start
  } cases[] = {
      {"Open dialog",
       [](KMO_OpenByPath& o) {
         // Together these four flags make 0x107, which the log shows in decimal as 263, the number
         // the dialog test further down looks for.
         o.open(kFile, 0, F::ClearThumbQueue | F::CheckExtension | F::LeaveGrid | F::LeaveMode);
       },
       0x107, BrowseFolder, true, 0, 0, false},
      {"Open dialog in a hot folder",
       [](KMO_OpenByPath& o) {
         // The call is the same as in the row above and only the browsing mode differs, so the
         // 0x40000 expected in the request word can come from nothing but the mode.
         o.open(kFile, 0, F::ClearThumbQueue | F::CheckExtension | F::LeaveGrid | F::LeaveMode);
       },
       0x107, BrowseHotfolder, true, 0x40000, 0, false},
      {"open-document event", [](KMO_OpenByPath& o) { o.openRequested(kFile); }, 0xA7, BrowseFolder, true, 0,
       0},
      {"recent file leaving subfolders", [](KMO_OpenByPath& o) { o.openRecent(kFile); }, 0x86,
       BrowseSubfolders, true, 0x40000, 0},
      {"view drop", [](KMO_OpenByPath& o) { o.openDroppedOnView(kFile, false); }, 0xA7, BrowseFolder, true, 0,
       0},
      {"view drop from inside, not listed", [](KMO_OpenByPath& o) { o.openDroppedOnView(kFile, true); },
       0x40A7, BrowseFolder, true, 0, 0},
      {"thumbnail drop", [](KMO_OpenByPath& o) { o.openDroppedOnPanel(kFile); }, 0x7, BrowseFolder, true, 0,
       0},
      {"start-up file", [](KMO_OpenByPath& o) { o.openStartupFile(kFile); }, 0x7, BrowseFolder, true, 0, 0},
      {"plain open", [](KMO_OpenByPath& o) { o.openPlain(kFile); }, 0, BrowseFolder, true, 0, 0},
      {"reopen after preferences", [](KMO_OpenByPath& o) { o.reopenClearingQueue(kFile); }, 0x1, BrowseFolder,
       true, 0, 0},
      {"leaving the grid", [](KMO_OpenByPath& o) { o.openGridFile(kFile); }, 0x4, BrowseFolder, true, 0, 0},
      {"grid raw-read toggle", [](KMO_OpenByPath& o) { o.openRowFile(kFile, 0); }, 0x10, BrowseFolder, true,
       0, 0},
      {"copy back", [](KMO_OpenByPath& o) { o.openCopiedFile(kFile, false, false); }, 0x1, BrowseFolder, true,
       0, 0},
      {"copy back with the requested index", [](KMO_OpenByPath& o) { o.openCopiedFile(kFile, true, false); },
       0x801, BrowseFolder, true, 0x2000000, 0},
      {"copy back with Shift", [](KMO_OpenByPath& o) { o.openCopiedFile(kFile, false, true); }, 0x1001,
       BrowseFolder, true, 0x4000000, 0},
      {"copy back with both", [](KMO_OpenByPath& o) { o.openCopiedFile(kFile, true, true); }, 0x1801,
       BrowseFolder, true, 0x6000000, 0},
      {"index step forward", [](KMO_OpenByPath& o) { o.pageToRowFile(kFile, 1); }, 0x2010, BrowseFolder, true,
       0x10000000, 1, false},
      {"index step backward", [](KMO_OpenByPath& o) { o.openRowFile(kFile, -1); }, 0x10, BrowseFolder, true,
       0, -1},
      {"jump too far", [](KMO_OpenByPath& o) { o.openRowFile(kFile, -2); }, 0x10, BrowseFolder, true, 0, 0},
      {"reload", [](KMO_OpenByPath& o) { o.reloadFile(kFile, false); }, 0x400, BrowseFolder, true, 0x1000000,
       0, false},
      {"reload decoding again", [](KMO_OpenByPath& o) { o.reloadFile(kFile, true); }, 0x440, BrowseFolder,
       false, 0x1000000 | 0x8000, 0, false},
      {"grid file read again", [](KMO_OpenByPath& o) { o.reopenGridFile(kFile, false); }, 0x10, BrowseFolder,
       true, 0, 0, false},
      {"grid file decoded again", [](KMO_OpenByPath& o) { o.reopenGridFile(kFile, true); }, 0x50,
       BrowseFolder, false, 0x8000, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caller);
    OpenRequestKit kit;
    // The mode has to be set before the open runs, since it takes part in forming the request
    // word.
    kit.browse.mode = c.mode;
    c.open(kit.opener);

    EXPECT_TRUE(kit.log.contains("openFile call params: " + kFile + " " + QString::number(c.flags)));
    // The size is asserted before element 0 is read, because indexing an empty list is out of
    // range. A failed assertion leaves the whole test, so the remaining rows do not run.
    ASSERT_EQ(kit.fileCache.requests.size(), 1);
    EXPECT_EQ(kit.fileCache.requests[0].file, kFile);
    EXPECT_EQ(kit.fileCache.requests[0].flags, c.cacheWord);
    EXPECT_EQ(kit.fileCache.requests[0].dir, c.cacheDir);
    // The two rows that carry 0x40, with flag words 0x440 and 0x50, ask for a new decode and go to
    // the request without a lookup. The others ask the lookup first, with the same word and
    // direction as the request.
    ASSERT_EQ(kit.fileCache.lookups.size(), c.lookup ? 1 : 0);
    if (c.lookup) {
      EXPECT_EQ(kit.fileCache.lookups[0].flags, c.cacheWord);
      EXPECT_EQ(kit.fileCache.lookups[0].dir, c.cacheDir);
    }
    // The kit's file cache has not been told of any file, so each lookup misses and nothing may be
    // handed over directly.
    EXPECT_TRUE(kit.handOverCalls.handOvers.isEmpty());
    EXPECT_TRUE(kit.state.somethingOpened);
    EXPECT_EQ(kit.state.requestedSinceStart, c.requested);
  }
}

TEST(OpenByPath, FastLookupHitHandsOverWithoutACacheRequest) {
  OpenRequestKit kit;
  // Makes the fast lookup answer for this file; without it the open would end in a cache request,
  // as in the test above.
  kit.fileCache.knows << kFile;
  kit.opener.open(kFile, 1, KMO_OpenFlags(0x10));

  ASSERT_EQ(kit.handOverCalls.handOvers.size(), 1);
  EXPECT_EQ(kit.handOverCalls.handOvers[0].file, kFile);
  // The cache's answer is the flag word handed over: fast path, one entry,
  // forward.
  EXPECT_EQ(kit.handOverCalls.handOvers[0].flags, 0x200000u | 0x1000u | 0x600u);
  EXPECT_TRUE(kit.fileCache.requests.isEmpty());
  EXPECT_TRUE(kit.log.contains("Fast lookup in file cache succeeded for file " + kFile));
}

TEST(OpenByPath, RequestTakesTheLockUnlessItsCallerHoldsIt) {
  // 0x7 leaves the taking of the lock to the open, while 0x10 is the LockHeld flag, by which a
  // caller says it has the lock already.
  for (unsigned flags : {0x7u, 0x10u}) {
    SCOPED_TRACE(flags);
    OpenRequestKit kit;
    const bool callerHolds = has(KMO_OpenFlags(flags), KMO_OpenFlags::LockHeld);
    if (callerHolds) {
      ASSERT_TRUE(kit.lock.waitForProcessing(1, 30, QString(), false, false));
    }
    // One queued paging step shows who took the lock: an open that takes it itself drops the step,
    // and one under its caller's lock leaves it queued.
    kit.lock.withPagerQueue([](PagingOpsList& q) { q << paging_ops::NextFile; });
    // Taking the lock in the setup may have logged a try of its own. The log is emptied so that
    // the count below covers the open alone.
    kit.log.lines.clear();
    // Thumbnails still waiting to be shown do not keep the lock from it.
    kit.host.thumbQueuePaths = 3;

    kit.opener.open(kFile, 0, KMO_OpenFlags(flags));

    // The lock stays held: it travels with the request.
    EXPECT_TRUE(kit.lock.isHeld());
    EXPECT_EQ(kit.lock.pagerQueue().size(), callerHolds ? 1 : 0);
    EXPECT_EQ(kit.log.countContaining("Trylocking verbose mutex"), callerHolds ? 0 : 1);
    EXPECT_EQ(kit.fileCache.requests.size(), 1);
  }
}

TEST(OpenByPath, UnknownExtensionIsRefusedBeforeTheLock) {
  const struct {
    const char* name;
    int dir;
    unsigned flags;
    bool box;
    bool lockHeldBefore;
  } cases[] = {
      {"open-document event", 0, 0xA7, true, false},
      {"caller holding the lock", 0, 0x12, true, true},
      {"start-up file", -3, 0x7, false, false},
  };
  // The extension is in capitals, and the box is expected to repeat it as written, as .FOO.
  const QString file = QStringLiteral("/x/IMG.FOO");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenRequestKit kit;
    if (c.lockHeldBefore) {
      ASSERT_TRUE(kit.lock.waitForProcessing(1, 30, QString(), false, false));
    }

    kit.opener.open(file, c.dir, KMO_OpenFlags(c.flags));

    // The start-up row, with direction -3, gets no box; it is shown the folder panel at the file's
    // folder, /x, instead.
    ASSERT_EQ(kit.prompt.boxes.size(), c.box ? 1 : 0);
    if (c.box) {
      const KMO_MessageBox& box = kit.prompt.boxes[0];
      EXPECT_EQ(box.icon, KMO_MessageBox::Warning);
      EXPECT_EQ(box.title, "Cannot open file IMG.FOO: unknown extension/file type");
      EXPECT_TRUE(box.text.startsWith("File <b>IMG.FOO</b> cannot be open, because extension <b>.FOO</b> is unknown"));
      EXPECT_TRUE(box.text.contains("please add <b>*.FOO</b> to<br/>"));
      EXPECT_FALSE(box.withCancel);
    } else {
      EXPECT_EQ(kit.window.calls, (QStringList{"showFolderPanel", "setCurrentFolder /x"}));
    }
    // Nothing is asked of the cache and no lock is left held.
    EXPECT_TRUE(kit.fileCache.lookups.isEmpty());
    EXPECT_TRUE(kit.fileCache.requests.isEmpty());
    // This holds for the 0x12 row as well: when the file is refused, the open releases the lock
    // that its caller took.
    EXPECT_FALSE(kit.lock.isHeld());
    EXPECT_EQ(kit.caches.countOf("startAllCaches"), 0);
  }
}

TEST(OpenByPath, LocalDropOfAListedFilePagesToItsRow) {
  OpenRequestKit kit;
  kit.model.show("/photos/day1/IMG_0000.CR2");
  kit.model.show(kFile);
  // The path is dropped in lower case while the list holds it in mixed case, so the row has to be
  // found without regard to case. The file was shown second and therefore sits at row 1.
  kit.opener.openDroppedOnView(kFile.toLower(), true);

  EXPECT_EQ(kit.paging.calls, QStringList{"goToFileByIndex 1 0"});
  EXPECT_TRUE(kit.log.contains("Local file drop: " + kFile.toLower() + " index= 1"));
  EXPECT_FALSE(kit.lock.isHeld());
  EXPECT_TRUE(kit.fileCache.lookups.isEmpty());
  EXPECT_TRUE(kit.fileCache.requests.isEmpty());

  // A file the list does not show goes the usual way.
  OpenRequestKit other;
  other.opener.openDroppedOnView(kFile, true);
  EXPECT_TRUE(other.log.contains("Local file drop but not in index, continuing usual way: " + kFile));
  EXPECT_TRUE(other.paging.calls.isEmpty());
  EXPECT_EQ(other.fileCache.requests.size(), 1);
}

TEST(OpenByPath, ListFileOpensAsFixedListBeforeAnyModeQuestion) {
  OpenRequestKit kit;
  kit.browse.mode = BrowseHotfolder;
  // 0xA7 contains the extension check and the flags of an open-document event. That no box appears
  // for a .txt path in hot-folder mode shows that the list file is recognized ahead of those
  // steps.
  kit.opener.open("/lists/picks.txt", 0, KMO_OpenFlags(0xA7));

  EXPECT_EQ(kit.browse.calls, QStringList{"openStaticFilelist /lists/picks.txt 1"});
  EXPECT_TRUE(kit.prompt.boxes.isEmpty());
  EXPECT_TRUE(kit.fileCache.requests.isEmpty());
  EXPECT_FALSE(kit.lock.isHeld());
}

TEST(OpenByPath, RefusedLeavingOfASpecialModeSelectsTheFolderAgain) {
  // The folder selected again is the current one if there is one, otherwise the opened one, and
  // with both empty the window is not called at all.
  const struct {
    const char* current;
    const char* opened;
    QStringList windowCalls;
  } cases[] = {
      {"/photos/day2", "/photos", {"setCurrentFolder /photos/day2"}},
      {"", "/photos", {"setCurrentFolder /photos"}},
      {"", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opened);
    OpenRequestKit kit;
    kit.browse.mode = BrowseSubfolders;
    // The fake answers the question about leaving the mode with no, which has to stop the open
    // before it takes the lock or asks the cache.
    kit.browse.allowLeaving = false;
    kit.state.currentFolder = c.current;
    kit.state.openedFolder = c.opened;

    kit.opener.open(kFile, 0, KMO_OpenFlags(0x86));

    EXPECT_EQ(kit.browse.calls, QStringList{"allowSwitchToNormalModeByFile " + kFile + " 1 1"});
    EXPECT_EQ(kit.window.calls, c.windowCalls);
    EXPECT_FALSE(kit.state.somethingOpened);
    EXPECT_TRUE(kit.fileCache.requests.isEmpty());
    EXPECT_FALSE(kit.lock.isHeld());
  }
}

TEST(OpenByPath, RaiseAndFetcherPauseFollowTheirSettings) {
  // Setting 0 does not raise the window even in full screen, 1 raises it only in full screen, and
  // 2 raises it outside full screen too.
  const struct {
    int raiseSetting;
    bool fullscreen;
    bool raised;
  } raises[] = {{0, true, false}, {1, false, false}, {1, true, true}, {2, false, true}};
  for (const auto& c : raises) {
    SCOPED_TRACE(testing::Message() << "RaiseWindowOnDrop=" << c.raiseSetting << " fullscreen=" << c.fullscreen);
    OpenRequestKit kit;
    kit.settings.values[pref_key::RaiseWindowOnDrop] = c.raiseSetting;
    kit.window.fullscreen = c.fullscreen;
    kit.opener.open(kFile, 0, KMO_OpenFlags(0xA7));
    EXPECT_EQ(kit.window.count("raiseWindow"), c.raised ? 1 : 0);
    // Without 0x20 the window is never raised.
    OpenRequestKit quiet;
    quiet.settings.values[pref_key::RaiseWindowOnDrop] = c.raiseSetting;
    quiet.window.fullscreen = c.fullscreen;
    // 0x87 is 0xA7 without the bit 0x20, so the two opens of a row differ in that bit alone.
    quiet.opener.open(kFile, 0, KMO_OpenFlags(0x87));
    EXPECT_EQ(quiet.window.count("raiseWindow"), 0);
  }

  // Priority 0 leaves the fetcher running, 1 pauses it unless the grid is shown, and 2 pauses it
  // with the grid shown too.
  const struct {
    int priority;
    bool grid;
    bool paused;
  } pauses[] = {{0, false, false}, {1, false, true}, {1, true, false}, {2, true, true}};
  for (const auto& c : pauses) {
    SCOPED_TRACE(testing::Message() << "ThumbnailDecoderPriority=" << c.priority << " grid=" << c.grid);
    OpenRequestKit kit;
    kit.settings.values[pref_key::ThumbnailDecoderPriority] = c.priority;
    kit.window.grid = c.grid;
    // 0x1 does not contain the grid-leaving bit 0x4, so the grid setting of the row still stands
    // when the pause is decided.
    kit.opener.open(kFile, 0, KMO_OpenFlags(0x1));
    EXPECT_EQ(kit.caches.count("pauseThumbnailFetcher"), c.paused ? 1 : 0);
    EXPECT_EQ(kit.log.count("Pausing thumbnail fetcher"), c.paused ? 1 : 0);
  }
}

TEST(OpenByPath, PreparesTheWindowAndFollowsTheFilesFolder) {
  OpenRequestKit kit;
  QStringList journal;
  // All four fakes write into one list, which is what makes the order of calls across them
  // visible; separate lists would show only the order within each.
  kit.window.journal = kit.caches.journal = kit.model.journal = kit.fileCache.journal = &journal;
  kit.window.grid = true;
  // A folder other than the file's makes the open go through the folder change. Afterwards
  // openedFolder holds /photos/day1, which is why the second open skips that part.
  kit.state.openedFolder = "/photos/day0";

  kit.opener.open(kFile, 0, KMO_OpenFlags(0x7));

  EXPECT_EQ(journal, (QStringList{"switchGrid 0 1", "setMDFetcherThreads " + kFile, "startAllCaches", "clearFiles",
                                  "pauseThumbnailFetcher", "setProcessCurrentDir /photos/day1", "currentFolderChanged /photos/day1",
                                  "fastLookup " + kFile, "filecache_openKnownFile " + kFile}));
  EXPECT_EQ(kit.state.openedFolder, "/photos/day1");
  EXPECT_EQ(kit.state.openStartTime, kit.clock.nowUs());
  EXPECT_TRUE(kit.log.contains("openFile call params: " + kFile + " 7"));
  EXPECT_TRUE(kit.log.contains("Invoking open " + kFile));

  // A second file of the same folder, the grid now left, leaves the folder
  // side alone.
  journal.clear();
  // 0x4 asks to leave the grid, but the first open has left it already, so no switchGrid call is
  // expected again.
  kit.opener.open("/photos/day1/IMG_0002.CR2", 0, KMO_OpenFlags(0x4));
  EXPECT_EQ(journal, (QStringList{"startAllCaches", "pauseThumbnailFetcher", "fastLookup /photos/day1/IMG_0002.CR2",
                                  "filecache_openKnownFile /photos/day1/IMG_0002.CR2"}));
}

TEST(OpenByPath, SecondRequestDuringTheWaitIsServedFirst) {
  OpenRequestKit kit;
  // A display holds the lock; its completion arrives during the event pass
  // of a second request that arrived while the first one waits.
  ASSERT_TRUE(kit.lock.waitForProcessing(199, 30, QString(), false, false));
  const QString second = QStringLiteral("/photos/day1/IMG_0002.CR2");
  // The plan is keyed by the number of the event pass. On pass 2 the second open starts inside the
  // wait of the first, and pass 3, which runs within the second one's own wait, frees the lock.
  kit.events.plan[2] = [&] { kit.opener.open(second, 0, KMO_OpenFlags(0x7)); };
  kit.events.plan[3] = [&] { kit.lock.clearProcessingLocks_ex(true, false, false); };

  kit.opener.open(kFile, 0, KMO_OpenFlags(0x7));

  // The second request took the freed lock and asked the cache; the first
  // waited out its tries against that holder and went on after it.
  ASSERT_EQ(kit.fileCache.requests.size(), 2);
  EXPECT_EQ(kit.fileCache.requests[0].file, second);
  EXPECT_EQ(kit.fileCache.requests[1].file, kFile);
  // Neither open releases the lock on its way out, since both ended in a cache request.
  EXPECT_TRUE(kit.lock.isHeld());
  EXPECT_EQ(kit.log.count("Forcing waitForProcessing due to too long delay"), 0);
  // The second request waits once, as the pass it waits through frees the lock. The other 101
  // messages belong to the first request, which keeps trying against the new holder.
  EXPECT_EQ(kit.log.count(kWaitMessage), 101 + 1);
}

TEST(OpenByPath, OpenDialogOpensAReadableChoice) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString readable = dir.filePath("IMG_7.CR2");
  // An empty file is enough, because the choice is only tested for being readable; it must exist
  // on disk, unlike the made-up paths of the other tests.
  QFile f(readable);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  const QString missing = dir.filePath("gone.CR2");

  // An empty choice stands for a cancelled dialog and ends silently. A chosen file that does not
  // exist gets the box about permissions.
  const struct {
    QString chosen;
    bool opened;
    bool deniedBox;
  } cases[] = {{QString(), false, false}, {readable, true, false}, {missing, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen.toStdString());
    OpenRequestKit kit;
    kit.state.openedFolder = "/photos";
    kit.prompt.chosenFile = c.chosen;

    kit.opener.openFile();

    // value(0) yields an empty string if the dialog was not asked for, so the comparison fails
    // instead of reading out of range.
    EXPECT_EQ(kit.prompt.calls.value(0),
              "getOpenFileName Open Raw File|/photos|Raw and JPEG/TIFF/PNG files(*.cr2 *.dng *.nef *.jpg *.heic "
              "*.png *.tif)");
    EXPECT_TRUE(kit.log.contains("getOpenFilename() result: " + c.chosen));
    // 263 is 0x107 in decimal, the flag word of the \"Open dialog\" row in the first test.
    EXPECT_EQ(kit.log.contains(QStringLiteral("openFile call params: %1 263").arg(c.chosen)), c.opened);
    EXPECT_EQ(kit.fileCache.requests.size(), c.opened ? 1 : 0);
    ASSERT_EQ(kit.prompt.boxes.size(), c.deniedBox ? 1 : 0);
    if (c.deniedBox) {
      EXPECT_EQ(kit.prompt.boxes[0].title, "Incorrect file permissions");
      EXPECT_EQ(kit.prompt.boxes[0].text, missing + ": cannot open file, permissions denied");
    }
  }
}

}  // namespace
