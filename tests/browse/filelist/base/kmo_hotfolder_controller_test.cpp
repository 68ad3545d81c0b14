/*
 * Checks the controller as owner of the worker's thread and as the relay between worker and
 * receivers. The thread starts with the controller and has finished once its destructor returns,
 * while batches handed to it go out through its own signal with flags of 0.
 */
#include "browse/filelist/base/kmo_hotfolder_controller.h"

#include <QPointer>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

namespace {

TEST(HotfolderController, ItsWorkerThreadRunsFromConstructionAndEndsWithIt) {
  auto controller = std::make_unique<KMO_Hotfolder_controller>();
  QThread* thread = controller->workerQThread();
  ASSERT_NE(thread, nullptr);
  EXPECT_TRUE(thread->isRunning());
  EXPECT_FALSE(controller->isActive());
  QSignalSpy finished(thread, &QThread::finished);
  controller.reset();
  EXPECT_EQ(finished.count(), 1);
}

TEST(HotfolderController, ABatchFromTheWorkerIsForwardedWithoutExtraFlags) {
  KMO_Hotfolder_controller controller;
  // Connections made by name need this exact signature, with the list type spelled out.
  EXPECT_GE(controller.metaObject()->indexOfSignal(
                QMetaObject::normalizedSignature("hotfolder_openHotfolderFile(QList<DualFileInfo>,uint)")),
            0);
  QSignalSpy open(&controller, &KMO_Hotfolder_controller::hotfolder_openHotfolderFile);
  const DualFileInfoList batch{DualFileInfo(QFileInfo("/tmp/a.cr2"))};
  controller.threadFileFound(batch);
  // An empty batch is forwarded as well.
  controller.threadFileFound({});
  ASSERT_EQ(open.count(), 2);
  EXPECT_EQ(open.at(0).at(0).value<DualFileInfoList>(), batch);
  EXPECT_EQ(open.at(0).at(1).toUInt(), 0u);
  controller.stop();
  EXPECT_FALSE(controller.isActive());
}

}  // namespace
