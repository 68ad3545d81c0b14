/*
 * Calls the cleanup timer's frame handler by hand, without starting its clock, and looks in the
 * process-wide writer queue: frames 0 and 1 push nothing, frame 2 pushes one cleanup request.
 */
#include <QTimeLine>
#include <gtest/gtest.h>

#include "metadata/kmo_thread_controller.h"
#include "metadata/kmo_thumb_db_writer_thread_timer.h"

TEST(ThumbDBWriterThreadTimer, OnlyTheLastFrameAsksForACleanup) {
  KMO_ThumbDBWriterThreadTimer timer;
  EXPECT_EQ(timer.timeLine()->duration(), 300000);
  EXPECT_EQ(timer.timeLine()->endFrame(), 2);
  // QTimeLine reads a loop count of 0 as repeat until stopped.
  EXPECT_EQ(timer.timeLine()->loopCount(), 0);
  EXPECT_EQ(timer.timeLine()->state(), QTimeLine::NotRunning);

  timer.runCleanupTimer(0);
  timer.runCleanupTimer(1);
  EXPECT_EQ(thumbWriterQueue.size(), 0);
  timer.runCleanupTimer(2);
  ThumbsDBCache_params request;
  ASSERT_TRUE(thumbWriterQueue.try_pop(request));
  EXPECT_EQ(request.kind, TDB_CLEANUP);
  EXPECT_EQ(thumbWriterQueue.size(), 0);
}
