// System sleep and wake on a real OpenGL context: the sleep releases the
// primary scene's GL resources and shows its message, the wake builds them
// again and shows the same image as before, at 100 % on the same part of
// it.
#include <gtest/gtest.h>
#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QOpenGLWidget>
#include <QScreen>
#include <QSet>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/control/open_commands.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/kmo_opening_road.h"
#include "lifecycle/lifecycle_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "panels/kmo_dnd_label.h"
#include "render/kmo_scene.h"
#include "tests/support/log_capture.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "tests/support/wait_events.h"
#include "views/control/colour_profiles.h"
#include "views/control/display_controller.h"
#include "views/control/marks_commands.h"
#include "views/control/sharpening_commands.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "views/kmo_view_group_container.h"
#include "vocab/pref_keys.h"
#include "window/window_caches.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace gl_mainwindow_sleep_gl_test {

namespace {

using kmo::test::waitFor;

// What the X server shows of the primary view.
QImage screenshot(KMO_ViewGrid& grid) {
  QWidget* viewport = grid.view(-1)->viewport();
  const QPoint corner = viewport->mapToGlobal(QPoint(0, 0));
  return QGuiApplication::primaryScreen()
      ->grabWindow(0, corner.x(), corner.y(), viewport->width(), viewport->height())
      .toImage();
}

// The largest difference of one colour channel between two pictures of the
// same size.
int largestDifference(const QImage& a, const QImage& b) {
  int largest = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q))});
    }
  return largest;
}

bool frameDrawnAfter(const QString& opened) {
  return LogCapture::containsAfter(opened, QStringLiteral("frame finished"));
}

// The window on screen, its primary scene's GL set up as the start-up does.
void showWithGL(KMO_MainWindow& window) {
  ASSERT_FALSE(window.constructionFailed());
  window.resize(1200, 800);
  window.show();
  if (window.root().splash) window.root().splash->hide();
  kmo::test::settle(200);
  KMO_ViewGrid& grid = *window.gui().viewGrid;
  ASSERT_TRUE(grid.scene(-1)->initGL(true, 0, grid.funcs, true, false, 0, true, nullptr, nullptr, &window).isEmpty());
}

TEST(SleepAndWake, WakeShowsTheSameImageAgainWhereTheViewWas) {
  LogCapture log;
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // Larger than the view at 100 %.
  kmo::test::ColourBarLayout layout;
  layout.bars = {"red", "green", "blue", "yellow", "cyan", "magenta"};
  layout.width = 1800;
  layout.height = 1200;
  const QString file = QDir(folder.path()).filePath(QStringLiteral("01.dng"));
  ASSERT_TRUE(kmo::test::writeColourBarDng(file.toStdString(), layout));

  KMO_MainWindow window;
  ASSERT_NO_FATAL_FAILURE(showWithGL(window));
  KMO_ViewGrid& grid = *window.gui().viewGrid;
  KMO_Scene* scene = grid.scene(-1);
  // The grading map, the filtering test, the sharpener and the colour maps
  // as the start-up makes them.
  scene->setColorGradingMap(grid.sharedBlock.colorTransform.get(), QStringLiteral("zero"), true);
  scene->executeAnisoTest();
  window.displayController()->sharpening().setupPrimarySharpener();
  window.displayController()->colourProfiles().makeDisplayProfiles(true, -1, nullptr);
  grid.sharedBlock.gradingEnabled = true;
  window.displayController()->marks().setFP();
  window.root().startupState = 1;
  const QString opened = QStringLiteral("Opened ") + file;
  window.openingController()->openCommands().openDroppedFolder(folder.path(), 0x2);
  const auto shown = [&] {
    return window.openingRoad()->state().currentFile == file && !window.openingRoad()->lock().isHeld() &&
           frameDrawnAfter(opened);
  };
  ASSERT_TRUE(waitFor(shown, 60000)) << qPrintable(LogCapture::lines().join('\n'));
  // 100 %, away from the middle of the image.
  QAction* actualPixels = window.keyact().action_map.value(QStringLiteral("ActualPixels"));
  ASSERT_TRUE(actualPixels);
  actualPixels->trigger();
  scene->setCenter(QPointF(0.25, 0.3));
  kmo::test::settle(200);
  const QPointF centre = scene->viewCenter();
  ASSERT_NEAR(centre.x(), 0.25, 0.01);
  const QImage before = screenshot(grid);
  // The bars were drawn: a blank view before and after would compare equal.
  QSet<QRgb> colours;
  for (int x = 0; x < before.width(); x += 8) colours.insert(before.pixel(x, before.height() / 2));
  for (int y = 0; y < before.height(); y += 8) colours.insert(before.pixel(before.width() / 2, y));
  EXPECT_GE(colours.size(), 3);
  // The shown raw data may be sharpened on screen: the sharpener is ready
  // and the view fits its buffers.
  QAction* sharpening = window.keyact().action_map.value(QStringLiteral("ScreenSharpening"));
  ASSERT_TRUE(sharpening);
  ASSERT_NE(scene->sharpener.sharpenProgram, nullptr);
  EXPECT_TRUE(sharpening->isEnabled());
  EXPECT_TRUE(scene->sharpener.enabled);

  window.lifecycleController()->asleep();
  EXPECT_FALSE(scene->glInitialised);
  QStackedWidget* pages = grid.container(-1)->pages;
  EXPECT_EQ(pages->currentIndex(), 1);
  EXPECT_EQ(grid.messageLabel->text(), QStringLiteral("Received sleep signal"));

  LogCapture::clear();
  window.lifecycleController()->awake();
  EXPECT_TRUE(scene->glInitialised);
  EXPECT_EQ(pages->currentIndex(), 0);
  ASSERT_TRUE(waitFor(shown, 60000)) << "the file was not shown again:\n" << qPrintable(LogCapture::lines().join('\n'));
  kmo::test::settle(200);
  const QImage after = screenshot(grid);
  ASSERT_EQ(before.size(), after.size());
  // Colour management is on again and the picture is the same to the level.
  EXPECT_TRUE(grid.sharedBlock.gradingEnabled);
  EXPECT_NEAR(scene->viewCenter().x(), centre.x(), 0.002);
  EXPECT_NEAR(scene->viewCenter().y(), centre.y(), 0.002);
  EXPECT_EQ(largestDifference(before, after), 0);
  window.root().caches.stopAllCaches();
}

// With four windows shown, the sleep goes back to the single window when the
// preference asks for it and keeps the four otherwise.
TEST(SleepAndWake, TheSleepGoesBackToASingleWindowOnlyWhenThePreferenceAsks) {
  for (const int single : {0, 1}) {
    SCOPED_TRACE(single);
    KMO_MainWindow window;
    ASSERT_NO_FATAL_FAILURE(showWithGL(window));
    KMO_ViewGrid& grid = *window.gui().viewGrid;
    KMO_Scene* scene = grid.scene(-1);
    window.root().startupState = 1;
    window.stateForTest().prefs.ints[pref_key::MultiWindowOnSleep] = single;
    QAction* four = window.keyact().action_map.value(QStringLiteral("Window_Layout4"));
    ASSERT_TRUE(four);
    four->setEnabled(true);
    four->trigger();
    ASSERT_EQ(grid.shownCount, 3u);

    window.lifecycleController()->asleep();
    EXPECT_FALSE(scene->glInitialised);
    EXPECT_EQ(grid.shownCount, single ? 0u : 3u);
    window.root().caches.stopAllCaches();
  }
}

}  // namespace
}  // namespace gl_mainwindow_sleep_gl_test
