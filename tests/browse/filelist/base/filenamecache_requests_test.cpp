// Requests, lookups and deliveries of the file-name cache.
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "browse/filelist/base/kmo_file_name_cache_port.h"
#include "tests/browse/filelist/base/filelist_test_support.h"
#include "tests/support/wait_events.h"
#include "vocab/pref_keys.h"

namespace {

// Gives each test two folders on disk and a cache that already holds "p", whose opening delivery
// is dropped from the records. Counts in the tests therefore start at zero, and "p" is the current
// folder while "q" is the other one.
class Requests : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.addAll({"p/IMG_1.CR2", "p/IMG_1.JPG", "p/IMG_2.NEF", "q/IMG_9.CR2"});
    p = folder.path("p");
    q = folder.path("q");
    cache->fc_openFolder(p, 0);
    cache.clearRecords();
  }
  // The files are given in neither folder nor name order, so a sorted result (IMG_2, IMG_9)
  // differs from the given order (IMG_9, IMG_2). The dot file must not show up in a delivered
  // list.
  QFileInfoList fixedList() const {
    return {QFileInfo(folder.path("q/IMG_9.CR2")), QFileInfo(folder.path("p/IMG_2.NEF")),
            QFileInfo(folder.path("p/.hidden.CR2"))};
  }

  // Declared before the cache, so it is destroyed after it and the files outlive the object that
  // lists them.
  TempImageFolder folder;
  CacheUnderTest cache{0};
  QString p, q;
};

// Runs each request on a cache that holds "p" and compares the number of deliveries, then the last
// one's names, folder, requested file and flags.
TEST_F(Requests, DeliverySummary) {
  struct row {
    const char* request;
    std::function<void(KMO_FileNameCache*)> call;
    int deliveries;         // signalFileListChanged count
    QStringList names;      // entries of the delivered list
    QString folder;         // "p", "q", "" or the pseudo-folder
    QString requested;      // file name, or empty
    unsigned flags;
  };
  const QString p1 = p + "/IMG_1.JPG", q9 = q + "/IMG_9.CR2";
  const DualFileInfoList listedHot = {DualFileInfo(QFileInfo(p + "/IMG_2.NEF"))};
  const DualFileInfoList newHot = {DualFileInfo(QFileInfo(q9))};
  // The flags column keeps the caller's bits apart from those the cache adds: 0x8 and 0x40000 come
  // back as passed in, joined with the rest. A known file found in the held list is answered with
  // its own entry alone, so asking for IMG_1.JPG yields the pair and not IMG_2.NEF; with 0x40000
  // the whole folder is delivered instead.
  const row rows[] = {
      {"known file, listed", [&](auto* c) { c->fc_openKnownFile(p1, 1, 0x8); }, 1,
       {"IMG_1.CR2+IMG_1.JPG"}, "p", p1, 0x8 | 0x600 | 0x1000},
      {"known file, other folder", [&](auto* c) { c->fc_openKnownFile(q9, -1, 0x8); }, 1,
       {"IMG_9.CR2"}, "q", q9, 0x8 | 0xA00 | 0x80000},
      {"known file, bypass", [&](auto* c) { c->fc_openKnownFile(p1, 0, 0x40000); }, 1,
       {"IMG_1.CR2+IMG_1.JPG", "IMG_2.NEF"}, "p", p1, 0x40000 | 0x200},
      {"open current folder", [&](auto* c) { c->fc_openFolder(p, 3); }, 1,
       {"IMG_1.CR2+IMG_1.JPG", "IMG_2.NEF"}, "p", "", 0x20 | 0x80 | 0x100},
      {"open other folder", [&](auto* c) { c->fc_openFolder(q, 1); }, 1, {"IMG_9.CR2"}, "q", "",
       0x20 | 0x80 | 0x80000},
      {"query other folder", [&](auto* c) { c->fc_queryFolder(q); }, 1, {"IMG_9.CR2"}, "q", "", 0x40 | 0x80000},
      {"query current folder", [&](auto* c) { c->fc_queryFolder(p); }, 0, {}, "", "", 0},
      {"hot-folder file, listed", [&](auto* c) { c->fc_openHotfolderFile(listedHot, 0x8); }, 1, {"IMG_2.NEF"},
       "p", p + "/IMG_2.NEF", 0x8 | 0x101200},
      {"hot-folder file, new", [&](auto* c) { c->fc_openHotfolderFile(newHot, 0x8); }, 1, {"IMG_9.CR2"}, "q",
       q9, 0x8 | 0x100200},
      {"hot-folder, no file", [&](auto* c) { c->fc_openHotfolderFile({}, 0x8); }, 0, {}, "", "", 0},
      {"fixed list", [&](auto* c) { c->fc_setFixedFileList(fixedList(), "List", 2, 0); }, 1,
       {"IMG_2.NEF", "IMG_9.CR2"}, "List", "", 0xA0020},
      {"subfolder list", [&](auto* c) { c->fc_setFixedFileList(fixedList(), "Sub", 1, 0); }, 1,
       {"IMG_2.NEF", "IMG_9.CR2"}, "Sub", "", 0x90020},
      {"plain list", [&](auto* c) { c->fc_setFixedFileList(fixedList(), "Any", 0, 2); }, 1,
       {"IMG_9.CR2", "IMG_2.NEF"}, "Any", "", 0x80020},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.request);
    // A new cache for each row, since many requests change the held folder or mode and would
    // otherwise alter what the next row sees.
    CacheUnderTest c(0);
    c->fc_openFolder(p, 0);
    c.clearRecords();
    r.call(c.cache.get());
    ASSERT_EQ(c.count(), r.deliveries);
    // A row without a delivery ends here, because there is no last delivery to compare.
    if (r.deliveries == 0) continue;
    const Delivery d = c.last();
    EXPECT_EQ(entryNames(d.list), r.names);
    // The table writes "p" and "q" for the temporary folders' real paths; other values, such as
    // the name given to a fixed list, are compared as they stand.
    const QString expectedFolder = r.folder == "p" ? p : r.folder == "q" ? q : r.folder;
    EXPECT_EQ(d.folder, expectedFolder);
    EXPECT_EQ(d.requested, r.requested);
    EXPECT_EQ(d.flags, r.flags) << std::hex << d.flags;
  }
}

