// The External Editors page (section 20): ten slots for the programs the
// user hands files to, each with its path, batch support and an optional
// custom name for its menu entry. Empty slots at the end are hidden at each
// opening; "Add slot" reveals them one at a time.
#include <QCheckBox>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <algorithm>

#include "fileops/base/external_program_rows.h"
#include "folders/file_dialogs.h"
#include "prefs/base/performance_rules.h"
#include "prefs/pages/page_external_editors.h"

#include "prefs/kmo_prefs_dialog.h"
#include "vocab/external_program_keys.h"
#include "vocab/pref_keys.h"

namespace {

// The slot (0-based) a control stands for, from its "index" property.
int slotOf(const QObject* control) {
  // A null control or one without the property counts as slot 0. The clamp keeps the result a
  // valid index into the control arrays: 12 becomes 9.
  return std::clamp(control ? control->property("index").toInt() : 0, 0,
                    KMO_PrefsPageExternalEditors::programSlots - 1);
}

}  // namespace

void KMO_PrefsPageExternalEditors::build() {
  QWidget* page = dialog.pages.at(KMO_Prefs_Dialog::externalEditorsSection);
  QGridLayout* grid = dialog.pageLayouts.at(KMO_Prefs_Dialog::externalEditorsSection);
  grid->addWidget(new QLabel(tr("Use browse buttons [...] to add external programs"), page), 0, 0, 1, 5);

  QVector<KMO_PrefBinding> rows;
  // The arrays count from 0, the preference keys from 1. Each slot takes grid rows 2n and 2n + 1,
  // so the ten slots fill rows 2 to 21 and the buttons below can start at row 22. Another slot
  // would run into them unless those row numbers move too.
  for (int i = 0; i < programSlots; ++i) {
    const int n = i + 1;
    extProgPath[i] = new QLineEdit(page);
    extProgBrowse[i] = new QPushButton(QStringLiteral("..."), page);
    extProgBrowse[i]->setProperty("index", i);
    extProgBrowse[i]->setProperty("smallbutton", true);
    extProgBatch[i] = new QCheckBox(tr("Supports batch processing"), page);
    extProgBatch[i]->setStyleSheet(QStringLiteral("margin-left: 1em;"));
    extProgCustomSwitch[i] = new QCheckBox(page);
    extProgCustomSwitch[i]->setProperty("index", i);
    extProgCustomLabel[i] = new QLabel(tr("Set custom name"), page);
    extProgCustomName[i] = new QLineEdit(page);
    extProgCustomName[i]->hide();

    grid->addWidget(extProgPath[i], 2 * n, 0, 1, 4);
    grid->addWidget(extProgBrowse[i], 2 * n, 4);
    grid->addWidget(extProgBatch[i], 2 * n + 1, 0);
    grid->addWidget(extProgCustomSwitch[i], 2 * n + 1, 1, Qt::AlignRight);
    grid->addWidget(extProgCustomLabel[i], 2 * n + 1, 2);
    // Starts in the same column as the "Set custom name" label. The two take turns there, and
    // showProgramCustomName decides which one is seen.
    grid->addWidget(extProgCustomName[i], 2 * n + 1, 2, 1, 2);

    connect(extProgBrowse[i], &QPushButton::clicked, this,
            &KMO_PrefsPageExternalEditors::programSelectionClicked);
    connect(extProgCustomSwitch[i], &QCheckBox::toggled, this,
            &KMO_PrefsPageExternalEditors::enableProgramCustomNameClicked);

    // The switch and the name are loaded only for a slot that holds a
    // program; the name is saved only while its switch is on.
    QLineEdit* pathEdit = extProgPath[i];
    // The lambdas below capture these pointers by value because the bindings hold them after this
    // pass of the loop has ended.
    QCheckBox* customSwitch = extProgCustomSwitch[i];
    const auto hasProgram = [pathEdit] { return !pathEdit->text().isEmpty(); };
    using namespace kmo_bind;
    // The rows stand in order of dependence. hasProgram reads the path edit, so the path comes
    // first, and the closing call reads both the path and the switch to choose between label and
    // name.
    rows << path(extProgPath[i], external_program_key(n)).kept()
         << check(extProgBatch[i], external_program_batch_support_key(n)).live().kept()
         << check(customSwitch, external_program_custom_label_enabled_key(n))
                .live()
                .kept()
                .loadOnlyWhen(hasProgram)
         << text(extProgCustomName[i], external_program_custom_label_string_key(n))
                .kept()
                .loadOnlyWhen(hasProgram)
                .onlyWhen([customSwitch] { return customSwitch->isChecked(); })
         << call([this, i, hasProgram] {
              if (hasProgram()) showProgramCustomName(i);
            });
  }

  pbAddSlot = new QPushButton(tr("Add slot"), page);
  pbRescanApps = new QPushButton(tr("Rescan for known apps"), page);
  cbExtProgCheckStart = new QCheckBox(tr("Check external programs presence on startup"), page);
  grid->addWidget(pbAddSlot, 22, 0);
  grid->addWidget(pbRescanApps, 22, 1, 1, 3);
  grid->addItem(new QSpacerItem(1, 1, QSizePolicy::Minimum, QSizePolicy::Expanding), 23, 0);
  grid->addWidget(cbExtProgCheckStart, 24, 0, 1, 2);
  connect(pbAddSlot, &QPushButton::clicked, this, &KMO_PrefsPageExternalEditors::addExternalProgLine);
  connect(pbRescanApps, &QPushButton::clicked, this, &KMO_PrefsPageExternalEditors::RescanAppsPressed);

  rows.prepend(kmo_bind::check(cbExtProgCheckStart, pref_key::ExtProgCheckStart));
  dialog.bind(rows);
}

