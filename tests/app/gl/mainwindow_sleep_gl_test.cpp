// System sleep and wake on a real OpenGL context: the sleep releases the
// primary scene's GL resources and shows its message, the wake builds them
// again and shows the same image as before.
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QOpenGLWidget>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/kmo_mainwindow.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "mainwindow/base/kmo_processing_lock.h"
#include "panels/kmo_dnd_label.h"
#include "render/kmo_scene.h"
#include "tests/support/log_capture.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "tests/support/wait_events.h"
#include "views/kmo_view_grid.h"
#include "views/kmo_view_group_container.h"

namespace {

using kmo::test::waitFor;

bool frameDrawnAfter(const QString& opened) {
  const QStringList lines = LogCapture::lines();
  int i = 0;
  while (i < lines.size() && !lines.at(i).contains(opened)) ++i;
  for (++i; i < lines.size(); ++i)
    if (lines.at(i).contains(QLatin1String("frame finished 1 out of 1 drawn"))) return true;
  return false;
}

TEST(SleepAndWake, WakeShowsTheSameImageAgain) {
  LogCapture log;
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  kmo::test::ColourBarLayout layout;
  layout.bars = {"red", "green", "blue"};
  const QString file = QDir(folder.path()).filePath(QStringLiteral("01.dng"));
  ASSERT_TRUE(kmo::test::writeColourBarDng(file.toStdString(), layout));

  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  window.resize(1200, 800);
  window.show();
  kmo::test::settle(200);
  KMO_ViewGrid& grid = *window.gui.viewGrid;
  KMO_Scene* scene = grid.scene(-1);
  ASSERT_TRUE(scene->initGL(true, 0, grid.funcs, true, false, 0, true, nullptr, nullptr, &window).isEmpty());
  grid.selectShader(1, 1, 0, 6);
  window.initialised = 1;
  const QString opened = QStringLiteral("Opened ") + file;
  window.openDroppedFolder(folder.path(), 0x2);
  const auto shown = [&] {
    return window.openingRoad->state().currentFile == file && !window.openingRoad->lock().isHeld() &&
           frameDrawnAfter(opened);
  };
  ASSERT_TRUE(waitFor(shown, 60000)) << qPrintable(LogCapture::lines().join('\n'));
  kmo::test::settle(200);
  const QImage before = grid.glWidget(-1)->grabFramebuffer();

  window.asleep();
  EXPECT_FALSE(scene->glInitialised);
  QStackedWidget* pages = grid.container(-1)->pages;
  EXPECT_EQ(pages->currentIndex(), 1);
  EXPECT_EQ(grid.messageLabel->text(), QStringLiteral("Received sleep signal"));

  LogCapture::clear();
  window.awake();
  EXPECT_TRUE(scene->glInitialised);
  EXPECT_EQ(pages->currentIndex(), 0);
  ASSERT_TRUE(waitFor(shown, 60000)) << qPrintable(LogCapture::lines().join('\n'));
  kmo::test::settle(200);
  const QImage after = grid.glWidget(-1)->grabFramebuffer();
  ASSERT_FALSE(before.isNull());
  EXPECT_EQ(before.size(), after.size());
  EXPECT_TRUE(before == after) << "the image after the wake differs";
  window.stopAllCaches();
}

}  // namespace
