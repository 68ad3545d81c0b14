#pragma once
// The main window's interface as the dispatch and display stages of the
// opening road drive it: panels, status bar, actions, the folder panel and
// the main view's empty states.
#include <QString>

class KMO_RoadInterfacePort {
 public:
  virtual ~KMO_RoadInterfacePort() = default;

  // Views.
  virtual bool gridViewVisible() = 0;
  // The grid view is shown and raw reading in the grid is off.
  virtual bool isGridWithoutRawRead() = 0;
  // The filmstrip panel is on screen (user choice on, not hidden by the
  // program, dock visible).
  virtual bool filmstripOnScreen() = 0;
  virtual void showFoldersPanel() = 0;

  // File kinds and selection.
  virtual bool isRaw(const QString& path, int tiffMode) = 0;
  virtual bool fileSelected(const QString& path) const = 0;

  // Current file and folder.
  virtual void setCurrentFolder(const QString& path) = 0;
  virtual void setCurrentFile(const QString& path, unsigned flags) = 0;
  virtual void fileMenuSetupOps(int opts, const QString& path, bool on, int row, unsigned flags) = 0;
  virtual void setXMPFromGrid() = 0;
  virtual void noFile(int count, bool keepActivation) = 0;
  virtual void clearMainProcessorData() = 0;

  // Panels and status bar.
  virtual void unsupportedImage(const QString& text, const QString& name) = 0;
  virtual void clearExifDisplay() = 0;
  virtual void updateExif(const QString& name, const QString& path) = 0;
  // Dims the histogram, the exposure statistics and the EXIF panel.
  virtual void dimInformationPanels() = 0;
  virtual bool histogramDisabled() = 0;
  virtual void disableHistogram(bool off) = 0;
  virtual void setWBSB(bool keep) = 0;
  virtual void updateStatusBar(float ms, int orientation) = 0;
  virtual void updateStatusBarSelectionStatus(bool selected) = 0;
  virtual void updateStatusBarFilename(bool withSize, const QString& name) = 0;
  virtual void setStatusBarUpdatesEnabled(bool on) = 0;
  virtual void setActionEnabled(const QString& name, bool on) = 0;
  // Runs the thumbnail view timer after `ms` milliseconds.
  virtual void scheduleFilmstripViewTimer(int ms) = 0;
};
