#pragma once
// Runs JPEG, PNG, TIFF and HEIF files through a real non-RAW image cache the
// way the display does: a display request, the answer, then the slot given
// back with unlockCacheEntry. Needs a QCoreApplication on the calling thread.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class KMO_H265_Engine;
struct JpegItem;

namespace kmo_probe {

// What the display received for one file.
struct ImageCacheOutcome {
  QString file;
  QString answer;         // the signal that answered, or "timeout"
  bool decoded = false;   // an image came with the answer
  int decodeResult = -1;  // the reader's code in the slot; -1 without a slot
  int width = 0;
  int height = 0;
  float scale = 1.0f;
  quint32 colorFlags = 0;
  int iccBytes = 0;
  int xmpBytes = 0;
  int exifTags = 0;       // tags of the image's EXIF record
  int exifBlockBytes = 0; // raw EXIF block kept for PNG and HEIF
  int orientation = 0;    // EXIF orientation the HEIF reader derived; 0 none
};

// Called while the display holds the slot, before it is given back.
using ImageDisplayHook = std::function<void(const QString& file, const JpegItem& item)>;

// File kinds as the default preferences give them (content analysis on,
// TIFF, PNG and HEIF read) and the H.265 engine HEIF files decode through,
// made as the program makes it with the default settings; the engine lives
// as long as the returned object.
std::unique_ptr<KMO_H265_Engine> setUpStillImageReading();

QList<ImageCacheOutcome> runImageCache(const QStringList& files, int limitMegapixels,
                                       const ImageDisplayHook& hook = {});

}  // namespace kmo_probe
