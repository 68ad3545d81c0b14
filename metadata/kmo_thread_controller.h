#pragma once
// Creates the pipeline threads and starts, parks, pauses, stops, resumes,
// ends and joins them by kind. All operations run on the GUI thread.
#include <QObject>

#include <map>
#include <vector>

#include "metadata/thread_control.h"

class KMO_ThreadController : public QObject {
  Q_OBJECT

 public:
  // The writer and the receiver start at once; the workers get
  // `workerSlots` slots, filled by startThreads.
  explicit KMO_ThreadController(int workerSlots, QObject* parent = nullptr);
  // Ends and joins the threads the closing sequence left running.
  ~KMO_ThreadController() override;

  // A new control record with its thread object, started when `start`.
  thread_control_t* makeThread(THR_TYPE type, int index, bool start);
  // Runs the first `count` slots of the kind and parks the others.
  void startThreads(THR_TYPE type, int count);
  void pauseThreads(unsigned int mask) { stopOrPause(mask, false); }
  void stopThreads(unsigned int mask) { stopOrPause(mask, true); }
  void stopOrPause(unsigned int mask, bool stop);
  // Resumes the threads below the requested count of each kind in mask.
  void resumeThreads(unsigned int mask);
  // Asks every thread of the kinds in mask to end; does not wait.
  void exitThreads(unsigned int mask);
  // After exitThreads: cancels decodes still running, waits up to `ms` in
  // all for the threads of the kinds in mask to end, frees those that ended
  // and logs each that did not. Returns how many did not end.
  int joinThreads(unsigned int mask, int ms);
  // Threads of the kind that are processing an item or cleaning up.
  int countActiveThreads(THR_TYPE type) const;

  static kmo_thread_queue* threadInputQueue(THR_TYPE type);
  static kmo_thread_queue* threadOutputQueue(THR_TYPE type);

  // The record in slot 0 of the kind; none without slots.
  thread_control_t* firstThread(THR_TYPE type) const { return threadSlot(type, 0); }
  // The count last given to startThreads for the kind; 0 when none was.
  int requestedThreads(THR_TYPE type) const {
    auto it = requested.find(type);
    return it == requested.end() ? 0 : it->second;
  }
  // The record in a slot of the kind; none when the slot is empty.
  thread_control_t* threadSlot(THR_TYPE type, int index) const;
  int slotCount(THR_TYPE type) const;

 protected:
  // The thread object of a new record: the kind's class, or none.
  virtual KMO_ThreadBase* newThread(THR_TYPE type, thread_control_t* record, int index);

 private:
  void actOnThread(thread_control_t* record, int command, bool stop);

  std::map<THR_TYPE, std::vector<thread_control_t*>> threads;
  std::map<THR_TYPE, int> requested;
};
