// The multi-window commands of the menus in a real shown window: the
// layouts, the copies to the secondary windows (and on to the next file),
// the copies back, the swaps and the clearing, each seen in the windows'
// titles and the primary window's file.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QImage>
#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

#include <array>

#include "mainwindow/kmo_mainwindow.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "panels/kmo_bottom_bar.h"
#include "panels/kmo_histogram_window.h"
#include "shortcuts/base/kmo_shortcuts.h"
#include "processing/raw_processing_preset.h"
#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "shortcuts/base/kmo_keyact.h"
#include "tests/support/opening/bars_folder_window.h"
#include "tests/support/log_capture.h"
#include "tests/support/wait_events.h"
#include "views/control/windows_controller.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "views/view_window_port.h"
#include "views/kmo_view_title.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_gui.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace gl_windows_commands_gl_test {

namespace {

using kmo::test::waitFor;

class WindowsCommands : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(kmo::test::openBarsFolder(window, folder.path(), 4));
  }

  QString path(int n) const { return kmo::test::barsFile(folder.path(), n); }
  bool shows(int n) { return kmo::test::showsIdle(window, path(n)); }
  KMO_ViewGrid& grid() { return *window.gui().viewGrid; }
  QString windowFile(int w) {
    const KMO_ViewTitle* title = grid().title(w);
    return title && title->fileNameLabel ? title->fileNameLabel->property("_fullpath").toString() : QString();
  }
  bool holds(int w, const QString& file) {
    return waitFor([&] { return windowFile(w) == file; }, 60000);
  }
  // Turns on the layout of four windows and waits for its three secondary ones.
  ::testing::AssertionResult showFourWindows() {
    trigger("Window_Layout4");
    if (waitFor([&] { return grid().shownCount == 3; }, 10000)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << grid().shownCount << " secondary windows shown";
  }
  void trigger(const char* id) {
    QAction* action = window.keyact().action_map.value(QLatin1String(id));
    ASSERT_NE(action, nullptr) << id;
    ASSERT_TRUE(action->isEnabled()) << id << " is disabled";
    action->trigger();
  }

  QTemporaryDir folder;
  KMO_MainWindow window;
};

// The files the windows hold as the rest of the window sees them: a drag
// out of a window takes that window's file (the primary window's is the
// shown one); a window whose file left the list is emptied, the others
// keep theirs.
TEST_F(WindowsCommands, TheWindowsFilesFollowTheList) {
  ASSERT_TRUE(showFourWindows());
  trigger("Window_Copy0");
  trigger("Window_Copy2");
  ASSERT_TRUE(holds(0, path(1)));
  ASSERT_TRUE(holds(2, path(1)));
  KMO_WindowsController& windows = *window.windowsController();
  EXPECT_EQ(windows.dragFilename(-1), path(1));
  EXPECT_EQ(windows.dragFilename(0), path(1));
  EXPECT_EQ(windows.dragFilename(1), QString());
  EXPECT_EQ(windows.dragFilename(3), QString()) << "no such window";
  EXPECT_TRUE(windows.dragFilenameIcon(1).isNull()) << "an empty window has no picture";
  // A drag starts only once the start-up has finished.
  KMO_ViewWindowPort* port = grid().view(0)->windowPort;
  ASSERT_NE(port, nullptr);
  EXPECT_TRUE(port->dragSourceReady());
  window.root().startupState = 0;
  EXPECT_FALSE(port->dragSourceReady());
  window.root().startupState = 1;

  const QString gone = QDir(folder.path()).filePath(QStringLiteral("gone.dng"));
  grid().title(1)->setFilename1(gone);
  EXPECT_TRUE(windows.dragFilenameIcon(1).isNull()) << "a file off the list has no picture";
  windows.service().checkMultiwindowFiles();
  EXPECT_EQ(windowFile(1), QString()) << "its file left the list";
  EXPECT_EQ(windowFile(0), path(1));
  EXPECT_EQ(windowFile(2), path(1));
  window.close();
}

