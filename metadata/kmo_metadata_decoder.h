#pragma once
// The single entry point of the metadata and thumbnail pipeline, living in
// the GUI thread. It answers requests from the metadata cache where it can,
// queues the rest as jobs in five priority queues, and feeds the metadata
// workers within a time budget that follows the measured read times. The
// workers' results come back through its slots: they are merged into the
// cache and announced per file, failures are retried, missing files are
// dropped, and renames rewrite the jobs that wait or travel.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QPixmap>
#include <QSharedPointer>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

#include "metadata/failed_reads.h"
#include "metadata/in_flight_set.h"
#include "metadata/kmo_metadata_cache.h"
#include "metadata/metadata_cache_item.h"
#include "metadata/metadata_queue_item.h"
#include "metadata/running_average.h"
#include "vocab/dual_file_info.h"
#include "vocab/rename_result.h"
#include "xmp/kmo_xmpw_config.h"
#include "xmp/xmp_data.h"

class KMO_MetadataRW;
class KMO_ThreadController;
class KMO_ThumbDBWriterThreadTimer;
class QTimeLine;

// Queue flags of decodeFiles: where new jobs go, and which queues are
// emptied before they are added.
enum : unsigned {
  QF_METADATA = 0x1,
  QF_URGENT = 0x2,
  QF_PREFETCH = 0x4,
  QF_CLEAR_URGENT = 0x400,
  QF_CLEAR_METADATA = 0x800,
  QF_CLEAR_PREFETCH = 0x1000,
};

class KMO_MetadataDecoder : public QObject {
  Q_OBJECT

 public:
  // thumbSize and previewSize size the cache's thumbnails, budgetKB bounds
  // their memory; mdOptions and displaySize are published for the readers.
  KMO_MetadataDecoder(QSize thumbSize, QSize previewSize, int budgetKB, unsigned mdOptions,
                      QSize displaySize, KMO_ThreadController* controller, QObject* parent);
  ~KMO_MetadataDecoder() override;

  // Requests `mask` for the files: complete ones are answered at once with
  // metadataDecoded, the others become jobs in the queue `qflags` names.
  void decodeFiles(const QList<DualFileInfo>& files, unsigned mask, unsigned qflags);
  // The cached items of the files, by lower-cased main path; queues nothing.
  QHash<QString, SharedMetadataCacheItem> fetchList(const QList<DualFileInfo>& files);

  // Empties one queue, taking its jobs' bits out of the items' queuedFlags.
  void clearQueue(MetadataQueueList& queue);
  // Empties every queue, the retry counts and the worker queue, and resets
  // the in-flight counters. Paths in flight stay known until their results
  // come back, so a returning file is still not read twice in parallel.
  void clearQueues();
  // Drops the queued thumbnail jobs, also those handed to the workers and
  // not yet taken; jobs that ask for metadata only stay.
  void cancelThumbnailJobs();

  // Publishes the thumbnail colour profiles and starts over with an empty
  // cache, so that every thumbnail is made again with the new transform.
  void setThumbnailColorProfile(int kind, const QByteArray& source, const QByteArray& destination);

  // Results that ask for another try: later (retry pass) or soon (front of
  // the urgent queue).
  void pushRetryQueue(int workerIndex, const MetadataQueueItem& job);
  void pushRedoQueue(int workerIndex, const MetadataQueueItem& job);
  // Moves the jobs waiting for a retry to the end of the urgent queue.
  void runRetryQueue();
  // Drops the cached items and queued jobs of files that are no longer in
  // the folder's new listing.
  void cleanupMissingFiles(const QString& folder, const QList<DualFileInfo>& files);

  // Renames: queued jobs follow at once, jobs with the workers when they
  // return.
  void filesRenamed(const rename_result_t& result);
  void folderRenamed(const QString& oldFolder, const QString& newFolder);
  static QString rewriteFilename(const QString& path, const QString& oldPrefix, const QString& newPrefix);

  // The pixel size of a JPEG in memory from its header: width in the low 32
  // bits, height in the high 32 bits, -1 in both when it is not readable.
  static qint64 jpegSize(const uchar* data, int size);

  // Renders the four status pictures at both thumbnail sizes in the current
  // colours; items that already show one see the new picture.
  void setIcons();
  // An SVG document with its %%SIGN%% and %%FONT%% colours filled in; empty
  // when the file cannot be read.
  static QByteArray readFile(const QString& path, const QString& fontText, const QString& signText);

  // Jobs waiting for metadata (the metadata queue), and for thumbnails (the
  // urgent, prefetch and deferred queues; retries not counted), each read
  // under the queues' lock.
  int pendingMetadataJobs() const;
  int pendingThumbnailJobs() const;

  // Writes XMP values of the file through xmpWriter, patches the cached
  // rating, label, title and description at once and queues an urgent
  // forced re-read for everything else, for a failed write and for
  // furtherPath (another listed file whose sidecar the write also changes).
  // Returns the writer's result (1 written); pairedResultOut receives the
  // result of the write into the paired JPEG (0 when none was tried),
  // writeErrorOut the errno of the file write that failed (0 when none).
  int writeXMP(const QString& path, const QString& pairedPath, QString furtherPath, XMPData& data, quint32 flags,
               const KMO_XMPWConfig& config, int* pairedResultOut = nullptr, int* writeErrorOut = nullptr);

