#pragma once
// What the side-by-side image windows do for other features: their layout,
// copying the primary window's file into one of them, and the copy-settings
// entries and title-bar preset buttons that follow the primary image's
// processing preset.
class kmo_windows_service {
 public:
  virtual ~kmo_windows_service() = default;

  // Shows the layout of `mode` secondary windows (0, 1 or 3); with `copy`
  // the primary window's file is copied into the new ones.
  virtual void setMultiwindowMode(int mode, bool copy) = 0;
  // Copies the primary window's file into secondary window `window`, then,
  // with `thenNextFile`, pages to the next file.
  virtual void copyToWindow(int window, bool thenNextFile) = 0;
  virtual void enableCopySettingsButtons() = 0;
  // The side-by-side windows drop files no longer in the list.
  virtual void checkMultiwindowFiles() = 0;
};
