// The External Editors page: which slots an opening shows, "Add slot", the
// custom names and the program chooser.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <utility>
#include <gtest/gtest.h>

#include "fileops/base/external_program_rows.h"
#include "folders/file_dialogs.h"
#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_external_editors.h"
#include "vocab/external_program_keys.h"
#include "vocab/pref_keys.h"

namespace {

// Some numbers below assume ten slots, such as seven presses after three shown slots and index 9
// for the last one. Changing programSlots means changing those too.
constexpr int kSlots = KMO_PrefsPageExternalEditors::programSlots;

// Opens the page as exec does before its modal loop.
void open(KMO_Prefs_Dialog& d, const QMap<int, QString>& programs) {
  // Writes every slot, with an empty string for those not in the map, so no other program can add
  // to the slots a test expects. This has to come before initControls, which loads the controls
  // from these prefs.
  for (int n = 1; n <= kSlots; ++n) d.prefs.strings[external_program_key(n)] = programs.value(n);
  d.initControls();
  // The lines come before the button, because "Add slot" depends on whether the last slot is still
  // hidden.
  d.page<KMO_PrefsPageExternalEditors>()->enableEmptyLines();
  d.page<KMO_PrefsPageExternalEditors>()->updateAddSlotButton();
}

// The 1-based slots whose path is shown.
QList<int> shownSlots(const KMO_Prefs_Dialog& d) {
  QList<int> shown;
  // Asks isHidden and not isVisible: most tests never show the dialog, and a child of an unshown
  // window is not visible even when nothing has hidden it.
  for (int i = 0; i < kSlots; ++i)
    if (!d.page<KMO_PrefsPageExternalEditors>()->extProgPath[i]->isHidden()) shown << i + 1;
  return shown;
}

TEST(ExternalEditorsPage, AnOpeningHidesTheEmptySlotsAtTheEnd) {
  {
    KMO_Prefs_Dialog d(nullptr);
    open(d, {{1, "/usr/bin/a"}, {2, "/usr/bin/b"}});
    // Slot 3 shows although it is empty. With only slot 7 filled, further down, slot 8 stays
    // hidden, so the third slot is not a spare one kept after the last program.
    EXPECT_EQ(shownSlots(d), QList<int>({1, 2, 3}));
    EXPECT_TRUE(d.page<KMO_PrefsPageExternalEditors>()->extProgBatch[3]->isHidden());
    EXPECT_TRUE(d.page<KMO_PrefsPageExternalEditors>()->extProgCustomLabel[3]->isHidden());
    EXPECT_FALSE(d.page<KMO_PrefsPageExternalEditors>()->pbAddSlot->isHidden());

    // Seven presses show slots 4 to 10, then the button goes.
    for (int press = 0; press < 7; ++press) d.page<KMO_PrefsPageExternalEditors>()->pbAddSlot->click();
    EXPECT_EQ(shownSlots(d).size(), kSlots);
    EXPECT_FALSE(d.page<KMO_PrefsPageExternalEditors>()->extProgCustomLabel[9]->isHidden());
    EXPECT_TRUE(d.page<KMO_PrefsPageExternalEditors>()->extProgCustomName[9]->isHidden());
    EXPECT_TRUE(d.page<KMO_PrefsPageExternalEditors>()->pbAddSlot->isHidden());

    // A path cleared by hand keeps its slot until the next opening.
    d.page<KMO_PrefsPageExternalEditors>()->extProgPath[1]->clear();
    EXPECT_EQ(shownSlots(d).size(), kSlots);
  }
  {
    KMO_Prefs_Dialog d(nullptr);
    open(d, {{7, "/usr/bin/g"}});
    // Slots 1 to 6 are empty too but stand before a filled one, so they stay. Only the empty run
    // after slot 7 is hidden.
    EXPECT_EQ(shownSlots(d), QList<int>({1, 2, 3, 4, 5, 6, 7}));
    EXPECT_FALSE(d.page<KMO_PrefsPageExternalEditors>()->pbAddSlot->isHidden());
  }
}

TEST(ExternalEditorsPage, AnOffCustomNameIsKeptThroughOK) {
  KMO_Prefs_Dialog d(nullptr);
  d.prefs.ints[pref_key::ExternalProgCustomLabelEnabled1] = 0;
  d.prefs.strings[external_program_custom_label_string_key(1)] = "Retouch";
  d.prefs.ints[pref_key::ExternalProgCustomLabelEnabled2] = 1;
  d.prefs.strings[external_program_custom_label_string_key(2)] = "Print";
  open(d, {{1, "/usr/bin/a"}, {2, "/usr/bin/b"}});
  // The label and the name edit take turns in one slot: the label shows while the custom switch is
  // off, the edit while it is on. Slot 1 is loaded off and slot 2 on.
  EXPECT_FALSE(d.page<KMO_PrefsPageExternalEditors>()->extProgCustomLabel[0]->isHidden());
  EXPECT_TRUE(d.page<KMO_PrefsPageExternalEditors>()->extProgCustomName[0]->isHidden());
  EXPECT_TRUE(d.page<KMO_PrefsPageExternalEditors>()->extProgCustomLabel[1]->isHidden());
  EXPECT_FALSE(d.page<KMO_PrefsPageExternalEditors>()->extProgCustomName[1]->isHidden());

  // Both names are changed while their switch is off, slot 2 only after being switched off here.
  // Writing back must store the new switch state but leave both stored names alone, so "Print"
  // does not become "Printing".
  d.page<KMO_PrefsPageExternalEditors>()->extProgCustomName[0]->setText("typed while off");
  d.page<KMO_PrefsPageExternalEditors>()->extProgCustomSwitch[1]->setChecked(false);
  d.page<KMO_PrefsPageExternalEditors>()->extProgCustomName[1]->setText("Printing");
  d.controls2data();
  // Reads the names back by their literal keys, which also pins the spelling that
  // external_program_custom_label_string_key builds from a slot number.
  EXPECT_EQ(d.prefs.strings["ExternalProgCustomLabelString1"], "Retouch");
  EXPECT_EQ(d.prefs.strings["ExternalProgCustomLabelString2"], "Print");
  EXPECT_EQ(d.prefs.ints[pref_key::ExternalProgCustomLabelEnabled2], 0);
  EXPECT_EQ(d.prefs.strings["ExternalProg2"], "/usr/bin/b");

  // An empty slot's switch and name are not loaded from the copy.
  d.prefs.ints[pref_key::ExternalProgCustomLabelEnabled3] = 1;
  d.prefs.strings[external_program_custom_label_string_key(3)] = "Unused";
  d.initControls();
  EXPECT_FALSE(d.page<KMO_PrefsPageExternalEditors>()->extProgCustomSwitch[2]->isChecked());
  EXPECT_TRUE(d.page<KMO_PrefsPageExternalEditors>()->extProgCustomName[2]->text().isEmpty());
}

TEST(ExternalEditorsPage, TheChooserTakesOnlyExecutableFiles) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString program = dir.filePath("editor");
  const QString text = dir.filePath("notes.txt");
  for (const QString& path : {program, text}) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // A newly created file has no execute permission, so after this line the two files differ in
  // just what the chooser has to test. Both exist, so a refusal of notes.txt cannot come from a
  // missing file.
  QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);

  KMO_Prefs_Dialog d(nullptr);
  open(d, {{2, "/usr/bin/old"}});
  QString answer;
  // Returns the local answer by reference, so each click below gets whatever was assigned last.
  kmoFileDialogs().openFile = [&](QWidget*, const QString&, const QString&, const QString&, QFileDialog::Options) {
    return answer;
  };
  for (const QString& a : {QString(), text}) {  // cancelled, not a program
    answer = a;
    d.page<KMO_PrefsPageExternalEditors>()->extProgBrowse[1]->click();
    EXPECT_EQ(d.page<KMO_PrefsPageExternalEditors>()->extProgPath[1]->text(), "/usr/bin/old")
        << a.toStdString();
  }
  answer = program;
  d.page<KMO_PrefsPageExternalEditors>()->extProgBrowse[1]->click();
  EXPECT_EQ(d.page<KMO_PrefsPageExternalEditors>()->extProgPath[1]->text(),
            QDir::toNativeSeparators(program));
  // Resets every hook at once, dropping the lambda before the local it refers to ends.
  kmoFileDialogs() = {};
}

