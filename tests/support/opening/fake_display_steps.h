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

  void prepareParameters(const QString& file, CorvidData_wrapper* wrapper, JpegItem* item, unsigned flags,
                         bool xmp) override {
    steps << QStringLiteral("prepareParameters xmp=%1").arg(xmp);
    arguments << QStringLiteral("prepareParameters %1 %2 %3").arg(file).arg(mark(wrapper, item)).arg(flags);
  }
  int requestedImageIndex(CorvidData_wrapper* wrapper, JpegItem* item, unsigned flags) override {
    steps << "requestedImageIndex";
    arguments << QStringLiteral("requestedImageIndex %1 %2").arg(mark(wrapper, item)).arg(flags);
    return requested;
  }
  int processFile(CorvidData_wrapper* wrapper, JpegItem* item, int index, bool gridRawOff) override {
    steps << QStringLiteral("processFile gridRawOff=%1").arg(gridRawOff);
    arguments << QStringLiteral("processFile %1 %2").arg(mark(wrapper, item)).arg(index);
    if (processResult != 2)
      for (int i = 0; i < 3; ++i) present[i] = builds[i];
    return processResult;
  }
  void takeLoneImageXmp(const QString& file, JpegItem* item, bool xmp) override {
    steps << "takeLoneImageXmp";
    arguments << QStringLiteral("takeLoneImageXmp %1 %2 %3").arg(file).arg(mark(nullptr, item)).arg(xmp);
  }
  void noteWhiteBalanceState() override { steps << "noteWhiteBalanceState"; }
  void chooseAndDisplay(const QString& file, CorvidData_wrapper* wrapper, int direction, unsigned flags,
                        bool gridRawOff) override {
    steps << "chooseAndDisplay";
    arguments << QStringLiteral("chooseAndDisplay %1 %2 %3 %4 %5")
                     .arg(file)
                     .arg(mark(wrapper, nullptr))
                     .arg(direction)
                     .arg(flags)
                     .arg(gridRawOff);
    if (onDisplay) onDisplay();
  }
  void updateInterface(const QString& file, CorvidData_wrapper* wrapper, int direction, unsigned flags,
                       double zoom, int previousColours, bool gridRawOff) override {
    steps << "updateInterface";
    arguments << QStringLiteral("updateInterface %1 %2 %3 %4 %5")
                     .arg(file)
                     .arg(mark(wrapper, nullptr))
                     .arg(direction)
                     .arg(flags)
                     .arg(gridRawOff);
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

  static QString mark(const CorvidData_wrapper* wrapper, const JpegItem* item) {
    return QStringLiteral("%1/%2").arg(wrapper ? "raw" : "-", item ? "image" : "-");
  }

  QStringList steps;
  // The arguments of the steps that take the file: "raw" for a decoded
  // entry, "image" for a lone image, "-" for none.
  QStringList arguments;
  int requested = 0;  // the index requestedImageIndex answers
  double previousZoom = -1;
  int colourCountBefore = -2;
};

}  // namespace kmo::test
