#include "prefs/kmo_prefs_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>
#include <gtest/gtest.h>

namespace {

TEST(PrefsDialog, SectionsAndPagesAreIndexedAlike) {
  KMO_Prefs_Dialog dialog(nullptr);
  EXPECT_EQ(dialog.windowTitle(), "Kelmora Preferences");
  ASSERT_EQ(dialog.sectionList->count(), 25);
  EXPECT_EQ(dialog.pageStack->count(), 25);
  EXPECT_EQ(dialog.sectionList->item(24)->text(), "Other");
  EXPECT_EQ(dialog.sectionList->item(1)->text(), QString::fromUtf8("\u2514\u25B6 File operations"));
  dialog.sectionList->setCurrentRow(19);
  EXPECT_EQ(dialog.pageStack->currentIndex(), 19);
  EXPECT_GE(dialog.metaObject()->indexOfSignal("interfaceChanged(QList<int>)"), 0);
}

TEST(PrefsDialog, TheReducedFoldersBoxTellsAChangeAgainstItsStartValue) {
  KMO_Prefs_Dialog dialog(nullptr);
  auto* box = dialog.findChild<QCheckBox*>("SimpleFoldersHandling");
  ASSERT_EQ(box, dialog.simpleFoldersBox);
  box->setProperty("startvalue", true);
  box->setChecked(true);
  EXPECT_TRUE(dialog.restartNote->isHidden());
  EXPECT_FALSE(dialog.foldersAutoRefreshBox->isEnabled());
  box->setChecked(false);
  EXPECT_FALSE(dialog.restartNote->isHidden());
  EXPECT_TRUE(dialog.foldersAutoRefreshBox->isEnabled());
}

TEST(PrefsDialog, GraphicsCapabilitiesAreKept) {
  KMO_Prefs_Dialog dialog(nullptr);
  EXPECT_EQ(dialog.graphicsCaps(), 0);
  EXPECT_TRUE(dialog.sharpeningSupported());
  dialog.setGraphicsCaps(0x1E, false, "4.5 Mesa llvmpipe");
  EXPECT_EQ(dialog.graphicsCaps(), 0x1E);
  EXPECT_FALSE(dialog.sharpeningSupported());
  EXPECT_EQ(dialog.rendererName(), "4.5 Mesa llvmpipe");
}

}  // namespace
