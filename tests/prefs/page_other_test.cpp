// The Other page: the debug-log enabling rules and the template path.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "folders/file_dialogs.h"
#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_other.h"
#include "vocab/pref_keys.h"

namespace {

// Preferences go into d.prefs first, and initControls then loads them into the widgets, so the
// enabling rules are seen both after loading and after a change. The second test adds
// controls2data, the way back from the widgets to d.prefs.
TEST(OtherPage, TheDebugLogFileControlsFollowTheLogChoices) {
  KMO_Prefs_Dialog d(nullptr);
  d.prefs.ints[pref_key::DebugLog] = 0;
  d.prefs.ints[pref_key::DebugLogUseFile] = 2;
  d.initControls();
  EXPECT_FALSE(d.page<KMO_PrefsPageOther>()->comboDebugLogFile->isEnabled());
  EXPECT_FALSE(d.page<KMO_PrefsPageOther>()->cbDebugLogSync->isEnabled());
  // The stored file choice stays visible while its combo is disabled.
  EXPECT_EQ(d.page<KMO_PrefsPageOther>()->comboDebugLogFile->currentIndex(), 2);

  // Setting the file choice to 0 first separates the two rules: log choice 1 enables the file
  // combo, but the sync box waits for a file choice such as 1.
  d.page<KMO_PrefsPageOther>()->comboDebugLogFile->setCurrentIndex(0);
  d.page<KMO_PrefsPageOther>()->comboDebugLog->setCurrentIndex(1);
  EXPECT_TRUE(d.page<KMO_PrefsPageOther>()->comboDebugLogFile->isEnabled());
  EXPECT_FALSE(d.page<KMO_PrefsPageOther>()->cbDebugLogSync->isEnabled());
  d.page<KMO_PrefsPageOther>()->comboDebugLogFile->setCurrentIndex(1);
  EXPECT_TRUE(d.page<KMO_PrefsPageOther>()->cbDebugLogSync->isEnabled());
}

TEST(OtherPage, TheTemplatePathIsChosenClearedAndStored) {
  KMO_Prefs_Dialog d(nullptr);
  d.prefs.ints[pref_key::WriteRPPS] = 1;  // the buttons work inside the ticked group
  d.prefs.strings[pref_key::RPPSTemplate] = "/home/user/base.rpps";
  d.initControls();
  QString answer;
  // The lambda holds answer by reference, so assigning to it later changes what the next click
  // receives; empty stands for a cancelled dialog.
  kmoFileDialogs().openFile = [&](QWidget*, const QString& caption, const QString&, const QString& filter,
                                  QFileDialog::Options) {
    EXPECT_EQ(caption, "Select RPPS template file");
    EXPECT_EQ(filter, "RPPS files (*.rpps);; All files (*.*)");
    return answer;
  };
  d.page<KMO_PrefsPageOther>()->pbRPPSBrowse->click();  // cancelled
  EXPECT_EQ(d.page<KMO_PrefsPageOther>()->leRPPSTemplate->text(), "/home/user/base.rpps");
  answer = "/home/user/other.rpps";
  d.page<KMO_PrefsPageOther>()->pbRPPSBrowse->click();
  EXPECT_EQ(d.page<KMO_PrefsPageOther>()->leRPPSTemplate->text(), "/home/user/other.rpps");
  kmoFileDialogs() = {};

  d.page<KMO_PrefsPageOther>()->pbRPPSClear->click();
  d.controls2data();
  // This check comes first because operator[] would insert a missing key with an empty value, and
  // the next line would then pass.
  EXPECT_TRUE(d.prefs.strings.contains(pref_key::RPPSTemplate));
  EXPECT_EQ(d.prefs.strings[pref_key::RPPSTemplate], "");
}

}  // namespace
