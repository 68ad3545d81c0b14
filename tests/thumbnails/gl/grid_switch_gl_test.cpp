// The switch between the single image and the image grid in a real shown
// window, with the grid's raw reading on and off: the command's text, the
// grid-only controls, the page shown, the image kept or let go behind the
// grid, and the file shown again when the grid is left.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTemporaryDir>

#include "mainwindow/kmo_mainwindow.h"
#include "panels/kmo_bb_button.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "panels/kmo_bottom_bar.h"
#include "panels/kmo_histogram_window.h"
#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "shortcuts/base/kmo_keyact.h"
#include "tests/support/log_capture.h"
#include "tests/support/opening/bars_folder_window.h"
#include "tests/support/wait_events.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_gui.h"
#include "window/kmo_controllers.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace gl_grid_switch_gl_test {

namespace {

using kmo::test::waitFor;

TEST(GridSwitchGL, EnteringAndLeavingTheGridSetsItsControlsAndKeepsOrLetsGoTheImage) {
  struct Case {
    const char* name;
    bool rawRead;
    int rawHandling;
    int cleanOnSwitch;
  };
  const Case cases[] = {
      {"raw reading off", false, 0, 0},
      {"raw reading on, reprocessed", true, 0, 1},
      {"raw reading on, kept", true, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    KMO_MainWindow window;
    KMO_Prefs& prefs = window.stateForTest().prefs;
    prefs.ints[pref_key::GridRawHandling] = c.rawHandling;
    prefs.ints[pref_key::GridCleanImageOnSwitch] = c.cleanOnSwitch;
    ASSERT_TRUE(kmo::test::openBarsFolder(window, folder.path(), 2));
    const QString first = kmo::test::barsFile(folder.path(), 1);
    QAction* toggle = window.keyact().action_map.value(QStringLiteral("ToggleFSGrid"));
    QAction* rawRead = window.keyact().action_map.value(QStringLiteral("GridRawRead"));
    ASSERT_TRUE(toggle && rawRead);
    rawRead->setChecked(c.rawRead);
    QStackedWidget* stack = window.gui().centralStack;
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->currentIndex(), 0);

    KMO_Scene* scene = window.gui().viewGrid->scene(-1);
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->imageShown) << "the opened file is drawn before the grid";

    LogCapture log;
    window.services().fileList->switchGrid(true, false);
    // "GridCleanImageOnSwitch" draws the image view empty once on the way in.
    EXPECT_EQ(LogCapture::count("scene clean started"), c.cleanOnSwitch > 0 ? 1 : 0);
    EXPECT_EQ(LogCapture::count("scene clean finished"), c.cleanOnSwitch > 0 ? 1 : 0);
    EXPECT_EQ(window.gui().viewGrid->scene(-1)->cleaned, 0);
    EXPECT_EQ(stack->currentIndex(), 1) << "the grid's page";
    EXPECT_TRUE(window.services().fileList->gridShown());
    EXPECT_EQ(toggle->text(), QStringLiteral("Switch to single image"));
    EXPECT_TRUE(rawRead->isEnabled());
    if (window.gui().histogramWindow && window.gui().histogramWindow->statsButton)
      EXPECT_FALSE(window.gui().histogramWindow->statsButton->isHidden());
    if (!c.rawRead) {
      EXPECT_FALSE(window.root().rawProcessor->holdsAnyImage()) << "no file stays open behind the grid";
    } else {
      EXPECT_TRUE(window.root().rawProcessor->holdsAnyImage());
      // Reprocessing for the grid stops drawing the old image; keeping it
      // leaves it drawn.
      EXPECT_EQ(scene->imageShown, c.rawHandling > 0);
    }

    window.services().fileList->switchGrid(false, false);
    EXPECT_EQ(stack->currentIndex(), 0);
    EXPECT_FALSE(window.services().fileList->gridShown());
    EXPECT_EQ(toggle->text(), QStringLiteral("Switch to image grid"));
    EXPECT_FALSE(rawRead->isEnabled());
    if (window.gui().histogramWindow && window.gui().histogramWindow->statsButton)
      EXPECT_TRUE(window.gui().histogramWindow->statsButton->isHidden());
    EXPECT_TRUE(kmo::test::showsIdle(window, first)) << "the grid's file is shown again";
    EXPECT_TRUE(waitFor([&] { return window.root().rawProcessor->holdsAnyImage(); }, 60000));
    window.close();
  }
}

