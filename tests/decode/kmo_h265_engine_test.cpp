#include "decode/kmo_h265_engine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <set>
#include <thread>

#include "decode/h265_feeding.h"
#include "decode/kmo_de265_request.h"
#include "decode/kmo_h265_engine_thread.h"
#include "tests/support/decode/h265_fixtures.h"

namespace {

using namespace kmo::test;

QList<QByteArray> nalArrays(const std::string& name) {
  const std::vector<uint8_t> stream = h265Stream(name);
  return {asBytes(lengthPrefixed(parameterSets(stream))), asBytes(lengthPrefixed(pictureNals(stream)))};
}

QByteArray block(const std::string& name) { return asBytes(h265Stream(name)); }

int threadsIn(KMO_H265_Engine& e, int first, int count) {
  int n = 0;
  for (int i = first; i < first + count; ++i) n += e.slot(i).thread.load() != nullptr;
  return n;
}

// Waits (at most a minute) until the engine's first thread has taken work.
bool firstSlotBusy(KMO_H265_Engine& engine) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (engine.slot(0).load.load() == 0 && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return engine.slot(0).load.load() > 0;
}

// A new request, picture and picture view as the engine starts from them,
// and the kinds and statuses callers compare with.
TEST(H265Engine, RequestsAndPicturesStartEmpty) {
  EXPECT_EQ(int(K265_KIND_RELEASE), 1);
  EXPECT_EQ(int(K265_KIND_NAL), 2);
  EXPECT_EQ(int(K265_KIND_BLOCKS), 3);
  EXPECT_EQ(int(K265_KIND_QUIT), 101);
  const int statuses[] = {K265_STATUS_DECODED, K265_STATUS_ABANDONED, K265_STATUS_FAILED, K265_STATUS_STOPPED,
                          K265_STATUS_NO_DECODER};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(statuses[i], i);

  auto* request = new kmo_de265_request_t;
  EXPECT_EQ(request->kind, K265_KIND_NAL);
  EXPECT_FALSE(request->done);
  EXPECT_FALSE(request->taken);
  EXPECT_EQ(request->queueIndex, -1);
  EXPECT_EQ(request->status, K265_STATUS_DECODED);
  EXPECT_EQ(request->limitMs, -1);
  EXPECT_EQ(request->deadline, std::chrono::steady_clock::time_point::max());
  EXPECT_EQ(request->longestDeadline, std::chrono::steady_clock::time_point::max());
  EXPECT_EQ(request->limitStartCpuNs, 0);
  EXPECT_EQ(request->owner, nullptr);
  EXPECT_FALSE(request->cancelled.load());
  EXPECT_EQ(request->refs.load(), 1);
  EXPECT_TRUE(request->input.isEmpty() && request->pictures.isEmpty());
  kmo265_request_retain(request);
  EXPECT_EQ(request->refs.load(), 2);
  kmo265_request_release(request);
  EXPECT_EQ(request->refs.load(), 1);
  kmo265_request_release(request);

  const kmo_h265_picture picture;
  const kmo_h265_picture_view view;
  EXPECT_EQ(picture.userData + view.userData, 0u);
  EXPECT_EQ(picture.chromaFormat + view.chromaFormat, 0);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(picture.width[k] + picture.height[k] + picture.bits[k] + picture.stride[k], 0);
    EXPECT_EQ(view.width[k] + view.height[k] + view.bits[k] + view.stride[k], 0);
    EXPECT_TRUE(picture.plane[k].empty());
    EXPECT_EQ(view.plane[k], nullptr);
    EXPECT_EQ(view.planeBytes[k], 0u);
  }
}

