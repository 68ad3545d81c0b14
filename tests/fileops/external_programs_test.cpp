// The external-program table dialog, the found, missing and rescan flows
// over a fake catalogue, and a real start of a program with files.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>

#include "fileops/base/exe_path_expander.h"
#include "fileops/base/external_program_catalogue.h"
#include "fileops/base/external_program_launch.h"
#include "fileops/external_program_flows.h"
#include "fileops/kmo_ext_existing_prog_data_model.h"
#include "fileops/kmo_external_progs_dialog.h"
#include "tests/support/unplaced_widgets.h"
#include "fileops/kmo_launcher.h"
#include "shortcuts/base/kmo_shortcuts.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

extExistingProgInfo_t row(const QString& path, bool exists, int version, const QString& replacementPath,
                          int replacementVersion) {
  extExistingProgInfo_t r;
  r.path = path;
  r.name = QFileInfo(path).completeBaseName();
  r.exists = exists;
  r.version = version;
  r.replacementPath = replacementPath;
  r.replacementName = QFileInfo(replacementPath).completeBaseName();
  r.replacementVersion = replacementVersion;
  return r;
}

QStringList buttonTexts(const KMO_ExternalProgsDialog& dialog) {
  QStringList texts;
  for (QAbstractButton* b : dialog.buttons->buttons()) texts << b->text();
  texts.sort();
  return texts;
}

QStringList headers(const KMO_ExternalProgsDialog& dialog) {
  QStringList texts;
  for (int c = 0; c < dialog.model->columnCount(); ++c)
    texts << dialog.model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  return texts;
}

QComboBox* comboOf(KMO_ExternalProgsDialog& dialog, int r) {
  return qobject_cast<QComboBox*>(dialog.view->indexWidget(dialog.model->index(r, 0)));
}

// Every control of the dialog is laid out in each of its modes.
TEST(ExternalProgsDialog, EveryControlIsLaidOut) {
  const QList<extExistingProgInfo_t> rows = {row("/A/CS6.app", true, 6, "/A/PS 2024.app", 2024),
                                             row("", false, -1, "", -1)};
  for (int mode : {2, 6, 13}) {
    KMO_ExternalProgsDialog dialog("t", "<h3>h</h3>", "f", rows, mode, nullptr);
    const QStringList unplaced = kmo::test::unplacedWidgets(&dialog);
    EXPECT_TRUE(unplaced.isEmpty()) << mode << ": " << qPrintable(unplaced.join("; "));
  }
}

TEST(ExternalProgsDialog, ButtonsColumnsAndChoicesPerMode) {
  const QList<extExistingProgInfo_t> found = {row("", false, -1, "/A/Tarnfield.app", 1),
                                              row("", false, -1, "/A/PS 2024.app", 2024)};
  KMO_ExternalProgsDialog foundDialog("t", "<h3>h</h3>", "f", found, 13, nullptr);
  EXPECT_EQ(buttonTexts(foundDialog), QStringList({"Discard", "Save", "Save and Edit"}));
  EXPECT_EQ(headers(foundDialog), QStringList({"Action", "Shortcut", "Found Applications"}));
  ASSERT_NE(comboOf(foundDialog, 1), nullptr);
  EXPECT_EQ(comboOf(foundDialog, 1)->currentText(), "Use this app");
  EXPECT_EQ(foundDialog.model->data(foundDialog.model->index(1, 2), Qt::DisplayRole).toString(), "PS 2024");

  const QList<extExistingProgInfo_t> slotRows = {row("/A/CS6.app", true, 6, "/A/PS 2024.app", 2024),
                                              row("", false, -1, "", -1), row("/gone.app", false, 0, "", -1)};
  KMO_ExternalProgsDialog rescan("t", "h", "f", slotRows, 6, nullptr);
  EXPECT_EQ(buttonTexts(rescan), QStringList({"Cancel", "Save"}));
  EXPECT_EQ(headers(rescan),
            QStringList({"Action", "Shortcut", "Configured Application", "Replacement Application"}));
  EXPECT_EQ(comboOf(rescan, 0)->currentText(), "Upgrade");
  EXPECT_EQ(rescan.model->data(rescan.model->index(0, 3), Qt::DisplayRole).toString(), "PS 2024");
  // An empty slot without a candidate has no drop-down list.
  EXPECT_EQ(comboOf(rescan, 1), nullptr);
  EXPECT_EQ(rescan.model->data(rescan.model->index(1, 0), Qt::DisplayRole).toString(), " ");
  EXPECT_EQ(comboOf(rescan, 2)->currentText(), "Disable");

  // Choosing reaches the model at once.
  comboOf(rescan, 0)->setCurrentIndex(1);
  EXPECT_EQ(rescan.model->rows[0].action, 1);

  KMO_ExternalProgsDialog missing("t", "h", "f", slotRows, 2, nullptr);
  EXPECT_EQ(missing.model->rowCount(), 1);
  EXPECT_EQ(missing.model->rows[0].slot, 2);
  EXPECT_EQ(headers(missing), QStringList({"Action", "Shortcut", "Missing Application"}));
  KMO_ExternalProgsDialog atStart("t", "h", "f", slotRows, 3, nullptr);
  EXPECT_EQ(buttonTexts(atStart), QStringList({"Cancel", "Save", "Save and Edit"}));
}