// A grid that keeps the raw image ("GridRawHandling" 1) gives it back on the
// way out as it was: no file opened again, the textures and the view's fit
// and scale untouched. Once raw reading is off, the grid's selected file is
// opened on the way out, whatever image the scene still holds.
TEST(GridSwitchGL, LeavingAGridThatKeptItsRawImageShowsItAsItWasUnlessRawReadingIsOff) {
  for (const bool rawReadAtExit : {true, false}) {
    SCOPED_TRACE(rawReadAtExit ? "raw reading on at exit" : "raw reading off at exit");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    KMO_MainWindow window;
    KMO_Prefs& prefs = window.stateForTest().prefs;
    prefs.ints[pref_key::GridRawHandling] = 1;
    prefs.ints[pref_key::GridCleanImageOnSwitch] = 0;
    ASSERT_TRUE(kmo::test::openBarsFolder(window, folder.path(), 2));
    QAction* rawRead = window.keyact().action_map.value(QStringLiteral("GridRawRead"));
    ASSERT_NE(rawRead, nullptr);
    rawRead->setChecked(true);
    KMO_Scene* scene = window.gui().viewGrid->scene(-1);
    KMO_View* view = window.gui().viewGrid->view(-1);
    ASSERT_TRUE(scene && view);
    view->fitMode = KMO_FIT_WIDTH;
    const QTransform scaleBefore = view->transform();

    window.services().fileList->switchGrid(true, false);
    ASSERT_TRUE(window.services().fileList->gridShown());
    ASSERT_TRUE(window.root().rawProcessor->holdsAnyImage());
    ASSERT_TRUE(scene->texturesValid);
    const QString second = kmo::test::barsFile(folder.path(), 2);
    if (!rawReadAtExit) {
      // The command's check mark alone, as a restored layout sets it.
      const QSignalBlocker quiet(rawRead);
      rawRead->setChecked(false);
      window.thumbnailData()->setFileActivationState(second, 2, false);
    }

    LogCapture log;
    window.services().fileList->switchGrid(false, false);
    EXPECT_FALSE(window.services().fileList->gridShown());
    if (rawReadAtExit) {
      EXPECT_TRUE(scene->texturesValid) << "the kept image is drawn again";
      EXPECT_TRUE(scene->imageShown);
      EXPECT_EQ(view->fitMode, KMO_FIT_WIDTH);
      EXPECT_EQ(view->transform(), scaleBefore);
      EXPECT_EQ(window.openingRoad()->state().currentFile, kmo::test::barsFile(folder.path(), 1));
      EXPECT_TRUE(window.root().rawProcessor->holdsAnyImage());
    } else {
      EXPECT_TRUE(kmo::test::showsIdle(window, second)) << "the grid's selected file is opened";
    }
    window.close();
  }
}

// Raw reading switched inside the grid: on, the grid's active file is
// opened behind it; off, the file is let go and nothing stays open. The
// command and the histogram panel's button follow each other either way.
TEST(GridSwitchGL, RawReadingSwitchedInTheGridOpensOrLetsGoTheActiveFile) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  KMO_MainWindow window;
  ASSERT_TRUE(kmo::test::openBarsFolder(window, folder.path(), 2));
  QAction* rawRead = window.keyact().action_map.value(QStringLiteral("GridRawRead"));
  ASSERT_NE(rawRead, nullptr);
  ASSERT_TRUE(window.gui().histogramWindow && window.gui().histogramWindow->statsButton);
  QPushButton* stats = window.gui().histogramWindow->statsButton;
  rawRead->setChecked(false);
  stats->setChecked(false);
  window.services().fileList->switchGrid(true, false);
  ASSERT_TRUE(window.services().fileList->gridShown());
  ASSERT_FALSE(window.root().rawProcessor->holdsAnyImage());
  const QString second = kmo::test::barsFile(folder.path(), 2);
  window.thumbnailData()->setFileActivationState(second, 2, false);

  rawRead->trigger();
  EXPECT_TRUE(rawRead->isChecked());
  EXPECT_TRUE(stats->isChecked());
  EXPECT_TRUE(kmo::test::showsIdle(window, second)) << "the active file is opened behind the grid";
  EXPECT_TRUE(waitFor([&] { return window.root().rawProcessor->holdsAnyImage(); }, 60000));
  EXPECT_TRUE(window.services().fileList->gridShown());

  stats->click();
  EXPECT_FALSE(stats->isChecked());
  EXPECT_FALSE(rawRead->isChecked());
  EXPECT_FALSE(window.root().rawProcessor->holdsAnyImage()) << "the file is let go";
  EXPECT_TRUE(window.openingRoad()->state().currentFile.isEmpty());

  stats->click();
  EXPECT_TRUE(rawRead->isChecked());
  EXPECT_TRUE(kmo::test::showsIdle(window, second));
  window.close();
}

// With the grid's own file controls (feature 1) and raw reading on, the
// grid's rating and rotation controls follow whether sidecars may be
// written: live when they may, greyed when the XMP files are read-only.
TEST(GridSwitchGL, TheGridsFileControlsFollowWhetherSidecarsMayBeWritten) {
  for (const int readOnly : {0, 1}) {
    SCOPED_TRACE(readOnly ? "read-only sidecars" : "writable sidecars");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    KMO_MainWindow window;
    window.root().featureSet = window.root().featureSet | 1;
    KMO_Prefs& prefs = window.stateForTest().prefs;
    prefs.ints[pref_key::UseXMP] = 1;
    prefs.ints[pref_key::XMPReadonly] = readOnly;
    ASSERT_TRUE(kmo::test::openBarsFolder(window, folder.path(), 2));
    QAction* rawRead = window.keyact().action_map.value(QStringLiteral("GridRawRead"));
    QAction* rotate = window.keyact().action_map.value(QStringLiteral("Rotate_90_CW"));
    ASSERT_TRUE(rawRead && rotate);
    rawRead->setChecked(true);
    const kmo_bottom_bar_t& bar = window.gui().bottomBar;
    ASSERT_TRUE(bar.rotateLeft && bar.rotateRight && bar.ratingButtons[3]);
    // Each control starts the other way, so that entering the grid must set it.
    for (QWidget* control : std::initializer_list<QWidget*>{bar.rotateLeft, bar.rotateRight, bar.ratingButtons[3]})
      control->setEnabled(readOnly != 0);
    rotate->setEnabled(readOnly != 0);
    window.services().fileList->switchGrid(true, false);
    ASSERT_TRUE(window.services().fileList->gridShown());
    EXPECT_EQ(bar.rotateLeft->isEnabled(), readOnly == 0);
    EXPECT_EQ(bar.rotateRight->isEnabled(), readOnly == 0);
    EXPECT_EQ(rotate->isEnabled(), readOnly == 0);
    EXPECT_EQ(bar.ratingButtons[3]->isEnabled(), readOnly == 0);
    window.close();
  }
}

}  // namespace
}  // namespace gl_grid_switch_gl_test
