#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "metadata/kmo_thread_controller.h"
#include "tests/support/log_capture.h"
#include "tests/support/metadata/scripted_threads.h"

using kmo::test::JobScript;
using kmo::test::ScriptedController;

namespace {

constexpr unsigned int kAllKinds = ~0u;

// The state of each worker slot; -1 for an empty slot.
std::vector<int> workerStates(const KMO_ThreadController& controller) {
  std::vector<int> states;
  for (int i = 0; i < controller.slotCount(THR_WORKER); ++i) {
    const thread_control_t* record = controller.threadSlot(THR_WORKER, i);
    states.push_back(record ? record->state.load() : -1);
  }
  return states;
}

}  // namespace

TEST(ThreadController, MakesTheWriterAndReceiverAtOnceAndRoomForTheWorkers) {
  KMO_ThreadController controller(3);
  ASSERT_NE(controller.firstThread(THR_DB_WRITER), nullptr);
  ASSERT_NE(controller.firstThread(THR_RECEIVER), nullptr);
  EXPECT_TRUE(controller.firstThread(THR_DB_WRITER)->thread->isRunning());
  EXPECT_TRUE(controller.firstThread(THR_RECEIVER)->thread->isRunning());
  EXPECT_EQ(workerStates(controller), std::vector<int>({-1, -1, -1}));
  EXPECT_EQ(controller.requestedThreads(THR_WORKER), 0);
  EXPECT_EQ(KMO_ThreadController::threadInputQueue(THR_TYPE(3)), nullptr);
  EXPECT_EQ(KMO_ThreadController::threadOutputQueue(THR_WORKER), &_metadataReturnQueue);
  EXPECT_EQ(KMO_ThreadController::threadOutputQueue(THR_RECEIVER), nullptr);
}

TEST(ThreadController, ASingleWorkerSlotIsFilledAtOnceAndTheDestructorEndsTheThreads) {
  LogCapture log;
  QElapsedTimer timer;
  {
    KMO_ThreadController single(1);
    ASSERT_NE(single.firstThread(THR_WORKER), nullptr);
    EXPECT_TRUE(single.firstThread(THR_WORKER)->thread->isRunning());
    EXPECT_EQ(single.firstThread(THR_WORKER)->outputQueue, &_metadataReturnQueue);
    timer.start();
  }
  EXPECT_LT(timer.elapsed(), 2000);
  EXPECT_FALSE(log.contains("did not end"));
}

TEST(ThreadController, ParksAndUnparksWorkersByCount) {
  KMO_ThreadController controller(4);
  controller.startThreads(THR_WORKER, 3);
  EXPECT_EQ(workerStates(controller), std::vector<int>({0, 0, 0, -1}));
  const thread_control_t* third = controller.threadSlot(THR_WORKER, 2);

  controller.startThreads(THR_WORKER, 1);
  EXPECT_EQ(workerStates(controller), std::vector<int>({0, 2, 2, -1}));
  EXPECT_EQ(controller.requestedThreads(THR_WORKER), 1);

  controller.startThreads(THR_WORKER, 3);
  EXPECT_EQ(workerStates(controller), std::vector<int>({0, 0, 0, -1}));
  EXPECT_EQ(controller.threadSlot(THR_WORKER, 2), third) << "an existing thread is unparked, not made again";

  controller.startThreads(THR_WORKER, 9);
  EXPECT_EQ(workerStates(controller), std::vector<int>({0, 0, 0, 0}));
  EXPECT_EQ(controller.requestedThreads(THR_WORKER), 9);

  controller.startThreads(THR_WORKER, 0);
  EXPECT_EQ(workerStates(controller), std::vector<int>({2, 2, 2, 2}));
  controller.resumeThreads(THR_WORKER);
  EXPECT_EQ(workerStates(controller), std::vector<int>({2, 2, 2, 2})) << "resume wakes no parked slot";
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(controller.threadSlot(THR_WORKER, i)->thread->isRunning());
}

