// The Other page: the debug-log enabling rules and the template path.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "folders/file_dialogs.h"
#include "prefs/kmo_prefs_dialog.h"

namespace {

TEST(OtherPage, TheDebugLogFileControlsFollowTheLogChoices) {
  KMO_Prefs_Dialog d(nullptr);
  d.prefs.ints["DebugLog"] = 0;
  d.prefs.ints["DebugLogUseFile"] = 2;
  d.initControls();
  EXPECT_FALSE(d.comboDebugLogFile->isEnabled());
  EXPECT_FALSE(d.cbDebugLogSync->isEnabled());
  EXPECT_EQ(d.comboDebugLogFile->currentIndex(), 2);

  d.comboDebugLogFile->setCurrentIndex(0);
  d.comboDebugLog->setCurrentIndex(1);
  EXPECT_TRUE(d.comboDebugLogFile->isEnabled());
  EXPECT_FALSE(d.cbDebugLogSync->isEnabled());
  d.comboDebugLogFile->setCurrentIndex(1);
  EXPECT_TRUE(d.cbDebugLogSync->isEnabled());
}

TEST(OtherPage, TheTemplatePathIsChosenClearedAndStored) {
  KMO_Prefs_Dialog d(nullptr);
  d.prefs.ints["WriteRPPS"] = 1;  // the buttons work inside the ticked group
  d.prefs.strings["RPPSTemplate"] = "/home/user/base.rpps";
  d.initControls();
  QString answer;
  kmoFileDialogs().openFile = [&](QWidget*, const QString& caption, const QString&, const QString& filter,
                                  QFileDialog::Options) {
    EXPECT_EQ(caption, "Select RPPS template file");
    EXPECT_EQ(filter, "RPPS files (*.rpps);; All files (*.*)");
    return answer;
  };
  d.pbRPPSBrowse->click();  // cancelled
  EXPECT_EQ(d.leRPPSTemplate->text(), "/home/user/base.rpps");
  answer = "/home/user/other.rpps";
  d.pbRPPSBrowse->click();
  EXPECT_EQ(d.leRPPSTemplate->text(), "/home/user/other.rpps");
  kmoFileDialogs() = {};

  d.pbRPPSClear->click();
  d.controls2data();
  EXPECT_TRUE(d.prefs.strings.contains("RPPSTemplate"));
  EXPECT_EQ(d.prefs.strings["RPPSTemplate"], "");
}

}  // namespace
