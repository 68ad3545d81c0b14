/*
 * Runs real worker threads against small files and a script that stands in for the reader. Jobs
 * are pushed into one static queue, a worker pops and reads them, and the outcome comes back
 * through the controller's receiver into a log. Latches hold a read open so that an exit, a stop
 * or a pause falls at a known moment. The script and latches are declared before the controller
 * because the threads use them, and the threads are joined before a test ends.
 */
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>

#include "tests/support/metadata/scripted_threads.h"

using kmo::test::JobScript;
using kmo::test::jobInput;
using kmo::test::Latch;
using kmo::test::metadataJob;
using kmo::test::ResultLog;
using kmo::test::resultWithFlags;
using kmo::test::ScriptedController;

namespace {

// A folder with files that exist, for jobs the script reads.
class WorkerFiles {
 public:
  WorkerFiles() { EXPECT_TRUE(dir.isValid()); }
  QString file(const QString& name, const QByteArray& bytes = QByteArray(64, 'x')) {
    const QString path = dir.filePath(name);
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    return path;
  }

 private:
  QTemporaryDir dir;
};

// The queue is static, so a push needs no controller, and a job may be pushed whether or not a
// worker is free to take it.
void push(const MetadataQueueItem& job) { KMO_MetadataFetcherWorker::pushToQueue(jobInput(job), false, 1); }

// Ends the controller's threads; every test leaves through it.
void endThreads(KMO_ThreadController& controller) {
  controller.exitThreads(~0u);
  EXPECT_EQ(controller.joinThreads(~0u, 2000), 0);
}

}  // namespace

// Code 15 delivers the result and 16 asks for another try. A metadata job with no result, no exif
// part or an unreadable mark gives 16, but with MDQ_LAST_TRY the same unreadable item gives 15. A
// job for the thumbnail alone does not need the exif part, so MDI_THUMB without it gives 15.
TEST(MetadataResultCode, RetryOnlyForWhatAnotherTryMayMend) {
  struct Case {
    unsigned int job;
    bool result;
    bool exif;
    unsigned int flags;
    qint32 code;
  };
  const Case cases[] = {
      {MDQ_MASK_METADATA, false, false, 0, 16},
      {MDQ_MASK_METADATA, true, true, MDI_EXIF, 15},
      {MDQ_MASK_METADATA, true, false, MDI_METADATA, 16},
      {MDQ_MASK_METADATA, true, true, MDI_UNREADABLE, 16},
      {MDQ_MASK_METADATA | MDQ_LAST_TRY, true, true, MDI_UNREADABLE, 15},
      {MDQ_MASK_METADATA_THUMB, true, true, MDI_UNREADABLE | MDI_THUMB_NOFILE, 15},
      {MDQ_MASK_METADATA_THUMB, true, true, MDI_THUMB_RETRY, 16},
      {MDQ_THUMB, true, false, MDI_THUMB_RETRY, 16},
      {MDQ_THUMB | MDQ_LAST_TRY, true, false, MDI_THUMB_RETRY, 15},
      {MDQ_THUMB, true, false, MDI_THUMB, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.job << " flags " << c.flags);
    MetadataQueueItem job = metadataJob("/a/b.jpg", c.job);
    SharedMetadataCacheItem result;
    if (c.result) {
      result = resultWithFlags(c.flags);
      if (!c.exif) result->exif.reset();
    }
    // In the first row there is no result at all, so resultCode is given a null pointer and must
    // answer 16.
    EXPECT_EQ(KMO_MetadataFetcherWorker::resultCode(job, result.data()), c.code);
  }
}

TEST(MetadataWorker, AMissingPairGives17WithoutReadingAndEmptyJobsGiveNothing) {
  JobScript script;
  ScriptedController controller(2, &script);
  controller.startThreads(THR_WORKER, 1);
  ResultLog log(controller.receiver());
  push(metadataJob("/nowhere/a.jpg", 0));
  push(metadataJob("", MDQ_MASK_METADATA_THUMB));
  MetadataQueueItem missing = metadataJob("/nowhere/b.cr2", MDQ_MASK_METADATA_THUMB);
  missing.pairedFile = QFileInfo("/nowhere/b.jpg");
  // This job is pushed last and a single worker takes jobs in order, so finding it first in the
  // log shows that the two before it gave no result.
  push(missing);

  ASSERT_TRUE(log.waitForCount(1));
  EXPECT_EQ(log.results[0].code, 17);
  EXPECT_EQ(log.results[0].item.file.filePath(), "/nowhere/b.cr2");
  // A start time of 0 means that reading never began; the files were found missing before that,
  // which the read count of 0 confirms.
  EXPECT_EQ(log.results[0].item.decodeStartMs, 0);
  EXPECT_TRUE(log.results[0].metadata.isNull());
  EXPECT_EQ(script.reads.load(), 0);
  endThreads(controller);
}

