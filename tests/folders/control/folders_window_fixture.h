/*
 * Gives each folders test its own main window and temporary folder, both built as members before
 * SetUp runs. SetUp then checks that the window came up and puts it into the state the tests start
 * from. A test makes its files with touch and can hand the returned paths to deliver, which lists
 * them under the same folder. A test that must install fake drives before the window exists cannot
 * use this fixture and builds its own window.
 */
#pragma once
// The folders feature over the real window: a window started up, its
// metadata fetching paused, and files touched in a temporary folder and
// delivered as the listed files.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QOpenGLWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimeLine>
#include <QTimer>
#include <QWindow>

#include <cerrno>
#include <functional>
#include <memory>
#include "browse/filelist/base/browsing_mode.h"
#include "browse/opening/base/kmo_file_list_state.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/control/opening_window_side.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "decode/kmo_corvid_multicache.h"
#include "folders/base/kmo_filewatcher.h"
#include "folders/base/kmo_volumeinfo.h"
#include "folders/control/folders_controller.h"
#include "folders/folders_data.h"
#include "folders/kmo_dirview.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_filesystemtree.h"
#include "folders/kmo_folders.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_md_thumb_cache_sql_writer.h"
#include "metadata/kmo_metadata_decoder.h"
#include "panels/kmo_xmp_feedback.h"
#include "prefs/base/kmo_interface_style.h"
#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "shortcuts/base/kmo_keyact.h"
#include "tests/support/folders/fake_drive_clock.h"
#include "tests/support/folders/fake_volumes.h"
#include "tests/support/wait_events.h"
#include "tests/support/window_bar_files.h"
#include "tests/support/window_lists.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "views/control/windows_controller.h"
#include "views/kmo_view_grid.h"
#include "views/kmo_view_title.h"
#include "vocab/kmo_prefs.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_gui.h"
#include "window/kmo_window_state.h"
#include "window/shown_file.h"
#include "window/window_actions.h"
#include "window/window_caches.h"

namespace folders_controller_test {

class FoldersControllerTest : public testing::Test {
 protected:
  void SetUp() override {
    // The window is a member, so its constructor cannot fail the test itself; a fatal failure here
    // makes the framework skip the test body.
    ASSERT_FALSE(window.constructionFailed());
    ASSERT_NE(window.foldersController(), nullptr);
    window.root().startupState = 1;
    // Set before the test body runs, so the pause is already in force when the first files arrive.
    window.thumbnailData()->decoder->fetchPaused = 1;
  }
  // Creates an empty file, or empties an existing one, and returns its full path: touch("a.dng")
  // gives the root's path plus "/a.dng". The file is closed on return.
  QString touch(const QString& name) {
    const QString path = root.filePath(name);
    QFile f(path);
    // ASSERT_TRUE needs a void function, so a failed open is recorded and the path still returned.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    return path;
  }
  void deliver(const QStringList& paths) { deliverNewList(window, root.path(), paths); }

  // Declared before the window so that it is destroyed after it: the folder outlives the window
  // using it.
  QTemporaryDir root;
  KMO_MainWindow window;
};

}  // namespace folders_controller_test
