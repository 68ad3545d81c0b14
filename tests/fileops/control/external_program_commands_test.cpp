// The window's external-program commands: which run action takes part,
// the files a run passes (the checked files of the list by default), the
// missing-program box, and a real start of a program.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include "app/base/action_features.h"
#include "browse/filelist/base/kmo_filenamecache.h"
#include "browse/opening/base/kmo_clock_port.h"
#include "context/kmo_context.h"
#include "fileops/base/external_program_catalogue.h"
#include "fileops/control/fileops_controller.h"
#include "fileops/control/window_external_programs.h"
#include "fileops/kmo_ext_existing_prog_data_model.h"
#include "fileops/kmo_external_progs_dialog.h"
#include "fileops/kmo_launcher.h"
#include "mainwindow/kmo_mainwindow.h"
#include "prefs/kmo_prefs_dialog.h"
#include "tests/support/fileops/scripted_program_boxes.h"
#include "tests/support/recording_launcher.h"
#include "tests/support/thumbnails/thumb_model_fixture.h"
#include "tests/support/window_lists.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "window/window_actions.h"
#include "window/window_caches.h"

#include <QApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include "vocab/external_program_keys.h"

namespace {

using kmo::test::RecordingLauncher;

// Each test gets its own window, temporary folder and scripted boxes, so no flow waits for a
// person to answer. Member order matters, because members are destroyed in reverse: the boxes go
// before the window whose programs object they were built on, and the folder goes last.
class MainWindowExternalPrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(window.thumbnailData() && window.thumbnailData()->model);
    boxes = std::make_unique<kmo::test::ScriptedProgramBoxes>(window.fileOpsController()->programs());
    // Notes the slot asked about and answers that the user does not want to edit, which keeps the
    // preferences closed. A test that needs the other answer replaces this callback.
    boxes->editMissing = [this](int slot) {
      missingBoxes << slot;
      return false;
    };
    boxes->notAllPassed = [this] { ++tooMany; };
    // The value 1 has the first bit set, so runs in these tests leave the periodic folder re-read
    // alone. The test about holding it off sets its own values.
    window.stateForTest().prefs.ints[pref_key::RefreshFolderAfterProgramRun] = 1;
  }
  // Puts back the launcher that record() replaced. This has to happen here, while the fixture's
  // own launcher still exists, since the installed instance is a plain pointer to it.
  void TearDown() override { KMO_Launcher::setInstance(previous); }
  // Swaps in the recording launcher and keeps the one it displaced for TearDown. Call it at most
  // once per test: a second call would store the fixture's own launcher as the previous one, and
  // TearDown would then reinstall an object about to be destroyed.
  void record() { previous = KMO_Launcher::setInstance(&launcher); }
  // An unknown name yields a null pointer, which is why callers assert on the result before using
  // it.
  QAction* action(const char* name) { return window.keyact().action_map.value(QString::fromLatin1(name)); }
  // Loads the paths as the window's list and then checks every one of them. The paths need not
  // exist on disk; several tests pass names they never create.
  void checkFiles(const QStringList& files) {
    KMO_ThumbModel* model = window.thumbnailData()->model;
    // Both lists are only there to be filled by the call; nothing here reads them back.
    QList<DualFileInfo> sortMissing, filterMissing;
    const dateRangeFilter ranges;
    model->setDataList(kmo::test::dualFiles(files), true, nullptr, 1, sortMissing, filterSettings(),
                       filterMissing, ranges, false, false);
    // Selection goes by path, so it has to follow the loading of the list that holds those paths.
    model->setSelectionByPaths(files, true, false);
  }

  QTemporaryDir dir;
  KMO_MainWindow window;
  std::unique_ptr<kmo::test::ScriptedProgramBoxes> boxes;
  RecordingLauncher launcher;
  KMO_Launcher* previous = nullptr;
  QList<int> missingBoxes;
  int tooMany = 0;
};

