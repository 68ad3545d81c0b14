// Requests, the five queues and the feeder of the metadata decoder.
#include "metadata/kmo_metadata_decoder.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "metadata/jpeg_size.h"
#include "metadata/kmo_runtime_config.h"
#include "tests/support/log_capture.h"

#include "tests/metadata/metadata_decoder_test_peer.h"

using namespace kmo::test;

namespace {

// The paths come out in queue order, so one comparison against a QStringList checks both which
// jobs a queue holds and their order.
QStringList paths(const MetadataQueueList& jobs) {
  QStringList out;
  for (const MetadataQueueItem& job : jobs) out << job.file.filePath();
  return out;
}

}  // namespace

TEST(MetadataDecoder, CompleteItemIsAnsweredAtOnceAndNewFileIsQueuedWithTheWholeMask) {
  auto decoder = makeDecoder();
  KMO_MetadataDecoderTestPeer peer{*decoder};
  SharedMetadataCacheItem done = resultItem(MDI_EXIF | MDI_XMP | MDI_METADATA | MDI_THUMB);
  decoder->metadataCache().put("/p/Done.cr2", done);
  QSignalSpy decoded(decoder.get(), &KMO_MetadataDecoder::metadataDecoded);

  // Both files go in with one request, which shows that the decision is taken per file: the cached
  // one gives a signal and no job, the other a job and no signal.
  decoder->decodeFiles({entry("/p/Done.cr2"), entry("/p/New.cr2", "/p/New.jpg")}, 0x9E, QF_URGENT);

  ASSERT_EQ(decoded.size(), 1);
  EXPECT_EQ(decoded[0][0].toString(), "/p/Done.cr2");
  EXPECT_EQ(decoded[0][1].value<SharedMetadataCacheItem>(), done);
  EXPECT_EQ(decoded[0][2].toUInt(), 0u);
  ASSERT_EQ(peer.urgentQueue().size(), 1);
  const MetadataQueueItem& job = peer.urgentQueue().first();
  EXPECT_EQ(job.file.filePath(), "/p/New.cr2");
  EXPECT_EQ(job.pairedFile.filePath(), "/p/New.jpg");
  EXPECT_EQ(job.flags, 0x9Eu);
  EXPECT_GT(job.queuedMs, 0);
  // Until the views give their sizes, a job carries none.
  EXPECT_EQ(job.thumbSize, QSize(-1, -1));
  EXPECT_EQ(job.secondSize, QSize(-1, -1));
  decoder->thumbSize = QSize(150, 133);
  decoder->secondSize = QSize(60, 40);
  // The sizes are taken when a job is queued, so it needs a new request to see the values set just
  // above.
  decoder->decodeFiles({entry("/p/Later.cr2")}, 0x9E, QF_URGENT);
  ASSERT_EQ(peer.urgentQueue().size(), 2);
  EXPECT_EQ(peer.urgentQueue().last().thumbSize, QSize(150, 133));
  EXPECT_EQ(peer.urgentQueue().last().secondSize, QSize(60, 40));
  // The file was requested as New.cr2 and is looked up in lower case, so the cache must not depend
  // on the case of a path. Queueing alone creates the entry: flags stays 0 because nothing has
  // been read, while queuedFlags remembers the mask that was asked for.
  SharedMetadataCacheItem created = decoder->metadataCache().getNoLock("/p/new.cr2", 0);
  ASSERT_TRUE(created);
  EXPECT_EQ(created->flags, 0u);
  EXPECT_EQ(created->queuedFlags, 0x9Eu);
}

