#pragma once
// The running parts the apply blocks of GPU options, file types,
// thumbnails, image limits, tone and exposure marks reach: each a narrow
// interface the main window implements and tests record.
#include <QString>
#include <QtGlobal>

#include "app/base/thumbnail_settings.h"

// The arguments of the file-type classifier's table rebuild, in its order.
struct KMO_FileTypeTables {
  bool analyse = false;
  bool tiff = false;
  bool png = false;
  bool heic = false;
  QString tiffExts;
  QString heicExts;
  QString rawTiffs;
};

// Which files are recognised and listed, and how the file-name cache pairs them.
class KMO_FileTypesApplyPort {
 public:
  virtual ~KMO_FileTypesApplyPort() = default;
  virtual void initExtTable(const KMO_FileTypeTables& tables) = 0;
  // Rebuilds the window's extension data from its preferences and hands a
  // copy to the file-name cache.
  virtual void rebuildExtensionData() = 0;
  virtual void setDirRefresh(float period) = 0;
  // Stores the pairing word in the file-name cache; answers the word it held.
  virtual unsigned exchangePairingWord(unsigned word) = 0;
  // The file-name cache drops its listing and reads the folder again.
  virtual void forcedClearFileNameCache() = 0;
  // Rebuilds the companion-extension table of copying, moving and renaming.
  virtual void setCopyMoveExtensions(const QString& text) = 0;
};

// The file menu, XMP and rotation controls, the thumbnail views and the
// option words the metadata readers look up.
class KMO_ThumbnailApplyPort {
 public:
  virtual ~KMO_ThumbnailApplyPort() = default;
  virtual QString currentFile() = 0;
  virtual bool gridWithoutRawRead() = 0;
  virtual QString activeThumbnailFile() = 0;
  virtual void refreshFileMenu(const QString& currentName) = 0;
  // Feature bit 0: single-file keys act on the shown file only.
  virtual bool singleFileKeys() = 0;
  virtual bool xmpWritable() = 0;
  virtual bool gridVisible() = 0;
  virtual bool imageLoaded() = 0;
  virtual void enableXMPControls() = 0;
  virtual void setXMPFromGrid() = 0;
  virtual void enableRotationControls() = 0;
  virtual void disableRotationControls() = 0;
  virtual void disableXMPControls() = 0;
  // Enables the XMP panel's action, or disables it and hides the panel.
  virtual void setXMPPanelAvailable(bool available) = 0;
  virtual void setThumbnailDrag(bool on) = 0;
  virtual void publishThumbnailOptions(int word) = 0;
  virtual void publishReaderOptions(quint32 word) = 0;
};

// The thumbnail database's writer thread, its action and its storage options.
class KMO_ThumbDBApplyPort {
 public:
  virtual ~KMO_ThumbDBApplyPort() = default;
  // Queues one writer request, dropping the waiting ones.
  virtual void pushWriterRequest(int kind, const QString& folder, int sizeMB) = 0;
  virtual void setClearThumbsDBEnabled(bool on) = 0;
  virtual void publishStorageOptions(const ThumbnailDbParams& params) = 0;
};

// GPU processing, texture upload, display shaders and the processing buttons.
class KMO_DisplayApplyPort {
 public:
  virtual ~KMO_DisplayApplyPort() = default;
  virtual bool gpuRenderingPossible() = 0;
  virtual void setGPURendering(bool on) = 0;
  // Whether the primary scene can process raw data on the GPU.
  virtual bool sceneHasGPURaw() = 0;
  virtual void setSyncUpload(bool on) = 0;
  // The focus-peaking display bits (0 while focus peaking is off).
  virtual int focusPeakingBits() = 0;
  virtual void selectShader(int resampleMode, int downsampleMode, int focusBits, int focusMode) = 0;
  // Processing buttons, on-screen sharpeners and whether sharpening is possible.
  virtual void setupProcessingButtons() = 0;
};

// The two raw processors that display images (the main view's first, then
// the view grid's), the raw-image cache's limit and the contrast controls.
class KMO_RawProcessorsApplyPort {
 public:
  virtual ~KMO_RawProcessorsApplyPort() = default;
  // Pixel limits of JPEG, PNG, TIFF and HEIF images in both processors.
  virtual void setImageLimits(qint64 jpeg, qint64 png, qint64 tiff, qint64 heic) = 0;
  // The raw-image cache's megapixel limit and every decoder object's pixel limit.
  virtual void setCacheRawMpixLimit(int mpix) = 0;
  virtual void publishImageSizeLimits(const ImageSizeLimits& limits) = 0;
  virtual int toneCurveCount() = 0;
  virtual void setToneCurve(int index) = 0;
  virtual bool imageLoaded() = 0;
  virtual bool rawLoaded() = 0;
  // The main view shows the raw data rather than a preview or JPEG.
  virtual bool rawShown() = 0;
  virtual bool gridVisible() = 0;
  virtual void enableContrast(bool on) = 0;
  virtual void resetContrast() = 0;
  virtual void setBaselineExposure(bool on) = 0;
  virtual void setLinearExposureReset(bool on) = 0;
  // The main processor's boost value; setBoost writes both processors.
  virtual float boost() = 0;
  virtual void setBoost(float value) = 0;
  virtual void setColorMatrixSources(int bits) = 0;
  // The main processor chooses the current file's colour profile again.
  virtual void setColorProfile() = 0;
  virtual void reprocessFile() = 0;
  virtual void refreshWBBar() = 0;
  virtual void setAutoExposureIsoCeiling(int iso) = 0;
  // The open image's colour-filter code; 0 without a colour-filter array.
  virtual quint32 colourFilterCode() = 0;
};