// The window's missing-programs check shows the configured program that is
// gone, with the key its run command is bound to.
TEST_F(MainWindowExternalPrograms, TheMissingProgramsDialogShowsTheSlotsKey) {
  // Nothing creates this path inside the fresh folder, so the slot is configured but its program
  // is missing.
  window.stateForTest().prefs.strings[external_program_key(1)] = dir.filePath("gone/Viewer.app");
  const KMO_UserEvent key(QStringLiteral("Key:Ctrl+Alt+1"));
  // Makes sure the text was understood as a key press; otherwise the comparison of key names below
  // would prove nothing.
  ASSERT_EQ(key.type, KMO_UserEvent::Key);
  window.stateForTest().keyact.shortcuts.items[QStringLiteral("ExternalProg1")].events = {key};
  int runs = 0;
  QString shown;
  // Takes the place of showing the dialog and reads the shortcut straight from its model. Asking
  // for row 0 with value() gives a default row when the table is empty, so that case ends in a
  // failed check and not in a crash.
  boxes->dialog = [&](KMO_ExternalProgsDialog& dialog) {
    ++runs;
    shown = dialog.model->rows.value(0).shortcut;
    return 0;  // cancelled: nothing changes
  };
  window.fileOpsController()->programs().checkExternalProgramsPresenceEx(true);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(shown, key.toString(QKeySequence::NativeText));
  // Two empty strings would also compare equal above, so the text itself has to be shown to be
  // there.
  EXPECT_FALSE(shown.isEmpty());
}

TEST_F(MainWindowExternalPrograms, TheSlotComesFromTheRunActionThatTakesPart) {
  record();
  // An empty file is enough: it has to exist so that the slot does not count as missing, but the
  // recording launcher only notes the start and never executes it.
  QFile tool(dir.filePath("tool"));
  ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
  window.stateForTest().prefs.strings[external_program_key(3)] = tool.fileName();
  // The slot is filled before this call because the state of the run actions, checked just below,
  // is read after it.
  window.root().actions.updateLabels();
  QAction* single = action("ExternalProg3");
  QAction* batch = action("Batch_ExternalProg3");
  ASSERT_TRUE(single && batch);
  ASSERT_TRUE(batch->isEnabled());

  // A disabled but visible single-file action still runs its program.
  single->setEnabled(false);
  // Visibility is the condition under test: the action is disabled, yet the run is still expected
  // because the action can be seen.
  ASSERT_TRUE(single->isVisible());
  // The single-file form: both flags are false, the list is empty and the file travels as the last
  // argument. The batch form sets both flags and leaves that argument empty.
  window.fileOpsController()->programs().runExternalProgramGeneric(kmo_filelist_t(), false, false, single,
                                                                   "/shots/A.NEF");
  // No file, no run; a disabled batch action never runs.
  window.fileOpsController()->programs().runExternalProgramGeneric(kmo_filelist_t(), false, false, single,
                                                                   QString());
  batch->setEnabled(false);
  window.fileOpsController()->programs().runExternalProgramGeneric(kmo_filelist_t(), true, true, batch,
                                                                   QString());
  // An action of another kind is no program action.
  window.fileOpsController()->programs().runExternalProgramGeneric(kmo_filelist_t(), true, true, single,
                                                                   QString());
  window.fileOpsController()->programs().runExternalProgramGeneric(kmo_filelist_t(), false, false, nullptr,
                                                                   "/shots/A.NEF");
  // Five runs were requested up to here, and only the first may leave a trace. Comparing the whole
  // list, not just its first entry, proves that the missing file, the disabled batch action, the
  // mismatched action and the null action each started nothing.
  EXPECT_EQ(launcher.starts, QList<QStringList>({{tool.fileName(), "/shots/A.NEF"}}));

  // A batch run with an explicit list passes that list; with nothing checked
  // the program starts without files.
  batch->setEnabled(true);
  kmo_filelist_t list;
  list.add("/shots/B.NEF");
  list.add("/shots/C.NEF");
  window.fileOpsController()->programs().runExternalProgramGeneric(list, true, true, batch, QString());
  window.fileOpsController()->programs().runExternalProgramGeneric(kmo_filelist_t(), true, true, batch,
                                                                   QString());
  // One single-file start from above plus the two batch starts; fatal, because the next lines
  // index into the list.
  ASSERT_EQ(launcher.starts.size(), 3);
  EXPECT_EQ(launcher.starts[1], QStringList({tool.fileName(), "/shots/B.NEF", "/shots/C.NEF"}));
  // Only the program's own path is left, since the list was empty and no file was checked in this
  // test.
  EXPECT_EQ(launcher.starts[2], QStringList({tool.fileName()}));
  EXPECT_TRUE(missingBoxes.isEmpty());
}