// The decoder's two clocks: failed reads are tried again every 2.5 s, the
// worker queue is fed every 20 ms, both without end.
TEST(MetadataDecoder, RetriesRunEveryTwoAndAHalfSecondsAndTheFeedEveryTwentyMilliseconds) {
  auto decoder = makeDecoder();
  KMO_MetadataDecoderTestPeer peer{*decoder};
  const struct {
    const char* what;
    const QTimeLine* clock;
    int frameMs;
  } clocks[] = {{"retries", peer.retryClock(), 2500}, {"feed", peer.feedClock(), 20}};
  for (const auto& c : clocks) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.clock, nullptr);
    EXPECT_EQ(c.clock->startFrame(), 0);
    // With the first frame at 0, the end frame is the number of steps in one pass, so duration
    // divided by it gives the time per step. A pass of 100 frames lasting 2000 ms would give 20.
    EXPECT_EQ(c.clock->duration() / c.clock->endFrame(), c.frameMs);
    // A QTimeLine with a loop count of 0 repeats forever; another count would let retries or the
    // feed stop after some passes.
    EXPECT_EQ(c.clock->loopCount(), 0);
  }
}

// The mask 0x1001E is 0x1E with the bit 0x10000 added, which makes it a once request. The first
// one queues a job, the next twelve are refused and counted, and the thirteenth is decided by the
// queue length. With 14 other jobs 15 are queued, so it goes in and the size becomes 16. With 15
// others 16 are queued already, so it is refused and the size stays 16.
TEST(MetadataDecoder, OnceRequestIsRefusedUntilMoreThanTenRefusalsWithFewerThanSixteenQueued) {
  struct Case {
    int otherQueued;
    bool queuedAgain;
  };
  for (const Case& c : {Case{14, true}, Case{15, false}}) {
    SCOPED_TRACE(c.otherQueued);
    auto decoder = makeDecoder();
    KMO_MetadataDecoderTestPeer peer{*decoder};
    QList<DualFileInfo> others;
    for (int i = 0; i < c.otherQueued; ++i) others << entry(QString("/p/other%1.cr2").arg(i));
    // The fillers have paths of their own and no once bit, so they lengthen the queue without
    // touching the refusal count of a.cr2.
    decoder->decodeFiles(others, 0x1E, QF_METADATA);

    decoder->decodeFiles({entry("/p/a.cr2")}, 0x1001E, QF_METADATA);
    // One job for the file plus the others: 15 or 16 queued in all.
    ASSERT_EQ(peer.metadataQueue().size(), c.otherQueued + 1);
    // Refusals are counted on the cached item and not on the job, so the pointer is taken once and
    // read again after the loop.
    SharedMetadataCacheItem item = decoder->metadataCache().getNoLock("/p/a.cr2", 0);
    for (int refusal = 1; refusal <= 12; ++refusal) {
      decoder->decodeFiles({entry("/p/a.cr2")}, 0x1001E, QF_METADATA);
      ASSERT_EQ(peer.metadataQueue().size(), c.otherQueued + 1) << "refusal " << refusal;
    }
    EXPECT_EQ(item->repeatCount, 12);
    decoder->decodeFiles({entry("/p/a.cr2")}, 0x1001E, QF_METADATA);
    EXPECT_EQ(peer.metadataQueue().size(), c.otherQueued + (c.queuedAgain ? 2 : 1));
  }
}

// The item's queuedFlags already hold the mask that is asked for, so the refusal comes before the
// cached answer: no signal goes out although data is there, and the refusal is counted.
TEST(MetadataDecoder, OnceRequestIsRefusedEvenWhenTheItemIsComplete) {
  auto decoder = makeDecoder();
  SharedMetadataCacheItem item = resultItem(MDI_EXIF | MDI_XMP);
  item->queuedFlags = 0x1001E;
  decoder->metadataCache().put("/p/a.cr2", item);
  QSignalSpy decoded(decoder.get(), &KMO_MetadataDecoder::metadataDecoded);
  decoder->decodeFiles({entry("/p/a.cr2")}, 0x1001E, QF_METADATA);
  EXPECT_EQ(decoded.size(), 0);
  EXPECT_EQ(item->repeatCount, 1);
}

