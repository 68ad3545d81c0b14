// The main window answers the preference pages: the drive type of a folder
// chosen for per-volume settings, and the rescan for known programs, whose
// list opens over the preferences dialog.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "app/kmo_mainwindow.h"
#include "fileops/kmo_external_progs_dialog.h"
#include "fileops/window_external_programs.h"
#include "prefs/kmo_prefs_dialog.h"

namespace {

TEST(MainWindowPrefsPages, TheWindowAnswersTheVolumeTypeAndTheProgramRescan) {
  KMO_MainWindow window;
  KMO_Prefs_Dialog* dialog = window.prefsDialog;
  ASSERT_TRUE(dialog && dialog->volumeTypeOf && dialog->rescanPrograms);
  EXPECT_EQ(dialog->volumeTypeOf(QStringLiteral("smb://server/photos")), int(KMO_DriveNetwork));

  int runs = 0;
  QWidget* parent = nullptr;
  window.externalProgramParts()->runDialog = [&](KMO_ExternalProgsDialog& shown) {
    ++runs;
    parent = shown.parentWidget();
    return 0;  // cancelled: nothing changes
  };
  dialog->prefs = window.prefs;
  dialog->initControls();
  const QString before = dialog->extProgPath[0]->text();
  dialog->pbRescanApps->click();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(parent, dialog);
  EXPECT_EQ(dialog->extProgPath[0]->text(), before);
}

}  // namespace