TEST(H265Engine, ThreadsStartByPriorityAndLoad) {
  KMO_H265_Engine engine(2, 2, 3, 2, 2);
  ASSERT_EQ(KMO_H265_Engine::instance(), &engine);
  EXPECT_EQ(KMO_H265_Engine::jobIndex(K265_PRIO_DISPLAY, 1), 0);
  EXPECT_EQ(KMO_H265_Engine::jobIndex(K265_PRIO_DISPLAY, 1), 0);
  EXPECT_EQ(threadsIn(engine, 0, engine.slotCount()), 1);

  // Prefetch: queue 1 starts its two base threads, and a third only when
  // both carry two requests or more.
  EXPECT_EQ(KMO_H265_Engine::jobIndex(K265_PRIO_PREFETCH, 1), 1);
  EXPECT_EQ(threadsIn(engine, 1, 3), 2);
  engine.slot(1).load = 2;
  engine.slot(2).load = 1;
  EXPECT_EQ(KMO_H265_Engine::jobIndex(K265_PRIO_PREFETCH, 1), 1);
  EXPECT_EQ(threadsIn(engine, 1, 3), 2);
  engine.slot(2).load = 2;
  EXPECT_EQ(KMO_H265_Engine::jobIndex(K265_PRIO_PREFETCH, 1), 1);
  EXPECT_NE(engine.slot(3).thread.load(), nullptr);
  engine.slot(1).load = 0;
  engine.slot(2).load = 0;

  // Background work: queue 2 while the item count is below the queue-1
  // pool size, else queue 1; any other priority counts as prefetch.
  EXPECT_EQ(KMO_H265_Engine::jobIndex(K265_PRIO_BACKGROUND, 2), 2);
  EXPECT_EQ(threadsIn(engine, 4, 2), 2);
  EXPECT_EQ(KMO_H265_Engine::jobIndex(K265_PRIO_BACKGROUND, 3), 1);
  EXPECT_EQ(KMO_H265_Engine::jobIndex(K265_prio_t(7), 1), 1);
}

TEST(H265Engine, AThresholdOfZeroStartsTheWholeQueue) {
  KMO_H265_Engine engine(1, 1, 3, 4, 0);
  EXPECT_EQ(KMO_H265_Engine::jobIndex(K265_PRIO_BACKGROUND, 1), 2);
  EXPECT_EQ(threadsIn(engine, 4, 4), 4);
  EXPECT_EQ(threadsIn(engine, 0, 4), 0);
}

// Every decode a thread takes up is bounded by two minutes from when it
// started, whatever limit its caller gave (the request's bound lies within
// the call's two minutes).
void expectLongestBound(const kmo_de265_request_t* r, std::chrono::steady_clock::time_point before) {
  const auto after = std::chrono::steady_clock::now();
  EXPECT_GE(r->longestDeadline, before + std::chrono::minutes(2));
  EXPECT_LE(r->longestDeadline, after + std::chrono::minutes(2));
}

TEST(H265Engine, NalArraysAndBlocksDecodeToTheirPictures) {
  KMO_H265_Engine engine(2, 2, 2, 2, 1);
  const auto started = std::chrono::steady_clock::now();
  kmo_de265_request_t* single = kmo265_process_nal_array(K265_PRIO_DISPLAY, nalArrays("tile8_0"), 10000);
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(single->status, K265_STATUS_DECODED);
  expectLongestBound(single, started);
  ASSERT_EQ(single->pictures.size(), 1);
  const kmo_h265_picture* p = single->pictures[0];
  EXPECT_EQ(p->width[0], 64);
  EXPECT_EQ(p->bits[0], 8);
  EXPECT_EQ(p->chromaFormat, 1);
  EXPECT_EQ(p->plane[0][size_t(5) * p->stride[0] + 7], tile8Luma(0, 7, 5));  // lossless
  kmo265_clear_result_array_and_request(single);

  // Three blocks complete with the third picture, each tagged with its
  // block index: on the one decoder of a background thread, and on two
  // decoders side by side on the display thread with its two workers.
  for (K265_prio_t priority : {K265_PRIO_BACKGROUND, K265_PRIO_DISPLAY}) {
    const auto before = std::chrono::steady_clock::now();
    kmo_de265_request_t* tiles = kmo265_process_multiple_data_array(
        priority, {block("tile8_0"), block("tile8_1"), block("tile8_2")}, 10000);
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->status, K265_STATUS_DECODED);
    expectLongestBound(tiles, before);
    ASSERT_EQ(tiles->pictures.size(), 3);
    std::set<int> indices;
    for (const kmo_h265_picture* t : tiles->pictures) {
      const int index = int(t->userData & 0xFFFF);
      indices.insert(index);
      EXPECT_EQ(t->plane[0][0], tile8Luma(index, 0, 0));
      EXPECT_EQ(t->plane[0][size_t(5) * t->stride[0] + 7], tile8Luma(index, 7, 5));
    }
    EXPECT_EQ(indices, (std::set<int>{0, 1, 2}));
    kmo265_clear_result_array_and_request(tiles);
  }

  kmo_de265_request_t* deep = kmo265_process_multiple_data_array(K265_PRIO_PREFETCH, {block("pic10")}, 10000);
  ASSERT_NE(deep, nullptr);
  ASSERT_EQ(deep->pictures.size(), 1);
  EXPECT_EQ(deep->pictures[0]->bits[0], 10);
  kmo265_clear_result_array_and_request(deep);
}

