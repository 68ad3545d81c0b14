// The Other page (section 24): processing-settings sidecars, the update
// check interval, the debug log, two start-up checks, the reduced folder
// panel, refreshing the folder tree after copies and moves, and recognising
// image files by their content.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "folders/file_dialogs.h"
#include "prefs/base/performance_rules.h"
#include "prefs/pages/page_other.h"

#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_controls.h"
#include "vocab/pref_keys.h"

// Creates the controls of one dialog page, lays them out in a grid, wires the slots and finally
// hands the dialog a list of rows tying each input control to a preference key. The slots keep
// dependent controls in step: the two debug-log combos decide which log controls can be edited,
// and the reduced-folders box drives the restart note and the auto-refresh box. Control pointers
// are null until build() has run, so the slots must not be called before it.
void KMO_PrefsPageOther::build() {
  QGridLayout* layout = dialog.pageLayouts.at(KMO_Prefs_Dialog::otherSection);
  QWidget* page = dialog.pages.at(KMO_Prefs_Dialog::otherSection);

  gbWriteRPPS = new QGroupBox(tr("Write RPPS files (RawPhotoProcessor)"), page);
  // A checkable group box disables its children while it is unticked, so the RPPS controls need no
  // enabling slot of their own.
  gbWriteRPPS->setCheckable(true);
  auto* g = new QGridLayout(gbWriteRPPS);
  cbForceRPPS = new QCheckBox(tr("Force RPPS files creation"), gbWriteRPPS);
  cbRPPSG2Suppress = new QCheckBox(tr("Never write Green2 white balance for RGB files"), gbWriteRPPS);
  leRPPSTemplate = new QLineEdit(gbWriteRPPS);
  pbRPPSBrowse = new QPushButton(QStringLiteral("..."), gbWriteRPPS);
  pbRPPSClear = new QPushButton(QStringLiteral("[x]"), gbWriteRPPS);
  for (QPushButton* b : {pbRPPSBrowse, pbRPPSClear}) b->setProperty("smallbutton", true);
  g->addWidget(cbForceRPPS, 0, 0, 1, 8);
  g->addWidget(cbRPPSG2Suppress, 1, 0, 1, 8);
  g->addWidget(new QLabel(tr("RPPS Template:"), gbWriteRPPS), 2, 0);
  g->addWidget(leRPPSTemplate, 2, 1, 1, 5);
  g->addWidget(pbRPPSBrowse, 2, 6);
  g->addWidget(pbRPPSClear, 2, 7);

  comboUpdatesCheck = prefsCombo(page, {tr("On program start"), tr("1 day"), tr("3 days"), tr("7 days"),
                                        tr("15 days"), tr("30 days"), tr("Never")});
  comboDebugLog = prefsCombo(page, {tr("None"), tr("All"), tr("Errors only")});
  comboDebugLogFile = prefsCombo(page, {tr("No"), tr("Yes, remove on quit"), tr("Yes, keep forever")});
  cbDebugLogSync = new QCheckBox(tr("Flush log to file immediately"), page);
  cbGlobalFoldersCheck = new QCheckBox(tr("Check global folders presence on startup"), page);
  simpleFoldersBox = new QCheckBox(tr("Use reduced Folders panel functions"), page);
  simpleFoldersBox->setObjectName(QStringLiteral("SimpleFoldersHandling"));
  restartNote = new QLabel(tr("<i>This change will take effect after program restart</i>"), page);
  restartNote->setVisible(false);
  foldersAutoRefreshBox = new QCheckBox(tr("Refresh folders tree after file copy or move"), page);
  foldersAutoRefreshBox->setObjectName(QStringLiteral("FoldersAutoRefresh"));
  cbAnalyzeContent = new QCheckBox(tr("Determine the file type by its content"), page);

  layout->addWidget(gbWriteRPPS, 0, 0, 1, 4);
  layout->addWidget(new QLabel(tr("Updates check frequency"), page), 1, 0);
  layout->addWidget(comboUpdatesCheck, 1, 1);
  layout->addWidget(new QLabel(tr("Debug log messages"), page), 3, 0);
  layout->addWidget(comboDebugLog, 3, 1);
  layout->addWidget(new QLabel(tr("Save Debug log to file"), page), 4, 0);
  layout->addWidget(comboDebugLogFile, 4, 1);
  layout->addWidget(cbDebugLogSync, 5, 1);
  layout->addWidget(cbGlobalFoldersCheck, 6, 0, 1, 3);
  layout->addWidget(simpleFoldersBox, 7, 0, 1, 3);
  layout->addWidget(restartNote, 8, 0, 1, 3);
  layout->addWidget(foldersAutoRefreshBox, 9, 0, 1, 3);
  layout->addWidget(cbAnalyzeContent, 10, 0, 1, 2);
  // Row 14 and column 4 lie beyond the cells used above, so this expanding item takes the spare
  // space and keeps the controls at the top left.
  layout->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Expanding), 14, 4);

  connect(pbRPPSBrowse, &QPushButton::pressed, this, &KMO_PrefsPageOther::RPPSTemplateSelectorPressed);
  connect(pbRPPSClear, &QPushButton::pressed, this, &KMO_PrefsPageOther::RPPSTemplateClearPressed);
  // Both combos lead to the same slot because the enabled states depend on the two indexes
  // together.
  for (QComboBox* c : {comboDebugLog, comboDebugLogFile})
    connect(c, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &KMO_PrefsPageOther::DebugLogEnabled);
  connect(simpleFoldersBox, &QCheckBox::toggled, this,
          &KMO_PrefsPageOther::SimpleFoldersHandlingMessageEnabler);

  using namespace kmo_bind;
  // The call row stands after both debug-log combos so that DebugLogEnabled reads their loaded
  // indexes. It is needed even with live signals, since a combo emits nothing when the loaded
  // index equals the one it already shows.
  dialog.bind({
      check(gbWriteRPPS, pref_key::WriteRPPS),
      check(cbForceRPPS, pref_key::ForceRPPSCreate),
      check(cbRPPSG2Suppress, pref_key::RPPSG2Suppress),
      path(leRPPSTemplate, pref_key::RPPSTemplate).kept(),
      combo(comboDebugLog, pref_key::DebugLog),
      combo(comboDebugLogFile, pref_key::DebugLogUseFile),
      call([this] { DebugLogEnabled(); }),
      check(cbDebugLogSync, pref_key::DebugLogFileSyncWrite),
      check(cbGlobalFoldersCheck, pref_key::GlobalFoldersCheckStart),
      // Loaded without their signals: the restart note changes only when the
      // user toggles the box.
      check(simpleFoldersBox, pref_key::SimpleFoldersHandling),
      check(foldersAutoRefreshBox, pref_key::FoldersAutoRefresh),
      check(cbAnalyzeContent, pref_key::analyzeRGBFileContent),
      combo(comboUpdatesCheck, pref_key::UpdatesCheckFrequency),
  });
}

