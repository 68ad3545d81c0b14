/*
 * Declares one object that answers five interfaces of the preferences apply blocks, from file
 * types and thumbnails to the raw processors. Its methods keep no state of their own beyond the
 * window parts given at construction, so they may be called through whichever interface is at
 * hand. KMO_WindowPrefsApplierPort creates the object on first use and returns it under each of
 * the five types.
 */
#pragma once
// The main window's side of the ports of the GPU, file-type, thumbnail,
// image-limit, tone and exposure-mark apply blocks.
#include "prefs/base/kmo_prefs_apply_files_ports.h"
#include "prefs/control/prefs_parts.h"

class KMO_RawProcessor;

// Where two of the bases declare the same method, a single override here answers both, so a change
// to its behaviour reaches the users of both ports.
class KMO_WindowFilesApplyPorts : public KMO_FileTypesApplyPort,
                                  public KMO_ThumbnailApplyPort,
                                  public KMO_ThumbDBApplyPort,
                                  public KMO_DisplayApplyPort,
                                  public KMO_RawProcessorsApplyPort {
 public:
  explicit KMO_WindowFilesApplyPorts(const kmo_prefs_parts_t& parts) : p(parts) {}

  // File types.
  void initExtTable(const KMO_FileTypeTables& tables) override;
  void rebuildExtensionData() override;
  void setDirRefresh(float period) override;
  // The return value is the word in force before the call, not a success flag.
  unsigned exchangePairingWord(unsigned word) override;
  void forcedClearFileNameCache() override;
  void setCopyMoveExtensions(const QString& text) override;

  // Thumbnails, menus and XMP controls.
  QString currentFile() override;
  bool gridWithoutRawRead() override;
  QString activeThumbnailFile() override;
  void refreshFileMenu(const QString& currentName) override;
  bool singleFileKeys() override;
  bool xmpWritable() override;
  bool gridVisible() override;
  bool imageLoaded() override;
  void enableXMPControls() override;
  void setXMPFromGrid() override;
  void enableRotationControls() override;
  void disableRotationControls() override;
  void disableXMPControls() override;
  void setXMPPanelAvailable(bool available) override;
  void setThumbnailDrag(bool on) override;
  void publishThumbnailOptions(int word) override;
  void publishReaderOptions(quint32 word) override;

  // Thumbnail database.
  void pushWriterRequest(int kind, const QString& folder, int sizeMB) override;
  void setClearThumbsDBEnabled(bool on) override;
  void publishStorageOptions(const ThumbnailDbParams& params) override;

  // GPU and display.
  bool gpuRenderingPossible() override;
  void setGPURendering(bool on) override;
  bool sceneHasGPURaw() override;
  void setSyncUpload(bool on) override;
  int focusPeakingBits() override;
  void selectShader(int resampleMode, int downsampleMode, int focusBits, int focusMode) override;
  void setupProcessingButtons() override;

  // Raw processors.
  void setImageLimits(qint64 jpeg, qint64 png, qint64 tiff, qint64 heic) override;
  void setCacheRawMpixLimit(int mpix) override;
  void publishImageSizeLimits(const ImageSizeLimits& limits) override;
  int toneCurveCount() override;
  void setToneCurve(int index) override;
  bool rawLoaded() override;
  // Independent of rawLoaded: a loaded raw need not be the image on show.
  bool rawShown() override;
  void enableContrast(bool on) override;
  void resetContrast() override;
  void setBaselineExposure(bool on) override;
  void setLinearExposureReset(bool on) override;
  float boost() override;
  void setBoost(float value) override;
  void setColorMatrixSources(int bits) override;
  void setColorProfile() override;
  void reprocessFile() override;
  void refreshWBBar() override;
  void setAutoExposureIsoCeiling(int iso) override;
  quint32 colourFilterCode() override;

 private:
  // The main view's processor, then the view grid's (either may be null).
  template <typename F>
  void forBothProcessors(F&& f);

  // Held by value, so the struct passed to the constructor may go away, but whatever its pointers
  // and references lead to must outlive this object.
  kmo_prefs_parts_t p;
};
