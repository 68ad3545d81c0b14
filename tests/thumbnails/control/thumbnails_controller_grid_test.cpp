// The shown main window switching between the thumbnail grid and the single
// image, going full screen and back through the return command, following
// its own resizes and the screens' pixel ratios, passing navigation keys to
// the filmstrip, and keeping the thumbnail sizes of the two views.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "folders/kmo_folders.h"
#include "mainwindow/base/window_events.h"
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/layout_controller.h"
#include "mainwindow/view_input.h"
#include "metadata/kmo_metadata_cache.h"
#include "metadata/kmo_metadata_decoder.h"
#include "metadata/kmo_runtime_config.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "panels/kmo_bottom_bar.h"
#include "panels/kmo_folder_filter.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_set_manual_wb.h"
#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "tests/app/shown_main_window.h"
#include "tests/support/log_capture.h"
#include "tests/support/qt_gtest_printers.h"
#include "tests/support/window_lists.h"
#include "thumbnails/base/date_range_filter.h"
#include "thumbnails/base/grid_fit.h"
#include "thumbnails/base/return_stack.h"
#include "thumbnails/control/grid_commands.h"
#include "thumbnails/control/grid_fitting.h"
#include "thumbnails/control/thumbnail_sizes.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "thumbnails/control/thumbnails_grid_switch.h"
#include "thumbnails/control/thumbnails_list_receiver.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumb_params.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/pref_keys.h"
#include "window/kmo_controllers.h"
#include "window/shown_file.h"
#include "window/window_screens.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace app_mainwindow_grid_switch_test {

namespace {

// Runs many rounds because handling one event may post another, such as a resize that asks for a
// new layout. It does not wait for time to pass: a timer that is not yet due stays unfired.
void settle() {
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}

class ShownWindow : public testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests may take a constructed and
  // shown window for granted.
  void SetUp() override {
    ASSERT_FALSE(window.constructionFailed());
    kmo::test::showStartedWindow(window, boxCloser);
  }
  // The pixel ratio lives in a configuration shared by the whole process, so a ratio set by one
  // test would reach the next. TearDown also runs after a failed assertion, which a reset at the
  // end of a test body would not.
  void TearDown() override { KMO_RuntimeConfig::instance().set(GP_PIXEL_RATIO, KMO_GlobalParamsItem(1.0)); }

  // The id must be one the map holds: value() gives a null pointer for any other, and the tests
  // use the result directly.
  QAction* action(const char* id) const { return window.keyact().action_map.value(QLatin1String(id)); }
  QAction* back() const { return action("ReturnFromSingleFullscreen"); }

  // Lists `count` empty raw files in the thumbnail views; no metadata is read.
  void listFiles(int count) { kmo::test::listEmptyRawFiles(window, QDir(folder.path()), count); }

  QTemporaryDir folder;
  QTimer boxCloser;

  // Declared last and so destroyed first, while the folder with its listed files and the timer
  // handed to showStartedWindow still exist.
  KMO_MainWindow window;
};

// The return steps work as a stack. Full screen is entered from the grid and the single image
// after it, so the first return undoes the single image and shows the grid, still in full screen,
// and the second one leaves full screen.
TEST_F(ShownWindow, FullScreenThenSingleImageReturnsToTheGridFirst) {
  window.services().fileList->switchGrid(true, false);
  ASSERT_TRUE(window.services().fileList->gridShown());
  window.layoutController()->fullScreen();
  EXPECT_TRUE(window.isFullScreen());
  EXPECT_EQ(back()->text(), QStringLiteral("Close fullscreen"));
  window.services().fileList->switchGrid(false, true);
  // The oldest step comes first and the last one is the next to be undone, which is also the one
  // the command's text names.
  EXPECT_EQ(window.layoutController()->returnSteps(),
            (QList<int>{KMO_ReturnFullScreen, KMO_ReturnSingleImage}));
  EXPECT_EQ(back()->text(), QStringLiteral("Close Single image"));

  window.layoutController()->returnFromSomething();
  EXPECT_TRUE(window.services().fileList->gridShown());
  EXPECT_TRUE(window.isFullScreen());
  // One step, full screen, is still on the stack, so the command has to stay enabled until the
  // second return has emptied it.
  EXPECT_TRUE(back()->isEnabled());
  window.layoutController()->returnFromSomething();
  EXPECT_FALSE(window.isFullScreen());
  EXPECT_TRUE(window.layoutController()->returnSteps().isEmpty());
  EXPECT_FALSE(back()->isEnabled());
}

// The same two steps in the opposite order. Leaving full screen must not touch the view: the
// single image stays up, and the remaining step turns the command's text into the way back to the
// grid.
TEST_F(ShownWindow, SingleImageThenFullScreenLeavesFullScreenFirst) {
  window.services().fileList->switchGrid(true, false);
  window.services().fileList->switchGrid(false, true);
  window.layoutController()->fullScreen();
  EXPECT_EQ(window.layoutController()->returnSteps(),
            (QList<int>{KMO_ReturnSingleImage, KMO_ReturnFullScreen}));

  window.layoutController()->returnFromSomething();
  EXPECT_FALSE(window.isFullScreen());
  EXPECT_FALSE(window.services().fileList->gridShown());
  EXPECT_TRUE(back()->isEnabled());
  EXPECT_EQ(back()->text(), QStringLiteral("Return to grid view"));
  window.layoutController()->returnFromSomething();
  EXPECT_TRUE(window.services().fileList->gridShown());
  EXPECT_TRUE(window.layoutController()->returnSteps().isEmpty());
  // A return with nothing on the stack is harmless to the view: the grid is already shown and
  // stays.
  window.layoutController()->returnFromSomething();
  EXPECT_TRUE(window.services().fileList->gridShown());
}

TEST_F(ShownWindow, LeavingFullScreenByItsCommandKeepsTheReturnOnlyWithAStepLeft) {
  window.layoutController()->fullScreen();
  // fullScreen() toggles, so this second call leaves full screen without going through the return
  // command. Its step must still come off the stack, and as no other step is left, the command is
  // disabled.
  window.layoutController()->fullScreen();
  EXPECT_FALSE(window.isFullScreen());
  EXPECT_FALSE(back()->isEnabled());
  EXPECT_FALSE(action("Fullscreen")->isChecked());

  window.services().fileList->switchGrid(true, false);
  window.services().fileList->switchGrid(false, true);
  window.layoutController()->fullScreen();
  EXPECT_TRUE(action("Fullscreen")->isChecked());
  window.layoutController()->fullScreen();
  EXPECT_TRUE(back()->isEnabled());
  // Only the full screen step is gone. The earlier step from the grid to the single image remains,
  // which is why the command is still enabled here and was not in the first half.
  EXPECT_EQ(window.layoutController()->returnSteps(), QList<int>{KMO_ReturnSingleImage});
}

