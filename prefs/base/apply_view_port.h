#pragma once
// What the white-balance display, view-control, focus-peaking, scroll-bar
// and grid-panel preferences need of the window: the primary image view and
// scene, the bottom bar, the manual white-balance dialog, the panels of grid
// mode and the thumbnail list's active file.
#include <QString>

class KMO_ApplyViewPort {
 public:
  virtual ~KMO_ApplyViewPort() = default;

  // Colour channels of the loaded image; 0 when none is loaded.
  virtual int loadedImageChannels() = 0;
  virtual void setWBButtonWidth(int mode, int channels) = 0;
  virtual void setManualWBPage(int page) = 0;
  virtual void setZoomAndPanWithinVisibleArea(bool on) = 0;
  virtual void setWheelInterval(int ms) = 0;

  // The focus-peaking kinds shown (0 when off).
  virtual int focusPeakingBits() = 0;
  virtual void setFocusPeakingBits(int bits) = 0;
  virtual void setSceneFocus(float opacity, unsigned bits) = 0;
  virtual void setFPindicator() = 0;
  // The shared block of the scenes, then the frame around the image.
  virtual void setSceneColours(int backgroundGrey, int edgeColour, int detailColour, float markOpacity) = 0;
  virtual void setProcButtonsStyle() = 0;

  // Qt's scroll-bar policy value of the image windows, and the bar width.
  virtual void setScrollbarsPolicy(int policy, int width) = 0;
  virtual bool gridVisible() = 0;
  // Withdraws the grid-mode cause that hides the filmstrip panel.
  virtual void showFilmstripForGrid() = 0;
  // Hides or restores the floating panels for grid mode.
  virtual void hideFloatingPanelsForGrid(bool hide) = 0;
  virtual void switchGrid(bool grid, bool keepFile) = 0;
  // The current file (empty when none), and marking it as the active file
  // of the thumbnail list.
  virtual QString currentFile() = 0;
  virtual void markActiveFile(const QString& path) = 0;
};