TEST(MetadataWorker, AnUnreadableMetadataOnlyJobGives16UntilItsLastTry) {
  WorkerFiles files;
  const QString path = files.file("nine.jpg", QByteArray(9, 'x'));
  JobScript script;  // the real reader
  ScriptedController controller(2, &script);
  controller.startThreads(THR_WORKER, 1);
  ResultLog log(controller.receiver());
  // The same nine-byte file is pushed twice, and only the last-try bit differs. The first try
  // comes back without metadata so that it can be repeated; the last one delivers an item marked
  // unreadable, because no further try will bring an answer.
  push(metadataJob(path, MDQ_MASK_METADATA));
  push(metadataJob(path, MDQ_MASK_METADATA | MDQ_LAST_TRY));

  ASSERT_TRUE(log.waitForCount(2));
  EXPECT_EQ(log.results[0].code, 16);
  EXPECT_TRUE(log.results[0].metadata.isNull());
  EXPECT_GT(log.results[0].item.decodeStartMs, 0);
  EXPECT_GE(log.results[0].item.decodeEndMs, log.results[0].item.decodeStartMs);
  // A failed read carries the file as it found it.
  EXPECT_EQ(log.results[0].item.readStamp.size, 9);
  // Size and the rest of the stamp match the file on disk, so a later comparison can tell whether
  // the file has changed since the failed read.
  EXPECT_TRUE(log.results[0].item.readStamp == file_stamp_t::of(path));
  EXPECT_EQ(log.results[1].code, 15);
  ASSERT_FALSE(log.results[1].metadata.isNull());
  EXPECT_TRUE(log.results[1].metadata->flags & MDI_UNREADABLE);
  endThreads(controller);
}

TEST(MetadataWorker, AnExitDropsTheWorkStillQueued) {
  WorkerFiles files;
  const QString busy = files.file("busy.jpg");
  Latch entered, go;
  JobScript script;
  script.read = [&](const MetadataQueueItem& job, std::atomic<int>&) {
    if (job.file.filePath() == busy) {
      entered.open();
      go.wait();
    }
    return resultWithFlags(MDI_THUMB);
  };
  ScriptedController controller(2, &script);
  controller.startThreads(THR_WORKER, 1);
  push(metadataJob(busy, MDQ_MASK_METADATA_THUMB));
  // The worker must be inside the first read before the others are pushed; from then on it cannot
  // pop any of them until the latch is opened.
  ASSERT_TRUE(entered.wait());
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) push(metadataJob(files.file(name), MDQ_MASK_METADATA_THUMB));
  // The exit is asked while the worker reads: the jobs behind it are never read.
  controller.exitThreads(~0u);
  // The read is released only after the exit has been asked for. In the other order the worker
  // could pop another job first and the read count would not be a certain 1.
  go.open();
  EXPECT_EQ(controller.joinThreads(~0u, 60000), 0);
  EXPECT_EQ(script.reads.load(), 1);
}

TEST(MetadataWorker, AStopDuringAReadGivesNoResultAndTheNextJobIsHandedBack) {
  WorkerFiles files;
  const QString cut = files.file("cut.jpg");
  const QString next = files.file("next.jpg");
  Latch entered;
  JobScript script;
  script.read = [&](const MetadataQueueItem& job, std::atomic<int>& run) {
    if (job.file.filePath() == cut) {
      entered.open();
      // The stop sets the run value to 0 while the read is going on, and the script waits for just
      // that, as a decoder that can be cancelled would.
      kmo::test::spinUntil([&] { return run.load() == 0; });
      return resultWithFlags(MDI_THUMB_RETRY);  // what a cancelled decode leaves
    }
    return resultWithFlags(MDI_THUMB);
  };
  ScriptedController controller(2, &script);
  controller.startThreads(THR_WORKER, 1);
  ResultLog log(controller.receiver());
  push(metadataJob(cut, MDQ_MASK_METADATA_THUMB));
  ASSERT_TRUE(entered.wait());
  // The second job is queued while the worker is still held in the first read, so it is waiting
  // when the stop takes effect.
  push(metadataJob(next, MDQ_MASK_METADATA_THUMB));
  controller.stopThreads(THR_WORKER);

  // The cut read gave nothing; the job popped while stopped comes back
  // with 18 and is read once the worker is resumed.
  ASSERT_TRUE(log.waitForCount(1));
  EXPECT_EQ(log.results[0].code, 18);
  EXPECT_EQ(log.results[0].item.file.filePath(), next);
  controller.resumeThreads(THR_WORKER);
  ASSERT_TRUE(log.waitForCount(2));
  EXPECT_EQ(log.results[1].code, 15);
  EXPECT_EQ(log.results[1].item.file.filePath(), next);
  // Two reads in all: the cut one and the one after the resume. Handing the job back with 18 did
  // not count as a read.
  EXPECT_EQ(script.reads.load(), 2);
  endThreads(controller);
}

