#include "prefs/kmo_clean_recent_list_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

const QStringList KMO_CleanRecentListDialog::listNames = {};

KMO_CleanRecentListDialog::KMO_CleanRecentListDialog(QWidget* parent) : QDialog(parent) {
  layout = new QVBoxLayout(this);
  buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
}

KMO_CleanRecentListDialog::~KMO_CleanRecentListDialog() = default;

int KMO_CleanRecentListDialog::status() const { return 0; }

void KMO_CleanRecentListDialog::buttonClicked(QAbstractButton*) { reject(); }
