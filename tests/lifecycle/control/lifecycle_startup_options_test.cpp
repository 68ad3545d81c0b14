// The main window's start-up choices: the display state brought back from
// the last run, the start-up path chosen from the preferences, and the
// check of the global folders with its three answers.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

#include "lifecycle/global_folders_question.h"
#include "lifecycle/lifecycle_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "panels/kmo_histogram_window.h"
#include "prefs/control/prefs_controller.h"
#include "prefs/kmo_prefs_dialog.h"
#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "tests/support/wait_events.h"
#include "views/base/kmo_display_controls.h"
#include "views/control/display_controller.h"
#include "views/kmo_view_grid.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_gui.h"
#include "window/kmo_controllers.h"
#include "window/window_actions.h"

namespace {

// Answers the global folders question as told and keeps what it was asked.
class FakeQuestion : public KMO_GlobalFoldersQuestion {
 public:
  explicit FakeQuestion(Answer answer) : answer(answer) {}
  Answer ask(const KMO_GlobalFoldersBox& box) override {
    asked << box;
    return answer;
  }
  Answer answer;
  // Grows by one box per call, so its size tells how often the check asked and an empty list means
  // it stayed silent.
  QList<KMO_GlobalFoldersBox> asked;
};

class MainWindowStartupOptions : public ::testing::Test {
 protected:
  // Both groups outlive the window. A view setting or a switched-off check left in them could
  // reach a window built by a later test.
  void TearDown() override {
    KMO_Settings("LastUsed").remove(QString());
    KMO_Settings("Prefs").remove(pref_key::GlobalFoldersCheckStart);
  }

  // The id must be a key of action_map: the looked-up action is used without a null check.
  bool checked(const char* id) const {
    return window.keyact().action_map.value(QLatin1String(id))->isChecked();
  }

  // Must run before checkGlobalFolders, which puts its question to the object installed here. The
  // controller and the test share ownership, so the test can still read what was asked after the
  // check has returned.
  std::shared_ptr<FakeQuestion> answer(KMO_GlobalFoldersQuestion::Answer a) {
    auto question = std::make_shared<FakeQuestion>(a);
    window.lifecycleController()->globalFoldersQuestion = question;
    return question;
  }