TEST(MetadataDecoder, ClearFlagsEmptyTheirQueuesAndClearUrgentTakesTheDeferredQueue) {
  auto decoder = makeDecoder();
  KMO_MetadataDecoderTestPeer peer{*decoder};
  decoder->decodeFiles({entry("/p/m.cr2")}, 0x1E, QF_METADATA);
  decoder->decodeFiles({entry("/p/u.cr2")}, 0x9E, QF_URGENT);
  decoder->decodeFiles({entry("/p/f.cr2")}, 0x9E, QF_PREFETCH);
  // The deferred queue is filled by hand with a copy of the urgent job; otherwise it would take a
  // fetch that meets a path in flight.
  peer.deferredQueue().append(peer.urgentQueue().first());

  // The clear has to run before the new file is queued, or u2.cr2 would be dropped with the old
  // jobs. The metadata and prefetch queues are not named in the flags and keep their one job each.
  decoder->decodeFiles({entry("/p/u2.cr2")}, 0x9E, QF_URGENT | QF_CLEAR_URGENT);
  EXPECT_EQ(paths(peer.urgentQueue()), QStringList{"/p/u2.cr2"});
  EXPECT_TRUE(peer.deferredQueue().isEmpty());
  EXPECT_EQ(peer.metadataQueue().size(), 1);
  EXPECT_EQ(peer.prefetchQueue().size(), 1);

  // Two clear flags work in one request, and a queue may be cleared that the request does not add
  // to: here metadata is emptied while the new job goes to prefetch.
  decoder->decodeFiles({entry("/p/f2.cr2")}, 0x9E, QF_PREFETCH | QF_CLEAR_PREFETCH | QF_CLEAR_METADATA);
  EXPECT_EQ(paths(peer.prefetchQueue()), QStringList{"/p/f2.cr2"});
  EXPECT_TRUE(peer.metadataQueue().isEmpty());
}

// The split follows the mask: jobs with 0x1E count as metadata, jobs with 0x9E as thumbnails. Jobs
// are counted, not files, so u.cr2 counts twice, once as urgent and once as deferred, which with
// f.cr2 makes 3. Its third copy, in the retry queue, is left out.
TEST(MetadataDecoder, PendingCountsSeparateMetadataJobsFromThumbnailJobsAndLeaveRetriesOut) {
  auto decoder = makeDecoder();
  KMO_MetadataDecoderTestPeer peer{*decoder};
  decoder->decodeFiles({entry("/p/m1.cr2"), entry("/p/m2.cr2")}, 0x1E, QF_METADATA);
  decoder->decodeFiles({entry("/p/u.cr2")}, 0x9E, QF_URGENT);
  decoder->decodeFiles({entry("/p/f.cr2")}, 0x9E, QF_PREFETCH);
  peer.deferredQueue().append(peer.urgentQueue().first());
  peer.retryQueue().append(peer.urgentQueue().first());
  EXPECT_EQ(decoder->pendingMetadataJobs(), 2);
  EXPECT_EQ(decoder->pendingThumbnailJobs(), 3);
}

TEST(MetadataDecoder, ServiceOrderIsDueDeferredThenUrgentThenPrefetchThenMetadata) {
  auto decoder = makeDecoder();
  KMO_MetadataDecoderTestPeer peer{*decoder};
  decoder->decodeFiles({entry("/p/m.cr2")}, 0x1E, QF_METADATA);
  decoder->decodeFiles({entry("/p/f.cr2")}, 0x9E, QF_PREFETCH);
  decoder->decodeFiles({entry("/p/u1.cr2"), entry("/p/u2.cr2")}, 0x9E, QF_URGENT);
  // The job for d.cr2 is made by a normal request so that its fields are filled as usual, then
  // moved by hand from the end of the urgent queue to the deferred one.
  decoder->decodeFiles({entry("/p/d.cr2")}, 0x9E, QF_URGENT);
  MetadataQueueItem deferred = peer.urgentQueue().takeLast();
  // Waited longer than twice the default job time (2 × 500 ms).
  deferred.queuedMs = QDateTime::currentMSecsSinceEpoch() - 1500;
  peer.deferredQueue().append(deferred);

  QStringList order;
  // Fetching goes on until a call reports that nothing was found, so the list holds what the
  // queues gave out, in order. The paths all differ, so no job holds another back.
  for (bool found = true; found;) {
    MetadataQueueItem job = peer.fetch(found);
    if (found) order << job.file.filePath();
  }
  EXPECT_EQ(order, (QStringList{"/p/d.cr2", "/p/u1.cr2", "/p/u2.cr2", "/p/f.cr2", "/p/m.cr2"}));
  // A fetch also marks the path as in flight, under its lower-case form; looking it up with
  // upper-case letters would be a different key.
  for (const QString& path : order) EXPECT_TRUE(peer.inFlight(path.toLower()));
}

