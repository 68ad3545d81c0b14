// The Color Management page (section 18): the switch, the display profile
// or a profile file, and the colour spaces of raw processing, untagged files
// and thumbnails.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QStandardPaths>

#include "folders/file_dialogs.h"
#include "prefs/base/colour_profile_folder.h"
#include "prefs/pages/page_colour_management.h"

#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_controls.h"
#include "vocab/pref_keys.h"

namespace {
// Index into the dialog's pages and layouts; it must match the position of this page in the
// section list.
constexpr int colourManagementSection = 18;
}

void KMO_PrefsPageColourManagement::build() {
  QWidget* page = dialog.pages.at(colourManagementSection);
  QGridLayout* grid = dialog.pageLayouts.at(colourManagementSection);

  // The message label starts empty and is a child of the page, not of the group box, so it is not
  // greyed out when colour management is unticked.
  cmMessage = new QLabel(QString(), page);
  gbColorManagement = new QGroupBox(tr("Enable Color Management"), page);
  gbColorManagement->setCheckable(true);
  auto* g = new QGridLayout(gbColorManagement);
  cbCMDefaultProfile =
      new QCheckBox(tr("Use color profile of display upon which Kelmora launches"), gbColorManagement);
  cmDisplayProfileLabel =
      prefsLabel(gbColorManagement, QString(), QStringLiteral("QLabel {margin-left:1em;}"));
  // Setting the format makes Qt read any text given to this label as markup, instead of guessing
  // from the text.
  cmDisplayProfileLabel->setTextFormat(Qt::RichText);
  auto* pathLabel = new QLabel(tr("Override display color profile:"), gbColorManagement);
  pathLabel->setWordWrap(true);
  leCMProfilePath = new QLineEdit(gbColorManagement);
  leCMProfilePath->setMinimumWidth(120);
  leCMProfilePath->setPlaceholderText(tr("path to ICC/ICM profile"));
  pbCMProfileBrowse = new QPushButton(QStringLiteral("..."), gbColorManagement);
  pbCMProfileBrowse->setProperty("smallbutton", true);
  // The names of the colour spaces are not translated. An index holds only within its own box:
  // sRGB is 0 here and for untagged files, but 1 for thumbnails, where "Not color managed" comes
  // first.
  comboRAWInternalProfile = prefsCombo(gbColorManagement, {"sRGB", "Adobe RGB", "ProPhoto RGB"});
  comboUntaggedProfile = prefsCombo(gbColorManagement, {"sRGB", "Adobe RGB"});
  cbCMWarnDisplay =
      new QCheckBox(tr("Warn on incorrect, broken, or nonexistent display profiles"), gbColorManagement);
  cbCMWarnEmbedded = new QCheckBox(tr("Warn on incorrect or broken embedded profiles"), gbColorManagement);
  comboThumbnailProfile =
      prefsCombo(gbColorManagement, {tr("Not color managed"), "sRGB", "Adobe RGB", "ProPhoto", "Display P3"});

  g->addWidget(cbCMDefaultProfile, 0, 0, 1, 4);
  g->addWidget(cmDisplayProfileLabel, 1, 0, 1, 4);
  g->addWidget(pathLabel, 2, 0);
  g->addWidget(leCMProfilePath, 2, 1, 1, 2);
  g->addWidget(pbCMProfileBrowse, 2, 3);
  // The number beside each box is its grid row. Rows 5 and 6 are left out because the two warning
  // check boxes take them, so the thumbnail space goes to row 7.
  const std::pair<const char*, std::pair<int, QComboBox*>> spaces[] = {
      {"RAW processing color space", {3, comboRAWInternalProfile}},
      {"Color space for untagged files", {4, comboUntaggedProfile}},
      {"Color space for thumbnails", {7, comboThumbnailProfile}},
  };
  for (const auto& [text, place] : spaces) {
    g->addWidget(new QLabel(tr(text), gbColorManagement), place.first, 0, 1, 2);
    g->addWidget(place.second, place.first, 2);
  }
  g->addWidget(cbCMWarnDisplay, 5, 0, 1, 6);
  g->addWidget(cbCMWarnEmbedded, 6, 0, 1, 6);

  grid->addWidget(cmMessage, 0, 0, 1, 5);
  grid->addWidget(gbColorManagement, 1, 0, 1, 5);
  grid->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Expanding), 2, 5);

  connect(cbCMDefaultProfile, &QCheckBox::toggled, this,
          &KMO_PrefsPageColourManagement::defaultProfileChecked);
  connect(pbCMProfileBrowse, &QPushButton::clicked, this,
          &KMO_PrefsPageColourManagement::profileSelectorClicked);

  using namespace kmo_bind;
  // The call row stands after the default profile check box has been loaded. It sets the path
  // controls even if loading did not change the box and toggled was therefore not emitted.
  dialog.bind({
      check(gbColorManagement, pref_key::ColorManagement).kept(),
      check(cbCMDefaultProfile, pref_key::CMDefaultProfile).kept(),
      path(leCMProfilePath, pref_key::CMManualProfilePath).kept(),
      combo(comboRAWInternalProfile, pref_key::RAWInternalProfile),
      combo(comboUntaggedProfile, pref_key::CMProfileForUntaggedJPEGS),
      check(cbCMWarnDisplay, pref_key::CMWarnOnBadDisplayProfiles),
      check(cbCMWarnEmbedded, pref_key::CMWarnOnBadEmbeddedProfiles),
      combo(comboThumbnailProfile, pref_key::CMProfileForThumbnails),
      call([this] { defaultProfileChecked(); }),
  });
}

// The path can be edited only while the display's own profile is not used. The text is kept in the
// disabled field, so clearing the check box brings the earlier path back into use.
void KMO_PrefsPageColourManagement::defaultProfileChecked() {
  const bool manual = !cbCMDefaultProfile->isChecked();
  leCMProfilePath->setEnabled(manual);
  pbCMProfileBrowse->setEnabled(manual);
}

void KMO_PrefsPageColourManagement::profileSelectorClicked() {
  // The start folder is worked out from the path now in the field and the system's shared data
  // folders. The two tests are passed in as functions, and both answer false for a path that does
  // not exist.
  const QString start = colourProfileStartFolder(
      leCMProfilePath->text(), QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation),
      [](const QString& p) { return QFileInfo(p).isFile(); },
      [](const QString& p) { return QFileInfo(p).isDir(); });
  // ReadOnly keeps Qt's own file dialog from changing anything on disk, such as renaming files or
  // making folders.
  const QString chosen =
      chooseOpenFile(&dialog, tr("Select color profile file"), start, tr("Color profiles (*.icc *.icm)"),
                     QFileDialog::DontUseNativeDialog | QFileDialog::ReadOnly);
  // An empty result means nothing was chosen, and the old path stays. Qt uses forward slashes
  // internally, so on Windows C:/icc/a.icm is shown as C:\icc\a.icm; on other systems the text is
  // unchanged.
  if (!chosen.isEmpty()) leCMProfilePath->setText(QDir::toNativeSeparators(chosen));
}