// An undo query is answered for the current folder too, unlike fc_queryFolder, which sends nothing
// for it. Argument 0 of the undo signal is the list and argument 1 the folder.
TEST_F(Requests, UndoQueryAnswersOnItsOwnSignal) {
  cache->fc_queryFolderForUndo(p);  // the current folder is not read again
  ASSERT_EQ(cache.undoDeliveries.count(), 1);
  EXPECT_EQ(cache.undoDeliveries.last().at(1).toString(), p);
  cache->fc_queryFolderForUndo(q);
  ASSERT_EQ(cache.undoDeliveries.count(), 2);
  EXPECT_EQ(entryNames(cache.undoDeliveries.last().at(0).value<DualFileInfoList>()), QStringList({"IMG_9.CR2"}));
  // Neither undo query may reach the main signal, or its receivers would take the answer for a new
  // list to show.
  EXPECT_EQ(cache.count(), 0);
}

// The lookup returns the flags directly and 0 when it has no answer. A listed file gives 0x201200;
// the second argument adds 0x400 for 1 and 0x800 for -1, so a JPEG found through its pair with 1
// gives 0x201600. Letter case doesn't matter, and the caller's 0x8 is kept.
TEST_F(Requests, FastLookupAnswersForMainAndPairedFiles) {
  EXPECT_EQ(cache->fastLookup(p + "/IMG_1.JPG", 1, 0), 0x201600u);
  EXPECT_EQ(cache->fastLookup(p + "/img_1.jpg", -1, 0), 0x201A00u);
  EXPECT_EQ(cache->fastLookup(p + "/IMG_1.CR2", 0, 0x8), 0x201208u);
  // The file is listed, yet 0x40000 asks to bypass the held list, so the lookup gives no answer.
  EXPECT_EQ(cache->fastLookup(p + "/IMG_1.CR2", 1, 0x40000), 0u);
  EXPECT_EQ(cache->fastLookup(q + "/IMG_9.CR2", 1, 0), 0u);
  cache->fc_setFixedFileList(fixedList(), "List", 2, 0);
  // The same file got 0 while only "p" was held. It is found now because the fixed list spans both
  // folders, and the mode adds 0x20000 to 0x201200.
  EXPECT_EQ(cache->fastLookup(q + "/IMG_9.CR2", 0, 0), 0x221200u);
}

