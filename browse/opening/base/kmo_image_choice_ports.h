#pragma once
// What the choice of the image to show asks of the main view's raw
// processor (its three images: 0 raw data, 1 embedded preview or lone image,
// 2 external image) and of the window around it.

class CorvidData_wrapper;

class KMO_ImageChoiceProcessorPort {
 public:
  virtual ~KMO_ImageChoiceProcessorPort() = default;
  virtual bool imagePresent(int index) const = 0;
  // The image's orientation source is known: the decoder's flip code for
  // the raw data, the EXIF data for the others.
  virtual bool orientationKnown(int index) const = 0;
  // The embedded preview's stored orientation is used as it stands.
  virtual bool previewKeepsStoredOrientation() const = 0;
  virtual int storedOrientation(int index) const = 0;
  // EXIF tag 274 of the image's metadata, 1 when absent.
  virtual int exifOrientation(int index) const = 0;
  // The image is held compressed, to be unpacked when first shown.
  virtual bool keptCompressed(int index) const = 0;
  virtual bool unpackOnDemandImage(int index) = 0;
  // The image to start from: `requested` when `viewChoice` is 0 or less,
  // else `viewChoice` - 1, with the fallbacks for absent images.
  virtual int getStartingImageIndex(int requested, int viewChoice, bool preferExternal) const = 0;
  // The decoder's flip code of a decoded raw file.
  virtual int flipCode(CorvidData_wrapper* wrapper) const = 0;
};

class KMO_ImageChoiceWindowPort {
 public:
  virtual ~KMO_ImageChoiceWindowPort() = default;
  // The primary scene's EXIF orientation (stored within 1..8).
  virtual int sceneOrientation() const = 0;
  virtual void setSceneOrientation(int orientation) = 0;
  // The primary scene holds no image (grid mode without raw handling).
  virtual void setSceneNoImage() = 0;
  // Shows the primary image in an orientation stored with the file.
  virtual void rotateView(int orientation) = 0;
  // Hides the rating and label feedback overlay when it is shown.
  virtual void hideFeedbackOverlay() = 0;
  virtual void updateWBControls() = 0;
  virtual void displayImage(bool noRepaint) = 0;
  virtual void enableCopySettingsButtons() = 0;
};
