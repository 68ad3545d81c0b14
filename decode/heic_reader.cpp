/*
 * Turns a HEIF image, given by path or as bytes in memory, into a bitmap with its size, colour,
 * EXIF and XMP data. Both entry points give up with 1 when `run` is already 0, parse into a local
 * metadata object and meet in parsedToBitmap, which hands over to heic2mdbitmap. That step fills
 * `color` and `xmp` before it decodes, so a metadata-only call can return early with the same
 * fields set.
 */
#include "decode/heic_reader.h"

#include "decode/decode_options.h"
#include "decode/heif_metadata.h"
#include "decode/heif_tile_assembly.h"
#include "decode/rgb_color_info.h"
#include "decode/unaligned_data.h"
#include "vocab/flip_orientation.h"

namespace {

constexpr quint16 kPrimariesBT2020 = 9;
constexpr quint16 kTransferPQ = 16;
constexpr int kMainDecodeFlags = HEIF_DECODE_RGBA | HEIF_DECODE_PARALLEL_TILES | HEIF_DECODE_PARALLEL_ROWS;

int parsedToBitmap(heif_metadata_t& md, bool parsed, K265_prio_t priority, std::atomic<int>& run,
                   unaligned_data_t& bitmap, quint32 flags, rgb_color_info_t& color, QByteArray& xmp,
                   qint64 maxPixels, int threads) {
  // Item id 0 stands for no main image, so a file that parses but has none is reported like an
  // unreadable one.
  if (!parsed || !md.main.id) return 1;
  return heic2mdbitmap(priority, md, run, bitmap, flags, color, xmp, maxPixels, threads);
}

}  // namespace

int heic2bitmap(K265_prio_t priority, const QString& path, std::atomic<int>& run, unaligned_data_t& bitmap,
                quint32 flags, rgb_color_info_t& color, QByteArray& xmp, qint64 maxPixels, int threads) {
  if (run.load() == 0) return 1;
  heif_metadata_t md;
  const bool parsed = md.parse_metadata(path, HEIF_META_ALL);
  return parsedToBitmap(md, parsed, priority, run, bitmap, flags, color, xmp, maxPixels, threads);
}

int heicmem2bitmap(K265_prio_t priority, const void* data, qint64 size, std::atomic<int>& run,
                   unaligned_data_t& bitmap, quint32 flags, rgb_color_info_t& color, QByteArray& xmp,
                   qint64 maxPixels, int threads) {
  if (run.load() == 0) return 1;
  heif_metadata_t md;
  const bool parsed = md.parse_metadata(data, size, HEIF_META_ALL);
  return parsedToBitmap(md, parsed, priority, run, bitmap, flags, color, xmp, maxPixels, threads);
}

int heic2mdbitmap(K265_prio_t priority, heif_metadata_t& md, std::atomic<int>& run, unaligned_data_t& bitmap,
                  quint32 flags, rgb_color_info_t& color, QByteArray& xmp, qint64 maxPixels, int threads) {
  const qint64 width = md.main.width, height = md.main.height;
  // The size is set before the pixel limit is tested, so a caller that gets 3 still learns how
  // large the image is.
  color.imageSize = QSize(int(qMin<qint64>(width, 0x7FFFFFFF)), int(qMin<qint64>(height, 0x7FFFFFFF)));
  color.flags = RGBCI_SIZE;
  if (maxPixels > 0 && width * height > maxPixels) return 3;
  if (flags & DECODE_COLORINFO) {
    // BT.2020 PQ is signalled by a flag alone; an ICC profile is passed on only when the file's
    // colour entry is of an ICC type.
    if (md.colour.isNclx() && md.colour.transfer == kTransferPQ && md.colour.primaries == kPrimariesBT2020) {
      color.flags = RGBCI_SIZE | RGBCI_BT2020_PQ;
    } else if (md.colour.type == HEIF::FourCC("rICC") || md.colour.type == HEIF::FourCC("prof")) {
      color.iccProfile = md.colour.icc;
      color.flags |= RGBCI_ICC;
    }
  }
  if ((flags & DECODE_EXIF) && md.exif.size() > 4) {
    color.exifBlock = exifBlockOfItem(md.exif);
    if (!color.exifBlock.isEmpty()) color.flags |= RGBCI_EXIF;
  }
  // The angle is turned to the opposite direction: 90 becomes 270, and 0 stays 0 through the
  // modulo. A negative rotation leaves the orientation as the caller set it.
  if (md.main.rotation >= 0) color.orientation = quint8(kmo_flip2orientation((360 - md.main.rotation) % 360));
  if ((flags & DECODE_XMP) && !md.xmp.isEmpty()) {
    xmp = md.xmp;
    color.flags |= RGBCI_XMP;
  }
  if (flags & DECODE_METADATA_ONLY) return 0;
  // The limit is 800 ms plus 800 ms per full 1048576 pixels: 4000 x 3000 gives 11 * 800 + 800 =
  // 9600. The cap of 2000000 keeps the product within an int.
  const int timeoutMs = int(qMin<qint64>(width * height / 1048576, 2000000) * 800 + 800);
  const heif_rgbimage_view_t view =
      md.decode_mainimage(priority, run, bitmap, kMainDecodeFlags, timeoutMs, threads);
  return view.valid() ? 0 : 2;
}

QByteArray exifBlockOfItem(const QByteArray& item) {
  if (item.size() <= 4) return {};
  // The item starts with the offset from its fifth byte to the TIFF header
  // (6 when an "Exif\0\0" prefix sits between, 0 when the header follows
  // at once). The block handed on is the prefix and the TIFF data, as the
  // other readers hand it.
  const auto* b = reinterpret_cast<const uchar*>(item.constData());
  const quint32 offset = quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | b[3];
  // An offset of 6 in a 100-byte item keeps the bytes from index 10 on; 96 or more would start at
  // or past the end.
  if (offset >= quint32(item.size() - 4)) return {};
  return QByteArray("Exif\0\0", 6) + item.mid(int(4 + offset));
}