// A fixed list belongs to no single folder, so the held folder is empty while it is shown. Opening
// a file with 0x40000 must put back both parts of the state, the mode to 0 and the folder to the
// file's own, and the delivery must no longer carry the fixed list's 0x20000.
TEST_F(Requests, BypassLeavesFixedListMode) {
  cache->fc_setFixedFileList(fixedList(), "List", 2, 0);
  ASSERT_EQ(cache->cacheMode.load(), 2);
  EXPECT_TRUE(cache->heldFolder().isEmpty());
  cache->fc_openKnownFile(q + "/IMG_9.CR2", 1, 0x40000);
  EXPECT_EQ(cache->cacheMode.load(), 0);
  EXPECT_EQ(cache->heldFolder(), q);
  EXPECT_FALSE(cache.last().flags & 0x20000);
  EXPECT_TRUE(cache.last().flags & 0x80000);
}

TEST_F(Requests, FixedListKeepsGivenOrderDropsDotFilesAndPairsAcrossTheList) {
  const QFileInfoList list = {QFileInfo(folder.path("p/IMG_2.NEF")), QFileInfo(folder.path("p/.x.CR2")),
                              QFileInfo(folder.path("p/IMG_1.JPG")), QFileInfo(folder.path("p/IMG_1.CR2"))};
  // The last argument, 2, keeps the given order; with 0 the same mode sorts by name. The JPEG
  // stands before its RAW file here, yet the entry has the RAW file first.
  cache->fc_setFixedFileList(list, "List", 2, 2);
  EXPECT_EQ(cache.lastNames(), QStringList({"IMG_2.NEF", "IMG_1.CR2+IMG_1.JPG"}));
  EXPECT_EQ(cache.last().flags, 0xA0020u);
}

// Relays a delivery to the test's thread, where QSignalSpy waits for it.
class DeliveryRelay : public QObject {
  Q_OBJECT
 signals:
  // The spies read these by position: 0 is the list, 1 the folder, 2 the flags.
  void delivered(DualFileInfoList list, QString folder, KMO_FC_REFRESHFLAGS flags);
};

TEST_F(Requests, CacheOnItsOwnThreadDeliversByQueuedSignal) {
  auto* threaded = new KMO_FileNameCache(defaultTables(), 0.0f, 2000);
  // Set before the thread starts, so that the first listing already pairs RAW and JPEG files.
  threaded->joinFlags = 1;
  DeliveryRelay relay;
  // The relay lives on the test's thread and is the context of this connection, so a signal sent
  // from the cache's thread is queued and the lambda runs here. The spy then records only on the
  // test's thread.
  QObject::connect(threaded, &KMO_FileNameCache::signalFileListChanged, &relay,
                   [&relay](DualFileInfoList list, QString folder, KMO_FC_REFRESHFLAGS flags) {
                     emit relay.delivered(list, folder, flags);
                   });
  QSignalSpy spy(&relay, &DeliveryRelay::delivered);
  QThread* thread = startFileNameCacheThread(threaded);
  QMetaObject::invokeMethod(threaded, "fc_openFolder", Qt::QueuedConnection, Q_ARG(QString, p), Q_ARG(int, 0));
  // Waiting also runs the event loop, without which the queued delivery would never reach the
  // relay.
  ASSERT_TRUE(spy.wait(60000));
  EXPECT_EQ(entryNames(spy.at(0).at(0).value<DualFileInfoList>()), QStringList({"IMG_1.CR2+IMG_1.JPG", "IMG_2.NEF"}));
  EXPECT_EQ(spy.at(0).at(2).toUInt(), 0x20u | 0x80000u);
  // The fast lookup gives up at once while the cache's thread holds the list
  // (a folder watch may list the new folder again), so it is asked until the
  // list is free.
  EXPECT_TRUE(kmo::test::waitFor([&] { return threaded->fastLookup(p + "/IMG_2.NEF", 1, 0) == 0x201600u; }, 60000));
  // The thread has to end before its object is deleted, as destroying a running QThread aborts the
  // program.
  thread->quit();
  thread->wait();
  delete thread;
}

