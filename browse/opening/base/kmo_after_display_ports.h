#pragma once
// What the interface update after a display asks of the main view's raw
// processor, of the primary view with its scene and zoom, and of the
// window: actions, panels, bottom bar, XMP controls, sidecar writers and
// the thumbnail model.
#include <QString>
#include <QVector>

class KMO_AfterDisplayProcessorPort {
 public:
  virtual ~KMO_AfterDisplayProcessorPort() = default;
  virtual bool imagePresent(int index) const = 0;
  virtual int colorCount() const = 0;
};

class KMO_AfterDisplayViewPort {
 public:
  virtual ~KMO_AfterDisplayViewPort() = default;
  // Zoom of the primary view: fit mode 2 fit to screen, 1 fit to width.
  virtual int viewFitMode() const = 0;
  virtual void setViewFitMode(int mode) = 0;
  // Fits the image to the primary view's own widget size.
  virtual void fitImageToView() = 0;
  // The zoom in image pixels (1.0 = 100 %) at the position remembered
  // before the display; the image width is kept instead under "keep image
  // width".
  virtual void setZoomAndPosition(double zoom) = 0;
  // The bottom bar's zoom item and the view's drag cursor.
  virtual void updateSBzoomAndCursor() = 0;
  virtual int sceneOrientation() const = 0;
  // Schedules a repaint of the primary view's viewport.
  virtual void updatePrimaryViewport() = 0;
};

class KMO_AfterDisplayWindowPort {
 public:
  virtual ~KMO_AfterDisplayWindowPort() = default;

  // Check marks of the zoom actions and of the bottom bar's zoom button.
  virtual void setActionChecked(const QString& action, bool checked) = 0;
  virtual void setZoomRatioButtonChecked(bool checked) = 0;

  // Exposure marks, panels and single-file actions.
  virtual void turnOE() = 0;
  virtual void turnUE() = 0;
  virtual void enableSingleFileProcessingActions() = 0;
  virtual void updateHistogram() = 0;
  virtual void updateStatsWindow() = 0;
  virtual void clearStats() = 0;

  // Current-file bookkeeping: records the file as the road's current one.
  virtual void setCurrentFile(const QString& path, unsigned flags) = 0;
  virtual void rememberCurrentFile(const QString& path) = 0;
  virtual void setCurrentFileInFilmstrip() = 0;

  // XMP panel, rating and rotation controls.
  virtual void setXMPFromGrid() = 0;
  virtual void enableXMPPanel() = 0;
  virtual void enableBottomBarRatingLabel() = 0;
  virtual void initXMPValues(int rating, int label, int rotation, const QString& title, const QString& description) = 0;
  virtual bool xmpWritable() const = 0;
  // Feature bit 0x1: the single-file XMP and rotation controls follow the
  // opened file.
  virtual bool singleFileControls() const = 0;
  virtual void enableXMPControls() = 0;
  virtual void disableXMPControls(bool xmpEnabled) = 0;
  virtual void enableRotationControls() = 0;
  virtual void disableRotationControls() = 0;
  virtual void restoreViewPosition() = 0;
  virtual void forceImageRefresh() = 0;
  virtual void unsupportedImage(const QString& text) = 0;

  // Sidecars written at once.
  virtual void writeRPPS(unsigned flags) = 0;
  virtual void writeFullXMP(unsigned mask) = 0;

  // Channels, white balance, contrast, grid.
  virtual void changeChannelControls() = 0;
  virtual void setJPEGRAWActions() = 0;
  virtual void setWBSB(bool keep) = 0;
  virtual void contrastChange0() = 0;
  virtual bool gridVisible() const = 0;
  virtual void setGridControls() = 0;

  // Window and bottom bar.
  virtual void updateAll() = 0;
  virtual void setStatusBarUpdates(bool on) = 0;
  virtual void updateStatusBar(float ms, int orientation) = 0;
  virtual int infoLabelLength() const = 0;
  virtual void updateExif(const QString& path) = 0;
  // Runs the event loop once for at most 1 ms without user input.
  virtual void processEventsBriefly() = 0;
  virtual bool fileSelected(const QString& path) const = 0;
  virtual void updateStatusBarSelectionStatus(bool selected) = 0;
  virtual void updateStatusBarFilename() = 0;
  virtual void setStatusBarVisibility() = 0;

  // TIFF, PNG and HEIC files by content type, and their thumbnail rows:
  // the row of a path (-1 none), whether it has a thumbnail and whether its
  // metadata carry flag 0x1000; a thumbnail request for one file.
  virtual bool isTiffPngOrHeic(const QString& path) const = 0;
  virtual int thumbnailRow(const QString& path) const = 0;
  virtual bool rowHasThumbnail(int row) const = 0;
  virtual bool rowMetadataFlag1000(int row) const = 0;
  virtual void requestThumbnail(const QString& path, unsigned mask, unsigned queueFlags) = 0;
};
