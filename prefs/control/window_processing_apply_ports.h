/*
 * Declares one object that serves as four preference ports at once, so the same instance can be
 * passed wherever one of these interfaces is expected. It keeps no state beyond its copy of the
 * parts bundle, and each call acts directly on the parts reached through it.
 */
#pragma once
// The main window's side of the colour, cache, browse-action and XMP ports
// of the preferences applier.
#include "prefs/base/browse_actions_apply_port.h"
#include "prefs/base/cache_apply_port.h"
#include "prefs/base/colour_apply_port.h"
#include "prefs/base/xmp_apply_port.h"
#include "prefs/control/prefs_parts.h"

// The overrides stand in four blocks, in the order of the base classes: colour, caches, browse
// actions, XMP. A new method in a port needs its override in the matching block.
class KMO_WindowProcessingApplyPorts : public KMO_ColourApplyPort,
                                       public KMO_CacheApplyPort,
                                       public KMO_BrowseActionsApplyPort,
                                       public KMO_XMPApplyPort {
 public:
  // The bundle itself is copied, so the caller's structure may go away. The window and the other
  // objects it refers to must outlive this one.
  explicit KMO_WindowProcessingApplyPorts(const kmo_prefs_parts_t& parts) : p(parts) {}

  int internalProfile() override;
  int fileProfile() override;
  void setInternalProfile(int index) override;
  bool showsImageWithoutRaw() override;
  bool isXTrans() override;
  void setSceneColorManaged(bool on) override;
  bool screenSharpeningAvailable() override;
  bool framebufferObjects() override;
  void runAnisoTest() override;
  // Returns only when the service has finished, with or without the progress dialog.
  void makeDisplayProfiles(bool rebuildAll, int previousProfile, bool withProgress) override;
  void processEvents() override;
  void forceImageRefreshNow() override;
  void updateAllViews() override;
  void publishThumbnailConversion(const LAB2RGB_data_t& data) override;
  void setImageConversion(const LAB2RGB_data_t& data, bool cmykAsGray) override;
  QByteArray displayProfileData() override;
  QByteArray outputSpaceProfile(int index) override;
  int publishedThumbnailSpace() override;
  void setThumbnailColorProfile(int index, const QByteArray& profile, const QByteArray& display) override;
  void rememberFilmstripPosition() override;
  void restoreFilmstripPosition() override;
  void requestVisibleThumbnails() override;
  void updateProgramLabels() override;

  void setThumbnailBudgetKB(int kib) override;
  void setMetadataEntryLimit(int entries) override;
  qint64 systemMemoryMiB() override;
  void setRawCacheSize(int count) override;
  void setRawThreading(int parallel) override;
  void setJpegCacheSize(int count) override;
  void setJpegThreading(int parallel) override;
  quint32 rawOptionWord() override;
  void setRawOptionWord(quint32 bits) override;
  bool disableRawAllowed() override;
  void setInternalJpegOpenMode(bool on) override;

  QString currentFilePath() override;
  QString currentFolderPath() override;
  int browsingMode() override;
  bool undeleteEnabled() override;
  quint32 featureWord() override;
  void setActionEnabled(const QString& id, bool enabled) override;
  void setActionVisible(const QString& id, bool visible) override;
  void setActionText(const QString& id, const QString& text) override;
  void setPanelsTranslucentOutside(bool translucent) override;

  bool rawDataLoaded() override;
  bool gridVisible() override;
  void writeRPPS(unsigned mask) override;
  void writeFullXMP(unsigned mask) override;
  QStringList xmpLabels() override;
  void setXMPPanelButtons(bool rejectButton, bool readOnly, const QStringList& labels) override;
  void refreshXMPTexts() override;
  void setStatusBarVisibility() override;
  void showXMPPanel() override;
  void publishExifGps(bool shown, int dataSource) override;
  void publishXMPConfig() override;
  // Needs a valid pointer, which is written only when the result is true.
  bool readCurrentLabel(int* label) override;
  void writeCurrentLabel(int label) override;

 private:
  // Late parts are asked for through this copy in each call and not cached in members of their
  // own, so one that appears or goes away between calls is noticed.
  kmo_prefs_parts_t p;
};
