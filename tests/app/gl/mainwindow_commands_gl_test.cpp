// Every command of the action table triggered in turn in a main window that
// shows a decoded image of a folder of colour-bar DNGs (and one file that
// cannot be decoded), against
// golden/layouts/main-window-commands-image-<features>[-actions].txt: after each
// command what it changed on screen, in the list and in the folder (the
// sidecars it wrote), the dialogs it opened and the addresses it handed
// over. Checks of their own beside it hold the main effects of the
// commands on the shown image.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/control/open_commands.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/kmo_opening_road.h"
#include "mainwindow/kmo_mainwindow.h"
#include "panels/kmo_gi_xmp_window.h"
#include "tests/app/gl/shown_gl_window.h"
#include "tests/app/window_steps.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "tests/support/wait_events.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_settings.h"
#include "window/kmo_controllers.h"

namespace gl_mainwindow_commands_gl_test {

namespace {

void runCommandsOnAnImage(quint32 features) {
  // A short path of a fixed length: the bottom bar shows the folder's whole
  // path, shortened when it is long.
  QTemporaryDir folder(QStringLiteral("/tmp/kmo-XXXXXX"));
  ASSERT_TRUE(folder.isValid());
  const char* const colours[] = {"red", "green", "blue", "yellow"};
  for (int i = 0; i < 4; ++i) {
    kmo::test::ColourBarLayout layout;
    layout.bars = {colours[i], colours[(i + 1) % 4]};
    ASSERT_TRUE(kmo::test::writeColourBarDng(
        QDir(folder.path()).filePath(QStringLiteral("0%1.dng").arg(i + 1)).toStdString(), layout));
  }
  // And a last file that cannot be decoded: paging onto it and back off it
  // turns the image's controls off and on again.
  QFile(QDir(folder.path()).filePath(QStringLiteral("05.dng"))).open(QIODevice::WriteOnly);
  // The run starts from the built-in preferences, whatever a test before
  // it in this program stored.
  KMO_Settings().clear();
  KMO_MainWindow window;
  window.root().featureSet = features;
  ASSERT_TRUE(kmo::test::showWithGL(window));
  auto openFolder = [&] {
    window.openingController()->openCommands().openDroppedFolder(folder.path(), 0x2);
    return kmo::test::waitFor(
        [&] {
          return window.openingRoad()->state().currentFile.endsWith(QLatin1String("01.dng")) &&
                 !window.openingRoad()->lock().isHeld();
        },
        60000);
  };
  ASSERT_TRUE(openFolder());
  kmo::test::settleOpenings(window);
  ASSERT_EQ(window.thumbnailData()->model->rowCount(), 5);
  // A command that leaves the single view without a file (the unload) is
  // followed by the
  // folder opened again, so that each command meets an image.
  auto restore = [&]() -> const char* {
    if (window.services().fileList->gridShown() || !window.shownFile().currentFilePath().isEmpty())
      return nullptr;
    EXPECT_TRUE(openFolder());
    return "folder opened again";
  };

  kmo::test::WindowSteps steps{window, folder.path()};
  steps.record("first file shown");
  using kmo::test::CommandOutcome;
  // The sidecar of the shown file, as text.
  auto sidecar = [&] {
    QFile file(window.shownFile().currentFilePath().replace(QStringLiteral(".dng"), QStringLiteral(".xmp")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  };
  auto holds = [&](const char* property, const char* value) {
    const QString text = sidecar();
    return text.contains(QStringLiteral("%1=\"%2\"").arg(QLatin1String(property), QLatin1String(value))) ||
           text.contains(QStringLiteral("%1>%2<").arg(QLatin1String(property), QLatin1String(value)));
  };
  KMO_ThumbModel& model = *window.thumbnailData()->model;
  const std::map<QString, kmo::test::CommandCheck> checks = {
      {"NextFile",
       [&](const CommandOutcome&) { EXPECT_TRUE(window.shownFile().currentFilePath().endsWith("02.dng")); }},
      {"Rotate_90_CCW", [&](const CommandOutcome&) { EXPECT_TRUE(holds("tiff:Orientation", "8")); }},
      {"Rotate_180", [&](const CommandOutcome&) { EXPECT_TRUE(holds("tiff:Orientation", "3")); }},
      {"SelectAll", [&](const CommandOutcome&) { EXPECT_EQ(kmo::test::checkedCount(model), 5); }},
      {"DeSelectAll", [&](const CommandOutcome&) { EXPECT_EQ(kmo::test::checkedCount(model), 0); }},
      {"XmpRating3",
       [&](const CommandOutcome&) {
         EXPECT_TRUE(holds("xmp:Rating", "3"));
         EXPECT_EQ(window.gui().xmpWindow->getRating(), 3);
       }},
      {"XMPLabelApproved", [&](const CommandOutcome&) { EXPECT_TRUE(holds("xmp:Label", "Green")); }},
  };
  // The reread folder's undecodable file fails to open again, after the
  // listing.
  const std::map<QString, std::function<bool(const CommandOutcome&)>> awaits = {
      {"RefreshFolder", [](const CommandOutcome& out) { return !out.opened.isEmpty(); }}};
  kmo::test::runEveryCommand(window, steps, kmo::test::commandsNotTriggered(), checks, awaits, restore);
  const QString name = QStringLiteral("main-window-commands-image-%1").arg(features, 2, 16, QLatin1Char('0'));
  kmo::test::expectTextMatchesGolden(steps.actions.text, QStringLiteral(KMO_LAYOUT_GOLDEN_DIR), name + "-actions");
  kmo::test::expectTextMatchesGolden(steps.journal, QStringLiteral(KMO_LAYOUT_GOLDEN_DIR), name);
}

// Once for each way the single-file keys can act: on the checked files (the
// default features), and on the shown file with the batch commands apart.
TEST(MainWindowCommandsOnAnImage, EachCommandShowsWhatItChangedWithTheDefaultFeatures) { runCommandsOnAnImage(0x1E); }

TEST(MainWindowCommandsOnAnImage, EachCommandShowsWhatItChangedWithTheSingleFileKeysApart) {
  runCommandsOnAnImage(0x1B);
}

}  // namespace

}  // namespace gl_mainwindow_commands_gl_test
