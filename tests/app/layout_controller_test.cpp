// The layout controller over a bare window: full screen and the return
// command's steps, minimising, and every command before the panels exist.
#include "mainwindow/layout_controller.h"

#include <QAction>
#include <QMainWindow>
#include <QMetaObject>
#include <gtest/gtest.h>

#include <memory>

#include "app/base/kmo_fontinfo.h"
#include "thumbnails/base/return_stack.h"
#include "widgets/kmo_gui.h"
#include "prefs/base/kmo_interface_style.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace app_layout_controller_test {

namespace {

// Joins the controller to a bare window whose panels are never built. The callbacks note their
// names in calls or change a field, so a test can compare exactly what a command asked for and in
// which order.
class LayoutController : public testing::Test {
 protected:
  void SetUp() override {
    // The window owns these actions and the map only points at them. They are checkable because
    // the tests read their checked state.
    for (const char* id : {"Fullscreen", "Minimize", "HideAll", "Window_XMP"}) {
      auto* a = new QAction(QLatin1String(id), &window);
      a->setCheckable(true);
      actions.insert(QLatin1String(id), a);
    }
    KMO_LayoutController::services_t s;
    s.window = &window;
    s.gui = &gui;
    s.prefs = &prefs;
    s.actions = &actions;
    s.fonts = &fonts;
    s.style = &style;
    s.panels = [this] { return gui.persistencePanels(); };
    s.hideAllPanels = [this](const QRect& area, int mode) { gui.hideAll(area, mode); };
    s.restoreAllPanels = [this] { gui.restoreAllVisibility(); };
    s.gridShown = [this] { return grid; };
    // Flipping grid lets gridShown answer with the new state on the next question, as a real
    // switch would.
    s.turnGrid = [this] {
      calls << "turnGrid";
      grid = !grid;
    };
    s.setReturnCommand = [this](bool enabled, const QString& text) {
      returnEnabled = enabled;
      // An empty text keeps the last one, so returnText holds the latest label that was really
      // given.
      if (!text.isEmpty()) returnText = text;
    };
    s.repaintImage = [this] { calls << "repaint"; };
    s.updateZoomTexts = [this] { calls << "zoomTexts"; };
    s.refitBarOnNextResize = [this] { calls << "refitNext"; };
    s.cancelManualWB = [this] { calls << "cancelWB"; };
    s.showShownFolderInTree = [this] { calls << "folderInTree"; };
    // The services hold pointers to the fixture's members and lambdas that capture this, so the
    // controller must not outlive the fixture.
    controller = std::make_unique<KMO_LayoutController>(std::move(s));
  }

  QMainWindow window;
  kmo_gui_t gui;
  KMO_Prefs prefs;
  QMap<QString, QAction*> actions;
  kmo_fontinfo_t fonts;
  kmo_interface_style_t style;
  bool grid = false;
  bool returnEnabled = false;
  QString returnText;
  QStringList calls;
  // Declared last and so destroyed first, while the window, preferences and actions it was given
  // still exist.
  std::unique_ptr<KMO_LayoutController> controller;
};

TEST_F(LayoutController, FullScreenPushesAReturnStepAndRefitsTheBarBothWays) {
  controller->fullScreen();
  EXPECT_TRUE(window.isFullScreen());
  EXPECT_TRUE(actions["Fullscreen"]->isChecked());
  EXPECT_EQ(controller->returnSteps(), QList<int>{KMO_ReturnFullScreen});
  EXPECT_TRUE(returnEnabled);
  EXPECT_EQ(calls, QStringList({"repaint", "zoomTexts", "refitNext"}));

  calls.clear();
  // The same command leaves full screen, and takes its own step off the list again.
  controller->fullScreen();
  EXPECT_FALSE(window.isFullScreen());
  EXPECT_FALSE(actions["Fullscreen"]->isChecked());
  EXPECT_TRUE(controller->returnSteps().isEmpty());
  EXPECT_FALSE(returnEnabled) << "nothing is left to return to";
  EXPECT_EQ(calls, QStringList({"repaint", "zoomTexts", "refitNext"}));
}

TEST_F(LayoutController, ReturnUndoesTheLastStepFirstAndThenNothing) {
  controller->gridLeft();
  ASSERT_EQ(returnText, "Close Single image");
  controller->fullScreen();
  // The newest step stands last. The extra parentheses keep the macro from splitting the list at
  // its comma.
  ASSERT_EQ(controller->returnSteps(), (QList<int>{KMO_ReturnSingleImage, KMO_ReturnFullScreen}));
  calls.clear();

  controller->returnFromSomething();
  EXPECT_FALSE(window.isFullScreen());
  EXPECT_EQ(controller->returnSteps(), QList<int>{KMO_ReturnSingleImage});
  // Undoing the full-screen step must leave the grid alone; its turn comes with the next return.
  EXPECT_FALSE(calls.contains("turnGrid"));

  calls.clear();
  controller->returnFromSomething();
  EXPECT_EQ(calls, QStringList{"turnGrid"});
  EXPECT_TRUE(controller->returnSteps().isEmpty());

  calls.clear();
  // With no steps left, the command makes no callback at all.
  controller->returnFromSomething();
  EXPECT_TRUE(calls.isEmpty());
}

// Before the panels, the bar and the views are made, every command that
// opens no dialog returns without touching them.
TEST_F(LayoutController, EveryCommandIsSafeBeforeThePanelsExist) {
  // With XMP off, the reset has to disable Window_XMP, which is enabled when created; the last
  // check reads this.
  prefs.ints[pref_key::UseXMP] = 0;
  // The order matters: hideAllWindows runs before resetDockPositions, so the checks after the loop
  // see the state the reset leaves.
  for (const char* slot : {"histogramOnOff", "exifWindowOnOff", "statsWindowOnOff", "xmpWindowOnOff",
                           "filmstripOnOff", "foldersOnOff", "filterWindowOnOff", "setFocusToFolders",
                           "setFocusToFavoriteFolders", "setFocusToGrid", "setFocusToFilmstrip", "hideAllWindows",
                           "resetDockPositions"}) {
    SCOPED_TRACE(slot);
    // invokeMethod finds the slot by name and returns false if there is none, so a renamed slot
    // fails here. The direct connection runs it before the call returns.
    EXPECT_TRUE(QMetaObject::invokeMethod(controller.get(), slot, Qt::DirectConnection));
  }
  EXPECT_TRUE(calls.isEmpty()) << qPrintable(calls.join(QLatin1Char(' ')));
  EXPECT_FALSE(actions["HideAll"]->isChecked()) << "the reset shows the panels again";
  EXPECT_FALSE(actions["Window_XMP"]->isEnabled()) << "the reset offers the XMP panel only with XMP on";
}

}  // namespace
}  // namespace app_layout_controller_test
