// The real window on a real OpenGL context: each opened file brings its
// exposure readout and its white-balance presets to the bottom bar, takes
// the rating and label feedback away and is drawn with the focus peaking
// the controls show; the deferred start-up gives both raw processors the
// working space of raw data and the texture limit, and publishes the
// display's colour management beside the XMP configuration.
#include <gtest/gtest.h>
#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/control/open_commands.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/control/paging_commands.h"
#include "browse/opening/kmo_opening_road.h"
#include "lifecycle/lifecycle_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_runtime_config.h"
#include "panels/kmo_bb_combo.h"
#include "panels/kmo_bb_variable_text_button.h"
#include "panels/kmo_xmp_feedback.h"
#include "processing/raw_processor.h"
#include "render/kmo_compiled_shader.h"
#include "render/kmo_scene.h"
#include "tests/app/gl/shown_gl_window.h"
#include "tests/support/log_capture.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "tests/support/wait_events.h"
#include "views/base/kmo_display_controls.h"
#include "views/control/colour_profiles.h"
#include "views/control/display_controller.h"
#include "views/control/white_balance_commands.h"
#include "views/kmo_view_grid.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace gl_mainwindow_display_follow_gl_test {

namespace {

using kmo::test::waitFor;

class FollowWindow : public testing::Test {
 protected:
  // A shown window with 01.dng (exposed at -1 EV) and 02.dng (-4 EV) open
  // at the first, each file at its automatic exposure correction.
  void openFolder() {
    ASSERT_TRUE(folder.isValid());
    for (int i = 0; i < 2; ++i) {
      kmo::test::ColourBarLayout layout;
      layout.bars = {"red", "green", "white"};
      layout.exposureEv = i == 0 ? -1.0 : -4.0;
      const QString name = QStringLiteral("0%1.dng").arg(i + 1);
      ASSERT_TRUE(kmo::test::writeColourBarDng(QDir(folder.path()).filePath(name).toStdString(), layout));
    }
    // Each file opens at its automatic exposure correction.
    window.stateForTest().prefs.ints[pref_key::ExpCorrFileOpen] = 1;
    ASSERT_TRUE(kmo::test::showWithGL(window));
    window.openingController()->openCommands().openDroppedFolder(folder.path(), 0x2);
    ASSERT_TRUE(waitFor([&] { return shownIdle(QStringLiteral("01.dng")); }, 60000));
  }
  bool shownIdle(const QString& name) {
    return window.openingRoad()->state().currentFile.endsWith(name) && !window.openingRoad()->lock().isHeld();
  }
  void showSecond() {
    ASSERT_TRUE(window.openingRoad()->lock().verbose_mutex_trylock(0, false));
    window.openingController()->paging().goToFileByIndex(1, 1);
    ASSERT_TRUE(waitFor([&] { return shownIdle(QStringLiteral("02.dng")); }, 60000));
  }
  // The focus-peaking kinds of the display shader the primary scene uses.
  int shaderFocusBits() {
    const KMO_Scene* scene = window.gui().viewGrid->scene(-1);
    return scene->shaders.at(scene->currentShader)->modeBits & 14;
  }
  QStringList presetTexts() {
    QStringList texts;
    for (int i = 0; i < window.gui().bottomBar.wbPresets->count(); ++i)
      texts << window.gui().bottomBar.wbPresets->itemText(i);
    return texts;
  }
  QStringList tableNames() {
    QStringList names;
    for (const wb_item_t& entry : window.root().rawProcessor->wbTable)
      names << KMO_RawProcessor::index2wbname(entry.code);
    return names;
  }