// The path edit marks whether the slot is open. isHidden() reports the widget's own flag, so it
// also answers correctly while the dialog or this page is not on screen, when isVisible() would be
// false for every slot.
void KMO_PrefsPageExternalEditors::showProgramCustomName(int i) {
  // A hidden slot shows neither; "Add slot" brings them back.
  const bool shown = !extProgPath[i]->isHidden();
  const bool custom = extProgCustomSwitch[i]->isChecked();
  extProgCustomName[i]->setVisible(shown && custom);
  extProgCustomLabel[i]->setVisible(shown && !custom);
}

void KMO_PrefsPageExternalEditors::setProgramSlotHidden(int i, bool hidden) {
  for (QWidget* w : std::initializer_list<QWidget*>{extProgPath[i], extProgBrowse[i], extProgBatch[i],
                                                    extProgCustomSwitch[i]})
    w->setHidden(hidden);
  if (hidden) {
    extProgCustomLabel[i]->hide();
    extProgCustomName[i]->hide();
  } else {
    // Must follow the loop above: showProgramCustomName reads the path edit's hidden flag and
    // would otherwise keep the label and the name hidden.
    showProgramCustomName(i);
  }
}

// Relies on sender(), so it has to run from a switch's signal. Called directly, it would refresh
// slot 0.
void KMO_PrefsPageExternalEditors::enableProgramCustomNameClicked() {
  showProgramCustomName(slotOf(sender()));
}

// Takes the paths and hidden flags of all slots first and lets slotsHiddenAtOpening decide on that
// snapshot. It only hides: a slot that is already hidden stays so, even if it holds a path.
void KMO_PrefsPageExternalEditors::enableEmptyLines() {
  QStringList paths;
  std::array<bool, programSlots> hidden{};
  for (int i = 0; i < programSlots; ++i) {
    paths << extProgPath[i]->text();
    hidden[size_t(i)] = extProgPath[i]->isHidden();
  }
  const auto toHide = performance_rules::slotsHiddenAtOpening(paths, hidden);
  for (int i = 0; i < programSlots; ++i)
    if (toHide[size_t(i)] && !hidden[size_t(i)]) setProgramSlotHidden(i, true);
}

