/*
 * Checks how the GPU processing page limits its controls by graphics capabilities, memory use and
 * suitability, and what then ends up in the preferences. Most tests put values into the dialog's
 * preferences, load them into the controls, change a control as a user would, and write everything
 * back to see what is stored. Withdrawing a choice moves the selection and so alters the saved
 * value, while merely disabling or hiding a control leaves its value to be saved. The last test
 * drops the stubbed suitability check and runs the page's own.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

#include "app/base/platform_model.h"
#include "prefs/kmo_pref_binding.h"
#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_gpu_processing.h"
#include "vocab/pref_keys.h"

namespace {

// The bits add up to 126. Tests clear single bits to take one capability away: allCaps & ~16 is
// 110 and leaves the other five set.
constexpr int allCaps = 2 | 4 | 8 | 16 | 32 | 64;

// Wraps a dialog whose verdict on the graphics is set by the test. The installed check captures
// this object's address, so the object must stay where it was built for as long as the dialog is
// used.
struct Dialog {
  KMO_Prefs_Dialog d{nullptr};
  bool unsuitable = false;
  explicit Dialog(int caps = allCaps) {
    d.setGraphicsCaps(caps, true, QStringLiteral("4.5 test renderer"));
    // The check reads the flag each time it is called, so a test can set unsuitable after
    // construction, as long as it does so before open().
    d.page<KMO_PrefsPageGpuProcessing>()->unsuitableGraphicsCheck = [this](const QString&) {
      return unsuitable;
    };
  }
  // Loads `ints` over the defaults as an opening does.
  void open(std::initializer_list<std::pair<const char*, qint32>> ints) {
    // Only the named keys are overwritten. A second open() on the same object keeps whatever else
    // the preferences hold by then, including values written by saved().
    for (const auto& [key, value] : ints) d.prefs.ints[pref_key_t(key)] = value;
    d.initControls();
    d.page<KMO_PrefsPageGpuProcessing>()->adjustGPUCompatibilitySettings();
  }
  // Writes all the controls back before reading one key, so later lines may read d.prefs.ints
  // directly without saving again. The odd fallback makes a key that was never written fail the
  // comparison instead of passing as 0.
  qint32 saved(const char* key) {
    d.controls2data();
    return d.prefs.ints.value(key, -12345);
  }
};

TEST(GpuProcessingPage, MissingShaderCapabilitiesChangeWhatIsStored) {
  {
    // Without bit 16, item 2 of the resampling combo is withdrawn and the selection drops to 1.
    // Opening and saving alone therefore turns a stored 2 into 1.
    Dialog t(allCaps & ~16);
    t.open({{"ResampleMode", 2}});
    EXPECT_EQ(t.d.page<KMO_PrefsPageGpuProcessing>()->comboResampleMode->currentIndex(), 1);
    EXPECT_FALSE(kmo_combo_offered(t.d.page<KMO_PrefsPageGpuProcessing>()->comboResampleMode, 2));
    EXPECT_EQ(t.saved("ResampleMode"), 1);
  }
  {
    Dialog t(allCaps & ~4);
    // FPMode is a bit mask: 6 is 2 | 4. Losing the capability clears the details box and its 4,
    // while the edges box keeps its 2, so 2 is stored.
    t.open({{"FPMode", 6}});
    EXPECT_FALSE(t.d.page<KMO_PrefsPageGpuProcessing>()->cbFPDetails->isChecked());
    EXPECT_FALSE(t.d.page<KMO_PrefsPageGpuProcessing>()->cbFPDetails->isEnabled());
    EXPECT_FALSE(t.d.page<KMO_PrefsPageGpuProcessing>()->comboFPDetailColor->isEnabled());
    EXPECT_TRUE(t.d.page<KMO_PrefsPageGpuProcessing>()->cbFPEdges->isChecked());
    EXPECT_EQ(t.saved("FPMode"), 2);
  }
  {
    // With both bits gone, items 2 and 3 are withdrawn together, and the loaded 2 falls to the
    // next lower item, 1.
    Dialog t(allCaps & ~32 & ~64);
    t.open({{"ResampleMode", 0}, {"DownsampleMode", 2}});
    EXPECT_EQ(t.d.page<KMO_PrefsPageGpuProcessing>()->comboDownsampleMode->currentIndex(), 1);
    EXPECT_FALSE(kmo_combo_offered(t.d.page<KMO_PrefsPageGpuProcessing>()->comboDownsampleMode, 2));
    EXPECT_FALSE(kmo_combo_offered(t.d.page<KMO_PrefsPageGpuProcessing>()->comboDownsampleMode, 3));
    EXPECT_EQ(t.saved("DownsampleMode"), 1);
  }
}

TEST(GpuProcessingPage, ResamplingMethodLimitsDownsampling) {
  Dialog t;
  t.open({{"ResampleMode", 0}, {"DownsampleMode", 1}});
  // Changing the method by hand withdraws downsampling item 1, so the current 1 falls to 0.
  t.d.page<KMO_PrefsPageGpuProcessing>()->comboResampleMode->setCurrentIndex(2);
  EXPECT_EQ(t.d.page<KMO_PrefsPageGpuProcessing>()->comboDownsampleMode->currentIndex(), 0);
  EXPECT_FALSE(kmo_combo_offered(t.d.page<KMO_PrefsPageGpuProcessing>()->comboDownsampleMode, 1));
  t.d.page<KMO_PrefsPageGpuProcessing>()->comboDownsampleMode->setCurrentIndex(3);
  // Method 1 has the opposite effect: it offers item 1 again and withdraws item 3, moving the
  // selection from 3 to 1 rather than to 0.
  t.d.page<KMO_PrefsPageGpuProcessing>()->comboResampleMode->setCurrentIndex(1);
  EXPECT_EQ(t.d.page<KMO_PrefsPageGpuProcessing>()->comboDownsampleMode->currentIndex(), 1);
  EXPECT_TRUE(kmo_combo_offered(t.d.page<KMO_PrefsPageGpuProcessing>()->comboDownsampleMode, 1));
  EXPECT_FALSE(kmo_combo_offered(t.d.page<KMO_PrefsPageGpuProcessing>()->comboDownsampleMode, 3));

  // Loading with bilinear: area resize stays selectable by its capability.
  t.open({{"ResampleMode", 1}, {"DownsampleMode", 0}});
  // The same method value 1 withdrew this item above, when it was picked in the combo. That limit
  // belongs to a change of method, not to loading.
  EXPECT_TRUE(kmo_combo_offered(t.d.page<KMO_PrefsPageGpuProcessing>()->comboDownsampleMode, 3));
}

TEST(GpuProcessingPage, MemoryUseGatesUploadAndRawProcessing) {
  Dialog t;
  t.open({{"GpuMemoryUsage", 0}, {"GPUProcessing2", 0}, {"GPUParallelUpload", 2}, {"GPUHalfBayer", 1}});
  EXPECT_FALSE(t.d.page<KMO_PrefsPageGpuProcessing>()->comboGPUProcessing->isEnabled());
  EXPECT_FALSE(t.d.page<KMO_PrefsPageGpuProcessing>()->comboParallelUpload->isEnabled());
  EXPECT_FALSE(t.d.page<KMO_PrefsPageGpuProcessing>()->cbGPUHalfBayer->isEnabled());
  t.d.page<KMO_PrefsPageGpuProcessing>()->comboGpuMemoryUsage->setCurrentIndex(2);
  EXPECT_TRUE(t.d.page<KMO_PrefsPageGpuProcessing>()->comboGPUProcessing->isEnabled());
  // The half-size box comes back with the memory use although the processing combo still stands at
  // 0; it follows that combo only once the combo changes.
  EXPECT_TRUE(t.d.page<KMO_PrefsPageGpuProcessing>()->cbGPUHalfBayer->isEnabled());
  // The combo is already at 0, and Qt signals no change for setting the same index, so the test
  // passes through 1 to make the 0 take effect.
  t.d.page<KMO_PrefsPageGpuProcessing>()->comboGPUProcessing->setCurrentIndex(1);
  t.d.page<KMO_PrefsPageGpuProcessing>()->comboGPUProcessing->setCurrentIndex(0);
  EXPECT_FALSE(t.d.page<KMO_PrefsPageGpuProcessing>()->cbGPUHalfBayer->isEnabled());
  t.d.page<KMO_PrefsPageGpuProcessing>()->comboGpuMemoryUsage->setCurrentIndex(0);
  // Both controls are disabled at memory use 0, yet their loaded values 2 and 1 are saved
  // unchanged.
  EXPECT_EQ(t.saved("GPUParallelUpload"), 2);
  EXPECT_EQ(t.d.prefs.ints.value(pref_key::GPUHalfBayer), 1);
}

TEST(GpuProcessingPage, UnsuitableGraphicsWithholdRiskyChoicesUntilOverridden) {
  Dialog t;
  t.unsuitable = true;
  t.open(
      {{"ResampleMode", 1}, {"DownsampleMode", 2}, {"GpuMemoryUsage", 3}, {"GPUCompatibilityOverride", 0}});
  // isHidden() reports the explicit hidden state. isVisible() would be false for every control
  // here, because the dialog is never shown.
  EXPECT_FALSE(t.d.page<KMO_PrefsPageGpuProcessing>()->cbGPUCompatibilityOverride->isHidden());
  EXPECT_EQ(t.d.page<KMO_PrefsPageGpuProcessing>()->comboResampleMode->currentIndex(), 0);
  EXPECT_EQ(t.d.page<KMO_PrefsPageGpuProcessing>()->comboDownsampleMode->currentIndex(), 0);
  EXPECT_EQ(t.d.page<KMO_PrefsPageGpuProcessing>()->comboGpuMemoryUsage->currentIndex(), 1);
  EXPECT_FALSE(kmo_combo_offered(t.d.page<KMO_PrefsPageGpuProcessing>()->comboResampleMode, 1));
  EXPECT_FALSE(kmo_combo_offered(t.d.page<KMO_PrefsPageGpuProcessing>()->comboGpuMemoryUsage, 2));
  EXPECT_FALSE(t.d.page<KMO_PrefsPageGpuProcessing>()->comboGPUProcessing->isEnabled());
  t.d.page<KMO_PrefsPageGpuProcessing>()->cbGPUCompatibilityOverride->setChecked(true);
  EXPECT_TRUE(kmo_combo_offered(t.d.page<KMO_PrefsPageGpuProcessing>()->comboResampleMode, 1));
  EXPECT_TRUE(kmo_combo_offered(t.d.page<KMO_PrefsPageGpuProcessing>()->comboGpuMemoryUsage, 3));
  // The override offers the choices again but does not bring back the loaded selections. The
  // values saved below are the lowered 0, 0 and 1, not the original 1, 2 and 3.
  EXPECT_EQ(t.d.page<KMO_PrefsPageGpuProcessing>()->comboGpuMemoryUsage->currentIndex(), 1);
  EXPECT_EQ(t.saved("ResampleMode"), 0);
  EXPECT_EQ(t.d.prefs.ints.value(pref_key::DownsampleMode), 0);
  EXPECT_EQ(t.d.prefs.ints.value(pref_key::GpuMemoryUsage), 1);

  // Restore Defaults withholds nothing again: the default memory use 2 is stored.
  Dialog reset;
  reset.unsuitable = true;
  reset.open({{"GpuMemoryUsage", 3}, {"GPUCompatibilityOverride", 0}});
  // Precondition: if item 2 were still on offer here, reaching it through defaults() would prove
  // nothing.
  ASSERT_FALSE(kmo_combo_offered(reset.d.page<KMO_PrefsPageGpuProcessing>()->comboGpuMemoryUsage, 2));
  reset.d.defaults();
  EXPECT_EQ(reset.d.page<KMO_PrefsPageGpuProcessing>()->comboGpuMemoryUsage->currentIndex(), 2);
  EXPECT_EQ(reset.saved("GpuMemoryUsage"), 2);

  Dialog suitable;
  suitable.open({{"GPUCompatibilityOverride", 1}});
  EXPECT_TRUE(suitable.d.page<KMO_PrefsPageGpuProcessing>()->cbGPUCompatibilityOverride->isHidden());
  // The override is hidden on suitable graphics, but a stored 1 survives the save.
  EXPECT_EQ(suitable.saved("GPUCompatibilityOverride"), 1);
}

TEST(GpuProcessingPage, TheContextDecidesWhichControlsAreShown) {
  Dialog t;
  t.d.setGraphicsFeatures(false, true, false);
  EXPECT_TRUE(t.d.page<KMO_PrefsPageGpuProcessing>()->cbSaveCompiledShaders->isHidden());
  EXPECT_FALSE(t.d.page<KMO_PrefsPageGpuProcessing>()->comboParallelUpload->isHidden());
  EXPECT_TRUE(t.d.page<KMO_PrefsPageGpuProcessing>()->comboGPUProcessing->isHidden());
  EXPECT_TRUE(t.d.page<KMO_PrefsPageGpuProcessing>()->labelGPUProcessing->isHidden());
  EXPECT_TRUE(t.d.page<KMO_PrefsPageGpuProcessing>()->cbGPUHalfBayer->isHidden());

  // Every combination of the three features, one after another: each
  // control shows by its own feature alone.
  const auto* page = t.d.page<KMO_PrefsPageGpuProcessing>();
  // Bits 1, 2 and 4 stand for the three arguments, so 5 means binaries and floats without desktop.
  // Reusing one page also proves that a hidden control is shown again when its feature returns.
  for (int bits = 0; bits < 8; ++bits) {
    const bool binaries = bits & 1, desktop = bits & 2, floats = bits & 4;
    SCOPED_TRACE(bits);
    t.d.setGraphicsFeatures(binaries, desktop, floats);
    EXPECT_EQ(page->cbSaveCompiledShaders->isHidden(), !binaries);
    EXPECT_EQ(page->labelParallelUpload->isHidden(), !desktop);
    EXPECT_EQ(page->comboParallelUpload->isHidden(), !desktop);
    EXPECT_EQ(page->labelGPUProcessing->isHidden(), !floats);
    EXPECT_EQ(page->comboGPUProcessing->isHidden(), !floats);
    EXPECT_EQ(page->cbGPUHalfBayer->isHidden(), !floats);
  }
}

// Without a check of its own the page finds the graphics unsuitable when
// either the renderer or the machine's model is a known bad one.
TEST(GpuProcessingPage, EitherABadRendererOrABadModelMakesTheGraphicsUnsuitable) {
  // The rows vary one cause at a time: a bad renderer with a good model, a good renderer with each
  // bad model, and pairs where neither is bad.
  const struct {
    const char* renderer;
    const char* model;
    bool unsuitable;
  } cases[] = {{"Intel(R) HD Graphics 4000", "", true},
               {"Intel(R) HD Graphics 4000", "macbookpro11,1", true},
               {"llvmpipe (LLVM 15.0.6, 256 bits)", "macbookpro9,2", true},
               {"llvmpipe (LLVM 15.0.6, 256 bits)", "macmini6,2", true},
               {"llvmpipe (LLVM 15.0.6, 256 bits)", "macbookpro11,1", false},
               {"Intel(R) HD Graphics 5000", "", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.renderer << " on " << c.model);
    setPlatformModelIdForTest(QString::fromLatin1(c.model));
    // A plain dialog is used because the Dialog helper would replace the very check under test.
    KMO_Prefs_Dialog d(nullptr);
    d.setGraphicsCaps(allCaps, true, QString::fromLatin1(c.renderer));
    EXPECT_EQ(d.page<KMO_PrefsPageGpuProcessing>()->unsuitableGraphics(), c.unsuitable);
  }
  // The model id is set outside any dialog and would carry over into later tests. The loop uses
  // EXPECT, which does not return on failure, so this line is still reached.
  setPlatformModelIdForTest(QString());
}

}  // namespace
