#pragma once
// One request to the H.265 decoder engine and the calls that submit it and
// give it back. A request is shared by its caller and the engine and freed
// by whichever lets go of it last, so a caller whose wait timed out never
// frees a request an engine thread still holds.
#include <QByteArray>
#include <QList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "decode/k265_prio.h"

class KMO_H265_Engine;

// A decoded picture, copied out of the decoder as it came out (the decoder
// reuses its own picture memory for the next one). Planes 1 and 2 are empty
// for a monochrome picture.
struct kmo_h265_picture {
  uint64_t userData = 0;   // request identifier << 32 | block index
  int chromaFormat = 0;    // 0 mono (4:0:0), 1 4:2:0, 2 4:2:2, 3 4:4:4
  int width[3] = {0, 0, 0};
  int height[3] = {0, 0, 0};
  int bits[3] = {0, 0, 0};
  int stride[3] = {0, 0, 0};  // bytes from one row to the next
  std::vector<uint8_t> plane[3];
};

// A decoded picture where the decoder holds it, valid only during the call
// that hands it over.
struct kmo_h265_picture_view {
  uint64_t userData = 0;
  int chromaFormat = 0;
  int width[3] = {0, 0, 0};
  int height[3] = {0, 0, 0};
  int bits[3] = {0, 0, 0};
  int stride[3] = {0, 0, 0};
  const uint8_t* plane[3] = {nullptr, nullptr, nullptr};
  size_t planeBytes[3] = {0, 0, 0};
};

// Takes the pictures of a request of blocks decoded side by side as they
// come out, on the engine's decoder threads (several at once), in place of
// copies: the request then holds pictures without planes, for their
// identifiers and sizes.
class kmo_h265_picture_sink {
 public:
  virtual ~kmo_h265_picture_sink() = default;
  // False when the picture cannot be taken: the request fails.
  virtual bool take(const kmo_h265_picture_view& picture) = 0;
};

enum : int {
  K265_KIND_RELEASE = 1,  // release the request's pictures
  K265_KIND_NAL = 2,      // byte arrays of length-prefixed NAL units, one picture
  K265_KIND_BLOCKS = 3,   // byte-stream blocks, one picture each
  K265_KIND_QUIT = 101,   // the thread that takes it leaves
};

enum : int {
  K265_STATUS_DECODED = 0,
  K265_STATUS_ABANDONED = 1,   // the caller's wait timed out
  K265_STATUS_FAILED = 2,      // feeding failed, was cancelled, or the decoder gave no picture
  K265_STATUS_STOPPED = 3,     // the thread stopped with the request in the decoder
  K265_STATUS_NO_DECODER = 4,
};

struct kmo_de265_request_t {
  int kind = K265_KIND_NAL;
  std::mutex lock;                    // guards everything below but refs
  std::condition_variable finished;   // signalled when done is set
  QList<QByteArray> input;            // the coded data (shared copies of the caller's)
  QList<kmo_h265_picture*> pictures;  // in the order they came out
  bool done = false;
  bool taken = false;  // an engine thread has taken it from its queue
  int queueIndex = -1;
  int status = K265_STATUS_DECODED;
  // The caller's time limit in milliseconds (negative: none). It bounds a
  // decode that makes no progress: it counts from the moment an engine
  // thread takes the request (time spent queued behind other work on a busy
  // machine is no sign of a decode that hangs) and starts again with each
  // picture of a multi-picture request that comes out. It has run out once
  // that much time has passed and the process has had that much processor
  // time since: a machine busy with other programs slows a decode without
  // failing it. `longestDeadline` bounds every decode all the same.
  int limitMs = -1;
  // When the limit started, on the clock and in process processor time
  // (nanoseconds).
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
  std::int64_t limitStartCpuNs = 0;
  // The engine's bound on the whole decode.
  std::chrono::steady_clock::time_point longestDeadline = std::chrono::steady_clock::time_point::max();
  const KMO_H265_Engine* owner = nullptr;  // the engine a quit request is meant for
  // Set before the request is queued, then only read.
  std::shared_ptr<kmo_h265_picture_sink> sink;
  // Set once the caller's cancel flag dropped: the decode stops.
  std::atomic<bool> cancelled{false};
  std::atomic<int> refs{1};

  ~kmo_de265_request_t();
};

// Takes a share of a request; the last release frees it with its pictures.
void kmo265_request_retain(kmo_de265_request_t* request);
void kmo265_request_release(kmo_de265_request_t* request);
// Sets done and the status, wakes the waiters and lets go of the engine's
// share.
void kmo265_finish_request(kmo_de265_request_t* request, int status);
// The process's processor time so far, in nanoseconds.
std::int64_t kmo265_process_cpu_ns();
// Starts the request's time limit again (with its lock held).
void kmo265_restart_limit(kmo_de265_request_t& request);
// Whether the request's time limit has run out at `now` (with its lock
// held): the time passed and the processor time used, or the bound on every
// decode.
bool kmo265_limit_ran_out(const kmo_de265_request_t& request, std::chrono::steady_clock::time_point now);

// Decodes one picture from byte arrays of NAL units each framed by a 4-byte
// big-endian length. The finished request, or null when the wait timed out
// (a negative limit waits without limit while an engine thread can answer).
kmo_de265_request_t* kmo265_process_nal_array(K265_prio_t priority, const QList<QByteArray>& arrays,
                                              int timeoutMs);
// Decodes one picture per block of byte-stream data. A sink, when given,
// takes the pictures of blocks decoded side by side. While the caller waits,
// `run` (when given) dropping to 0 stops the decode: the request ends failed.
kmo_de265_request_t* kmo265_process_multiple_data_array(K265_prio_t priority, const QList<QByteArray>& blocks,
                                                        int timeoutMs,
                                                        std::shared_ptr<kmo_h265_picture_sink> sink = nullptr,
                                                        const std::atomic<int>* run = nullptr);
// Has the engine release the request's pictures, then lets go of it.
// Accepts null.
void kmo265_clear_result_array_and_request(kmo_de265_request_t* request);
