#pragma once
// The channel and overlay commands of the primary window: the full-colour,
// single-channel and grey views with their rotations, the bottom bar's
// channel buttons, the overlay grids, and the switch between the raw data
// and the embedded or external JPEG. The state lives in the display
// controls; each slot hands them the sender of the signal it handles.
#include <QObject>

class KMO_DisplayController;

class KMO_ChannelViews : public QObject {
  Q_OBJECT

 public:
  KMO_ChannelViews(KMO_DisplayController& display, QObject* parent);

  // Handlers the restored view settings and the preferences drive.
  // `mask`: a KMO_ChannelMask value; `setActions` checks the matching channel action.
  void setChannelMask(int mask, bool setActions);
  void setOverlayGridByIndex(int index);

 public slots:
  // Commands of the action table.
  void switchRGB();
  void switchBWRotate();
  void switchRGBRotate();
  void switchOverlayGrid();
  void rotateJPEG();

  // The bottom bar's channel buttons.
  void switchRGBButtons();

 private:
  KMO_DisplayController& display_;
};