  LogCapture log;
  QTemporaryDir folder;
  KMO_MainWindow window;
};

TEST_F(FollowWindow, EachFileBringsItsReadoutAndPresetsAndTakesTheFeedbackAway) {
  openFolder();
  const QString first = window.gui().bottomBar.exposureValue->text();
  EXPECT_TRUE(first.endsWith(QLatin1String(" EV"))) << first.toStdString();
  EXPECT_EQ(presetTexts(), tableNames());
  EXPECT_EQ(window.gui().bottomBar.wbPresets->currentIndex(), window.root().rawProcessor->wbIndex);

  window.gui().xmpFeedback->show();
  showSecond();
  EXPECT_FALSE(window.gui().xmpFeedback->isVisible());
  EXPECT_NE(window.gui().bottomBar.exposureValue->text(), first);
  EXPECT_EQ(presetTexts(), tableNames());
}

TEST_F(FollowWindow, FocusPeakingIsDrawnOnTheNextFileAndAfterAWhiteBalanceChange) {
  openFolder();
  QAction* peaking = window.keyact().action_map.value(QStringLiteral("FocusPeak"));
  peaking->setEnabled(true);
  peaking->trigger();
  ASSERT_EQ(window.displayController()->controls().focusPeaking(), 2);
  ASSERT_EQ(shaderFocusBits(), 2);
  showSecond();
  EXPECT_EQ(shaderFocusBits(), 2);
  window.displayController()->whiteBalance().turnWB();
  EXPECT_EQ(shaderFocusBits(), 2);
}

// The whole deferred start-up of a window whose preferences name Adobe RGB
// as the working space of raw data, with colour management on and off.
TEST(MainWindowStartupGL, RawProcessorsGetTheWorkingSpaceAndTheTextureLimit) {
  // The processor check reads the features the entry point fills.
  KMO_LifecycleController::initCPU();
  for (const int colourManagement : {1, 0}) {
    SCOPED_TRACE(colourManagement);
    const int displayGeneration = KMO_RuntimeConfig::generation(GP_DISPLAY_COLOR_MANAGEMENT);
    KMO_MainWindow window;
    ASSERT_FALSE(window.constructionFailed());
    // Construction publishes the XMP configuration; the start-up after it
    // leaves that configuration alone.
    const int xmpGeneration = KMO_RuntimeConfig::generation(GP_XMP_CONFIG);
    window.stateForTest().prefs.ints[pref_key::ColorManagement] = colourManagement;
    window.stateForTest().prefs.ints[pref_key::RAWInternalProfile] = 1;
    ASSERT_TRUE(kmo::test::runQuietStartup(window));

    const int space = colourManagement > 0 ? 1 : 0;
    EXPECT_EQ(window.root().rawProcessor->outputColorSpace, space);
    EXPECT_EQ(window.gui().viewGrid->rawProcessor->outputColorSpace, space);
    const int limit = std::clamp(window.gui().viewGrid->caps.maxTextureSize, 128, 65536);
    EXPECT_EQ(window.root().rawProcessor->maxTileSide, limit);
    EXPECT_EQ(window.gui().viewGrid->rawProcessor->maxTileSide, limit);
    EXPECT_EQ(window.root().rawProcessor->sliceMemory.sliceSize, std::min(1024, limit));

    // Published under a key of its own: the XMP configuration stays.
    EXPECT_EQ(KMO_RuntimeConfig::generation(GP_DISPLAY_COLOR_MANAGEMENT), displayGeneration + 1);
    EXPECT_EQ(KMO_RuntimeConfig::generation(GP_XMP_CONFIG), xmpGeneration);
    EXPECT_EQ(KMO_RuntimeConfig::intValue(GP_DISPLAY_COLOR_MANAGEMENT), colourManagement);
    EXPECT_EQ(runtimeByteArray(GP_DISPLAY_COLOR_MANAGEMENT),
              colourManagement > 0 ? window.displayController()->colourProfiles().displayProfileData()
                                   : QByteArray());
    kmo::test::closeEndingTheRun(window);
    kmo::test::settle(100);
  }
}

}  // namespace
}  // namespace gl_mainwindow_display_follow_gl_test