// Clearing a decoded request hands its pictures to the engine thread and
// returns only once that thread has freed them: a caller that still holds a
// share of the request finds it done and without pictures.
TEST(H265Engine, ClearingReturnsOnceTheEngineHasReleasedThePictures) {
  KMO_H265_Engine engine(2, 2, 2, 2, 1);
  for (K265_prio_t priority : {K265_PRIO_DISPLAY, K265_PRIO_BACKGROUND}) {
    SCOPED_TRACE(int(priority));
    kmo_de265_request_t* r = kmo265_process_multiple_data_array(priority, {block("tile8_0"), block("tile8_1")}, 10000);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->pictures.size(), 2);
    kmo265_request_retain(r);
    kmo265_clear_result_array_and_request(r);
    {
      std::lock_guard<std::mutex> hold(r->lock);
      EXPECT_TRUE(r->done);
      EXPECT_TRUE(r->pictures.isEmpty());
      EXPECT_EQ(r->status, K265_STATUS_DECODED);
    }
    kmo265_request_release(r);
  }
}

TEST(H265Engine, DataTheDecoderCannotTakeEndsFailedAtOnce) {
  KMO_H265_Engine engine(2, 2, 2, 2, 1);
  // A last length field promising more bytes than remain.
  QList<QByteArray> arrays = nalArrays("tile8_1");
  arrays[1].chop(5);
  kmo_de265_request_t* cut = kmo265_process_nal_array(K265_PRIO_DISPLAY, arrays, 10000);
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->status, K265_STATUS_FAILED);
  EXPECT_TRUE(cut->pictures.isEmpty());
  kmo265_clear_result_array_and_request(cut);

  // Requests the decoder never answers (no data, noise, a tile and noise
  // on decoders side by side, a block of two pictures beside one of none)
  // end well before their limits instead of keeping a thread busy.
  for (const QList<QByteArray>& input :
       {QList<QByteArray>{}, QList<QByteArray>{QByteArray(600, '\x5a')},
        QList<QByteArray>{block("tile8_0"), QByteArray(600, '\x5a')},
        QList<QByteArray>{block("tile8_0") + block("tile8_1"), block("tile8_2"), QByteArray()}}) {
    const auto start = std::chrono::steady_clock::now();
    kmo_de265_request_t* r = kmo265_process_multiple_data_array(K265_PRIO_DISPLAY, input, 4000);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->status, K265_STATUS_FAILED);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    kmo265_clear_result_array_and_request(r);
  }
  // The thread still serves the next request.
  kmo_de265_request_t* after = kmo265_process_nal_array(K265_PRIO_DISPLAY, nalArrays("tile8_2"), 10000);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->status, K265_STATUS_DECODED);
  kmo265_clear_result_array_and_request(after);
}

