/*
 * Drives the colour management page through a whole preferences dialog: a test fills the dialog's
 * prefs, initControls loads them into the widgets, and controls2data writes the widgets back. The
 * tests check what the display profile box disables, which values survive defaults(), and where
 * the profile chooser starts. The chooser test replaces the openFile hook, which other tests
 * share, and drives its reply through a local variable.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "folders/file_dialogs.h"
#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_colour_management.h"
#include "vocab/pref_keys.h"

namespace {

TEST(ColourManagementPage, TheDisplayProfileBoxGreysOutTheProfilePath) {
  KMO_Prefs_Dialog d(nullptr);
  d.prefs.ints[pref_key::ColorManagement] = 0;
  d.prefs.ints[pref_key::CMDefaultProfile] = 1;
  d.prefs.strings[pref_key::CMManualProfilePath] = "/p/screen.icc";
  d.initControls();
  EXPECT_FALSE(d.page<KMO_PrefsPageColourManagement>()->gbColorManagement->isChecked());
  EXPECT_TRUE(d.page<KMO_PrefsPageColourManagement>()->gbColorManagement->isEnabled());
  EXPECT_FALSE(d.page<KMO_PrefsPageColourManagement>()->leCMProfilePath->isEnabled());
  EXPECT_FALSE(d.page<KMO_PrefsPageColourManagement>()->pbCMProfileBrowse->isEnabled());
  d.page<KMO_PrefsPageColourManagement>()->cbCMDefaultProfile->setChecked(false);
  // The group is still unchecked here, so the path controls follow the display profile box alone
  // and not the colour management switch.
  EXPECT_TRUE(d.page<KMO_PrefsPageColourManagement>()->pbCMProfileBrowse->isEnabled());
  EXPECT_EQ(d.page<KMO_PrefsPageColourManagement>()->leCMProfilePath->text(),
            QDir::toNativeSeparators("/p/screen.icc"));
  d.controls2data();
  EXPECT_EQ(d.prefs.ints.value(pref_key::ColorManagement), 0);
  EXPECT_EQ(d.prefs.ints.value(pref_key::CMDefaultProfile), 0);
  // The edit shows native separators, but the stored path keeps its forward slashes.
  EXPECT_EQ(d.prefs.strings.value(pref_key::CMManualProfilePath), "/p/screen.icc");
}

TEST(ColourManagementPage, RestoreDefaultsKeepsTheSwitchAndTheDisplayProfileChoice) {
  KMO_Prefs_Dialog d(nullptr);
  const std::pair<const char*, qint32> changed[] = {
      {"ColorManagement", 0},           {"CMDefaultProfile", 0},           {"RAWInternalProfile", 2},
      {"CMProfileForUntaggedJPEGS", 1}, {"CMWarnOnBadDisplayProfiles", 0}, {"CMWarnOnBadEmbeddedProfiles", 0},
      {"CMProfileForThumbnails", 4}};
  for (const auto& [key, value] : changed) d.prefs.ints[pref_key_t(key)] = value;
  d.prefs.strings[pref_key::CMManualProfilePath] = "/p/screen.icc";
  d.initControls();
  d.defaults();
  EXPECT_FALSE(d.page<KMO_PrefsPageColourManagement>()->gbColorManagement->isChecked());
  EXPECT_FALSE(d.page<KMO_PrefsPageColourManagement>()->cbCMDefaultProfile->isChecked());
  EXPECT_EQ(d.page<KMO_PrefsPageColourManagement>()->leCMProfilePath->text(),
            QDir::toNativeSeparators("/p/screen.icc"));
  d.controls2data();
  const KMO_Prefs defaults;
  for (const auto& [key, value] : changed) {
    // Only the switch and the display profile choice keep their changed value. RAWInternalProfile,
    // for one, must leave 2 and match a freshly built KMO_Prefs.
    const bool kept = QByteArray(key).startsWith("ColorManagement") || QByteArray(key) == "CMDefaultProfile";
    EXPECT_EQ(d.prefs.ints.value(key), kept ? value : defaults.ints.value(key)) << key;
  }
}

TEST(ColourManagementPage, TheChooserStartsInTheDataProfileFolderOrBesideTheProfile) {
  QTemporaryDir data;
  ASSERT_TRUE(QDir(data.path()).mkpath("color/icc"));
  const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", data.path().toUtf8());
  const QString profile = data.path() + "/mine.icc";
  QFile(profile).open(QIODevice::WriteOnly);

  QString startedIn, answer;
  QString filter;
  kmoFileDialogs().openFile = [&](QWidget*, const QString&, const QString& folder, const QString& f,
                                  QFileDialog::Options) {
    startedIn = folder;
    filter = f;
    // Captured by reference, so assigning answer changes what the next chooser returns. While it
    // is empty the chooser acts as cancelled.
    return answer;
  };
  KMO_Prefs_Dialog d(nullptr);
  d.initControls();
  // "abc" is no path to a profile, so the chooser falls back to color/icc under the data folder.
  d.page<KMO_PrefsPageColourManagement>()->leCMProfilePath->setText("abc");
  d.page<KMO_PrefsPageColourManagement>()->profileSelectorClicked();  // cancelled
  EXPECT_EQ(startedIn, data.path() + "/color/icc");
  EXPECT_EQ(filter, "Color profiles (*.icc *.icm)");
  EXPECT_EQ(d.page<KMO_PrefsPageColourManagement>()->leCMProfilePath->text(), "abc");

  answer = profile;
  d.page<KMO_PrefsPageColourManagement>()->profileSelectorClicked();
  EXPECT_EQ(d.page<KMO_PrefsPageColourManagement>()->leCMProfilePath->text(),
            QDir::toNativeSeparators(profile));
  // The field now holds the profile picked above, so this third opening starts in that file's own
  // folder.
  d.page<KMO_PrefsPageColourManagement>()->profileSelectorClicked();
  EXPECT_EQ(startedIn, data.path());
  // The hook refers to locals of this test and has to go before they do.
  kmoFileDialogs().openFile = nullptr;
  qputenv("XDG_DATA_HOME", dataHome);
}

}  // namespace