TEST_F(ShownWindow, ReturnWhileTheWhiteBalancePanelIsOpenOnlyClosesThePanel) {
  window.services().fileList->switchGrid(true, false);
  window.services().fileList->switchGrid(false, true);
  window.gui().manualWBDialog->show();
  settle();
  // The open panel uses up this return: it closes, while the view and the stack stay as they were,
  // so the step back to the grid is still there for the next return.
  window.layoutController()->returnFromSomething();
  EXPECT_FALSE(window.gui().manualWBDialog->isVisible());
  EXPECT_FALSE(window.services().fileList->gridShown());
  EXPECT_EQ(window.layoutController()->returnSteps(), QList<int>{KMO_ReturnSingleImage});
}

TEST_F(ShownWindow, GridCommandsNameTheOtherModeAndTheGridButtonDoesNothingInTheGrid) {
  window.services().fileList->switchGrid(true, false);
  EXPECT_EQ(action("ToggleFSGrid")->text(), QStringLiteral("Switch to single image"));
  EXPECT_TRUE(action("GridRawRead")->isEnabled());
  // Page 1 of the central stack is the grid and page 0 the single image. The page is checked
  // beside gridShown() so that the recorded mode and the visible page cannot drift apart
  // unnoticed.
  EXPECT_EQ(window.gui().centralStack->currentIndex(), 1);
  {
    // The log line tells that a switch ran at all. Looking at the mode would not do, since a
    // needless switch from the grid to the grid ends in the same state. The block ends the capture
    // before the toggles below, which do switch.
    LogCapture log;
    action("ToggleGridView")->trigger();
    EXPECT_FALSE(log.contains(QStringLiteral("switchGrid:")));
  }
  action("ToggleFSGrid")->trigger();
  EXPECT_FALSE(window.services().fileList->gridShown());
  EXPECT_EQ(window.gui().centralStack->currentIndex(), 0);
  EXPECT_EQ(action("ToggleFSGrid")->text(), QStringLiteral("Switch to image grid"));
  EXPECT_FALSE(action("GridRawRead")->isEnabled());
  action("ToggleFSGrid")->trigger();
  EXPECT_TRUE(window.services().fileList->gridShown());
}

// Each way in and out of the grid sets the controls of the mode it enters:
// the grid button's picture names the other mode, the two- and four-window
// buttons work on the single image only, and the focus the image view held
// passes to the grid and back again.
TEST_F(ShownWindow, EachSwitchSetsTheModeControlsAndHandsTheFocusOn) {
  listFiles(2);
  const kmo_bottom_bar_t& bar = window.gui().bottomBar;
  ASSERT_TRUE(bar.twoWindows && bar.fourWindows);
  // Index -1 is the primary image window; the secondary ones count from 0.
  QWidget* image = window.gui().viewGrid->view(-1);
  QWidget* grid = window.thumbnailData()->gridView;
  ASSERT_TRUE(image && grid);
  // Starts on the single image, so that the first pass of the loop really changes the mode.
  window.services().fileList->switchGrid(false, true);
  settle();
  for (const bool toGrid : {true, false, true, false}) {
    SCOPED_TRACE(toGrid ? "into the grid" : "out of the grid");
    // The view about to be left must hold the focus first, because the handover is only seen when
    // there is a focus to hand over.
    QWidget* from = toGrid ? image : grid;
    from->setFocus(Qt::OtherFocusReason);
    settle();
    // Stops here if the platform did not grant the focus, so that the switch is not blamed for it.
    ASSERT_EQ(QApplication::focusWidget(), from);
    window.services().fileList->switchGrid(toGrid, true);
    settle();
    ASSERT_EQ(window.services().fileList->gridShown(), toGrid);
    EXPECT_EQ(bar.twoWindows->isEnabled(), !toGrid);
    EXPECT_EQ(bar.fourWindows->isEnabled(), !toGrid);
    // The grid button may be absent from the bar, unlike the two window buttons, which were
    // asserted above.
    if (bar.gridButton)
      EXPECT_EQ(bar.gridButton->iconFile,
                toGrid ? QStringLiteral(":/svg/single-file.svg") : QStringLiteral(":/svg/gridthumbs.svg"));
    EXPECT_EQ(QApplication::focusWidget(), toGrid ? grid : image);
  }
}

// A double click on a shown file goes back to the grid only under
// "ReturnToGridViaDoubleClick", and never leaves a grid already shown.
TEST_F(ShownWindow, ADoubleClickOnAShownFileReturnsToTheGridOnlyWhenChosen) {
  listFiles(2);
  // The first two cases start on the image, where the preference decides. The last two start in
  // the grid and end there whatever its value.
  const struct {
    int preference;
    bool fromGrid;
    bool gridAfter;
  } cases[] = {{1, false, true}, {0, false, false}, {1, true, true}, {0, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "preference " << c.preference << (c.fromGrid ? " in the grid" : ""));
    window.services().fileList->switchGrid(c.fromGrid, true);
    settle();
    window.stateForTest().prefs.ints[pref_key::ReturnToGridViaDoubleClick] = c.preference;
    // Written straight into the state, because the listed files are empty and hold no image to
    // open. It has to come after switchGrid, since entering the grid may close the shown file and
    // clear this field.
    window.openingRoad()->state().currentFile = folder.filePath(QStringLiteral("IMG_0.DNG"));
    LogCapture log;
    window.thumbnailsController()->gridCommands().doubleClickOnView();
    settle();
    EXPECT_EQ(window.services().fileList->gridShown(), c.gridAfter);
    // A switch is logged only where the mode changes: the case {1, true, true} ends in the grid as
    // well, but it began there, so true && !true expects no log line.
    EXPECT_EQ(log.contains(QStringLiteral("switchGrid:")), c.gridAfter && !c.fromGrid);
  }
}

