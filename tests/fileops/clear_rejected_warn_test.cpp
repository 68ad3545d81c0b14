// The clearing's confirmation box and the file-manager launcher behind its
// Reveal button.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include "fileops/base/reveal_plan.h"
#include "fileops/clear_rejected_warn.h"
#include "fileops/kmo_launcher.h"

namespace {

// Records what would be started; the file manager answers as told.
class RecordingLauncher : public KMO_Launcher {
 public:
  bool fileManagerAnswers = false;
  bool programStarts = true;
  // Both overrides append here, so the list also shows the order of the attempts. An entry is the
  // program or method and its arguments joined by a bar, as in "xdg-open|/shots".
  QStringList calls;

  bool startDetached(const QString& program, const QStringList& arguments) override {
    calls << program + QLatin1Char('|') + arguments.join(QLatin1Char('|'));
    return programStarts;
  }
  bool callFileManager(const QString& method, const QStringList& uris) override {
    calls << method + QLatin1Char('|') + uris.join(QLatin1Char('|'));
    return fileManagerAnswers;
  }
};

// Installs a launcher for one scope and puts the previous one back at the end, also when an ASSERT
// leaves the test early. Declare it after the launcher it installs, so that it is destroyed first
// and the instance never points at a dead object.
struct LauncherInstalled {
  explicit LauncherInstalled(KMO_Launcher* l) : previous(KMO_Launcher::setInstance(l)) {}
  ~LauncherInstalled() { KMO_Launcher::setInstance(previous); }
  KMO_Launcher* previous;
};

TEST(ClearRejectedWarn, OkAndOptionsWaitForYesImSure) {
  ClearRejectedWarn box("/shots/_Rejected", "Clear _Rejected folder", {{"RAW file", 2}}, 2, nullptr);
  ASSERT_NE(box.readOnlyBox, nullptr);
  ASSERT_NE(box.removeFolderBox, nullptr);
  QAbstractButton* ok = box.button(QMessageBox::Ok);
  EXPECT_FALSE(ok->isEnabled());
  EXPECT_FALSE(box.readOnlyBox->isEnabled());
  EXPECT_FALSE(box.removeFolderBox->isEnabled());
  EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::Cancel));
  // The first 20 characters cover the count with its plural, "RAW file" and 2 becoming "2 RAW
  // files", and stop just inside the sentence that follows.
  EXPECT_EQ(box.informativeText().left(20), QStringLiteral("(2 RAW files)<p> Fro"));

  box.sureBox->setChecked(true);
  EXPECT_TRUE(ok->isEnabled());
  EXPECT_TRUE(box.readOnlyBox->isEnabled());
  box.readOnlyBox->setChecked(true);
  box.removeFolderBox->setChecked(true);

  // Taking the confirmation back also unticks both options rather than only disabling them, so
  // earlier choices do not return with the next tick.
  box.sureBox->setChecked(false);
  EXPECT_FALSE(ok->isEnabled());
  EXPECT_FALSE(box.readOnlyBox->isChecked());
  EXPECT_FALSE(box.removeFolderBox->isChecked());
  EXPECT_FALSE(box.removeFolderBox->isEnabled());
}

TEST(ClearRejectedWarn, AnEmptyFolderCanBeConfirmedAtOnce) {
  // With a count of 0 the box starts with sureBox ticked, which enables OK and the folder option
  // without a click.
  ClearRejectedWarn box("/shots/_Rejected", "Clear _Rejected folder", {}, 0, nullptr);
  EXPECT_TRUE(box.sureBox->isChecked());
  EXPECT_TRUE(box.button(QMessageBox::Ok)->isEnabled());
  EXPECT_TRUE(box.removeFolderBox->isEnabled());
  EXPECT_EQ(box.text(), QStringLiteral("You're going to <b><font color=red>remove 0 file(s)</font></b>"));
}

TEST(ClearRejectedWarn, RevealShowsTheFolderAndEndsTheBox) {
  RecordingLauncher launcher;
  LauncherInstalled installed(&launcher);
  QTemporaryDir dir;
  // The space in the folder name shows that the path reaches xdg-open as one argument; a split
  // path would be recorded with a bar in it.
  const QString folder = dir.filePath("day 1/_Rejected");
  ASSERT_TRUE(QDir().mkpath(folder));
  ClearRejectedWarn box(folder, "Clear _Rejected folder", {}, 3, nullptr);
  QAbstractButton* reveal = box.button(QMessageBox::Help);
  EXPECT_EQ(reveal->text(), QStringLiteral("Reveal in file manager"));
  // exec() blocks until the box closes, so the click is queued beforehand and delivered by the
  // event loop that exec() runs.
  QMetaObject::invokeMethod(reveal, "click", Qt::QueuedConnection);
  const int result = box.exec();
  // Reveal closes the box, and its result must not read as consent to the clearing.
  EXPECT_NE(result, QMessageBox::Ok);
  EXPECT_EQ(launcher.calls, QStringList({"xdg-open|" + folder}));
}

TEST(Launcher, RevealAsksTheFileManagerForFilesAndOpensFolders) {
  // The quotes and semicolon are ordinary characters of the file name. The last slash is the one
  // after /shots, so the fallback opens /shots.
  const QString hostile = "/shots/a\"; do shell script \"touch x\".nef";
  struct Case {
    const char* what;
    QString path;
    bool answers, starts;
    QStringList calls;
    // What reveal returns: true once either route works, false when both fail. An empty path
    // starts nothing and still gives true.
    bool shown;
  } cases[] = {
      {"a file, the file manager answers",
       "/shots/a b/IMG_1.NEF",
       true,
       true,
       {"ShowItems|file:///shots/a%20b/IMG_1.NEF"},
       true},
      {"a file without a file manager",
       "/shots/$(rm -rf x);'q'/IMG_1.NEF",
       false,
       true,
       {"ShowItems|" + QUrl::fromLocalFile("/shots/$(rm -rf x);'q'/IMG_1.NEF").toString(QUrl::FullyEncoded),
        "xdg-open|/shots/$(rm -rf x);'q'"},
       true},
      {"a name that would end a quoted script string",
       hostile,
       false,
       true,
       {"ShowItems|" + QUrl::fromLocalFile(hostile).toString(QUrl::FullyEncoded), "xdg-open|/shots"},
       true},
      {"a folder is opened", QDir::tempPath(), true, true, {"xdg-open|" + QDir::tempPath()}, true},
      {"no file manager and no program to open folders with",
       "/shots/IMG_2.NEF",
       false,
       false,
       {"ShowItems|file:///shots/IMG_2.NEF", "xdg-open|/shots"},
       false},
      {"an empty path", "", false, false, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new launcher for each row keeps the calls of one case out of the next.
    RecordingLauncher launcher;
    launcher.fileManagerAnswers = c.answers;
    launcher.programStarts = c.starts;
    EXPECT_EQ(launcher.reveal(c.path), c.shown);
    EXPECT_EQ(launcher.calls, c.calls);
  }
  // The plan for a folder has no bus method, and its fallback opens the folder itself, not the
  // parent as for a file.
  const kmo_reveal_plan_t folder = revealPlan("/shots/day1", true);
  EXPECT_TRUE(folder.busMethod.isEmpty());
  EXPECT_EQ(folder.fallbackArguments, QStringList({"/shots/day1"}));
}

}  // namespace
