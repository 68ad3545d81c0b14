/*
 * Drives the thread controller through start, stop, pause, resume, exit and join, and checks the
 * slots and records these leave behind. A command changes state and run flag in the caller's
 * thread, so the tests read those at once, while activity and the end of a thread come from the
 * thread itself and have to be waited for. Exit has to come before join, and join is what empties
 * the slots. The queues are shared by the whole process, so work left in them would reach the
 * threads of a later test.
 */
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <iterator>

#include "metadata/kmo_thread_controller.h"
#include "tests/support/log_capture.h"
#include "tests/support/metadata/scripted_threads.h"

using kmo::test::JobScript;
using kmo::test::ScriptedController;

namespace {

// The kinds are single bits, so a mask with all bits set addresses each of them.
constexpr unsigned int kAllKinds = ~0u;

// The state of each worker slot; -1 for an empty slot.
std::vector<int> workerStates(const KMO_ThreadController& controller) {
  // The slots are read one after another, not as one snapshot. That suffices here because the
  // states change through commands given by the same test thread.
  std::vector<int> states;
  for (int i = 0; i < controller.slotCount(THR_WORKER); ++i) {
    const thread_control_t* record = controller.threadSlot(THR_WORKER, i);
    states.push_back(record ? record->state.load() : -1);
  }
  return states;
}

}  // namespace

// The pipeline's thread kinds, commands and activity bits as the queues and
// threads compare them, the room made per kind, and what a new thread
// record and a new database request hold.
TEST(ThreadController, KindsCommandsAndNewRecordsKeepTheirValues) {
  // The values 1, 2 and 4 are separate bits, which lets callers combine kinds, as in THR_WORKER |
  // THR_DB_WRITER.
  EXPECT_EQ(unsigned(THR_DB_WRITER), 1u);
  EXPECT_EQ(unsigned(THR_WORKER), 2u);
  EXPECT_EQ(unsigned(THR_RECEIVER), 4u);
  EXPECT_EQ(int(THR_RESUME), 0);
  EXPECT_EQ(int(THR_PAUSE), 1);
  EXPECT_EQ(int(THR_STOP), 2);
  EXPECT_EQ(int(THR_EXIT), 4);
  EXPECT_EQ(int(THR_BUSY), 1);
  EXPECT_EQ(int(THR_CLEANUP), 2);
  EXPECT_EQ(int(THR_IN_GATE), 4);
  // The request kinds begin at 7, above the highest thread command 4, so the same kind field can
  // carry either without a clash.
  const int kinds[] = {TDB_REOPEN, TDB_SET_LIMIT, TDB_CLOSE, TDB_CLEANUP, TDB_DELETE, TDB_STAMP, TDB_STORE, TDB_MOVE};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(kinds[i], 7 + i);
  ASSERT_EQ(std::size(kThreadDefs), 3u);
  EXPECT_EQ(kThreadDefs[0].kind, THR_DB_WRITER);
  EXPECT_EQ(kThreadDefs[0].count, 1);
  EXPECT_EQ(kThreadDefs[1].kind, THR_WORKER);
  // The table gives no fixed number of workers: the room for them comes from the controller's
  // constructor argument.
  EXPECT_EQ(kThreadDefs[1].count, 0);
  EXPECT_EQ(kThreadDefs[2].kind, THR_RECEIVER);
  EXPECT_EQ(kThreadDefs[2].count, 1);

  const thread_control_t control;
  EXPECT_EQ(control.type, THR_DB_WRITER);
  EXPECT_EQ(control.state.load(), THR_RESUME);
  EXPECT_EQ(control.activity.load(), 0);
  // A new record may run at once: its state is THR_RESUME and its run flag is up, the same pair
  // that a resume restores after a stop.
  EXPECT_EQ(control.runFlag.load(), 1);
  EXPECT_EQ(control.thread, nullptr);
  EXPECT_EQ(control.waitMs, 5000u);
  EXPECT_EQ(control.inputQueue, nullptr);
  EXPECT_EQ(control.outputQueue, nullptr);

  const ThumbsDBCache_params plain;
  // The default kind 0 has the same number as THR_RESUME, not that of a database request.
  EXPECT_EQ(plain.kind, 0);
  EXPECT_EQ(plain.value, 2000);
  EXPECT_EQ(plain.procTime, 0);
  EXPECT_EQ(plain.recordId, 0);
  EXPECT_TRUE(plain.text.isEmpty());
  const ThumbsDBCache_params close(TDB_CLOSE);
  EXPECT_EQ(close.kind, TDB_CLOSE);
  EXPECT_EQ(close.value, 2000);
  const ThumbsDBCache_params reopen(TDB_REOPEN, "/db", 300);
  EXPECT_EQ(reopen.kind, TDB_REOPEN);
  EXPECT_EQ(reopen.text, "/db");
  EXPECT_EQ(reopen.value, 300);
}