// A grid without raw reading has no file open behind it: the file
// commands name the grid's active file instead.
TEST_F(ShownWindow, TheFileCommandsOfAGridWithoutRawReadingNameItsActiveFile) {
  listFiles(2);
  window.services().fileList->switchGrid(false, true);
  settle();
  // The grid's active file is named only when nothing is open behind the grid, so both the raw
  // reading and the current file are cleared before the switch.
  action("GridRawRead")->setChecked(false);
  window.openingRoad()->state().currentFile.clear();
  window.thumbnailData()->setFileActivationState(folder.filePath(QStringLiteral("IMG_1.DNG")), 2, false);
  // A planted text: the check at the end can only pass if the switch writes the command's text
  // anew. The active file must be set before the switch for the same reason, as no later step
  // updates the text.
  action("RenameFile")->setText(QStringLiteral("stale"));
  window.services().fileList->switchGrid(true, false);
  settle();
  ASSERT_TRUE(window.services().fileList->gridShown());
  EXPECT_EQ(action("RenameFile")->text(), QStringLiteral("Rename IMG_1.DNG"));
}

// A double click on the image view with no file shown asks for a file to
// open.
TEST_F(ShownWindow, ADoubleClickWithoutAShownFileAsksForAFile) {
  window.services().fileList->switchGrid(false, true);
  settle();
  QStringList asked;
  QTimer closer;
  // doubleClickOnView() does not return while the modal dialog is open, so the dialog has to be
  // closed from within its own event loop. The timer repeats every 10 ms; ticks that come before a
  // dialog is up find no modal widget and do nothing. Without it the test would hang.
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      asked << QString::fromLatin1(dialog->metaObject()->className());
      dialog->reject();
    }
  });
  closer.start(10);
  window.thumbnailsController()->gridCommands().doubleClickOnView();
  // The list holds exactly one name, so one dialog came up, and it was the file dialog rather than
  // a message box.
  EXPECT_EQ(asked, QStringList{QStringLiteral("QFileDialog")});
  EXPECT_FALSE(window.services().fileList->gridShown());
}

// The grid and image commands from either view: the plain toggle swaps,
// the named ones go to their own view.
TEST_F(ShownWindow, EachGridCommandEndsInItsViewFromEitherView) {
  // Each command is tried from both views. Half of the cases matter because nothing may change,
  // such as ToggleGridView in the grid; ToggleFSGrid alone ends in a different view depending on
  // where it starts.
  const struct {
    bool fromGrid;
    const char* command;
    bool gridAfter;
  } cases[] = {
      {true, "ToggleGridView", true},     {false, "ToggleGridView", true}, {true, "ToggleSingleView", false},
      {false, "ToggleSingleView", false}, {true, "ToggleFSGrid", false},   {false, "ToggleFSGrid", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + (c.fromGrid ? " from the grid" : " from the image"));
    window.services().fileList->switchGrid(c.fromGrid, !c.fromGrid);
    settle();
    // The starting view is asserted, since a named command run from the wrong view would end in
    // the right one and hide the mistake.
    ASSERT_EQ(window.services().fileList->gridShown(), c.fromGrid);
    action(c.command)->trigger();
    settle();
    EXPECT_EQ(window.services().fileList->gridShown(), c.gridAfter);
    EXPECT_EQ(window.gui().centralStack->currentIndex(), c.gridAfter ? 1 : 0);
  }
}

// Each window layout command shows its number of secondary windows and
// checks its own layout entry alone; the bar's two- and four-window
// buttons switch their layout on and back off.
TEST_F(ShownWindow, EachLayoutCommandShowsItsWindowsAndChecksItsEntry) {
  window.services().fileList->switchGrid(false, true);
  settle();
  // The count is of secondary windows, so the two-window layout shows 1 and the four-window layout
  // 3. The cases run in sequence on one window, so each also tests the change from the layout
  // before it, for example from four windows to Window_Layout2Copy.
  const struct {
    const char* command;
    unsigned shown;
    const char* checked;
  } cases[] = {
      {"Window_Layout2", 1, "Window_Layout2"},     {"Window_Layout1", 0, "Window_Layout1"},
      {"Window_Layout4", 3, "Window_Layout4"},     {"Window_Layout2Copy", 1, "Window_Layout2"},
      {"Window_Layout4Copy", 3, "Window_Layout4"}, {"Window_Layout1", 0, "Window_Layout1"},
  };
  const char* entries[] = {"Window_Layout1", "Window_Layout2", "Window_Layout4", "Window_Layout2Copy",
                           "Window_Layout4Copy"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    action(c.command)->trigger();
    settle();
    EXPECT_EQ(window.gui().viewGrid->shownCount, c.shown);
    // Every entry is looked at, not just the expected one. After Window_Layout4Copy the checked
    // entry is Window_Layout4, and the copy that was triggered stays unchecked.
    for (const char* entry : entries)
      EXPECT_EQ(action(entry)->isChecked(), QLatin1String(entry) == QLatin1String(c.checked)) << entry;
  }
  const kmo_bottom_bar_t& bar = window.gui().bottomBar;
  ASSERT_NE(bar.twoWindows, nullptr);
  ASSERT_NE(bar.fourWindows, nullptr);
  // Each press starts from the result of the one before, beginning with the single window the last
  // command left. Pressing the button of the current layout goes back to one window (1, then 0),
  // while pressing the other button changes over directly (1 to 3) without passing through the
  // single window.
  const struct {
    QAbstractButton* button;
    unsigned shown;
  } presses[] = {{bar.twoWindows, 1}, {bar.twoWindows, 0},  {bar.fourWindows, 3},
                 {bar.twoWindows, 1}, {bar.fourWindows, 3}, {bar.fourWindows, 0}};
  int step = 0;
  for (const auto& p : presses) {
    SCOPED_TRACE(step++);
    p.button->click();
    settle();
    EXPECT_EQ(window.gui().viewGrid->shownCount, p.shown);
  }
}

TEST_F(ShownWindow, FilmstripLeavesTheGridOnlyWhenDockedAtTheBottomWithPreferenceOne) {
  KMO_Filmstrip* strip = window.gui().filmstripWindow;
  // Preference 1 depends on where the strip is docked, so its starting place is confirmed before
  // anything is concluded from it.
  ASSERT_EQ(window.dockWidgetArea(strip), Qt::BottomDockWidgetArea);
  ASSERT_TRUE(strip->isVisible());
  window.stateForTest().prefs.ints[pref_key::GridHideFilmstripPanel] = 1;
  window.services().fileList->switchGrid(true, false);
  EXPECT_FALSE(strip->isVisible());
  window.services().fileList->switchGrid(false, true);
  EXPECT_TRUE(strip->isVisible());

  // Docked at the left the strip stays visible under the same preference 1, so the dock area alone
  // makes the difference to the first half.
  window.addDockWidget(Qt::LeftDockWidgetArea, strip);
  settle();
  window.services().fileList->switchGrid(true, false);
  EXPECT_TRUE(strip->isVisible());
  window.services().fileList->switchGrid(false, true);

  // The strip is still at the left here: preference 2 hides it there too. Set while the single
  // image is shown, so that the next switch is the one that applies it.
  window.stateForTest().prefs.ints[pref_key::GridHideFilmstripPanel] = 2;
  window.services().fileList->switchGrid(true, false);
  EXPECT_FALSE(strip->isVisible());
  window.services().fileList->switchGrid(false, true);
  EXPECT_TRUE(strip->isVisible());
}

