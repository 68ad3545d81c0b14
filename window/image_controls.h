#pragma once
// The controls that follow the kind of the shown image and the grid: the
// single-image, rotation, channel and raw/JPEG controls, and on-screen
// sharpening as far as the graphics allow.
class KMO_BarLayoutPort;
class KMO_WindowPrivate;

class KMO_ImageControls {
 public:
  explicit KMO_ImageControls(KMO_WindowPrivate& state);
  // The bottom bar's item settings, whose text behaviour the channel
  // buttons follow; handed over once the layout exists.
  void setBarLayout(KMO_BarLayoutPort& bar) { bar_ = &bar; }

  // The thumbnail grid is on screen; in it, raw data is read only when the
  // grid's raw switch is on.
  bool gridOnScreen() const;
  bool isGridWithoutRawRead();
  void setGridControls();
  // The single-image actions, on while an image is shown.
  void enableSingleFileProcessingActions();
  void disableSingleFileProcessingActions();
  void disableRotationControls();
  void enableRotationControls();
  // The rating, label and reject controls: off (their values cleared when
  // `clear`), or on when XMP is used and an image or the grid is shown.
  void disableXMPControls(bool clear);
  void enableXMPControls();
  // The raw/JPEG switches and the channel controls that follow the kind of
  // the shown image.
  void setJPEGRAWACtions();
  void changeChannelControls();
  // The on-screen sharpening controls as far as the graphics allow.
  void checkUSMPossible();

 private:
  KMO_WindowPrivate* const d;
  KMO_BarLayoutPort* bar_ = nullptr;
};
