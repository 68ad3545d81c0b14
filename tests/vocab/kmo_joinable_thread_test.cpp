// Threads whose owner frees what they used right after joining them: run
// under the thread sanitizer, any end of thread the owner cannot see makes
// these cases report (and fail).
#include "vocab/kmo_joinable_thread.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QObject>
#include <memory>
#include <vector>

namespace {

constexpr int kDeadlineMs = 60000;

// Waits until the thread has ended by itself, so that join() finds it ended
// (the case in which Qt's own hand-over is invisible to a race checker).
bool endedBeforeJoin(QThread& thread) {
  const QDeadlineTimer deadline(kDeadlineMs);
  while (!thread.isFinished() && !deadline.hasExpired()) QThread::yieldCurrentThread();
  return thread.isFinished();
}

// Instrumented calls after the thread's last touch of shared memory push that
// touch out of the race checker's history, as a long-running worker's own
// work does: a report then carries no stack of the thread, and no stack frame
// of Qt that a suppression could match.
__attribute__((noinline)) void step(volatile int* sink) {
  *sink = *sink + 1;
  asm volatile("" ::: "memory");
}

void forgetEarlierStacks() {
  volatile int sink = 0;
  for (int i = 0; i < 4000000; ++i) step(&sink);
}

class CountingThread : public KMO_JoinableThread {
 public:
  explicit CountingThread(std::vector<int>* out) : out(out) {}
  std::vector<int>* out;
  int counted = 0;

 protected:
  void run() override {
    for (int i = 0; i < 100; ++i) out->push_back(++counted);
    forgetEarlierStacks();
  }
};

// Lives in the joinable thread's event loop; its destructor writes to its
// owner's memory, as objects deleted at a thread's end do.
class Worker : public QObject {
 public:
  Worker(std::vector<int>* seen, QThread** deletedIn) : seen(seen), deletedIn(deletedIn) {}
  ~Worker() override {
    *deletedIn = QThread::currentThread();
    seen->push_back(-1);
    forgetEarlierStacks();
  }
  void take(int value) { seen->push_back(value); }

 private:
  std::vector<int>* seen;
  QThread** deletedIn;
};

}  // namespace

TEST(JoinableThread, WhatTheThreadUsedIsFreedRightAfterJoin) {
  for (int round = 0; round < 8; ++round) {
    auto out = std::make_unique<std::vector<int>>();
    auto* thread = new CountingThread(out.get());
    thread->start();
    ASSERT_TRUE(endedBeforeJoin(*thread));
    ASSERT_TRUE(thread->join(QDeadlineTimer(kDeadlineMs)));
    EXPECT_EQ(thread->counted, 100);
    EXPECT_EQ(out->size(), 100u);
    delete thread;
    out.reset();
  }
}

TEST(JoinableThread, AWorkerWithQueuedCallsInFlightAtQuitIsDeletedInItsThread) {
  for (int round = 0; round < 8; ++round) {
    auto seen = std::make_unique<std::vector<int>>();
    QThread* deletedIn = nullptr;
    auto* thread = new KMO_JoinableThread();
    auto* worker = new Worker(seen.get(), &deletedIn);
    worker->moveToThread(thread);
    QObject::connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    thread->start();
    // Calls still queued when the loop is asked to end: each either runs in
    // the thread or is dropped with the worker, never after the owner freed
    // what they use.
    for (int i = 0; i < 50; ++i)
      QMetaObject::invokeMethod(worker, [worker, i] { worker->take(i); }, Qt::QueuedConnection);
    thread->quit();
    ASSERT_TRUE(thread->join(QDeadlineTimer(kDeadlineMs)));
    EXPECT_EQ(deletedIn, thread);
    ASSERT_FALSE(seen->empty());
    EXPECT_EQ(seen->back(), -1);
    delete thread;
    seen.reset();
  }
}

TEST(JoinableThread, AThreadThatNeverRanJoinsAtOnce) {
  KMO_JoinableThread thread;
  EXPECT_TRUE(thread.join(QDeadlineTimer(0)));
}

TEST(JoinableThread, JoinGivesUpAtItsDeadlineWhileTheThreadRuns) {
  KMO_JoinableThread thread;
  thread.start();  // an event loop, running until quit()
  EXPECT_FALSE(thread.join(QDeadlineTimer(20)));
  thread.quit();
  EXPECT_TRUE(thread.join(QDeadlineTimer(kDeadlineMs)));
}