TEST_F(WindowsCommands, CopiesSwapsAndClearingReachTheWindowsTheyName) {
  ASSERT_TRUE(showFourWindows());

  for (const auto& [id, w] : {std::pair<const char*, int>{"Window_Copy0", 0}, {"Window_Copy1", 1}, {"Window_Copy2", 2}}) {
    SCOPED_TRACE(id);
    trigger(id);
    EXPECT_TRUE(holds(w, path(1))) << qPrintable(windowFile(w));
  }
  EXPECT_EQ(grid().filePresentMask() & 7u, 7u);

  trigger("Window_ClearWindow1");
  EXPECT_TRUE(holds(1, QString()));
  EXPECT_TRUE(holds(0, path(1))) << "the other windows keep their files";
  EXPECT_TRUE(holds(2, path(1)));

  // A copy that goes on to the next file.
  trigger("Window_CopyGoNext1");
  EXPECT_TRUE(holds(1, path(1)));
  ASSERT_TRUE(shows(2));

  // A swap trades the primary file for the window's.
  trigger("Window_Swap1");
  ASSERT_TRUE(shows(1));
  EXPECT_TRUE(holds(1, path(2)));

  // A copy back shows the window's file in the primary window and leaves
  // the window as it was.
  trigger("Window_CopyFrom1");
  ASSERT_TRUE(shows(2));
  EXPECT_TRUE(holds(1, path(2)));

  trigger("Window_ClearWindow0");
  trigger("Window_ClearWindow2");
  EXPECT_TRUE(holds(0, QString()));
  EXPECT_TRUE(holds(2, QString()));
  EXPECT_EQ(grid().filePresentMask() & 7u, 2u);

  trigger("Window_Layout1");
  EXPECT_TRUE(waitFor([&] { return grid().shownCount == 0; }, 10000)) << grid().shownCount;
  window.close();
}

// Each window's copy, copy-and-next, swap and copy back reach that window
// and no other: the files every window holds are followed through the
// commands of windows 0, 1 and 2 in turn.
TEST_F(WindowsCommands, EachWindowsCopySwapAndCopyBackReachThatWindowOnly) {
  ASSERT_TRUE(showFourWindows());
  std::array<QString, 3> held;
  const auto allHeld = [&] {
    for (int w = 0; w < 3; ++w)
      if (!holds(w, held[w])) return ::testing::AssertionFailure() << "window " << w << " holds " << qPrintable(windowFile(w));
    return ::testing::AssertionSuccess();
  };
  ASSERT_TRUE(allHeld());
  int shown = 1;
  for (int w = 0; w < 3; ++w) {
    SCOPED_TRACE(testing::Message() << "window " << w);
    const QByteArray n = QByteArray::number(w);
    trigger(QByteArray("Window_Copy" + n).constData());
    held[w] = path(shown);
    EXPECT_TRUE(allHeld());

    trigger(QByteArray("Window_CopyGoNext" + n).constData());
    ASSERT_TRUE(shows(++shown));
    EXPECT_TRUE(allHeld());

    // The swap shows the window's file and puts the shown one there.
    trigger(QByteArray("Window_Swap" + n).constData());
    ASSERT_TRUE(shows(shown - 1));
    held[w] = path(shown);
    EXPECT_TRUE(allHeld());

    trigger(QByteArray("Window_CopyFrom" + n).constData());
    ASSERT_TRUE(shows(shown));
    EXPECT_TRUE(allHeld());
  }
  // The title bar's own buttons: the swap button trades with its window,
  // the copy-back button shows its window's file.
  ASSERT_TRUE(grid().title(1) && grid().title(1)->swapButton && grid().title(1)->copyBackButton);
  const QString before = held[1];
  grid().title(1)->swapButton->click();
  held[1] = path(shown);
  ASSERT_TRUE(shows(shown - 1));
  EXPECT_EQ(before, path(shown - 1));
  EXPECT_TRUE(allHeld());
  grid().title(2)->copyBackButton->click();
  ASSERT_TRUE(shows(shown)) << "window 2 holds the last file";
  EXPECT_TRUE(allHeld());
  trigger("Window_Layout1");
  EXPECT_TRUE(waitFor([&] { return grid().shownCount == 0; }, 10000)) << grid().shownCount;
  window.close();
}

