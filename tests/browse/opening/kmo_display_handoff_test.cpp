// The hand-off of a processed image to the GPU scene: resampling by size,
// upload mode, colour profile and the GPU capability word.
#include <gtest/gtest.h>

#include "browse/opening/base/kmo_display_handoff.h"
#include "tests/support/opening/fake_display.h"
#include "tests/support/opening/fake_settings.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace opening_kmo_display_handoff_test {

namespace {

using namespace kmo::test;

// The handoff works on the state, settings and fakes above it, so a test sets those fields first
// and then calls it. A new Road for each case keeps recorded calls and settings from leaking into
// the next.
struct Road {
  KMO_OpeningState state;
  FakeSettings settings;
  FakeDisplayProcessor processor;
  FakeDisplayWindow window;
  KMO_DisplayHandoff handoff{state, settings, processor, window};
};

TEST(DisplayHandoff, LargeImagesTakeTheFastResamplingAndUploadFollowsMemoryUse) {
  struct Case {
    const char* what;
    QSize size;
    // The limit is not counted in millions of pixels: 6000 x 4000 is 24,000,000 pixels and still
    // passes as within 23. In units of 1024 x 1024 it is about 22.9, over 20 but under 23.
    int limit, memory;
    bool parallel;
    // The first two numbers are the resample and downsample modes. They follow the settings 2 and
    // 3 below, and both drop to 1 when the image is over the limit.
    QList<int> shader;
    // Upload mode 1 needs both a memory use above 1 and a window that can upload in parallel:
    // memory 2 with parallel gives 1, memory 1 with parallel gives 0, and memory 3 without
    // parallel gives 0.
    unsigned upload;
  };
  const Case cases[] = {
      {"6000 x 4000 over a limit of 20", {6000, 4000}, 20, 2, true, {1, 1, 3, 6}, 1},
      {"6000 x 4000 within 23", {6000, 4000}, 23, 2, true, {2, 3, 3, 6}, 1},
      {"memory use 1", {600, 400}, 20, 1, true, {2, 3, 3, 6}, 0},
      {"no parallel upload", {600, 400}, 20, 3, false, {2, 3, 3, 6}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Road road;
    road.settings.values[pref_key::ResampleAdvancedLimit] = c.limit;
    road.settings.values[pref_key::ResampleMode] = 2;
    road.settings.values[pref_key::DownsampleMode] = 3;
    road.settings.values[pref_key::GpuMemoryUsage] = c.memory;
    road.window.parallel = c.parallel;
    road.window.focus = 3;
    road.state.currentImageIndex = 1;
    road.processor.images[1].present = true;
    road.processor.images[1].size = c.size;
    road.processor.images[1].profile = "srgb";
    road.handoff.displayImage(false);
    // The shader list is checked for exactly one entry before it is indexed, which also shows that
    // the program is chosen once per display.
    ASSERT_EQ(road.window.shaders.size(), 1);
    EXPECT_EQ(road.window.shaders[0], c.shader);
    ASSERT_EQ(road.window.photos.size(), 1);
    EXPECT_EQ(road.window.photos[0].memory, c.memory);
    EXPECT_EQ(road.window.photos[0].index, 1);
    EXPECT_EQ(road.window.photos[0].key, "srgb");
    EXPECT_EQ(road.window.photos[0].upload, c.upload);
    // The whole list is compared, so an extra call or a changed order fails the test as well as a
    // missing one.
    EXPECT_EQ(road.window.calls,
              QStringList({"checkUSMPossible", "hideMessage", "displayExposureValue", "updateAll"}));
  }
}

TEST(DisplayHandoff, DecodeScaleIsLimitedAndAMissingImageLeavesTheSceneAlone) {
  Road road;
  road.state.currentImageIndex = 2;
  road.processor.images[2].present = true;
  // A decode scale of 4 reaches the window as 2, and 0.25 further down as 0.5.
  road.processor.images[2].scale = 4.0f;
  road.handoff.displayImage(false);
  EXPECT_FLOAT_EQ(road.window.viewScale, 2.0f);
  road.processor.images[2].scale = 0.25f;
  road.handoff.displayImage(false);
  EXPECT_FLOAT_EQ(road.window.viewScale, 0.5f);

  // Nothing decoded: no shader, no photo; the exposure display still runs,
  // the repaint only when asked for and no open is in progress.
  Road empty;
  empty.state.currentImageIndex = 0;
  empty.state.openingInProgress = true;
  empty.handoff.displayImage(false);
  EXPECT_TRUE(empty.window.shaders.isEmpty());
  EXPECT_TRUE(empty.window.photos.isEmpty());
  EXPECT_EQ(empty.window.calls, QStringList{"displayExposureValue"});
  empty.state.openingInProgress = false;
  // Cleared so that the second list stands alone. With the argument true and no open in progress
  // it still holds just displayExposureValue, with no updateAll.
  empty.window.calls.clear();
  empty.handoff.displayImage(true);
  EXPECT_EQ(empty.window.calls, QStringList{"displayExposureValue"});
}

// The order of the decisions matters. Colour management off gives srgb whatever the image carries.
// The raw image, index 0 with raw data, uses its own profile or falls back to prophotorgb65
// without a box. Other images use an embedded profile if it is long enough and accepted, and
// otherwise a space for untagged images.
TEST(DisplayHandoff, ColourNameByImageKindProfileAndSettings) {
  // Long enough to count as a real profile; the cases with 3, 10 and 20 bytes are treated as
  // having none.
  const QByteArray icc(64, 'x');
  struct Case {
    const char* what;
    int index;
    int colorManagement;
    QString profile;
    QByteArray bytes;
    bool rawData;
    // colorSpace is the raw file's own code and serves an untagged image beside it: code 3 gives
    // adobergb with the setting at 0. Without raw data the untagged setting decides: 1 gives
    // adobergb and 2 prophotorgb65. answer is the window's verdict on a profile, 0 for usable.
    int colorSpace, untagged, answer;
    QString expected;
    // A box appears for a refused embedded profile, but not for a refused raw one, nor for a
    // profile too short to be tried.
    int boxes;
  };
  const Case cases[] = {
      {"colour management off", 0, 0, "camera", icc, true, 0, 0, 0, "srgb", 0},
      {"raw with a usable profile", 0, 1, "camera", icc, true, 0, 0, 0, "camera", 0},
      {"raw with a refused profile", 0, 1, "camera", icc, true, 0, 0, 1, "prophotorgb65", 0},
      {"raw without a profile", 0, 1, "", QByteArray(), true, 0, 0, 0, "prophotorgb65", 0},
      {"raw with a 3-byte profile", 0, 1, "camera", QByteArray(3, 'x'), true, 0, 0, 0, "prophotorgb65", 0},
      {"preview named srgb", 1, 1, "srgb", QByteArray(), true, 0, 2, 1, "srgb", 0},
      {"Lab image", 1, 1, "LAB", icc, true, 0, 0, 0, "prophotorgb65", 0},
      {"untagged beside a raw file of code 3", 2, 1, "", QByteArray(), true, 3, 0, 0, "adobergb", 0},
      {"untagged beside a raw file of code 5", 2, 1, "", QByteArray(), true, 5, 3, 0, "displayp3", 0},
      {"untagged lone image", 1, 1, "x", QByteArray(20, 'x'), false, 3, 1, 0, "adobergb", 0},
      {"short ICC bytes", 1, 1, "Some", QByteArray(10, 'x'), false, 0, 2, 0, "prophotorgb65", 0},
      {"usable embedded profile", 1, 1, "Some", icc, false, 0, 0, 0, "Some", 0},
      {"refused embedded profile", 1, 1, "Some", icc, false, 0, 1, 1, "adobergb", 1},
      {"index past the images", 5, 1, "Some", icc, false, 0, 0, 0, "Some", 0},
      {"no image current: the first record", -1, 1, "Some", icc, false, 0, 0, 0, "Some", 0},
      {"no image current, untagged", -1, 1, "", QByteArray(), false, 0, 1, 0, "adobergb", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Road road;
    road.settings.values[pref_key::ColorManagement] = c.colorManagement;
    road.settings.values[pref_key::CMProfileForUntaggedJPEGS] = c.untagged;
    road.state.currentImageIndex = c.index;
    // Fills the record the handoff is expected to read: index 5 ends at record 2 and -1 at record
    // 0. It must be a reference, or the values would be set on a copy.
    auto& image = road.processor.images[std::clamp(c.index, 0, 2)];
    image.profile = c.profile;
    image.icc = c.bytes;
    road.processor.rawData = c.rawData;
    road.processor.colorSpace = c.colorSpace;
    road.window.profileAnswer = c.answer;
    EXPECT_EQ(road.handoff.getColorName(road.processor), c.expected);
    EXPECT_EQ(road.window.boxes.size(), c.boxes);
  }
}

TEST(DisplayHandoff, RefusedProfileWarningNamesTheUntaggedSpaceAndCanBeOff) {
  // Turning the warning off removes the box and nothing else: the refused profile is still
  // replaced, and the name is displayp3 in both rounds.
  for (int warn : {1, 0}) {
    Road road;
    road.settings.values[pref_key::CMWarnOnBadEmbeddedProfiles] = warn;
    road.settings.values[pref_key::CMProfileForUntaggedJPEGS] = 3;
    road.settings.values[pref_key::DialogsFont] = 1;
    road.state.currentImageIndex = 1;
    road.processor.images[1].profile = "Broken";
    road.processor.images[1].icc = QByteArray(64, 'x');
    road.processor.images[1].readerProfile = true;
    // Any non-zero answer is a refusal; the table above uses 1, this test 2.
    road.window.profileAnswer = 2;
    EXPECT_EQ(road.handoff.getColorName(road.processor), "displayp3");
    EXPECT_EQ(road.window.profileChecks, QStringList{"Broken|1"});
    const QStringList box{
        "Color profile problem|Cannot use embedded color profile.<p>Color profile for untagged image is used (Display "
        "P3 RGB)|1"};
    EXPECT_EQ(road.window.boxes, warn ? box : QStringList());
  }
}

// The word starts from the scene's own bits and gains one bit for each extra feature that both the
// settings and the scene allow.
TEST(DisplayHandoff, CapabilityWordFromSceneAndSettings) {
  struct Case {
    const char* what;
    bool possible, on;
    unsigned caps;
    int processing2, halfFloat, parallelSetting, oeue, halfBayer;
    bool sceneHalf, sceneParallel, f16c;
    // With processing 1 the bits 0x79 are taken out, so 0x7F leaves 0x06. Half floats add 0x40000,
    // and 0x80000 joins it when either the setting or the scene rules out parallel upload, giving
    // 0xC0000. Serial upload without half floats adds nothing, so that case ends at 0.
    unsigned expected;
  };
  const Case cases[] = {
      {"off", true, false, 0xFF, 2, 1, 1, 1, 1, true, true, true, 0},
      {"not possible", false, true, 0xFF, 2, 1, 1, 1, 1, true, true, true, 0},
      {"all raw files", true, true, 0x7F, 2, 1, 1, 0, 0, true, true, true, 0x7F | 0x40000},
      {"Bayer only drops 0x79", true, true, 0x7F, 1, 1, 1, 0, 0, true, true, true, 0x06 | 0x40000},
      {"serial upload by setting", true, true, 0, 0, 1, 0, 0, 0, true, true, true, 0xC0000},
      {"serial upload by scene", true, true, 0, 0, 1, 1, 0, 0, true, false, true, 0xC0000},
      {"no half floats without F16C", true, true, 0, 0, 1, 0, 0, 0, true, false, false, 0},
      {"half floats off", true, true, 0, 0, 0, 0, 0, 0, true, false, true, 0},
      {"marks and half Bayer", true, true, 0, 0, 0, 1, 1, 1, false, true, true, 0x300000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Road road;
    road.window.gpuPossible = c.possible;
    road.window.caps = c.caps;
    road.window.halfFloat = c.sceneHalf;
    road.window.parallel = c.sceneParallel;
    road.window.f16c = c.f16c;
    road.settings.values[pref_key::GPUProcessing2] = c.processing2;
    road.settings.values[pref_key::UseHalfFloat] = c.halfFloat;
    road.settings.values[pref_key::GPUParallelUpload] = c.parallelSetting;
    road.settings.values[pref_key::OEUEOnGPU] = c.oeue;
    road.settings.values[pref_key::GPUHalfBayer] = c.halfBayer;
    EXPECT_EQ(road.handoff.setGPURendering(c.on), c.expected);
    EXPECT_EQ(road.window.processorsWord, c.expected);
    // Linking depends on the feature being on and possible, not on the word: the case without F16C
    // yields 0 and must still link. Off or impossible gives 0 and no link.
    EXPECT_EQ(road.window.processorsLinked, c.expected != 0 || (c.on && c.possible));
  }
}

}  // namespace
}  // namespace opening_kmo_display_handoff_test
