// The reader's decoders: JPEG from the mapped file with libjpeg (EXIF, XMP
// and ICC profile on the way), and the PNG, TIFF and HEIF readers.
#include <QFileInfo>
#include <QThread>

#include <cstdlib>
#include <cstring>

#include "decode/decode_options.h"
#include "decode/heic_reader.h"
#include "decode/jpeg_decompressor.h"
#include "decode/jpeg_parallel_decoder.h"
#include "decode/kmo_jpeg_reader.h"
#include "decode/png_reader.h"
#include "decode/tiff_reader.h"
#include "processing/base/jpeg_limits.h"

namespace {

constexpr qint64 kMegapixel = 1048576;
constexpr unsigned kMaxMarkerBytes = 65535;
// The XMP namespace URI and its zero byte, which open an XMP APP1 segment.
constexpr char kXmpIdentifier[] = "http://ns.adobe.com/xap/1.0/";
constexpr int kXmpIdentifierBytes = 29;

// The first APP1 marker that holds an XMP packet, without its identifier
// and with one zero byte added.
QByteArray xmpPacket(const jpeg_decompress_struct& cinfo) {
  for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next) {
    if (m->marker != JPEG_APP0 + 1 || m->data_length < 32) continue;
    if (std::memcmp(m->data, kXmpIdentifier, kXmpIdentifierBytes) != 0) continue;
    QByteArray packet(reinterpret_cast<const char*>(m->data) + kXmpIdentifierBytes,
                      int(m->data_length) - kXmpIdentifierBytes);
    packet.append('\0');
    return packet;
  }
  return QByteArray();
}

void readIcc(KMO_JpegDecompressor& jpeg, decoded_image_t& image) {
  JOCTET* profile = nullptr;
  unsigned length = 0;
  if (jpeg.readIccProfile(&profile, &length) && profile && length > 0) {
    image.color.iccProfile = QByteArray(reinterpret_cast<const char*>(profile), int(length));
    if (jpeg.cinfo.out_color_space == JCS_GRAYSCALE) image.color.flags |= RGBCI_GRAY;
  }
  std::free(profile);
}

// Rows straight into the bitmap from row `from` on (the rows above it are
// there already: libjpeg decodes them again into a spare row), each
// published to `progress` (when there is one) once final; a stop request
// keeps the rows read so far. `complete` tells whether every row was read.
bool decodeRows(KMO_JpegDecompressor& jpeg, unaligned_data_t& bitmap, bool cmyk, const std::atomic<int>& run,
                KMO_DecodeProgress* progress, bool& complete, qint32 from) {
  complete = false;
  if (!jpeg.skipRowsUntil(from)) return false;
  for (qint32 row = from; row < bitmap.height; row++) {
    quint8* line = bitmap.data + qint64(row) * bitmap.pitch;
    if (!jpeg.readRow(line)) return false;
    if (cmyk) kmo_jpegCmykRowToRgba(line, bitmap.width, jpeg.cinfo.saw_Adobe_marker);
    if (progress) progress->publishRows(row + 1, bitmap.height);
    if (run.load() == 0) return true;
  }
  complete = true;
  return true;
}

// The rows on `threads` threads where the parallel decoder takes the
// stream: Decoded, or Cancelled (a stop request; the rows published kept);
// Declined leaves `from` rows, published, for libjpeg to go on after.
KMO_JpegParallelDecoder::Result decodeRowsOnThreads(KMO_JpegParallelDecoder& parallel, KMO_JpegDecompressor& jpeg,
                                                    unaligned_data_t& bitmap, const uchar* bytes, qint64 length,
                                                    int threads, const std::atomic<int>& run,
                                                    KMO_DecodeProgress* progress, qint32& from) {
  from = 0;
  if (!parallel.prepare(jpeg.cinfo, bytes, size_t(length))) return KMO_JpegParallelDecoder::Result::Declined;
  const KMO_JpegParallelDecoder::Result result =
      parallel.decode(kmo_jpegRowsOf(bitmap), {threads, 0, 0}, &run, [progress, &bitmap](int done) {
        if (progress) progress->publishRows(done, bitmap.height);
      });
  from = qint32(parallel.rowsDone());
  return result;
}

