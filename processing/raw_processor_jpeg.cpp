// JPEG previews and external JPEG files into images 1 and 2: decoded at
// once, taken from the cache's decoded bitmap, or held compressed until
// they are first shown.
#include <QDebug>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "decode/jpeg_decompressor.h"
#include "decode/jpeg_row_feed.h"
#include "exif/exif_table.h"
#include "processing/base/jpeg_limits.h"
#include "processing/kmo_data_generator.h"
#include "processing/prefs_lookup.h"
#include "processing/preview_bitmap.h"
#include "processing/raw_processor.h"
#include "processing/road_clock.h"
#include "vocab/flip_orientation.h"
#include "vocab/pref_keys.h"

namespace {

// The angle of an EXIF orientation (clamped to 0..9).
constexpr int orientationAngle[10] = {0, 0, 0, 180, 180, 90, 90, 270, 270, 0};
// The mirrored orientations share the angle of a plain one, so the mirror itself is dropped: 2
// gives 0 like 1, 4 gives 180 like 3, and 5 gives 90 like 6.
int angleOf(int orientation) { return orientationAngle[std::clamp(orientation, 0, 9)]; }

constexpr char xmpSignature[] = "http://ns.adobe.com/xap/1.0/";  // 29 bytes with its zero
// sizeof counts the closing zero, so the comparison in xmpOfMarkers covers the terminator as well
// and the packet starts right behind it.
constexpr unsigned xmpSignatureLength = sizeof xmpSignature;
constexpr quint32 kOnDemandSlack = 4194304;

bool quarter(int g) { return g == 90 || g == 270; }

// The flip code for a JPEG of aspect r against a reference of aspect a
// shown under angle g.
int decideFlip(float r, float a, int g, bool analyze) {
  // Aspects are height over width. A landscape JPEG of 0.67 against a portrait reference of 1.5
  // returns 5 at 90 degrees and 6 at 270. The lower bounds of 0.1 keep an unknown aspect of 0 from
  // passing as landscape. This test does not depend on analyze.
  if (((r > 1 && a > 0.1f && a < 1) || (r > 0.1f && r < 1 && a > 1)) && quarter(g)) return g == 90 ? 5 : 6;
  if (!analyze || g != 180) return 0;
  // A half turn is reported only when both shapes lie on the same side of 1; a square, exactly 1,
  // gives 0.
  return ((r < 1 && a < 1) || (r > 1 && a > 1)) ? 3 : 0;
}

// The XMP packet of the first saved APP1 marker that carries one, with a
// closing zero byte that counts in its length.
QByteArray xmpOfMarkers(const jpeg_decompress_struct& cinfo) {
  for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next) {
    // The length check comes before the comparison, which reads 29 bytes of marker data.
    if (m->marker != JPEG_APP0 + 1 || m->data_length <= 31) continue;
    if (std::memcmp(m->data, xmpSignature, xmpSignatureLength) != 0) continue;
    // This constructor copies the bytes, so the packet outlives the decompressor that owns the
    // marker list.
    QByteArray packet(reinterpret_cast<const char*>(m->data) + xmpSignatureLength,
                      static_cast<int>(m->data_length - xmpSignatureLength));
    packet.append('\0');
    return packet;
  }
  return {};
}

// Decodes every row of a started decompressor over data[0, length) into the
// bitmap, on the processor's parallel jobs where the stream allows; false
// on a short read.
bool readRows(KMO_JpegDecompressor& jpeg, unaligned_data_t& bitmap, const uchar* data, quint32 length,
              KMO_JpegParallelDecoder* parallel) {
  KMO_JpegRowFeed feed(jpeg, data, length, kmo_jpegRowsOf(bitmap), parallel,
                       KMO_RawProcessor::maxParallelJobs());
  for (int y = 0; y < bitmap.height; ++y)
    if (!feed.row(y)) return false;
  return true;
}

// The decoder is made on first use and then kept by the owner of the pointer, so later decodes
// reuse it.
KMO_JpegParallelDecoder& madeDecoder(std::unique_ptr<KMO_JpegParallelDecoder>& decoder) {
  if (!decoder) decoder = std::make_unique<KMO_JpegParallelDecoder>();
  return *decoder;
}

}  // namespace