TEST(H265Engine, WithoutAThreadNoCallerWaitsWithoutLimit) {
  {
    // No engine at all.
    EXPECT_EQ(KMO_H265_Engine::instance(), nullptr);
    EXPECT_EQ(kmo265_process_nal_array(K265_PRIO_DISPLAY, nalArrays("tile8_0"), -1), nullptr);
  }
  {
    KMO_H265_Engine engine(2, 2, 0, 0, 2);
    // Queue 1 has no thread: a limited wait runs out, an unlimited one
    // returns at once.
    EXPECT_EQ(kmo265_process_multiple_data_array(K265_PRIO_PREFETCH, {block("tile8_0")}, 100), nullptr);
    EXPECT_EQ(kmo265_process_multiple_data_array(K265_PRIO_PREFETCH, {block("tile8_0")}, -1), nullptr);
  }
  // The engine that goes takes along what it left waiting: no later engine
  // finds a request of a caller long gone.
  for (int q = 0; q < 3; ++q) EXPECT_TRUE(requests_queue()[q].empty()) << q;
}

// What an engine leaves in its queues when it goes: a request of a caller
// ends failed, its own quit requests go, another engine's stay queued.
TEST(H265Engine, AnEngineThatGoesFailsTheRequestsLeftAndKeepsAnotherEnginesQuit) {
  static const int otherEngine = 0;
  const auto* other = reinterpret_cast<const KMO_H265_Engine*>(&otherEngine);
  kmo_de265_request_t* waiting[3];
  kmo_de265_request_t* foreignQuit[3];
  {
    KMO_H265_Engine engine(1, 1, 1, 1, 1);
    for (int q = 0; q < 3; ++q) {
      waiting[q] = new kmo_de265_request_t;
      waiting[q]->kind = q == 2 ? K265_KIND_BLOCKS : K265_KIND_NAL;
      kmo265_request_retain(waiting[q]);  // the caller's reference
      auto* ownQuit = new kmo_de265_request_t;
      ownQuit->kind = K265_KIND_QUIT;
      ownQuit->owner = &engine;
      foreignQuit[q] = new kmo_de265_request_t;
      foreignQuit[q]->kind = K265_KIND_QUIT;
      foreignQuit[q]->owner = other;
      requests_queue()[q].push(ownQuit);
      requests_queue()[q].push(waiting[q]);
      requests_queue()[q].push(foreignQuit[q]);
    }
  }
  for (int q = 0; q < 3; ++q) {
    SCOPED_TRACE(q);
    EXPECT_TRUE(waiting[q]->done);
    EXPECT_EQ(waiting[q]->status, K265_STATUS_FAILED);
    EXPECT_EQ(waiting[q]->refs.load(), 1);
    kmo265_request_release(waiting[q]);
    kmo_de265_request_t* left = nullptr;
    ASSERT_TRUE(requests_queue()[q].try_pop(left));
    EXPECT_EQ(left, foreignQuit[q]);
    EXPECT_FALSE(left->done);
    kmo265_request_release(left);
    EXPECT_TRUE(requests_queue()[q].empty());
  }
}

TEST(H265Engine, ATimedOutRequestIsFinishedByTheEngineLater) {
  KMO_H265_Engine engine(1, 1, 1, 1, 1);
  QList<QByteArray> many;
  for (int i = 0; i < 12; ++i) many << block("preview10_1620x1080");
  // At the deadline either the caller gives up (no request) or the engine
  // expires the request first and hands it back failed: never a picture.
  kmo_de265_request_t* late = kmo265_process_multiple_data_array(K265_PRIO_DISPLAY, many, 1);
  if (late) EXPECT_NE(late->status, K265_STATUS_DECODED);
  kmo265_clear_result_array_and_request(late);
  // The same thread takes the next request once it let go of the first.
  kmo_de265_request_t* next = kmo265_process_nal_array(K265_PRIO_DISPLAY, nalArrays("tile8_3"), 30000);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->status, K265_STATUS_DECODED);
  kmo265_clear_result_array_and_request(next);
}

