/*
 * Drives the hot-folder worker scan by scan and checks which files it reports, when and in what
 * order. Files found by init are known from the start; a later one is recorded as an arrival,
 * waits until it has stayed unchanged for the settle time, and is then reported or refused. The
 * worker runs on the test's thread and reads a clock the test sets, so no test has to sleep.
 */
#include "browse/filelist/base/kmo_hotfolder_thread.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include "browse/filelist/base/hotfolder_params.h"
#include "tests/browse/filelist/base/filelist_test_support.h"

namespace {

// A worker driven on the test's thread, with its clock in the test's hands.
class WorkerUnderTest {
 public:
  // The spies are members and so exist before init runs, which lets them catch folderInited. The
  // clock has to be replaced before init too, so that every time the worker takes comes from the
  // test.
  explicit WorkerUnderTest(const TempImageFolder& folder, int flags, int refreshPeriodMs = 0)
      : found(&worker, &KMO_Hotfolder_thread::newFileFound),
        waiting(&worker, &KMO_Hotfolder_thread::fileWaiting),
        inited(&worker, &KMO_Hotfolder_thread::folderInited) {
    registerFileListMetaTypes();
    worker.nowMs = [this] { return now; };
    hotfolder_params_t p;
    p.folder = folder.path();
    p.extensions = defaultTables();
    p.refreshPeriodMs = refreshPeriodMs;
    p.flags = flags;
    worker.init(p, 42);
  }

  // One scan `ms` after the previous one.
  void scanAfter(qint64 ms) {
    now += ms;
    worker.tryRefresh();
  }
  // The names of every reported entry, batch by batch.
  QList<QStringList> batches() const {
    QList<QStringList> out;
    for (const QList<QVariant>& args : found) out << entryNames(args.at(0).value<DualFileInfoList>());
    return out;
  }