int runWithKey(KMO_ExternalProgsDialog& dialog, int key) {
  QMetaObject::invokeMethod(
      &dialog,
      [&dialog, key] {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &press);
      },
      Qt::QueuedConnection);
  return dialog.exec();
}

int runWithButton(KMO_ExternalProgsDialog& dialog, QDialogButtonBox::StandardButton which) {
  QMetaObject::invokeMethod(dialog.buttons->button(which), "click", Qt::QueuedConnection);
  return dialog.exec();
}

TEST(ExternalProgsDialog, ClosingRolesAndResults) {
  const QList<extExistingProgInfo_t> found = {row("", false, -1, "/A/Tarnfield.app", 1)};
  {
    KMO_ExternalProgsDialog dialog("t", "h", "f", found, 13, nullptr);
    EXPECT_EQ(runWithKey(dialog, Qt::Key_Escape), QDialog::Rejected);
    EXPECT_EQ(dialog.clickedRole, 2);
  }
  struct Case {
    QDialogButtonBox::StandardButton button;
    int role;
    int result;
  } cases[] = {{QDialogButtonBox::Cancel, 1, QDialog::Rejected},
               {QDialogButtonBox::Save, 0, QDialog::Accepted},
               {QDialogButtonBox::YesToAll, 5, QDialog::Accepted}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.role);
    KMO_ExternalProgsDialog dialog("t", "h", "f", found, 13, nullptr);
    EXPECT_EQ(runWithButton(dialog, c.button), c.result);
    EXPECT_EQ(dialog.clickedRole, c.role);
  }
}

// The flows over a fake catalogue root, the dialog answered by a function.
class ProgramFlows : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    previous = setProgramCatalogueEnv(
        {root.path(), [](const QString& path) { return path.endsWith(".app") && QFileInfo(path).isDir(); }, {}, {}});
    host.prefs = &prefs;
    host.shortcuts = &shortcuts;
    host.today = QDate(2026, 12, 14).toJulianDay();
    host.runDialog = [this](KMO_ExternalProgsDialog& dialog) {
      ++shown;
      modes << dialog.model->mode;
      if (choose) choose(dialog);
      return runWithButton(dialog, answer);
    };
    host.editPreferences = [this] { ++edits; };
    host.saveAndRelabel = [this] { ++saves; };
  }
  void TearDown() override { setProgramCatalogueEnv(previous); }
  QString install(const QString& bundle) {
    const QString path = root.filePath(bundle);
    EXPECT_TRUE(QDir().mkpath(path));
    return path;
  }
  QString slot(int n) const { return prefs.strings.value(QString("ExternalProg%1").arg(n)); }

  QTemporaryDir root;
  kmo_program_catalogue_env_t previous;
  KMO_Prefs prefs;
  KMO_Shortcuts shortcuts;
  kmo_ext_flow_host_t host;
  QDialogButtonBox::StandardButton answer = QDialogButtonBox::Save;
  std::function<void(KMO_ExternalProgsDialog&)> choose;
  int shown = 0;
  int edits = 0;
  int saves = 0;
  QList<unsigned> modes;
};

