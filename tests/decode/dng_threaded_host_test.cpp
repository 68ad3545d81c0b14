// The threaded DNG host: its grid of thread rectangles, every tile of an
// area task processed once over its threads, failures and cancels of a
// thread raised to the caller after the join, and DNG decodes through it
// that equal the plain host's and stop with a cancel from the sniffer.
#include "decode/dng_threaded_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "decode/area_thread.h"
#include "decode/my_dng_sniffer.h"
#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/generated_raw.h"
#include "tests/support/samples.h"

namespace {

using corvid_dng::dng_abort_sniffer;
using corvid_dng::dng_area_task;
using corvid_dng::dng_exception;
using corvid_dng::dng_point;
using corvid_dng::dng_rect;

// Writes a rectangle as "top,left,bottom,right", for example "10,20,1010,620". The string serves
// as expected value, as map key and as readable failure text.
std::string text(const dng_rect& r) {
  return std::to_string(r.t) + "," + std::to_string(r.l) + "," + std::to_string(r.b) + "," + std::to_string(r.r);
}

TEST(AreaTaskGrid, RectanglesOfWholeTilesWithinTheThreadLimit) {
  // A side of 1000 takes four tiles of 256, the last one cut to 232, so a limit of 24 still yields
  // only 16 rectangles. With a limit of 4 each rectangle spans 2 x 2 tiles, and the last ones are
  // 1000 - 512 = 488 long.
  const struct {
    const char* name;
    dng_rect area;
    dng_point tile;
    uint32_t limit;
    std::vector<std::string> rects;
  } cases[] = {
      {"4 x 4 tiles, one each", dng_rect(1000u, 1000u), {256, 256}, 24,
       {"0,0,256,256", "0,256,256,512", "0,512,256,768", "0,768,256,1000",
        "256,0,512,256", "256,256,512,512", "256,512,512,768", "256,768,512,1000",
        "512,0,768,256", "512,256,768,512", "512,512,768,768", "512,768,768,1000",
        "768,0,1000,256", "768,256,1000,512", "768,512,1000,768", "768,768,1000,1000"}},
      {"2 x 2 tiles each, clipped to 488", dng_rect(1000u, 1000u), {256, 256}, 4,
       {"0,0,512,512", "0,512,512,1000", "512,0,1000,512", "512,512,1000,1000"}},
      {"one thread: the whole area", dng_rect(10, 20, 1010, 620), {256, 256}, 1, {"10,20,1010,620"}},
      {"no threads asked for: as one", dng_rect(10, 20, 1010, 620), {256, 256}, 0, {"10,20,1010,620"}},
      {"taller than wide: rows grow first", dng_rect(1024u, 256u), {256, 256}, 2, {"0,0,512,256", "512,0,1024,256"}},
      {"empty area", dng_rect(0u, 100u), {256, 256}, 8, {}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<std::string> got;
    // The lists are compared in order, so the row-by-row sequence of the rectangles is part of
    // what is checked.
    for (const dng_rect& r : areaTaskGrid(k.area, k.tile, k.limit)) got.push_back(text(r));
    EXPECT_EQ(got, k.rects);
  }
}

TEST(AreaTaskGrid, OverflowsRaiseTheDngError) {
  // The first height, INT32_MAX - INT32_MIN, does not fit 32 signed bits. In the second case two
  // tiles of 2^30 + 1 rows are needed to cover the area, and together they make 2^31 + 2 rows,
  // again too many.
  const struct {
    const char* name;
    dng_rect area;
    dng_point tile;
  } cases[] = {
      {"area height", dng_rect(INT32_MIN, 0, INT32_MAX, 10), {256, 256}},
      {"thread area", dng_rect(0, 0, INT32_MAX, 10), {(1 << 30) + 1, 256}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    try {
      // A limit of one thread makes a single rectangle grow over the whole area, which is what
      // drives the second case into its overflow.
      areaTaskGrid(k.area, k.tile, 1);
      ADD_FAILURE() << "no error";
    } catch (const dng_exception& e) {
      EXPECT_EQ(e.ErrorCode(), corvid_dng::dng_error_unknown);
    }
  }
}

// Counts every tile it is given; fails on one tile when asked to.
class CountingTask : public dng_area_task {
 public:
  // The defaults mean no limit from the task and no failure: a tile handed to Process is not
  // empty, so it does not equal the default rectangle.
  explicit CountingTask(uint32_t maxThreads = 0xFFFFFFFFu, dng_rect failAt = dng_rect())
      : fail_(failAt) {
    // Inherited from dng_area_task; this is how a task tells the host the most threads it can
    // take.
    max_threads_ = maxThreads;
  }
  void Start(uint32_t count, const dng_rect&, const dng_point& tile, dng_abort_sniffer*) override {
    started = count;
    tileSize = tile;
    startThread = std::this_thread::get_id();
  }
  void Process(uint32_t index, const dng_rect& tile, dng_abort_sniffer*) override {
    // Thrown before the lock and the count, so the failing tile is not recorded. It is
    // deliberately not a dng_exception: the host has to carry foreign exception types across
    // threads too.
    if (tile == fail_) throw std::runtime_error("damaged tile");
    // Process runs on several threads at once, and the map and both sets are shared between them.
    std::lock_guard<std::mutex> hold(lock_);
    tiles[text(tile)]++;
    indexes.insert(index);
    threads.insert(std::this_thread::get_id());
  }
  // Stays 0 if the host does not get this far, which the failure and cancel tests rely on.
  void Finish(uint32_t count) override { finished = count; }

  uint32_t started = 0, finished = 0;
  dng_point tileSize;
  std::thread::id startThread;
  std::map<std::string, int> tiles;
  std::set<uint32_t> indexes;
  std::set<std::thread::id> threads;

 private:
  dng_rect fail_;
  std::mutex lock_;
};

// Every 256 x 256 tile of 1000 x 1000 once.
void expectEveryTileOnce(const CountingTask& task) {
  // Sixteen different tiles, each with a count of one, mean that none was left out and none was
  // done twice.
  EXPECT_EQ(task.tiles.size(), 16u);
  for (const auto& [tile, n] : task.tiles) EXPECT_EQ(n, 1) << tile;
}

TEST(DngThreadedHost, EveryTileOnceOverTheThreads) {
  dng_threaded_host host(8);
  CountingTask task;
  host.PerformAreaTask(task, dng_rect(1000u, 1000u));
  expectEveryTileOnce(task);
  // The sixteen tiles are split into eight parts, as many as the host may use threads.
  EXPECT_EQ(task.started, 8u);
  EXPECT_EQ(task.finished, 8u);
  EXPECT_EQ(task.startThread, std::this_thread::get_id());
  EXPECT_EQ(task.indexes, (std::set<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(task.threads.size(), 8u);
  // With all threads started, the caller runs Start and then only waits; no tile is processed on
  // it.
  EXPECT_EQ(task.threads.count(std::this_thread::get_id()), 0u);

  // The number asked for is held between 1 and 24.
  EXPECT_EQ(dng_threaded_host(100).PerformAreaTaskThreads(), 24u);
  EXPECT_EQ(dng_threaded_host(0).PerformAreaTaskThreads(), 1u);
}

TEST(DngThreadedHost, ATaskOfOneThreadRunsOnOnePart) {
  dng_threaded_host host(8);
  // The task's own limit of one wins over the eight threads of the host.
  CountingTask task(1);
  host.PerformAreaTask(task, dng_rect(1000u, 1000u));
  expectEveryTileOnce(task);
  EXPECT_EQ(task.started, 1u);
  EXPECT_EQ(task.indexes, std::set<uint32_t>{0});
}

// A host whose odd threads cannot be started.
class HalfThreadsHost : public dng_threaded_host {
 public:
  using dng_threaded_host::dng_threaded_host;

 protected:
  // The counter is raised on every call, so the 1st, 3rd, 5th and 7th threads start and the others
  // are refused. A refused thread is not started at all, because && stops before start().
  bool startThread(areaThread& thread) override { return (started_++ % 2 == 0) && thread.start(); }

 private:
  int started_ = 0;
};

TEST(DngThreadedHost, APartWhoseThreadCannotStartRunsOnTheCaller) {
  HalfThreadsHost host(8);
  CountingTask task;
  host.PerformAreaTask(task, dng_rect(1000u, 1000u));
  expectEveryTileOnce(task);
  EXPECT_EQ(task.threads.count(std::this_thread::get_id()), 1u);
  // Finish still gets eight: a part moved to the caller counts like the others.
  EXPECT_EQ(task.finished, 8u);
}

TEST(DngThreadedHost, AFailureOnAnyThreadReachesTheCallerAfterTheJoin) {
  for (bool onCaller : {false, true}) {
    SCOPED_TRACE(onCaller ? "part run on the caller" : "part on a thread");
    std::unique_ptr<dng_threaded_host> host(onCaller ? new HalfThreadsHost(8) : new dng_threaded_host(8));
    // Eight parts form a grid two wide or two high. Counted row by row, this tile lies in part 3
    // in either shape, one whose thread HalfThreadsHost refuses, so both ways of failing are
    // reached.
    CountingTask task(0xFFFFFFFFu, dng_rect(256, 768, 512, 1000));  // a tile of the second row
    // The exception must arrive with its own type, and Finish must not run after it.
    EXPECT_THROW(host->PerformAreaTask(task, dng_rect(1000u, 1000u)), std::runtime_error);
    EXPECT_EQ(task.finished, 0u);
  }
}

// A sniffer that asks for the stop from its n-th sniff on.
class StopAfter : public my_dng_sniffer {
 public:
  explicit StopAfter(int n) : n_(n) {}
  // Atomic because the threads of a host share one sniffer.
  std::atomic<int> sniffs{0};

 protected:
  void Sniff() override {
    // The request is raised before the base class looks, so the n-th sniff itself already cancels,
    // and so does each later one on whatever thread it happens.
    if (++sniffs >= n_) abortCount++;
    my_dng_sniffer::Sniff();
  }

 private:
  int n_;
};

TEST(DngThreadedHost, TheSniffersCancelStopsEveryThread) {
  dng_threaded_host host(4);
  my_dng_sniffer sniffer;
  // Set before the work begins, so the first sniff of each part already finds the request.
  sniffer.abortCount = 1;
  host.SetSniffer(&sniffer);
  CountingTask task;
  try {
    host.PerformAreaTask(task, dng_rect(1000u, 1000u));
    ADD_FAILURE() << "not cancelled";
  } catch (const dng_exception& e) {
    EXPECT_EQ(e.ErrorCode(), corvid_dng::dng_error_user_canceled);
  }
  EXPECT_TRUE(task.tiles.empty());  // every part stopped before its first tile
  EXPECT_EQ(task.finished, 0u);
}

// ---- DNG files through the hosts ----

// Unpacks a DNG through the host; unpack's result and the raw samples.
int unpackThrough(corvid_dng::dng_host& host, const std::string& path, unsigned options,
                  std::vector<uint16_t>* raw) {
  // Returns 0 on success, -1 if the file does not open, -2 if another decoder did the work, and
  // otherwise the code from unpack. The samples are copied out because the processor and its
  // buffers end with this function.
  Corvid c;
  c.set_dng_host(&host);
  if (c.open_file(path.c_str()) != 0) return -1;
  c.imgdata.options.dng_sdk_flags = 63;
  c.imgdata.options.options |= options;
  const int rc = c.unpack();
  if (rc) return rc;
  // Without this check two hosts could seem to agree merely because neither of them was used.
  if (!(c.imgdata.process_warnings & 0x20000u)) return -2;  // not the host's decode
  const corvid_raw_buffers_t& R = c.imgdata.raw;
  const corvid_image_sizes_t& S = c.imgdata.sizes;
  // Takes the buffer that was filled; the three- and four-colour buffers are entered at the first
  // sample of their first pixel.
  const uint16_t* p = R.raw_image ? R.raw_image : R.color3_image ? R.color3_image[0] : R.color4_image[0];
  // raw_pitch counts bytes, so half of it is the number of 16-bit samples in a row: a pitch of
  // 2200 gives 1100. The cast makes the product a size_t.
  raw->assign(p, p + (size_t)S.raw_pitch / 2 * S.raw_height);
  return 0;
}

TEST(DngThreadedHost, DecodesEqualThePlainHosts) {
  KMO_NEED_GENERATORS();
  struct Case {
    std::string name, path;
    unsigned options;
  };
  std::vector<Case> cases = {
      {"uncompressed tiles", kmo::test::makeDng("threads_b", "--size 1100x700 --variant b"), 0},
      {"lossless-JPEG tiles", kmo::test::makeDng("threads_c", "--size 1100x700 --variant c"), 0},
      {"lossless-JPEG tiles, stage 2", kmo::test::makeDng("threads_c", "--size 1100x700 --variant c"), 0x1000},
      {"lossy tiles of a camera", kmo::test::samplePath("dng/canon_eos_6d.dng"), 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ASSERT_FALSE(k.path.empty());
    corvid_dng::corvid_host plain;
    dng_threaded_host threaded(6);
    std::vector<uint16_t> a, b;
    ASSERT_EQ(unpackThrough(plain, k.path, k.options, &a), 0);
    ASSERT_EQ(unpackThrough(threaded, k.path, k.options, &b), 0);
    // Compared as a plain bool, because a failing EXPECT_EQ would try to print the sample vectors.
    EXPECT_TRUE(a == b);
  }
}

TEST(DngThreadedHost, ACancelFromTheSnifferEndsTheUnpackAsCancelled) {
  KMO_NEED_GENERATORS();
  const std::string path = kmo::test::makeDng("threads_c", "--size 1100x700 --variant c");
  ASSERT_FALSE(path.empty());
  for (int threads : {0, 4}) {
    SCOPED_TRACE(threads ? "threaded host" : "plain host");
    // Declared before the processor, which only gets a plain pointer, so the host outlives it.
    std::unique_ptr<corvid_dng::corvid_host> host(threads ? new dng_threaded_host(threads)
                                                          : new corvid_dng::corvid_host());
    StopAfter sniffer(3);
    host->SetSniffer(&sniffer);
    Corvid c;
    c.set_dng_host(host.get());
    ASSERT_EQ(c.open_file(path.c_str()), 0);
    c.imgdata.options.dng_sdk_flags = 63;
    EXPECT_EQ(c.unpack(), CORVID_CANCELLED_BY_CALLBACK);
    EXPECT_GE(sniffer.sniffs.load(), 3);
    // Two sniffs pass, and from the third on each one ends its thread. Four threads can thus reach
    // at most 2 + 4 = 6, and the plain host exactly 3.
    EXPECT_LE(sniffer.sniffs.load(), 2 + std::max(threads, 1));  // of 15 tiles: every part stopped
  }
}

}  // namespace