TEST(H265Engine, ATimeLimitRunsFromWhenAThreadTakesTheRequest) {
  // One display thread: the second request waits in the queue, longer than
  // its own limit, while the first one decodes; waiting there is no sign of
  // a decode that hangs.
  KMO_H265_Engine engine(1, 1, 1, 1, 1);
  QList<QByteArray> many;
  for (int i = 0; i < 60; ++i) many << block("preview10_1620x1080");
  auto first = std::async(std::launch::async, [many] {
    kmo_de265_request_t* r = kmo265_process_multiple_data_array(K265_PRIO_DISPLAY, many, -1);
    const int status = r ? r->status : -1;
    kmo265_clear_result_array_and_request(r);
    return status;
  });
  ASSERT_TRUE(firstSlotBusy(engine));

  constexpr int kLimitMs = 300;
  const auto queued = std::chrono::steady_clock::now();
  kmo_de265_request_t* second = kmo265_process_nal_array(K265_PRIO_DISPLAY, nalArrays("tile8_3"), kLimitMs);
  const auto waited = std::chrono::steady_clock::now() - queued;
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->status, K265_STATUS_DECODED);
  kmo265_clear_result_array_and_request(second);
  EXPECT_EQ(first.get(), K265_STATUS_DECODED);
  // The first request held the thread for longer than the second's limit.
  EXPECT_GT(waited, std::chrono::milliseconds(kLimitMs));
}

TEST(H265Engine, ADroppedCancelFlagStopsTheDecodersSideBySide) {
  KMO_H265_Engine engine(2, 1, 1, 1, 1);
  QList<QByteArray> many;
  for (int i = 0; i < 60; ++i) many << block("preview10_1620x1080");
  std::atomic<int> run{1};
  auto decode = std::async(std::launch::async, [&] {
    kmo_de265_request_t* r = kmo265_process_multiple_data_array(K265_PRIO_DISPLAY, many, -1, nullptr, &run);
    const auto outcome = std::pair{r ? r->status : -1, r ? int(r->pictures.size()) : -1};
    kmo265_clear_result_array_and_request(r);
    return outcome;
  });
  ASSERT_TRUE(firstSlotBusy(engine));
  run = 0;
  const auto [status, pictures] = decode.get();
  EXPECT_EQ(status, K265_STATUS_FAILED);
  EXPECT_EQ(pictures, 0);
  // A request whose flag dropped before a thread took it ends at once.
  kmo_de265_request_t* late = kmo265_process_multiple_data_array(K265_PRIO_DISPLAY, many, -1, nullptr, &run);
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->status, K265_STATUS_FAILED);
  kmo265_clear_result_array_and_request(late);
  // The thread serves the next request.
  run = 1;
  kmo_de265_request_t* next =
      kmo265_process_multiple_data_array(K265_PRIO_DISPLAY, {block("tile8_0"), block("tile8_1")}, -1, nullptr, &run);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->status, K265_STATUS_DECODED);
  kmo265_clear_result_array_and_request(next);
}

