#pragma once
// A main window shown on the test's X server with its primary scene's GL
// resources made as the start-up makes them, ready to open folders.
#include <gtest/gtest.h>

#include "mainwindow/kmo_mainwindow.h"
#include "render/kmo_scene.h"
#include "tests/support/wait_events.h"
#include "views/kmo_view_grid.h"

namespace kmo::test {

inline ::testing::AssertionResult showWithGL(KMO_MainWindow& window) {
  if (window.constructionFailed()) return ::testing::AssertionFailure() << "the window was not made";
  window.resize(1200, 800);
  window.show();
  settle(200);
  KMO_ViewGrid& grid = *window.gui().viewGrid;
  const QStringList errors =
      grid.scene(-1)->initGL(true, 0, grid.funcs, true, false, 0, true, nullptr, nullptr, &window);
  if (!errors.isEmpty()) return ::testing::AssertionFailure() << qPrintable(errors.join('\n'));
  grid.selectShader(1, 1, 0, 6);
  window.setStartupState(1);
  return ::testing::AssertionSuccess();
}

}  // namespace kmo::test
