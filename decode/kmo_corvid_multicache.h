#pragma once
// The raw image cache: keeps the most recently needed raw files decoded, one
// decoder object per slot, so that paging shows the next image without
// waiting. Lives on the GUI thread; decodes run on worker threads and their
// results come back through the receiver thread to fileProcessed.
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <functional>

#include "decode/corvid_wrapper_metatype.h"
#include "decode/raw_block_warmer.h"
#include "decode/raw_cache_slot.h"
#include "vocab/prefetch_item.h"
#include "vocab/rename_result.h"

class KMO_CorvidResultReceiver;
class KMO_CorvidWorkerThread;
class KMO_JoinableThread;

class KMO_CorvidMultiCache : public QObject {
  Q_OBJECT

 public:
  // `memoryMiB` is the machine's physical memory that sizes the slot reserve
  // and caps the slot count; 0 asks the system.
  KMO_CorvidMultiCache(int maxPrefetchThreads, int slotCount, int maxRawMpix, unsigned int optionBits,
                       char** customCameras, float coolscanGamma, qint64 memoryMiB = 0);
  // Cancels running decodes and waits for the worker threads and the receiver.
  ~KMO_CorvidMultiCache() override;

  // The full request: answered from a slot that holds the file, attached to a
  // decode in progress, or started on a worker. Prefetches (`prefetch`) run
  // at most `parallel` at once (0: the prefetch limit).
  void openFile_ex(const QString& file, const QString& second, int direction, bool prefetch, int jpegmb,
                   int distance, unsigned int flags, int parallel);
  // The decoder of a cached file, marked in use, or null; never decodes.
  CorvidData_wrapper* fastLookup(const QString& file, unsigned int flags);
  // The display released the decoder of slot idx.
  void processingDone(int idx);
  // Lower-cased names of the slots that hold a file (busy ones included);
  // `busy`, when given, receives how many of them are decoding.
  QSet<QString> cacheContents(int* busy);
  // The slots in use and the memory their decoder objects hold.
  raw_cache_memory_t memoryHeld();
  // Starts the worker thread at `index`; false when it exists or is out of range.
  bool makeThread(int index);
  // Sizes the worker pool from the prefetch thread count and the usable slots.
  void setThreading(int prefetchThreads);
  // Whether decoder objects unpack the embedded preview before the raw data;
  // takes effect at once, also in decodes that run.
  void setInternalJpegOpenMode(bool on);
  // The raw megapixel limit of new decoder objects, and the pixel limit
  // (megapixels x 2^20) of every decoder object the slots hold; a decode
  // under way keeps the limit it checked.
  void setRawMpixLimit(int mpix);
  int rawMpixLimit() const { return maxRawMpix; }
  // Per-vendor DNG options ("vendor:value;..."), for every decoder object.
  void setVendorDNGOptions(const QString& options);
  // The raw-decoder option word the decoder objects were given.
  quint32 optionWord() const { return optionBits; }
  // A new option word for every decoder object. A decoder a worker holds
  // now takes it when its next decode starts, so no running decode sees
  // its options change.
  void setOptionWord(quint32 bits);

  // The most slots the machine's memory allows: 40 up to 16 GiB, then 5 per
  // GiB less 40.
  static int slotCap(qint64 memoryMiB);
  // Changes the number of usable slots (at least 4, at most the cap). The
  // array never shrinks: surplus slots are switched off, the least recently
  // used first; slots lent to the display or a worker stay.
  void setCacheSize(int n);
  // Re-stamps the slots of the listed files by their signed distance from
  // the current file (lower-cased path -> distance).
  void refreshLA(const QHash<QString, int>& distances);
  // The slots follow renamed files to their new names.
  void renameCacheItems(const rename_result_t& r);
  // Forgets the listed files; pending requests stay.
  void clearCacheList(const QStringList& files);
  // Cancels running decodes and forgets every file until startProcessing.
  void stopProcessing();
  // Lets decodes run again after stopProcessing.
  void startProcessing();
  // Called on the GUI thread, outside the cache's lock, with the file of a
  // decode no request waited for once it is kept decoded in its slot. A
  // callback rather than a signal: the cache's meta-object keeps its methods
  // and their order.
  void setPrefetchListener(std::function<void(const QString& file)> listener) {
    prefetchListener = std::move(listener);
  }

 signals:
  void cancelledFile(QString file, CorvidData_wrapper* decoder);
  void processedFile(QString file, CorvidData_wrapper* decoder, int direction, uint flags);
  void processedFileJpegExists(QString file, QString jpeg, CorvidData_wrapper* decoder, int direction, uint flags);
  void processedFile2(QString file, CorvidData_wrapper* decoder, int direction, uint flags);
  void processedFile2JpegExists(QString file, QString jpeg, CorvidData_wrapper* decoder, int direction, uint flags);
  void corvidBusy(QString file, QString jpeg, int direction);
  void corvidBusy2(QString file, QString jpeg, int direction);

 public slots:
  // Forgets every file and waiting request under a volume path.
  void clearForVolume(QString vol);
  // Forgets every file and waiting request.
  void flushCache();
  void prefetchFile3(const PrefetchItemList& l, int maxparallel);
  void openFile2(QString file, QString j, int _direction, int jpegmb, uint flags);

 private slots:
  void fileProcessed(QString file, QString second, int tid, CorvidData_wrapper* decoder);

 private:
  friend struct KMO_CorvidMultiCacheTestPeer;

  // Gives slot idx its decoder object; false when out of range or it has one.
  bool allocateSlot(int idx);
  CorvidData_wrapper* newDecoder(int idx);
  // Empties one slot's file record. A slot lent to the display or to a worker
  // keeps its state: its decoder stays out of reuse until it comes back.
  void clearCacheIndex(int idx);
  void dropName(raw_cache_slot_t& slot);
  // Empties every slot's file record and drops every waiting request.
  void forgetAll();
  void growTo(int target);
  void shrinkTo(int target);
  int chooseWorker(bool prefetch);
  void startDecode(int slot, int worker, const QString& file, const QString& second, int direction, bool prefetch,
                   int jpegmb, quint64 stamp, unsigned int flags);
  void emitReady(const QString& file, const QString& second, CorvidData_wrapper* decoder, int direction,
                 unsigned int flags);
  bool decodingElsewhere(const QString& lname, int idx) const;
  // Whether a slot is decoding; the lock is held.
  bool anyDecoding() const;
  // Once every decode has ended, memory for the next one is made ready.
  void warmWhenIdle();
  // True when the decode is kept in its slot.
  bool judgePrefetchResult(const QString& file, int idx, CorvidData_wrapper* decoder);

  QMutex lock;
  std::function<void(const QString&)> prefetchListener;
  QMap<QString, raw_cache_request_t> pending;
  QMap<QString, qint32> nameIndex;
  QVector<raw_cache_slot_t> cacheSlots;
  qint32 threadCount;
  QVector<KMO_CorvidWorkerThread*> workers;
  QVector<KMO_JoinableThread*> threads;
  qint32 prefetchLimit;
  quint64 stampCounter = 1;
  std::atomic<qint32> runningDecodes{0};
  quint32 optionBits;
  char** customCameras;
  float coolscanGamma;
  qint32 maxRawMpix;
  QString vendorDNGOptions;
  bool internalJpegOpenMode = false;
  KMO_CorvidResultReceiver* receiver = nullptr;
  qint64 memoryMiB;
  KMO_RawBlockWarmer warmer;
};
