/*
 * Carries a request for a secondary window through two stages that share one hold of the
 * processing lock. openDroppedFile2 takes the lock, settles the cases that need no decoding and
 * otherwise queues the request. openFetchedFileSubWindow picks it up later, still under that lock,
 * and asks the caches. Each early return made while the lock is held has to release it.
 */
#include "browse/opening/base/kmo_secondary_road.h"

#include <QFileInfo>

#include "browse/opening/base/kmo_log_line.h"

namespace {

// The wait for the processing lock: tries, and milliseconds per try.
constexpr int kLockTries = 199;
// 199 tries of 30 ms come to 5970 ms, so a drop waits about six seconds before it gives up.
constexpr int kLockTryMs = 30;

}  // namespace

KMO_SecondaryRoad::KMO_SecondaryRoad(const KMO_OpeningState& state, const Ports& ports)
    : state_(state), ports_(ports) {}

bool KMO_SecondaryRoad::windowShown(int window) {
  // With two windows shown, 0 and 1 pass while -1 and 2 are refused.
  return window >= 0 && window < ports_.window.secondaryWindowCount();
}

void KMO_SecondaryRoad::openDroppedFile2(const QString& path, int window) {
  if (!windowShown(window) || path.isEmpty()) return;
  if (!ports_.lock.waitForProcessing(kLockTries, kLockTryMs,
                                     QStringLiteral("openDroppedFile2: waiting for processing mutex"), false,
                                     false)) {
    // The lock was not obtained, so this return must not release it.
    ports_.log.warning(KMO_LogLine() << "Unable to lock processing  to drop" << path << " to window"
                                   << window);
    ports_.beep.beep();
    return;
  }
  // Paths are compared without regard to case, here and for the primary file below.
  const QString lower = path.toLower();
  if (lower == ports_.window.windowFile(window).toLower()) {
    ports_.log.debug(KMO_LogLine() << "openDroppedFile2: same filename already opened in window" << window
                                   << path);
    ports_.lock.clearProcessingLocks_ex(false, false, false);
    return;
  }
  // The primary window's own file is copied over, not decoded again.
  if (!state_.currentFile.isEmpty() && lower == state_.currentFile.toLower()) {
    ports_.window.copyToWindow(window);
    ports_.lock.clearProcessingLocks_ex(false, false, false);
    return;
  }
  const DualFileInfo entry = ports_.model.fileInfoByPath(path);
  // The lookup also supplies the paired file the request carries, so a path outside the list ends
  // here.
  if (entry.mainFile.filePath().isEmpty()) {
    ports_.log.debug(KMO_LogLine() << "Unable to open file" << path << "in subwindow" << window
                                   << ": unable to lookup file in index");
    ports_.beep.beep();
    ports_.lock.clearProcessingLocks_ex(false, false, false);
    return;
  }
  // The lock travels with the request to the queued dispatch.
  ports_.window.internalFetchedFile2(entry.mainFile.filePath(), entry.pairedFile.filePath(), window,
                                     kSecondaryRequest);
}

void KMO_SecondaryRoad::openFetchedFileSubWindow(const QString& file, const QString& pairedFile, int window,
                                                 unsigned flags) {
  ports_.log.debug(KMO_LogLine() << "openFetchedFileSubWindow got" << file << pairedFile << window << flags);
  // Checked on arrival, because the caches may have stopped while the request was queued.
  if (!state_.cachesRunning) {
    ports_.lock.clearProcessingLocks_ex(true, false, false);
    return;
  }
  const QFileInfo info(file);
  if (!info.exists() || !info.isReadable()) {
    ports_.log.debug(KMO_LogLine() << "openFetchedFileSubWindow: unreadable file" << file);
    ports_.lock.clearProcessingLocks_ex(true, false, false);
    return;
  }
  // A decode on its way frees the lock at once; a file the raw cache
  // already held has gone on to the display, which releases it.
  if (ports_.exchange.send(info, file, pairedFile, window, flags))
    ports_.lock.clearProcessingLocks_ex(false, false, false);
}

void KMO_SecondaryRoad::retryCorvid2(const QString& file, const QString& pairedFile, int window) {
  Q_UNUSED(pairedFile);
  Q_UNUSED(window);
  ports_.lock.clearProcessingLocks_ex(true, false, false);
  ports_.beep.beep();
  ports_.log.debug(KMO_LogLine() << "retryCorvid2: could not open file in subwindow, corvid cache busy" << file);
}