void KMO_PrefsPageOther::SimpleFoldersHandlingMessageEnabler() {
  const bool checked = simpleFoldersBox->isChecked();
  // With a start value of true, unticking the box shows the note and ticking it again hides it, as
  // nothing differs any more. If the property was never set, it reads as false.
  restartNote->setVisible(checked != simpleFoldersBox->property("startvalue").toBool());
  // Disabling leaves the tick of the auto-refresh box alone, so the user's choice is back when the
  // reduced panel is switched off.
  foldersAutoRefreshBox->setEnabled(!checked);
}

// Recomputes both enabled states from the current indexes instead of toggling them, so it can run
// any number of times and in any order of edits. Disabled controls keep their values.
void KMO_PrefsPageOther::DebugLogEnabled() {
  const performance_rules::debug_log_enables_t on =
      performance_rules::debugLogEnables(comboDebugLog->currentIndex(), comboDebugLogFile->currentIndex());
  comboDebugLogFile->setEnabled(on.fileMode);
  cbDebugLogSync->setEnabled(on.flush);
}

void KMO_PrefsPageOther::RPPSTemplateSelectorPressed() {
  // Browsing starts in the working directory of the process, not in the folder of the template
  // already entered.
  const QString chosen = chooseOpenFile(&dialog, tr("Select RPPS template file"), QDir::currentPath(),
                                        tr("RPPS files (*.rpps);; All files (*.*)"),
                                        QFileDialog::DontUseNativeDialog | QFileDialog::ReadOnly);
  // An empty result leaves the present template in place. Otherwise the path is shown with the
  // platform's separators, so on Windows C:/raw/a.rpps appears as C:\raw\a.rpps.
  if (!chosen.isEmpty()) leRPPSTemplate->setText(QDir::toNativeSeparators(chosen));
}

// Browsing ignores an empty result, so a button needs this separate slot to remove the template.
void KMO_PrefsPageOther::RPPSTemplateClearPressed() {
  leRPPSTemplate->clear();
}