TEST_F(MainWindowExternalPrograms, AMissingProgramAsksAndStartsNothing) {
  record();
  // The value has a second part after the bar. The slot is still treated as missing, and the box
  // is asked about slot 2.
  window.stateForTest().prefs.strings[external_program_key(2)] = dir.filePath("gone") + "|-x";
  window.root().actions.updateLabels();
  QAction* single = action("ExternalProg2");
  ASSERT_NE(single, nullptr);
  // The run action stays enabled although its program is gone; that is how the user gets to the
  // missing-program box at all.
  ASSERT_TRUE(single->isEnabled());
  window.fileOpsController()->programs().runExternalProgramGeneric(kmo_filelist_t(), false, false, single,
                                                                   "/shots/A.NEF");
  // Empties the slot without refreshing the labels, so the action stays as it was and the run
  // meets an empty preference. It is expected to end in the same box as a path that does not
  // exist.
  window.stateForTest().prefs.strings[external_program_key(2)] = QString();
  window.fileOpsController()->programs().runExternalProgramGeneric(kmo_filelist_t(), false, false, single,
                                                                   "/shots/A.NEF");
  // One entry per run, both for slot 2: first for the vanished path, then for the empty slot.
  EXPECT_EQ(missingBoxes, QList<int>({2, 2}));
  EXPECT_TRUE(launcher.starts.isEmpty());
}

// This test does not call record(), so the launcher already in place really starts the script.
TEST_F(MainWindowExternalPrograms, ARealStartPassesTheCheckedFilesInOrder) {
  const QString out = dir.filePath("args.txt");
  QFile script(dir.filePath("write-args.sh"));
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  // The script writes each argument in brackets on its own line, which makes a split or merged
  // argument visible. It writes to a .part file and renames it at the end, so once the final name
  // exists the content is complete. arg() fills each %1 and leaves the %s for printf.
  script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"%1.part\"\n"
                              "mv \"%1.part\" \"%1\"\n")
                   .arg(out)
                   .toUtf8());
  // Closing flushes the text to disk, and it must come before the start: Linux, for one, refuses
  // to execute a file that is still open for writing.
  script.close();
  script.setPermissions(script.permissions() | QFile::ExeOwner);
  // The names are chosen to be awkward: one begins with a hyphen and one contains a space, which
  // would turn into two lines if the arguments ever went through a shell unquoted.
  const QStringList files = {dir.filePath("-A.NEF"), dir.filePath("B one.NEF"), dir.filePath("C.NEF")};
  for (const QString& f : files) {
    QFile file(f);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  checkFiles(files);
  window.stateForTest().prefs.strings[external_program_key(1)] = script.fileName();
  window.root().actions.updateLabels();
  QAction* batch = action("Batch_ExternalProg1");
  ASSERT_NE(batch, nullptr);
  ASSERT_TRUE(batch->isEnabled());
  // The explicit list is empty, so the run has to fall back on the checked files.
  window.fileOpsController()->programs().runExternalProgramGeneric(kmo_filelist_t(), true, true, batch,
                                                                   QString());

  // The script runs as a separate process, so the test polls for its output every 20 ms. After 60
  // seconds the loop gives up and the open below fails the test.
  QElapsedTimer timer;
  timer.start();
  while (!QFileInfo::exists(out) && timer.elapsed() < 60000) QThread::msleep(20);
  QFile written(out);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  QStringList expected;
  for (const QString& f : files) expected << "[" + f + "]";
  // The output ends with a newline, so "[a]\n[b]\n" splits into "[a]", "[b]" and an empty piece;
  // skipping empty parts drops the last one. Comparing lists also checks the order.
  EXPECT_EQ(QString::fromUtf8(written.readAll()).split('\n', Qt::SkipEmptyParts), expected);
  // A finished start must not leave the selection locked, or the user could no longer change the
  // checked files.
  EXPECT_FALSE(window.thumbnailData()->model->selectionLocked);
}

