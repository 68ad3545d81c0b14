#pragma once
// The Performance, Thumbnail cache and Slow media pages (sections 21 to 23):
// decoded-file caches and prefetch, image size limits, the thumbnail
// fetcher and caches, parallel access to slow volumes and the per-volume
// overrides. The change slots keep the per-volume table's parallel-limits
// map in step with the controls, so the table's defaults and editor bounds
// follow at once.
#include <QList>
#include <QString>
#include <functional>

#include "folders/base/kmo_prefix_list.h"
#include "prefs/kmo_pref_binding.h"
#include "prefs/pages/kmo_prefs_page.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

class KMO_PrefsPagePerformance : public KMO_PrefsPage {
 public:
  explicit KMO_PrefsPagePerformance(KMO_Prefs_Dialog& dialog) : KMO_PrefsPage(dialog) {}
  void build() override;
  void machineChanged() override { applyMachineBounds(); }

  KMO_Prefix_list prefixList;        // per-volume settings, filled by the caller
  QTableView* prefixView = nullptr;  // the Slow media page's view of it
  // Performance (section 21).
  QSpinBox* sbRawCacheSize = nullptr;
  QSpinBox* sbJpegCacheSize = nullptr;
  QCheckBox* cbFlushCache = nullptr;
  QSpinBox* sbPrefetchDepth = nullptr;
  QSpinBox* sbParallelPrefetch = nullptr;
  QCheckBox* cbAutoExtend = nullptr;
  QSpinBox* sbAutoExtendTo = nullptr;
  QComboBox* comboPrefetchOnIdle = nullptr;
  QCheckBox* cbCountRawJpeg = nullptr;
  QSpinBox* sbMaxJPEGMpix = nullptr;
  QSpinBox* sbMaxRAWMpix = nullptr;
  QSpinBox* sbMaxPNGMpix = nullptr;
  QSpinBox* sbMaxPNGPreviewMpix = nullptr;
  QSpinBox* sbMaxTIFFMpix = nullptr;
  QSpinBox* sbMaxTIFFPreviewMpix = nullptr;
  QSpinBox* sbMaxHEICMpix = nullptr;
  QSpinBox* sbMaxHEICPreviewMpix = nullptr;
  QCheckBox* cbHighSpeedXTrans = nullptr;
  QCheckBox* cbPentax4Shot = nullptr;
  // Thumbnail cache (section 22).
  QCheckBox* cbHQThumbnails = nullptr;
  QCheckBox* cbThumbPrefetchBack = nullptr;
  QCheckBox* cbThumbAutoBright = nullptr;
  QCheckBox* cbRereadThumbs = nullptr;
  QComboBox* comboThumbDecoderPriority = nullptr;
  QSpinBox* sbThumbPrefetch = nullptr;
  QSpinBox* sbThumbThreads = nullptr;
  QSpinBox* sbThumbCacheSize = nullptr;
  QSpinBox* sbMetadataCacheSize = nullptr;
  QGroupBox* gbThumbDatabase = nullptr;
  QLineEdit* leThumbDatabasePath = nullptr;
  QPushButton* pbThumbDatabaseBrowse = nullptr;
  QSpinBox* sbThumbDatabaseSize = nullptr;
  QComboBox* comboThumbDBStoredSize = nullptr;
  QComboBox* comboThumbDBCompression = nullptr;
  QComboBox* comboThumbDBFiles = nullptr;
  QSpinBox* sbThumbDBMinProcTime = nullptr;
  // Slow media (section 23); the table view is prefixView.
  QCheckBox* cbRemovableMonitor = nullptr;
  QCheckBox* cbRemovablePrefetchLimit = nullptr;
  QSpinBox* sbRemovablePrefetch = nullptr;
  QCheckBox* cbRemovableMetaLimit = nullptr;
  QSpinBox* sbRemovableMeta = nullptr;
  QCheckBox* cbNetworkMonitor = nullptr;
  QCheckBox* cbNetworkPrefetchLimit = nullptr;
  QSpinBox* sbNetworkPrefetch = nullptr;
  QCheckBox* cbNetworkMetaLimit = nullptr;
  QSpinBox* sbNetworkMeta = nullptr;
  QGroupBox* gbVolumeSpecific = nullptr;
  QPushButton* pbAddPrefix = nullptr;
  // The drive type of a chosen folder; the main window answers it, and
  // without an answer the type is unknown (0).
  std::function<int(const QString& path)> volumeTypeOf;
  void cacheSizeChanged();
  void prefetchDepthChanged();
  void parallelPrefetchChanged();
  void autoIncreaseParallelChanged();
  void prefetchParallelGenericExtendToChanged();
  void MaxPNGMpix_changed();
  void MaxPNGPreviewMpix_changed();
  void MaxTIFFMpix_changed();
  void MaxTIFFPreviewMpix_changed();
  void MaxHEICMpix_changed();
  void MaxHEICPreviewMpix_changed();
  void ThumbnailPrefetchThreadsChanged();
  void thumbDBStoreSelector();
  void selectThumbnmailDatabaseFolder();
  void limitPrefetchParallelRemovableChanged();
  void limitMetadataRemovableChanged();
  void limitPrefetchParallelNetworkChanged();
  void limitMetadataNetworkChanged();
  void selectFolderForSpecial();

 private:
  // The bounds the machine's memory and threads set on the Performance,
  // Thumbnail cache and Slow media boxes.
  void applyMachineBounds();
  void buildPerformancePage();
  void buildThumbnailCachePage();
  void buildSlowMediaPage();
  QVector<KMO_PrefBinding> performanceRows();
  // The effective parallel prefetch: the extended count when ticked.
  int effectiveParallelPrefetch() const;
  // One limit slot: enables the value box while ticked and writes the map.
  void limitChanged(const QCheckBox* box, QSpinBox* value, int mapKey);
};
