#pragma once
// The common base of the pipeline threads: the control record and the state
// gate that every run loop passes after it popped an item.
#include "metadata/thread_control.h"
#include "vocab/kmo_joinable_thread.h"

class KMO_ThreadBase : public KMO_JoinableThread {
  Q_OBJECT

 public:
  explicit KMO_ThreadBase(thread_control_t* control, QObject* parent = nullptr);

  // Pushes `copies` items of the kind's queue record carrying `command`,
  // after emptying the queue when clearFirst is true. Nothing without an
  // input queue.
  virtual void pushCommand(int command, bool clearFirst, int copies) = 0;
  // Called by the controller when it stops or resumes the thread.
  virtual void stopHook() {}
  virtual void resumeHook() {}

  thread_control_t* control() const { return control_; }

 protected:
  // While the state is paused or stopped, waits on the record's condition in
  // slices of waitMs. Returns false when exit was requested (the popped item
  // is dropped), true to go on with the item.
  bool passStateGate();
  // Sets or clears bits of the record's activity.
  void markActivity(int bits);
  void clearActivity(int bits);

  thread_control_t* const control_;
};
