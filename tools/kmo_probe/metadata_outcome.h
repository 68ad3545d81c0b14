#pragma once
// The settings the metadata readers run with in the probe and its tests,
// and what one metadata item says about its file, in plain values.
#include <QImage>
#include <QSize>
#include <QString>

#include "metadata/metadata_cache_item.h"

namespace kmo_probe {

// The metadata options of a fresh installation ("HQThumbnails",
// "HEICPreferThumbnails", "HEICOrientationPreferEXIF") and the display
// size the decoder is made with.
constexpr unsigned int kDefaultMetadataOptions = 0x10 | 0x400 | 0x800;
inline const QSize kDefaultDisplaySize(1920, 1080);

// File kinds and global parameters as a fresh installation publishes them
// (content analysis on, TIFF, PNG and HEIF read, no thumbnail database).
void publishMetadataDefaults();

// What the decoder announced for one file.
struct MetadataOutcome {
  QString file;
  bool answered = false;     // the decoder announced the file (else the wait ran out)
  bool missing = false;      // announced with a null item
  unsigned int flags = 0;    // MDI_ bits of the item
  quint32 captureTime = 0;   // seconds since 1970; 0 unknown
  int captureMs = -1;
  int orientation = 0;
  QSize size{-1, -1};
  QString makeModel;
  QString thumbSource;       // where the thumbnail came from, or why there is none
  QString thumbOrigin;       // with a database: "database" or "decoded"; else empty
  QImage thumbnail;          // the first thumbnail (a status picture on failure)
  qint64 elapsedMs = 0;      // from the request to the answer
};

// The outcome of one item; `path` decides the kind named as the source.
MetadataOutcome describeMetadata(const QString& path, const SharedMetadataCacheItem& item);

// The capture time as local "yyyy:MM:dd hh:mm:ss", with ".mmm" when the
// milliseconds are known; empty when the time is unknown.
QString captureText(quint32 seconds, int ms);

}  // namespace kmo_probe
