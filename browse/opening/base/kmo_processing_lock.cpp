/*
 * Keeps a busy flag with the time it was last taken, changed on one thread only, and a paging
 * queue behind its own mutex. Roads ask through waitForProcessing, which repeats tryLogged and,
 * from 101 tries on, runs events in between so that a nested road can release the lock. The flag
 * falls only in clearProcessingLocks_ex, so a holder has to end there.
 */
#include "browse/opening/base/kmo_processing_lock.h"

#include "browse/opening/base/kmo_beep_port.h"
#include "browse/opening/base/kmo_clock_port.h"
#include "browse/opening/base/kmo_event_pass_port.h"
#include "browse/opening/base/kmo_log_port.h"
#include "browse/opening/base/kmo_processing_lock_host.h"

namespace {

// A holder older than this may be passed by waiters that allow forcing.
constexpr qint64 kForceAfterMs = 10000;
// Event processing between two attempts of a waiter from 101 tries on.
constexpr int kEventPassMs = 50;

const char* boolText(bool b) {
  return b ? "true" : "false";
}

}  // namespace

// The constructing thread becomes the owner for good, so the object has to be created on the GUI
// thread.
KMO_ProcessingLock::KMO_ProcessingLock(KMO_ClockPort& clock, KMO_LogPort& log, KMO_BeepPort& beep,
                                       KMO_EventPassPort& events, KMO_ProcessingLockHost& host)
    : clock_(clock), log_(log), beep_(beep), events_(events), host_(host), owner_(QThread::currentThread()) {}

void KMO_ProcessingLock::checkThread() const {
  if (QThread::currentThread() != owner_)
    qFatal("KMO_ProcessingLock used from a thread other than the one that owns it");
}

bool KMO_ProcessingLock::verbose_mutex_trylock(int timeoutMs, bool verbose) {
  checkThread();
  const bool taken = !held_;
  // The result was fixed before the sleep: the lock changes only on this now blocked thread, so a
  // second look could not find it free.
  if (!taken) clock_.sleepMs(timeoutMs);
  held_ = true;
  if (verbose)
    log_.debug(QStringLiteral("Trylocking verbose mutex tm= %1 result= %2").arg(timeoutMs).arg(boolText(taken)));
  return taken;
}

bool KMO_ProcessingLock::tryLogged(int timeoutMs) {
  if (!verbose_mutex_trylock(timeoutMs, true)) return false;
  // Stamped only on a real taking; a refusal must leave the holder's time alone, since forcing is
  // measured from it.
  lastProcessingLockMs_ = clock_.nowMs();
  return true;
}

void KMO_ProcessingLock::failedCycle(const QString& message, bool beep) {
  if (!message.isEmpty()) log_.debug(message);
  if (beep) beep_.beep();
}

bool KMO_ProcessingLock::waitForProcessing(int tries, int timeoutMs, const QString& message, bool beep,
                                           bool checkThumbQueue) {
  checkThread();
  if (checkThumbQueue && host_.thumbQueueHasPaths()) {
    if (!message.isEmpty()) log_.debug(QStringLiteral("Thumbnail display queue not empty ") + message);
    if (beep) beep_.beep();
    return false;
  }
  if (tries < 2) {
    if (tryLogged(timeoutMs)) return true;
    failedCycle(message, beep);
    return false;
  }
  if (tryLogged(timeoutMs)) return true;

  const bool eventsAndForcing = tries >= 101;
  // With tries 103 this gives 3: one attempt above, one in each of cycles 0 to 3, then cycle 4
  // gives up, five attempts in all.
  const int retries = tries % 100;
  for (int cycle = 0;; ++cycle) {
    if (eventsAndForcing) events_.processEvents(kEventPassMs);
    failedCycle(message, beep);
    if (cycle > retries) return false;
    // A holder released during the event pass leaves the lock to the
    // attempt below; only a lock still held may be passed by force.
    if (eventsAndForcing && held_ && clock_.nowMs() - lastProcessingLockMs_ > kForceAfterMs) {
      log_.debug(QStringLiteral("Forcing waitForProcessing due to too long delay"));
      // The flag stays set and the hold changes hands; the fresh time gives the new holder its own
      // 10 s.
      lastProcessingLockMs_ = clock_.nowMs();
      return true;
    }
    if (tryLogged(timeoutMs)) return true;
  }
}

// The mutex is not recursive, so a callable run by withPagerQueue must not call this.
void KMO_ProcessingLock::clearPager() {
  QMutexLocker locker(&pagerMutex_);
  pagerQueue_.clear();
}

void KMO_ProcessingLock::clearProcessingLocks_ex(bool clearPager, bool restartFilmstrip, bool quiet) {
  checkThread();
  if (!quiet) log_.debug(QStringLiteral("clearProcessingLocks, pager clearing: ") + boolText(clearPager));
  host_.restoreCursor();
  if (clearPager) this->clearPager();
  verbose_mutex_trylock(1, true);
  log_.debug(QStringLiteral("Unlocking verbose mutex"));
  held_ = false;
  lastProcessingLockMs_ = 0;
  // startThumbQueue stands first so that the fetcher resumes even when no filmstrip refresh is
  // wanted.
  if (host_.startThumbQueue() != 0 && restartFilmstrip) host_.restartFilmstripLater();
}

bool KMO_ProcessingLock::isHeld() const {
  return held_;
}

qint64 KMO_ProcessingLock::lastProcessingLockMs() const {
  return lastProcessingLockMs_;
}

PagingOpsList KMO_ProcessingLock::pagerQueue() const {
  QMutexLocker locker(&pagerMutex_);
  return pagerQueue_;
}