TEST_F(ProgramFlows, FirstStartFillsSlotsAndRecordsTheDay) {
  const QString tarnfield = install("Tarnfield.app");
  const QString ps = install("Adobe Photoshop 2024/Adobe Photoshop 2024.app");
  EXPECT_TRUE(runFoundProgramsFlow(host));
  EXPECT_EQ(modes, QList<unsigned>({13}));
  EXPECT_EQ(slot(1), tarnfield);
  EXPECT_EQ(slot(2), ps);
  EXPECT_EQ(prefs.ints.value(pref_key::ExternalProgBatchSupport1), 0);
  EXPECT_EQ(prefs.ints.value(pref_key::ExternalProgBatchSupport2), 1);
  EXPECT_EQ(prefs.ints.value(pref_key::ProgramsSearchDate), host.today);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(edits, 0);
}

TEST_F(ProgramFlows, DiscardStillRecordsTheDayAndSaveAndEditOpensThePreferences) {
  install("Tarnfield.app");
  const QString ps = install("Adobe Photoshop 2024/Adobe Photoshop 2024.app");
  answer = QDialogButtonBox::Cancel;
  EXPECT_TRUE(runFoundProgramsFlow(host));
  EXPECT_TRUE(slot(1).isEmpty());
  EXPECT_EQ(prefs.ints.value(pref_key::ProgramsSearchDate), host.today);
  EXPECT_EQ(saves, 1);

  // "Skip" on the first row: only slot 2 takes its program.
  prefs.ints[pref_key::ProgramsSearchDate] = 0;
  answer = QDialogButtonBox::YesToAll;
  choose = [](KMO_ExternalProgsDialog& d) { comboOf(d, 0)->setCurrentIndex(0); };
  EXPECT_TRUE(runFoundProgramsFlow(host));
  EXPECT_TRUE(slot(1).isEmpty());
  EXPECT_EQ(slot(2), ps);
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(prefs.ints.value(pref_key::ProgramsSearchDate), host.today);
}

TEST_F(ProgramFlows, NothingFoundShowsAndRecordsNothing) {
  EXPECT_FALSE(runFoundProgramsFlow(host));
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(prefs.ints.value(pref_key::ProgramsSearchDate), 0);
}

TEST_F(ProgramFlows, MissingFlowUpgradesTheWholeValue) {
  const QString pse = install("Adobe Photoshop Elements 15/Support Files/Adobe Photoshop Elements Editor.app");
  const QString tarnfield = install("Tarnfield.app");
  prefs.strings["ExternalProg1"] = tarnfield;
  prefs.strings["ExternalProg2"] = root.filePath("Adobe Photoshop CS6/Adobe Photoshop CS6.app") + "|--fast|";
  prefs.strings["ExternalProg3"] = "/nowhere/gone";
  EXPECT_TRUE(runMissingProgramsFlow(host, true));
  EXPECT_EQ(modes, QList<unsigned>({2}));
  EXPECT_EQ(slot(1), tarnfield);
  EXPECT_EQ(slot(2), pse);
  EXPECT_TRUE(slot(3).isEmpty());
  EXPECT_EQ(prefs.ints.value(pref_key::ProgramsSearchDate), host.today);

  // Nothing missing any more: no dialog.
  EXPECT_FALSE(runMissingProgramsFlow(host, false));
  EXPECT_EQ(shown, 1);

  // A cancelled dialog writes nothing.
  prefs.strings["ExternalProg4"] = "/nowhere/else";
  prefs.ints[pref_key::ProgramsSearchDate] = 0;
  answer = QDialogButtonBox::Cancel;
  EXPECT_TRUE(runMissingProgramsFlow(host, false));
  EXPECT_EQ(modes.last(), 3u);
  EXPECT_EQ(slot(4), "/nowhere/else");
  EXPECT_EQ(prefs.ints.value(pref_key::ProgramsSearchDate), 0);
}