TEST(MetadataDecoder, JobOfAFileInFlightIsDeferredUntilTwiceTheJobTimeHasPassed) {
  auto decoder = makeDecoder();
  KMO_MetadataDecoderTestPeer peer{*decoder};
  decoder->decodeFiles({entry("/p/Busy.cr2"), entry("/p/free.cr2")}, 0x9E, QF_URGENT);
  // The mark is set in lower case while the job carries Busy.cr2, so the fetch has to lower the
  // path before it compares.
  peer.markInFlight("/p/busy.cr2");

  bool found = false;
  // Busy.cr2 is first in the queue but its path is in flight, so the same call moves it to the
  // deferred queue and goes on to free.cr2. One blocked file does not hold up those behind it.
  MetadataQueueItem job = peer.fetch(found);
  ASSERT_TRUE(found);
  EXPECT_EQ(job.file.filePath(), "/p/free.cr2");
  EXPECT_EQ(paths(peer.deferredQueue()), QStringList{"/p/Busy.cr2"});
  // Only the deferred job is left, and it has waited far less than 1000 ms, so the fetch comes
  // back with nothing.
  peer.fetch(found);
  EXPECT_FALSE(found);

  // Moving the queue time back by 1500 ms stands for the wait, so the test need not sleep. The
  // path is still marked as in flight at the next fetch: once the wait is over, the job goes out
  // regardless of the mark.
  peer.deferredQueue().first().queuedMs -= 1500;
  job = peer.fetch(found);
  ASSERT_TRUE(found);
  EXPECT_EQ(job.file.filePath(), "/p/Busy.cr2");
}

// The wait of a deferred job follows the read times learned from finished
// jobs: twice their average once more than five have come back, twice the
// default of 500 ms before.
TEST(MetadataDecoder, TheDeferredWaitFollowsTheReadTimesOfFinishedJobs) {
  // The job is tried at an age of about 300 ms. Six reads of 20 ms average 20, so the wait is 40
  // ms and the job is due. Five reads are too few, so the default gives 2 × 500 = 1000 ms and it
  // is not due. Six reads of 2000 ms give a wait of 4000 ms, again not due.
  struct Case {
    int reads;
    qint64 readMs;
    bool dueAfter300Ms;
  } cases[] = {{6, 20, true}, {5, 20, false}, {6, 2000, false}};
  for (const Case& c : cases) {
    // Read count and read time are joined into one number that tells the cases apart in a failure
    // message: 60020, 50020 and 62000.
    SCOPED_TRACE(c.reads * 10000 + c.readMs);
    auto decoder = makeDecoder();
    KMO_MetadataDecoderTestPeer peer{*decoder};
    for (int i = 0; i < c.reads; ++i)
      decoder->decoderFinished(0, returnedJob(QString("/p/read%1.cr2").arg(i), 0x1E, c.readMs),
                               resultItem(MDI_EXIF | MDI_XMP | MDI_METADATA));
    decoder->decodeFiles({entry("/p/Busy.cr2")}, 0x9E, QF_URGENT);
    peer.markInFlight("/p/busy.cr2");
    // It starts as true so that the false checked below must have been written by the fetch. That
    // first fetch also moves the job from the urgent to the deferred queue.
    bool found = true;
    peer.fetch(found);
    ASSERT_FALSE(found);
    ASSERT_EQ(paths(peer.deferredQueue()), QStringList{"/p/Busy.cr2"});
    peer.deferredQueue().first().queuedMs -= 300;
    const MetadataQueueItem job = peer.fetch(found);
    EXPECT_EQ(found, c.dueAfter300Ms);
    if (found) EXPECT_EQ(job.file.filePath(), "/p/Busy.cr2");
  }
}