// A run holds the periodic folder re-read off for three refresh periods
// while the after-run preference's first bit is clear; with it set the
// re-read is left alone.
TEST_F(MainWindowExternalPrograms, ARunHoldsTheFolderReReadOffUnlessThePreferenceLetsItRun) {
  // A clock that stands still makes the expected time exact: 7000000 ms now plus the hold, with no
  // tolerance for a slow machine.
  struct StoppedClock : KMO_ClockPort {
    qint64 ms = 7000000;
    qint64 nowUs() const override { return ms * 1000; }
    void sleepMs(int) override {}
  } clock;
  ASSERT_TRUE(window.root().caches.fileNameCache());
  record();
  QFile tool(dir.filePath("tool"));
  ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
  window.stateForTest().prefs.strings[external_program_key(4)] = tool.fileName();
  // Three periods of 2 seconds give the 6000 ms added in the expectation, so a held re-read is due
  // again at 7006000.
  window.stateForTest().prefs.floats[pref_key::DirectoryRefreshPeriod] = 2.0f;
  window.root().actions.updateLabels();
  // A single-file run without a file starts nothing, so a current file is needed before the action
  // is triggered.
  window.context().setCurrentFile(dir.filePath("A.NEF"));
  QAction* single = action("ExternalProg4");
  ASSERT_NE(single, nullptr);
  // QAction::trigger() does nothing on a disabled action, unlike the direct call to the run
  // method.
  single->setEnabled(true);
  // The accessor hands out a reference to the pointer, so this installs a local object. It has to
  // be taken out again before the test returns; a fatal assertion added in between would leave the
  // window pointing at a dead clock.
  window.root().caches.refreshClock() = &clock;
  // Only the first bit counts: 0 and 2 have it clear and hold the re-read off until 7006000, while
  // 1 has it set and leaves the stored time at 0.
  for (const int setting : {0, 1, 2}) {
    SCOPED_TRACE(setting);
    window.stateForTest().prefs.ints[pref_key::RefreshFolderAfterProgramRun] = setting;
    // Clears what the round before stored, so that a leftover 7006000 cannot pass for, or spoil,
    // this round's result.
    window.root().caches.fileNameCache()->noRefreshUntilMs.store(0);
    single->trigger();
    EXPECT_EQ(window.root().caches.fileNameCache()->noRefreshUntilMs.load(),
              (setting & 1) ? 0 : clock.ms + 6000);
  }
  window.root().caches.refreshClock() = nullptr;
  // Shows that the program was started in every round, so the 0 seen for setting 1 comes from the
  // preference and not from a run that never happened.
  EXPECT_EQ(launcher.starts.size(), 3);
}

// Triggered as a user triggers them, the batch action passes the checked
// files and the single-file action the current file, each to the program
// of its own slot.
TEST_F(MainWindowExternalPrograms, TriggeredRunActionsPassTheirFilesToTheirSlotsProgram) {
  record();
  QFile tool(dir.filePath("tool"));
  ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
  window.stateForTest().prefs.strings[external_program_key(4)] = tool.fileName();
  // Slot 5 gets a different path, so a run that picked the neighbouring slot would show up in the
  // recorded program name.
  window.stateForTest().prefs.strings[external_program_key(5)] = tool.fileName() + "5";
  window.root().actions.updateLabels();
  const QStringList files = {dir.filePath("A.NEF"), dir.filePath("B.NEF")};
  checkFiles(files);
  QAction* batch = action("Batch_ExternalProg4");
  ASSERT_NE(batch, nullptr);
  ASSERT_TRUE(batch->isEnabled());
  batch->trigger();
  ASSERT_EQ(launcher.starts.size(), 1);
  EXPECT_EQ(launcher.starts[0], QStringList({tool.fileName(), files[0], files[1]}));

  QAction* single = action("ExternalProg4");
  ASSERT_NE(single, nullptr);
  // The second file is made current while both are checked, so passing the first checked file, or
  // both, would be noticed.
  window.context().setCurrentFile(files[1]);
  single->setEnabled(true);
  single->trigger();
  ASSERT_EQ(launcher.starts.size(), 2);
  EXPECT_EQ(launcher.starts[1], QStringList({tool.fileName(), files[1]}));
}

