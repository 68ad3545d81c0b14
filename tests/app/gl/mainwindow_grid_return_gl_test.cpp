// Leaving the thumbnail grid on a real OpenGL context while the grid's raw
// reading kept the shown file open behind it.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/control/open_commands.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/kmo_opening_road.h"
#include "mainwindow/kmo_mainwindow.h"
#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "tests/app/gl/shown_gl_window.h"
#include "tests/support/log_capture.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "tests/support/wait_events.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/pref_keys.h"
#include "window/kmo_controllers.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace gl_mainwindow_grid_return_gl_test {

namespace {

using kmo::test::settle;
using kmo::test::waitFor;

class GridReturnWindow : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"01.dng", "02.dng"}) {
      kmo::test::ColourBarLayout layout;
      layout.bars = {"red", "green", "blue"};
      ASSERT_TRUE(kmo::test::writeColourBarDng(QDir(folder.path()).filePath(QLatin1String(name)).toStdString(),
                                               layout));
    }
    ASSERT_TRUE(kmo::test::showWithGL(window));
    window.openingController()->openCommands().openDroppedFolder(folder.path(), 0x2);
    ASSERT_TRUE(waitFor([&] { return shownIdle(); }, 60000)) << "the first file was not shown";
    ASSERT_TRUE(waitFor([&] { return scene()->texturesValid; }, 30000));
  }

  QAction* action(const char* id) const { return window.keyact().action_map.value(QLatin1String(id)); }
  KMO_Scene* scene() { return window.gui().viewGrid->scene(-1); }
  KMO_View* view() { return window.gui().viewGrid->view(-1); }
  bool shownIdle() {
    return window.openingRoad()->state().currentFile.endsWith(QLatin1String("01.dng")) &&
           !window.openingRoad()->lock().isHeld();
  }
  QString sidecar() const { return QDir(folder.path()).filePath(QStringLiteral("01.xmp")); }

  // Enters the grid with its raw reading on, so that 01.dng stays open.
  void enterGridKeepingTheFile() {
    action("GridRawRead")->setChecked(true);
    window.services().fileList->switchGrid(true, false);
    settle(50);
    ASSERT_TRUE(window.services().fileList->gridShown());
    ASSERT_TRUE(window.openingRoad()->state().currentFile.endsWith(QLatin1String("01.dng")));
    ASSERT_TRUE(window.root().rawProcessor->holdsAnyImage());
  }

  LogCapture log;
  QTemporaryDir folder;
  KMO_MainWindow window;
};

// Back from the grid with the file kept open: under "GridRawHandling" 0
// the image view lets the kept image go and the grid's active file is
// opened again; above 0 the processed image stays, textures and all, and
// nothing is opened. Under "ForceXMPCreate" either return writes the file's
// full XMP beside it; without it no sidecar is made.
TEST_F(GridReturnWindow, TheReturnOpensTheFileAgainOrKeepsItsImageAndWritesAForcedXMP) {
  const struct {
    int rawHandling;
    int forceXMP;
    bool written;
    bool openedAgain;
  } cases[] = {{0, 0, false, true}, {1, 0, false, false}, {0, 1, true, true}, {1, 1, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "handling " << c.rawHandling << ", forced XMP " << c.forceXMP);
    QFile::remove(sidecar());
    window.stateForTest().prefs.ints[pref_key::GridRawHandling] = c.rawHandling;
    window.stateForTest().prefs.ints[pref_key::ForceXMPCreate] = c.forceXMP;
    enterGridKeepingTheFile();
    ASSERT_TRUE(scene()->texturesValid);
    ASSERT_FALSE(QFileInfo::exists(sidecar()));
    LogCapture::clear();
    window.services().fileList->switchGrid(false, false);
    ASSERT_TRUE(waitFor([&] { return shownIdle() && (!c.openedAgain || scene()->texturesValid); }, 30000));
    settle(100);
    EXPECT_FALSE(window.services().fileList->gridShown());
    EXPECT_EQ(LogCapture::contains(QStringLiteral("Opened ") + QDir(folder.path()).filePath(QStringLiteral("01.dng"))),
              c.openedAgain);
    EXPECT_TRUE(scene()->texturesValid);
    EXPECT_EQ(QFileInfo::exists(sidecar()), c.written);
    if (c.written) {
      QFile xmp(sidecar());
      ASSERT_TRUE(xmp.open(QIODevice::ReadOnly));
      EXPECT_TRUE(xmp.readAll().contains("x:xmpmeta"));
    }
  }
}

// Back from the grid onto the kept image under "GridRawHandling" 0, the
// image takes the fit "ImageZoomNextFile" names for the next file, whatever
// zoom it had before the grid: the fit's own mark is set and the view fits
// again.
TEST_F(GridReturnWindow, TheKeptImageComesBackAtTheFitTheNextFileTakes) {
  const struct {
    int nextZoom;
    KMO_View_Fitmode fit;
  } cases[] = {{2, KMO_FIT_SCREEN}, {3, KMO_FIT_WIDTH}};
  window.stateForTest().prefs.ints[pref_key::GridRawHandling] = 0;
  window.stateForTest().prefs.ints[pref_key::ForceXMPCreate] = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nextZoom);
    window.stateForTest().prefs.ints[pref_key::ImageZoomNextFile] = 0;
    action("ZoomIn")->trigger();
    settle(50);
    ASSERT_EQ(view()->fitMode, KMO_FIT_NONE);
    ASSERT_FALSE(action("FitToScreen")->isChecked());
    window.stateForTest().prefs.ints[pref_key::ImageZoomNextFile] = c.nextZoom;
    enterGridKeepingTheFile();
    window.services().fileList->switchGrid(false, false);
    EXPECT_TRUE(waitFor([&] { return shownIdle() && scene()->texturesValid && view()->fitMode == c.fit; }, 30000));
    settle(100);
    EXPECT_EQ(view()->fitMode, c.fit);
    EXPECT_EQ(action("FitToScreen")->isChecked(), c.fit == KMO_FIT_SCREEN);
    EXPECT_EQ(action("FitToWidth")->isChecked(), c.fit == KMO_FIT_WIDTH);
  }
}

}  // namespace

}  // namespace gl_mainwindow_grid_return_gl_test
