#pragma once
// The result of reading one file: its flag bits, its metadata summary and
// its two thumbnails. Created with new and shared through
// SharedMetadataCacheItem by the cache, the decoder and the thumbnail model.
#include <QDateTime>
#include <QImage>
#include <QMetaType>
#include <QPixmap>
#include <QSharedPointer>

#include "metadata/kmo_exifxmp_item.h"

// Bits of MetadataCacheItem::flags.
enum : unsigned int {
  MDI_EXIF = 0x2,               // the reader found EXIF data
  MDI_FILEINFO_ONLY = 0x4,      // a PNG without EXIF: file information only
  MDI_XMP = 0x8,                // XMP values were read
  MDI_METADATA = 0x10,          // metadata was requested and the reader ran
  MDI_NO_EXIF = 0x20,           // readable, no EXIF
  MDI_NO_XMP = 0x40,            // no XMP values were read
  MDI_THUMB = 0x80,             // thumbnail result 1
  MDI_UNREADABLE = 0x100,       // the reader could not open or recognise the file
  MDI_THUMB_RETRY = 0x200,      // thumbnail result 4, or a result outside 1..6
  MDI_THUMB_NOFILE = 0x400,     // thumbnail result 2
  MDI_THUMB_FAILED = 0x800,     // thumbnail result 3
  MDI_THUMB_TOOBIG = 0x1000,    // thumbnail result 5
  MDI_THUMB_BADPREVIEW = 0x2000,// thumbnail result 6
  MDI_MISSING = 0x4000,         // neither file of the pair is readable
  MDI_XMP_OFF = 0x80000,        // XMP reading is off for this kind of file
};

enum : unsigned int {
  MDI_EXIF_DONE = MDI_EXIF | MDI_FILEINFO_ONLY | MDI_NO_EXIF,        // 0x26
  MDI_XMP_DONE = MDI_XMP | MDI_METADATA | MDI_NO_XMP,                // 0x58
  MDI_THUMB_OUTCOME = MDI_THUMB | MDI_THUMB_NOFILE | MDI_THUMB_FAILED | MDI_THUMB_TOOBIG |
                      MDI_THUMB_BADPREVIEW,                            // 0x3C80
  MDI_THUMB_ALL = MDI_THUMB_OUTCOME | MDI_THUMB_RETRY,                // 0x3E80
  MDI_ALL_READ = 0x3CFE,  // everything a read sets: 0x2..0x80 and 0x400..0x2000
};

// The flag bit of thumbnail result code 1..6; anything else asks for a retry.
unsigned int thumbResultFlag(int result);

typedef QSharedPointer<QPixmap> SharedPixmap;

struct MetadataCacheItem {
  unsigned int flags = 0;
  unsigned int queuedFlags = 0;  // request bits of the jobs queued for the file
  qint32 repeatCount = 0;        // refused repeat requests
  QDateTime created;             // when the job that made the item started
  SharedEXIFXMPItem exif;        // null when no metadata was asked for
  SharedPixmap thumbnail;        // at thumbSize; null when none was made
  SharedPixmap secondThumbnail;  // at secondSize; null when none was made
  // The finished thumbnails of a worker on a platform without pixmaps on
  // threads; adoptImages turns them into the two pixmaps on the GUI thread.
  QImage thumbnailImage;
  QImage secondThumbnailImage;

  // Makes the pixmaps from the waiting images (keeping their device pixel
  // ratio) and clears the images. GUI thread only.
  void adoptImages();
  bool hasThumbnail() const { return !thumbnail.isNull(); }
  // Drops both pixmaps.
  void dropThumbnails();
};

typedef QSharedPointer<MetadataCacheItem> SharedMetadataCacheItem;

Q_DECLARE_METATYPE(SharedPixmap)
Q_DECLARE_METATYPE(SharedMetadataCacheItem)