TEST(ExternalEditorsPage, ARescanFillsAndRevealsTheSlotsItChanged) {
  KMO_Prefs_Dialog d(nullptr);
  d.prefs.ints[pref_key::ExternalProgCustomLabelEnabled1] = 1;
  d.prefs.strings[external_program_custom_label_string_key(1)] = "Old name";
  d.prefs.ints[pref_key::ExternalProgCustomLabelEnabled2] = 0;
  d.prefs.strings[external_program_custom_label_string_key(2)] = "Kept";
  d.prefs.ints[pref_key::ExternalProgBatchSupport2] = 0;
  open(d, {{1, "/usr/bin/a"}, {2, "/usr/bin/b"}});
  auto* page = d.page<KMO_PrefsPageExternalEditors>();
  ASSERT_TRUE(page->extProgPath[4]->isHidden());
  // These edits are made after loading and are not stored yet. They show whether the rescan works
  // from the controls as they stand or from the older copy. Slot 1 has its custom name on and slot
  // 2 has it off, to cover both cases.
  page->extProgPath[0]->setText("/usr/bin/typed");
  page->extProgCustomName[0]->setText("New name");
  page->extProgBatch[0]->setChecked(true);
  page->extProgCustomName[1]->setText("typed while off");
  page->extProgBatch[1]->setChecked(true);
  KMO_Prefs seen;
  page->rescanPrograms = [&seen](KMO_Prefs& copy) {
    // Takes a snapshot on entry, before any of the returned changes can be applied, so the checks
    // on seen show just what the page handed over.
    seen = copy;
    // Changes for slots that do not exist are passed over.
    kmo_slot_change_t below, above;
    // Slot numbers start at 1, so 0 and kSlots + 1 lie just outside the range. Used as array
    // positions they would give -1 and 10, both beyond the slots' controls.
    below.slot = 0;
    below.program = "/nowhere/below";
    above.slot = kSlots + 1;
    above.program = "/nowhere/above";
    // A change that leaves the batch switch alone.
    kmo_slot_change_t moved;
    moved.slot = 2;
    moved.program = "/usr/local/bin/b";
    // -1 leaves the batch switch as it is, while 0 and 1 set it off and on.
    moved.batchSupport = -1;
    kmo_slot_change_t disable;
    disable.slot = 1;
    disable.batchSupport = 0;
    // No program is set for this change, and the slot's path is expected to end up empty: a change
    // without a program clears the slot, and clearLabel also clears its custom switch and name.
    disable.clearLabel = true;
    kmo_slot_change_t install;
    install.slot = 5;
    install.program = "/opt/tool/bin/tool";
    install.batchSupport = 1;
    install.clearLabel = true;
    install.reveal = true;
    // The two invalid entries stand first and last, so passing over one must not end the handling
    // of the valid ones between them.
    return QList<kmo_slot_change_t>{below, disable, install, moved, above};
  };
  page->pbRescanApps->click();
  // The controls reach the copy first; a custom name only while it is on.
  EXPECT_EQ(seen.strings["ExternalProg1"], "/usr/bin/typed");
  EXPECT_EQ(seen.ints[pref_key::ExternalProgCustomLabelEnabled1], 1);
  EXPECT_EQ(seen.strings["ExternalProgCustomLabelString1"], "New name");
  EXPECT_EQ(seen.ints[pref_key::ExternalProgBatchSupport1], 1);
  EXPECT_EQ(seen.ints[pref_key::ExternalProgCustomLabelEnabled2], 0);
  EXPECT_EQ(seen.strings["ExternalProgCustomLabelString2"], "Kept");
  EXPECT_EQ(seen.ints[pref_key::ExternalProgBatchSupport2], 1);
  EXPECT_EQ(page->extProgPath[1]->text(), "/usr/local/bin/b");
  // Ticked by hand before the rescan and left on by the -1.
  EXPECT_TRUE(page->extProgBatch[1]->isChecked());
  EXPECT_FALSE(page->extProgBatch[0]->isChecked()) << "switched off by the rescan";
  for (int i = 0; i < kSlots; ++i)
    EXPECT_FALSE(page->extProgPath[i]->text().startsWith("/nowhere")) << i;
  EXPECT_TRUE(d.page<KMO_PrefsPageExternalEditors>()->extProgPath[0]->text().isEmpty());
  EXPECT_FALSE(d.page<KMO_PrefsPageExternalEditors>()->extProgCustomSwitch[0]->isChecked());
  EXPECT_TRUE(d.page<KMO_PrefsPageExternalEditors>()->extProgCustomName[0]->text().isEmpty());
  EXPECT_FALSE(d.page<KMO_PrefsPageExternalEditors>()->extProgPath[4]->isHidden());
  EXPECT_EQ(d.page<KMO_PrefsPageExternalEditors>()->extProgPath[4]->text(), "/opt/tool/bin/tool");
  EXPECT_TRUE(d.page<KMO_PrefsPageExternalEditors>()->extProgBatch[4]->isChecked());
  // Slot 4 stays hidden although slot 5 now shows. A reveal concerns its own slot and does not
  // fill the gap before it, unlike an opening, which shows every slot up to the last filled one.
  EXPECT_TRUE(d.page<KMO_PrefsPageExternalEditors>()->extProgPath[3]->isHidden());
}