// Reduces the inputs to two aspects and an angle for decideFlip. The angle comes from the flip
// argument when there is no reference orientation or analyze is off. Otherwise it comes from the
// reference orientation, less the JPEG's own where its EXIF states one.
int KMO_RawProcessor::calc_xflip(int flip, float refAspectA, bool analyze, int refOrientation, float refAspectB,
                                 JPEG_Meta_data& meta, int width, int height) {
  const float rJ = width > 0 ? float(height) / float(width) : 0.0f;
  if (refOrientation == 0 || !analyze)
    return decideFlip(rJ, refAspectA, angleOf(kmo_flip2orientation(flip)), analyze);

  float r = 0.75f, a = refAspectB;
  int g;
  if (meta.exif.tags.contains(274)) {
    const int oJ = exif_item_int(meta.exif.tags, 274, 0);
    // The remainder can be negative in C++, so 360 is added before the second one. A reference of
    // 6 and a JPEG of 8 give 90 - 270 = -180, which becomes 180. Equal angles need no flip and
    // return at once.
    g = ((angleOf(refOrientation) - angleOf(oJ)) % 360 + 360) % 360;
    if (g == 0) return 0;
    if (quarter(g)) r = refAspectB < 0.9f ? 1.2f : 0.75f;
    return decideFlip(r, a, g, analyze);
  }
  g = angleOf(refOrientation);
  // Without an orientation tag the shapes have to tell. When both are portrait, 0.75 against 1.5
  // turns a 90 degree angle into code 5. When both are landscape, a quarter turn gives 0 and a
  // half turn gives 3.
  if ((refAspectB > 1.1f && rJ > 1.1f) || (rJ < 0.9f && refAspectB > 0.1f && refAspectB < 0.9f)) {
    r = 0.75f;
  } else if (rJ > 1.1f && refAspectB > 0.1f && refAspectB < 0.9f && quarter(g)) {
    return g == 90 ? 5 : 6;
  } else if (quarter(g)) {
    r = refAspectB < 0.9f ? 1.2f : 0.75f;
  } else {
    // For 0 and 180 degrees the constant 0.75 is compared with refAspectA instead, so a half turn
    // yields 3 only where refAspectA is below 1.
    a = refAspectA;
  }
  return decideFlip(r, a, g, analyze);
}

// Copies the compressed bytes into a buffer owned by the slot, so unpackOnDemandImage can decode
// them after the item is gone. The buffer only grows and is reused while it is large enough. When
// growing fails, realloc leaves the old block valid and the slot keeps it.
bool KMO_RawProcessor::saveOnDemandData(JpegItem* item, int index, int flipCode) {
  qDebug() << "Skipping JPEG/HEIF decode, ondemand mode";
  SubImage_data& image = images[index];
  const quint32 length = item->fileBytes;
  if (!image.onDemandBuffer || image.onDemandCapacity < length) {
    // The sum is formed in 64 bits because length plus slack could wrap in 32. A 10000000 byte
    // file asks for 14194304 bytes; a total that does not fit the 32-bit capacity field is refused
    // like a failed allocation.
    const quint64 want = quint64(length) + kOnDemandSlack;
    void* grown = want <= 0xFFFFFFFFull ? std::realloc(image.onDemandBuffer, want) : nullptr;
    if (!grown) {
      qDebug() << "Could not allocate memory for on-demand JPEG";
      return false;
    }
    // realloc may have moved the block, so onDemandData can point at the old one until it is set
    // again below.
    image.onDemandBuffer = static_cast<uchar*>(grown);
    image.onDemandCapacity = static_cast<quint32>(want);
  }
  if (length) std::memcpy(image.onDemandBuffer, item->fileBuffer, length);
  image.onDemandLength = length;
  image.onDemandData = image.onDemandBuffer;
  // The flip is settled now, while the metadata is at hand, and unpackOnDemandImage passes it to
  // the slicing later.
  image.onDemandMode = flipCode;
  image.flags |= SUBIMAGE_ON_DEMAND;
  return true;
}