TEST_F(ShownWindow, BothViewsShowingNamesOnlyMakeTheGridTheSmaller) {
  thumbnail_data_t* thumbs = window.thumbnailData();
  thumbs->gridParams.showIcons = false;
  thumbs->filmstripParams.showIcons = false;
  window.thumbnailsController()->sizes().thumbnailSizeChanged();
  // A view showing names only asks for a small 30 by 20 box instead of its own width. Both boxes
  // are then equal, and on equal widths the grid is the one that paints the second thumbnail.
  EXPECT_EQ(thumbs->decoder->thumbSize, QSize(30, 20));
  EXPECT_EQ(thumbs->decoder->secondSize, QSize(30, 20));
  EXPECT_EQ(thumbs->gridParams.useSecondThumbnail, 1);
  EXPECT_EQ(thumbs->filmstripParams.useSecondThumbnail, 0);

  // With icons back, the grid's box is 300 wide against the filmstrip's 30, so the roles swap and
  // the filmstrip takes the second thumbnail.
  thumbs->gridParams.showIcons = true;
  thumbs->gridParams.thumbnailWidth = 300;
  window.thumbnailsController()->sizes().thumbnailSizeChanged();
  EXPECT_EQ(thumbs->decoder->thumbSize, QSize(300, thumbs->gridParams.square ? 300 : 200));
  EXPECT_EQ(thumbs->gridParams.useSecondThumbnail, 0);
  EXPECT_EQ(thumbs->filmstripParams.useSecondThumbnail, 1);
}

// A change of the thumbnail sizes reaches the decoder and its cache, the
// filmstrip dock's cell and the listed rows; made by hand, a larger grid
// thumbnail asks about the thumbnail database, a smaller or the same does
// not.
TEST_F(ShownWindow, AThumbnailSizeChangeReachesTheCacheTheFilmstripAndTheRows) {
  thumbnail_data_t* thumbs = window.thumbnailData();
  KMO_MetadataDecoder& decoder = *thumbs->decoder;
  listFiles(3);
  QSignalSpy layout(thumbs->model, &QAbstractItemModel::layoutChanged);
  QSignalSpy outgrown(&window.thumbnailsController()->sizes(), &KMO_ThumbnailSizes::thumbsDBOutgrown);
  const int startWidth = decoder.thumbSize.width();
  // The question about the database depends on the larger thumbnail having been at least 100 wide
  // before the change. From a smaller start the first case could not expect it.
  ASSERT_GE(startWidth, 100);
  // Each case starts from the sizes the one before it left. The first grows the grid thumbnail by
  // 40; the second repeats the same widths, so nothing grows; the third goes back to the smaller
  // width.
  const struct {
    int gridWidth;
    int stripWidth;
    bool asked;
  } cases[] = {{startWidth + 40, 120, true},
               {startWidth + 40, 120, false},
               {startWidth, 110, false},
               {startWidth, 180, false}};
  int layouts = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gridWidth << " " << c.stripWidth);
    // Cleared for each case, so that the count below is that case's own. The layout spy is left to
    // add up instead.
    outgrown.clear();
    thumbs->gridParams.thumbnailWidth = c.gridWidth;
    thumbs->filmstripParams.thumbnailWidth = c.stripWidth;
    window.thumbnailsController()->sizes().thumbnailSizeChangedManual();
    EXPECT_EQ(outgrown.count(), c.asked ? 1 : 0);
    // The decoder's main size follows the wider view: with a start of 100, the first case gives
    // max(140, 120) = 140, the grid's width.
    EXPECT_EQ(decoder.thumbSize.width(), std::max(c.gridWidth, c.stripWidth));
    EXPECT_EQ(decoder.metadataCache().thumbSize, decoder.thumbSize);
    EXPECT_EQ(decoder.metadataCache().secondSize, decoder.secondSize);
    EXPECT_EQ(window.gui().filmstripWindow->cellSize, thumbs->filmstripParams.itemSize());
    // Exactly one layout change for each call, even in the second case where the widths did not
    // change. Two signals or none would break the running count.
    EXPECT_EQ(layout.count(), ++layouts);
  }
  // While the window is still starting up, a larger thumbnail asks nothing.
  window.root().startupState = 0;
  outgrown.clear();
  // Taken from the decoder's present width, so this is growth whatever the cases above left. The
  // new size must still reach the decoder; only the question is withheld during start-up.
  thumbs->gridParams.thumbnailWidth = decoder.thumbSize.width() + 40;
  window.thumbnailsController()->sizes().thumbnailSizeChangedManual();
  EXPECT_EQ(outgrown.count(), 0);
  EXPECT_EQ(decoder.thumbSize.width(), thumbs->gridParams.thumbnailWidth);
  window.root().startupState = 1;
  QList<DualFileInfo> sortMissing, filterMissing;
  // An empty list takes every row out of the model, for the check that a size change without rows
  // announces no layout change.
  thumbs->model->setDataList({}, true, thumbs->decoder, 1, sortMissing, filterSettings(), filterMissing,
                             dateRangeFilter(), false, false);
  // Replacing the list may have emitted layout changes of its own, which must not count below.
  layout.clear();
  thumbs->gridParams.thumbnailWidth = startWidth + 80;
  window.thumbnailsController()->sizes().thumbnailSizeChanged();
  EXPECT_EQ(layout.count(), 0) << "no rows, no layout change";
  EXPECT_EQ(decoder.thumbSize.width(), startWidth + 80);
}

