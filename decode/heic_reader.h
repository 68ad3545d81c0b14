#pragma once
// HEIF files to the decoded-image form.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <atomic>

#include "decode/canon_heif_decoder.h"
#include "decode/k265_prio.h"

struct heif_metadata_t;
struct rgb_color_info_t;
struct unaligned_data_t;

// Result codes as for the other still-image readers: 0 decoded, 1 cancelled
// or not a readable HEIF file, 2 nothing decoded, 3 more than maxPixels
// pixels. `threads` decoder threads
// may work on the image at `priority`.
int heic2bitmap(K265_prio_t priority, const QString& path, std::atomic<int>& run, unaligned_data_t& bitmap,
                quint32 flags, rgb_color_info_t& color, QByteArray& xmp, qint64 maxPixels, int threads);
// The same for HEIF data in memory, which must outlive the call.
int heicmem2bitmap(K265_prio_t priority, const void* data, qint64 size, std::atomic<int>& run,
                   unaligned_data_t& bitmap, quint32 flags, rgb_color_info_t& color, QByteArray& xmp,
                   qint64 maxPixels, int threads);
// The same for a parsed file: 0 decoded (or metadata only), 2 nothing
// decoded, 3 larger than maxPixels.
int heic2mdbitmap(K265_prio_t priority, heif_metadata_t& metadata, std::atomic<int>& run, unaligned_data_t& bitmap,
                  quint32 flags, rgb_color_info_t& color, QByteArray& xmp, qint64 maxPixels, int threads);

// The EXIF block ("Exif\0\0" and the TIFF data) of a HEIF Exif item, found
// through the item's offset to its TIFF header; empty when the offset does
// not lie inside the item.
QByteArray exifBlockOfItem(const QByteArray& item);

// The HEIF entry points as a caller holds them, so that a test can put a
// reader of its own in their place.
struct heif_reader_calls_t {
  decltype(&heic2bitmap) fromPath = &heic2bitmap;
  decltype(&heicmem2bitmap) fromMemory = &heicmem2bitmap;
  // The HEIF preview of a CR3 file: 3 when it was decoded into the image.
  int (*cr3Preview)(canon_heif_decoder& decoder, int priority, std::atomic<int>& run, const quint8* data,
                    qint64 length, int megapixelLimit, int dropRows, bool rgba, heif_decoder_rgbimage& out) =
      &canon_heif_preview;
};