void KMO_RawProcessor::takeDecodedJpegMeta(const JpegItem& item, int index) {
  SubImage_data& image = images[index];
  JPEG_Meta_data& meta = imageMeta[index];
  image.scale = item.image.bitmap.scale;
  // The slot's record may still hold the tags of an earlier image, so it is emptied before the
  // item's are copied in.
  meta.clear();
  exif_copy_tags(meta.exif, item.image.meta.exif);
  // A packet of one byte holds nothing but the closing zero and counts as no XMP.
  if (item.image.meta.xmp.size() > 1) meta.xmp = item.image.meta.xmp;
  const rgb_color_info_t& color = item.image.color;
  if (color.flags & RGBCI_JPEG) image.flags |= SUBIMAGE_FILE_INFO;
  if (color.flags & RGBCI_EXIF_PARSED) image.flags |= SUBIMAGE_METADATA;
  if (!color.iccProfile.isEmpty()) meta.block = color.iccProfile;
  if (color.flags & RGBCI_GRAY) image.flags |= SUBIMAGE_JPEG_PROFILE;
}

// Slices the bitmap while the cache's reader is still filling it. False means that the decode
// failed and the caller must reset the slot. True means that the slot is settled, which includes
// the case where tiles could not be allocated.
bool KMO_RawProcessor::readStreamedJpeg(JpegItem* item, int index, const QString& path, int flip, QSize& size,
                                        float refAspectA, bool analyze, int refOrientation, float refAspectB) {
  KMO_DecodeProgress& progress = *item->progress;
  const road_clock_t waiting;
  if (!progress.waitForHeader()) return false;
  // Final once the header is published; copied, as the reader owns the record.
  const unaligned_data_t& bitmap = item->image.bitmap;
  uchar* const data = bitmap.data;
  const int pitch = bitmap.pitch;
  const QSize decoded(bitmap.width, bitmap.height);
  const QSize source(bitmap.sourceWidth, bitmap.sourceHeight);
  if (!data || decoded.isEmpty() || pitch <= 0) {
    progress.waitForEnd();
    return false;
  }
  SubImage_data& image = images[index];
  // The flip reads no EXIF here (the caller waits for the end when it would).
  JPEG_Meta_data noExif;
  // The empty record is enough: the caller comes here only with analyze off or refOrientation 0,
  // and calc_xflip then returns before it looks at any tag.
  const int flipCode = calc_xflip(flip, refAspectA, analyze, refOrientation, refAspectB, noExif, decoded.width(),
                                  decoded.height());
  image.onDemandData = nullptr;
  image.onDemandLength = 0;
  image.scaleNum = image.scaleDenom = 1;
  qDebug() << "Slicing the JPEG as the cache decodes it";
  const float header = waiting.ms();
  // The row callback decodes nothing. It blocks until the reader has finished row y, and its false
  // result ends the slicing.
  const kmo_decode_into_image_t result = kmo_decodeIntoImage(
      *this, index, data, pitch, decoded, flipCode, [&progress](int y, uchar*) { return progress.waitForRow(y); });
  // The reader's last rows and its end: the slot's metadata is read after it.
  if (!result.decoded || !progress.waitForEnd()) return false;
  roadTimes.decoded = header + result.decodeMs;
  takeDecodedJpegMeta(*item, index);
  // The size before any reduction is preferred, and a size the caller already knows is left alone.
  if (size.width() < 1) size = (source.width() && source.height()) ? source : decoded;
  if (result.missing != 0) {
    qDebug() << "Could not slice prefetched JPEG due to OOM";
    // Plain assignment, so the metadata flags set just before are dropped too and the slot is
    // marked as existing without a picture.
    image.flags = SUBIMAGE_EXISTS;
    return true;
  }
  qDebug() << "prefeteched JPEG sliced";
  image.flags |= SUBIMAGE_PRESENT;
  image.name = path;
  return true;
}

