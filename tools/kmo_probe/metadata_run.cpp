#include "tools/kmo_probe/metadata_run.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include "browse/filelist/base/dual_file_info.h"
#include "metadata/kmo_metadata_decoder.h"
#include "metadata/kmo_thread_controller.h"
#include "metadata/metadata_metatypes.h"
#include "metadata/metadata_queue_item.h"
#include "metadata/thread_control.h"

namespace kmo_probe {

namespace {

// The decoder's own sizes as the thumbnail controller gives them.
const QSize kCacheThumbSize(150, 133), kCachePreviewSize(60, 40);
constexpr int kCacheBudgetKB = 102400;
constexpr unsigned int kAllThreadKinds = 0xFFFFFFFFu;
constexpr int kJoinMs = 5000;

}  // namespace

MetadataPipeline::MetadataPipeline(int workers, QSize thumbSize, QSize secondSize) : owner_(new QObject) {
  registerMetadataMetaTypes();
  publishMetadataDefaults();
  controller_ = new KMO_ThreadController(workers, owner_.get());
  decoder_ = new KMO_MetadataDecoder(kCacheThumbSize, kCachePreviewSize, kCacheBudgetKB, kDefaultMetadataOptions,
                                     kDefaultDisplaySize, controller_, owner_.get());
  decoder_->thumbSize = thumbSize;
  decoder_->secondSize = secondSize;
  decoder_->signColor = QStringLiteral("#d0d0d0");
  decoder_->fontColor = QStringLiteral("#202020");
  decoder_->setIcons();
  controller_->startThreads(THR_WORKER, workers);
}

MetadataPipeline::~MetadataPipeline() {
  controller_->exitThreads(kAllThreadKinds);
  controller_->joinThreads(kAllThreadKinds, kJoinMs);
}

QList<MetadataOutcome> MetadataPipeline::run(const QStringList& files, unsigned int mask, int timeoutMs,
                                             const MetadataAnswerHook& hook, int stopAfter) {
  QHash<QString, int> index;  // lower-cased path -> position in files
  QList<DualFileInfo> list;
  QList<MetadataOutcome> outcomes;
  for (const QString& file : files) {
    const QString path = QFileInfo(file).absoluteFilePath();
    index.insert(path.toLower(), outcomes.size());
    list.append(DualFileInfo(QFileInfo(path)));
    MetadataOutcome waiting;
    waiting.file = file;
    waiting.thumbSource = QStringLiteral("no answer");
    outcomes.append(waiting);
  }
  int answers = 0;
  QElapsedTimer timer;
  timer.start();
  QObject receiver;
  QObject::connect(decoder_, &KMO_MetadataDecoder::metadataDecoded, &receiver,
                   [&](const QString& path, SharedMetadataCacheItem item, unsigned int) {
                     const auto at = index.constFind(path.toLower());
                     if (at == index.constEnd() || outcomes[*at].answered) return;
                     MetadataOutcome o = describeMetadata(path, item);
                     o.file = files[*at];
                     o.elapsedMs = timer.elapsed();
                     outcomes[*at] = o;
                     answers++;
                     if (hook) hook(o);
                   });
  decoder_->decodeFiles(list, mask, 0x2);
  const int wanted = stopAfter >= 0 ? qMin(stopAfter, files.size()) : files.size();
  while (answers < wanted && timer.elapsed() < timeoutMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (answers < wanted) QThread::msleep(1);
  }
  return outcomes;
}

}  // namespace kmo_probe
