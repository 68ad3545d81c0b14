// The open-request queue of the thumbnail views.
#include "thumbnails/base/thumb_queue.h"

#include <QDateTime>
#include <QDebug>
#include <QMutexLocker>

thumb_queue_t::thumb_queue_t() : thumb_queue_t([] { return QDateTime::currentMSecsSinceEpoch(); }) {}

thumb_queue_t::thumb_queue_t(clock_t clock) : now(std::move(clock)) {}

void thumb_queue_t::push(const QString& path, bool urgent) {
  QMutexLocker lock(&mutex);
  paths.append(path);
  lastPush = urgent ? 0 : now();
  qDebug() << "pushed" << path << paths.size();
}

int thumb_queue_t::waitLeft(int delay) {
  const qint64 waited = now() - lastPush;
  // A wall clock set back makes the wait negative: the request is served
  // rather than held until the clock catches up.
  return waited >= 0 && waited < delay ? int(delay - waited) : 0;
}

int thumb_queue_t::dueIn(int delay) {
  QMutexLocker lock(&mutex);
  return paths.isEmpty() ? -1 : waitLeft(delay);
}

QString thumb_queue_t::take(int delay) {
  QMutexLocker lock(&mutex);
  if (paths.isEmpty()) return QString();
  const qint64 waited = now() - lastPush;
  if (waitLeft(delay) > 0) return QString();
  const QString path = paths.last();
  qDebug() << "fetching from q" << path << "total" << paths.size() << waited;
  paths.clear();
  return path;
}

void thumb_queue_t::clear() {
  QMutexLocker lock(&mutex);
  lastPush = 0;
  paths.clear();
}

bool thumb_queue_t::isEmpty() {
  QMutexLocker lock(&mutex);
  return paths.isEmpty();
}