TEST(H265Engine, BreakAllEndsRequestsAndEveryThread) {
  auto engine = std::make_unique<KMO_H265_Engine>(2, 2, 2, 2, 0);
  QList<QByteArray> many;
  for (int i = 0; i < 40; ++i) many << block("preview10_1620x1080");
  std::vector<std::future<int>> waits;
  for (K265_prio_t prio : {K265_PRIO_DISPLAY, K265_PRIO_PREFETCH, K265_PRIO_BACKGROUND}) {
    waits.push_back(std::async(std::launch::async, [prio, many] {
      kmo_de265_request_t* r = kmo265_process_multiple_data_array(prio, many, -1);
      const int status = r ? r->status : -1;
      kmo265_clear_result_array_and_request(r);
      return status;
    }));
  }
  // Break off once every queue has its request in a decoder.
  auto inDecoders = [&] {
    int n = 0;
    for (int i = 0; i < engine->slotCount(); ++i) n += engine->slot(i).load.load() > 0;
    return n;
  };
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (inDecoders() < 3 && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(inDecoders(), 3);
  engine->breakAll();
  for (auto& w : waits) {
    ASSERT_EQ(w.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    const int status = w.get();
    EXPECT_TRUE(status == K265_STATUS_FAILED || status == K265_STATUS_STOPPED) << status;
  }
  for (int i = 0; i < engine->slotCount(); ++i) {
    KMO_H265_Engine_Thread* t = engine->slot(i).thread.load();
    if (t) {
      EXPECT_TRUE(t->ended(5000)) << i;
    }
  }
  engine.reset();
  EXPECT_EQ(KMO_H265_Engine::instance(), nullptr);
}

}  // namespace

namespace {

// A running thread that meets a quit request of another engine, or a
// request of a kind it does not know, lets go of it and serves the next
// request; its own engine's quit request ends it.
TEST(H265Engine, ARunningThreadDropsForeignQuitsAndUnknownKindsAndLeavesAtItsOwnQuit) {
  static const int otherEngine = 0;
  KMO_H265_Engine engine(1, 1, 1, 1, 1);
  kmo_de265_request_t* first = kmo265_process_nal_array(K265_PRIO_DISPLAY, nalArrays("tile8_0"), 30000);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->status, K265_STATUS_DECODED);
  kmo265_clear_result_array_and_request(first);
  KMO_H265_Engine_Thread* thread = engine.slot(0).thread.load();
  ASSERT_NE(thread, nullptr);

  auto* foreignQuit = new kmo_de265_request_t;
  foreignQuit->kind = K265_KIND_QUIT;
  foreignQuit->owner = reinterpret_cast<const KMO_H265_Engine*>(&otherEngine);
  auto* unknown = new kmo_de265_request_t;
  unknown->kind = 7;
  for (kmo_de265_request_t* r : {foreignQuit, unknown}) {
    kmo265_request_retain(r);  // kept here to look at afterwards
    requests_queue()[0].push(r);
  }
  // Both are let go in turn, the thread still there after them.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (unknown->refs.load() > 1 && !thread->hasEnded() && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_FALSE(thread->hasEnded());
  kmo_de265_request_t* next = kmo265_process_nal_array(K265_PRIO_DISPLAY, nalArrays("tile8_1"), 30000);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->status, K265_STATUS_DECODED);
  EXPECT_EQ(next->pictures.size(), 1);
  kmo265_clear_result_array_and_request(next);
  for (kmo_de265_request_t* r : {foreignQuit, unknown}) {
    EXPECT_EQ(r->refs.load(), 1);
    EXPECT_FALSE(r->done);
    kmo265_request_release(r);
  }
  EXPECT_FALSE(thread->hasEnded());

  auto* ownQuit = new kmo_de265_request_t;
  ownQuit->kind = K265_KIND_QUIT;
  ownQuit->owner = &engine;
  requests_queue()[0].push(ownQuit);
  const auto quitLimit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!thread->hasEnded() && std::chrono::steady_clock::now() < quitLimit)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(thread->hasEnded());
}

TEST(H265Engine, AThreadWithoutDecoderThreadsAnswersThatItHasNoDecoder) {
  KMO_H265_Engine engine(0, 0, 0, 0, 1);
  // The thread stays to answer every request so, not only the first.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    kmo_de265_request_t* request = kmo265_process_nal_array(K265_PRIO_DISPLAY, nalArrays("tile8_0"), 30000);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->status, K265_STATUS_NO_DECODER);
    kmo265_clear_result_array_and_request(request);
    KMO_H265_Engine_Thread* thread = engine.slot(0).thread.load();
    ASSERT_NE(thread, nullptr);
    EXPECT_FALSE(thread->hasEnded());
  }
}

}  // namespace
