#pragma once
// Window tests: a file list handed to the running window the way the
// file-name cache delivers a newly opened folder or list, and a quiet
// window listing three bar files of a folder of its own.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <QString>
#include <QStringList>

#include "browse/filelist/base/fc_refresh_flags.h"
#include "browse/opening/control/opening_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "tests/support/window_bar_files.h"
#include "vocab/dual_file_info.h"
#include "vocab/rename_result.h"

inline void deliverNewList(KMO_MainWindow& window, const QString& folder, const QStringList& paths) {
  DualFileInfoList list;
  for (const QString& p : paths) list << DualFileInfo(QFileInfo(p));
  window.openingController()->getFileList(list, folder, fc_flags::NewList, QString(), rename_result_t(),
                                          QStringList());
}

namespace kmo::test {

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
  KMO_MainWindow window;
  QTemporaryDir dir;
  QStringList paths;
};

}  // namespace kmo::test
