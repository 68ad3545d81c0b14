#pragma once
// A raw processor's three images (0 raw data, 1 embedded preview or lone
// image, 2 external image) as the image choice and the hand-off to a GPU
// scene read them: presence, orientation sources, on-demand unpacking,
// sizes and colour records.
#include "browse/opening/base/kmo_display_ports.h"
#include "browse/opening/base/kmo_image_choice_ports.h"

class KMO_RawProcessor;

class KMO_ProcessorImages : public KMO_DisplayProcessorPort, public KMO_ImageChoiceProcessorPort {
 public:
  explicit KMO_ProcessorImages(KMO_RawProcessor& processor) : processor_(processor) {}

  bool imagePresent(int index) const override;
  bool orientationKnown(int index) const override;
  bool previewKeepsStoredOrientation() const override;
  int storedOrientation(int index) const override;
  int exifOrientation(int index) const override;
  bool keptCompressed(int index) const override;
  bool unpackOnDemandImage(int index) override;
  int getStartingImageIndex(int requested, int viewChoice, bool preferExternal) const override;
  int flipCode(CorvidData_wrapper* wrapper) const override;

  QSize displaySize(int index) const override;
  float decodeScale(int index) const override;
  bool readerSetProfile(int index) const override;
  QString profileName(int index) const override;
  QByteArray iccBytes(int index) const override;
  QString outputSpaceKey(int index) const override;
  QString outputSpaceName(int index) const override;
  QString rawOutputKey() const override;
  bool holdsRawData() const override;
  // The colour space the raw file names for its preview (DNG
  // PreviewColorSpace: 2 sRGB, 3 Adobe RGB, 4 ProPhoto RGB; 0 none).
  int colorSpaceCode() const override;

 private:
  KMO_RawProcessor& processor_;
};
