#pragma once
// Window tests: a file list handed to the running window the way the
// file-name cache delivers a newly opened folder or list, and a quiet
// window listing three bar files of a folder of its own.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QString>
#include <QStringList>

#include "app/base/action_features.h"
#include "browse/filelist/base/fc_refresh_flags.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/control/open_commands.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/kmo_opening_road.h"
#include "mainwindow/kmo_mainwindow.h"
#include "shortcuts/base/kmo_keyact.h"
#include "tests/support/wait_events.h"
#include "tests/support/window_bar_files.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/dual_file_info.h"
#include "vocab/pref_keys.h"
#include "vocab/rename_result.h"
#include "widgets/kmo_gui.h"

#include <vector>

inline void deliverNewList(KMO_MainWindow& window, const QString& folder, const QStringList& paths) {
  DualFileInfoList list;
  for (const QString& p : paths) list << DualFileInfo(QFileInfo(p));
  window.openingController()->openCommands().getFileList(list, folder, fc_flags::NewList, QString(),
                                                         rename_result_t(), QStringList());
}

namespace kmo::test {

// The window's opening road has let go of the file it was opening, once the
// events already queued have run.
inline bool roadSettled(KMO_MainWindow& window) {
  settle(30);
  return waitFor([&] { return !window.openingRoad()->lock().isHeld(); }, 30000);
}

// Shows the grid page with the single-file keys' batch mode on, where the
// single-file keys may act on the checked files, and gives the window's
// feature set without the bit that makes them do so.
inline ::testing::AssertionResult showGridForBatchKeys(KMO_MainWindow& window, quint32& withoutBatchKeys) {
  QStackedWidget* central = window.gui().centralStack;
  if (!central || central->count() < 2) return ::testing::AssertionFailure() << "no grid page";
  central->setCurrentIndex(1);
  window.stateForTest().prefs.ints[pref_key::SingleFileBatchMode] = 1;
  withoutBatchKeys = window.root().featureSet & ~quint32(FEATURE_KEYS_AS_BATCH);
  return ::testing::AssertionSuccess();
}

// A quiet window listing a.dng, b.dng and c.dng of a folder of its own.
class ListedBarFilesWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(quietWindow(window));
    ASSERT_TRUE(dir.isValid());
    paths = writeBarFiles(dir.path(), {"a.dng", "b.dng", "c.dng"});
    ASSERT_EQ(paths.size(), 3);
    deliverNewList(window, dir.path(), paths);
  }
  // The file a command falls back on when no file is shown: the grid's
  // active thumbnail while the grid shows without raw reading. Each case:
  // the shown row and the grid's active row (-1 none), the grid or the
  // single image, the grid's raw reading, and the row the command takes.
  struct grid_file_case_t {
    const char* name;
    int shown, active;
    bool grid, rawRead;
    int takes;
  };
  static std::vector<grid_file_case_t> gridFileCases() {
    return {
        {"shown file", 1, 2, true, false, 1},
        {"grid's active thumbnail", -1, 2, true, false, 2},
        {"grid without an active thumbnail", -1, -1, true, false, -1},
        {"grid reading raws", -1, 2, true, true, -1},
        {"single image, nothing shown", -1, 2, false, false, -1},
    };
  }
  QString rowPath(int row) const { return row >= 0 ? paths[row] : QString(); }
  // Makes `active` (-1 none) the grid's active row and shows the grid or the
  // single image, the grid's raw reading on or off.
  ::testing::AssertionResult setGridState(int active, bool grid, bool rawRead) {
    QStackedWidget* central = window.gui().centralStack;
    QAction* read = window.keyact().action_map.value(QStringLiteral("GridRawRead"));
    if (!central || central->count() < 2 || !read) return ::testing::AssertionFailure() << "no grid page";
    window.thumbnailData()->setFileActivationState(rowPath(active), active >= 0 ? 2 : 0, false);
    central->setCurrentIndex(grid ? 1 : 0);
    read->setCheckable(true);
    read->setChecked(rawRead);
    return ::testing::AssertionSuccess();
  }

  KMO_MainWindow window;
  QTemporaryDir dir;
  QStringList paths;
};

}  // namespace kmo::test
