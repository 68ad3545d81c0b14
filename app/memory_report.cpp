/*
 * Builds one line of name=value fields by asking the kernel, the C allocator and then each cache
 * in turn what it holds. Caches are reached through the window, and the fields of one that does
 * not exist are left out, so a reader must find fields by name, not by position. Nothing is stored
 * between calls, and the figures are taken one after another, not at a single instant.
 */
#include "app/memory_report.h"

#include <QFile>
#include <QStringList>

#include <malloc.h>

#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_jpeg_cache.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_decoder.h"
#include "processing/sliced_memory_manager.h"
#include "rawlib/core/large_block.h"
#include "render/kmo_texture.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "window/window_caches.h"

namespace {

// Rounds down: 1572864 bytes give 1, and anything under 1048576 gives 0.
qint64 mb(qint64 bytes) { return bytes >> 20; }

// A field of /proc/self/status in MB; -1 when absent.
qint64 statusMB(const QByteArray& status, const char* field) {
  // The colon is part of the search, so a longer field name that merely begins with `field` does
  // not match.
  const int at = status.indexOf(QByteArray(field) + ':');
  if (at < 0) return -1;
  const int end = status.indexOf('\n', at);
  // The kernel gives the value in kB, hence a shift by 10: "VmRSS:   204800 kB" is trimmed to
  // start at the number, the first word is 204800, and the result is 200. What follows the first
  // blank is dropped, unit included.
  return status.mid(at + int(qstrlen(field)) + 1, end - at).trimmed().split(' ').first().toLongLong() >> 10;
}

}  // namespace

QString kmo_memoryReport(KMO_MainWindow& w) {
  QFile statusFile(QStringLiteral("/proc/self/status"));
  // If the file cannot be opened the text is empty, and the line then says rss_mb=-1.
  const QByteArray status = statusFile.open(QIODevice::ReadOnly) ? statusFile.readAll() : QByteArray();
  QStringList parts;
  parts << QStringLiteral("rss_mb=%1").arg(statusMB(status, "VmRSS"));
  // These counters are size_t, so heaps beyond 2 GB are counted in full. The free figure is memory
  // the allocator still keeps, not memory given back to the system.
  const struct mallinfo2 heap = mallinfo2();
  parts << QStringLiteral("malloc_inuse_mb=%1 malloc_free_mb=%2 malloc_mmap_mb=%3")
               .arg(mb(qint64(heap.uordblks)))
               .arg(mb(qint64(heap.fordblks)))
               .arg(mb(qint64(heap.hblkhd)));
  if (KMO_CorvidMultiCache* raw = w.root().caches.rawCache()) {
    const raw_cache_memory_t held = raw->memoryHeld();
    parts << QStringLiteral("raw_slots=%1 raw_holding=%2 raw_busy=%3 raw_mb=%4")
                 .arg(held.usableSlots)
                 .arg(held.holding)
                 .arg(held.busy)
                 .arg(mb(held.bytes));
  }
  size_t keptBytes = 0;
  const size_t kept = corvid_kept_large_blocks(&keptBytes);
  parts << QStringLiteral("kept_blocks=%1 kept_mb=%2 kept_limit_mb=%3")
               .arg(kept)
               .arg(mb(qint64(keptBytes)))
               .arg(mb(qint64(corvid_kept_bytes_limit)));
  if (KMO_JpegCache* images = w.root().caches.jpegCache()) {
    // The busy count below is not part of this record but asked of the cache separately, so it
    // need not match the other figures exactly.
    const jpeg_cache_memory_t held = images->memoryHeld();
    parts << QStringLiteral("image_slots=%1 image_holding=%2 image_busy=%3 image_pixel_mb=%4 image_file_mb=%5 "
                            "image_warm_mb=%6")
                 .arg(held.usableSlots)
                 .arg(held.holding)
                 .arg(images->busyDecodes())
                 .arg(mb(held.pixelBytes))
                 .arg(mb(held.fileBytes))
                 .arg(mb(held.warmBytes));
  }
  if (thumbnail_data_t* thumbs = w.thumbnailData()) {
    if (thumbs->decoder) {
      KMO_MetadataCache& cache = thumbs->decoder->metadataCache();
      int items = 0;
      // Must come before the fields are put together, as the call also fills `items`.
      const qint64 bytes = cache.thumbnailBytesHeld(&items);
      parts << QStringLiteral("thumb_items=%1 thumb_mb=%2 thumb_budget_mb=%3")
                   .arg(items)
                   .arg(mb(bytes))
                   .arg(cache.budgetKB.load() >> 10);
    }
    if (thumbs->model) parts << QStringLiteral("model_rows=%1").arg(thumbs->model->rowCount());
  }
  parts << QStringLiteral("slices_mb=%1 textures_mb=%2")
               .arg(mb(sliced_memory_manager::processBytesHeld()))
               .arg(mb(KMO_Texture::processBytes()));
  return parts.join(QLatin1Char(' '));
}