// Header, reduction, profile, XMP and pixels; false leaves clearing to the
// caller. The header goes to `progress` once the metadata and the bitmap's
// geometry and memory are final: nothing but pixel rows changes after it.
// With more than one thread (and `parallel`, whose buffers are kept from
// decode to decode) the rows are decoded on threads where the stream
// allows, byte for byte as libjpeg decodes them.
bool decodeJpeg(KMO_JpegDecompressor& jpeg, KMO_JpegParallelDecoder* parallel, int threads, decoded_image_t& image,
                const uchar* bytes, qint64 length, qint64 maxPixels, const std::atomic<int>& run,
                KMO_DecodeProgress* progress, bool& complete) {
  complete = false;
  if (!jpeg.saveMarkers(JPEG_APP0 + 1, kMaxMarkerBytes) || !jpeg.saveMarkers(JPEG_APP0 + 2, kMaxMarkerBytes))
    return false;
  if (!jpeg.readHeader(bytes, (unsigned long)length)) return false;
  const float scale = adjust_jpeg_limits(jpeg.cinfo, maxPixels);
  readIcc(jpeg, image);
  // libjpeg has no conversion from CMYK to RGB: such files are read as CMYK
  // and converted here.
  const bool cmyk = jpeg.cinfo.jpeg_color_space == JCS_CMYK || jpeg.cinfo.jpeg_color_space == JCS_YCCK;
  jpeg.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  if (cmyk) image.color.flags |= RGBCI_CMYK;
  image.meta.xmp = xmpPacket(jpeg.cinfo);
  if (!jpeg.start()) return false;
  unaligned_data_t& bitmap = image.bitmap;
  bitmap.width = qint32(jpeg.cinfo.output_width);
  bitmap.height = qint32(jpeg.cinfo.output_height);
  bitmap.bytesPerPixel = 4;
  bitmap.pitch = bitmap.width * 4;
  if (!bitmap.ensureCapacity()) return false;
  bitmap.sourceWidth = qint32(jpeg.cinfo.image_width);
  bitmap.sourceHeight = qint32(jpeg.cinfo.image_height);
  bitmap.scale = scale;
  if (progress) progress->publishHeader();
  qint32 from = 0;
  if (!cmyk && parallel && threads > 1) {
    switch (decodeRowsOnThreads(*parallel, jpeg, bitmap, bytes, length, threads, run, progress, from)) {
      case KMO_JpegParallelDecoder::Result::Decoded:
        complete = true;
        return true;
      case KMO_JpegParallelDecoder::Result::Cancelled:
        return true;
      case KMO_JpegParallelDecoder::Result::Declined:
        break;
    }
  }
  return decodeRows(jpeg, bitmap, cmyk, run, progress, complete, from);
}

// The reset of the PNG, TIFF and HEIF paths: metadata and colour record empty.
void resetForReader(decoded_image_t& image) {
  image.meta.block.clear();
  image.meta.text.clear();
  image.meta.exif.clear();
  image.meta.xmp.clear();
  image.color.clearColor();
}

}  // namespace

void KMO_JPEG_Reader::allocateAndDecodeJPEG(JpegItem* item, const uchar* bytes, qint64 length, const QString& path,
                                            int maxMegapixels, int threads) {
  decoded_image_t& image = item->image;
  image.clear();
  image.meta.clear();
  const unsigned parseLength = unsigned(qMin<qint64>(length, 0xFFFFFFFF));
  const bool parsed = image.meta.exif.parseFrom(bytes, parseLength) == EXIF_PARSE_OK;
  if (!parsed) image.meta.exif.clear();
  image.meta.exif.fillFileInfoPseudoTags(QFileInfo(path));
  image.color.flags |= RGBCI_JPEG;
  if (parsed) image.color.flags |= RGBCI_EXIF_PARSED;

  KMO_JpegDecompressor jpeg;
  KMO_DecodeProgress* progress = item->progress.get();
  bool complete = false;
  if (threads > 1 && !parallelJpeg_) parallelJpeg_ = std::make_unique<KMO_JpegParallelDecoder>();
  if (!decodeJpeg(jpeg, parallelJpeg_.get(), threads, image, bytes, length, qint64(maxMegapixels) * kMegapixel,
                  runFlag, progress, complete)) {
    jpeg.destroy();
    image.clear();
    // The end is the last write to the slot: a consumer of the rows reads
    // the slot's metadata only after it.
    if (progress) progress->finish(false);
    return;
  }
  jpeg.destroy();
  if (progress) progress->finish(complete);
}

