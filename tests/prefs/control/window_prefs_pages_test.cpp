// The main window answers the preference pages: the drive type of a folder
// chosen for per-volume settings, the mounted volumes of the per-volume
// table, and the rescan for known programs, whose list opens over the
// preferences dialog.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTimeLine>

#include "fileops/control/fileops_controller.h"
#include "fileops/control/window_external_programs.h"
#include "fileops/kmo_external_progs_dialog.h"
#include "folders/base/kmo_driveinfo.h"
#include "folders/base/kmo_prefix_list.h"
#include "folders/control/folders_controller.h"
#include "folders/folders_data.h"
#include "folders/kmo_filesystemtree.h"
#include "mainwindow/kmo_mainwindow.h"
#include "prefs/base/kmo_prefs_applier_port.h"
#include "prefs/control/prefs_controller.h"
#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_external_editors.h"
#include "prefs/pages/page_performance.h"
#include "tests/support/fileops/scripted_program_boxes.h"
#include "tests/support/folders/fake_volumes.h"

namespace {

TEST(MainWindowPrefsPages, TheWindowAnswersTheVolumeTypeAndTheProgramRescan) {
  KMO_MainWindow window;
  KMO_Prefs_Dialog* dialog = window.prefsController()->dialog();
  ASSERT_TRUE(dialog && dialog->page<KMO_PrefsPagePerformance>()->volumeTypeOf &&
              dialog->page<KMO_PrefsPageExternalEditors>()->rescanPrograms);
  EXPECT_EQ(dialog->page<KMO_PrefsPagePerformance>()->volumeTypeOf(QStringLiteral("smb://server/photos")),
            int(KMO_DriveNetwork));

  int runs = 0;
  QWidget* parent = nullptr;
  kmo::test::ScriptedProgramBoxes boxes(window.fileOpsController()->programs());
  boxes.dialog = [&](KMO_ExternalProgsDialog& shown) {
    ++runs;
    parent = shown.parentWidget();
    return 0;  // cancelled: nothing changes
  };
  dialog->prefs = window.prefs();
  dialog->initControls();
  const QString before = dialog->page<KMO_PrefsPageExternalEditors>()->extProgPath[0]->text();
  dialog->page<KMO_PrefsPageExternalEditors>()->pbRescanApps->click();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(parent, dialog);
  EXPECT_EQ(dialog->page<KMO_PrefsPageExternalEditors>()->extProgPath[0]->text(), before);
}

// The volumes as "path=type" texts, in the order given.
QStringList volumeTexts(const QList<KMO_InstalledVolumeInfo>& volumes) {
  QStringList texts;
  for (const KMO_InstalledVolumeInfo& v : volumes) texts << QStringLiteral("%1=%2").arg(v.path).arg(int(v.type));
  return texts;
}

// The table follows the folder tree's volumes: every mounted volume in
// mount-table order, "/" among them, a card as removable once it arrived
// and gone again once it left; the preferences applier gets the same list.
TEST(MainWindowPrefsPages, TheVolumeTableListsTheMountedVolumesWithTheirDriveKinds) {
  FakeVolumes fake;
  fake.addDisk("sdb", true, {"sdb1"});
  ScopedVolumeSystem system{std::make_shared<QuietLinuxVolumes>(fake.places())};
  KMO_MainWindow window;
  ASSERT_TRUE(window.root().foldersData && window.root().foldersData->tree);
  KMO_FileSystemTree& tree = *window.root().foldersData->tree;
  tree.driveMonitor().timeLine()->stop();
  window.foldersController()->foldersOpened();
  KMO_PrefsApplierPort& port = window.prefsController()->applierPort();
  const QString card = QStringLiteral("/media/kmo/CARD");

  EXPECT_EQ(volumeTexts(window.foldersController()->volumes().systemVolumes()), QStringList{"/=1"});

  fake.addMount(FakeVolumes::mount(card, "vfat", "/dev/sdb1"));
  tree.driveMonitor().checkDrives();
  EXPECT_EQ(volumeTexts(window.foldersController()->volumes().systemVolumes()),
            (QStringList{"/=1", card + "=2"}));
  EXPECT_EQ(volumeTexts(port.systemVolumes()),
            volumeTexts(window.foldersController()->volumes().systemVolumes()));

  fake.setMounts(fake.mounts().mid(0, 1));
  tree.driveMonitor().checkDrives();
  EXPECT_EQ(volumeTexts(window.foldersController()->volumes().systemVolumes()), QStringList{"/=1"});
}

}  // namespace
