#include "decode/kmo_h265_engine_thread.h"

#include <libde265/de265.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "decode/h265_feeding.h"
#include "decode/kmo_de265_request.h"

namespace {

// An engine step that made no progress waits a little longer each time.
constexpr int kFirstBackoffUs = 50;
constexpr int kLongestBackoffUs = 5000;
// Requests whose callers wait without limit still end some time.
constexpr auto kLongestDecode = std::chrono::minutes(2);

kmo_h265_picture_view viewOf(const de265_image* image) {
  kmo_h265_picture_view view;
  view.userData = quint64(reinterpret_cast<uintptr_t>(de265_get_image_user_data(image)));
  view.chromaFormat = int(de265_get_chroma_format(image));
  const int planes = view.chromaFormat == de265_chroma_mono ? 1 : 3;
  for (int c = 0; c < planes; ++c) {
    int stride = 0;
    const uint8_t* data = de265_get_image_plane(image, c, &stride);
    view.width[c] = de265_get_image_width(image, c);
    view.height[c] = de265_get_image_height(image, c);
    view.bits[c] = de265_get_bits_per_pixel(image, c);
    if (!data || stride <= 0 || view.height[c] <= 0) continue;
    view.stride[c] = stride;
    view.plane[c] = data;
    view.planeBytes[c] = size_t(stride) * size_t(view.height[c]);
  }
  return view;
}

// The picture's description, with copies of its planes when `planes`.
kmo_h265_picture* describedPicture(const kmo_h265_picture_view& view, bool planes) {
  auto* picture = new kmo_h265_picture;
  picture->userData = view.userData;
  picture->chromaFormat = view.chromaFormat;
  for (int c = 0; c < 3; ++c) {
    picture->width[c] = view.width[c];
    picture->height[c] = view.height[c];
    picture->bits[c] = view.bits[c];
    picture->stride[c] = view.stride[c];
    if (planes && view.plane[c]) picture->plane[c].assign(view.plane[c], view.plane[c] + view.planeBytes[c]);
  }
  return picture;
}

kmo_h265_picture* copyPicture(const de265_image* image) { return describedPicture(viewOf(image), true); }

// The pictures one decoder of a request decoded side by side gave.
struct lane_outcome_t {
  std::vector<kmo_h265_picture*> pictures;
  bool failed = false;
};

// The blocks of a request decoded side by side, handed to the decoders one
// at a time as each becomes free, the largest first: the coded size stands
// for the decode time, so the blocks left for the end are short ones and no
// decoder is still busy with a long one while the others wait. A failed
// block stops the hand-out: the request has failed.
class block_dispenser_t {
 public:
  explicit block_dispenser_t(const QList<QByteArray>& blocks) : order_(size_t(blocks.size())) {
    for (int i = 0; i < blocks.size(); ++i) order_[size_t(i)] = i;
    std::stable_sort(order_.begin(), order_.end(),
                     [&](int a, int b) { return blocks[a].size() > blocks[b].size(); });
  }
  bool take(int& index) {
    if (failed_.load(std::memory_order_relaxed)) return false;
    const size_t at = next_.fetch_add(1, std::memory_order_relaxed);
    if (at >= order_.size()) return false;
    index = order_[at];
    return true;
  }
  void fail() { failed_.store(true, std::memory_order_relaxed); }