// Fills one slot by the first route that applies: rows from a running cache decode, a bitmap the
// cache has finished, or the compressed bytes, which are kept or decoded here. The outcome is told
// through image.flags alone: SUBIMAGE_PRESENT is added on success, and a failure leaves just
// SUBIMAGE_EXISTS.
void KMO_RawProcessor::readJpegData(JpegItem* item, int index, const QString& path, int flip, QSize& size,
                                    float refAspectA, bool analyze, int refOrientation, float refAspectB,
                                    bool onDemand) {
  SubImage_data& image = images[index];
  JPEG_Meta_data& meta = imageMeta[index];
  // A decode on the cache's reader that already failed left a partial
  // bitmap behind: it is no image decoded ahead.
  const bool failedAlready = item->progress && item->progress->state() == KMO_DecodeProgress::Failed;
  if (failedAlready || (item->progress && item->progress->running())) {
    // The cache's reader is still decoding: rows are sliced as they come,
    // unless the flip needs the image's EXIF, which is read at the end.
    const bool flipReadsExif = analyze && refOrientation != 0;
    const bool ended = !failedAlready && (flipReadsExif ? item->progress->waitForEnd()
                                                        : readStreamedJpeg(item, index, path, flip, size, refAspectA,
                                                                           analyze, refOrientation, refAspectB));
    if (!ended) {
      // A decode that failed or stopped shows what a failed cache decode shows.
      meta.clear();
      meta.exif.fillFileInfoPseudoTags(QFileInfo(path));
      image.flags = SUBIMAGE_EXISTS;
      return;
    }
    // readStreamedJpeg has done the whole job. When the flip needs EXIF, the code has only waited
    // for the end and goes on to the finished bitmap below.
    if (!flipReadsExif) return;
  }
  const unaligned_data_t& prefetched = item->image.bitmap;
  if (prefetched.data && prefetched.width > 0 && prefetched.height > 0 && prefetched.pitch > 0) {
    // Must come before calc_xflip, which reads the orientation tag from the record filled here.
    takeDecodedJpegMeta(*item, index);
    const int flipCode = calc_xflip(flip, refAspectA, analyze, refOrientation, refAspectB, meta,
                                    prefetched.width, prefetched.height);
    if (size.width() < 1)
      size = (prefetched.sourceWidth && prefetched.sourceHeight)
                 ? QSize(prefetched.sourceWidth, prefetched.sourceHeight)
                 : QSize(prefetched.width, prefetched.height);
    image.onDemandData = nullptr;
    image.onDemandLength = 0;
    image.scaleNum = image.scaleDenom = 1;
    qDebug() << "Using prefeteched JPEG";
    if (kmo_sliceIntoImage(*this, index, QSize(prefetched.width, prefetched.height), prefetched.data,
                           prefetched.pitch, flipCode, false) == 0) {
      image.scale = prefetched.scale;
      qDebug() << "prefeteched JPEG sliced";
      image.flags |= SUBIMAGE_PRESENT;
      image.name = path;
    } else {
      qDebug() << "Could not slice prefetched JPEG due to OOM";
      image.flags = SUBIMAGE_EXISTS;
    }
    return;
  }

  meta.clear();
  const uchar* bytes = item->fileBuffer;
  const quint32 length = item->fileBytes;
  if (bytes && length && meta.exif.parseFrom(bytes, length) == EXIF_PARSE_OK) {
    meta.exif.fillFileInfoPseudoTags(QFileInfo(path));
    image.flags |= SUBIMAGE_METADATA | SUBIMAGE_FILE_INFO;
  } else {
    // A parse that failed may have left some tags behind, so they are cleared before the file's
    // own entries are added.
    meta.exif.clear();
    meta.exif.fillFileInfoPseudoTags(QFileInfo(path));
    image.flags |= SUBIMAGE_FILE_INFO;
  }

  KMO_JpegDecompressor jpeg;
  // libjpeg keeps only the markers requested before the header is read. APP1 carries the XMP
  // packet and APP2 the ICC profile.
  jpeg.saveMarkers(JPEG_APP0 + 1, 0xFFFF);
  jpeg.saveMarkers(JPEG_APP0 + 2, 0xFFFF);
  if (!bytes || !length || !jpeg.readHeader(bytes, length)) {
    image.flags = SUBIMAGE_EXISTS;
    return;
  }
  jpeg_decompress_struct& cinfo = jpeg.cinfo;
  if (size.width() < 1) size = QSize(int(cinfo.image_width), int(cinfo.image_height));
  JOCTET* icc = nullptr;
  unsigned iccLength = 0;
  if (jpeg.readIccProfile(&icc, &iccLength) && icc && iccLength) {
    meta.block = QByteArray(reinterpret_cast<const char*>(icc), int(iccLength));
    // After the header is read this field holds libjpeg's default for the file, grayscale for a
    // one-channel JPEG. The test has to come before the field is overwritten with RGBA below.
    if (cinfo.out_color_space == JCS_GRAYSCALE) image.flags |= SUBIMAGE_JPEG_PROFILE;
  }
  // The profile buffer belongs to the caller, and meta.block holds its own copy by now. Freeing a
  // null pointer does nothing.
  std::free(icc);
  meta.xmp = xmpOfMarkers(cinfo);

  cinfo.out_color_space = JCS_EXT_RGBA;
  const float factor = adjust_jpeg_limits(cinfo, maxJpegPixels);
  image.scale = factor;
  // The ratio is stored for the on-demand route, where decodeKeptJpeg applies it to a new
  // decompressor. The direct decode below resets it to 1/1 because its bitmap is already reduced.
  if (factor == 1.0f) {
    image.scaleNum = image.scaleDenom = 1;
  } else {
    image.scaleNum = int(cinfo.scale_num);
    image.scaleDenom = int(cinfo.scale_denom);
  }
  const int flipCode = calc_xflip(flip, refAspectA, analyze, refOrientation, refAspectB, meta,
                                  int(cinfo.image_width), int(cinfo.image_height));

  if (onDemand) {
    if (!saveOnDemandData(item, index, flipCode)) {
      image.flags = SUBIMAGE_EXISTS;
      return;
    }
    jpeg.destroy();
    image.sliced.planes[PLANE_RGBA].generation = KMO_DataGenerator::dataGeneration();
    image.flags |= SUBIMAGE_PRESENT;
    image.name = path;
    return;
  }

  qDebug() << "Starting JPEG decode";
  const road_clock_t decoding;
  // Drops the reference to bytes kept for an earlier image but leaves onDemandBuffer allocated for
  // reuse.
  image.onDemandData = nullptr;
  image.onDemandLength = 0;
  image.scaleNum = image.scaleDenom = 1;
  if (!jpeg.start()) {
    image.flags = SUBIMAGE_EXISTS;
    return;
  }
  // The output dimensions are final only after start(), so the bitmap cannot be prepared earlier.
  if (!kmo_preparePreviewBitmap(previewBitmap, int(cinfo.output_width), int(cinfo.output_height))) {
    qDebug() << "Could not allocate memory for on-load JPEG";
    image.flags = SUBIMAGE_EXISTS;
    return;
  }
  const float prepared = decoding.ms();
  // The rows come in order, on threads where the stream allows: the tiles
  // they complete are sliced while the rows below decode.
  kmo_decode_into_image_t result;
  {
    // The feed works on jpeg and on the bitmap, so the inner block ends its life before
    // jpeg.destroy() below.
    KMO_JpegRowFeed feed(jpeg, bytes, length, kmo_jpegRowsOf(previewBitmap), &madeDecoder(parallelJpeg),
                         maxParallelJobs());
    result = kmo_decodeIntoImage(*this, index, previewBitmap, flipCode,
                                 [&feed](int y, uchar*) { return feed.row(y); });
  }
  if (!result.decoded) {
    image.flags = SUBIMAGE_EXISTS;
    return;
  }
  roadTimes.decoded = prepared + result.decodeMs;
  qDebug() << "JPEG decode finished";
  if (result.missing != 0) {
    qDebug() << "Could not allocate sliced memory for on-demand JPEG";
    image.flags = SUBIMAGE_EXISTS;
    return;
  }
  qDebug() << "on-load JPEG sliced";
  jpeg.destroy();
  image.flags |= SUBIMAGE_PRESENT;
  image.name = path;
}

