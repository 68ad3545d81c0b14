#pragma once
// The steps of showing a decoded file in a secondary window that the view
// grid's own raw processor, the window's scene, view and title bar carry
// out, called in this order by the secondary display stage.
#include <QString>

class CorvidData_wrapper;
struct JpegItem;

class KMO_SecondaryDisplayPort {
 public:
  virtual ~KMO_SecondaryDisplayPort() = default;
  // Whether the window's scene shows an image now.
  virtual bool sceneHoldsImage(int window) = 0;
  // XMP record, exposure correction, colour matrix, tone curve and white
  // balance of the grid processor for the file.
  virtual void prepareParameters(const QString& file, CorvidData_wrapper* wrapper, bool xmpEnabledForType) = 0;
  // Builds the grid processor's images: 2 out of memory.
  virtual int processFile(CorvidData_wrapper* wrapper, JpegItem* item) = 0;
  // Reads the XMP packet a lone non-RAW image carries.
  virtual void takeLoneImageXmp(const QString& file, JpegItem* item, bool xmpEnabledForType) = 0;
  // Whether the grid processor holds raw data for the file.
  virtual bool rawDataPresent() = 0;
  // Orientation, image choice, the image handed to the window's scene, the
  // window's zoom and its repaint. `hadImage`: the scene showed an image
  // before this file.
  virtual void showInWindow(CorvidData_wrapper* wrapper, int window, bool hadImage) = 0;
  // Title bar (file, type letter, index, preset), the scene's on-screen
  // sharpening and the multi-window menus.
  virtual void nameWindow(const QString& file, int window) = 0;
};
