// The file context menu's chosen entry reaches the window's commands: each
// rating, label and turn entry writes its value into the sidecar of the
// file the menu was opened on, and of no other file.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "app/base/action_features.h"
#include "fileops/kmo_launcher.h"
#include "mainwindow/file_context_menus.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_decoder.h"
#include "panels/kmo_iptc_edit.h"
#include "prefs/control/prefs_controller.h"
#include "prefs/kmo_prefs_dialog.h"
#include "render/kmo_scene.h"
#include "tests/support/log_capture.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "tests/support/recording_launcher.h"
#include "tests/support/wait_events.h"
#include "tests/support/window_lists.h"
#include "tests/support/xmp/sidecar_values.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view_grid.h"
#include "vocab/external_program_keys.h"
#include "vocab/pref_keys.h"
#include "window/window_actions.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace app_mainwindow_context_menu_test {

// Lists a.dng and b.dng of `dir` in a started window with XMP written and
// the reader paused; their paths, or none when a file could not be made.
QStringList listTwoFiles(KMO_MainWindow& window, const QTemporaryDir& dir) {
  window.root().startupState = 1;
  window.thumbnailData()->decoder->fetchPaused = 1;
  kmo_window_state_t state = window.stateForTest();
  state.prefs.ints[pref_key::UseXMP] = 1;
  state.prefs.ints[pref_key::XMPReadonly] = 0;
  kmo::test::ColourBarLayout layout;
  layout.bars = {"red", "green"};
  layout.width = 60;
  layout.height = 40;
  QStringList paths;
  for (const char* name : {"a.dng", "b.dng"}) {
    paths << QDir(dir.path()).filePath(QString::fromLatin1(name));
    if (!kmo::test::writeColourBarDng(paths.back().toStdString(), layout)) return {};
  }
  deliverNewList(window, dir.path(), paths);
  return paths;
}

TEST(FileContextMenu, EachEntryActsOnTheFileItWasOpenedOn) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QStringList paths = listTwoFiles(window, dir);
  ASSERT_EQ(paths.size(), 2);

  struct Case {
    const char* action;
    int rating, label, orientation;  // what b.dng's sidecar holds afterwards (-9: not asked)
  } cases[] = {
      {"XmpRating4", 4, -9, -9},       {"XmpRatingMinus", 3, -9, -9},   {"XmpRatingPlus", 4, -9, -9},
      {"XMPRReject", -1, -9, -9},      {"XMPNoRating", 0, -9, -9},      {"Batch_XmpRating2", 2, -9, -9},
      {"XMPLabelReview", -9, 4, -9},   {"Batch_XMPLabelSelect", -9, 1, -9}, {"XMPNoLabel", -9, 0, -9},
      // Each turn from the file's own orientation, which the paused reader
      // does not read again.
      {"Rotate_90_CW", -9, -9, 6},     {"Rotate_180", -9, -9, 3},       {"BatchRotate_90_CCW", -9, -9, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    window.findChild<KMO_FileContextMenus*>()->run(QString::fromLatin1(c.action), paths[1], QString());
    const XMPData data = sidecarValues(paths[1], window.root().xmpConfig);
    if (c.rating != -9) EXPECT_EQ(data.rating, c.rating);
    if (c.label != -9) EXPECT_EQ(data.label, c.label);
    if (c.orientation != -9) EXPECT_EQ(data.orientation, c.orientation);
    const XMPData other = sidecarValues(paths[0], window.root().xmpConfig);
    EXPECT_LE(other.rating, 0);
    EXPECT_LE(other.label, 0);
  }
  EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath("a.xmp")));
}

namespace {

using kmo::test::RecordingLauncher;

// A window listing a.dng and b.dng, with XMP written, the reader paused and
// the program starts recorded.
class WindowMenuEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(window.constructionFailed());
    ASSERT_TRUE(dir.isValid());
    paths = listTwoFiles(window, dir);
    ASSERT_EQ(paths.size(), 2);
    previous = KMO_Launcher::setInstance(&launcher);
  }
  void TearDown() override { KMO_Launcher::setInstance(previous); }
  QAction* action(const QString& id) { return window.keyact().action_map.value(id, nullptr); }
  void choose(const char* entry, const QString& file) {
    window.findChild<KMO_FileContextMenus*>()->run(QString::fromLatin1(entry), file, QString());
  }
  // Runs `entry` on `file` and answers the modal dialog it opens with
  // `look`, then closes it; false when no dialog opened.
  template <typename Dialog, typename Look>
  bool chooseAndAnswer(const char* entry, const QString& file, Look look) {
    bool answered = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
      if (!dialog || answered) return;
      answered = true;
      look(*dialog);
      dialog->reject();
    });
    answer.start(10);
    choose(entry, file);
    answer.stop();
    return answered;
  }

  QTemporaryDir dir;
  QStringList paths;
  KMO_MainWindow window;
  RecordingLauncher launcher;
  KMO_Launcher* previous = nullptr;
};