  // The XMP writer writeXMP uses: arguments as writeXMPData's.
  using xmp_writer_t =
      std::function<int(const QString& path, const QString& paired, const QByteArray& packet, XMPData& data,
                        unsigned mask, const KMO_XMPWConfig& config, QString* sidecarOut,
                        QString* removedSidecarOut, QString* packetTextOut, int* pairedResultOut,
                        int* writeErrorOut)>;
  // Replaces the writer (tests record the calls instead of writing).
  void setXMPWriter(xmp_writer_t writer) { xmpWriter = std::move(writer); }

  KMO_MetadataCache& metadataCache() { return cache; }
  KMO_MetadataRW* reader() const { return ownReader; }

  // Set by the main window while an image opens: requests queue, nothing is
  // dispatched.
  unsigned fetchPaused = 0;
  // How many thumbnails the views show, as the last request pass counted.
  int visibleThumbnails = 0;
  // The two thumbnail sizes in force, the wider first; (-1, -1) until set.
  QSize thumbSize = QSize(-1, -1);
  QSize secondSize = QSize(-1, -1);
  // Colours of the status pictures' sign and caption.
  QString signColor;
  QString fontColor;

  // Stops the periodic thumbnail-database cleanup when it runs.
  void stopDbCleanupTimer();

 signals:
  void metadataDecoded(const QString& filename, SharedMetadataCacheItem item, unsigned int updflags);
  void invalidateAll();
  void invalidateList(QStringList paths, unsigned int flags);
  void cacheCleanupFinished();

 public slots:
  // The feeder: hands queued jobs to the workers within the time budget.
  void queue2queue();
  void decodeFilesPhase2(MetadataQueueList jobs, unsigned qflags, QMap<int, int> stats);
  void decoderFinished(int workerIndex, const MetadataQueueItem& job, SharedMetadataCacheItem result);
  void missingFileFound(int workerIndex, const MetadataQueueItem& job);
  void clearMDQ();
  void setDBPath(QString path);

 private:
  friend struct KMO_MetadataDecoderTestPeer;

  // A status picture at thumbSize (first) and secondSize (second).
  struct icon_pair_t {
    SharedPixmap first;
    SharedPixmap second;
  };

  // The request bits of `mask` that an item with the flag word `itemFlags`
  // does not yet satisfy; 0 means the request is complete.
  static unsigned neededBits(unsigned mask, unsigned itemFlags);

  MetadataQueueItem fetchQueued(bool& found);
  MetadataQueueItem fetchOneQueueNoLock(MetadataQueueList& queue);
  void renameOneQueue(MetadataQueueList& queue, const rename_result_t& result);
  void rewriteOneQueue(MetadataQueueList& queue, const QPair<QString, QString>& folders);
  void upgradeJob(MetadataQueueItem& job);

  // Helpers of the result slots.
  void countOut(const MetadataQueueItem& job);
  void sampleReadTime(const MetadataQueueItem& job);
  bool applyThumbnailOutcome(const MetadataQueueItem& job, const SharedMetadataCacheItem& result);
  // Notes a failed read; a file that changed since its last failure starts
  // its retries afresh.
  KMO_FailedReads::failure_t noteFailure(const MetadataQueueItem& job, KMO_FailedReads::kind_t kind);
  // Whether everything still missing of a request failed before on the
  // file as it is now.
  bool failureSettled(const QString& path, unsigned needed);
  unsigned mergeResult(const MetadataQueueItem& job, MetadataCacheItem& cached, const MetadataCacheItem& result);
  void pushRetryNoCount(const MetadataQueueItem& job);
  void forgetInFlight(const MetadataQueueItem& job);
  int queuedJobCount() const;
  void renderIconPair(icon_pair_t& pair, const QString& resource, QSize first, QSize second);
  static void useIcons(MetadataCacheItem& item, const icon_pair_t& pair);

  KMO_MetadataCache cache;

  MetadataQueueList metadataQueue;
  MetadataQueueList urgentQueue;
  MetadataQueueList prefetchQueue;
  MetadataQueueList retryQueue;
  MetadataQueueList deferredQueue;
  QHash<QString, int> retryCounts;
  KMO_FailedReads failedReads;

  QTimeLine* retryTimeline = nullptr;
  QTimeLine* feedTimeline = nullptr;
  KMO_ThreadController* threads = nullptr;
  mutable QMutex mutex;

  icon_pair_t warningIcons;
  icon_pair_t errorIcons;
  icon_pair_t tooBigIcons;
  icon_pair_t notSupportedIcons;

  KMO_MetadataRW* ownReader = nullptr;
  xmp_writer_t xmpWriter;

  unsigned renameGeneration = 1;
  QHash<unsigned, QPair<QString, QString>> folderRenames;

  KMO_InFlightSet inFlight;

  running_average_t avgJobMs{500};
  running_average_t avgMetadataMs{10};
  running_average_t avgThumbMs{100};
  qint32 inFlightTotal = 0;
  qint32 inFlightMetadata = 0;
  qint32 inFlightThumb = 0;

  KMO_ThumbDBWriterThreadTimer* dbWriterTimer = nullptr;
};