TEST(MetadataDecoder, JobWhoseItemBecameCompleteIsDiscarded) {
  auto decoder = makeDecoder();
  KMO_MetadataDecoderTestPeer peer{*decoder};
  decoder->decodeFiles({entry("/p/a.cr2")}, 0x1E, QF_METADATA);
  // The flags are set on the cached item directly, as if the data had arrived by another way after
  // the job was queued. The fetch must look at the item again and drop the job, not trust the
  // state at the time of the request.
  decoder->metadataCache().getNoLock("/p/a.cr2", 0)->flags = MDI_EXIF | MDI_XMP | MDI_METADATA | MDI_FILEINFO_ONLY;
  bool found = true;
  peer.fetch(found);
  EXPECT_FALSE(found);
  EXPECT_TRUE(peer.metadataQueue().isEmpty());
}

TEST(MetadataDecoder, WithNoWorkersRequestedTheFeederHandsOutOneJobPerTick) {
  auto decoder = makeDecoder();
  KMO_MetadataDecoderTestPeer peer{*decoder};
  decoder->decodeFiles({entry("/p/a.cr2"), entry("/p/b.cr2"), entry("/p/c.cr2")}, 0x1E, QF_METADATA);

  decoder->queue2queue();
  // Taking the jobs out plays the part of a worker popping them. It does not change the decoder's
  // counts: a job stays in flight until decoderFinished is called for it.
  MetadataQueueList sent = takeDispatchedJobs();
  ASSERT_EQ(paths(sent), QStringList{"/p/a.cr2"});
  EXPECT_EQ(sent.first().generation, 1u);
  EXPECT_EQ(peer.inFlightTotal(), 1);
  EXPECT_EQ(peer.inFlightMetadata(), 1);

  // The job in flight is over the budget of no worker at all.
  decoder->queue2queue();
  EXPECT_TRUE(takeDispatchedJobs().isEmpty());
  // The result lowers the in-flight count to 0, which is what lets the next tick send b.cr2.
  // Without this call the feeder would go on sending nothing.
  decoder->decoderFinished(0, returnedJob("/p/a.cr2", 0x1E), resultItem(MDI_EXIF | MDI_XMP | MDI_METADATA));
  decoder->queue2queue();
  EXPECT_EQ(paths(takeDispatchedJobs()), QStringList{"/p/b.cr2"});
}

// A thumbnail job in flight counts against the budget as a metadata job
// does: with no worker, nothing more goes out until it is back.
TEST(MetadataDecoder, WithNoWorkersAThumbnailJobInFlightHoldsTheNextBack) {
  auto decoder = makeDecoder();
  KMO_MetadataDecoderTestPeer peer{*decoder};
  decoder->decodeFiles({entry("/p/a.cr2"), entry("/p/b.cr2"), entry("/p/c.cr2")}, 0x9E, QF_URGENT);
  decoder->queue2queue();
  ASSERT_EQ(paths(takeDispatchedJobs()), QStringList{"/p/a.cr2"});
  EXPECT_EQ(peer.inFlightThumb(), 1);
  EXPECT_EQ(peer.inFlightMetadata(), 0);
  decoder->queue2queue();
  EXPECT_TRUE(takeDispatchedJobs().isEmpty());
  // The job comes back with the mask it went out with, 0x9E, and the thumbnail count falls from 1
  // to 0.
  decoder->decoderFinished(0, returnedJob("/p/a.cr2", 0x9E), resultItem(MDI_EXIF | MDI_XMP | MDI_METADATA | MDI_THUMB));
  EXPECT_EQ(peer.inFlightThumb(), 0);
  decoder->queue2queue();
  EXPECT_EQ(paths(takeDispatchedJobs()), QStringList{"/p/b.cr2"});
}

