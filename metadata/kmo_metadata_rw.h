#pragma once
// KMO_MetadataRW: the metadata and thumbnail reader of one thread. Each
// metadata worker owns one (its slot index, from 0), the metadata decoder
// one more for the GUI thread (index -1), which never reads the thumbnail
// database. Everything it does for a file runs on the
// calling thread under the reader's own lock, so a reader serves one file at
// a time; readers on different threads share only the global parameters
// table and the files.
//
// Files are untrusted input: every size, length and offset read from a file
// is checked before it is used, and a file that is cut short or malformed
// ends as "unreadable" (metadata) or with a failure code (thumbnails).
#include <QFileInfo>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QSharedPointer>
#include <QSize>
#include <QString>
#include <QTransform>

#include <atomic>
#include <memory>

#include "decode/canon_heif_decoder.h"
#include "metadata/kmo_md_thumb_cache_sql_reader.h"
#include "metadata/kmo_thumb_color_transform.h"

class CorvidData_wrapper;
class EXIFInfo;
class ExifWindowSettings;
struct KMO_XMPWConfig;
struct DualFileInfo;
struct KMO_EXIFXMPItem;
struct MetadataCacheItem;
struct MetadataDBCacheItem;
struct MetadataQueueItem;
struct thumb_sizes_t;

// Result flags of KMO_MetadataRW::metadataReader.
enum : unsigned int {
  MDR_EXIF = 0x2,            // EXIF values were found
  MDR_XMP = 0x8,             // the XMP reader returned values
  MDR_NO_EXIF = 0x20,        // no EXIF values were found
  MDR_NO_XMP = 0x40,         // XMP was read for this kind of file, nothing came back
  MDR_UNREADABLE = 0x100,    // not a readable regular file of more than 9 bytes, or not opened or recognised
  MDR_XMP_OFF = 0x80000,     // XMP reading is off for this kind of file
};

// Options of the metadata reading (the metadata options, global parameter 12).
enum : unsigned int {
  MDO_HQ_THUMBNAILS = 0x10,
  MDO_NON_BAYER_TIFF_NOT_RAW = 0x20,
  MDO_TIFF_CMYK_AS_GRAY = 0x40,
  MDO_XMP_TIFF = 0x80,
  MDO_XMP_PNG = 0x100,
  MDO_XMP_HEIC = 0x200,
  MDO_HEIC_PREFER_THUMBS = 0x400,
  MDO_HEIC_ORIENTATION_PREFER_EXIF = 0x800,
};

// Thumbnail result codes of thumbnailReader and its decoders.
enum : int {
  MDT_DONE = 1,
  MDT_NO_THUMB = 2,       // no usable file, an empty file, no thumbnail, a container that cannot be parsed
  MDT_FAILED = 3,
  MDT_RETRY = 4,          // cancelled, or to be retried later
  MDT_TOO_BIG = 5,        // over the pixel limit, or no image data
  MDT_BAD_PREVIEW = 6,    // the preview directory of a TIFF could not be read
};

class KMO_MetadataRW : public QObject {
  Q_OBJECT
 public:
  KMO_MetadataRW(int index, QObject* parent = nullptr);
  ~KMO_MetadataRW() override;

  // ---- metadata (kmo_metadata_rw_exif.cpp) ----

  // The EXIF and XMP values of the pair's file as a new item, never null;
  // found tells what was read (MDR_ bits, 0 on entry).
  QSharedPointer<KMO_EXIFXMPItem> metadataReader(const DualFileInfo& pair, unsigned& found);

  // The file of a pair to read: the main file when it exists and is
  // readable (which = 1), else the paired file (which = 2); otherwise an
  // empty file information with which = 0 when one of them exists but is
  // unreadable, -1 when neither exists.
  static QFileInfo resolvePairFile(const DualFileInfo& pair, int& which);
  // Capture time in seconds since 1970 from DateTimeOriginal, else
  // DateTimeDigitized, else DateTime (each only with 10 or more
  // characters), read as local time; 0 when none; 4294967295 when the text
  // reads as no date.
  static quint32 exifDateTime(const EXIFInfo& exif);
  // Milliseconds of the sub-second tags; -1 when absent or not 1 to 3 digits.
  static qint32 exifSubSecMs(const EXIFInfo& exif);
  // "Make Model", normalised when the maker is known; empty when both are.
  static QString exifMakeModel(const EXIFInfo& exif);
  // The values of a file opened by the raw decoder: orientation, size,
  // EXIF values and pseudo tags, XMP (with xmpSwitch) and display texts;
  // rawSwitch reads it as a raw file, else as a plain TIFF.
  void readRawMetadata(KMO_EXIFXMPItem& item, CorvidData_wrapper* raw, unsigned& found, const QFileInfo& chosen,
                       const ExifWindowSettings& settings, const QFileInfo& mainFile, const KMO_XMPWConfig& config,
                       bool rawSwitch, bool xmpSwitch);

  // Orientation, capture time with milliseconds and maker and model from an
  // EXIF record.
  static void takeExifValues(KMO_EXIFXMPItem& item, const EXIFInfo& exif);
  // The file-information pseudo tags of the file and the size pseudo tags.
  static void fillPseudoTags(EXIFInfo& exif, const QFileInfo& file, const QSize& size);
  // The display texts (only when the settings hold an item) and the capture
  // date text; merged is the record with the XMP GPS position merged in.
  static void displayStep(KMO_EXIFXMPItem& item, const EXIFInfo& exif, const EXIFInfo& merged,
                          const ExifWindowSettings& settings);
  // The XMP values of a file from its sidecar or packet into the item:
  // MDR_XMP with the sidecar path and the packet text, else MDR_NO_XMP.
  static void readXMP(KMO_EXIFXMPItem& item, const QString& path, const QByteArray& packet,
                      const KMO_XMPWConfig& config, unsigned& found);

