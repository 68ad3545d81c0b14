/*
 * Replaces the readers' decode with a scripted one and records what the cache answers. A
 * ScriptedDecodes object installs the hook and owns one process-wide Script, whose mutex guards
 * the settings made by the test thread and the records made by reader threads. Each decode notes
 * its start, waits while held, fills a small bitmap, optionally streams it through the slot's
 * progress, and counts itself finished. AnswerLog gathers the cache's signals through the event
 * loop.
 */
#include "tests/decode/jpeg_cache/jpeg_cache_fixture.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>

namespace jpeg_cache_test {

namespace {

struct Script {
  std::mutex mutex;
  std::condition_variable changed;
  std::set<QString> failing;
  bool held = false;
  bool streams = false;
  bool rowsHeld = false;
  int rows = 2;
  std::vector<std::pair<QString, bool>> started;
  int finished = 0;
  std::function<void(KMO_JPEG_Reader&)> probe;
};
// Valid only while a ScriptedDecodes lives; decodes use it without a null check, so caches must be
// gone before that object is.
Script* script = nullptr;

int scriptedDecode(KMO_JPEG_Reader& reader, const QString& path, JpegItem* item, int, bool immediate) {
  bool fails;
  std::function<void(KMO_JPEG_Reader&)> probe;
  {
    std::unique_lock<std::mutex> l(script->mutex);
    // Recorded before the hold, so a test can wait for a decode to start and know it is still
    // held.
    script->started.push_back({path, immediate});
    fails = script->failing.count(path) > 0;
    probe = script->probe;
    // The wait is timed because a cleared runFlag does not notify the condition; it is noticed
    // within about a millisecond.
    while (!immediate && script->held && reader.runFlag.load() != 0)
      script->changed.wait_for(l, std::chrono::milliseconds(1));
  }
  // Runs on a copy and outside the mutex, so probes of several readers can overlap.
  if (probe) probe(reader);
  int result = 0;
  bool streams;
  int rows;
  {
    std::lock_guard<std::mutex> l(script->mutex);
    streams = script->streams && item->progress;
    rows = script->rows;
  }
  if (fails) result = 1;
  // A failing file that streams still needs its bitmap, since its header is published first.
  if (!fails || streams) {
    unaligned_data_t& b = item->image.bitmap;
    b.width = 2;
    b.height = rows;
    b.bytesPerPixel = 4;
    // 1200 rows take 1200 * 8192 = 9830400 bytes, while the default 2 rows take 16.
    b.pitch = rows > 2 ? 8192 : 8;
    b.ensureCapacity();
  }
  if (streams) {
    // The header, then the rows once they are let go; a failing file ends
    // after its header.
    item->progress->publishHeader();
    {
      std::unique_lock<std::mutex> l(script->mutex);
      while (script->rowsHeld && reader.runFlag.load() != 0)
        script->changed.wait_for(l, std::chrono::milliseconds(1));
    }
    if (!fails) item->progress->publishRows(rows, rows);
    item->progress->finish(!fails && reader.runFlag.load() != 0);
  }
  // A stopped reader reports 4 even for a file scripted to fail with 1.
  if (reader.runFlag.load() == 0) result = 4;
  std::lock_guard<std::mutex> l(script->mutex);
  script->finished++;
  return result;
}

}  // namespace

ScriptedDecodes::ScriptedDecodes() {
  script = new Script();
  KMO_JPEG_Reader::setDecodeHook(scriptedDecode);
}

ScriptedDecodes::~ScriptedDecodes() {
  // The hook goes first, so no new decode can enter the script once it is deleted.
  KMO_JPEG_Reader::setDecodeHook(nullptr);
  delete script;
  script = nullptr;
}

void ScriptedDecodes::fail(const QString& file) {
  std::lock_guard<std::mutex> l(script->mutex);
  script->failing.insert(file);
}

void ScriptedDecodes::hold() {
  std::lock_guard<std::mutex> l(script->mutex);
  script->held = true;
}

void ScriptedDecodes::streamRows(bool holdRows) {
  std::lock_guard<std::mutex> l(script->mutex);
  script->streams = true;
  script->rowsHeld = holdRows;
}

void ScriptedDecodes::bitmapRows(int rows) {
  std::lock_guard<std::mutex> l(script->mutex);
  script->rows = rows;
}

void ScriptedDecodes::releaseRows() {
  std::lock_guard<std::mutex> l(script->mutex);
  script->rowsHeld = false;
  script->changed.notify_all();
}

void ScriptedDecodes::release() {
  std::lock_guard<std::mutex> l(script->mutex);
  script->held = false;
  script->changed.notify_all();
}

std::vector<std::pair<QString, bool>> ScriptedDecodes::started() const {
  std::lock_guard<std::mutex> l(script->mutex);
  return script->started;
}

int ScriptedDecodes::finished() const {
  std::lock_guard<std::mutex> l(script->mutex);
  return script->finished;
}

void ScriptedDecodes::setProbe(std::function<void(KMO_JPEG_Reader&)> probe) {
  std::lock_guard<std::mutex> l(script->mutex);
  script->probe = std::move(probe);
}

AnswerLog::AnswerLog(KMO_JpegCache& cache) {
  using C = KMO_JpegCache;
  // Queued delivery appends answers on this object's own thread, so the vector needs no lock but
  // fills only when events are processed.
  const auto q = Qt::QueuedConnection;
  connect(&cache, &C::processedJpegFile, this,
          [this](QString f, CorvidData_wrapper*, JpegItem* i, int d, uint fl) {
            answers.push_back({"processedJpegFile", f, i, d, fl});
          },
          q);
  connect(&cache, &C::processedJpegFile2, this,
          [this](QString f, CorvidData_wrapper*, JpegItem* i, int d, uint fl) {
            answers.push_back({"processedJpegFile2", f, i, d, fl});
          },
          q);
  connect(&cache, &C::cancelledJpegFile, this,
          [this](QString f, CorvidData_wrapper*) { answers.push_back({"cancelledJpegFile", f, nullptr, 0, 0}); }, q);
}

int AnswerLog::count(const QString& file) const {
  int n = 0;
  for (const Answer& a : answers) n += a.file == file ? 1 : 0;
  return n;
}

KMO_JpegCache* makeCache(int maxThreads, int slotCount) {
  auto* cache = new KMO_JpegCache(maxThreads, slotCount, 16384);
  cache->startProcessing();
  return cache;
}

}  // namespace jpeg_cache_test