// Every request made through the port is handled on the cache's own thread;
// one made on that thread runs only once its caller has returned.
TEST_F(Requests, PortRequestsAreHandledOnTheCacheThread) {
  auto* threaded = new KMO_FileNameCache(defaultTables(), 0.0f, 2000);
  threaded->joinFlags = 1;
  KMO_FileNameCachePort& port = *threaded;
  // Written on the cache's thread and read on the test's, hence atomic.
  std::atomic<QThread*> handledOn{nullptr};
  std::atomic<int> handled{0};
  // Connected without a context object, so it runs directly on whichever thread emits. With the
  // relay as context it would record the test's thread instead.
  const auto record = [&handledOn, &handled] {
    handledOn = QThread::currentThread();
    ++handled;
  };
  // Connected first, so each delivery is recorded on the thread that sends it
  // before the relay takes it to the test's thread.
  QObject::connect(threaded, &KMO_FileNameCache::signalFileListChanged, record);
  QObject::connect(threaded, &KMO_FileNameCache::signalFileListChangedForUndo, record);
  DeliveryRelay relay;
  QObject::connect(threaded, &KMO_FileNameCache::signalFileListChanged, &relay,
                   [&relay](DualFileInfoList list, QString folder, KMO_FC_REFRESHFLAGS flags) {
                     emit relay.delivered(list, folder, flags);
                   });
  QObject::connect(
      threaded, &KMO_FileNameCache::signalFileListChangedForUndo, &relay,
      [&relay](DualFileInfoList list, QString folder) { emit relay.delivered(list, folder, 0); });
  QSignalSpy spy(&relay, &DeliveryRelay::delivered);
  QThread* thread = startFileNameCacheThread(threaded);

  struct row {
    const char* request;
    std::function<void()> call;
    QString folder;        // of the delivery
    bool fromCacheThread;  // the request is made on the cache's own thread
  };
  const QString q9 = q + "/IMG_9.CR2";
  // The rows share one cache and depend on their order. The second moves it from "p" to "q", and
  // the two queries after it leave the held folder alone, which is why the refresh delivers "q"
  // although "p" was queried in between.
  const row rows[] = {
      {"open folder", [&] { port.filecache_openFolder(p, 0); }, p, false},
      {"known file, other folder", [&] { port.filecache_openKnownFile(q9, -1, 0x8); }, q, false},
      {"query other folder", [&] { port.filecache_queryFolder(p); }, p, false},
      {"query for undo", [&] { port.filecache_queryFolderForUndo(q); }, q, false},
      {"refresh current folder", [&] { port.filecache_refreshCurrentDir(QString(), 0); }, q, false},
      {"open folder from the cache's thread", [&] { port.filecache_openFolder(p, 1); }, p, true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.request);
    handledOn = nullptr;
    const int before = handled;
    const int delivered = spy.count();
    std::atomic<bool> ranInline{false};
    if (r.fromCacheThread) {
      // Posted to the cache's thread, where the request is then made. The count is compared as
      // soon as the call returns: if it had moved, the request would have run inside the call. The
      // delivery follows after this lambda has ended, so the locals it refers to are still there.
      QMetaObject::invokeMethod(
          threaded,
          [&] {
            r.call();
            ranInline = handled != before;
          },
          Qt::QueuedConnection);
    } else {
      r.call();
    }
    // The count is looked at first, because a delivery already recorded would leave the wait
    // looking for another one.
    ASSERT_TRUE(spy.count() > delivered || spy.wait(60000));
    EXPECT_EQ(spy.last().at(1).toString(), r.folder);
    EXPECT_EQ(handledOn.load(), thread);
    EXPECT_EQ(handled - before, 1);
    EXPECT_FALSE(ranInline.load());
  }
  thread->quit();
  thread->wait();
  delete thread;
}