// The dialog's own opening hides the empty slots at the end each time it
// is opened, also those "Add slot" showed the time before.
TEST(ExternalEditorsPage, EveryOpeningOfTheDialogHidesTheEmptySlotsAgain) {
  KMO_Prefs_Dialog d(nullptr);
  for (int n = 1; n <= kSlots; ++n) d.prefs.strings[external_program_key(n)] = QString();
  d.prefs.strings[external_program_key(2)] = "/usr/bin/b";
  auto* page = d.page<KMO_PrefsPageExternalEditors>();
  // The first round leaves two extra slots shown, and the second checks that a new opening of the
  // same dialog hides them again.
  for (const int presses : {2, 0}) {
    SCOPED_TRACE(presses);
    QList<int> shownAtOpening;
    bool addSlotShown = false;
    // exec blocks until the dialog closes, so the look at the slots has to be queued beforehand
    // and runs inside the modal loop. Without the reject at its end exec would not return.
    QTimer::singleShot(0, &d, [&] {
      shownAtOpening = shownSlots(d);
      addSlotShown = !page->pbAddSlot->isHidden();
      for (int press = 0; press < presses; ++press) page->pbAddSlot->click();
      d.reject();
    });
    d.exec();
    EXPECT_EQ(shownAtOpening, QList<int>({1, 2, 3}));
    EXPECT_TRUE(addSlotShown);
    // The slots stay as they were when the dialog closed: five after the first round, three after
    // the second.
    EXPECT_EQ(shownSlots(d).size(), 3 + presses);
  }
}

