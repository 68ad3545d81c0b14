#pragma once
// A thread whose owner may free what the thread used as soon as join()
// returns true. QThread::wait() hands a thread's end over through Qt's own
// lock: the hand-over is real, but a race checker does not see it when the
// thread ended before the wait began, and then reports every later delete of
// memory the thread touched. This thread also marks its end itself, from its
// own side after everything it runs (its run(), the slots of its `finished`
// and the objects deleted at its end), and join() takes that mark after the
// wait, so the order of the thread's work before the owner's frees is stated
// in the program.
#include <QDeadlineTimer>
#include <QThread>
#include <atomic>

class KMO_JoinableThread : public QThread {
 public:
  explicit KMO_JoinableThread(QObject* parent = nullptr);

  // Waits for the thread to end, at most until the deadline. True when it
  // has ended or never ran: what it wrote is then the caller's, and what it
  // used may be freed.
  bool join(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));

 private:
  // Counts ended runs; raised by the thread at its end, read by join().
  std::atomic<int> runsEnded{0};
};