 private:
  std::vector<int> order_;
  std::atomic<size_t> next_{0};
  std::atomic<bool> failed_{false};
};

// Feeds the blocks `dispenser` hands out to `lane`, one at a time, and
// collects each one's picture before taking the next, until none is left,
// the decoder gives nothing more, the request's time limit runs out or the
// thread is stopped; the decoder is left clean for the next request.
void decodeOnLane(de265_decoder_context* lane, const QList<QByteArray>& input, block_dispenser_t& dispenser,
                  quint32 identifier, const std::atomic<int>& running, kmo_de265_request_t& request,
                  kmo_h265_picture_sink* sink, lane_outcome_t& out) {
  int index = 0;
  while (!out.failed && dispenser.take(index)) {
    out.failed = !push_frame_blocks_to_de265(lane, running, input, {index}, identifier);
    const size_t wanted = out.pictures.size() + 1;
    int backoffUs = kFirstBackoffUs;
    while (!out.failed && out.pictures.size() < wanted) {
      if (running.load() == 0 || request.cancelled.load()) {
        out.failed = true;
        break;
      }
      int more = 0;
      bool progress = de265_decode(lane, &more) == DE265_OK;
      while (const de265_image* image = de265_get_next_picture(lane)) {
        const kmo_h265_picture_view view = viewOf(image);
        if (sink && !sink->take(view)) {
          out.failed = true;
          break;
        }
        out.pictures.push_back(describedPicture(view, !sink));
        progress = true;
        std::lock_guard<std::mutex> hold(request.lock);
        kmo265_restart_limit(request);
      }
      if (out.failed || out.pictures.size() >= wanted) break;
      bool ranOut;
      {
        std::lock_guard<std::mutex> hold(request.lock);
        ranOut = kmo265_limit_ran_out(request, std::chrono::steady_clock::now());
      }
      if (!more || ranOut) {
        out.failed = true;
        break;
      }
      if (progress) {
        backoffUs = kFirstBackoffUs;
      } else {
        std::this_thread::sleep_for(std::chrono::microseconds(backoffUs));
        backoffUs = std::min(backoffUs * 2, kLongestBackoffUs);
      }
    }
  }
  if (out.failed) dispenser.fail();
  de265_reset(lane);
}

}  // namespace

KMO_H265_Engine_Thread::KMO_H265_Engine_Thread(const KMO_H265_Engine* engine, int queue, int workers,
                                               std::atomic<int>* load)
    : engine_(engine), queueIndex(queue), decoderThreads(workers), slotLoad(load) {}

KMO_H265_Engine_Thread::~KMO_H265_Engine_Thread() { freeDecoders(); }

void KMO_H265_Engine_Thread::freeDecoders() {
  if (decoder) {
    de265_reset(decoder);
    de265_free_decoder(decoder);
    decoder = nullptr;
  }
  for (de265_decoder_context* lane : lanes_) de265_free_decoder(lane);
  lanes_.clear();
}

bool KMO_H265_Engine_Thread::hasEnded() const {
  std::lock_guard<std::mutex> hold(endLock_);
  return ended_;
}

bool KMO_H265_Engine_Thread::ended(int waitMs) {
  std::unique_lock<std::mutex> hold(endLock_);
  return endSignal_.wait_for(hold, std::chrono::milliseconds(waitMs), [this] { return ended_; });
}

void KMO_H265_Engine_Thread::run() {
  kmo_request_queue& queue = requests_queue()[queueIndex];
  while (running.load()) {
    kmo_de265_request_t* request = nullptr;
    queue.pop(request);
    if (!request) continue;
    bool finished;
    {
      std::lock_guard<std::mutex> hold(request->lock);
      request->taken = true;
      // The caller's time limit runs from here.
      kmo265_restart_limit(*request);
      finished = request->done;
    }
    // A request its caller already ended (nobody could take it then) only
    // needs the engine's share let go.
    if (finished) {
      kmo265_request_release(request);
      continue;
    }
    if (!running.load()) {
      // Stopped while waiting: the request taken is ended, not decoded.
      int kind;
      {
        std::lock_guard<std::mutex> hold(request->lock);
        kind = request->kind;
      }
      if (kind == K265_KIND_QUIT) kmo265_request_release(request);
      else kmo265_finish_request(request, K265_STATUS_FAILED);
      break;
    }
    if (!processnextrequest(request)) break;
  }
  finishInFlight(K265_STATUS_STOPPED);
  freeDecoders();
  std::lock_guard<std::mutex> hold(endLock_);
  ended_ = true;
  endSignal_.notify_all();
}

bool KMO_H265_Engine_Thread::ensureDecoder() {
  if (decoder) return true;
  decoder = de265_new_decoder();
  if (decoder && de265_start_worker_threads(decoder, decoderThreads) != DE265_OK) {
    de265_free_decoder(decoder);
    decoder = nullptr;
  }
  return decoder != nullptr;
}

