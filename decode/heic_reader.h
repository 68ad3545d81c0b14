#pragma once
// HEIF files to the decoded-image form.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <atomic>

#include "decode/canon_heif_decoder.h"
#include "decode/k265_prio.h"

struct rgb_color_info_t;
struct unaligned_data_t;

// Result codes as for the other still-image readers: 0 decoded, 1 cannot be
// read, 2 no memory, 3 more than maxPixels pixels. `threads` decoder threads
// may work on the image at `priority`.
int heic2bitmap(K265_prio_t priority, const QString& path, std::atomic<int>& run, unaligned_data_t& bitmap,
                quint32 flags, rgb_color_info_t& color, QByteArray& xmp, qint64 maxPixels, int threads);
// The same for a HEIF file held in memory.
int heicmem2bitmap(K265_prio_t priority, const quint8* data, qint64 length, std::atomic<int>& run,
                   unaligned_data_t& bitmap, quint32 flags, rgb_color_info_t& color, QByteArray& xmp,
                   qint64 maxPixels, int threads);

// The HEIF entry points as a caller holds them, so that a test can put a
// reader of its own in their place.
struct heif_reader_calls_t {
  decltype(&heic2bitmap) fromPath = &heic2bitmap;
  decltype(&heicmem2bitmap) fromMemory = &heicmem2bitmap;
  // The HEIF preview of a CR3 file: 3 when it was decoded into the image.
  int (*cr3Preview)(canon_heif_decoder& decoder, int priority, std::atomic<int>& run, const quint8* data,
                    qint64 length, int megapixelLimit, int bits, bool rgb, heif_decoder_rgbimage& out) =
      &canon_heif_preview;
};