TEST(MetadataDecoder, WhilePausedRequestsQueueWithoutDispatching) {
  auto decoder = makeDecoder();
  KMO_MetadataDecoderTestPeer peer{*decoder};
  decoder->fetchPaused = 1;
  // The capture has to exist before the request, because the message is written while decodeFiles
  // runs.
  LogCapture log;
  decoder->decodeFiles({entry("/p/a.cr2"), entry("/p/b.cr2")}, 0x9E, QF_URGENT);
  EXPECT_TRUE(log.contains("files decoding forbidden by priority"));
  EXPECT_EQ(peer.urgentQueue().size(), 2);
  decoder->queue2queue();
  EXPECT_TRUE(takeDispatchedJobs().isEmpty());
  EXPECT_EQ(peer.urgentQueue().size(), 2);

  // Lifting the pause sends nothing by itself; the jobs have stayed in the urgent queue and the
  // next tick takes the first of them.
  decoder->fetchPaused = 0;
  decoder->queue2queue();
  EXPECT_EQ(paths(takeDispatchedJobs()), QStringList{"/p/a.cr2"});
}

TEST(MetadataDecoder, ClearQueuesResetsCountersAndQueuedFlagsButKeepsPathsInFlight) {
  auto decoder = makeDecoder();
  KMO_MetadataDecoderTestPeer peer{*decoder};
  decoder->decodeFiles({entry("/p/a.cr2"), entry("/p/b.cr2")}, 0x9E, QF_URGENT);
  // One tick splits the two files: a.cr2 goes to the workers' queue and b.cr2 stays waiting, so
  // the clear below meets a job in each place.
  decoder->queue2queue();
  peer.retryCounts().insert("/p/x.cr2", 2);
  SharedMetadataCacheItem waiting = decoder->metadataCache().getNoLock("/p/b.cr2", 0);
  ASSERT_EQ(waiting->queuedFlags, 0x9Eu);
  ASSERT_EQ(peer.inFlightThumb(), 1);

  decoder->clearQueues();
  EXPECT_TRUE(peer.urgentQueue().isEmpty());
  EXPECT_EQ(waiting->queuedFlags, 0u);
  EXPECT_TRUE(peer.retryCounts().isEmpty());
  EXPECT_EQ(peer.inFlightTotal(), 0);
  EXPECT_EQ(peer.inFlightThumb(), 0);
  EXPECT_TRUE(takeDispatchedJobs().isEmpty());
  // The dropped job's path stays in flight until a result for it returns.
  EXPECT_TRUE(peer.inFlight("/p/a.cr2"));
  // The counters were set to 0 by the clear, so this late result must not take the total down to
  // -1. Its only lasting effect on the books is that the path is released.
  decoder->decoderFinished(0, returnedJob("/p/a.cr2", 0x9E), resultItem(MDI_EXIF | MDI_THUMB));
  EXPECT_FALSE(peer.inFlight("/p/a.cr2"));
  EXPECT_EQ(peer.inFlightTotal(), 0);
}