bool KMO_H265_Engine_Thread::processnextrequest(kmo_de265_request_t* request) {
  int kind;
  const KMO_H265_Engine* owner;
  {
    std::lock_guard<std::mutex> hold(request->lock);
    kind = request->kind;
    owner = request->owner;
  }
  if (kind == K265_KIND_QUIT) {
    kmo265_request_release(request);
    // A quit request left over from another engine is dropped.
    return owner != engine_;
  }
  if (kind == K265_KIND_RELEASE) {
    cleardata(request);
    return true;
  }
  if (kind != K265_KIND_NAL && kind != K265_KIND_BLOCKS) {
    kmo265_request_release(request);
    return true;
  }
  if (decodesSideBySide(request)) {
    decodeBlocksSideBySide(request);
    return true;
  }
  if (decoderThreads <= 0 || !ensureDecoder()) {
    kmo265_finish_request(request, K265_STATUS_NO_DECODER);
    return true;
  }
  submit2decoder(request);
  decodeInFlight();
  // Every request starts from a clean decoder: no picture of an earlier one
  // is left to meet a later request.
  if (decoder) de265_reset(decoder);
  return true;
}

bool KMO_H265_Engine_Thread::decodesSideBySide(kmo_de265_request_t* request) {
  std::lock_guard<std::mutex> hold(request->lock);
  return request->kind == K265_KIND_BLOCKS && decoderThreads >= 2 && request->input.size() >= 2;
}

bool KMO_H265_Engine_Thread::ensureLanes(int count) {
  while (int(lanes_.size()) < count) {
    de265_decoder_context* lane = de265_new_decoder();
    if (!lane) return false;
    lanes_.push_back(lane);
  }
  return true;
}

void KMO_H265_Engine_Thread::decodeBlocksSideBySide(kmo_de265_request_t* request) {
  QList<QByteArray> input;
  std::shared_ptr<kmo_h265_picture_sink> sink;
  {
    std::lock_guard<std::mutex> hold(request->lock);
    input = request->input;
    sink = request->sink;
    request->longestDeadline = std::chrono::steady_clock::now() + kLongestDecode;
  }
  const int count = std::min(decoderThreads, int(input.size()));
  if (!ensureLanes(count)) {
    kmo265_finish_request(request, K265_STATUS_NO_DECODER);
    return;
  }
  const quint32 identifier = ++nextRequestId;
  slotLoad->fetch_add(1);
  std::vector<lane_outcome_t> outcomes(static_cast<size_t>(count));
  block_dispenser_t dispenser(input);
  const auto decodeLane = [&](int lane) {
    decodeOnLane(lanes_[size_t(lane)], input, dispenser, identifier, running, *request, sink.get(),
                 outcomes[size_t(lane)]);
  };
  std::vector<std::thread> helpers;
  for (int lane = 1; lane < count; ++lane) helpers.emplace_back(decodeLane, lane);
  decodeLane(0);
  for (std::thread& helper : helpers) helper.join();
  slotLoad->fetch_sub(1);

  bool decoded = true;
  std::vector<kmo_h265_picture*> pictures;
  for (const lane_outcome_t& o : outcomes) {
    decoded = decoded && !o.failed;
    pictures.insert(pictures.end(), o.pictures.begin(), o.pictures.end());
  }
  // In block order, whichever decoder took each block: one picture a block.
  std::sort(pictures.begin(), pictures.end(), [](const kmo_h265_picture* a, const kmo_h265_picture* b) {
    return quint32(a->userData) < quint32(b->userData);
  });
  decoded = decoded && pictures.size() == size_t(input.size());
  for (size_t i = 0; decoded && i < pictures.size(); ++i) decoded = quint32(pictures[i]->userData) == i;
  if (decoded) {
    std::lock_guard<std::mutex> hold(request->lock);
    request->pictures = QList<kmo_h265_picture*>(pictures.begin(), pictures.end());
  } else {
    for (lane_outcome_t& o : outcomes) qDeleteAll(o.pictures);
  }
  kmo265_finish_request(request, decoded          ? K265_STATUS_DECODED
                                 : running.load() ? K265_STATUS_FAILED
                                                  : K265_STATUS_STOPPED);
}

