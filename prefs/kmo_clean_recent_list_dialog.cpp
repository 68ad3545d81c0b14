/*
 * Turns a choice of check boxes into a bit mask and empties the matching lists in the settings
 * store. The dialog clears nothing itself: status() yields the mask that kmo_clean_recent_lists
 * takes.
 */
#include "prefs/kmo_clean_recent_list_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVariant>
#include <QVBoxLayout>

#include "vocab/kmo_settings.h"

// Positions matter: the ListBit values and the key table in kmo_clean_recent_lists follow the same
// order. A name inserted in the middle would make the later boxes clear the wrong lists.
const QStringList KMO_CleanRecentListDialog::listNames = {
    QStringLiteral("Recently opened files"), QStringLiteral("Recently visited folders"),
    QStringLiteral("Copy destinations"), QStringLiteral("Move destinations"), QStringLiteral("Rename history")};

KMO_CleanRecentListDialog::KMO_CleanRecentListDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Clean recently used files/folders lists"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("Select \"recently used\" lists to clean and press OK"), this), 100);
  for (int k = 0; k < listNames.size(); ++k) {
    auto* box = new QCheckBox(tr(qPrintable(listNames.at(k))), this);
    // The bit travels with the box, so status() needs no index. The fourth box, k = 3, carries 8.
    box->setProperty("cbid", 1 << k);
    layout->addWidget(box);
    checkBoxes << box;
  }
  buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttonBox);
  connect(buttonBox, &QDialogButtonBox::clicked, this, &KMO_CleanRecentListDialog::buttonClicked);
}

KMO_CleanRecentListDialog::~KMO_CleanRecentListDialog() = default;

int KMO_CleanRecentListDialog::status() const {
  int bits = 0;
  for (const QCheckBox* box : checkBoxes)
    if (box->isChecked()) bits |= box->property("cbid").toInt();
  return bits;
}

void KMO_CleanRecentListDialog::buttonClicked(QAbstractButton* button) {
  // A null button or one without the accept role counts as cancelling.
  if (button && buttonBox->buttonRole(button) == QDialogButtonBox::AcceptRole)
    accept();
  else
    reject();
}

void kmo_clean_recent_lists(int chosen, const std::function<void(int bit)>& clearRunning) {
  if (chosen == 0) return;
  static const char* const keys[] = {"recentFileList", "recentFolderList", "recentCopyFolders", "recentMoveFolders",
                                     "RenameHistoryList"};
  KMO_Settings top;
  for (int k = 0; k < 5; ++k) {
    const int bit = 1 << k;
    // A mask of 5 empties recentFileList (1) and recentCopyFolders (4); bits above 16 have no key
    // and are ignored.
    if (!(chosen & bit)) continue;
    top.setValue(QLatin1String(keys[k]), QStringList());
    // Synced before the callback, so the stored list is written out when the running program is
    // told.
    top.sync();
    clearRunning(bit);
  }
}
