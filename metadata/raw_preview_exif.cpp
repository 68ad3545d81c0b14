#include "metadata/raw_preview_exif.h"

#include <QByteArray>

#include "decode/corvid_data_wrapper.h"
#include "decode/jpeg_decompressor.h"

namespace {

// The bytes of a JPEG preview read for its header, the larger when the
// header runs past the smaller (an EXIF segment alone may take 64 KB), and
// the fewest that can hold one.
constexpr int kPreviewHeadBytes[] = {64 * 1024, 256 * 1024};
constexpr long long kSmallestPreview = 64;

}  // namespace

EXIFInfo kmo_rawPreviewExif(CorvidData_wrapper* raw) {
  EXIFInfo preview;
  if (!raw->is_jpeg_thumb() || !raw->thumbOk()) return preview;
  QByteArray head;
  for (const int capacity : kPreviewHeadBytes) {
    head.resize(capacity);
    const long long got = raw->thumb_head(reinterpret_cast<unsigned char*>(head.data()), head.size());
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(head.constData());
    if (got < kSmallestPreview || bytes[0] != 0xFF || bytes[1] != 0xD8) break;
    KMO_JpegDecompressor jpeg;
    if (jpeg.readHeader(bytes, static_cast<unsigned long>(got))) {
      preview.parseFrom(bytes, unsigned(got));
      return preview;
    }
    if (got < capacity) break;  // the whole preview, and no header in it
  }
  const corvid_thumbnail_t& thumb = raw->imgdata.thumbnail;
  if (raw->unpack_thumb() == 0 && thumb.format == CORVID_THUMBNAIL_JPEG && thumb.data && thumb.length > 0)
    preview.parseFrom(reinterpret_cast<const unsigned char*>(thumb.data), thumb.length);
  return preview;
}
