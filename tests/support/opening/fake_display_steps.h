#pragma once
// The main processor, scene and interface steps of a display: the images
// the processor holds and the result of its processing are set by the test;
// every step taken is kept by name, in order.
#include <QStringList>

#include <functional>

#include "browse/opening/base/kmo_display_steps_port.h"

namespace kmo::test {

class FakeDisplaySteps : public KMO_DisplayStepsPort {
 public:
  int shownColourCount() override { return colours; }
  bool processorHoldsImage() override { return present[0] || present[1] || present[2]; }
  bool imagePresent(int index) override { return index >= 0 && index < 3 && present[index]; }
  double imageDecodeScale(int index) override { return decodeScale[index]; }
  double primaryViewScale() override { return viewScale; }
  double devicePixelRatio() override { return pixelRatio; }
  double savedNoFileScale() override { return noFileScale; }
  double savedNoFileDecodeScale() override { return noFileDecodeScale; }
  void storeZoomInfo() override { steps << "storeZoomInfo"; }

  void prepareParameters(const QString&, CorvidData_wrapper*, JpegItem*, unsigned, bool xmp) override {
    steps << QStringLiteral("prepareParameters xmp=%1").arg(xmp);
  }
  int requestedImageIndex(CorvidData_wrapper*, JpegItem*, unsigned) override {
    steps << "requestedImageIndex";
    return 0;
  }
  int processFile(CorvidData_wrapper*, JpegItem*, int, bool gridRawOff) override {
    steps << QStringLiteral("processFile gridRawOff=%1").arg(gridRawOff);
    if (processResult != 2)
      for (int i = 0; i < 3; ++i) present[i] = builds[i];
    return processResult;
  }
  void takeLoneImageXmp(const QString&, JpegItem*, bool) override { steps << "takeLoneImageXmp"; }
  void noteWhiteBalanceState() override { steps << "noteWhiteBalanceState"; }
  void chooseAndDisplay(const QString&, CorvidData_wrapper*, int, unsigned, bool) override {
    steps << "chooseAndDisplay";
    if (onDisplay) onDisplay();
  }
  void updateInterface(const QString&, CorvidData_wrapper*, int, unsigned, double zoom, int previousColours,
                       bool) override {
    steps << "updateInterface";
    previousZoom = zoom;
    colourCountBefore = previousColours;
  }

  // The processor's images before the display, and those processFile builds.
  bool present[3] = {false, false, false};
  bool builds[3] = {true, true, false};
  int processResult = 0;
  int colours = -1;
  double decodeScale[3] = {1.0, 1.0, 1.0};
  double viewScale = 1.0;
  double pixelRatio = 1.0;
  double noFileScale = 0.0;
  double noFileDecodeScale = 0.0;
  std::function<void()> onDisplay;  // runs inside chooseAndDisplay

  QStringList steps;
  double previousZoom = -1;
  int colourCountBefore = -2;
};

}  // namespace kmo::test