// The file manager shows the scripts folder an entry of the scripts menu
// carries (an entry without one shows nothing) and the current file; a
// file manager that cannot be reached, with no fallback either, is
// reported with the path it was to show.
TEST_F(MainWindowExternalPrograms, TheFileManagerShowsTheScriptsFolderAndTheCurrentFileOrSaysItCannot) {
  record();
  QStringList notRevealed;
  boxes->notRevealed = [&](const QString& path) { notRevealed << path; };
  // The folder travels as the data of the menu entry, so the scripts command is exercised through
  // the entry's signal and not called directly.
  KMO_ExternalProgramCommands* ops = &window.fileOpsController()->programs();
  // A reveal goes to the file manager, or to the fallback program.
  const auto reveals = [&] {
    // Rebuilt on each call from everything recorded so far. File manager calls come before program
    // starts, so an entry's position is not always the order in which things happened.
    QStringList all;
    for (const QStringList& call : launcher.fileManagerCalls + launcher.starts) all << call.join(' ');
    return all;
  };
  QAction scripts;
  QObject::connect(&scripts, &QAction::triggered, ops, &KMO_ExternalProgramCommands::openScriptsFolder);
  scripts.trigger();
  EXPECT_TRUE(reveals().isEmpty()) << "an entry without a folder shows nothing";
  scripts.setData(dir.path());
  scripts.trigger();
  ASSERT_EQ(reveals().size(), 1);
  EXPECT_TRUE(reveals()[0].contains(dir.path())) << qPrintable(reveals()[0]);

  const QString file = dir.filePath("A.NEF");
  // Creates the empty file; the temporary QFile closes it again at the end of the statement.
  QFile(file).open(QIODevice::WriteOnly);
  checkFiles({file});
  window.context().setCurrentFile(file);
  ops->openInFileManager();
  ASSERT_EQ(reveals().size(), 2);
  // Searches all reveals together because the new one may stand in either group. The earlier
  // reveal of the folder cannot satisfy this, since the full file path is looked for.
  EXPECT_TRUE(reveals().join('\n').contains(file)) << qPrintable(reveals().join('\n'));
  EXPECT_TRUE(notRevealed.isEmpty());

  // Both ways out fail: the call to the file manager and the start of a fallback program.
  struct Unreachable : KMO_Launcher {
    bool startDetached(const QString&, const QStringList&) override { return false; }
    bool callFileManager(const QString&, const QStringList&) override { return false; }
  } unreachable;
  // Installed directly and not through record(), so the launcher saved for TearDown is kept.
  KMO_Launcher::setInstance(&unreachable);
  ops->openInFileManager();
  scripts.trigger();
  // The failing launcher is a local object, so the recording one goes back in before the test
  // ends.
  KMO_Launcher::setInstance(&launcher);
  // The paths follow the order of the two requests: the current file first, then the scripts
  // folder still held by the entry.
  EXPECT_EQ(notRevealed, QStringList({file, dir.path()}));
}

