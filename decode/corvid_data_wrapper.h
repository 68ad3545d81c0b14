#pragma once
// The application's raw decoder object: the raw library's Corvid plus the
// EXIF tags met while parsing, the embedded preview decoded to RGBA, and the
// bookkeeping that the raw image cache and the display need.
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <memory>

#include "decode/my_dng_sniffer.h"
#include "decode/unaligned_data.h"
#include "exif/exif_entry.h"
#include "rawlib/corvid.h"

class Corvid_limited_file_datastream;
class KMO_CorvidMultiCache;
namespace corvid_dng {
class dng_host;
}

// Option bits of a decoder object (the window's corvidFlags) that the
// object itself looks at; the others map onto the library's option words
// (decode/corvid_option_bits.h).
enum : quint32 {
  CORVID_FLAG_DNGSDK_ALL = 0x2,      // every kind of DNG through the DNG host
  CORVID_FLAG_DNGSDK_THREADS = 0x4,  // threaded DNG host
  CORVID_FLAG_DISABLE_RAW = 0x10,    // raw decoding off: preview only
};

// Kinds of an image source.
enum : qint32 {
  IMAGE_SOURCE_RAW = 0x1,       // the raw data of the path was decoded
  IMAGE_SOURCE_PREVIEW = 0x8,   // only the embedded preview of the path is usable
  IMAGE_SOURCE_EXTERNAL = 0x10, // an external JPEG or HEIC shown beside the raw file
};

class CorvidData_wrapper : public Corvid {
 public:
  qint32 resultCode;     // last library result of the open/unpack sequence
  qint32 processState;   // 0 never, 1 started, 2 opened (or failed to), 8 decoded, 16 cancelled
  qint32 supportLevel;   // 0 raw shown, 2 preview only, 3 failed to open or broken
  std::atomic<qint32>* activeDecodes;  // the owning cache's running-decode counter, or null
  EXIF_Table exifTags;   // tags the library reported while parsing
  unaligned_data_t previewBitmap;  // embedded JPEG preview as RGBA; memory kept between files
  QList<QPair<qint32, QString>> imageSources;  // (kind bits, path)
  qint32 nx1Scratch[3][2];  // context of the NX1 line decoder
  qint32 slotIndex;         // owning cache slot; 0 outside a cache
  KMO_CorvidMultiCache* ownerCache;  // the owning cache, or null
  std::atomic<bool> previewFirst;  // unpack the preview before the raw data; the cache may
                                   // change it while a decode runs
  // Largest raw width x raw height that is decoded; the cache may change it
  // from the GUI thread while a decode runs.
  std::atomic<qint64> maxRawPixels;
  std::unique_ptr<corvid_dng::dng_host> dngHost;  // the DNG host handed to the library
  my_dng_sniffer abortSniffer;  // the host's sniffer: a cancel request reaches its area tasks
  quint32 optionBits;       // the option bits as last given
  QMap<QString, quint32> vendorDNGOptions;  // lower-case vendor -> DNG option value

  static constexpr qint64 kDefaultMaxRawPixels = 209715200;  // 200 x 2^20
  static constexpr long long kThumbSizeLimit = 128000000;
  static constexpr unsigned kDngSdkAllKinds = 63;  // every kind of DNG through the DNG host

  CorvidData_wrapper(qint32 slotIndex, std::atomic<qint32>* activeDecodes, quint32 optionBits,
                     char** customCameras, float coolscanGamma, KMO_CorvidMultiCache* ownerCache);
  ~CorvidData_wrapper() override;

  // Rewrites the library's options word, rawspeed word and Phase One
  // correction switch from the bits (not the DNG host choice).
  void setCorvidFlags(quint32 bits);
  // "vendor:value;vendor:value": vendor names are lower-cased, values
  // unsigned decimal (0 when not a number); other parts are ignored.
  void setVendorDNGOptions(const QString& text);

  // Decodes one file: preview, raw data and bookkeeping are left in the
  // members and the library's records.
  void corvidProcessFile(QString path, qint32 previewMegapixels);

  // Open a file for the library through the windowed stream (a raw file
  // inside an EIP package is found and read in place). 0 or a negative code.
  int open_mqfile(const QString& path);
  int open_qfile(const QString& path);
  // Opens a byte window of a file, without a package lookup.
  int open_ldatastream(const QString& path, qint64 offset, qint64 length);

  // 0 when the raw data can be shown, 2 when only the preview can.
  int checkImageSupported(const QString& path);
  int checkExifSupported();
  bool thumbOk();

  // Frees the per-file data; image sources and EXIF tags go too.
  void recycle();
  // The display no longer needs the decoded file: the cache slot is freed.
  void unlockProcessing(QString path);

  // Loader installed for the Samsung NX1 compressed format.
  void samsung_nx1_load_raw();

  int open_datastream(Corvid_abstract_datastream* stream) override;
  int get_decoder_info(corvid_decoder_info_t* info) override;
  void setCancelFlag() override;
  void clearCancelFlag() override;
  void fuji_decode_loop(fuji_compressed_params* params, int count, long long* offsets,
                        unsigned* sizes, unsigned char* q_bases) override;
  void crxLoadDecodeLoop(void* image, int nPlanes) override;
  void pana8_decode_loop(void* param) override;

 private:
  std::unique_ptr<Corvid_limited_file_datastream> createStream(const QByteArray& path, int* code);
  int openStream(std::unique_ptr<Corvid_limited_file_datastream> stream);
  // The embedded preview: unpacked when the library found one that fits,
  // then decoded. A failure only logs; false when nothing was unpacked.
  bool unpackPreview(const QString& path, qint32 previewMegapixels, const char* failureText);
  // The preview again after broken raw data emptied the library's object.
  void restorePreview(const QString& path);
  void decodePreview(qint32 previewMegapixels);
  // Options and DNG host use for this file only (DNG files).
  void applyPerFileDNGOptions();
  void finishPhaseOne(const QString& path);
  void finishDecode(const QString& path, bool previewUnpacked);
};