// Before the metadata decoder is made, a size change (by hand or from the
// preferences) leaves the views, the filmstrip dock and the rows alone: the
// sizes are taken up when the decoder comes.
TEST_F(ShownWindow, ASizeChangeBeforeTheDecoderIsMadeChangesNothing) {
  thumbnail_data_t* thumbs = window.thumbnailData();
  listFiles(2);
  // Kept so that the very same decoder can be put back: it is only hidden from the window for two
  // calls.
  KMO_MetadataDecoder* decoder = thumbs->decoder;
  const QSize cell = window.gui().filmstripWindow->cellSize;
  const int gridSecond = thumbs->gridParams.useSecondThumbnail;
  const int stripSecond = thumbs->filmstripParams.useSecondThumbnail;
  QSignalSpy layout(thumbs->model, &QAbstractItemModel::layoutChanged);
  QSignalSpy outgrown(&window.thumbnailsController()->sizes(), &KMO_ThumbnailSizes::thumbsDBOutgrown);
  // Both widths are larger than the decoder's, so a call that was not stopped would show up as
  // growth, in the cell size or in the signals.
  thumbs->gridParams.thumbnailWidth = decoder->thumbSize.width() + 60;
  thumbs->filmstripParams.thumbnailWidth = decoder->thumbSize.width() + 90;
  thumbs->decoder = nullptr;
  window.thumbnailsController()->sizes().thumbnailSizeChanged();
  window.thumbnailsController()->sizes().thumbnailSizeChangedManual();
  // Put back before the first check, so the window has its decoder again for everything that
  // follows, including its own destruction.
  thumbs->decoder = decoder;
  EXPECT_EQ(layout.count(), 0);
  EXPECT_EQ(outgrown.count(), 0);
  EXPECT_EQ(window.gui().filmstripWindow->cellSize, cell);
  EXPECT_EQ(thumbs->gridParams.useSecondThumbnail, gridSecond);
  EXPECT_EQ(thumbs->filmstripParams.useSecondThumbnail, stripSecond);

  // One call is enough to take up the waiting widths. With a decoder width of 200 they are 260 for
  // the grid and 290 for the filmstrip, so the main size becomes the filmstrip's 290.
  window.thumbnailsController()->sizes().thumbnailSizeChanged();
  EXPECT_EQ(layout.count(), 1);
  EXPECT_EQ(decoder->thumbSize.width(), thumbs->filmstripParams.thumbnailWidth);
  EXPECT_EQ(window.gui().filmstripWindow->cellSize, thumbs->filmstripParams.itemSize());
}

TEST_F(ShownWindow, BottomBarRefitsAfterThirtyOnePixelsOrOneLargeStep) {
  struct Case {
    int lastFit, oldWidth, newWidth;
    bool refit;
  };
  // Going to 820 is 20 pixels from the last fit and too little; 831 is 31 away and enough. The
  // third case ends only 1 pixel from its last fit of 1000, but gets there in one step of 101,
  // which counts by itself.
  const Case cases[] = {{800, 800, 820, false}, {800, 800, 831, true}, {1000, 900, 1001, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.newWidth);
    window.setLastHandledSizeForTest(QSize(c.lastFit, 600));
    // The window is not really resized. The event carries the new and the old size, and sendEvent
    // delivers it before returning, so the outcome can be read at once.
    QResizeEvent resize(QSize(c.newWidth, 600), QSize(c.oldWidth, 600));
    QCoreApplication::sendEvent(&window, &resize);
    // The remembered size moves only when the bar is fitted, which makes it the sign of a refit.
    EXPECT_EQ(window.lastHandledSize().width(), c.refit ? c.newWidth : c.lastFit);
  }
}

TEST_F(ShownWindow, FullScreenMarkFollowsAWindowCoveringItsScreen) {
  const QRect screen = window.screen()->geometry();
  window.setGeometry(screen);
  settle();
  // Some platforms place the window below a frame: cover the screen exactly.
  const QPoint frame = window.geometry().topLeft() - screen.topLeft();
  // geometry() leaves the frame out while move() and pos() include it, so the offset is taken from
  // pos(). If the contents landed 28 pixels too low, the whole window moves up by 28 and the
  // contents cover the screen.
  if (!frame.isNull()) window.move(window.pos() - frame);
  settle();
  ASSERT_EQ(window.geometry(), screen);
  EXPECT_TRUE(action("Fullscreen")->isChecked());
  // One pixel narrower than the screen is already enough to lose the mark.
  window.setGeometry(screen.adjusted(0, 0, -1, 0));
  settle();
  EXPECT_FALSE(action("Fullscreen")->isChecked());
  EXPECT_TRUE(back()->isEnabled());
}

// A mouse button given a command runs it from every window of the grid,
// the primary one and each secondary one; a disabled command does not run.
TEST_F(ShownWindow, AMouseCommandRunsFromEveryWindowOfTheGrid) {
  KMO_ViewGrid* grid = window.gui().viewGrid;
  // Index -1 is the primary window and 0 to 2 are the three secondary ones.
  for (int w = -1; w < 3; ++w) {
    // The command toggles, so a pass that began in full screen would leave it and read as a
    // failure of the mouse command.
    ASSERT_FALSE(window.isFullScreen()) << w;
    emit grid->view(w)->ev_mouseclick(QStringLiteral("Fullscreen"), QPoint(5, 5));
    settle();
    EXPECT_TRUE(window.isFullScreen()) << "window " << w;
    // Guarded because the call toggles: after a command that did not run, it would enter full
    // screen and upset the next pass as well.
    if (window.isFullScreen()) window.layoutController()->fullScreen();
    settle();
  }
  action("Fullscreen")->setEnabled(false);
  emit grid->view(1)->ev_mouseclick(QStringLiteral("Fullscreen"), QPoint(5, 5));
  settle();
  EXPECT_FALSE(window.isFullScreen());
  action("Fullscreen")->setEnabled(true);
}

