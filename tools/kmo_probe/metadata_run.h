#pragma once
// Runs files through the real metadata pipeline the way the thumbnail area
// does: a thread controller with its receiver and N metadata workers, the
// metadata decoder, a request for every file, then the decoder's
// metadataDecoded answers. Needs a QGuiApplication on the calling thread.
#include <QList>
#include <QSize>
#include <QStringList>

#include <functional>
#include <memory>

#include "tools/kmo_probe/metadata_db_run.h"
#include "tools/kmo_probe/metadata_outcome.h"

class KMO_ThreadController;
class KMO_MetadataDecoder;
class QObject;

namespace kmo_probe {

using MetadataAnswerHook = std::function<void(const MetadataOutcome&)>;

// One pipeline, kept for several runs; its threads end with it. The
// pipeline's queues are process-wide: one pipeline at a time.
class MetadataPipeline {
 public:
  // With a database folder, the thumbnail database in it is opened and
  // used as the settings store asks, and each outcome tells where its
  // thumbnail came from; databaseOpen tells whether that worked.
  MetadataPipeline(int workers, QSize thumbSize, QSize secondSize, const QString& dbFolder = QString());
  ~MetadataPipeline();
  MetadataPipeline(const MetadataPipeline&) = delete;
  MetadataPipeline& operator=(const MetadataPipeline&) = delete;

  // Requests `mask` for every file (urgent queue) and waits until the
  // decoder has announced each (its first metadataDecoded: a result the
  // decoder retries silently is announced later, or after its last try) or
  // `timeoutMs` ran out.
  // Outcomes in the order of `files`; `hook` sees each answer as it
  // arrives.
  QList<MetadataOutcome> run(const QStringList& files, unsigned int mask, int timeoutMs,
                             const MetadataAnswerHook& hook = {});

  bool databaseOpen() const { return dbOpen_; }

 private:
  std::unique_ptr<QObject> owner_;
  KMO_ThreadController* controller_ = nullptr;
  KMO_MetadataDecoder* decoder_ = nullptr;
  ThumbOrigins origins_;
  bool useDatabase_ = false;
  bool dbOpen_ = false;
};

}  // namespace kmo_probe