// The answer is keyed by lower-case path, so A.cr2 is found as a.cr2. A file that is not cached is
// left out of the answer and, unlike with decodeFiles, gets neither a job nor an empty cache
// entry.
TEST(MetadataDecoder, FetchListAnswersCachedItemsWithoutQueueing) {
  auto decoder = makeDecoder();
  KMO_MetadataDecoderTestPeer peer{*decoder};
  SharedMetadataCacheItem item = resultItem(MDI_EXIF);
  decoder->metadataCache().put("/p/A.cr2", item);
  const auto found = decoder->fetchList({entry("/p/A.cr2"), entry("/p/b.cr2")});
  EXPECT_EQ(found.size(), 1);
  EXPECT_EQ(found.value("/p/a.cr2"), item);
  EXPECT_FALSE(decoder->metadataCache().getNoLock("/p/b.cr2", 0));
  EXPECT_TRUE(peer.urgentQueue().isEmpty());
}

TEST(MetadataDecoder, DatabasePathAndColourProfileArePublishedBeforeTheirGenerations) {
  auto decoder = makeDecoder();
  KMO_RuntimeConfig& config = KMO_RuntimeConfig::instance();
  EXPECT_EQ(config.intValue(15), -1);
  EXPECT_EQ(config.intValue(18), 1920);
  EXPECT_FLOAT_EQ(config.getFloat(22), 1.0f);

  // The configuration is one instance shared by the whole process, and other tests may have raised
  // the counter before. Only the step of one is checked, not a fixed number.
  const int dbGeneration = config.intValue(20);
  decoder->setDBPath("/tmp/KMOThumbs.db");
  EXPECT_EQ(config.intValue(20), dbGeneration + 1);
  EXPECT_EQ(runtimeString(21), "/tmp/KMOThumbs.db");

  decoder->metadataCache().put("/p/a.cr2", resultItem(MDI_EXIF));
  QSignalSpy invalidated(decoder.get(), &KMO_MetadataDecoder::invalidateAll);
  const int profileGeneration = config.intValue(14);
  // A new profile reaches further than the settings: the cache is emptied and invalidateAll goes
  // out once, so that holders of old items learn of it.
  decoder->setThumbnailColorProfile(1, "src", "dst");
  EXPECT_EQ(config.intValue(14), profileGeneration + 1);
  EXPECT_EQ(config.intValue(15), 1);
  EXPECT_EQ(runtimeByteArray(16), QByteArray("src"));
  EXPECT_EQ(runtimeByteArray(17), QByteArray("dst"));
  EXPECT_EQ(invalidated.size(), 1);
  EXPECT_FALSE(decoder->metadataCache().getNoLock("/p/a.cr2", 0));
}

TEST(MetadataDecoder, JpegSizeOfAnEmptyBufferIsMinusOneByMinusOne) {
  // Width and height come back packed in one qint64 and are taken apart by the two helpers. With
  // length 0 a null pointer is a valid argument.
  const qint64 size = KMO_MetadataDecoder::jpegSize(nullptr, 0);
  EXPECT_EQ(kmo_jpegSizeWidth(size), -1);
  EXPECT_EQ(kmo_jpegSizeHeight(size), -1);
}

TEST(MetadataDecoder, CancellingThumbnailJobsKeepsMetadataJobsQueuedAndWithTheWorkers) {
  auto decoder = makeDecoder();
  KMO_MetadataDecoderTestPeer peer{*decoder};
  decoder->decodeFiles({entry("/p/m1.cr2"), entry("/p/m2.cr2")}, 0x1E, QF_METADATA);
  decoder->decodeFiles({entry("/p/u.cr2")}, 0x9E, QF_URGENT);
  decoder->decodeFiles({entry("/p/f.cr2")}, 0x9E, QF_PREFETCH);
  peer.retryQueue().append(peer.urgentQueue().first());
  // Two jobs already handed to the workers: one for metadata only.
  ThumbFetcherInputData handed;
  // These two jobs are pushed past the feeder, so the in-flight counters still stand at 0. The
  // total of 1 expected at the end therefore has to be counted from the jobs left in the workers'
  // queue, not reached by subtracting the cancelled ones.
  handed.item = returnedJob("/p/w1.cr2", 0x1E);
  metadataFetcherQueue.push(handed);
  handed.item = returnedJob("/p/w2.cr2", 0x9E);
  metadataFetcherQueue.push(handed);

  decoder->cancelThumbnailJobs();

  EXPECT_EQ(paths(peer.metadataQueue()), (QStringList{"/p/m1.cr2", "/p/m2.cr2"}));
  EXPECT_EQ(decoder->pendingThumbnailJobs(), 0);
  EXPECT_TRUE(peer.retryQueue().isEmpty());
  // Dropping a job must also clear the mask noted on its item; otherwise the file would still look
  // queued with no job behind it.
  EXPECT_EQ(decoder->metadataCache().getNoLock("/p/u.cr2", 0)->queuedFlags, 0u);
  EXPECT_EQ(paths(takeDispatchedJobs()), QStringList{"/p/w1.cr2"});
  EXPECT_EQ(peer.inFlightTotal(), 1);
  EXPECT_EQ(peer.inFlightMetadata(), 1);
  EXPECT_EQ(peer.inFlightThumb(), 0);
}

