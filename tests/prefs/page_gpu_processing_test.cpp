#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

#include "prefs/kmo_pref_binding.h"
#include "prefs/kmo_prefs_dialog.h"

namespace {

constexpr int allCaps = 2 | 4 | 8 | 16 | 32 | 64;

struct Dialog {
  KMO_Prefs_Dialog d{nullptr};
  bool unsuitable = false;
  explicit Dialog(int caps = allCaps) {
    d.setGraphicsCaps(caps, true, QStringLiteral("4.5 test renderer"));
    d.unsuitableGraphicsCheck = [this](const QString&) { return unsuitable; };
  }
  // Loads `ints` over the defaults as an opening does.
  void open(std::initializer_list<std::pair<const char*, qint32>> ints) {
    for (const auto& [key, value] : ints) d.prefs.ints[key] = value;
    d.initControls();
    d.adjustGPUCompatibilitySettings();
  }
  qint32 saved(const char* key) {
    d.controls2data();
    return d.prefs.ints.value(key, -12345);
  }
};

TEST(GpuProcessingPage, MissingShaderCapabilitiesChangeWhatIsStored) {
  {
    Dialog t(allCaps & ~16);
    t.open({{"ResampleMode", 2}});
    EXPECT_EQ(t.d.comboResampleMode->currentIndex(), 1);
    EXPECT_FALSE(kmo_combo_offered(t.d.comboResampleMode, 2));
    EXPECT_EQ(t.saved("ResampleMode"), 1);
  }
  {
    Dialog t(allCaps & ~4);
    t.open({{"FPMode", 6}});
    EXPECT_FALSE(t.d.cbFPDetails->isChecked());
    EXPECT_FALSE(t.d.cbFPDetails->isEnabled());
    EXPECT_FALSE(t.d.comboFPDetailColor->isEnabled());
    EXPECT_TRUE(t.d.cbFPEdges->isChecked());
    EXPECT_EQ(t.saved("FPMode"), 2);
  }
  {
    Dialog t(allCaps & ~32 & ~64);
    t.open({{"ResampleMode", 0}, {"DownsampleMode", 2}});
    EXPECT_EQ(t.d.comboDownsampleMode->currentIndex(), 1);
    EXPECT_FALSE(kmo_combo_offered(t.d.comboDownsampleMode, 2));
    EXPECT_FALSE(kmo_combo_offered(t.d.comboDownsampleMode, 3));
    EXPECT_EQ(t.saved("DownsampleMode"), 1);
  }
}

TEST(GpuProcessingPage, ResamplingMethodLimitsDownsampling) {
  Dialog t;
  t.open({{"ResampleMode", 0}, {"DownsampleMode", 1}});
  t.d.comboResampleMode->setCurrentIndex(2);
  EXPECT_EQ(t.d.comboDownsampleMode->currentIndex(), 0);
  EXPECT_FALSE(kmo_combo_offered(t.d.comboDownsampleMode, 1));
  t.d.comboDownsampleMode->setCurrentIndex(3);
  t.d.comboResampleMode->setCurrentIndex(1);
  EXPECT_EQ(t.d.comboDownsampleMode->currentIndex(), 1);
  EXPECT_TRUE(kmo_combo_offered(t.d.comboDownsampleMode, 1));
  EXPECT_FALSE(kmo_combo_offered(t.d.comboDownsampleMode, 3));

  // Loading with bilinear: area resize stays selectable by its capability.
  t.open({{"ResampleMode", 1}, {"DownsampleMode", 0}});
  EXPECT_TRUE(kmo_combo_offered(t.d.comboDownsampleMode, 3));
}

TEST(GpuProcessingPage, MemoryUseGatesUploadAndRawProcessing) {
  Dialog t;
  t.open({{"GpuMemoryUsage", 0}, {"GPUProcessing2", 0}, {"GPUParallelUpload", 2}, {"GPUHalfBayer", 1}});
  EXPECT_FALSE(t.d.comboGPUProcessing->isEnabled());
  EXPECT_FALSE(t.d.comboParallelUpload->isEnabled());
  EXPECT_FALSE(t.d.cbGPUHalfBayer->isEnabled());
  t.d.comboGpuMemoryUsage->setCurrentIndex(2);
  EXPECT_TRUE(t.d.comboGPUProcessing->isEnabled());
  EXPECT_TRUE(t.d.cbGPUHalfBayer->isEnabled());
  t.d.comboGPUProcessing->setCurrentIndex(1);
  t.d.comboGPUProcessing->setCurrentIndex(0);
  EXPECT_FALSE(t.d.cbGPUHalfBayer->isEnabled());
  t.d.comboGpuMemoryUsage->setCurrentIndex(0);
  EXPECT_EQ(t.saved("GPUParallelUpload"), 2);
  EXPECT_EQ(t.d.prefs.ints.value("GPUHalfBayer"), 1);
}

TEST(GpuProcessingPage, UnsuitableGraphicsWithholdRiskyChoicesUntilOverridden) {
  Dialog t;
  t.unsuitable = true;
  t.open(
      {{"ResampleMode", 1}, {"DownsampleMode", 2}, {"GpuMemoryUsage", 3}, {"GPUCompatibilityOverride", 0}});
  EXPECT_FALSE(t.d.cbGPUCompatibilityOverride->isHidden());
  EXPECT_EQ(t.d.comboResampleMode->currentIndex(), 0);
  EXPECT_EQ(t.d.comboDownsampleMode->currentIndex(), 0);
  EXPECT_EQ(t.d.comboGpuMemoryUsage->currentIndex(), 1);
  EXPECT_FALSE(kmo_combo_offered(t.d.comboResampleMode, 1));
  EXPECT_FALSE(kmo_combo_offered(t.d.comboGpuMemoryUsage, 2));
  EXPECT_FALSE(t.d.comboGPUProcessing->isEnabled());
  t.d.cbGPUCompatibilityOverride->setChecked(true);
  EXPECT_TRUE(kmo_combo_offered(t.d.comboResampleMode, 1));
  EXPECT_TRUE(kmo_combo_offered(t.d.comboGpuMemoryUsage, 3));
  EXPECT_EQ(t.d.comboGpuMemoryUsage->currentIndex(), 1);
  EXPECT_EQ(t.saved("ResampleMode"), 0);
  EXPECT_EQ(t.d.prefs.ints.value("DownsampleMode"), 0);
  EXPECT_EQ(t.d.prefs.ints.value("GpuMemoryUsage"), 1);

  // Restore Defaults withholds nothing again: the default memory use 2 is stored.
  Dialog reset;
  reset.unsuitable = true;
  reset.open({{"GpuMemoryUsage", 3}, {"GPUCompatibilityOverride", 0}});
  ASSERT_FALSE(kmo_combo_offered(reset.d.comboGpuMemoryUsage, 2));
  reset.d.defaults();
  EXPECT_EQ(reset.d.comboGpuMemoryUsage->currentIndex(), 2);
  EXPECT_EQ(reset.saved("GpuMemoryUsage"), 2);

  Dialog suitable;
  suitable.open({{"GPUCompatibilityOverride", 1}});
  EXPECT_TRUE(suitable.d.cbGPUCompatibilityOverride->isHidden());
  EXPECT_EQ(suitable.saved("GPUCompatibilityOverride"), 1);
}

TEST(GpuProcessingPage, TheContextDecidesWhichControlsAreShown) {
  Dialog t;
  t.d.setGraphicsFeatures(false, true, false);
  EXPECT_TRUE(t.d.cbSaveCompiledShaders->isHidden());
  EXPECT_FALSE(t.d.comboParallelUpload->isHidden());
  EXPECT_TRUE(t.d.comboGPUProcessing->isHidden());
  EXPECT_TRUE(t.d.labelGPUProcessing->isHidden());
  EXPECT_TRUE(t.d.cbGPUHalfBayer->isHidden());
}

}  // namespace