TEST_F(ShownWindow, ScreenRatiosRebuildIconsAboveAThirdAndMakeThumbnailsAboveAHalf) {
  KMO_RuntimeConfig::instance().set(GP_PIXEL_RATIO, KMO_GlobalParamsItem(1.0));
  // Captured by reference below, so each case changes what the second screen reports without
  // installing a new function.
  double second = 1.0;
  window.root().screens.setScreenRatiosForTest([&second] {
    return QList<kmo_screen_ratio_t>{{QRect(0, 0, 800, 600), 1.0}, {QRect(800, 0, 800, 600), second}};
  });
  struct Case {
    double ratio;
    bool logged;
    float thumbnails;
  };
  // Measured from a ratio of 1.0, a rise of 0.3 does nothing. A rise of 0.4 passes a third and is
  // logged, but the ratio for thumbnails stays 1.0. Only the rise of 1.0 passes a half and changes
  // both.
  const Case cases[] = {{1.3, false, 1.0f}, {1.4, true, 1.0f}, {2.0, true, 2.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    // Set back for each case, so that every rise is measured from 1.0 and not from what an earlier
    // case stored.
    KMO_RuntimeConfig::instance().set(GP_PIXEL_RATIO, KMO_GlobalParamsItem(1.0));
    second = c.ratio;
    LogCapture log;
    window.root().screens.evaluateScreenRetina();
    EXPECT_EQ(log.contains(QStringLiteral("max devicePixel ratio changed")), c.logged);
    EXPECT_TRUE(log.contains(QStringLiteral("Screen 1 geometry:")));
    EXPECT_FLOAT_EQ(KMO_RuntimeConfig::getFloat(GP_PIXEL_RATIO), c.thumbnails);
  }
}

TEST_F(ShownWindow, ViewsTakeTheWindowsRatioUnlessLogicalPixelsAreChosen) {
  KMO_View* view = window.gui().viewGrid->view(-1);
  window.root().screens.setWindowPixelRatioForTest([] { return 2.0; });
  // With logical pixels chosen the view keeps 1.0, although the window reports 2.0.
  window.stateForTest().prefs.ints[pref_key::ZoomLogicalPixels] = 1;
  window.root().screens.changeMainScreenRetina();
  EXPECT_FLOAT_EQ(view->pixelRatio, 1.0f);
  window.stateForTest().prefs.ints[pref_key::ZoomLogicalPixels] = 0;
  window.root().screens.changeMainScreenRetina();
  EXPECT_FLOAT_EQ(view->pixelRatio, 2.0f);
  EXPECT_FLOAT_EQ(window.root().zoomPixelScale, 2.0f);
  // A window ratio of 2.2 leaves the view at 2.0: the small difference is not taken over.
  window.root().screens.setWindowPixelRatioForTest([] { return 2.2; });
  window.root().screens.changeMainScreenRetina();
  EXPECT_FLOAT_EQ(view->pixelRatio, 2.0f);
}

TEST_F(ShownWindow, NavigationKeysMoveTheShownFilmstripOnly) {
  thumbnail_data_t* thumbs = window.thumbnailData();
  listFiles(4);
  KMO_ThumbView* strip = thumbs->filmstripView;
  // Row 2 of the four has neighbours on both sides, so a step in either direction would be seen.
  strip->setCurrentIndex(thumbs->model->index(2, 0));
  ASSERT_TRUE(window.gui().filmstripWindow->isVisible());

  // The arrow and page keys go on to the filmstrip only when asked for.
  window.findChild<KMO_ViewInput*>()->navigationKey(Qt::Key_Left);
  EXPECT_EQ(strip->currentIndex().row(), 2);
  window.stateForTest().prefs.ints[pref_key::NavigationKeysProcessing] = 1;
  window.findChild<KMO_ViewInput*>()->navigationKey(Qt::Key_Left);
  EXPECT_EQ(strip->currentIndex().row(), 1);
  // A key that is no navigation key is not passed on, even with the preference set.
  window.findChild<KMO_ViewInput*>()->navigationKey(Qt::Key_A);
  EXPECT_EQ(strip->currentIndex().row(), 1);

  window.services().fileList->switchGrid(true, false);
  // Had the key reached the filmstrip, its current row would have gone from 1 to 2. The row is
  // read after the switch back, so the switch must leave it alone too.
  window.findChild<KMO_ViewInput*>()->navigationKey(Qt::Key_Right);
  window.services().fileList->switchGrid(false, true);
  EXPECT_EQ(strip->currentIndex().row(), 1);
  // On the single image the key is normally passed on, so here the hidden strip is the only reason
  // for the row to stay.
  window.gui().filmstripWindow->setManualVisible(false);
  settle();
  window.findChild<KMO_ViewInput*>()->navigationKey(Qt::Key_Right);
  EXPECT_EQ(strip->currentIndex().row(), 1);
}

TEST_F(ShownWindow, AResizedGridFillsItsWidthAndSettles) {
  listFiles(12);
  window.services().fileList->switchGrid(true, false);
  settle();
  thumb_params_t& params = window.thumbnailData()->gridParams;
  KMO_ThumbView* grid = window.thumbnailData()->gridView;
  // Runs the fitting pass several times and notes the margin after each. The events run between
  // the passes because a pass measures the cells as the margin before it laid them out.
  auto passes = [&](int count) {
    QList<int> margins;
    for (int i = 0; i < count; ++i) {
      window.thumbnailsController()->gridFitting().recalculateGridSizeTimed(0);
      settle();
      margins << params.hMargin;
    }
    return margins;
  };
  QSet<int> fitted;
  // The step from 1000 to 1003 is within the tolerance of 4 pixels, so that width may keep the
  // earlier fit; the later steps are well past it.
  for (int width : {1000, 1003, 1260, 1500}) {
    SCOPED_TRACE(width);
    window.resize(width, 800);
    settle();
    const QList<int> margins = passes(6);
    // A change of 4 pixels or less is left alone.
    EXPECT_LE(std::abs(window.thumbnailsController()->gridFitting().lastGridSize().width() - grid->width()),
              4);
    // No further pass may be wanted, or the grid would go on resizing itself.
    EXPECT_FALSE(window.thumbnailsController()->gridFitting().gridResizeWanted());
    // Fitted within two passes, unchanged after.
    for (int i = 2; i < margins.size(); ++i) EXPECT_EQ(margins[i], margins[1]);
    EXPECT_GE(params.hMargin, 10);
    // The upper limit is a third of the thumbnail, 50 for a width of 150. Below a width of 30 a
    // third would be less than 10, and the lower limit wins.
    EXPECT_LE(params.hMargin, std::max(10, params.thumbnailWidth / 3));
    // The margin taken is the fitted one: fitting the grid as it now is
    // changes nothing.
    const int cellWidth =
        grid->visualRect(grid->indexAt(QPoint(params.itemWidth() / 2, params.itemSize().height() / 2)))
            .width();
    // The room for the scroll bar is taken off whether or not one shows; a preference of 12
    // reserves 24 pixels.
    const int available =
        grid->width() -
        kmo_gridReservedWidth(window.stateForTest().prefs.ints.value(pref_key::ScrollBarsWidth));
    EXPECT_EQ(kmo_gridFittedMargin(available, cellWidth, params.hMargin, params.thumbnailWidth),
              params.hMargin)
        << "cell " << cellWidth << " available " << available;
    fitted << params.hMargin;
  }
  // The widths differ enough for more than one margin.
  EXPECT_GT(fitted.size(), 1);
}

TEST_F(ShownWindow, RefreshShrinksAndRestoresTheWindowOnlyWhenForcedOrAsked) {
  const QRect before = window.geometry();
  window.stateForTest().prefs.ints[pref_key::WindowRefreshMode] = 1;
  window.forceImageRefresh_ex(false);
  EXPECT_EQ(window.geometry(), before);
  // Mode 2 shrinks the window without the call being forced, where mode 1 left it alone.
  window.stateForTest().prefs.ints[pref_key::WindowRefreshMode] = 2;
  window.forceImageRefresh_ex(false);
  // Has to be read before settle(): the window is one pixel narrower at first and gets its width
  // back only once the event loop runs.
  EXPECT_EQ(window.geometry().width(), before.width() - 1);
  settle();
  EXPECT_EQ(window.geometry(), before);
}

// Entering the grid with its raw reading off closes the shown file; with it
// on the file stays open behind the grid, and the image is hidden unless the
// grid keeps the processed image ("GridRawHandling" above 0). Under
// "GridCleanImageOnSwitch" the image view is drawn once empty first.
TEST_F(ShownWindow, EnteringTheGridClosesOrKeepsTheShownFileByItsRawReading) {
  const QString shown = folder.filePath(QStringLiteral("IMG_0.DNG"));
  listFiles(2);
  KMO_Scene* scene = window.gui().viewGrid->scene(-1);
  ASSERT_NE(scene, nullptr);
  // The scene's clean mark as each of its updates is handed out.
  QList<int> cleanedAtUpdate;
  // The mark is back at 0 when the switch is over, so looking at it afterwards cannot show that
  // the empty scene was ever drawn. Noting it at each update does.
  QObject::connect(scene, &QGraphicsScene::changed, &window, [&] { cleanedAtUpdate << scene->cleaned; });
  // With raw reading off the file is closed even where the handling is 1. With it on the file is
  // kept in each case, and the handling decides about the image alone: 0 hides it, 1 leaves it
  // shown.
  const struct {
    bool rawRead;
    int rawHandling;
    int clean;
    bool fileKept, imageShown;
  } cases[] = {
      {false, 0, 0, false, false}, {false, 1, 1, false, false}, {true, 0, 0, true, false},
      {true, 1, 0, true, true},    {true, 1, 1, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rawRead << " " << c.rawHandling << " " << c.clean);
    window.services().fileList->switchGrid(false, true);
    ASSERT_FALSE(window.services().fileList->gridShown());
    action("GridRawRead")->setChecked(c.rawRead);
    window.stateForTest().prefs.ints[pref_key::GridRawHandling] = c.rawHandling;
    window.stateForTest().prefs.ints[pref_key::GridCleanImageOnSwitch] = c.clean;
    // The open file and its image are set by hand once the single image is shown, and for each
    // case again, because some of the cases clear them.
    window.openingRoad()->state().currentFile = shown;
    scene->imageShown = true;
    cleanedAtUpdate.clear();
    action("RenameFile")->setText(QStringLiteral("stale"));
    LogCapture log;
    window.services().fileList->switchGrid(true, false);
    settle();
    // The file commands name the file left open behind the grid.
    if (c.fileKept) EXPECT_EQ(action("RenameFile")->text(), QStringLiteral("Rename IMG_0.DNG"));
    ASSERT_TRUE(window.services().fileList->gridShown());
    EXPECT_EQ(window.openingRoad()->state().currentFile, c.fileKept ? shown : QString());
    EXPECT_EQ(scene->imageShown, c.imageShown);
    EXPECT_EQ(scene->cleaned, 0);
    // The preference is 0 or 1 here, so it serves as the expected count too: one cleaning when
    // chosen, none otherwise.
    EXPECT_EQ(log.count(QStringLiteral("scene clean started")), c.clean);
    EXPECT_EQ(log.count(QStringLiteral("scene clean finished")), c.clean);
    EXPECT_EQ(cleanedAtUpdate.contains(1), c.clean == 1) << cleanedAtUpdate.size();
  }
}

// Back from a grid that kept the shown file open but whose image could not
// be drawn again (no textures): with no grid file to open instead, the kept
// file is closed; a file that held no image is left as it is.
TEST_F(ShownWindow, AReturnWithAKeptImageButNoGridFileClosesTheFile) {
  const QString shown = folder.filePath(QStringLiteral("IMG_0.DNG"));
  for (const bool imageHeld : {true, false}) {
    SCOPED_TRACE(imageHeld ? "an image held" : "no image held");
    window.services().fileList->switchGrid(false, true);
    action("GridRawRead")->setChecked(true);
    window.stateForTest().prefs.ints[pref_key::GridRawHandling] = 1;
    window.openingRoad()->state().currentFile = shown;
    window.services().fileList->switchGrid(true, false);
    settle();
    // The rest only has meaning if the file really stayed open behind the grid.
    ASSERT_EQ(window.openingRoad()->state().currentFile, shown);
    // A flag of 1 makes the processor appear to hold an image without one being decoded; this flag
    // is the only difference between the two passes.
    window.root().rawProcessor->images[0].flags = imageHeld ? 1 : 0;
    // The second argument is false here, where the other direct switches to the image in these
    // tests pass true; the closing checked below belongs to this form of the call.
    window.services().fileList->switchGrid(false, false);
    settle();
    EXPECT_FALSE(window.services().fileList->gridShown());
    EXPECT_EQ(window.openingRoad()->state().currentFile, imageHeld ? QString() : shown);
    // Taken back so that neither the next pass nor the window's end meets an image that was never
    // loaded.
    window.root().rawProcessor->images[0].flags = 0;
  }
}

// The grid's raw reading has two switches, the "GridRawRead" command and
// the statistics button of the histogram panel: whichever is used, the
// other one follows it.
TEST_F(ShownWindow, TheRawReadingCommandAndTheStatisticsButtonFollowEachOther) {
  QPushButton* button = window.gui().histogramWindow->statsButton;
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isCheckable());
  QAction* rawRead = action("GridRawRead");
  window.services().fileList->switchGrid(false, true);
  for (const bool on : {true, false, true}) {
    SCOPED_TRACE(on ? "on" : "off");
    // The command starts out opposite to the button, so it has to change in order to agree.
    rawRead->setChecked(!on);
    button->setChecked(on);
    // setChecked() alters the button without being a click, so the panel's signal is emitted by
    // hand in place of the user's press.
    emit window.gui().histogramWindow->statsReadSwitch();
    EXPECT_EQ(rawRead->isChecked(), on) << "the command follows the button";
    button->setChecked(on);
    rawRead->setChecked(on);
    // trigger() flips a checkable command, so from on it ends off. Both switches were set to the
    // same state just before, which means the button must move as well to match the expected !on.
    rawRead->trigger();
    ASSERT_EQ(rawRead->isChecked(), !on);
    EXPECT_EQ(button->isChecked(), !on) << "the button follows the command";
  }
}

