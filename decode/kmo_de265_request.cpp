#include "decode/kmo_de265_request.h"

#include <QDebug>

#include <ctime>

#include "decode/h265_feeding.h"
#include "decode/kmo_h265_engine.h"

namespace {

constexpr int kReleaseStepMs = 5000;
// A wait without limit looks this often whether a thread can still answer.
constexpr auto kUnlimitedWaitStep = std::chrono::milliseconds(200);

bool answerable(int queueIndex) {
  const KMO_H265_Engine* engine = KMO_H265_Engine::instance();
  return engine && engine->serves(queueIndex);
}

// The longest a caller with a cancel flag goes without looking at it.
constexpr auto kCancelStep = std::chrono::milliseconds(5);

kmo_de265_request_t* submit(int kind, K265_prio_t priority, const QList<QByteArray>& input, int timeoutMs,
                            const char* timeoutText, std::shared_ptr<kmo_h265_picture_sink> sink = nullptr,
                            const std::atomic<int>* run = nullptr) {
  KMO_H265_Engine* engine = KMO_H265_Engine::instance();
  auto* request = new kmo_de265_request_t;
  std::unique_lock<std::mutex> hold(request->lock);
  request->kind = kind;
  request->input = input;
  request->sink = std::move(sink);
  const auto step = run ? kCancelStep : kUnlimitedWaitStep;
  const int items = kind == K265_KIND_NAL ? input.size() : 1;
  request->queueIndex = KMO_H265_Engine::jobIndex(priority, items);
  // Nothing can answer without an engine thread: a wait without limit
  // would never end.
  if (!engine || (timeoutMs < 0 && !engine->serves(request->queueIndex))) {
    hold.unlock();
    kmo265_request_release(request);
    return nullptr;
  }
  request->limitMs = timeoutMs;
  kmo265_request_retain(request);  // the engine's share
  requests_queue()[request->queueIndex].push(request);
  while (!request->done) {
    if (run && run->load() == 0) {
      request->cancelled.store(true);
      // Still queued: it ends here; the thread that takes it lets it go.
      if (!request->taken) {
        request->done = true;
        request->status = K265_STATUS_FAILED;
        break;
      }
    }
    if (timeoutMs < 0 || !request->taken) {
      // Queued: the time limit has not started. A request still queued when
      // the last thread of its queue stopped would never be taken: it ends
      // failed instead of holding its caller.
      if (request->finished.wait_for(hold, step) == std::cv_status::timeout && !request->done &&
          !request->taken && !answerable(request->queueIndex)) {
        request->done = true;
        request->status = K265_STATUS_FAILED;
        if (timeoutMs >= 0) {
          // No answer, as after a time-out; the queue keeps its share.
          request->status = K265_STATUS_ABANDONED;
          hold.unlock();
          if (timeoutText) qDebug() << timeoutText;
          kmo265_request_release(request);
          return nullptr;
        }
      }
    } else if (request->finished.wait_until(hold, std::min(request->deadline, std::chrono::steady_clock::now() +
                                                                               step)) ==
                   std::cv_status::timeout &&
               !request->done && kmo265_limit_ran_out(*request, std::chrono::steady_clock::now())) {
      request->status = K265_STATUS_ABANDONED;
      hold.unlock();
      if (timeoutText) qDebug() << timeoutText;
      kmo265_request_release(request);
      return nullptr;
    }
  }
  return request;
}

}  // namespace

kmo_de265_request_t::~kmo_de265_request_t() { qDeleteAll(pictures); }

std::int64_t kmo265_process_cpu_ns() {
  timespec t{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0;
  return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void kmo265_restart_limit(kmo_de265_request_t& request) {
  if (request.limitMs < 0) return;
  request.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(request.limitMs);
  request.limitStartCpuNs = kmo265_process_cpu_ns();
}

bool kmo265_limit_ran_out(const kmo_de265_request_t& request, std::chrono::steady_clock::time_point now) {
  if (now >= request.longestDeadline) return true;
  if (request.limitMs < 0 || now < request.deadline) return false;
  return kmo265_process_cpu_ns() - request.limitStartCpuNs >= std::int64_t(request.limitMs) * 1000000;
}

void kmo265_request_retain(kmo_de265_request_t* request) { request->refs.fetch_add(1, std::memory_order_relaxed); }

void kmo265_request_release(kmo_de265_request_t* request) {
  if (request && request->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete request;
}

void kmo265_finish_request(kmo_de265_request_t* request, int status) {
  {
    std::lock_guard<std::mutex> hold(request->lock);
    request->done = true;
    request->status = status;
    request->finished.notify_all();
  }
  kmo265_request_release(request);
}

kmo_de265_request_t* kmo265_process_nal_array(K265_prio_t priority, const QList<QByteArray>& arrays,
                                              int timeoutMs) {
  return submit(K265_KIND_NAL, priority, arrays, timeoutMs, nullptr);
}

kmo_de265_request_t* kmo265_process_multiple_data_array(K265_prio_t priority, const QList<QByteArray>& blocks,
                                                        int timeoutMs, std::shared_ptr<kmo_h265_picture_sink> sink,
                                                        const std::atomic<int>* run) {
  return submit(K265_KIND_BLOCKS, priority, blocks, timeoutMs, "Finishing H265/multi decoding with timeout",
                std::move(sink), run);
}

void kmo265_clear_result_array_and_request(kmo_de265_request_t* request) {
  if (!request) return;
  {
    std::unique_lock<std::mutex> hold(request->lock);
    // The pictures are the request's own copies: when no engine thread is
    // left to take the release they go with the request.
    KMO_H265_Engine* engine = KMO_H265_Engine::instance();
    if (!request->pictures.isEmpty() && request->queueIndex >= 0 && engine && engine->serves(request->queueIndex)) {
      request->kind = K265_KIND_RELEASE;
      request->done = false;
      kmo265_request_retain(request);
      requests_queue()[request->queueIndex].push(request);
      while (!request->done) {
        if (request->finished.wait_for(hold, std::chrono::milliseconds(kReleaseStepMs)) ==
                std::cv_status::timeout &&
            !request->done) {
          request->status = K265_STATUS_ABANDONED;
          break;
        }
      }
    }
  }
  kmo265_request_release(request);
}