TEST(ThreadController, MakesTheWriterAndReceiverAtOnceAndRoomForTheWorkers) {
  KMO_ThreadController controller(3);
  ASSERT_NE(controller.firstThread(THR_DB_WRITER), nullptr);
  ASSERT_NE(controller.firstThread(THR_RECEIVER), nullptr);
  EXPECT_TRUE(controller.firstThread(THR_DB_WRITER)->thread->isRunning());
  EXPECT_TRUE(controller.firstThread(THR_RECEIVER)->thread->isRunning());
  // Room for three workers exists, but no thread does until startThreads asks for it.
  EXPECT_EQ(workerStates(controller), std::vector<int>({-1, -1, -1}));
  EXPECT_EQ(controller.requestedThreads(THR_WORKER), 0);
  // 3 is the writer and worker bits together, not one kind, so there is no queue to return.
  EXPECT_EQ(KMO_ThreadController::threadInputQueue(THR_TYPE(3)), nullptr);
  EXPECT_EQ(KMO_ThreadController::threadOutputQueue(THR_WORKER), &metadataReturnQueue);
  // The receiver is the end of the pipeline and passes nothing on.
  EXPECT_EQ(KMO_ThreadController::threadOutputQueue(THR_RECEIVER), nullptr);
}

TEST(ThreadController, ASingleWorkerSlotIsFilledAtOnceAndTheDestructorEndsTheThreads) {
  // Declared outside the inner block so that it still captures what the controller's destructor
  // logs.
  LogCapture log;
  QElapsedTimer timer;
  {
    KMO_ThreadController single(1);
    ASSERT_NE(single.firstThread(THR_WORKER), nullptr);
    EXPECT_TRUE(single.firstThread(THR_WORKER)->thread->isRunning());
    EXPECT_EQ(single.firstThread(THR_WORKER)->outputQueue, &metadataReturnQueue);
    // Started as the last statement of the block, so the time measured is that of the destructor
    // alone.
    timer.start();
  }
  EXPECT_LT(timer.elapsed(), 2000);
  // This is part of the message a join logs for a thread that outlasts its bound.
  EXPECT_FALSE(log.contains("did not end"));
}

TEST(ThreadController, ParksAndUnparksWorkersByCount) {
  KMO_ThreadController controller(4);
  controller.startThreads(THR_WORKER, 3);
  EXPECT_EQ(workerStates(controller), std::vector<int>({0, 0, 0, -1}));
  const thread_control_t* third = controller.threadSlot(THR_WORKER, 2);

  // Lowering the count parks the slots from index 1 upwards: their state becomes 2 (THR_STOP), but
  // the threads and records stay.
  controller.startThreads(THR_WORKER, 1);
  EXPECT_EQ(workerStates(controller), std::vector<int>({0, 2, 2, -1}));
  EXPECT_EQ(controller.requestedThreads(THR_WORKER), 1);

  controller.startThreads(THR_WORKER, 3);
  EXPECT_EQ(workerStates(controller), std::vector<int>({0, 0, 0, -1}));
  EXPECT_EQ(controller.threadSlot(THR_WORKER, 2), third) << "an existing thread is unparked, not made again";

  controller.startThreads(THR_WORKER, 9);
  EXPECT_EQ(workerStates(controller), std::vector<int>({0, 0, 0, 0}));
  // The request is kept as given, although only four slots exist to be filled.
  EXPECT_EQ(controller.requestedThreads(THR_WORKER), 9);

  controller.startThreads(THR_WORKER, 0);
  EXPECT_EQ(workerStates(controller), std::vector<int>({2, 2, 2, 2}));
  // Resume reaches only slots whose index is below the requested count, and that count is now 0.
  controller.resumeThreads(THR_WORKER);
  EXPECT_EQ(workerStates(controller), std::vector<int>({2, 2, 2, 2})) << "resume wakes no parked slot";
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(controller.threadSlot(THR_WORKER, i)->thread->isRunning());
}

