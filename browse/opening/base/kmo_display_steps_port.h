#pragma once
// The steps of a display that the main view's processor, its scene and the
// interface carry out, called in this order by the display stage: the
// processing parameters, the requested image, the processing itself, the
// image choice with its display call, and the interface after it.
#include <QString>

class CorvidData_wrapper;
struct JpegItem;

class KMO_DisplayStepsPort {
 public:
  virtual ~KMO_DisplayStepsPort() = default;

  // What the main processor shows now.
  // Colour count of the shown image; -1 when it holds none of its images.
  virtual int shownColourCount() = 0;
  virtual bool processorHoldsImage() = 0;
  // Whether image 0..2 (raw data, embedded preview, external image) is present.
  virtual bool imagePresent(int index) = 0;
  virtual double imageDecodeScale(int index) = 0;

  // The primary view's zoom: its transform scale, the window's pixel ratio,
  // and the scale and decode scale saved when the last image was removed.
  virtual double primaryViewScale() = 0;
  virtual double devicePixelRatio() = 0;
  virtual double savedNoFileScale() = 0;
  virtual double savedNoFileDecodeScale() = 0;
  // Keeps the zoom and position of the image shown before.
  virtual void storeZoomInfo() = 0;

  // Exposure, tone curve, white balance and a pending preset for the file.
  virtual void prepareParameters(const QString& file, CorvidData_wrapper* wrapper, JpegItem* item,
                                 unsigned flags, bool xmpEnabledForType) = 0;
  // The image index the processor is asked to build first.
  virtual int requestedImageIndex(CorvidData_wrapper* wrapper, JpegItem* item, unsigned flags) = 0;
  // Builds the processor's images: 2 out of memory, 4 image over the size
  // limits, 5 format not supported, anything else success.
  virtual int processFile(CorvidData_wrapper* wrapper, JpegItem* item, int requestedIndex,
                          bool gridRawOff) = 0;
  // Takes the XMP packet of a lone non-RAW image into the processor.
  virtual void takeLoneImageXmp(const QString& file, JpegItem* item, bool xmpEnabledForType) = 0;
  virtual void noteWhiteBalanceState() = 0;
  // Orientation, image choice, unpack on demand and the display call.
  virtual void chooseAndDisplay(const QString& file, CorvidData_wrapper* wrapper, int direction,
                                unsigned flags, bool gridRawOff) = 0;
  // Interface, file bookkeeping, sidecars, status bar, EXIF and white
  // balance after the display; `previousZoom` in image pixels.
  virtual void updateInterface(const QString& file, CorvidData_wrapper* wrapper, int direction,
                               unsigned flags, double previousZoom, int previousColourCount,
                               bool gridRawOff) = 0;
};
