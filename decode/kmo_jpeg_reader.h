#pragma once
// A reader of the non-RAW image cache: decodes one JPEG, PNG, TIFF or HEIF
// file into a cache slot, or reads a file's bytes raw. One lives in each
// reader thread; the cache keeps one more for decodes in its own thread.
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <cstdlib>
#include <memory>

#include "decode/corvid_data_wrapper.h"
#include "decode/jpeg_item.h"
#include "decode/jpeg_parallel_decoder.h"
#include "decode/k265_prio.h"
#include "processing/base/lab2rgb_data.h"

using JpegItemPtr = JpegItem*;

class KMO_JPEG_Reader : public QObject {
  Q_OBJECT

 public:
  KMO_JPEG_Reader(int index, std::atomic<int>* activeDecodes, QObject* parent = nullptr);
  ~KMO_JPEG_Reader() override;

  const qint32 index;
  // 1 while decodes may go on; the decoders look at it between rows, tiles
  // and read calls and stop when it is 0.
  std::atomic<int> runFlag{1};
  std::atomic<int>* activeDecodes;  // the cache's count of running decodes, or null

  // Publishes new conversion data and CMYK option in one step: a decode
  // running now keeps the record it started with, later ones take the new.
  void setConversion(const LAB2RGB_data_t& conversion, bool cmykOption);
  std::shared_ptr<const LAB2RGB_data_t> conversion() const;
  bool cmykOption() const;

  // Replaces fileReaderProc in every reader (null: the real one). Lets tests
  // script decodes and their timing without image files; set it while no
  // decode runs.
  using DecodeHook = int (*)(KMO_JPEG_Reader& reader, const QString& path, JpegItem* item, int maxMegapixels,
                             bool immediate);
  static void setDecodeHook(DecodeHook hook);

  // One file into the slot's image: 0 done, 1 not readable, 2 no slot or no
  // path, 3 the file cannot be opened or read into memory, 4 stopped (also
  // TIFF and PNG with a limit of 0 or less, and a JPEG that cannot be mapped).
  int fileReaderProc(const QString& path, JpegItem* item, int maxMegapixels, bool immediate);
  // `threads` above one decode the rows on threads where the stream allows.
  void allocateAndDecodeJPEG(JpegItem* item, const uchar* bytes, qint64 length, const QString& path,
                             int maxMegapixels, int threads = 1);
  int allocateAndDecodePNG(JpegItem* item, const QString& path, int maxMegapixels);
  int allocateAndDecodeTIFF(JpegItem* item, const QString& path, int maxMegapixels);
  int allocateAndDecodeHEIC(K265_prio_t priority, JpegItem* item, const QString& path, int maxMegapixels,
                            int threads);

 public slots:
  // A background decode in this reader's thread; the result goes to the
  // cache's result queue. `forDisplay`: decoded as a display request is.
  void readFile(QString filename, int idx, JpegItemPtr j, int maxunpacksize, bool forDisplay = false);

 private:
  struct Options {
    std::shared_ptr<const LAB2RGB_data_t> conversion;
    bool cmyk = false;
  };
  int readRaw(const QString& path, JpegItem* item);
  int readJpegWhole(const QString& path, JpegItem* item, int maxMegapixels, int threads);
  void collectTiffMetadata(JpegItem* item, const QString& path, const QByteArray& xmpOut);

  static std::atomic<DecodeHook> decodeHook;
  std::shared_ptr<const Options> options_;  // read and replaced with atomic shared_ptr access
  // The bytes of the last JPEG file read, kept for the next: the largest
  // file read so far.
  struct FreeBytes {
    void operator()(uchar* p) const { std::free(p); }
  };
  std::unique_ptr<uchar, FreeBytes> readBuffer_;
  qint64 readBufferSize_ = 0;
  // Decodes display JPEGs on threads; made at the first, its buffers kept
  // for the next.
  std::unique_ptr<KMO_JpegParallelDecoder> parallelJpeg_;
  // Collects a TIFF file's metadata through the raw library; made at the
  // first TIFF file, as its records fill most of a megabyte.
  std::unique_ptr<CorvidData_wrapper> rawReader_;
};
