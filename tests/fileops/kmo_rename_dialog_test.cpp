#include "fileops/kmo_rename_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

TEST(RenameDialog, StoredOptionsAreRestored) {
  KMO_RenameDialog dialog(nullptr);
  EXPECT_TRUE(dialog.historyBox->isHidden());
  dialog.setupParams({"/Date/_/Name/", "trip_/Seq/"}, true, true, true, false, "trip_/Seq/");
  EXPECT_EQ(dialog.history(), (QStringList{"/Date/_/Name/", "trip_/Seq/"}));
  EXPECT_TRUE(dialog.historyCheck->isChecked());
  EXPECT_FALSE(dialog.historyBox->isHidden());
  EXPECT_TRUE(dialog.patternEdit->isHidden());
  EXPECT_TRUE(dialog.extendedCheck->isChecked());
  EXPECT_TRUE(dialog.useLastCheck->isChecked());
  EXPECT_FALSE(dialog.useLastSingleCheck->isChecked());
  EXPECT_EQ(dialog.lastUsedPattern, "trip_/Seq/");

  dialog.setupParams({}, false, false, false, false, QString());
  EXPECT_TRUE(dialog.history().isEmpty());
  EXPECT_TRUE(dialog.historyBox->isHidden());
  EXPECT_FALSE(dialog.patternEdit->isHidden());
}

}  // namespace