// Turning the grid's raw reading on opens the grid's selected file; with no
// file selected, or the shown file selected, nothing is opened.
TEST_F(ShownWindow, RawReadingOnOpensNothingWithoutAnotherSelectedFile) {
  const QString shown = folder.filePath(QStringLiteral("IMG_0.DNG"));
  listFiles(2);
  window.services().fileList->switchGrid(true, false);
  settle();
  ASSERT_TRUE(window.services().fileList->gridShown());
  QAction* rawRead = action("GridRawRead");
  for (const bool selectShown : {false, true}) {
    SCOPED_TRACE(selectShown ? "the shown file selected" : "nothing selected");
    window.thumbnailData()->model->setSelectionByPaths(selectShown ? QStringList{shown} : QStringList(), true,
                                                       false);
    window.openingRoad()->state().currentFile = shown;
    // Turned off without triggering, so that the trigger below is what turns it on. The capture
    // starts after this and holds only what the trigger caused.
    rawRead->setChecked(false);
    LogCapture log;
    rawRead->trigger();
    settle();
    ASSERT_TRUE(rawRead->isChecked());
    EXPECT_EQ(window.openingRoad()->state().currentFile, shown);
    // The current file alone would not tell: opening the shown file a second time would leave the
    // same path. The log line shows whether an opening was attempted.
    EXPECT_FALSE(log.contains(QStringLiteral("openFile call params")));
  }
}

