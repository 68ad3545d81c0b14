// The main window's preference commands of the menus: clearing the recent
// lists and opening the external-program settings.
#include <QComboBox>

#include "mainwindow/kmo_mainwindow.h"
#include "fileops/kmo_rename_dialog.h"
#include "folders/folders_controller.h"
#include "prefs/kmo_clean_recent_list_dialog.h"
#include "prefs/kmo_prefs_dialog.h"

// Only lists whose bit is set in the accepted dialog's status are meant to be touched; the lambda
// handles one bit per call.
void KMO_MainWindow::runCleanRecentLists() {
  KMO_CleanRecentListDialog dialog(this);
  dialog.setStyleSheet(style.dialogStyle);
  // Any other way of closing the dialog leaves every list as it was.
  if (dialog.exec() != QDialog::Accepted) return;
  kmo_clean_recent_lists(dialog.status(), [this](int bit) {
    switch (bit) {
      case KMO_CleanRecentListDialog::RecentFiles:
        recentFiles.clear();
        updateRecentFileActions();
        break;
      case KMO_CleanRecentListDialog::RecentFolders:
        recentFolders.clear();
        updateRecentFolderActions();
        break;
      case KMO_CleanRecentListDialog::CopyDestinations:
        // The two destination lists are not emptied here: the folders controller loads them again.
        foldersController_->loadRecentCopyToFolders();
        break;
      case KMO_CleanRecentListDialog::MoveDestinations:
        foldersController_->loadRecentMoveToFolders();
        break;
      case KMO_CleanRecentListDialog::RenameHistory:
        // The rename dialog may not exist yet, and then there is no history box to empty.
        if (renameDialog) renameDialog->historyBox->clear();
        break;
      default:
        break;
    }
  });
}

void KMO_MainWindow::showPreferencesEP() { showPreferencesSection(KMO_Prefs_Dialog::externalEditorsSection); }