namespace {

// Decodes kept JPEG bytes at the kept scale into the bitmap.
bool decodeKeptJpeg(const SubImage_data& image, unaligned_data_t& bitmap, QSize& size,
                    KMO_JpegParallelDecoder& parallel) {
  KMO_JpegDecompressor jpeg;
  if (!jpeg.readHeader(image.onDemandData, image.onDemandLength)) {
    qDebug() << "unpackOnDemand: unable to read JPEG header";
    return false;
  }
  // Reading the header resets the scale to its default, so the kept ratio is set after it and
  // before start(). With 1/2, a 6000 x 4000 file decodes to 3000 x 2000.
  jpeg.cinfo.scale_num = unsigned(std::clamp(image.scaleNum, 1, 8));
  jpeg.cinfo.scale_denom = unsigned(std::clamp(image.scaleDenom, 1, 8));
  jpeg.cinfo.out_color_space = JCS_EXT_RGBA;
  if (!jpeg.start()) return false;
  if (!kmo_preparePreviewBitmap(bitmap, int(jpeg.cinfo.output_width), int(jpeg.cinfo.output_height)))
    return false;
  if (!readRows(jpeg, bitmap, image.onDemandData, image.onDemandLength, &parallel)) {
    qDebug() << "unpackOnDemand: unable to decode JPEG data";
    return false;
  }
  size = QSize(int(jpeg.cinfo.output_width), int(jpeg.cinfo.output_height));
  jpeg.destroy();
  qDebug() << "On-demand JPEG decode finished";
  return true;
}

}  // namespace

