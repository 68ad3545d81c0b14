#pragma once
// Non-RAW image cache tests without image files: the readers' decode is
// scripted per file, log lines are captured, answers are collected as the
// main window would receive them, and a peer reads and pokes the slots.
#include <QMutexLocker>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

#include "decode/kmo_jpeg_cache.h"
#include "tests/support/log_capture.h"
#include "tests/support/wait_events.h"

struct KMO_JpegCacheTestPeer {
  static JpegItem& slot(KMO_JpegCache& c, int i) { return c.cacheSlots[size_t(i)]; }
  static int slotCount(KMO_JpegCache& c) {
    QMutexLocker l(&c.lock);
    return int(c.cacheSlots.size());
  }
  static qint32 state(KMO_JpegCache& c, int i) {
    QMutexLocker l(&c.lock);
    return c.cacheSlots[size_t(i)].state;
  }
  static quint64 stamp(KMO_JpegCache& c, int i) {
    QMutexLocker l(&c.lock);
    return c.cacheSlots[size_t(i)].stamp;
  }
  static QString name(KMO_JpegCache& c, int i) {
    QMutexLocker l(&c.lock);
    return c.cacheSlots[size_t(i)].fileName;
  }
  static void set(KMO_JpegCache& c, int i, qint32 state, quint64 stamp, const QString& name) {
    QMutexLocker l(&c.lock);
    JpegItem& s = c.cacheSlots[size_t(i)];
    s.state = state;
    s.stamp = stamp;
    s.fileName = name;
    c.buildCacheIndex();
  }
  static void setCounter(KMO_JpegCache& c, quint64 v) {
    QMutexLocker l(&c.lock);
    c.counter = v;
  }
  static KMO_JPEG_Reader* reader(KMO_JpegCache& c, int i) {
    QMutexLocker l(&c.lock);
    return c.readers[size_t(i)];
  }
  static bool lent(KMO_JpegCache& c, int i) {
    QMutexLocker l(&c.lock);
    return c.cacheSlots[size_t(i)].lentWhileDecoding;
  }
  static quint32 warmCapacity(KMO_JpegCache& c) { return c.warmBlock.heldCapacity(); }
  static int readerCount(KMO_JpegCache& c) {
    QMutexLocker l(&c.lock);
    int n = 0;
    for (auto* r : c.readers) n += r ? 1 : 0;
    return n;
  }
};
using Peer = KMO_JpegCacheTestPeer;

namespace jpeg_cache_test {

// Installs the scripted decode for the life of the object. Files decode to a
// 2 x 2 bitmap unless marked as failing. While held, background decodes wait
// (until released or their reader is stopped); immediate decodes never wait.
class ScriptedDecodes {
 public:
  ScriptedDecodes();
  ~ScriptedDecodes();
  void fail(const QString& file);
  void hold();
  void release();
  // Background decodes publish their header to the slot's progress (after
  // the hold), then wait while their rows are held, then publish the rows
  // and their end; a failing file fails after its header.
  void streamRows(bool holdRows);
  void releaseRows();
  // Decoded bitmaps of this many rows of 8192 bytes (2 rows of 8 unless set).
  void bitmapRows(int rows);
  // Files decoded so far, with whether the decode was immediate.
  std::vector<std::pair<QString, bool>> started() const;
  int finished() const;
  // Called by every decode while it runs (for concurrent readers of state).
  void setProbe(std::function<void(KMO_JPEG_Reader&)> probe);
};

struct Answer {
  QString signal;  // "processedJpegFile", "processedJpegFile2", "cancelledJpegFile"
  QString file;
  JpegItem* item = nullptr;
  int direction = 0;
  uint flags = 0;
};
class AnswerLog : public QObject {
 public:
  explicit AnswerLog(KMO_JpegCache& cache);
  std::vector<Answer> answers;
  int count(const QString& file) const;
};

using kmo::test::settle;
using kmo::test::waitFor;
inline int logCount(const QString& text) { return LogCapture::count(text); }
// A running cache on 16 GiB of memory.
KMO_JpegCache* makeCache(int maxThreads, int slotCount);

}  // namespace jpeg_cache_test
