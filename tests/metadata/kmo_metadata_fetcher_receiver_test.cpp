/*
 * Pushes six results into the receiver's queue and checks that its thread signals four of them, in
 * the order they were pushed. The pause and resume codes steer the thread itself and are not
 * passed on. The log is attached before the first push, so that no signal can be missed.
 */
#include <gtest/gtest.h>

#include "tests/support/metadata/scripted_threads.h"

using kmo::test::metadataJob;
using kmo::test::ResultLog;

TEST(MetadataThreads, TheReceiverSignalsEachResultByItsCodeInOrder) {
  KMO_ThreadController controller(1);
  auto* receiver = static_cast<KMO_MetadataFetcherReceiver*>(controller.firstThread(THR_RECEIVER)->thread);
  ResultLog log(receiver);
  const qint32 codes[] = {16, THR_PAUSE, 15, 17, THR_RESUME, 18};
  for (int i = 0; i < 6; ++i) {
    ThumbFetcherReturnedData result;
    result.code = codes[i];
    result.workerIndex = i;
    result.item = metadataJob(QString("/a/%1.jpg").arg(i), MDQ_MASK_METADATA);
    if (codes[i] == 15) result.metadata = kmo::test::resultWithFlags(MDI_EXIF);
    KMO_MetadataFetcherReceiver::pushToQueue(result, false, 1);
  }

  ASSERT_TRUE(log.waitForCount(4));
  const int expectedCodes[] = {16, 15, 17, 18};
  // Each result carries its push position as worker index, so the gaps at 1 and 4 show that just
  // the two control codes were left out.
  const int expectedWorkers[] = {0, 2, 3, 5};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(log.results[i].code, expectedCodes[i]);
    EXPECT_EQ(log.results[i].workerIndex, expectedWorkers[i]);
    EXPECT_EQ(log.results[i].item.file.filePath(), QString("/a/%1.jpg").arg(expectedWorkers[i]));
  }
  ASSERT_FALSE(log.results[1].metadata.isNull());
  EXPECT_EQ(log.results[1].metadata->flags, unsigned(MDI_EXIF));
  controller.exitThreads(~0u);
  EXPECT_EQ(controller.joinThreads(~0u, 2000), 0);
}
