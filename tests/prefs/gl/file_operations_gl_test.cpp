// The File operations section as the X server draws it, with the
// copy/move start-folder row and the global rejected folder shown, and its
// two neighbours. The screenshots go to KMO_SCREENSHOT_DIR (the working
// folder when unset).
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QSpinBox>

#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_file_handling.h"
#include "tests/support/render/gl_context_choice.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace gl_file_operations_gl_test {

namespace {

void settle(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(FileOperationsGL, TheSectionShowsTheRowsOfTheLoadedChoices) {
  KMO_Prefs_Dialog dialog(nullptr);
  dialog.prefs.ints[pref_key::UseGlobalTrashFolder] = 1;
  dialog.prefs.strings[pref_key::GlobalTrashFolderName] = "/photos/rejected";
  dialog.prefs.ints[pref_key::CopyMoveSelectorStart] = 4;
  dialog.prefs.strings[pref_key::CopyMoveFixedFolder] = "/photos/sorted";
  dialog.prefs.ints[pref_key::UseSelectedSubfolder] = 0;
  dialog.prefs.ints[pref_key::EnableQuickSubfolderOps] = 1;
  dialog.prefs.ints[pref_key::StartupOptionsV2] = 3;
  dialog.prefs.strings[pref_key::StartupFolder] = "/photos/start";
  dialog.initControls();
  dialog.changeDialogFontSize();
  dialog.sectionList->setCurrentRow(1);
  dialog.show();
  settle(200);

  EXPECT_TRUE(dialog.page<KMO_PrefsPageFileHandling>()->leGlobalTrashFolderName->isVisible());
  EXPECT_FALSE(dialog.page<KMO_PrefsPageFileHandling>()->leLocalTrashFolderName->isVisible());
  EXPECT_TRUE(dialog.page<KMO_PrefsPageFileHandling>()->leCopyMoveFixedFolder->isVisible());
  EXPECT_FALSE(dialog.page<KMO_PrefsPageFileHandling>()->leSelectedSubfolderName->isEnabled());
  EXPECT_TRUE(dialog.page<KMO_PrefsPageFileHandling>()->sbUndoDepth->isVisible());
  // The page's rows fit the dialog: the undo box is not cut off.
  const QRect undo(dialog.page<KMO_PrefsPageFileHandling>()->sbUndoDepth->mapTo(&dialog, QPoint(0, 0)),
                   dialog.page<KMO_PrefsPageFileHandling>()->sbUndoDepth->size());
  EXPECT_TRUE(dialog.rect().contains(undo));

  const QString dir = qEnvironmentVariableIsSet("KMO_SCREENSHOT_DIR") ? qEnvironmentVariable("KMO_SCREENSHOT_DIR")
                                                                      : QDir::currentPath();
  for (const auto& [section, name] : {std::pair<int, const char*>{1, "prefs-file-operations"},
                                      {0, "prefs-file-handling"},
                                      {2, "prefs-removable-media"}}) {
    dialog.sectionList->setCurrentRow(section);
    settle(100);
    const QString path = dir + "/" + name + "-" + QString::number(kmo::test::glCompatibilityMode()) + ".png";
    EXPECT_TRUE(dialog.grab().save(path)) << path.toStdString();
  }
}

}  // namespace
}  // namespace gl_file_operations_gl_test