// The channel commands and the exposure marks reach the primary scene and
// every shown window's scene; turned off, the marks leave them all.
TEST_F(WindowsCommands, ChannelAndExposureMarkCommandsReachEveryShownWindow) {
  ASSERT_TRUE(showFourWindows());
  for (int w = 0; w < 3; ++w) {
    trigger(QByteArray("Window_Copy" + QByteArray::number(w)).constData());
    ASSERT_TRUE(holds(w, path(1)));
  }
  const struct {
    const char* id;
    int mask;
  } channels[] = {{"Show_R_Channel", 1}, {"Show_G_Channel", 2}, {"Show_B_Channel", 4}, {"Show_BW", 7},
                  {"Show_RGBFullcolor", 0}};
  for (const auto& c : channels) {
    SCOPED_TRACE(c.id);
    trigger(c.id);
    for (int w = -1; w < 3; ++w) {
      ASSERT_NE(grid().scene(w), nullptr) << w;
      EXPECT_EQ(int(grid().scene(w)->channel), c.mask) << "window " << w;
    }
  }
  const struct {
    const char* id;
    bool over;
  } marks[] = {{"OverExposure", true}, {"UnderExposure", false}};
  for (const auto& m : marks) {
    SCOPED_TRACE(m.id);
    const float off = m.over ? kOverExposureOff : kUnderExposureOff;
    const auto level = [&](int w) {
      const KMO_Scene* scene = grid().scene(w);
      return m.over ? scene->activeOELevels[0] : scene->activeUELevels[0];
    };
    trigger(m.id);
    for (int w = -1; w < 3; ++w) {
      EXPECT_NE(level(w), off) << "window " << w;
      if (w < 0) continue;
      EXPECT_EQ(level(w), m.over ? grid().scene(w)->storedOELevels[0] : grid().scene(w)->storedUELevels[0]);
    }
    trigger(m.id);
    for (int w = -1; w < 3; ++w) EXPECT_EQ(level(w), off) << "window " << w;
  }
  window.close();
}

// Copying the settings of a window takes the exposure and the contrast its
// title holds into the primary image, each window's its own.
TEST_F(WindowsCommands, EachWindowsSettingsCopyReachesThePrimaryImage) {
  KMO_Prefs& prefs = window.stateForTest().prefs;
  prefs.ints[pref_key::UseAdobeBLE] = 0;
  prefs.ints[pref_key::ToneCurveType] = 5;
  prefs.ints[pref_key::UseXMP] = 0;
  ASSERT_TRUE(showFourWindows());
  KMO_RawProcessor* processor = window.root().rawProcessor;
  ASSERT_NE(processor, nullptr);
  const struct {
    float exposure;
    const char* curve;
  } presets[] = {{0.5f, "+1"}, {-1.25f, "-2"}, {2.0f, "+3"}};
  for (int w = 0; w < 3; ++w) {
    trigger(QByteArray("Window_Copy" + QByteArray::number(w)).constData());
    ASSERT_TRUE(holds(w, path(1)));
    ASSERT_NE(grid().title(w), nullptr);
    raw_processing_preset_t& preset = grid().title(w)->preset;
    ASSERT_TRUE(preset.flags & raw_processing_preset_t::VALID) << w;
    preset.exposure = presets[w].exposure;
    preset.curveName = QLatin1String(presets[w].curve);
  }
  // The histogram's exposure scale follows each copied exposure.
  KMO_HistogramWindow* histogram = window.gui().histogramWindow;
  ASSERT_NE(histogram, nullptr);
  QList<float> shifts;
  for (int w : {1, 0, 2}) {
    SCOPED_TRACE(w);
    trigger(QByteArray("Window_CopySettings" + QByteArray::number(w)).constData());
    EXPECT_FLOAT_EQ(processor->manualExposure, presets[w].exposure);
    EXPECT_EQ(processor->toneCurveName(), QLatin1String(presets[w].curve));
    EXPECT_FALSE(shifts.contains(histogram->evShift)) << histogram->evShift;
    shifts << histogram->evShift;
  }
  window.close();
}

