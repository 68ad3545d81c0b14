#include "vocab/kmo_joinable_thread.h"

#include <QThreadStorage>

namespace {

// Kept in the running thread's own storage, which Qt frees at the thread's
// end after the objects whose deletion the end posted and before wait()
// returns: the last point at which the thread runs code of ours.
struct EndMark {
  std::atomic<int>* runsEnded;
  ~EndMark() { runsEnded->fetch_add(1, std::memory_order_release); }
};

QThreadStorage<EndMark*>& endMarks() {
  // Never destroyed: threads may end after static destruction began.
  static auto* marks = new QThreadStorage<EndMark*>();
  return *marks;
}

}  // namespace

KMO_JoinableThread::KMO_JoinableThread(QObject* parent) : QThread(parent) {
  endMarks();
  // `started` is sent by the new thread itself, before run().
  connect(
      this, &QThread::started, this, [this] { endMarks().setLocalData(new EndMark{&runsEnded}); },
      Qt::DirectConnection);
}

bool KMO_JoinableThread::join(QDeadlineTimer deadline) {
  if (!wait(deadline)) return false;
  // The hand-over: pairs with the thread's release at its end.
  runsEnded.load(std::memory_order_acquire);
  return true;
}
