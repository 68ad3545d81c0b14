// The culling controller in the window: a title and description edit asked
// for a file that is no longer in the list opens no editor, so that the
// shown file's title is not edited and written in its place.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/kmo_opening_road.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_decoder.h"
#include "culling/control/culling_controller.h"
#include "panels/kmo_iptc_edit.h"
#include "tests/support/window_lists.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/pref_keys.h"

namespace culling_controller_test {

class CullingControllerWindow : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(window.constructionFailed());
    ASSERT_TRUE(window.cullingController());
    window.setStartupState(1);
    window.thumbnailData()->decoder->fetchPaused = 1;
    window.stateForTest().prefs.ints[pref_key::UseXMP] = 1;
    window.stateForTest().prefs.ints[pref_key::XMPReadonly] = 0;
    folder = root.path();
  }
  QString touch(const QString& name) {
    const QString path = QDir(folder).filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    return path;
  }
  void deliver(const QStringList& paths) {
    deliverNewList(window, folder, paths);
  }

  QTemporaryDir root;
  QString folder;
  KMO_MainWindow window;
};

TEST_F(CullingControllerWindow, TitleEditOfAFileGoneFromTheListOpensNoEditor) {
  const QString shown = touch("a.dng"), listed = touch("b.dng");
  deliver({shown, listed});
  window.openingRoad()->state().currentFile = shown;
  ASSERT_TRUE(window.cullingController()->xmpWritable());

  // Every editor that opens is recorded and cancelled.
  int opened = 0;
  QTimer closer;
  closer.setInterval(10);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* editor = qobject_cast<KMO_IPTCEdit*>(QApplication::activeModalWidget())) {
      ++opened;
      editor->reject();
    }
  });
  closer.start();

  window.cullingController()->batchEditIPTCDispatcher(kmo_filelist_t(), QDir(folder).filePath("gone.dng"));
  EXPECT_EQ(opened, 0) << "the editor opened for another file than the one asked for";

  window.cullingController()->batchEditIPTCDispatcher(kmo_filelist_t(), listed);
  EXPECT_EQ(opened, 1) << "a listed file opens its editor";
}

}  // namespace culling_controller_test
