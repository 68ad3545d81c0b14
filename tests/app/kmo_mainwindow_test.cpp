/*
 * Builds the real main window, often closes it, and checks what remains: the debug log, the run
 * counters in the settings store and the state of parts made on demand. The store and the logger
 * outlive each window, so the tests seed their settings keys before constructing one, and those
 * that close a window join the logging thread afterwards. Preferences that matter only later are
 * written into the window's own state after construction.
 */
#include "mainwindow/kmo_mainwindow.h"
#include "window/window_dialogs.h"

#include <QCheckBox>
#include <QDebug>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "browse/filelist/control/browse_modes_controller.h"
#include "fileops/kmo_rename_dialog.h"
#include "lifecycle/lifecycle_controller.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "window/kmo_loggingthread.h"
#include "window/kmo_slideshow.h"
#include "widgets/kmo_slideshow_dialog.h"
#include "widgets/kmo_subfolder_dialog.h"
#include "window/run_statistics.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace app_kmo_mainwindow_test {

namespace {

// Returns no lines both for a file that cannot be opened and for an empty one, so callers check
// for an empty result before using last().
QStringList fileLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
  // Text ending in a newline splits into one extra empty string: "a\n" gives "a" and "". Dropping
  // it makes last() the last line written.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// Closes a window with a debug log open under the given "DebugLogUseFile"
// and returns the log's path.
QString closeWithLog(const QTemporaryDir& dir, qint32 useFile) {
  // The message handler and the logger are shared by the whole process, so logging left over from
  // an earlier test is ended before this run installs its own.
  KMO_Logger::joinThread();
  qInstallMessageHandler(&KMO_Logger::myloggerfunction);
  logger_set_mode(1);
  const QString path = dir.path() + QStringLiteral("/KMO_DebugLog.txt");
  {
    // The inner scope destroys the window before the logging thread is joined, so messages from
    // its destructor still go through the handler.
    KMO_MainWindow window;
    window.stateForTest().prefs.ints[pref_key::DebugLogUseFile] = useFile;
    logger_open_file(path, false);
    qDebug() << "a line of the run";
    window.close();
  }
  // The join comes before the path is returned, so the caller looks at a log that the thread no
  // longer writes. Passing nullptr afterwards gives Qt its default message handler back, and mode
  // 1 is set again for the next test.
  KMO_Logger::joinThread();
  qInstallMessageHandler(nullptr);
  logger_set_mode(1);
  return path;
}

}  // namespace

TEST(KMO_MainWindow, ClosingEndsTheLogWithTheFinishedLine) {
  QTemporaryDir dir;
  const QStringList lines = fileLines(closeWithLog(dir, 2));
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(lines.last().endsWith(QStringLiteral("] === SESSION FINISHED ==")));
  // A size of exactly 1 shows that the message reached the log and was not written twice.
  EXPECT_TRUE(lines.filter(QStringLiteral("a line of the run")).size() == 1);
}

TEST(KMO_MainWindow, ClosingWithLogFileModeOneDeletesTheLog) {
  // The directory is a named local so that it outlives the check. Were it destroyed earlier, its
  // removal would delete the log and the test would pass whatever the closing did.
  QTemporaryDir dir;
  EXPECT_FALSE(QFile::exists(closeWithLog(dir, 1)));
}

TEST(KMO_MainWindow, ClosingRecordsARunAndTheNextWindowCountsIt) {
  {
    KMO_Settings store;
    // With the history removed, the run recorded below is the only one in it, so "d" and "m" come
    // out as 1, while the total "t" goes on from the seeded 41 to 42.
    store.remove(QStringLiteral("RunStatHist"));
    store.setValue(QStringLiteral("SuccessfulRunCount"), 41);
  }
  QTemporaryDir dir;
  closeWithLog(dir, 0);
  EXPECT_EQ(KMO_Settings().value(QStringLiteral("LastRunWasClosed")).toInt(), run_stats::versionCode);
  KMO_MainWindow next;
  EXPECT_EQ(next.root().runStats.value(QStringLiteral("t")), 42);
  EXPECT_EQ(next.root().runStats.value(QStringLiteral("d")), 1);
  EXPECT_EQ(next.root().runStats.value(QStringLiteral("m")), 1);
}

TEST(KMO_MainWindow, ASecondCloseRequestCountsNoSecondRun) {
  {
    KMO_Settings store;
    store.setValue(QStringLiteral("SuccessfulRunCount"), 7);
  }
  {
    KMO_MainWindow window;
    window.close();
    window.show();
    // Both closings go to the same window, so the seeded 7 may rise only to 8; counting each
    // request would give 9.
    window.close();
  }
  KMO_Logger::joinThread();
  logger_set_mode(1);
  EXPECT_EQ(KMO_Settings().value(QStringLiteral("SuccessfulRunCount")).toInt(), 8);
}

