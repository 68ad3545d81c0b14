#pragma once
// A main window shown on the test's X server with its primary scene's GL
// resources made as the start-up makes them, ready to open folders.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QGuiApplication>
#include <QTimer>

#include <functional>

#include "browse/opening/control/open_commands.h"
#include "browse/opening/control/opening_controller.h"
#include "lifecycle/lifecycle_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "render/kmo_scene.h"
#include "tests/support/lifecycle/quiet_startup_prompts.h"
#include "tests/support/wait_events.h"
#include "views/kmo_view_grid.h"
#include "vocab/pref_keys.h"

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
  window.root().startupState = 1;
  return ::testing::AssertionSuccess();
}

// The whole deferred start-up of the window, shown at 1000x700, that asks
// and searches nothing: no program search, no folder check, a duplicate-key
// question answered by `askYesNo` (No when unset), shader errors swallowed,
// and no folder opened at its end (the completion step then only starts
// the metadata workers). `adjust` changes those preferences before the
// start.
inline ::testing::AssertionResult runQuietStartup(
    KMO_MainWindow& window, std::function<bool(const QString&, const QString&)> askYesNo = {},
    const std::function<void(KMO_Prefs&)>& adjust = {}) {
  if (window.constructionFailed()) return ::testing::AssertionFailure() << "the window was not made";
  KMO_Prefs& prefs = window.stateForTest().prefs;
  prefs.ints[pref_key::ProgramsSearchDate] = 1;
  prefs.ints[pref_key::ExtProgCheckStart] = 0;
  prefs.ints[pref_key::GlobalFoldersCheckStart] = 0;
  if (adjust) adjust(prefs);
  KMO_LifecycleController& life = *window.lifecycleController();
  life.startupPrompts = std::make_shared<QuietStartupPrompts>(std::move(askYesNo));
  window.openingController()->openCommands().markFolderOpened();
  window.resize(1000, 700);
  window.show();
  settle(200);
  life.programInit(QDateTime::currentMSecsSinceEpoch());
  if (window.initialised() != 1) return ::testing::AssertionFailure() << "the start-up stopped";
  settle(300);
  return ::testing::AssertionSuccess();
}

// Closes `window` inside the application's event loop, as a click on its
// close button would. The closing sequence ends the program's loop with
// QCoreApplication::exit; asked with no loop running (a test's body), that
// request would stay pending in the thread, and every dialog's exec() and
// event loop of the later tests would return at once, leaving their dialogs
// shown. A close that asks no exit (a sequence that already ran) ends the
// loop here. The program's loop would also end on the last window closed;
// the test's loop ends only by the exit.
inline void closeEndingTheRun(KMO_MainWindow& window) {
  const bool quitOnLastWindow = QGuiApplication::quitOnLastWindowClosed();
  QGuiApplication::setQuitOnLastWindowClosed(false);
  QTimer::singleShot(0, &window, [&window] {
    window.close();
    QCoreApplication::exit(0);
  });
  QCoreApplication::exec();
  QGuiApplication::setQuitOnLastWindowClosed(quitOnLastWindow);
}

}  // namespace kmo::test
