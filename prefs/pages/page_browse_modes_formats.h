#pragma once
// The Special browse modes page (section 4: subfolder browsing, the hot
// folder and fixed file lists) and the File formats page (section 3: PNG,
// TIFF and HEIC support, RAW+JPEG pairs, decode priorities and the image
// shown first).
#include <QList>
#include <QString>
#include <functional>

#include "prefs/pages/kmo_prefs_page.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class KMO_PrefsPageBrowseModesFormats : public KMO_PrefsPage {
 public:
  explicit KMO_PrefsPageBrowseModesFormats(KMO_Prefs_Dialog& dialog) : KMO_PrefsPage(dialog) {}
  void build() override;
  void built() override { jpegKeyActivator(); }

  // Special browse modes (section 4): subfolder browsing, the hot folder and
  // fixed file lists.
  QLineEdit* leFileListExtensions = nullptr;
  QComboBox* comboSubFolderFullPathSort = nullptr;
  QLabel* labelSubFolderDrop = nullptr;
  QComboBox* comboSubFolderDropBehaviour = nullptr;
  QCheckBox* cbRememberVisitedSubfolders = nullptr;
  QCheckBox* cbWarnDuplicatedSubfolders = nullptr;
  QCheckBox* cbSubFolderFileLimitMode = nullptr;
  QSpinBox* sbSubFolderFileLimitCount = nullptr;
  QCheckBox* cbSubFolderFolderLimitMode = nullptr;
  QSpinBox* sbSubFolderFolderLimitCount = nullptr;
  QLabel* labelHotFolderDrop = nullptr;
  QComboBox* comboHotFolderDropBehaviour = nullptr;
  QComboBox* comboHotFolderJoinFilesMode = nullptr;
  QCheckBox* cbHotFolderForcedRefresh = nullptr;
  QDoubleSpinBox* dsbHotFolderRefreshPeriod = nullptr;
  QComboBox* comboHotFolderSortOrder = nullptr;
  QCheckBox* cbHotFolderCheckMetadata = nullptr;
  QCheckBox* cbFixedFilelistSortMode = nullptr;
  // File formats (section 3): the non-RAW files shown, RAW+JPEG and
  // RAW+HEIC pairs, decode priorities and the image shown first.
  QCheckBox* cbPNGSupport = nullptr;
  QCheckBox* cbTIFFSupport = nullptr;
  QLabel* labelTIFFSupportMode = nullptr;
  QComboBox* comboTIFFSupportMode = nullptr;
  QGroupBox* gbJoinRawAndJpeg = nullptr;
  QCheckBox* cbDisableIntJpegIfExtJpeg = nullptr;
  QCheckBox* cbAnalyzeExternalJpegOrientation = nullptr;
  QComboBox* comboUseExternalJPEGAsThumbnail = nullptr;
  QGroupBox* gbHEICSupport = nullptr;
  QLineEdit* leHEICExtensions = nullptr;
  QCheckBox* cbHEICJoinRAW = nullptr;
  QCheckBox* cbHEICPreferThumbnails = nullptr;
  QComboBox* comboAloneJpegOpenMode = nullptr;
  QComboBox* comboInternalJpegOpenMode = nullptr;
  QComboBox* comboExternalJpegOpenMode = nullptr;
  QComboBox* comboAlonePNGOpenMode = nullptr;
  QComboBox* comboAloneTIFFOpenMode = nullptr;
  QComboBox* comboHEICAloneOpenMode = nullptr;
  QComboBox* comboHEICExternalOpenMode = nullptr;
  QComboBox* comboDefaultFileView = nullptr;

  void jpegKeyActivator();
  void subfolder_file_limit_enabler();
  void subfolder_folder_limit_enabler();
  void TIFFSupportChanged();
  void HEICJoinKeyActivator();
  void defaultFileViewChanger();

 private:
  void buildSubfolders();
  void buildRawPlusJpeg();
};
