#pragma once
// What the hand-off of a processed image to the GPU scene asks of a raw
// processor (its three images and their colour records) and of the primary
// scene, view and window.
#include <QByteArray>
#include <QSize>
#include <QString>

class KMO_DisplayProcessorPort {
 public:
  virtual ~KMO_DisplayProcessorPort() = default;
  virtual bool imagePresent(int index) const = 0;
  // Display size of the image's slice layout, after pixel-aspect correction.
  virtual QSize displaySize(int index) const = 0;
  // Source pixels per decoded pixel (1 at full size).
  virtual float decodeScale(int index) const = 0;
  // The image's profile was set by the JPEG reader (flag bit 11).
  virtual bool readerSetProfile(int index) const = 0;
  // The image's colour record: profile name and ICC bytes.
  virtual QString profileName(int index) const = 0;
  virtual QByteArray iccBytes(int index) const = 0;
  // Output colour spaces by index (clamped to 0..3): key and display name.
  virtual QString outputSpaceKey(int index) const = 0;
  virtual QString outputSpaceName(int index) const = 0;
  // The output colour space chosen for raw data, or its default.
  virtual QString rawOutputKey() const = 0;
  // Whether raw-file data are held, and the raw file's colour-space code.
  virtual bool holdsRawData() const = 0;
  virtual int colorSpaceCode() const = 0;
};

class KMO_DisplayWindowPort {
 public:
  virtual ~KMO_DisplayWindowPort() = default;
  // Primary scene.
  virtual void selectShader(int resampleMode, int downsampleMode, int focusPeaking, int focusPeakingMode) = 0;
  virtual bool sceneUploadsInParallel() const = 0;
  virtual bool sceneHasHalfFloat() const = 0;
  virtual unsigned sceneGPURenderCaps() const = 0;
  // Hands image `index` of the main processor, with its processing data,
  // to the primary scene.
  virtual void setPhoto(int memoryMode, int index, const QString& profileKey, unsigned uploadMode) = 0;
  // Makes sure a grading map of the profile exists: 0 when it can be used.
  virtual int checkOrCreateProfile(const QString& name, const QByteArray& icc, bool readerProfile) = 0;
  // Primary view and window.
  virtual void setViewDecodeScale(float factor) = 0;
  virtual void checkUSMPossible() = 0;
  virtual void hideMessage() = 0;
  virtual void displayExposureValue() = 0;
  virtual void updateAll() = 0;
  virtual int focusPeakingState() const = 0;
  // A modal information box over the main window, styled with the dialog
  // style sheet when asked.
  virtual void showInformation(const QString& title, const QString& text, bool styled) = 0;
  // GPU capabilities of the machine and the processor.
  virtual bool gpuRenderingPossible() const = 0;
  virtual bool halfFloatConversion() const = 0;
  // Hands the capability word to both raw processors of the window, with
  // the primary scene as their scene link (none when `linkScene` is false).
  virtual void setProcessorsGPU(unsigned word, bool linkScene) = 0;
};

// The grading map of an image's embedded profile, made by the window's
// colour management: 0 installed (already or now), 1 failed.
class KMO_GradingMapPort {
 public:
  virtual int checkOrCreateProfile(const QString& key, const QByteArray& iccProfile, bool mono) = 0;

 protected:
  ~KMO_GradingMapPort() = default;
};
