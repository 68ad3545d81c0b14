#pragma once
// One job of the metadata pipeline: which file to read, what to read from
// it and at which thumbnail sizes. A plain value, copied whenever it changes
// hands (queue, worker record, queued signal).
#include <QFileInfo>
#include <QList>
#include <QMetaType>
#include <QSize>

#include "vocab/kmo_fileinfoex.h"

// Request bits of MetadataQueueItem::flags.
enum : unsigned int {
  MDQ_EXIF = 0x2,                    // metadata; done with MDI bits 0x26
  MDQ_FILEINFO = 0x4,                // sent with MDQ_EXIF and MDQ_XMP
  MDQ_XMP = 0x8,                     // XMP values; done with MDI bits 0x58
  MDQ_METADATA = 0x10,               // sent with MDQ_EXIF and MDQ_XMP
  MDQ_THUMB = 0x80,                  // thumbnail; done with MDI bits 0x3C80
  MDQ_AFTER_WRITE = 0x8000,          // the re-read after an XMP write
  MDQ_ONCE = 0x10000,                // not queued when the same bits are queued
  MDQ_FORCE = 0x40000,               // read again; the result replaces the item
  MDQ_OPENED = 0x100000,             // the file being opened
  MDQ_NO_RATING_CHANGE = 0x200000,   // the write changed neither rating nor label
  MDQ_LAST_TRY = 0x400000,           // report whatever was obtained
};

// Request masks of the pipeline's callers.
enum : unsigned int {
  MDQ_MASK_METADATA = MDQ_EXIF | MDQ_FILEINFO | MDQ_XMP | MDQ_METADATA,  // 0x1E
  MDQ_MASK_METADATA_THUMB = MDQ_MASK_METADATA | MDQ_THUMB,               // 0x9E
};

// A file as a read found it: its size and modification time (ms since
// 1970); -1 when it could not be looked at.
struct file_stamp_t {
  qint64 size = -1;
  qint64 modifiedMs = -1;

  bool valid() const { return size >= 0 && modifiedMs >= 0; }
  bool operator==(const file_stamp_t& o) const { return size == o.size && modifiedMs == o.modifiedMs; }
  bool operator!=(const file_stamp_t& o) const { return !(*this == o); }
  // The file at `path` as it is now.
  static file_stamp_t of(const QString& path);
};

struct MetadataQueueItem {
  unsigned int flags = 0;
  KMO_FileInfoEx file;         // the main file of the pair, with its lock state
  QFileInfo pairedFile;        // the JPEG of a RAW+JPEG pair; no path when none
  QSize thumbSize{-1, -1};     // first thumbnail size; (-1, -1) unset
  QSize secondSize{-1, -1};    // second thumbnail size; (-1, -1) unset
  unsigned int generation = 0; // the decoder's rename generation at hand-out
  qint64 queuedMs = 0;         // last put into a decoder queue (ms since 1970)
  qint64 decodeStartMs = 0;    // set by the worker around the read
  qint64 decodeEndMs = 0;
  file_stamp_t readStamp;      // the main file after a failed read

  // Neither the main nor the paired file has a path.
  bool isEmpty() const { return file.filePath().isEmpty() && pairedFile.filePath().isEmpty(); }
};

typedef QList<MetadataQueueItem> MetadataQueueList;

// The hash of the lower-cased main path with the seed, plus (seed XOR
// flags), wrapping: jobs for one file with other request bits differ, jobs
// whose paths differ only in letter case agree.
uint qHash(const MetadataQueueItem& item, uint seed = 0);

Q_DECLARE_METATYPE(MetadataQueueItem)
Q_DECLARE_METATYPE(MetadataQueueList)
