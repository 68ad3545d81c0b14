// The Other page (section 24).
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

#include "prefs/kmo_prefs_dialog.h"

void KMO_Prefs_Dialog::Constructor_other() {
  QGridLayout* layout = pageLayouts.at(otherSection);
  QWidget* page = pages.at(otherSection);
  // The object names given to the two boxes are the same strings as their preference keys in the
  // binding list, so a renamed key has to be changed in both places.
  simpleFoldersBox = new QCheckBox(tr("Use reduced Folders panel functions"), page);
  simpleFoldersBox->setObjectName(QStringLiteral("SimpleFoldersHandling"));
  restartNote = new QLabel(tr("<i>This change will take effect after program restart</i>"), page);
  restartNote->setVisible(false);
  foldersAutoRefreshBox = new QCheckBox(tr("Refresh folders tree after file copy or move"), page);
  foldersAutoRefreshBox->setObjectName(QStringLiteral("FoldersAutoRefresh"));
  layout->addWidget(simpleFoldersBox, 7, 0, 1, 3);
  layout->addWidget(restartNote, 8, 0, 1, 3);
  layout->addWidget(foldersAutoRefreshBox, 9, 0, 1, 3);
  layout->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Expanding), 14, 4);
  connect(simpleFoldersBox, &QCheckBox::toggled, this, &KMO_Prefs_Dialog::SimpleFoldersHandlingMessageEnabler);
  // Loaded without their signals: the restart note changes only when the
  // user toggles the box.
  bind({kmo_bind::check(simpleFoldersBox, QStringLiteral("SimpleFoldersHandling")),
        kmo_bind::check(foldersAutoRefreshBox, QStringLiteral("FoldersAutoRefresh"))});
}

// Compares the box with its "startvalue" property. If that is true, unchecking the box shows the
// note and checking it again hides it. A property that was never set reads as false. The
// auto-refresh box is disabled while the reduced functions are on, but keeps its check mark.
void KMO_Prefs_Dialog::SimpleFoldersHandlingMessageEnabler() {
  const bool checked = simpleFoldersBox->isChecked();
  restartNote->setVisible(checked != simpleFoldersBox->property("startvalue").toBool());
  foldersAutoRefreshBox->setEnabled(!checked);
}
