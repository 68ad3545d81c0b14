#pragma once
// What other features ask of the window's layout: the information panels'
// feeds and the bottom bar's fitting and processing buttons.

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
};