  // ---- thumbnails (kmo_metadata_rw_thumbs.cpp) ----

  // One queued job: metadata and/or thumbnail of the job's pair; never null.
  QSharedPointer<MetadataCacheItem> decodeFile(const MetadataQueueItem& job, std::atomic<int>& run);
  // The thumbnail of the job's file into result's pixmaps; a result code.
  int thumbnailReader(const MetadataQueueItem& job, QSharedPointer<MetadataCacheItem>& result,
                      std::atomic<int>& run);
  int decodeJPEG(const uchar* data, int size, MetadataDBCacheItem* row, int storeOrientation,
                 const MetadataQueueItem& job, int orientation, float devicePixelRatio, int rawOrientation,
                 float rawAspect, QSharedPointer<MetadataCacheItem>& result, std::atomic<int>& run,
                 int extraRotation, bool pq);
  int decodePNG(const MetadataQueueItem& job, int orientation, float devicePixelRatio,
                QSharedPointer<MetadataCacheItem>& result, std::atomic<int>& run);
  int decodeHEIC(const MetadataQueueItem& job, int orientation, float devicePixelRatio,
                 QSharedPointer<MetadataCacheItem>& result, std::atomic<int>& run);
  int decodeTIFF(const MetadataQueueItem& job, int orientation, float devicePixelRatio,
                 QSharedPointer<MetadataCacheItem>& result, std::atomic<int>& run);
  int decodeRAW(bool isTiff, const MetadataQueueItem& job, float devicePixelRatio,
                QSharedPointer<MetadataCacheItem>& result, std::atomic<int>& run);
  // The bitmap thumbnail and the HEIF preview that decodeRAW unpacked from
  // the opened raw file, finished into result's pixmaps; a result code.
  int decodeBitmapThumb(const MetadataQueueItem& job, int orientation, int flipOrientation, float rawAspect,
                        float devicePixelRatio, QSharedPointer<MetadataCacheItem>& result);
  int decodeHeifPreview(const MetadataQueueItem& job, int orientation, float devicePixelRatio,
                        QSharedPointer<MetadataCacheItem>& result, std::atomic<int>& run);
  // Unpacks the opened raw file's current preview when the library deems
  // it plausible (else -5), a large 8-bit bitmap only as finely as the
  // job's thumbnail needs; the library's code.
  static int unpackPreview(CorvidData_wrapper* raw, const MetadataQueueItem& job, float devicePixelRatio);

  // ---- finishing (kmo_metadata_rw_finish.cpp) ----

  // Stores a slow thumbnail in the database, converts its colours,
  // brightens, orients and scales it into result's two pixmaps; changes
  // image in place.
  void finalImageProcess(bool forDatabase, quint64 decodeMs, float devicePixelRatio,
                         QSharedPointer<MetadataCacheItem>& result, const thumb_sizes_t& sizes,
                         const QTransform& orientation, int storeOrientation, bool pq, const MetadataQueueItem& job,
                         QImage& image);
  // Brightens a dark 32-bit image in place; uses no state of the reader.
  static void processImage(uchar* bits, int width, int height, unsigned bytesPerLine);
  // (v / 255) to the power 2.2.
  static float rgb2lin(int v);

  // ---- the reader's own objects ----

  // Grows the scratch buffer (32-byte aligned) to at least bytes plus 1 MiB
  // of headroom; false, with the old buffer kept, when that is impossible.
  bool growScratch(qint64 bytes);
  uchar* scratch() const { return scratchBuffer; }
  qint32 scratchSize() const { return scratchCapacity; }

  CorvidData_wrapper* rawDecoder() const { return decoder.get(); }
  KMO_MD_ThumbCacheSQLReader& databaseReader() { return dbReader; }
  int readerIndex() const { return index; }

 private:
  // The steps of metadataReader by kind of file; the lock is held.
  void readPNGMetadata(KMO_EXIFXMPItem& item, const QFileInfo& file, unsigned options,
                       const ExifWindowSettings& settings, unsigned& found);
  bool readHEIFMetadata(KMO_EXIFXMPItem& item, const QFileInfo& file, unsigned options,
                        const ExifWindowSettings& settings, unsigned& found);
  bool readJPEGMetadata(KMO_EXIFXMPItem& item, const QFileInfo& file, const ExifWindowSettings& settings,
                        unsigned& found);
  void readTIFFMetadata(KMO_EXIFXMPItem& item, const QFileInfo& file, unsigned options,
                        const ExifWindowSettings& settings, unsigned& found);
  bool readThroughDecoder(KMO_EXIFXMPItem& item, const QFileInfo& chosen, const QFileInfo& mainFile, bool isTiff,
                          unsigned options, const ExifWindowSettings& settings, unsigned& found);
  // Whether an opened TIFF is read as a raw file: the colour-filter test and
  // the raw-TIFF mode.
  bool isRawTiff(const QFileInfo& file, unsigned options) const;

  std::unique_ptr<CorvidData_wrapper> decoder;
  QMutex lock;
  qint32 scratchCapacity = 0;
  uchar* scratchBuffer = nullptr;
  KMO_MD_ThumbCacheSQLReader dbReader;
  canon_heif_decoder heifPreviewDecoder;
  KMO_ThumbColorTransform colorTransform;
  int index;
};
