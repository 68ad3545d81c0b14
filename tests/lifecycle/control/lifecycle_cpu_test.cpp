/*
 * Checks how the lifecycle controller judges the processor from the process-wide cpuFeatures
 * record. The fixture saves that record and puts it back, so a test may overwrite its flags. One
 * test reads the AVX2 and FC16 answers directly; the others run checkCPU on a real window, where a
 * missing SSE3 flag must bring up one box and end the event loop with code 1.
 */
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include "mainwindow/kmo_mainwindow.h"
#include "lifecycle/lifecycle_controller.h"
#include "vocab/feature_detector.h"

namespace {

// Restores the process-wide record after a test changes it.
class MainWindowCpu : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = cpuFeatures; }
  void TearDown() override {
    cpuFeatures = saved_;
    KMO_LifecycleController::setAVX2Switch(1);
  }
  FeatureDetector::cpu_x86 saved_;
};

TEST_F(MainWindowCpu, Avx2NeedsSwitchHardwareAndOperatingSystem) {
  cpuFeatures.HW_AVX2 = true;
  cpuFeatures.OS_AVX = true;
  KMO_LifecycleController::setAVX2Switch(1);
  EXPECT_TRUE(KMO_LifecycleController::isAVX2());
  KMO_LifecycleController::setAVX2Switch(0);
  EXPECT_FALSE(KMO_LifecycleController::isAVX2());
  KMO_LifecycleController::setAVX2Switch(1);
  cpuFeatures.OS_AVX = false;
  EXPECT_FALSE(KMO_LifecycleController::isAVX2());
  // OS_AVX is still false here, so FC16 must not depend on it.
  cpuFeatures.HW_FC16 = true;
  EXPECT_TRUE(KMO_LifecycleController::isFC16());
}

TEST_F(MainWindowCpu, ProcessorWithoutSse3IsRefusedWithExitCodeOne) {
  KMO_MainWindow window;
  cpuFeatures.HW_SSE3 = false;
  int boxes = 0;
  QString title;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      ++boxes;
      title = box->windowTitle();
      box->accept();
    }
  });
  closer.start(10);
  // Queued so that checkCPU runs inside exec(), because an exit request made before the loop
  // starts has no effect. The closing timer needs a running loop too.
  QTimer::singleShot(0, window.lifecycleController(), &KMO_LifecycleController::checkCPU);
  EXPECT_EQ(QApplication::exec(), 1);
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(title, "Unsupported CPU");
}

TEST_F(MainWindowCpu, ProcessorWithSse3PassesSilently) {
  KMO_MainWindow window;
  cpuFeatures.HW_SSE3 = true;
  window.lifecycleController()->checkCPU();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