  KMO_Hotfolder_thread worker;
  QSignalSpy found;
  QSignalSpy waiting;
  QSignalSpy inited;
  qint64 now = 1'000'000;
};

TEST(HotfolderWorker, FilesPresentAtTheStartAreKnownAndNeverReported) {
  TempImageFolder folder;
  folder.addAll({"a.cr2", "a.jpg", "b.png"});
  WorkerUnderTest w(folder, HF_PAIR_RAW_JPEG);
  ASSERT_EQ(w.inited.count(), 1);
  EXPECT_EQ(w.inited.at(0).at(0).toString(), folder.path());
  EXPECT_EQ(w.inited.at(0).at(1).toULongLong(), 42u);
  // Known files are kept as paired entries, like those reported.
  EXPECT_EQ(entryNames(w.worker.knownFiles), QStringList({"a.cr2+a.jpg", "b.png"}));
  for (int i = 0; i < 3; ++i) w.scanAfter(1000);
  EXPECT_EQ(w.found.count(), 0);
  EXPECT_EQ(w.waiting.count(), 0);
}

// Only image files of the extension tables are watched: other files, there
// at the start or arriving later, are neither known nor reported.
TEST(HotfolderWorker, FilesOfOtherKindsAreNeitherKnownNorReported) {
  TempImageFolder folder;
  folder.addAll({"a.cr2", "notes.txt", "b.cr2.part"});
  WorkerUnderTest w(folder, HF_PAIR_RAW_JPEG);
  EXPECT_EQ(entryNames(w.worker.knownFiles), QStringList({"a.cr2"}));
  // The ".part" file and the text files have extensions outside the tables, so c.cr2 is the only
  // arrival.
  folder.addAll({"later.txt", "c.cr2"});
  for (int i = 0; i < 4; ++i) w.scanAfter(1000);
  EXPECT_EQ(w.batches(), QList<QStringList>({{"c.cr2"}}));
}

// Both an empty path and a missing folder are answered with an empty path and 0 in place of the 7
// passed in, so a caller can tell failure from success. A scan then only emits noRefresh.
TEST(HotfolderWorker, AFolderThatCannotBeListedIsNotWatched) {
  TempImageFolder folder;
  KMO_Hotfolder_thread worker;
  QSignalSpy inited(&worker, &KMO_Hotfolder_thread::folderInited);
  QSignalSpy none(&worker, &KMO_Hotfolder_thread::noRefresh);
  for (const QString& path : {QString(), folder.path("missing")}) {
    hotfolder_params_t p;
    p.folder = path;
    worker.init(p, 7);
  }
  ASSERT_EQ(inited.count(), 2);
  for (const QList<QVariant>& args : inited) {
    EXPECT_TRUE(args.at(0).toString().isEmpty());
    EXPECT_EQ(args.at(1).toULongLong(), 0u);
  }
  worker.stop();
  worker.tryRefresh();
  EXPECT_EQ(none.count(), 1);
}

// The scans fall at 100, 800, 1500 and 1600 ms. Growth seen at 800 restarts the settle time, so at
// 1500 only 700 of the 750 ms have passed; at 1600 it is 800 and the file is reported. Each of the
// first three scans signals that a file is waiting.
TEST(HotfolderWorker, AFileCopiedInTwoStepsIsReportedOnlyAfterItSettles) {
  TempImageFolder folder;
  WorkerUnderTest w(folder, 0, 1500);  // settles after 750 ms
  folder.add("new.cr2", QByteArray(100, 'x'));
  w.scanAfter(100);  // first seen
  folder.grow("new.cr2", QByteArray(100, 'y'));
  w.scanAfter(700);  // grew: seen afresh
  w.scanAfter(700);  // unchanged, but only 700 ms since it grew
  EXPECT_EQ(w.found.count(), 0);
  EXPECT_EQ(w.waiting.count(), 3);
  w.scanAfter(100);
  EXPECT_EQ(w.batches(), QList<QStringList>({{"new.cr2"}}));
  const int waited = w.waiting.count();
  for (int i = 0; i < 3; ++i) w.scanAfter(1000);
  EXPECT_EQ(w.found.count(), 1) << "a reported file is known";
  EXPECT_EQ(w.waiting.count(), waited) << "a reported file is not waited for again";
}

TEST(HotfolderWorker, WaitingForThePairReportsRawAndJpegAsOneEntry) {
  TempImageFolder folder;
  // Without a refresh period files settle after 300 ms, so a scan 400 ms after the first sighting
  // is enough.
  WorkerUnderTest w(folder, HF_PAIR_RAW_JPEG | HF_WAIT_FOR_PAIR);
  folder.add("p.cr2", "raw");
  w.scanAfter(100);
  w.scanAfter(400);  // the RAW file settled alone: refused
  EXPECT_EQ(w.found.count(), 0);
  folder.add("p.jpg", "jpeg");
  // The RAW file was refused earlier but not forgotten: once the JPEG has settled, both are
  // reported together.
  w.scanAfter(100);
  w.scanAfter(400);
  EXPECT_EQ(w.batches(), QList<QStringList>({{"p.cr2+p.jpg"}}));
}

TEST(HotfolderWorker, ABatchIsOrderedByNameOrByModificationTime) {
  const QDateTime base = QDateTime::currentDateTime().addSecs(-3600);
  for (const int flags : {0, int(HF_ORDER_BY_TIME)}) {
    SCOPED_TRACE(flags);
    TempImageFolder folder;
    WorkerUnderTest w(folder, flags);
    folder.addAll({"a.cr2", "b.cr2", "c.cr2"});
    // By time the order is b (+10 s), c (+20 s), a (+30 s), which differs from the order by name,
    // so each flag value has its own result.
    folder.setModified("a.cr2", base.addSecs(30));
    folder.setModified("b.cr2", base.addSecs(10));
    folder.setModified("c.cr2", base.addSecs(20));
    w.scanAfter(100);
    w.scanAfter(400);
    const QStringList expected = flags ? QStringList{"b.cr2", "c.cr2", "a.cr2"} : QStringList{"a.cr2", "b.cr2", "c.cr2"};
    EXPECT_EQ(w.batches(), QList<QStringList>({expected}));
  }
}

TEST(HotfolderWorker, ALoneJpegWaitingForItsRawFileDoesNotKeepTheScansGoing) {
  TempImageFolder folder;
  WorkerUnderTest w(folder, HF_PAIR_RAW_JPEG | HF_WAIT_FOR_RAW);
  folder.add("q.jpg", "jpeg");
  w.scanAfter(100);
  w.scanAfter(400);  // settled and refused
  const int waitingAfterRefusal = w.waiting.count();
  // Nothing changes in these scans, so the refused file must add no waiting signal; otherwise a
  // lone JPEG would keep the scans running for good.
  for (int i = 0; i < 5; ++i) w.scanAfter(400);
  EXPECT_EQ(w.found.count(), 0);
  EXPECT_EQ(w.waiting.count(), waitingAfterRefusal) << "a refused file unchanged is not waiting";
  // Its RAW file arrives: the pair is reported with the RAW file first.
  folder.add("q.cr2", "raw");
  w.scanAfter(100);
  w.scanAfter(400);
  EXPECT_EQ(w.batches(), QList<QStringList>({{"q.cr2+q.jpg"}}));
}

TEST(HotfolderWorker, ARefusedFileIsTestedAgainOnceItChanges) {
  TempImageFolder folder;
  WorkerUnderTest w(folder, HF_CHECK_FILES);
  QStringList tested;
  // Stands in for the real check and notes each call: 3 bytes are refused, and the 8 bytes after
  // growing pass.
  w.worker.completenessTest = [&tested](const QFileInfo& file) {
    tested << file.fileName();
    return file.size() > 4;
  };
  folder.add("t.png", "abc");
  w.scanAfter(100);
  w.scanAfter(400);
  for (int i = 0; i < 3; ++i) w.scanAfter(400);
  // One test for four scans past the first sighting, as a refused file isn't tested again while it
  // stays the same.
  EXPECT_EQ(tested, QStringList({"t.png"}));
  folder.grow("t.png", "defgh");
  w.scanAfter(100);
  w.scanAfter(400);
  EXPECT_EQ(tested, QStringList({"t.png", "t.png"}));
  EXPECT_EQ(w.batches(), QList<QStringList>({{"t.png"}}));
}

// The record has to go with the file, or arrivals would pile up and a later file of that name
// could inherit the old settle time.
TEST(HotfolderWorker, AFileThatGoesWhileSettlingLeavesNoRecord) {
  TempImageFolder folder;
  WorkerUnderTest w(folder, 0);
  folder.add("gone.cr2", "x");
  w.scanAfter(100);
  EXPECT_EQ(w.worker.arrivals.size(), 1);
  folder.remove("gone.cr2");
  w.scanAfter(400);
  EXPECT_TRUE(w.worker.arrivals.isEmpty());
  EXPECT_EQ(w.found.count(), 0);
}

}  // namespace