// "Add slot" stays while the last slot is hidden: a rescan that reveals a
// slot before it keeps the button, one that reveals the last takes it away.
TEST(ExternalEditorsPage, ARescanRevealingTheLastSlotTakesAddSlotAway) {
  KMO_Prefs_Dialog d(nullptr);
  QMap<int, QString> programs;
  // Fills slots 1 to 7, which leaves 8, 9 and 10 hidden.
  for (int n = 1; n <= kSlots - 3; ++n) programs[n] = QStringLiteral("/usr/bin/p%1").arg(n);
  open(d, programs);
  auto* page = d.page<KMO_PrefsPageExternalEditors>();
  ASSERT_TRUE(page->extProgPath[kSlots - 2]->isHidden());
  ASSERT_FALSE(page->pbAddSlot->isHidden());
  // Each pair is the slot to reveal and whether the button should then be hidden: slot 9 keeps the
  // button, slot 10 takes it away. The order matters, since both rounds use the same dialog.
  for (const auto& step : {std::make_pair(kSlots - 1, false), std::make_pair(kSlots, true)}) {
    SCOPED_TRACE(step.first);
    page->rescanPrograms = [&step](KMO_Prefs&) {
      kmo_slot_change_t reveal;
      reveal.slot = step.first;
      reveal.program = QStringLiteral("/opt/found/bin/tool");
      reveal.reveal = true;
      return QList<kmo_slot_change_t>{reveal};
    };
    page->pbRescanApps->click();
    EXPECT_FALSE(page->extProgPath[step.first - 1]->isHidden());
    EXPECT_EQ(page->pbAddSlot->isHidden(), step.second);
  }
}

}  // namespace