void KMO_H265_Engine_Thread::submit2decoder(kmo_de265_request_t* request) {
  const quint32 identifier = ++nextRequestId;
  int kind;
  QList<QByteArray> input;
  {
    std::lock_guard<std::mutex> hold(request->lock);
    kind = request->kind;
    input = request->input;
    request->longestDeadline = std::chrono::steady_clock::now() + kLongestDecode;
  }
  if (kind == K265_KIND_BLOCKS) {
    if (!push_frame_data_to_de265(decoder, running, input, identifier)) {
      kmo265_finish_request(request, K265_STATUS_FAILED);
      return;
    }
  } else {
    for (const QByteArray& array : input) {
      if (running.load() == 0) {
        kmo265_finish_request(request, K265_STATUS_FAILED);
        return;
      }
      if (!push_nal_item_to_de265(decoder, array, quint64(identifier) << 32)) {
        de265_push_end_of_frame(decoder);
        de265_flush_data(decoder);
        kmo265_finish_request(request, K265_STATUS_FAILED);
        return;
      }
    }
    de265_push_end_of_frame(decoder);
    de265_flush_data(decoder);
  }
  inFlight.insert(identifier, request);
  ++pendingCount;
  slotLoad->fetch_add(1);
}

void KMO_H265_Engine_Thread::complete(quint32 identifier, kmo_de265_request_t* request, int status) {
  inFlight.remove(identifier);
  --pendingCount;
  slotLoad->fetch_sub(1);
  kmo265_finish_request(request, status);
}

bool KMO_H265_Engine_Thread::fetchresult() {
  const de265_image* image = de265_get_next_picture(decoder);
  if (!image) return false;
  kmo_h265_picture* picture = copyPicture(image);
  const quint32 identifier = quint32(picture->userData >> 32);
  kmo_de265_request_t* request = inFlight.value(identifier, nullptr);
  if (!request) {
    // A picture of a request no longer in the decoder.
    delete picture;
    return true;
  }
  bool complete;
  {
    std::lock_guard<std::mutex> hold(request->lock);
    request->pictures.append(picture);
    complete = request->kind == K265_KIND_NAL ||
               (request->kind == K265_KIND_BLOCKS && request->pictures.size() >= request->input.size());
    // The decode goes on: its time limit starts again.
    if (!complete) kmo265_restart_limit(*request);
  }
  if (complete) this->complete(identifier, request, K265_STATUS_DECODED);
  return true;
}

void KMO_H265_Engine_Thread::decodeInFlight() {
  int backoffUs = kFirstBackoffUs;
  while (pendingCount > 0) {
    if (running.load() == 0) return;  // the run loop ends them as stopped
    int more = 0;
    const de265_error error = de265_decode(decoder, &more);
    bool progress = error == DE265_OK;
    while (fetchresult()) progress = true;
    if (!more) {
      // The decoder has taken everything: a request still waiting here
      // will never get its pictures.
      finishInFlight(K265_STATUS_FAILED);
      return;
    }
    const auto now = std::chrono::steady_clock::now();
    for (auto it = inFlight.begin(); it != inFlight.end();) {
      kmo_de265_request_t* request = it.value();
      bool ranOut;
      {
        std::lock_guard<std::mutex> hold(request->lock);
        ranOut = kmo265_limit_ran_out(*request, now) || request->cancelled.load();
      }
      if (ranOut) {
        it = inFlight.erase(it);
        --pendingCount;
        slotLoad->fetch_sub(1);
        kmo265_finish_request(request, K265_STATUS_FAILED);
      } else {
        ++it;
      }
    }
    if (progress) {
      backoffUs = kFirstBackoffUs;
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(backoffUs));
      backoffUs = std::min(backoffUs * 2, kLongestBackoffUs);
    }
  }
}

void KMO_H265_Engine_Thread::finishInFlight(int status) {
  for (auto it = inFlight.begin(); it != inFlight.end(); ++it) {
    slotLoad->fetch_sub(1);
    kmo265_finish_request(it.value(), status);
  }
  inFlight.clear();
  pendingCount = 0;
}

void KMO_H265_Engine_Thread::cleardata(kmo_de265_request_t* request) {
  {
    std::lock_guard<std::mutex> hold(request->lock);
    qDeleteAll(request->pictures);
    request->pictures.clear();
    request->done = true;
    request->finished.notify_all();
  }
  kmo265_request_release(request);
}
