/*
 * Steps through the thumbnail list on timeline frames and keeps its state in a kmo_slideshow_t
 * owned elsewhere. turnOn() records the starting index and path, then attaches and starts the
 * timeline; nextFrame() moves one row once the delay has passed. Before a step, the current index
 * and path must still equal the recorded ones, so choosing another file ends the show.
 */
#include "browse/filelist/control/kmo_slideshow_runner.h"

#include <QAbstractItemModel>

#include <algorithm>

namespace {

constexpr int kPathRole = 256;
constexpr int kSlideshowFeedbackMs = 500;
const QString kDelayKey = QStringLiteral("SlideShowDelay");
const QString kLimitKey = QStringLiteral("SlideShowFileLimit");
const QString kDirectionKey = QStringLiteral("SlideShowDirection");

bool usable(const QModelIndex& index) { return index.row() >= 0 && index.column() >= 0 && index.model(); }

}  // namespace

KMO_SlideshowRunner::KMO_SlideshowRunner(kmo_slideshow_t& state, KMO_SlideshowPort& port,
                                         std::function<qint64()> nowMs)
    : s_(state), port_(port), nowMs_(std::move(nowMs)) {}

void KMO_SlideshowRunner::toggle() {
  if (s_.active)
    turnOff(false);
  else
    turnOn();
}

QModelIndex KMO_SlideshowRunner::currentIndex() {
  QModelIndex index = port_.filmstripIndex();
  if (!usable(index)) {
    const QString current = port_.currentFile();
    if (!current.isEmpty()) index = port_.indexOfPath(current);
  }
  // Can still be unusable, when no file is on screen or the list does not hold its path, so
  // callers test it again.
  return index;
}

QString KMO_SlideshowRunner::pathOf(const QModelIndex& index) {
  return index.model() ? index.model()->data(index, kPathRole).toString() : QString();
}

void KMO_SlideshowRunner::turnOn() {
  port_.turnHotfolderOff(true);
  const QModelIndex index = currentIndex();
  if (!usable(index)) return;
  const QString path = pathOf(index);
  if (path.isEmpty()) return;
  int delay = port_.lastUsedInt(kDelayKey, 2000);
  int limit = port_.lastUsedInt(kLimitKey, -1);
  int direction = port_.lastUsedInt(kDirectionKey, 1);
  // The dialog edits the three values in place; refusing it leaves the stored values and the
  // slideshow state as they were.
  if (!port_.askParams(direction, limit, delay)) return;
  port_.storeLastUsedInt(kDelayKey, delay);
  port_.storeLastUsedInt(kLimitKey, limit);
  port_.storeLastUsedInt(kDirectionKey, direction);
  s_.active = true;
  s_.lastIndex = index;
  s_.lastPath = path;
  // A direction of 0 passes the clamp and ends the show at the first due step.
  s_.direction = std::clamp(direction, -1, 1);
  s_.fileLimit = std::clamp(limit, -1, 1000);
  s_.delayMs = std::clamp(delay, 10, 20000);
  s_.lastStepMs = nowMs_();
  port_.attachTimeline(true);
  port_.showFeedback(QStringLiteral("Slideshow mode"), kSlideshowFeedbackMs);
  if (s_.timeline) s_.timeline->start();
}

void KMO_SlideshowRunner::turnOff(bool onlyIfActive) {
  // With false, the timeline is detached and the feedback shown even when no slideshow runs.
  if (onlyIfActive && !s_.active) return;
  port_.attachTimeline(false);
  port_.showFeedback(QStringLiteral("Slideshow stopped"), kSlideshowFeedbackMs);
  if (s_.timeline) s_.timeline->stop();
  s_.active = false;
  s_.lastIndex = QModelIndex();
  s_.lastPath.clear();
}

void KMO_SlideshowRunner::nextFrame() {
  if (!s_.active) return;
  const qint64 now = nowMs_();
  // Unsigned on purpose: if the clock was set back, the negative difference becomes huge and the
  // step is due at once instead of stalling.
  if (quint64(now - s_.lastStepMs) < quint64(s_.delayMs)) return;
  // A step waits while an opening is under way (also behind a box about the
  // file it shows); the file then stays for the delay from its end.
  if (port_.processingBusy()) {
    s_.lastStepMs = now;
    return;
  }
  if (s_.fileLimit == 0) return turnOff(false);
  const QModelIndex index = currentIndex();
  if (!usable(index) || index != s_.lastIndex) return turnOff(false);
  const QString path = pathOf(index);
  if (path.isEmpty() || s_.lastPath.isEmpty() || path != s_.lastPath) return turnOff(false);
  if (s_.direction == 0) return turnOff(false);
  const int next = index.row() + (s_.direction > 0 ? 1 : -1);
  const QAbstractItemModel* model = index.model();
  if (next < 0 || next >= model->rowCount()) return turnOff(false);
  const QModelIndex nextIndex = model->index(next, 0);
  const QString nextPath = pathOf(nextIndex);
  if (!nextIndex.isValid() || nextPath.isEmpty()) return turnOff(false);
  // Recorded before the move, because the next due frame compares the current file with these
  // values.
  s_.lastStepMs = now;
  s_.lastIndex = nextIndex;
  s_.lastPath = nextPath;
  // A limit of 3 allows three steps and the next due frame stops at 0. Without a limit, -1 drops
  // once to -2 and stays there, never reaching 0.
  if (s_.fileLimit >= -1) --s_.fileLimit;
  port_.goToFileByIndex(next, s_.direction);
}
