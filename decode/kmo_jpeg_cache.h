#pragma once
// The non-RAW image cache: keeps a few decoded JPEG, PNG, TIFF and HEIF
// images so that paging shows the next image at once. Lives on the GUI
// thread. A display request is answered from a slot, joins a decode in
// progress, or is decoded at once in the calling thread; prefetches decode
// the neighbours on reader threads, whose results come back through the
// receiver thread to fileWasDecoded. The result queue is process-wide: one
// cache lives in a process at a time.
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <vector>

#include "decode/corvid_wrapper_metatype.h"
#include "decode/jpeg_item.h"
#include "decode/kmo_jpeg_reader.h"
#include "decode/warm_block.h"
#include "vocab/prefetch_item.h"
#include "vocab/rename_result.h"

class KMO_JPEGResultReceiver;
class KMO_JoinableThread;

// Request flags of openJpegFile, echoed in the answer.
enum : quint32 {
  JPEGCACHE_NOCACHE = 0x8000,          // drop a cached copy and decode anew
  JPEGCACHE_ANSWER_SECOND = 0x8000000, // answer with processedJpegFile2
};

class KMO_JpegCache : public QObject {
  Q_OBJECT

 public:
  // `memoryMiB` is the machine's physical memory that bounds the slot count;
  // 0 asks the system.
  KMO_JpegCache(int maxThreads, int slotCount, qint64 memoryMiB = 0);
  // Stops the readers, waits for their threads and for the receiver.
  ~KMO_JpegCache() override;

  // The largest slot count for this machine's memory.
  static int slotCap(qint64 memoryMiB);

  void openJpegFile(const QString& mainFile, const QString& jpegFile, CorvidData_wrapper* wrapper, int direction,
                    int maxMegapixels, uint flags);
  // Starts a decode of `path` on a free reader without answering. A decode
  // `forDisplay` (of the file about to be shown) runs as a display request
  // does, at its priority and with all its threads.
  bool prefetchJpegSingleFile(QString path, int distance, int maxMegapixels, bool forDisplay = false);
  JpegItem* findReadyItem(const QString& name, int& freeSlot, int& decodingSlot, bool force, uint flags,
                          int& foundSlot);
  void unlockCacheEntry(JpegItem* item);
  // Lends the slot that holds `file` decoded, when no one holds it and its
  // image decoded without error; given back with unlockCacheEntry. Null
  // otherwise (not cached, still decoding, failed, or a stopped cache).
  JpegItem* lendDecoded(const QString& file);

  // Reader threads and running state.
  bool makeThread(int i);
  void setThreading(int n);
  void setColorConversion(const LAB2RGB_data_t& conversion, bool cmykOption);
  void stopProcessing();
  // Accepts work again: running 1 and every reader's run flag 1.
  void startProcessing();
  void stopReceiver();
  int busyDecodes() const { return busyCount.load(); }

  // Sizing and maintenance.
  void setCacheSize(int n);
  void clearAllNoLock();
  void renameCacheItems(const rename_result_t& result);
  void refreshLA(const QHash<QString, int>& table);
  QSet<QString> cacheContents(int* decoding);
  // The slots in use and the memory they hold.
  jpeg_cache_memory_t memoryHeld();

 signals:
  void processedJpegFile(QString file, CorvidData_wrapper* wrapper, JpegItem* item, int direction, uint oflags);
  void processedJpegFile2(QString file, CorvidData_wrapper* wrapper, JpegItem* item, int direction, uint oflags);
  void cancelledJpegFile(QString file, CorvidData_wrapper* wrapper);

 public slots:
  void prefetchJpegFiles(PrefetchItemList f, int maxparallel);
  void clearAll();
  void clearForVolume(QString drive);
  void clearJpegCacheList(QStringList files);

 private slots:
  void fileWasDecoded(QString file, bool ok, int thread, int slot, uint flags);
  // A reader's JPEG decode has its header and rows coming: a lone image's
  // waiter takes the slot now and follows the rows.
  void rowsWereStarted(QString file, int thread, int slot);

 private:
  friend struct KMO_JpegCacheTestPeer;

  struct Waiter {
    QString mainFile;
    QString jpegFile;
    CorvidData_wrapper* wrapper = nullptr;
    int direction = 0;
    uint flags = 0;
  };

  quint64 displayStamp();
  quint64 distanceStamp(int distance);
  void answer(const QString& mainFile, CorvidData_wrapper* wrapper, JpegItem* item, int direction, uint flags);
  // Answers a lone image's display request with a slot whose JPEG rows are
  // decoding (its header read); false when the request must wait for the end.
  bool lendWhileDecoding(int slot, const QString& mainFile, const QString& jpegFile, CorvidData_wrapper* wrapper,
                         int direction, uint flags);
  void decodeNow(const QString& mainFile, const QString& jpegFile, CorvidData_wrapper* wrapper, int direction,
                 int maxMegapixels, uint flags, int slot, quint64 stamp);
  int chooseReader();
  // Empties a slot's name and stamp; a slot lent to the display or to a
  // reader stays with its holder until it comes back.
  void emptySlot(JpegItem& slot);
  void buildCacheIndex();

  qint32 maxThreads;
  std::vector<KMO_JoinableThread*> threads;
  std::vector<KMO_JPEG_Reader*> readers;
  std::vector<qint32> threadBusy;
  KMO_JPEG_Reader immediateReader;
  std::vector<JpegItem> cacheSlots;  // reserved up front for the largest count: never moves
  QMap<int, Waiter> waiters;
  QHash<QString, int> index;
  QMutex lock;
  quint64 counter = 0;
  qint32 running = 0;
  std::atomic<int> busyCount{0};
  KMO_JPEGResultReceiver* receiver = nullptr;
  qint32 cap;
  // A block of the last decoded size made ahead for the next slot that
  // decodes without one, a while after that decode.
  KMO_WarmBlock warmBlock;
  static constexpr int warmBlockDelayMs = 250;
  void prepareWarmBlockLater(quint32 capacity);
};