TEST(ThreadController, StopAndPauseReachRunningThreadsOnlyAndResumeStaysBelowTheCount) {
  KMO_ThreadController controller(3);
  controller.startThreads(THR_WORKER, 3);
  // Leaves slot 2 with a parked thread while slots 0 and 1 run.
  controller.startThreads(THR_WORKER, 2);
  thread_control_t* parked = controller.threadSlot(THR_WORKER, 2);
  thread_control_t* writer = controller.firstThread(THR_DB_WRITER);

  controller.stopThreads(THR_WORKER | THR_DB_WRITER);
  EXPECT_EQ(workerStates(controller), std::vector<int>({2, 2, 2}));
  EXPECT_EQ(controller.threadSlot(THR_WORKER, 0)->runFlag.load(), 0);
  // Parked and stopped slots both show state 2; here the run flag tells them apart, since parking
  // leaves it at 1 and a stop lowers it to 0.
  EXPECT_EQ(parked->runFlag.load(), 1) << "a parked thread is not stopped";
  EXPECT_EQ(writer->state.load(), 2) << "a running thread beyond its kind's count is stopped";
  EXPECT_EQ(writer->runFlag.load(), 0);

  // Slots 0 and 1 lie below the requested count 2 and come back with their run flags raised. Slot
  // 2 stays parked, and so does the writer stay stopped, as nobody called startThreads for its
  // kind.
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
  // startThreads set only the state back to 0; the resume is the step that raises the run flag
  // again.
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
    // The & binds tighter than the ?:, so each worker whose gate bit is set adds exactly 1.
    for (int i = 0; i < 4; ++i) waiting += controller.threadSlot(THR_WORKER, i)->activity.load() & THR_IN_GATE ? 1 : 0;
    return waiting == 4;
  }));
  ASSERT_TRUE(kmo::test::waitForActivity(controller.firstThread(THR_DB_WRITER), THR_IN_GATE));

  QElapsedTimer timer;
  timer.start();
  // The exit has to get through to threads held in their gates for different reasons: paused
  // workers, a parked one and a stopped writer.
  controller.exitThreads(kAllKinds);
  // The result is the number of threads still running when the bound has passed, so 0 means that
  // all of them ended.
  EXPECT_EQ(controller.joinThreads(kAllKinds, 2000), 0);
  EXPECT_LT(timer.elapsed(), 2000);
  for (THR_TYPE kind : {THR_DB_WRITER, THR_WORKER, THR_RECEIVER})
    for (int i = 0; i < controller.slotCount(kind); ++i) EXPECT_EQ(controller.threadSlot(kind, i), nullptr);
  // The job pushed above was never meant to be carried out; it must not stay behind in the shared
  // queue after the join.
  EXPECT_EQ(metadataFetcherQueue.size(), 0);
  EXPECT_EQ(thumbWriterQueue.size(), 0);
  EXPECT_EQ(metadataReturnQueue.size(), 0);

  // Every command after the join finds the emptied slots and passes them by.
  controller.resumeThreads(kAllKinds);
  controller.pauseThreads(kAllKinds);
  controller.stopThreads(kAllKinds);
  controller.exitThreads(kAllKinds);
  EXPECT_EQ(controller.joinThreads(kAllKinds, 100), 0);
  EXPECT_EQ(workerStates(controller), std::vector<int>({-1, -1, -1, -1}));
  EXPECT_EQ(metadataFetcherQueue.size(), 0);
}

TEST(ThreadController, JoinLogsAThreadThatDoesNotEnd) {
  LogCapture log;
  JobScript script;
  ScriptedController controller(1, &script);
  // The receiver hands its signal to this thread and waits for it; while
  // this thread waits in the join, the receiver cannot end.
  QObject sink;
  // Counted by the slot on the test's thread, where sink lives, and only once that thread
  // processes events.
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

  // The exit is queued while the receiver is still blocked in its signal, so it cannot act on it
  // before the signal has been delivered.
  controller.exitThreads(kAllKinds);
  // One thread outlasts the 100 ms. Its slot has to be kept, because the record and thread object
  // are still in use and a later join needs them.
  EXPECT_EQ(controller.joinThreads(THR_RECEIVER, 100), 1);
  EXPECT_TRUE(log.contains("did not end within 100 ms"));
  ASSERT_NE(controller.firstThread(THR_RECEIVER), nullptr) << "a running thread is kept";

  // This wait does process events: it delivers the blocked signal, the receiver goes on to the
  // waiting exit command, and the second join can then clear the slot.
  ASSERT_TRUE(kmo::test::waitFor([&] { return delivered.load() == 1; }, 60000));
  EXPECT_EQ(controller.joinThreads(kAllKinds, 60000), 0);
  EXPECT_EQ(controller.firstThread(THR_RECEIVER), nullptr);
}

// An exit command ends a thread's loop by itself, while its state still
// says run: the command's code is what the loop reads. A wake-up command
// leaves the thread running.
TEST(ThreadController, AnExitCommandAloneEndsEachKindOfThread) {
  // With a single slot the worker is made by the constructor, so all three kinds have a first
  // thread without startThreads.
  KMO_ThreadController controller(1);
  for (const THR_TYPE kind : {THR_RECEIVER, THR_DB_WRITER, THR_WORKER}) {
    SCOPED_TRACE(int(kind));
    thread_control_t* record = controller.firstThread(kind);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->thread, nullptr);
    record->thread->pushCommand(THR_RESUME, false, 1);
    EXPECT_TRUE(record->thread->isRunning());
    // Pushed straight to the thread, past exitThreads, so the controller changes nothing in the
    // record and the command alone has to end the loop.
    record->thread->pushCommand(THR_EXIT, false, 1);
    EXPECT_TRUE(kmo::test::spinUntil([&] { return record->thread->isFinished(); }, 60000));
  }
  // No exitThreads is needed before this join, since each of the three threads has already
  // received its own exit command.
  EXPECT_EQ(controller.joinThreads(kAllKinds, 60000), 0);
}