// A copy of the exposure alone leaves the white balance as it is: the
// primary image is processed and shown again with the copied exposure.
TEST_F(WindowsCommands, ASettingsCopyOfTheExposureAloneShowsThePrimaryImageAgain) {
  KMO_Prefs& prefs = window.stateForTest().prefs;
  prefs.ints[pref_key::UseAdobeBLE] = 0;
  prefs.ints[pref_key::UseXMP] = 0;
  ASSERT_TRUE(showFourWindows());
  KMO_RawProcessor* processor = window.root().rawProcessor;
  ASSERT_NE(processor, nullptr);
  trigger("Window_Copy1");
  ASSERT_TRUE(holds(1, path(1)));
  raw_processing_preset_t& preset = grid().title(1)->preset;
  ASSERT_TRUE(preset.flags & raw_processing_preset_t::VALID);
  preset.exposure = 1.5f;
  const int wbIndex = processor->wbIndex;
  LogCapture log;
  window.windowsController()->copySettingsFromWindow(1, 1);
  EXPECT_FLOAT_EQ(processor->manualExposure, 1.5f);
  EXPECT_EQ(processor->wbIndex, wbIndex);
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("RawProcessor:: reprocess file")));
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("Prepared texture upload started")))
      << "the processed image is shown again";
  EXPECT_TRUE(grid().scene(-1)->imageShown);
  window.close();
}

// A window's settings can be copied only while it holds raw data: a copy of
// a picture file turns its copy-settings command off, a copy of raw data
// on again.
class WindowsCommandsWithPicture : public WindowsCommands {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    QImage picture(160, 120, QImage::Format_RGB32);
    picture.fill(QColor(200, 120, 40));
    ASSERT_TRUE(picture.save(QDir(folder.path()).filePath(QStringLiteral("05.jpg")), "JPG"));
    WindowsCommands::SetUp();
  }
};

TEST_F(WindowsCommandsWithPicture, OnlyACopyOfRawDataCarriesSettingsToCopy) {
  ASSERT_TRUE(showFourWindows());
  const auto copySettingsOn = [&] {
    const QAction* action = window.keyact().action_map.value(QStringLiteral("Window_CopySettings1"));
    return action && action->isEnabled();
  };
  trigger("Window_Copy1");
  ASSERT_TRUE(holds(1, path(1)));
  EXPECT_TRUE(copySettingsOn());

  const QString picture = QDir(folder.path()).filePath(QStringLiteral("05.jpg"));
  trigger("LastFile");
  ASSERT_TRUE(kmo::test::showsIdle(window, picture));
  trigger("Window_Copy1");
  ASSERT_TRUE(holds(1, picture));
  EXPECT_FALSE(copySettingsOn());
  EXPECT_TRUE(window.keyact().action_map.value(QStringLiteral("Window_CopyFrom1"))->isEnabled())
      << "the window holds a file";

  trigger("FirstFile");
  ASSERT_TRUE(shows(1));
  trigger("Window_Copy1");
  ASSERT_TRUE(holds(1, path(1)));
  EXPECT_TRUE(copySettingsOn());
  window.close();
}