int KMO_JPEG_Reader::allocateAndDecodePNG(JpegItem* item, const QString& path, int maxMegapixels) {
  decoded_image_t& image = item->image;
  resetForReader(image);
  QByteArray xmpOut;
  const int result = png2bitmap(path, runFlag, image.bitmap, 7, image.color, xmpOut, qint64(maxMegapixels) * kMegapixel);
  if (result != 0) image.clear();
  else if (!xmpOut.isEmpty() && (image.color.flags & RGBCI_XMP)) image.meta.xmp = xmpOut;
  return result;
}

int KMO_JPEG_Reader::allocateAndDecodeHEIC(K265_prio_t priority, JpegItem* item, const QString& path,
                                           int maxMegapixels, int threads) {
  decoded_image_t& image = item->image;
  resetForReader(image);
  QByteArray xmpOut;
  const int workers = threads > 0 ? threads : QThread::idealThreadCount();
  const int result = heic2bitmap(priority, path, runFlag, image.bitmap, 7, image.color, xmpOut,
                                 qint64(maxMegapixels) * kMegapixel, workers);
  if (result != 0) image.clear();
  else if (!xmpOut.isEmpty() && (image.color.flags & RGBCI_XMP)) image.meta.xmp = xmpOut;
  return result;
}

int KMO_JPEG_Reader::allocateAndDecodeTIFF(JpegItem* item, const QString& path, int maxMegapixels) {
  decoded_image_t& image = item->image;
  resetForReader(image);
  QByteArray xmpOut;
  const std::shared_ptr<const LAB2RGB_data_t> conv = conversion();
  const quint32 flags = DECODE_COLORINFO | DECODE_EXIF | DECODE_XMP | (cmykOption() ? quint32(DECODE_CMYK) : 0u);
  int orientation = 0;
  const int result = tiff2bitmap(path, runFlag, image.bitmap, flags, image.color, xmpOut, orientation,
                                 qint64(maxMegapixels) * kMegapixel, *conv);
  image.tiffOrientation = orientation;
  if (result != 0) image.clear();
  collectTiffMetadata(item, path, xmpOut);
  return result;
}

void KMO_JPEG_Reader::collectTiffMetadata(JpegItem* item, const QString& path, const QByteArray& xmpOut) {
  JPEG_Meta_data& meta = item->image.meta;
  if (!rawReader_) rawReader_ = std::make_unique<CorvidData_wrapper>(0, nullptr, 0, nullptr, 2.2f, nullptr);
  CorvidData_wrapper& rawReader = *rawReader_;
  rawReader.open_mqfile(path);
  if (!rawReader.exifTags.isEmpty()) {
    EXIFInfo found;
    found.tags = rawReader.exifTags;
    exif_copy_tags(meta.exif, found);
    exif_remove_color_tags(meta);
    const corvid_identity_t& id = rawReader.imgdata.identity;
    // The packet the raw decoder found, else the one the TIFF reader read:
    // a TIFF whose tags the decoder reads may still carry its XMP only where
    // the TIFF reader finds it.
    if (id.xmp_data && id.xmp_length)
      meta.xmp = QByteArray(id.xmp_data, int(qMin<quint32>(id.xmp_length, 0x7FFFFFFF)));
    else
      meta.xmp = xmpOut;
  } else {
    if (!item->image.color.exif.tags.isEmpty()) {
      exif_copy_tags(meta.exif, item->image.color.exif);
      exif_remove_color_tags(meta);
    }
    // The TIFF reader's packet, also of a file with no tags found at all.
    meta.xmp = xmpOut;
  }
  rawReader.recycle();
}