// True means the slot is ready or there was nothing to unpack, which covers an index outside 0 to
// 2 and missing flags. False means that unpacking failed.
bool KMO_RawProcessor::unpackOnDemandImage(int index) {
  if (index < 0 || index > 2) return true;
  SubImage_data& image = images[index];
  if (!(image.flags & SUBIMAGE_DECODED)) {
    qDebug() << "unpackOnDemand: data w/o image passed";
    return true;
  }
  if (!(image.flags & SUBIMAGE_ON_DEMAND)) {
    qDebug() << "unpackOnDemand: image w/o On-demand flag passed";
    return true;
  }
  // Each failure clears both flags, so the slot no longer claims a picture and a repeated call
  // returns true at the first flag check instead of trying again.
  const quint32 dropped = SUBIMAGE_DECODED | SUBIMAGE_ON_DEMAND;
  if (!image.onDemandData || !image.onDemandLength) {
    qDebug() << "unpackOnDemand: image w/o compressed data passed";
    image.flags &= ~dropped;
    return false;
  }
  QSize size;
  if (image.flags & SUBIMAGE_HEIF_BYTES) {
    std::atomic<int> run{1};
    rgb_color_info_t color;
    QByteArray xmp;
    // The preference counts units of 1048576, so 100 gives a limit of 104857600; the product is
    // formed in 64 bits.
    const qint64 limit = qint64(kmo_prefOption(prefs, pref_key::MaxHEICMpix)) * 1048576;
    if (heifCalls.fromMemory(K265_PRIO_DISPLAY, image.onDemandData, image.onDemandLength, run, previewBitmap, 0,
                             color, xmp, limit, QThread::idealThreadCount()) != 0) {
      image.flags &= ~dropped;
      return false;
    }
    size = QSize(previewBitmap.width, previewBitmap.height);
  } else if (!decodeKeptJpeg(image, previewBitmap, size, madeDecoder(parallelJpeg))) {
    image.flags &= ~dropped;
    return false;
  }
  if (kmo_sliceIntoImage(*this, index, size, previewBitmap.data, previewBitmap.pitch, image.onDemandMode,
                         false) != 0) {
    image.flags &= ~dropped;
    qDebug() << "On-demand JPEG not sliced due to OOM";
    return false;
  }
  // Only the on-demand flag goes. The slot still counts as decoded, and a second call returns
  // early without decoding again.
  image.flags &= ~SUBIMAGE_ON_DEMAND;
  qDebug() << "On-demand JPEG sliced";
  return true;
}
