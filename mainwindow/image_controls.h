#pragma once
// The controls that follow the kind of the shown image and the grid: the
// single-image, rotation, channel and raw/JPEG controls, and on-screen
// sharpening as far as the graphics allow.
#include "mainwindow/kmo_mainwindow.h"

class KMO_MainWindowPrivate;

class KMO_ImageControls {
 public:
  KMO_ImageControls(KMO_MainWindow& window, KMO_MainWindowPrivate& state);

  void checkUSMPossible();
  bool isGridWithoutRawRead();
  void setGridControls();
  void disableRotationControls();
  void enableRotationControls();
  void enableSingleFileProcessingActions();
  void disableSingleFileProcessingActions();
  void setJPEGRAWACtions();
  void changeChannelControls();
  bool gridOnScreen() const;

 private:
  KMO_MainWindow* const q;
  KMO_MainWindowPrivate* const d;
};
