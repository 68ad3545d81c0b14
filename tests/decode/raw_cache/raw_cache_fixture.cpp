/*
 * Stands in for real decoding and for the receiver of the cache's signals. Worker threads enter
 * through the decode hook, look up an outcome in a shared script, wait if held, and write the
 * result into their decoder. Signals come back queued, so they are recorded only while the test
 * thread pumps its event loop in waitFor or settle. The script must be installed before the first
 * decode and outlive the cache whose workers use it.
 */
#include "tests/decode/raw_cache/raw_cache_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

#include "decode/kmo_corvid_worker_thread.h"

namespace raw_cache_test {

namespace {

// State of the scripted decode, shared by the test thread and the workers.
struct Script {
  // Guards the other members; workers and the test thread both write them.
  std::mutex mutex;
  std::condition_variable changed;
  std::map<QString, Outcome> outcomes;
  bool held = false;
  std::vector<DecodeRecord> started;
  // Counts decodes whose result fields are written; the cache may not have handled those results
  // yet.
  int finished = 0;
};
Script* script = nullptr;


// Clearing first means that OutOfMemory and Cancelled leave no image source, and that Decoded and
// PreviewOnly leave result code 0. Cancelled leaves supportLevel as it was.
void apply(CorvidData_wrapper& d, const QString& file, Outcome outcome) {
  d.imageSources.clear();
  d.resultCode = 0;
  switch (outcome) {
    case Outcome::Decoded:
      d.processState = 8;
      d.supportLevel = 0;
      d.imageSources.append({IMAGE_SOURCE_RAW, file});
      break;
    case Outcome::PreviewOnly:
      d.processState = 1;
      d.supportLevel = 2;
      d.imageSources.append({IMAGE_SOURCE_PREVIEW, file});
      break;
    case Outcome::OutOfMemory:
      d.processState = 2;
      d.supportLevel = 0;
      d.resultCode = -100007;
      break;
    case Outcome::Cancelled:
      d.processState = 16;
      d.resultCode = -100010;
      break;
  }
}

// checkCancel reports a request by throwing, which is turned into a plain bool here.
bool cancelRequested(CorvidData_wrapper& decoder) {
  try {
    decoder.checkCancel();
  } catch (...) {
    return true;
  }
  return false;
}

// A held decode waits for the release or, as a real one would notice it,
// for its cancel request.
void scriptedDecode(CorvidData_wrapper& decoder, const QString& file, int) {
  Outcome outcome;
  bool cancelledWhileHeld = false;
  {
    std::unique_lock<std::mutex> l(script->mutex);
    // An index stays valid when other workers append during the wait below; a reference into the
    // vector might not.
    const size_t record = script->started.size();
    script->started.push_back({file, &decoder, decoder.slotIndex});
    // The outcome is fixed when the decode starts, so a later set() for the file does not affect
    // it.
    outcome = script->outcomes.count(file) ? script->outcomes[file] : Outcome::Decoded;
    while (outcome != Outcome::Cancelled && script->held) {
      // The wait gives up the mutex, letting other decodes start and release() get in. The 1 ms
      // limit is needed because a cancel request does not notify this condition.
      script->changed.wait_for(l, std::chrono::milliseconds(1));
      if (cancelRequested(decoder)) {
        outcome = Outcome::Cancelled;
        cancelledWhileHeld = true;
      }
    }
    // A real decode reads the open mode once it has opened the file.
    script->started[record].previewFirst = decoder.previewFirst;
  }
  // Runs without the mutex, so a decode waiting for its cancel request does not block the others.
  // A request already seen during the hold is not waited for again.
  if (outcome == Outcome::Cancelled && !cancelledWhileHeld)
    while (!cancelRequested(decoder)) QThread::msleep(1);
  apply(decoder, file, outcome);
  std::lock_guard<std::mutex> l(script->mutex);
  ++script->finished;
}

}  // namespace

ScriptedDecodes::ScriptedDecodes() {
  script = new Script;
  // The script must exist before the hook is set, since a worker may call it at once.
  KMO_CorvidWorkerThread::setDecodeHook(&scriptedDecode);
}

ScriptedDecodes::~ScriptedDecodes() {
  KMO_CorvidWorkerThread::setDecodeHook(nullptr);
  // No scripted decode may still be running here, because it would use the freed script.
  delete script;
  script = nullptr;
}

void ScriptedDecodes::set(const QString& file, Outcome outcome) {
  std::lock_guard<std::mutex> l(script->mutex);
  script->outcomes[file] = outcome;
}

void ScriptedDecodes::hold() {
  std::lock_guard<std::mutex> l(script->mutex);
  script->held = true;
}

void ScriptedDecodes::release() {
  {
    std::lock_guard<std::mutex> l(script->mutex);
    script->held = false;
  }
  script->changed.notify_all();
}

std::vector<DecodeRecord> ScriptedDecodes::started() const {
  std::lock_guard<std::mutex> l(script->mutex);
  return script->started;
}

int ScriptedDecodes::finished() const {
  std::lock_guard<std::mutex> l(script->mutex);
  return script->finished;
}

int logCount(const QString& text) {
  int n = 0;
  for (const QString& line : LogCapture::lines()) n += line.contains(text) ? 1 : 0;
  return n;
}

SignalLog::SignalLog(KMO_CorvidMultiCache& cache) {
  // The slots below copy this lambda, which goes out of scope with the constructor. They run in
  // this object's thread, so deliveries needs no lock.
  auto add = [this](const char* name, const QString& file, const QString& jpeg, CorvidData_wrapper* d,
                    int direction, uint flags) {
    deliveries.push_back({QString::fromLatin1(name), file, jpeg, d, direction, flags});
  };
  using C = KMO_CorvidMultiCache;
  const auto q = Qt::QueuedConnection;
  connect(&cache, &C::cancelledFile, this,
          [add](QString f, CorvidData_wrapper* d) { add("cancelledFile", f, {}, d, 0, 0); }, q);
  connect(&cache, &C::processedFile, this,
          [add](QString f, CorvidData_wrapper* d, int dir, uint fl) { add("processedFile", f, {}, d, dir, fl); }, q);
  connect(&cache, &C::processedFile2, this,
          [add](QString f, CorvidData_wrapper* d, int dir, uint fl) { add("processedFile2", f, {}, d, dir, fl); }, q);
  connect(&cache, &C::processedFileJpegExists, this,
          [add](QString f, QString j, CorvidData_wrapper* d, int dir, uint fl) {
            add("processedFileJpegExists", f, j, d, dir, fl);
          },
          q);
  connect(&cache, &C::processedFile2JpegExists, this,
          [add](QString f, QString j, CorvidData_wrapper* d, int dir, uint fl) {
            add("processedFile2JpegExists", f, j, d, dir, fl);
          },
          q);
  connect(&cache, &C::corvidBusy, this, [add](QString f, QString j, int dir) { add("corvidBusy", f, j, nullptr, dir, 0); }, q);
  connect(&cache, &C::corvidBusy2, this, [add](QString f, QString j, int dir) { add("corvidBusy2", f, j, nullptr, dir, 0); }, q);
}

std::vector<Delivery> SignalLog::ready() const {
  std::vector<Delivery> out;
  // The prefix matches all four ready signals and leaves out cancelledFile and the busy signals.
  for (const Delivery& d : deliveries)
    if (d.signal.startsWith(QLatin1String("processedFile"))) out.push_back(d);
  return out;
}

bool waitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer timer;
  timer.start();
  // A condition that already holds returns true without processing any events. After each pump it
  // is tested before the time limit, so a success just past the limit still counts.
  while (!done()) {
    if (timer.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
  return true;
}

// Runs for the full time whatever arrives, which suits checks that nothing more is delivered.
void settle(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
}

// The caller owns the returned cache.
KMO_CorvidMultiCache* makeCache(int prefetchThreads, int slotCount, qint64 memoryMiB) {
  return new KMO_CorvidMultiCache(prefetchThreads, slotCount, 160, 0, nullptr, 2.2f, memoryMiB);
}

}  // namespace raw_cache_test