// The subfolder, slideshow and rename dialogs are made on first use with the
// settings the construction read; until then the closing saves those.
TEST(KMO_MainWindow, SmallDialogsAreMadeOnFirstUseWithTheStoredSettings) {
  const QStringList keys{QStringLiteral("FastCopyCompleterEnabled"), QStringLiteral("RenameCompleterEnabled"),
                         QStringLiteral("RenameHistoryList"), QStringLiteral("RenameUseLastUsedPattern")};
  {
    // The scope ends the writing settings object before the window is constructed and reads these
    // values.
    KMO_Settings lastUsed("LastUsed");
    lastUsed.setValue(keys[0], true);
    lastUsed.setValue(keys[1], true);
    lastUsed.setValue(keys[2], QStringList{QStringLiteral("a"), QStringLiteral("b")});
    lastUsed.setValue(keys[3], QStringLiteral("{name}"));
  }
  {
    KMO_MainWindow window;
    EXPECT_EQ(window.root().dialogs.madeSubfolderDialog(), nullptr);
    EXPECT_EQ(window.root().dialogs.madeSlideshowDialog(), nullptr);
    EXPECT_EQ(window.root().dialogs.madeRenameDialog(), nullptr);
    // Comparing with a filled optional fails both when no value is held and when the value is
    // false. The value is there because the dialog has not been made.
    EXPECT_EQ(window.root().dialogs.unmadeSubfolderCompleter(), std::optional<bool>(true));
    ASSERT_TRUE(window.root().dialogs.unmadeRenameDialogState());
    EXPECT_EQ(window.root().dialogs.unmadeRenameDialogState()->history,
              QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    // Clearing the history from the preferences reaches a dialog made later.
    window.root().dialogs.clearRenameHistory();
    EXPECT_TRUE(window.root().dialogs.unmadeRenameDialogState()->history.isEmpty());

    KMO_subfolderDialog* subfolder = window.root().dialogs.subfolderDialog();
    ASSERT_NE(subfolder, nullptr);
    // The first call makes the dialog and later calls return the same one. Its parent is the
    // window, which deletes it, so the test must not.
    EXPECT_EQ(window.root().dialogs.subfolderDialog(), subfolder);
    EXPECT_EQ(window.root().dialogs.madeSubfolderDialog(), subfolder);
    EXPECT_EQ(subfolder->parent(), &window);
    EXPECT_TRUE(subfolder->historyCheckBox->isChecked());
    KMO_RenameDialog* rename = window.root().dialogs.renameDialog();
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(window.root().dialogs.madeRenameDialog(), rename);
    EXPECT_TRUE(rename->historyCheck->isChecked());
    // The store held "a" and "b" when the window was built, so an empty history shows that the
    // dialog takes the state cleared above and does not read the store again.
    EXPECT_TRUE(rename->history().isEmpty());
    EXPECT_EQ(rename->lastUsedPattern, QStringLiteral("{name}"));
    KMO_Slideshow_dialog* slideshow = window.root().dialogs.slideshowDialog();
    ASSERT_NE(slideshow, nullptr);
    EXPECT_EQ(window.root().dialogs.madeSlideshowDialog(), slideshow);
  }
  KMO_Settings lastUsed("LastUsed");
  // The keys are removed once the window is gone, so windows in later tests do not start with
  // them.
  for (const QString& key : keys) lastUsed.remove(key);
}

TEST(KMO_MainWindow, InlineRecordsStartEmptyAndStill) {
  KMO_MainWindow window;
  ASSERT_NE(window.browseModesController(), nullptr);
  const kmo_slideshow_t& slideshow = window.browseModesController()->slideshowState();
  EXPECT_FALSE(slideshow.active);
  EXPECT_EQ(slideshow.direction, 1);
  EXPECT_EQ(slideshow.fileLimit, 0);
  EXPECT_EQ(slideshow.delayMs, 1000);
  EXPECT_EQ(slideshow.position, -1);
  ASSERT_NE(slideshow.timeline, nullptr);
  EXPECT_EQ(slideshow.timeline->parent(), &window);
  EXPECT_EQ(slideshow.timeline->state(), QTimeLine::NotRunning);
  EXPECT_EQ(slideshow.timeline->duration(), 20000);
  EXPECT_EQ(slideshow.timeline->endFrame(), 399);
  // A QTimeLine with a loop count of 0 repeats until it is stopped.
  EXPECT_EQ(slideshow.timeline->loopCount(), 0);
  EXPECT_EQ(window.initialised(), 0);
  EXPECT_TRUE(window.root().disableRawAllowed);
}

TEST(KMO_MainWindow, EnableRawOptionInAnyCaseClearsTheSwitch) {
  struct Case {
    // The option is matched as a whole and without regard to case: "-EnableRAW" counts, but a
    // trailing "2" or a dash left out makes it another argument.
    const char* arg;
    bool allowed;
  } cases[] = {{"-enableraw", false}, {"-EnableRAW", false}, {"-enableraw2", true}, {"enableraw", true}};
  for (const Case& c : cases) {
    // argv needs writable char pointers, so the byte arrays own the text and stay alive as long as
    // the window does.
    QByteArray program("kelmora"), arg(c.arg);
    char* argv[] = {program.data(), arg.data()};
    KMO_MainWindow window(false, KMO_MainWindow::OpenGL21, false, 2, argv);
    EXPECT_EQ(window.root().disableRawAllowed, c.allowed) << c.arg;
    // The preference asks for raw decoding to be disabled every time, but bit 0x10 follows it only
    // while the switch allows that. After "-enableraw" the bit stays clear although the preference
    // is 1.
    window.stateForTest().prefs.ints[pref_key::DisableRawDecoding] = 1;
    EXPECT_EQ((window.corvidFlags() & 0x10) != 0, c.allowed) << c.arg;
  }
}

TEST(KMO_MainWindow, StartupPathIgnoresEmptyText) {
  KMO_MainWindow window;
  window.setStartupFile(QStringLiteral("/photos/a"));
  window.setStartupFile(QString());
  EXPECT_EQ(window.lifecycleController()->startupPath(), QStringLiteral("/photos/a"));
}
}  // namespace app_kmo_mainwindow_test