TEST(MetadataDecoder, ANewDecoderPublishesItsOptionsAndDisplayOverWhatWasStored) {
  KMO_RuntimeConfig& config = KMO_RuntimeConfig::instance();
  // What an earlier decoder left behind is replaced, not kept.
  config.set(GP_METADATA_OPTIONS, KMO_GlobalParamsItem(qint64(7)));
  config.set(GP_PROFILE_KIND, KMO_GlobalParamsItem(3));
  config.set(GP_DISPLAY_WIDTH, KMO_GlobalParamsItem(11));
  config.set(GP_DISPLAY_HEIGHT, KMO_GlobalParamsItem(12));
  config.set(GP_PIXEL_RATIO, KMO_GlobalParamsItem(2.5));
  takeDispatchedJobs();
  KMO_MetadataDecoder decoder(QSize(150, 133), QSize(60, 40), 102400, 0x2A5u, QSize(1366, 768), nullptr, nullptr);
  // This decoder is built directly with its own sizes and options, so its clocks are stopped here
  // to keep the feed and the retries from running during the checks.
  KMO_MetadataDecoderTestPeer{decoder}.stopClocks();
  EXPECT_EQ(config.intValue(GP_METADATA_OPTIONS), 0x2A5);
  EXPECT_EQ(config.intValue(GP_PROFILE_KIND), -1);
  EXPECT_EQ(config.intValue(GP_DISPLAY_WIDTH), 1366);
  EXPECT_EQ(config.intValue(GP_DISPLAY_HEIGHT), 768);
  EXPECT_FLOAT_EQ(config.getFloat(GP_PIXEL_RATIO), 1.0f);
  // The stored options outlive this decoder, so they are set to 0 for the tests that follow.
  config.set(GP_METADATA_OPTIONS, KMO_GlobalParamsItem(qint64(0)));
}

// The read-time estimates the decoder plans with: the default until more
// than five samples exist, the first two samples as they are, later ones
// blended in at one twentieth.
TEST(ReadTimeAverage, DefaultUntilSixSamplesThenTheSmoothedValue) {
  running_average_t average(500);
  EXPECT_FLOAT_EQ(average.estimate(), 500.0f);
  const float samples[] = {100, 200, 300, 300, 300, 300};
  // From the third sample on, a twentieth of the difference is added: 200 + (300 - 200) / 20 =
  // 205, then 205 + 95 / 20 = 209.75. The estimate stays at 500 through the fifth sample and first
  // shows the smoothed value, 218.549375, at the sixth.
  const float values[] = {100, 200, 205, 209.75f, 214.2625f, 218.549375f};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    average.addSample(samples[i]);
    EXPECT_FLOAT_EQ(average.value, values[i]);
    EXPECT_EQ(average.count, i + 1);
    EXPECT_FLOAT_EQ(average.estimate(), i < 5 ? 500.0f : values[i]);
  }
}
