// The file-name cache object: construction, the refresh timeline, lock
// states and the path index.
#include "browse/filelist/base/kmo_filenamecache.h"

#include <QDateTime>
#include <QThread>
#include <QTimeLine>

namespace {

// The timeline stays on the owner's thread while the cache is deleted on
// its own: there it is handed back to its thread for deletion.
void deleteOnOwnThread(QTimeLine* timeline) {
  if (!timeline) return;
  if (timeline->thread() == QThread::currentThread())
    delete timeline;
  else
    timeline->deleteLater();
}

}  // namespace

// The timeline has no parent, so moving the cache to its thread leaves the timeline behind. Its
// ticks then cross threads, and the automatic connection queues fc_refreshDir to the cache's
// thread.
KMO_FileNameCache::KMO_FileNameCache(const extFileListInfo_t& ext, float refreshPeriod, int arrivalDelay)
    : refreshTimeline(new QTimeLine(10000), deleteOnOwnThread),
      extInfo(ext),
      arrivalDelay(arrivalDelay),
      clock([] { return QDateTime::currentMSecsSinceEpoch(); }) {
  registerFileListMetaTypes();
  // A loop count of 0 repeats the timeline without end.
  refreshTimeline->setLoopCount(0);
  setDirRefresh(refreshPeriod);
  connect(refreshTimeline.get(), &QTimeLine::frameChanged, this, &KMO_FileNameCache::fc_refreshDir);
  if (refreshPeriod > 0.05f && refreshTimeline->state() != QTimeLine::Running) refreshTimeline->start();
}

KMO_FileNameCache::~KMO_FileNameCache() = default;

void KMO_FileNameCache::setDirRefresh(float period) {
  if (period > 0.05f) {
    // The 10 s loop is split into frames, and each frame change is one poll. A period of 0.5 gives
    // 10 / 0.5 + 1 = 21, so polls come about 476 ms apart on average.
    refreshTimeline->setFrameRange(0, int(10.0f / period) + 1);
    if (refreshTimeline->state() != QTimeLine::Running) refreshTimeline->start();
  } else {
    refreshTimeline->setFrameRange(0, 11);
    if (refreshTimeline->state() == QTimeLine::Running) refreshTimeline->stop();
  }
}

void KMO_FileNameCache::setClock(std::function<qint64()> source) { clock = std::move(source); }

// Reads a lock state from disk only for a main path not yet in attrCache. A remembered state is
// therefore used again by later listings until refreshDir_internal clears the cache or a rename
// moves the entry.
void KMO_FileNameCache::setAttrData() {
  for (DualFileInfo& entry : fileList) {
    const QString path = entry.mainFile.filePath();
    auto it = attrCache.find(path);
    if (it == attrCache.end()) it = attrCache.insert(path, file_attr_t::read(path));
    entry.mainFile.locked = it->locked();
  }
}

void KMO_FileNameCache::buildOneIndex(const DualFileInfoList& list, QHash<QString, int>& index,
                                      QHash<QString, int>* exact) {
  index.clear();
  if (exact) exact->clear();
  for (int i = 0; i < list.size(); ++i) {
    const QString main = list[i].mainFile.filePath();
    const QString paired = list[i].pairedFile.filePath();
    index.insert(main.toLower(), i);
    if (exact) exact->insert(main, i);
    // Without this, an empty path would become a key, and findRow would report a row for it.
    if (paired.isEmpty()) continue;
    index.insert(paired.toLower(), i);
    if (exact) exact->insert(paired, i);
  }
}

void KMO_FileNameCache::rebuildIndex() { buildOneIndex(fileList, pathIndex, &exactIndex); }

void KMO_FileNameCache::clearList() {
  fileList.clear();
  pathIndex.clear();
  exactIndex.clear();
}

int KMO_FileNameCache::findRow(const QString& path) const {
  // With "A.jpg" in row 0 and "a.jpg" in row 1, both share one lower-cased key, which holds 1. The
  // exact index still finds row 0 for "A.jpg", while "A.JPG" falls through to row 1.
  const auto exact = exactIndex.constFind(path);
  if (exact != exactIndex.constEnd()) return exact.value();
  return pathIndex.value(path.toLower(), -1);
}

DualFileInfoList KMO_FileNameCache::oneEntryList(int row) const {
  DualFileInfoList one;
  if (row >= 0 && row < fileList.size()) one << fileList[row];
  return one;
}

QThread* startFileNameCacheThread(KMO_FileNameCache* cache) {
  auto* thread = new QThread;
  thread->setObjectName(QStringLiteral("FileNameCache"));
  cache->moveToThread(thread);
  // The cache lives on the thread that finishes, so its timeline goes through the deleteLater
  // branch of deleteOnOwnThread. The returned pointer must not be used once the thread has
  // finished.
  QObject::connect(thread, &QThread::finished, cache, &QObject::deleteLater);
  QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  thread->start(QThread::InheritPriority);
  return thread;
}