// Under the batch keys in the grid the single-file run action passes the
// checked files instead of the current one.
TEST_F(MainWindowExternalPrograms, UnderBatchKeysTheSingleFileRunPassesTheCheckedFiles) {
  record();
  QFile tool(dir.filePath("tool"));
  ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
  window.stateForTest().prefs.strings[external_program_key(10)] = tool.fileName();
  window.root().actions.updateLabels();
  const QStringList files = {dir.filePath("A.NEF"), dir.filePath("B.NEF")};
  checkFiles(files);
  window.context().setCurrentFile(files[1]);
  QAction* single = action("ExternalProg10");
  ASSERT_NE(single, nullptr);
  single->setEnabled(true);
  quint32 features = 0;
  // The feature set obtained here is the base for both rounds below and is put back at the end.
  ASSERT_TRUE(kmo::test::showGridForBatchKeys(window, features));
  for (const bool batchKeys : {false, true}) {
    SCOPED_TRACE(batchKeys ? "batch keys" : "single-file keys");
    // The two rounds differ in this one flag, so it alone accounts for the change from the current
    // file to both checked files.
    window.root().featureSet = batchKeys ? features | FEATURE_KEYS_AS_BATCH : features;
    // Emptied for each round so that entry 0 is the start made in this one.
    launcher.starts.clear();
    single->trigger();
    ASSERT_EQ(launcher.starts.size(), 1) << "the tenth slot runs like the others";
    EXPECT_EQ(launcher.starts[0], batchKeys ? QStringList({tool.fileName(), files[0], files[1]})
                                            : QStringList({tool.fileName(), files[1]}));
  }
  window.root().featureSet = features;
}

// The window's answers to the program flows: the preferences open on the
// external editors when the user asks to edit, and a found program is
// stored, saved and named on its run action.
class MainWindowProgramFlows : public MainWindowExternalPrograms {
 protected:
  void SetUp() override {
    MainWindowExternalPrograms::SetUp();
    ASSERT_TRUE(catalogue.isValid());
    // Points the program search at a temporary folder, where any directory whose name ends in .app
    // counts as a program on every platform. The setting outlives the window, so the old one is
    // kept for TearDown.
    previousCatalogue = setProgramCatalogueEnv(
        {catalogue.path(),
         [](const QString& path) { return path.endsWith(".app") && QFileInfo(path).isDir(); },
         {},
         {}});
    // The preferences closing do not check the programs again here.
    window.stateForTest().prefs.ints[pref_key::ExtProgCheckStart] = 0;
    // A default answer, so that a programs dialog a test did not plan for closes by itself and
    // does not block.
    answerProgramsDialog(QDialogButtonBox::Cancel);
  }
  void TearDown() override {
    setProgramCatalogueEnv(previousCatalogue);
    MainWindowExternalPrograms::TearDown();
  }
  // A bare directory is enough to pass for an installed program here. The check is non-fatal
  // because gtest's fatal assertions cannot be used in a function that returns a value.
  QString install(const QString& bundle) {
    const QString path = catalogue.filePath(bundle);
    EXPECT_TRUE(QDir().mkpath(path));
    return path;
  }
  // Runs `run`; every preferences dialog that opens meanwhile has its
  // section noted and is closed. The sections seen, in order.
  template <typename Run>
  QList<int> preferencesSections(Run run) {
    // Stays empty when no preferences dialog opens, which is how callers check for that case. A
    // dialog opened twice would give two entries.
    QList<int> sections;
    QTimer driver;
    driver.setInterval(10);
    // While a modal dialog blocks `run`, its own event loop still delivers timer ticks, so this
    // handler can act from inside the call. Other modal dialogs, such as the programs dialog, fail
    // the cast and are left alone.
    QObject::connect(&driver, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<KMO_Prefs_Dialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      // The section is read before the dialog is rejected, since rejecting ends it and lets `run`
      // go on.
      sections << dialog->sectionList->currentRow();
      dialog->reject();
    });
    driver.start();
    run();
    driver.stop();
    return sections;
  }
  // Sets the answer for every programs dialog from now on, until the next call replaces it. The
  // button is captured by value because the callback outlives this function.
  void answerProgramsDialog(QDialogButtonBox::StandardButton button) {
    boxes->dialog = [this, button](KMO_ExternalProgsDialog& d) {
      ++programDialogs;
      // The click is queued, so it arrives only once exec() below runs its event loop. Clicking
      // directly would press the button before the dialog is running.
      QMetaObject::invokeMethod(d.buttons->button(button), "click", Qt::QueuedConnection);
      return d.exec();
    };
  }

  QTemporaryDir catalogue;
  kmo_program_catalogue_env_t previousCatalogue;
  int programDialogs = 0;
};