  // Built anew for each test and before its body runs, so settings written in a body come too late
  // for the constructor and have to be applied by an explicit call.
  KMO_MainWindow window;
};

TEST_F(MainWindowStartupOptions, RestoredViewSettingsCheckTheirActions) {
  {
    // The inner scope ends this settings object before a second one reads the values back.
    KMO_Settings lastUsed("LastUsed");
    lastUsed.setValue("FocusPeakMode", 4);
    // Linear mode and a shadow boost are both stored as on. The boost wins: BoostShadows ends up
    // checked and LinearModeDisplay does not.
    lastUsed.setValue("LinearMode", true);
    lastUsed.setValue("BoostShadows", true);
    lastUsed.setValue("ScreenSharpening2", -1);
    lastUsed.setValue("OEShow", true);
    lastUsed.setValue("UEShow", false);
    lastUsed.setValue("GridRawRead", true);
  }
  // Both actions are switched on first, so finding them off later proves that the stored -1 and
  // false clear an action and do not just leave it alone.
  window.keyact().action_map.value("ScreenSharpening")->setChecked(true);
  window.keyact().action_map.value("UnderExposure")->setChecked(true);
  KMO_Settings lastUsed("LastUsed");
  window.lifecycleController()->restoreViewSettings(lastUsed);
  EXPECT_EQ(window.displayController()->controls().focusPeaking(), 4);
  EXPECT_TRUE(checked("FocusPeakDetails"));
  EXPECT_FALSE(checked("FocusPeakEdge"));
  EXPECT_TRUE(checked("BoostShadows"));
  EXPECT_FALSE(checked("LinearModeDisplay"));
  EXPECT_FALSE(checked("ScreenSharpening"));
  EXPECT_TRUE(checked("OverExposure"));
  EXPECT_FALSE(checked("UnderExposure"));
  // GridRawRead has no action of its own in this test; its effect shows in the statistics button
  // of the histogram panel.
  EXPECT_TRUE(window.gui().histogramWindow->statsButton->isChecked());
}

// Each stored view setting, stored alone, reaches the window: the channel
// and the overlay grid of the main scene, the boost, linear and exposure
// correction commands.
TEST_F(MainWindowStartupOptions, EachRestoredViewSettingReachesTheWindow) {
  KMO_Scene* scene = window.gui().viewGrid ? window.gui().viewGrid->scene(-1) : nullptr;
  ASSERT_NE(scene, nullptr);
  // Each predicate is evaluated twice, before and after the restore, so a case can't pass merely
  // because the window already had that value. The order matters because one window serves all
  // cases: channel 2 must be in place before 4, and the LinearMode case begins with
  // BoostHighlights still checked from the case before it and expects it to be cleared.
  const struct {
    const char* key;
    QVariant value;
    std::function<bool()> reached;
  } cases[] = {
      {"ChannelMask", 2, [&] { return int(scene->channel) == 2; }},
      {"ChannelMask", 4, [&] { return int(scene->channel) == 4; }},
      {"OverlayGrid", 1, [&] { return scene->overlayIndex == 1; }},
      {"BoostHighlights", true, [&] { return checked("BoostHighlights") && !checked("BoostShadows"); }},
      {"LinearMode", true, [&] { return checked("LinearModeDisplay") && !checked("BoostHighlights"); }},
      {"ExposureCorrection", false,
       [&] { return !checked("ExposureCorrection") && !window.root().rawProcessor->exposureCorrection; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " " << c.value.toString().toStdString());
    // Drops the previous case's key, so that the restore sees a single stored value and takes
    // everything else as not stored.
    KMO_Settings().remove(QStringLiteral("LastUsed"));
    ASSERT_FALSE(c.reached());
    KMO_Settings lastUsed("LastUsed");
    lastUsed.setValue(QLatin1String(c.key), c.value);
    window.lifecycleController()->restoreViewSettings(lastUsed);
    EXPECT_TRUE(c.reached());
  }
  KMO_Settings().remove(QStringLiteral("LastUsed"));
}

TEST_F(MainWindowStartupOptions, StartupPathFromTheRecentListsUnlessOneIsNamed) {
  QTemporaryDir dir;
  // Only the path is built; the file is never created, so the choice below does not depend on it
  // existing.
  const QString file = dir.filePath(QStringLiteral("a.nef"));
  window.stateForTest().prefs.setInt(pref_key::StartupOptionsV2, 4);
  window.root().actions.recentFiles() = QStringList{file};
  // The upper-cased folder equals the file's own folder only when case is ignored. With the newest
  // folder matching the newest file in this way, the file becomes the start-up path.
  window.root().actions.recentFolders() = QStringList{dir.path().toUpper()};
  // The lists were assigned directly, so the menu actions are brought into line with them by hand.
  window.root().actions.updateRecentFileActions();
  window.root().actions.updateRecentFolderActions();
  EXPECT_TRUE(window.lifecycleController()->execStartupOptions());
  EXPECT_EQ(window.lifecycleController()->startupPath(), file);

  // This folder is not the one that holds a.nef, so once a choice is allowed again the folder is
  // taken instead of the file. The first call still returns false and keeps the file, as a path
  // that is already set is not replaced.
  window.root().actions.recentFolders() = QStringList{dir.path() + QStringLiteral("/other")};
  window.root().actions.updateRecentFolderActions();
  EXPECT_FALSE(window.lifecycleController()->execStartupOptions());  // already set
  EXPECT_EQ(window.lifecycleController()->startupPath(), file);
  window.lifecycleController()->setStartupPath(QString());
  EXPECT_TRUE(window.lifecycleController()->execStartupOptions());
  EXPECT_EQ(window.lifecycleController()->startupPath(), dir.path() + QStringLiteral("/other"));

  window.lifecycleController()->setStartupPath(QString());
  // The recent lists are still filled, so the empty result comes from option 0 alone.
  window.stateForTest().prefs.setInt(pref_key::StartupOptionsV2, 0);
  EXPECT_FALSE(window.lifecycleController()->execStartupOptions());
  EXPECT_TRUE(window.lifecycleController()->startupPath().isEmpty());
}

TEST_F(MainWindowStartupOptions, NoUnusableFolderAsksNothing) {
  auto question = answer(KMO_GlobalFoldersQuestion::Disable);
  window.stateForTest().prefs.setInt(pref_key::UseGlobalTrashFolder, 1);
  // The trash folder is in use but has no name, and that does not count as a missing folder.
  window.stateForTest().prefs.strings[pref_key::GlobalTrashFolderName] = QString();
  window.services().lifecycle->checkGlobalFolders();
  EXPECT_TRUE(question->asked.isEmpty());
}

TEST_F(MainWindowStartupOptions, DisableSwitchesTheCheckOffForGood) {
  auto question = answer(KMO_GlobalFoldersQuestion::Disable);
  window.stateForTest().prefs.setInt(pref_key::UseGlobalTrashFolder, 1);
  window.stateForTest().prefs.strings[pref_key::GlobalTrashFolderName] = QStringLiteral("/no/such/folder");
  // With DialogsFont at 1 the box is handed the window's dialog style, which is compared below.
  window.stateForTest().prefs.setInt(pref_key::DialogsFont, 1);
  window.stateForTest().style.dialogStyle = QStringLiteral("QMessageBox { font-size: 15pt; }");
  window.services().lifecycle->checkGlobalFolders();
  ASSERT_EQ(question->asked.size(), 1);
  EXPECT_EQ(question->asked[0].styleSheet, window.root().style.dialogStyle);
  EXPECT_EQ(question->asked[0].title,
            QStringLiteral("Configured global folders are missing from your system"));
  // The list closes right after its first entry, so no second folder may be reported. The text
  // after the list is left open by comparing only the start.
  EXPECT_TRUE(question->asked[0].text.startsWith(QStringLiteral(
      "Global folder is missing from your system or not writable:<ul><li>Global _Rejected folder: "
      "<b>/no/such/folder</b></ul>")));
  // The answer has to reach both the preferences in memory, for this run, and the stored ones, for
  // the next.
  EXPECT_EQ(window.prefs().ints.value(pref_key::GlobalFoldersCheckStart), 0);
  EXPECT_EQ(KMO_Settings("Prefs").value(pref_key::GlobalFoldersCheckStart).toInt(), 0);
}

TEST_F(MainWindowStartupOptions, EditTurnsThePreferencesToTheFirstRecordsSection) {
  ASSERT_NE(window.prefsController()->dialog(), nullptr);
  // Section 0 holds the start-up folder and section 1 the copy/move folder. Option 0 does not use
  // the start-up folder, so copy/move is the first record and row 1 is expected; option 3 puts
  // /no/start first and row 0 is expected. Each case starts on the opposite row, so the row has to
  // change for it to pass.
  const struct {
    const char* what;
    int startOption;
    int startRow;
    int expected;
  } cases[] = {
      {"copy/move folder only", 0, 0, 1},
      {"start-up folder first", 3, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto question = answer(KMO_GlobalFoldersQuestion::Edit);
    window.stateForTest().prefs.setInt(pref_key::StartupOptionsV2, c.startOption);
    window.stateForTest().prefs.strings[pref_key::StartupFolder] = QStringLiteral("/no/start");
    window.stateForTest().prefs.setInt(pref_key::CopyMoveSelectorStart, 4);
    window.stateForTest().prefs.strings[pref_key::CopyMoveFixedFolder] = QStringLiteral("/no/copy");
    window.prefsController()->dialog()->sectionList->setCurrentRow(c.startRow);
    window.services().lifecycle->checkGlobalFolders();
    // One question covers all the missing folders, also in the second case, where two are
    // reported.
    EXPECT_EQ(question->asked.size(), 1);
    EXPECT_EQ(window.prefsController()->dialog()->sectionList->currentRow(), c.expected);
    EXPECT_EQ(window.prefsController()->dialog()->pageStack->currentIndex(), c.expected);
    // Unlike Disable, Edit leaves the check switched on for the next start.
    EXPECT_EQ(window.prefs().ints.value(pref_key::GlobalFoldersCheckStart), 1);
    // The preferences open on that section once the check has returned.
    auto* dialog = window.prefsController()->dialog();
    // The check only selects the section; the dialog is shown later from the event loop, so it
    // must still be hidden here.
    EXPECT_FALSE(dialog->isVisible());
    QList<int> shownAt;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      // The timer also fires while a modal dialog runs its own loop, so it can close the
      // preferences from inside. The row is noted before reject(), and closing leaves the dialog
      // hidden for the next case.
      if (QApplication::activeModalWidget() == dialog || dialog->isVisible()) {
        shownAt << dialog->sectionList->currentRow();
        dialog->reject();
      }
    });
    closer.start(20);
    EXPECT_TRUE(kmo::test::waitFor([&] { return !shownAt.isEmpty(); }, 30000));
    closer.stop();
    // A list of exactly one row also shows that the dialog was seen open only once before the
    // timer stopped.
    EXPECT_EQ(shownAt, QList<int>{c.expected});
  }
}

TEST(GlobalFoldersMessageBox, EditIgnoreDisableWithEditAsDefault) {
  KMO_GlobalFoldersBox box{QStringLiteral("Configured global folders are missing from your system"),
                           QStringLiteral("Global folder is missing"), 40, QString()};
  // Standard buttons are used for their identity while their labels are replaced: Open reads Edit
  // and Discard reads Disable. Code that looks up a button must go by the standard value, not by
  // the label.
  const struct {
    QMessageBox::StandardButton button;
    QString text;
    KMO_GlobalFoldersQuestion::Answer answer;
  } cases[] = {
      {QMessageBox::Open, "Edit", KMO_GlobalFoldersQuestion::Edit},
      {QMessageBox::Ignore, "Ignore", KMO_GlobalFoldersQuestion::Ignore},
      {QMessageBox::Discard, "Disable", KMO_GlobalFoldersQuestion::Disable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    // Built without a parent, so the unique_ptr is the sole owner.
    std::unique_ptr<QMessageBox> mb(KMO_GlobalFoldersMessageBox::build(box, nullptr));
    EXPECT_EQ(mb->windowTitle(), box.title);
    EXPECT_EQ(mb->icon(), QMessageBox::Warning);
    EXPECT_EQ(mb->defaultButton(), mb->button(QMessageBox::Open));
    EXPECT_EQ(mb->buttons().size(), 3);
    ASSERT_NE(mb->button(c.button), nullptr);
    EXPECT_EQ(mb->button(c.button)->text(), c.text);
    // The box is never shown; a click on its button is enough to record the choice that answerOf
    // reads.
    mb->button(c.button)->click();
    EXPECT_EQ(KMO_GlobalFoldersMessageBox::answerOf(*mb), c.answer);
  }
  std::unique_ptr<QMessageBox> closed(KMO_GlobalFoldersMessageBox::build(box, nullptr));
  // Closing the box without pressing a button counts as Ignore, so dismissing it neither opens the
  // preferences nor turns the check off.
  closed->reject();
  EXPECT_EQ(KMO_GlobalFoldersMessageBox::answerOf(*closed), KMO_GlobalFoldersQuestion::Ignore);
  // This is the object name Qt itself gives to the text label of a message box.
  auto* label = closed->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  ASSERT_NE(label, nullptr);
  // The 40 in the box record is a width in letters, not pixels: if a W is 12 pixels wide in the
  // label's font, the label is at least 480 pixels wide.
  EXPECT_EQ(label->minimumWidth(), 40 * QFontMetrics(label->font()).horizontalAdvance(QLatin1Char('W')));
}

}  // namespace

// The box shows its text as rich text and takes the dialog style only when
// one is given; without one it keeps the style it inherits.
TEST(GlobalFoldersMessageBox, TextAndStyleOfTheBox) {
  for (const QString& style : {QString(), QStringLiteral("QMessageBox { background: #202020; }")}) {
    SCOPED_TRACE(style.toStdString());
    const KMO_GlobalFoldersBox box{QStringLiteral("Missing"),
                                   QStringLiteral("Folder <b>/gone</b> is missing"), 30, style};
    std::unique_ptr<QMessageBox> mb(KMO_GlobalFoldersMessageBox::build(box, nullptr));
    EXPECT_EQ(mb->text(), box.text);
    // The format is set outright, so the markup around folder names is rendered without relying on
    // Qt to detect it.
    EXPECT_EQ(mb->textFormat(), Qt::RichText);
    EXPECT_EQ(mb->styleSheet(), style);
  }
}