// Each layout command and layout button shows its windows and says so:
// the bar's two layout buttons and the layout commands are checked for the
// shown layout alone (the copying layouts never stay checked), the copy
// submenus are on while any secondary window is shown, a window's copy
// commands while it is shown, and its copy-back, swap and clear commands
// while it is shown and holds a file. The copying layouts put the shown
// file into window 1; a layout that hides a window empties it as the
// preference says.
TEST_F(WindowsCommands, EachLayoutShowsItsWindowsAndEnablesTheirCommands) {
  KMO_Prefs& prefs = window.stateForTest().prefs;
  const kmo_bottom_bar_t& bar = window.gui().bottomBar;
  ASSERT_TRUE(bar.twoWindows && bar.fourWindows);
  const auto enabled = [&](const QString& id) {
    const QAction* action = window.keyact().action_map.value(id);
    return action && action->isEnabled();
  };
  const auto checked = [&](const char* id) {
    const QAction* action = window.keyact().action_map.value(QLatin1String(id));
    return action && action->isChecked();
  };
  const auto expectLayout = [&](unsigned count) {
    ASSERT_TRUE(waitFor([&] { return grid().shownCount == count; }, 10000)) << grid().shownCount;
    EXPECT_EQ(bar.twoWindows->isChecked(), count == 1);
    EXPECT_EQ(bar.fourWindows->isChecked(), count == 3);
    EXPECT_EQ(checked("Window_Layout1"), count == 0);
    EXPECT_EQ(checked("Window_Layout2"), count == 1);
    EXPECT_EQ(checked("Window_Layout4"), count == 3);
    EXPECT_FALSE(checked("Window_Layout2Copy"));
    EXPECT_FALSE(checked("Window_Layout4Copy"));
    for (int place = 523; place <= 527; ++place) {
      const QMenu* menu = window.keyact().submenus.value(place);
      ASSERT_NE(menu, nullptr) << place;
      EXPECT_EQ(menu->isEnabled(), count != 0) << "submenu " << place;
    }
    for (unsigned w = 0; w < 3; ++w) {
      SCOPED_TRACE(testing::Message() << "window " << w);
      const QString n = QString::number(w);
      const bool shown = count > w;
      EXPECT_EQ(grid().container(int(w))->isVisible(), shown);
      EXPECT_EQ(enabled("Window_Copy" + n), shown);
      EXPECT_EQ(enabled("Window_CopyGoNext" + n), shown);
      const bool holds = shown && !windowFile(int(w)).isEmpty();
      EXPECT_EQ(enabled("Window_CopyFrom" + n), holds);
      EXPECT_EQ(enabled("Window_Swap" + n), holds);
      EXPECT_EQ(enabled("Window_ClearWindow" + n), holds);
    }
  };
  const struct {
    const char* command;
    unsigned count;
    int clearOnClose;
    const char* windowOne;  // the file window 1 holds afterwards: "" none, "1" the shown one
  } steps[] = {
      {"Window_Layout2", 1, 1, ""},     {"Window_Layout4", 3, 1, ""},     {"Window_Layout1", 0, 1, ""},
      {"Window_Layout2Copy", 1, 1, "1"}, {"Window_Layout1", 0, 1, ""},    {"Window_Layout4Copy", 3, 0, "1"},
      {"Window_Layout1", 0, 0, "1"},     {"Window_Layout2", 1, 1, "1"},   {"Window_Layout4", 3, 1, "1"},
      {"Window_Layout1", 0, 1, ""},      {"Window_Layout4", 3, 1, ""},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << step.command << " to " << step.count << " clear " << step.clearOnClose);
    prefs.ints[pref_key::MultiWindowClearOnClose] = step.clearOnClose;
    trigger(step.command);
    EXPECT_TRUE(holds(0, *step.windowOne ? path(1) : QString())) << qPrintable(windowFile(0));
    expectLayout(step.count);
  }

  // The bar's buttons show their layout, or the single window when it is
  // shown already.
  const struct {
    QAbstractButton* button;
    unsigned count;
  } clicks[] = {{bar.twoWindows, 1}, {bar.twoWindows, 0}, {bar.fourWindows, 3},
                {bar.fourWindows, 0}, {bar.fourWindows, 3}, {bar.twoWindows, 1}};
  for (const auto& click : clicks) {
    SCOPED_TRACE(testing::Message() << (click.button == bar.twoWindows ? "two" : "four") << " to " << click.count);
    click.button->click();
    expectLayout(click.count);
  }
  window.close();
}

// The multi-window menu and the layout submenu are turned off and on
// together (as the thumbnail grid does when it covers the image).
TEST_F(WindowsCommands, TheMultiWindowMenusTurnOffAndOnTogether) {
  const int top = KMO_Shortcuts::topMenuTitles.indexOf(QStringLiteral("&Multi-window"));
  ASSERT_GE(top, 0);
  ASSERT_LT(top, window.keyact().top_menus.size());
  const QMenu* menu = window.keyact().top_menus.at(top);
  const QMenu* layouts = window.keyact().submenus.value(522);
  ASSERT_TRUE(menu && layouts);
  for (const bool on : {false, true, false, true}) {
    SCOPED_TRACE(on);
    window.windowsController()->enableMultiWindowControls(on);
    EXPECT_EQ(menu->isEnabled(), on);
    EXPECT_EQ(layouts->isEnabled(), on);
    for (int other = 0; other < window.keyact().top_menus.size(); ++other)
      if (other != top) EXPECT_TRUE(window.keyact().top_menus.at(other)->isEnabled()) << other;
  }
  window.close();
}

}  // namespace
}  // namespace gl_windows_commands_gl_test
