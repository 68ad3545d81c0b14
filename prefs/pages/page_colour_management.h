#pragma once
// The Color Management page (section 18): the switch, the display profile
// or a profile file, and the colour spaces of raw processing, untagged files
// and thumbnails.
#include <QList>
#include <QString>
#include <functional>

#include "prefs/pages/kmo_prefs_page.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class KMO_PrefsPageColourManagement : public KMO_PrefsPage {
 public:
  explicit KMO_PrefsPageColourManagement(KMO_Prefs_Dialog& dialog) : KMO_PrefsPage(dialog) {}
  void build() override;

  // Color Management (section 18).
  QLabel* cmMessage = nullptr;
  QGroupBox* gbColorManagement = nullptr;
  QCheckBox* cbCMDefaultProfile = nullptr;
  QLabel* cmDisplayProfileLabel = nullptr;  // the display profile's description
  QLineEdit* leCMProfilePath = nullptr;
  QPushButton* pbCMProfileBrowse = nullptr;
  QComboBox* comboRAWInternalProfile = nullptr;
  QComboBox* comboUntaggedProfile = nullptr;
  QCheckBox* cbCMWarnDisplay = nullptr;
  QCheckBox* cbCMWarnEmbedded = nullptr;
  QComboBox* comboThumbnailProfile = nullptr;

  void defaultProfileChecked();
  void profileSelectorClicked();
};
