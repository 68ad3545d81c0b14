// The open-request queue: the newest request once the user pauses, urgent
// requests at once.
#include "thumbnails/base/thumb_queue.h"

#include <gtest/gtest.h>

namespace {

struct FakeClock {
  // The returned clock reads this field through the captured object, so each test declares the
  // FakeClock before the queue and moves time by changing it, without sleeping.
  qint64 ms = 1000000;
  thumb_queue_t::clock_t clock() {
    return [this] { return ms; };
  }
};

TEST(ThumbQueue, ServesTheNewestOrdinaryPushOnlyAfterTheQuietDelay) {
  FakeClock t;
  thumb_queue_t q(t.clock());
  EXPECT_EQ(q.dueIn(200), -1);
  q.push("/f/a.cr2", false);
  t.ms += 50;
  q.push("/f/b.cr2", false);
  // The delay runs from the newest push, so the 50 ms the first path has already waited do not
  // count.
  EXPECT_EQ(q.dueIn(200), 200);
  t.ms += 50;
  q.push("/f/c.cr2", false);
  t.ms += 199;
  EXPECT_EQ(q.dueIn(200), 1);
  // Asking too early yields an empty string and must not drop anything.
  EXPECT_EQ(q.take(200), QString());
  EXPECT_EQ(q.paths.size(), 3);
  t.ms += 1;
  EXPECT_EQ(q.dueIn(200), 0);
  // Serving the newest path discards the two older ones as well.
  EXPECT_EQ(q.take(200), "/f/c.cr2");
  EXPECT_TRUE(q.isEmpty());
  EXPECT_EQ(q.dueIn(0), -1);
  EXPECT_EQ(q.take(0), QString());
}

TEST(ThumbQueue, ServesAnUrgentPushAtOnce) {
  FakeClock t;
  thumb_queue_t q(t.clock());
  q.push("/f/a.cr2", false);
  q.push("/f/b.cr2", true);
  EXPECT_EQ(q.dueIn(500), 0);
  EXPECT_EQ(q.take(500), "/f/b.cr2");
  EXPECT_TRUE(q.isEmpty());
}

TEST(ThumbQueue, ClockSetBackDoesNotHoldTheRequest) {
  FakeClock t;
  thumb_queue_t q(t.clock());
  q.push("/f/a.cr2", false);
  // Elapsed time is now minus one hour; the request counts as due instead of waiting for the clock
  // to catch up.
  t.ms -= 3600 * 1000;
  EXPECT_EQ(q.dueIn(200), 0);
  EXPECT_EQ(q.take(200), "/f/a.cr2");
}

TEST(ThumbQueue, ClearDropsEveryRequest) {
  FakeClock t;
  thumb_queue_t q(t.clock());
  q.push("/f/a.cr2", true);
  q.clear();
  EXPECT_EQ(q.lastPush, 0);
  EXPECT_EQ(q.take(0), QString());
}

}  // namespace