TEST(MetadataWorker, APausedWorkerKeepsItsPoppedJob) {
  WorkerFiles files;
  const QString first = files.file("first.jpg");
  const QString held = files.file("held.jpg");
  Latch entered;
  Latch release;
  JobScript script;
  script.read = [&](const MetadataQueueItem& job, std::atomic<int>&) {
    if (job.file.filePath() == first) {
      entered.open();
      release.wait();
    }
    return resultWithFlags(MDI_THUMB);
  };
  ScriptedController controller(2, &script);
  controller.startThreads(THR_WORKER, 1);
  thread_control_t* worker = controller.firstThread(THR_WORKER);
  ResultLog log(controller.receiver());
  push(metadataJob(first, MDQ_MASK_METADATA_THUMB));
  ASSERT_TRUE(entered.wait());
  push(metadataJob(held, MDQ_MASK_METADATA_THUMB));
  // The pause is asked for while the first read is held by the latch, so it must take effect
  // between that job and the next, not before the first one.
  controller.pauseThreads(THR_WORKER);
  release.open();

  // A pause lets the read in progress finish and deliver.
  ASSERT_TRUE(log.waitForCount(1));
  EXPECT_EQ(log.results[0].code, 15);
  // The next job is popped and held in the gate: only the pause item waits.
  ASSERT_TRUE(kmo::test::waitForActivity(worker, THR_IN_GATE));
  // The held job is no longer in the queue, so after the resume it can only come from the worker
  // that kept it. A pause, unlike a stop, gives no 18 for it.
  EXPECT_EQ(metadataFetcherQueue.size(), 1);
  EXPECT_EQ(script.reads.load(), 1);

  controller.resumeThreads(THR_WORKER);
  ASSERT_TRUE(log.waitForCount(2));
  EXPECT_EQ(log.results[1].code, 15);
  EXPECT_EQ(log.results[1].item.file.filePath(), held);
  endThreads(controller);
}

TEST(MetadataWorker, TheResultsOfFourWorkersAllArrive) {
  WorkerFiles files;
  std::atomic<int> inside{0};
  JobScript script;
  // Each of the first four reads waits until all four are in progress: one
  // job per worker.
  script.read = [&](const MetadataQueueItem&, std::atomic<int>&) {
    inside++;
    // The count never goes down, so once four reads have begun this condition stays true and the
    // remaining eight jobs pass without waiting.
    kmo::test::spinUntil([&] { return inside.load() >= 4; });
    return resultWithFlags(MDI_EXIF | MDI_THUMB);
  };
  ScriptedController controller(4, &script);
  controller.startThreads(THR_WORKER, 4);
  ResultLog log(controller.receiver());
  for (int i = 0; i < 12; ++i) push(metadataJob(files.file(QString("f%1.jpg").arg(i)), MDQ_MASK_METADATA_THUMB));

  ASSERT_TRUE(log.waitForCount(12));
  std::set<int> workers;
  std::set<QString> paths;
  for (const auto& r : log.results) {
    EXPECT_EQ(r.code, 15);
    EXPECT_FALSE(r.metadata.isNull());
    workers.insert(r.workerIndex);
    paths.insert(r.item.file.filePath());
  }
  // None of the first four reads can end before all four have started, so each worker must hold
  // one of them. That makes the full set of indexes certain and not a matter of timing.
  EXPECT_EQ(workers, std::set<int>({0, 1, 2, 3}));
  // Twelve results with twelve different paths mean that no job was lost and none was delivered
  // twice.
  EXPECT_EQ(paths.size(), 12u);
  endThreads(controller);
}
