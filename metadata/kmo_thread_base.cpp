/*
 * Holds a thread between items while its state is neither resume nor exit, and lets the
 * controlling side wake it through the record's mutex and condition.
 */
#include "metadata/kmo_thread_base.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

void thread_control_t::setState(int value) {
  // Writing the state under the mutex keeps the wake from falling between a gate's check and its
  // wait.
  QMutexLocker lock(&mutex);
  state.store(value);
  cond.wakeAll();
}

KMO_ThreadBase::KMO_ThreadBase(thread_control_t* control, QObject* parent)
    : KMO_JoinableThread(parent), control_(control) {}

bool KMO_ThreadBase::passStateGate() {
  if (control_->state.load() == THR_RESUME) return true;
  QMutexLocker lock(&control_->mutex);
  int state = control_->state.load();
  while (!(state & THR_EXIT) && state != THR_RESUME) {
    markActivity(THR_IN_GATE);
    control_->cond.wait(&control_->mutex, QDeadlineTimer(qint64(control_->waitMs)));
    clearActivity(THR_IN_GATE);
    state = control_->state.load();
  }
  return !(state & THR_EXIT);
}

void KMO_ThreadBase::markActivity(int bits) { control_->activity.fetch_or(bits); }

void KMO_ThreadBase::clearActivity(int bits) { control_->activity.fetch_and(~bits); }
