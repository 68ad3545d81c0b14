#pragma once
// What other features ask of the window's layout: the information panels'
// feeds, the bottom bar's fitting and processing buttons, and the return
// command's steps.
#include <QList>
#include <QString>

// The histogram and exposure statistics panels.
class KMO_InfoPanelsPort {
 public:
  virtual ~KMO_InfoPanelsPort() = default;
  // From the raw processor after a display, an exposure or an image change.
  virtual void updateHistogram() = 0;
  virtual void updateStatsWindow() = 0;
  // Dimmed, with the EXIF panel, while the next file opens.
  virtual void dimInformationPanels() = 0;
};

// The bottom bar.
class KMO_BarLayoutPort {
 public:
  virtual ~KMO_BarLayoutPort() = default;
  // Shows the items the settings force, then the if-fits items that fit.
  virtual void setStatusBarVisibility() = 0;
  // The sharpening and focus-peaking buttons from the preferences and the
  // primary scene's capabilities.
  virtual void setupProcButtons() = 0;
  // The focus-peaking buttons' marker colours.
  virtual void setProcButtonsStyle() = 0;
  // The white-balance tune button's sample text for a display mode and
  // channel count; fewer than 3 channels change nothing.
  virtual void setWBButtonWidth(int mode, int channels) = 0;
  // The bar's setting `key` (an item's mode, or the text behaviour): 0
  // while unset.
  virtual int statusBarItem(const QString& key) const = 0;
  // The bar's items styled again after the interface preferences changed.
  virtual void restyleStatusBar() = 0;
};

// The return command: what it undoes, last first (full screen, a single
// image opened from the grid), with its text and enabled state.
class KMO_ReturnStepsPort {
 public:
  virtual ~KMO_ReturnStepsPort() = default;
  // The grid came on screen: returning no longer leads to it.
  virtual void gridEntered() = 0;
  // A single image replaced the grid: returning goes back to the grid.
  virtual void gridLeft() = 0;
  // The steps, the one to undo first last.
  virtual QList<int> returnSteps() const = 0;
};