TEST_F(MainWindowProgramFlows, AMissingProgramsEditAnswerOpensThePreferencesOnTheExternalEditors) {
  record();
  window.stateForTest().prefs.strings[external_program_key(2)] = dir.filePath("gone");
  window.root().actions.updateLabels();
  QAction* single = action("ExternalProg2");
  ASSERT_NE(single, nullptr);
  for (const bool edit : {false, true}) {
    SCOPED_TRACE(edit ? "edit" : "no edit");
    boxes->editMissing = [&](int) { return edit; };
    // Only the answer changes between the rounds: without editing no section is seen, with it
    // exactly one, the external editors.
    const QList<int> sections = preferencesSections([&] {
      window.fileOpsController()->programs().runExternalProgramGeneric(kmo_filelist_t(), false, false, single,
                                                                       "/shots/A.NEF");
    });
    EXPECT_EQ(sections, edit ? QList<int>{KMO_Prefs_Dialog::externalEditorsSection} : QList<int>{});
  }
  EXPECT_TRUE(launcher.starts.isEmpty());
}

TEST_F(MainWindowProgramFlows, AProgramFoundIsStoredSavedAndNamedOnItsRunAction) {
  const QString tarnfield = install("Tarnfield.app");
  answerProgramsDialog(QDialogButtonBox::YesToAll);  // save and edit
  // Starts from a day that cannot be today, so the date checked later must have been written by
  // this search.
  window.stateForTest().prefs.ints[pref_key::ProgramsSearchDate] = 0;
  const QList<int> sections =
      preferencesSections([&] { window.fileOpsController()->programs().checkForExternalPrograms(); });
  EXPECT_EQ(programDialogs, 1);
  EXPECT_EQ(sections, QList<int>{KMO_Prefs_Dialog::externalEditorsSection});
  // The only program in the catalogue lands in the first slot, with the full path of its
  // directory.
  EXPECT_EQ(window.prefs().strings.value("ExternalProg1"), tarnfield);
  // The search day is kept as a Julian day number, one whole number per calendar day; 1 January
  // 2000, for example, is 2451545.
  const int today = int(QDate::currentDate().toJulianDay());
  EXPECT_EQ(window.prefs().ints.value(pref_key::ProgramsSearchDate), today);
  // Reads the value through a new settings object, so it has to have reached the stored settings
  // and not just the window's memory.
  EXPECT_EQ(KMO_Settings("Prefs").value(QStringLiteral("ProgramsSearchDate")).toInt(), today)
      << "the search day is saved at once";
  QAction* run = action("ExternalProg1");
  ASSERT_NE(run, nullptr);
  EXPECT_TRUE(run->text().contains(QStringLiteral("Tarnfield"))) << qPrintable(run->text());

  // The presence check at start finds nothing missing now: no dialog.
  window.fileOpsController()->programs().checkExternalProgramsPresence();
  // The count runs on through the whole test, so an unchanged 1 means that no further dialog was
  // shown.
  EXPECT_EQ(programDialogs, 1);
  // Once the program is gone the check asks; a save and edit there stores
  // the answer and opens the preferences on the external editors too.
  ASSERT_TRUE(QDir(tarnfield).removeRecursively());
  answerProgramsDialog(QDialogButtonBox::YesToAll);
  // Reset again, so that finding today's date at the end proves the second answer was stored too,
  // and is not left over from the first search.
  window.stateForTest().prefs.ints[pref_key::ProgramsSearchDate] = 0;
  const QList<int> again =
      preferencesSections([&] { window.fileOpsController()->programs().checkExternalProgramsPresence(); });
  EXPECT_EQ(programDialogs, 2);
  EXPECT_EQ(again, QList<int>{KMO_Prefs_Dialog::externalEditorsSection});
  EXPECT_EQ(window.prefs().ints.value(pref_key::ProgramsSearchDate), today);
}

}  // namespace