// The thumbnails controller puts its message over the filmstrip's
// thumbnails and takes it away; it is found under its own name.
TEST_F(ShownWindow, TheThumbnailsMessageIsSetAndClearedOverTheFilmstrip) {
  KMO_ThumbnailsController* controller = window.thumbnailsController();
  EXPECT_EQ(controller->objectName(), QStringLiteral("ThumbnailsController"));
  KMO_Filmstrip* strip = window.gui().filmstripWindow;
  ASSERT_NE(strip, nullptr);
  ASSERT_NE(strip->messageLabel, nullptr);
  // The second text is markup; the label must give it back with its tags as they were set.
  for (const QString& text : {QStringLiteral("No files in this folder"), QStringLiteral("<b>Loading</b>")}) {
    SCOPED_TRACE(qPrintable(text));
    controller->listReceiver().setMessageText(text);
    EXPECT_EQ(strip->messageLabel->text(), text);
    controller->listReceiver().disableMessage();
    EXPECT_TRUE(strip->messageLabel->text().isEmpty());
    // Clearing the text is not enough: the strip must also be back on page 0 of its stack.
    EXPECT_EQ(strip->stack->currentIndex(), 0);
  }
}

TEST_F(ShownWindow, MinimiseTogglesItsMarkAndFilterBarFollowsTheTreeLimit) {
  window.layoutController()->minimize();
  EXPECT_TRUE(window.isMinimized());
  EXPECT_TRUE(action("Minimize")->isChecked());
  // minimize() toggles like fullScreen(): the second call restores the window and takes the mark
  // off.
  window.layoutController()->minimize();
  EXPECT_FALSE(window.isMinimized());
  EXPECT_FALSE(action("Minimize")->isChecked());

  KMO_FolderFilter* bar = window.gui().foldersWindow->folderFilter;
  window.layoutController()->foldersFilteringChanged(true, QStringLiteral("/"));
  // isVisibleTo() asks whether the bar would show if the folders panel did, so the answer does not
  // depend on the panel being on screen.
  EXPECT_TRUE(bar->isVisibleTo(window.gui().foldersWindow));
  EXPECT_TRUE(bar->messageLabel->toolTip().isEmpty());
  EXPECT_TRUE(action("FilterCancel")->isEnabled());
  EXPECT_TRUE(action("FilterGoLevelUp")->isEnabled());
  window.layoutController()->foldersFilteringChanged(false, QString());
  EXPECT_FALSE(bar->isVisibleTo(window.gui().foldersWindow));
  EXPECT_FALSE(action("FilterCancel")->isEnabled());
}

}  // namespace
// Activating a thumbnail leaves the grid for that thumbnail's file, not
// for the one the grid's selection names.
class GridActivation : public kmo::test::ListedBarFilesWindow {
 protected:
  // The watchdog is started before the base set-up, so that it is already in place while the
  // window is prepared and its list delivered. A fatal failure in the base set-up still keeps the
  // test body from running.
  void SetUp() override {
    closeDisplayReports(watchdog);
    ListedBarFilesWindow::SetUp();
  }
  QTimer watchdog;
};

TEST_F(GridActivation, TheActivatedThumbnailIsTheFileShown) {
  window.resize(1200, 800);
  window.show();
  // Unlike the tests above, this one opens a file through the window instead of writing the path
  // into the state, so it has to wait for the opening road to let go before each further step.
  window.shownFile().setCurrentFile(paths[0], 0);
  ASSERT_TRUE(kmo::test::roadSettled(window));
  window.services().fileList->switchGrid(true, true);
  ASSERT_TRUE(kmo::test::roadSettled(window));
  ASSERT_TRUE(window.services().fileList->gridShown());
  // The grid's selection must name the first file. Only then does ending on the third one show
  // that the activated thumbnail was followed and not the selection.
  ASSERT_EQ(window.thumbnailData()->selectedFileName(true), paths[0]);

  window.thumbnailsController()->gridSwitch().thumbActivated(paths[2]);
  // The file may be opened after thumbActivated() has returned, so its path is waited for, up to
  // 30 seconds, instead of being read at once.
  EXPECT_TRUE(
      kmo::test::waitFor([&] { return window.openingRoad()->state().currentFile == paths[2]; }, 30000))
      << qPrintable(window.openingRoad()->state().currentFile);
  EXPECT_FALSE(window.services().fileList->gridShown());
  // Waits once more so that the window is not destroyed while the road still holds the file it is
  // opening.
  ASSERT_TRUE(kmo::test::roadSettled(window));
}

}  // namespace app_mainwindow_grid_switch_test