TEST_F(ProgramFlows, RescanKeepsTheFieldsAndFillsAnEmptySlot) {
  install("Adobe Photoshop Elements 15/Support Files/Adobe Photoshop Elements Editor.app");
  const QString tarnfield = install("Tarnfield.app");
  const QString cs6 = root.filePath("Adobe Photoshop CS6/Adobe Photoshop CS6.app");
  prefs.strings["ExternalProg1"] = cs6 + "|--fast|";
  prefs.strings[pref_key::ExternalProgCustomLabelEnabled2] = "x";
  const QList<kmo_slot_change_t> changes = runRescanFlow(host);
  EXPECT_EQ(modes, QList<unsigned>({6}));
  ASSERT_EQ(changes.size(), 2);
  EXPECT_EQ(slot(1), root.filePath("Adobe Photoshop Elements 15/Support Files/Adobe Photoshop Elements Editor.app") +
                         "|--fast|");
  EXPECT_EQ(slot(2), tarnfield);
  EXPECT_EQ(prefs.ints.value(pref_key::ExternalProgBatchSupport2), 0);
  EXPECT_TRUE(changes[1].reveal);
  EXPECT_EQ(prefs.ints.value(pref_key::ProgramsSearchDate), 0);
  EXPECT_EQ(saves, 0);
}

TEST_F(ProgramFlows, ShortcutsComeFromTheFirstTriggerOfEachRunAction) {
  QList<extExistingProgInfo_t> list;
  for (int i = 0; i < 11; ++i) list << extExistingProgInfo_t();
  shortcuts.items["ExternalProg1"].events = {KMO_UserEvent(QStringLiteral("Key:Ctrl+1")),
                                             KMO_UserEvent(QStringLiteral("Key:F1"))};
  shortcuts.items["ExternalProg2"].events.clear();
  fillProgramShortcuts(list, shortcuts);
  EXPECT_EQ(list[0].shortcut, KMO_UserEvent(QStringLiteral("Key:Ctrl+1")).toString(QKeySequence::NativeText));
  EXPECT_FALSE(list[0].shortcut.isEmpty());
  EXPECT_TRUE(list[1].shortcut.isEmpty());
  EXPECT_TRUE(list[10].shortcut.isEmpty());
}

// A shell script that writes each of its arguments, in brackets, on a line
// of `out`.
QString argumentWriter(const QTemporaryDir& dir, const QString& out) {
  const QString path = dir.filePath("write-args.sh");
  QFile script(path);
  EXPECT_TRUE(script.open(QIODevice::WriteOnly));
  script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"%1.part\"\n"
                              "mv \"%1.part\" \"%1\"\n")
                   .arg(out)
                   .toUtf8());
  script.close();
  script.setPermissions(script.permissions() | QFile::ExeOwner);
  return path;
}

QStringList waitForLines(const QString& path) {
  QElapsedTimer timer;
  timer.start();
  while (!QFileInfo::exists(path) && timer.elapsed() < 60000) QThread::msleep(20);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

TEST(ExternalProgramLauncher, ARealStartGetsEachPathAsOneArgument) {
  QTemporaryDir dir;
  const QString out = dir.filePath("args.txt");
  const QString script = argumentWriter(dir, out);
  const QStringList files = {dir.filePath("day one/A 1.NEF"), dir.filePath("-rf.NEF"),
                             dir.filePath("a\"; do shell script \"touch x\".nef")};
  const bool strayBefore = QFileInfo::exists("x");
  const kmo_program_run_t run = planProgramRun(script + "|--from|", files, exePathExpander);
  ASSERT_FALSE(run.missing);
  ASSERT_TRUE(KMO_Launcher::instance().startDetached(run.program, run.arguments));
  QStringList expected = {"[--from]", "[]"};
  for (const QString& f : files) expected << "[" + f + "]";
  EXPECT_EQ(waitForLines(out), expected);
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("x")));
  EXPECT_EQ(QFileInfo::exists("x"), strayBefore);
}

}  // namespace