TEST(ThreadController, StopAndPauseReachRunningThreadsOnlyAndResumeStaysBelowTheCount) {
  KMO_ThreadController controller(3);
  controller.startThreads(THR_WORKER, 3);
  controller.startThreads(THR_WORKER, 2);
  thread_control_t* parked = controller.threadSlot(THR_WORKER, 2);
  thread_control_t* writer = controller.firstThread(THR_DB_WRITER);

  controller.stopThreads(THR_WORKER | THR_DB_WRITER);
  EXPECT_EQ(workerStates(controller), std::vector<int>({2, 2, 2}));
  EXPECT_EQ(controller.threadSlot(THR_WORKER, 0)->runFlag.load(), 0);
  EXPECT_EQ(parked->runFlag.load(), 1) << "a parked thread is not stopped";
  EXPECT_EQ(writer->state.load(), 2) << "a running thread beyond its kind's count is stopped";
  EXPECT_EQ(writer->runFlag.load(), 0);

  controller.resumeThreads(kAllKinds);
  EXPECT_EQ(workerStates(controller), std::vector<int>({0, 0, 2}));
  EXPECT_EQ(controller.threadSlot(THR_WORKER, 1)->runFlag.load(), 1);
  EXPECT_EQ(writer->state.load(), 2) << "the writer has no requested count";

  controller.pauseThreads(THR_WORKER);
  EXPECT_EQ(workerStates(controller), std::vector<int>({1, 1, 2}));

  // Starting a stopped worker leaves its run flag down until a resume.
  controller.stopThreads(THR_WORKER);
  controller.startThreads(THR_WORKER, 2);
  EXPECT_EQ(controller.threadSlot(THR_WORKER, 0)->state.load(), 0);
  EXPECT_EQ(controller.threadSlot(THR_WORKER, 0)->runFlag.load(), 0);
  controller.resumeThreads(THR_WORKER);
  EXPECT_EQ(controller.threadSlot(THR_WORKER, 0)->runFlag.load(), 1);
}

TEST(ThreadController, ExitEndsEveryThreadAndTheJoinEndsWithinTwoSeconds) {
  KMO_ThreadController controller(4);
  controller.startThreads(THR_WORKER, 4);
  controller.startThreads(THR_WORKER, 3);  // slot 3 parked
  controller.stopThreads(THR_DB_WRITER);
  controller.pauseThreads(THR_WORKER);
  // Three pause items wake three of the four workers; the job items then
  // wake the fourth. Every thread ends up waiting in its gate, and the rest
  // of the work waits in the queue.
  KMO_MetadataFetcherWorker::pushToQueue(
      kmo::test::jobInput(kmo::test::metadataJob("/nowhere/x.jpg", MDQ_MASK_METADATA)), false, 20);
  ASSERT_TRUE(kmo::test::waitFor([&] {
    int waiting = 0;
    for (int i = 0; i < 4; ++i) waiting += controller.threadSlot(THR_WORKER, i)->activity.load() & THR_IN_GATE ? 1 : 0;
    return waiting == 4;
  }));
  ASSERT_TRUE(kmo::test::waitForActivity(controller.firstThread(THR_DB_WRITER), THR_IN_GATE));

  QElapsedTimer timer;
  timer.start();
  controller.exitThreads(kAllKinds);
  EXPECT_EQ(controller.joinThreads(kAllKinds, 2000), 0);
  EXPECT_LT(timer.elapsed(), 2000);
  for (THR_TYPE kind : {THR_DB_WRITER, THR_WORKER, THR_RECEIVER})
    for (int i = 0; i < controller.slotCount(kind); ++i) EXPECT_EQ(controller.threadSlot(kind, i), nullptr);
  EXPECT_EQ(_metadataFetcherQueue.size(), 0);
  EXPECT_EQ(_thumbWriterQ.size(), 0);
  EXPECT_EQ(_metadataReturnQueue.size(), 0);
}

TEST(ThreadController, JoinLogsAThreadThatDoesNotEnd) {
  LogCapture log;
  JobScript script;
  ScriptedController controller(1, &script);
  // The receiver hands its signal to this thread and waits for it; while
  // this thread waits in the join, the receiver cannot end.
  QObject sink;
  std::atomic<int> delivered{0};
  QObject::connect(controller.receiver(), &KMO_MetadataFetcherReceiver::fileMissing, &sink,
                   [&](int, const MetadataQueueItem&) { delivered++; }, Qt::BlockingQueuedConnection);
  ThumbFetcherReturnedData missing;
  missing.code = MDR_MISSING;
  KMO_MetadataFetcherReceiver::pushToQueue(missing, false, 1);
  // Waited for without running this thread's events: they would deliver
  // the signal and let the receiver go on.
  const thread_control_t* receiver = controller.firstThread(THR_RECEIVER);
  ASSERT_TRUE(kmo::test::spinUntil([&] { return (receiver->activity.load() & THR_BUSY) != 0; }, 60000));

  controller.exitThreads(kAllKinds);
  EXPECT_EQ(controller.joinThreads(THR_RECEIVER, 100), 1);
  EXPECT_TRUE(log.contains("did not end within 100 ms"));
  ASSERT_NE(controller.firstThread(THR_RECEIVER), nullptr) << "a running thread is kept";

  ASSERT_TRUE(kmo::test::waitFor([&] { return delivered.load() == 1; }, 60000));
  EXPECT_EQ(controller.joinThreads(kAllKinds, 60000), 0);
  EXPECT_EQ(controller.firstThread(THR_RECEIVER), nullptr);
}
