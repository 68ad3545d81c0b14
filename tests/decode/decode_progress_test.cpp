#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "decode/decode_progress.h"
#include "decode/warm_block.h"

namespace decode_progress_test {
namespace {

// A consumer on another thread sees every row it waits for once the reader
// published it, and an early end wakes it with false for the rows that
// never came; the end is published once.
TEST(DecodeProgress, RowsReachAWaitingConsumerAndAnEarlyEndWakesIt) {
  struct Case {
    const char* what;
    int height, rowsDecoded;
    bool ok;
  } cases[] = {
      {"every row, a height off the wake step", 37, 37, true},
      {"every row, a multiple of the wake step", 64, 64, true},
      {"stopped after 20 rows", 50, 20, false},
      {"failed before any row", 50, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KMO_DecodeProgress progress;
    std::vector<int> rows(size_t(c.height), 0);
    std::atomic<bool> headerCalled{false};
    progress.onHeader = [&] { headerCalled = true; };
    std::thread reader([&] {
      progress.publishHeader();
      for (int y = 0; y < c.rowsDecoded; ++y) {
        rows[size_t(y)] = y + 1;
        progress.publishRows(y + 1, c.height);
      }
      progress.finish(c.ok);
      progress.finish(!c.ok);  // a second end changes nothing
    });
    // A header followed by a failure may already read as failed.
    const bool header = progress.waitForHeader();
    if (c.ok) EXPECT_TRUE(header);
    int seen = 0;
    for (int y = 0; y < c.height && progress.waitForRow(y); ++y) {
      EXPECT_EQ(rows[size_t(y)], y + 1);
      ++seen;
    }
    EXPECT_EQ(progress.waitForEnd(), c.ok);
    reader.join();
    EXPECT_TRUE(headerCalled);
    EXPECT_EQ(seen, c.rowsDecoded);
    EXPECT_EQ(progress.state(), c.ok ? KMO_DecodeProgress::Done : KMO_DecodeProgress::Failed);
    EXPECT_FALSE(progress.running());
  }
}

// Rows published several at once (bands of a decode on threads) wake a
// consumer that sleeps for one of them, though the count is no multiple of
// the wake step: the reader goes on only once the consumer saw its row.
TEST(DecodeProgress, RowsPublishedInJumpsWakeASleepingConsumer) {
  KMO_DecodeProgress progress;
  std::promise<void> seen;
  std::future<void> seenFuture = seen.get_future();
  bool consumerSaw = false;
  std::thread consumer([&] {
    consumerSaw = progress.waitForRow(20);
    seen.set_value();
  });
  progress.publishHeader();
  // The consumer is given the time to fall asleep on its row first.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  progress.publishRows(10, 100);
  progress.publishRows(25, 100);
  // A lost wake leaves the consumer asleep: the wait ends only by the limit.
  const bool woken = seenFuture.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  progress.finish(true);
  consumer.join();
  EXPECT_TRUE(woken);
  EXPECT_TRUE(consumerSaw);
}

TEST(DecodeProgress, AnEndWithoutAHeaderFailsTheWaitForIt) {
  KMO_DecodeProgress progress;
  EXPECT_TRUE(progress.running());
  std::thread reader([&] { progress.finish(false); });
  EXPECT_FALSE(progress.waitForHeader());
  EXPECT_FALSE(progress.waitForRow(0));
  reader.join();
}

TEST(WarmBlock, AMadeBlockGoesToABitmapWithLessMemoryOnce) {
  const quint32 size = KMO_WarmBlock::minimumBytes + 12345;
  KMO_WarmBlock warm;
  warm.prepare(KMO_WarmBlock::minimumBytes - 1);
  warm.wait();
  EXPECT_EQ(warm.heldCapacity(), 0u);
  warm.prepare(size);
  warm.prepare(2 * size);  // one block at a time
  warm.wait();
  ASSERT_EQ(warm.heldCapacity(), size);

  // A bitmap whose own block is as large keeps it.
  unaligned_data_t large;
  large.pitch = int(size);
  large.height = 1;
  ASSERT_TRUE(large.ensureCapacity());
  EXPECT_FALSE(warm.giveTo(large));

  // A bitmap with a smaller block, or none, takes it and keeps its geometry.
  for (bool withBlock : {true, false}) {
    SCOPED_TRACE(withBlock);
    unaligned_data_t bitmap;
    bitmap.width = 3;
    bitmap.height = 2;
    bitmap.pitch = 12;
    bitmap.bytesPerPixel = 4;
    if (withBlock) ASSERT_TRUE(bitmap.ensureCapacity());
    warm.prepare(size);
    warm.wait();
    ASSERT_TRUE(warm.giveTo(bitmap));
    EXPECT_EQ(bitmap.capacity, size);
    EXPECT_EQ(bitmap.data, bitmap.memory);
    EXPECT_EQ(bitmap.width, 3);
    EXPECT_EQ(warm.heldCapacity(), 0u);
    EXPECT_FALSE(warm.giveTo(bitmap));
    // The block is the bitmap's: it is written and grows as any other.
    bitmap.data[size - 1] = 1;
    bitmap.height = 2 * int(size) / 12;
    EXPECT_TRUE(bitmap.ensureCapacity());
  }
}

}  // namespace
}  // namespace decode_progress_test
