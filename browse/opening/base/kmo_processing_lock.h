#pragma once
// The image-processing lock: opening a file, displaying it, writing XMP
// values of the current file and every batch file operation must not
// overlap. Everything that takes the lock runs on the GUI thread, so the
// lock is a busy state of that thread with the time it was last taken;
// a second road reaches it only through nested event processing, and gets
// a refusal instead of a dead-lock. Use from any other thread is a fault
// and stops the program.
//
// Beside it lives the paging queue: the paging operations that found the
// lock busy, guarded by a mutex of their own.
#include <QMutex>
#include <QString>
#include <QThread>

#include "vocab/paging_ops.h"

class KMO_BeepPort;
class KMO_ClockPort;
class KMO_EventPassPort;
class KMO_LogPort;
class KMO_ProcessingLockHost;

class KMO_ProcessingLock {
 public:
  KMO_ProcessingLock(KMO_ClockPort& clock, KMO_LogPort& log, KMO_BeepPort& beep, KMO_EventPassPort& events,
                     KMO_ProcessingLockHost& host);
  KMO_ProcessingLock(const KMO_ProcessingLock&) = delete;
  KMO_ProcessingLock& operator=(const KMO_ProcessingLock&) = delete;

  // Takes the lock when it is free; when it is busy, waits out the
  // time-out (no event runs meanwhile, but the workers' answers queue up
  // for the next event pass) and refuses. With `verbose`: "Trylocking
  // verbose mutex tm= <ms> result= true|false".
  bool verbose_mutex_trylock(int timeoutMs, bool verbose);

  // Asks for the lock on behalf of a road: true when the caller may go on
  // as its holder (taken, or forced past a holder that kept it more than
  // 10 s while still holding it), false when it must give up. `tries` below 2 is one attempt;
  // otherwise its last two digits bound the retries, and from 101 on the
  // event loop runs 50 ms between attempts and a forced pass is allowed.
  // `message` (when not empty) is logged and `beep` sounds once per failed
  // cycle. With `checkThumbQueue`, a thumbnail display that still has
  // paths waiting refuses at once without touching the lock.
  bool waitForProcessing(int tries, int timeoutMs, const QString& message, bool beep, bool checkThumbQueue);

  // Empties the paging queue.
  void clearPager();

  // Frees the lock whoever holds it, emptying the paging queue first when
  // asked, and resumes the thumbnail fetcher; when the fetcher had been
  // paused and `restartFilmstrip` is set, the filmstrip is refreshed soon.
  void clearProcessingLocks_ex(bool clearPager, bool restartFilmstrip, bool quiet);

  bool isHeld() const;
  // When the lock was last taken through waitForProcessing or forced
  // past its holder, in ms since the epoch; 0 after every release.
  qint64 lastProcessingLockMs() const;

  // Runs `f` on the paging queue (oldest first) with its mutex held.
  template <class F>
  auto withPagerQueue(F&& f) {
    QMutexLocker locker(&pagerMutex_);
    return f(pagerQueue_);
  }
  // A copy of the paging queue.
  PagingOpsList pagerQueue() const;

 private:
  void checkThread() const;
  bool tryLogged(int timeoutMs);
  void failedCycle(const QString& message, bool beep);

  KMO_ClockPort& clock_;
  KMO_LogPort& log_;
  KMO_BeepPort& beep_;
  KMO_EventPassPort& events_;
  KMO_ProcessingLockHost& host_;
  QThread* const owner_;

  bool held_ = false;
  qint64 lastProcessingLockMs_ = 0;

  mutable QMutex pagerMutex_;
  PagingOpsList pagerQueue_;
};