// The entries that open and reload a file reach the opening road with the
// menu's file, and only with a file where they need one.
TEST_F(WindowMenuEntries, TheOpeningEntriesTakeTheMenusFile) {
  const QString b = paths[1];
  // Without a GL context the views would report in a box that they draw
  // nothing.
  for (int view = -1; view < 3; ++view)
    if (KMO_Scene* scene = window.gui().viewGrid->scene(view))
      scene->reporter = [](const QString&, const QString&) {};
  const struct {
    const char* entry;
    bool withFile;
    const char* logged;  // a line holding this; null: nothing of the opening road
    bool namesFile;      // the line names the menu's file
  } cases[] = {
      {"RefreshFile", true, "reloadCurrenFile() called for no file", false},
      {"BatchRefreshFile", true, "Refreshing metadata for 1 files", false},
      {"OpenFile", false, nullptr, false},
      {"OpenFile", true, "openFile call params:", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.entry << " " << c.withFile);
    LogCapture log;
    choose(c.entry, c.withFile ? b : QString());
    bool found = false;
    for (const QString& line : LogCapture::lines())
      if (c.logged && line.contains(QLatin1String(c.logged)) && (!c.namesFile || line.contains(b))) found = true;
    EXPECT_EQ(found, c.logged != nullptr) << LogCapture::lines().join('\n').toStdString();
    if (!c.logged) EXPECT_FALSE(LogCapture::contains(QStringLiteral("openFile call params:")));
  }
}

// The title and description entries open the editor on the menu's file;
// the customise entries open the preferences on the external programs.
TEST_F(WindowMenuEntries, TheEditorEntriesOpenTheirDialogs) {
  for (const char* entry : {"XMPIPTCEdit", "Batch_XMPIPTCEdit"}) {
    SCOPED_TRACE(entry);
    LogCapture log;
    bool single = false;
    EXPECT_TRUE(chooseAndAnswer<KMO_IPTCEdit>(entry, paths[1], [&](KMO_IPTCEdit& d) { single = !d.setTitle; }));
    EXPECT_TRUE(single) << "one file: the single-file form";
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("Title/Description Edit start file= ") + paths[1] +
                                     QStringLiteral(" focus= 0")))
        << LogCapture::lines().join('\n').toStdString();
  }
  for (const char* entry : {"ExternalCustomize", "ExternalBatchCustomize"}) {
    SCOPED_TRACE(entry);
    int section = -1;
    EXPECT_TRUE(chooseAndAnswer<KMO_Prefs_Dialog>(entry, QString(),
                                                  [&](KMO_Prefs_Dialog& d) { section = d.sectionList->currentRow(); }));
    EXPECT_EQ(section, KMO_Prefs_Dialog::externalEditorsSection);
  }
}

// A program entry runs the program of its slot: the single-file entry on
// the menu's file while its action is shown, the batch entry while its
// action is enabled or, while the single-file keys act as batch and hide
// it, while the slot's single-file action is shown and enabled.
TEST_F(WindowMenuEntries, TheProgramEntriesRunWhileTheirActionsAllow) {
  QFile tool(dir.filePath("tool"));
  ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
  tool.close();
  window.stateForTest().prefs.strings[external_program_key(3)] = tool.fileName();
  QAction* single = action(QStringLiteral("ExternalProg3"));
  QAction* batch = action(QStringLiteral("Batch_ExternalProg3"));
  ASSERT_TRUE(single && batch);
  const QStringList onB{tool.fileName(), paths[1]};
  const QStringList alone{tool.fileName()};
  const struct {
    const char* name;
    unsigned features;
    const char* entry;
    bool withFile, singleShown, singleEnabled, batchEnabled;
    QList<QStringList> starts;
  } cases[] = {
      {"single shown", 0x1B, "ExternalProg3", true, true, true, false, {onB}},
      {"single shown but disabled", 0x1B, "ExternalProg3", true, true, false, false, {onB}},
      {"single hidden", 0x1B, "ExternalProg3", true, false, true, true, {}},
      {"single without a file", 0x1B, "ExternalProg3", false, true, true, true, {}},
      {"batch enabled", 0x1B, "Batch_ExternalProg3", true, false, false, true, {alone}},
      {"batch disabled", 0x1B, "Batch_ExternalProg3", true, true, true, false, {}},
      {"keys as batch, batch enabled", 0x1F, "Batch_ExternalProg3", true, true, true, true, {alone}},
      {"keys as batch, the hidden batch action's single one shown", 0x1F, "Batch_ExternalProg3", true, true, true,
       false, {alone}},
      {"keys as batch, single disabled", 0x1F, "Batch_ExternalProg3", true, true, false, false, {}},
      {"keys as batch, single hidden", 0x1F, "Batch_ExternalProg3", true, false, true, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window.root().featureSet = c.features;
    window.root().actions.updateLabels();
    single->setVisible(c.singleShown);
    single->setEnabled(c.singleEnabled);
    batch->setEnabled(c.batchEnabled);
    launcher.starts.clear();
    choose(c.entry, c.withFile ? paths[1] : QString());
    EXPECT_EQ(launcher.starts, c.starts);
  }
}

}  // namespace

}  // namespace app_mainwindow_context_menu_test