void KMO_PrefsPageExternalEditors::updateAddSlotButton() {
  pbAddSlot->setVisible(extProgPath[programSlots - 1]->isHidden());
}

// Opens one slot for each click. A negative result means that no slot is hidden, and then only the
// button goes away.
void KMO_PrefsPageExternalEditors::addExternalProgLine() {
  std::array<bool, programSlots> hidden{};
  for (int i = 0; i < programSlots; ++i) hidden[size_t(i)] = extProgPath[i]->isHidden();
  const int slot = performance_rules::firstHiddenSlot(hidden);
  if (slot < 0) {
    pbAddSlot->hide();
    return;
  }
  setProgramSlotHidden(slot, false);
  updateAddSlotButton();
}

// Cancelling leaves the slot as it was. isFile() is tested as well because folders normally carry
// the executable permission too. QFileInfo follows symbolic links, so a link to an executable file
// is accepted.
void KMO_PrefsPageExternalEditors::programSelectionClicked() {
  const int slot = slotOf(sender());
  const QString chosen = chooseOpenFile(&dialog, tr("Select File"), QStringLiteral("/usr/bin"),
                                        tr("Programs (*)"), QFileDialog::ReadOnly);
  if (!chosen.isEmpty()) {
    const QFileInfo program(chosen);
    if (program.isFile() && program.isExecutable())
      extProgPath[slot]->setText(QDir::toNativeSeparators(chosen));
    else
      qWarning() << "Not a program, slot left unchanged:" << chosen;
  }
  updateAddSlotButton();
}

void KMO_PrefsPageExternalEditors::RescanAppsPressed() {
  // The rescan reads the slots from the copy: the controls go there first.
  for (int i = 0; i < programSlots; ++i) {
    const int n = i + 1;
    // The edit shows native separators while the copy holds forward slashes, so the text is
    // converted back here.
    dialog.prefs.strings[external_program_key(n)] = QDir::fromNativeSeparators(extProgPath[i]->text());
    dialog.prefs.setInt(external_program_batch_support_key(n), extProgBatch[i]->isChecked() ? 1 : 0);
    dialog.prefs.setInt(external_program_custom_label_enabled_key(n),
                        extProgCustomSwitch[i]->isChecked() ? 1 : 0);
    // As with the bound row, a name is written only while its switch is on. Otherwise the copy
    // keeps the name it had.
    if (extProgCustomSwitch[i]->isChecked())
      dialog.prefs.strings[external_program_custom_label_string_key(n)] = extProgCustomName[i]->text();
  }
  // The test is needed because calling an empty std::function throws. Without a rescan function
  // the copy has still been updated from the controls.
  if (rescanPrograms) applyProgramSlotChanges(rescanPrograms(dialog.prefs));
}

// Slot numbers in the changes start at 1, and those outside 1 to 10 are skipped. The path is
// replaced for each remaining change, so a change that concerns only batch support must still
// carry the slot's path.
void KMO_PrefsPageExternalEditors::applyProgramSlotChanges(const QList<kmo_slot_change_t>& changes) {
  for (const kmo_slot_change_t& c : changes) {
    if (c.slot < 1 || c.slot > programSlots) continue;
    const int i = c.slot - 1;
    extProgPath[i]->setText(QDir::toNativeSeparators(c.program));
    // Three states: negative leaves the box alone, 0 clears it and a positive value checks it.
    if (c.batchSupport >= 0) extProgBatch[i]->setChecked(c.batchSupport > 0);
    if (c.clearLabel) {
      extProgCustomName[i]->clear();
      extProgCustomSwitch[i]->setChecked(false);
    }
    // Comes last, so that the slot opens with its final switch state and shows the matching label
    // or name.
    if (c.reveal) setProgramSlotHidden(i, false);
  }
  updateAddSlotButton();
}
