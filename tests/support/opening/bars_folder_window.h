#pragma once
// A main window shown with its GL scene (tests/app/gl/shown_gl_window.h)
// and a folder of colour-bar DNGs opened at its first file.
#include <gtest/gtest.h>

#include <QDir>
#include <QString>

#include <string>
#include <vector>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/control/open_commands.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/kmo_opening_road.h"
#include "mainwindow/kmo_mainwindow.h"
#include "tests/app/gl/shown_gl_window.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "tests/support/wait_events.h"

namespace kmo::test {

// The path of the folder's `n`th DNG (01.dng, 02.dng, ...).
inline QString barsFile(const QString& folder, int n) {
  return QDir(folder).filePath(QStringLiteral("%1.dng").arg(n, 2, 10, QLatin1Char('0')));
}

// Whether the window's primary view shows `file` with the road idle, within
// a minute.
inline bool showsIdle(KMO_MainWindow& window, const QString& file) {
  return waitFor(
      [&] { return window.openingRoad()->state().currentFile == file && !window.openingRoad()->lock().isHeld(); },
      60000);
}

// Writes `count` DNGs with their bars in turn into `folder`, shows the
// window and opens the folder at its first file.
inline ::testing::AssertionResult openBarsFolder(KMO_MainWindow& window, const QString& folder, int count) {
  const std::vector<std::string> colours = {"red", "green", "blue", "yellow", "cyan", "magenta"};
  for (int i = 0; i < count; ++i) {
    ColourBarLayout layout;
    layout.bars = {colours[i % 6], colours[(i + 1) % 6], colours[(i + 2) % 6]};
    if (!writeColourBarDng(barsFile(folder, i + 1).toStdString(), layout))
      return ::testing::AssertionFailure() << "no DNG written in " << qPrintable(folder);
  }
  const ::testing::AssertionResult shown = showWithGL(window);
  if (!shown) return shown;
  window.openingController()->openCommands().openDroppedFolder(folder, 0x2);
  if (!showsIdle(window, barsFile(folder, 1))) return ::testing::AssertionFailure() << "the first file was not shown";
  return ::testing::AssertionSuccess();
}

}  // namespace kmo::test