TEST_F(Requests, NewExtensionTablesAndPairingReachTheCacheWhileItLists) {
  folder.addAll({"p/pic.png"});
  KMO_Prefs withPng, withoutPng;
  withPng.ints[pref_key::PNGSupport] = 1;
  withoutPng.ints[pref_key::PNGSupport] = 0;
  const extFileListInfo_t pngOn = buildFileExtData(withPng), pngOff = buildFileExtData(withoutPng);

  auto* threaded = new KMO_FileNameCache(pngOn, 0.0f, 0);
  threaded->joinFlags = 1;
  DeliveryRelay relay;
  QObject::connect(threaded, &KMO_FileNameCache::signalFileListChanged, &relay,
                   [&relay](DualFileInfoList list, QString folder, KMO_FC_REFRESHFLAGS flags) {
                     emit relay.delivered(list, folder, flags);
                   });
  QSignalSpy spy(&relay, &DeliveryRelay::delivered);
  QThread* thread = startFileNameCacheThread(threaded);
  QMetaObject::invokeMethod(threaded, "fc_openFolder", Qt::QueuedConnection, Q_ARG(QString, p), Q_ARG(int, 0));
  ASSERT_TRUE(spy.wait(60000));

  // The tables and the pairing word change while the cache lists the folder
  // again and again on its thread.
  const int rounds = 20;
  // Even rounds turn PNG and pairing off, odd rounds turn both on, and every round forces a new
  // listing.
  for (int i = 0; i < rounds; ++i) {
    postFileNameCacheExtensions(threaded, i % 2 ? pngOn : pngOff);
    threaded->joinFlags = unsigned(i % 2);
    QMetaObject::invokeMethod(threaded, "fc_forcedClearCache", Qt::QueuedConnection);
    QThread::msleep(2);  // the next tables arrive while this listing runs
  }
  postFileNameCacheExtensions(threaded, pngOff);
  threaded->joinFlags = 1;
  QMetaObject::invokeMethod(threaded, "fc_forcedClearCache", Qt::QueuedConnection);
  // One delivery from opening the folder, one for each of the 20 rounds and one for the last clear
  // make 22. Only then does the last entry reflect the final settings, pairing on and PNG off.
  ASSERT_TRUE(kmo::test::waitFor([&] { return spy.count() >= rounds + 2; }, 60000));
  EXPECT_EQ(entryNames(spy.last().at(0).value<DualFileInfoList>()), QStringList({"IMG_1.CR2+IMG_1.JPG", "IMG_2.NEF"}));

  // Only the tables change now, so pic.png appearing in the next list shows that they reached the
  // cache.
  postFileNameCacheExtensions(threaded, pngOn);
  QMetaObject::invokeMethod(threaded, "fc_forcedClearCache", Qt::QueuedConnection);
  ASSERT_TRUE(spy.wait(60000));
  EXPECT_EQ(entryNames(spy.last().at(0).value<DualFileInfoList>()),
            QStringList({"IMG_1.CR2+IMG_1.JPG", "IMG_2.NEF", "pic.png"}));
  thread->quit();
  thread->wait();
  delete thread;
}

}  // namespace

#include "filenamecache_requests_test.moc"
