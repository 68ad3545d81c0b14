#pragma once
// The processor's three images and the window around them for the choice of
// the image to show: images are set up by the test, calls are recorded.
#include <QStringList>

#include "browse/opening/base/kmo_image_choice_ports.h"

namespace kmo::test {

// One image of the fake processor.
struct FakeImage {
  bool present = false;
  bool orientationKnown = false;
  bool compressed = false;
  bool unpacks = true;
  int storedOrientation = 1;
  int exifOrientation = 1;
};

class FakeImageChoiceProcessor : public KMO_ImageChoiceProcessorPort {
 public:
  FakeImage images[3];
  bool previewKeepsOrientation = false;
  int flip = 0;
  QStringList unpacked;  // indexes asked to unpack

  bool imagePresent(int i) const override { return images[i].present; }
  bool orientationKnown(int i) const override { return images[i].orientationKnown; }
  bool previewKeepsStoredOrientation() const override { return previewKeepsOrientation; }
  int storedOrientation(int i) const override { return images[i].storedOrientation; }
  int exifOrientation(int i) const override { return images[i].exifOrientation; }
  bool keptCompressed(int i) const override { return images[i].compressed; }
  bool unpackOnDemandImage(int i) override {
    unpacked << QString::number(i);
    if (!images[i].unpacks) {
      images[i].present = false;
      return false;
    }
    images[i].compressed = false;
    return true;
  }
  // The processor's rule: i = requested, or viewChoice - 1 when positive,
  // within 0..2; an absent image falls back to the others.
  int getStartingImageIndex(int requested, int viewChoice, bool preferExternal) const override {
    const int b = viewChoice > 0 ? viewChoice - 1 : requested;
    const int i = b < 0 ? 0 : (b > 2 ? 2 : b);
    if (images[i].present) return (i == 1 && preferExternal && images[2].present) ? 2 : i;
    if (i == 0) return images[1].present ? 1 : 2;
    if (i == 1) return images[2].present ? 2 : 0;
    return images[1].present ? 1 : 0;
  }
  int flipCode(CorvidData_wrapper*) const override { return flip; }
};

class FakeImageChoiceWindow : public KMO_ImageChoiceWindowPort {
 public:
  int orientation = 1;
  int rotatedTo = 0;  // 0: no rotation asked
  bool noImage = false;
  QStringList calls;

  int sceneOrientation() const override { return orientation; }
  void setSceneOrientation(int o) override { orientation = o < 2 ? 1 : (o > 7 ? 8 : o); }
  void setSceneNoImage() override { noImage = true; }
  void rotateView(int o) override { rotatedTo = o; }
  void hideFeedbackOverlay() override { calls << "hideFeedback"; }
  void updateWBControls() override { calls << "updateWBControls"; }
  void displayImage(bool noRepaint) override { calls << QString("displayImage %1").arg(noRepaint); }
  void enableCopySettingsButtons() override { calls << "enableCopySettingsButtons"; }
};

}  // namespace kmo::test
