#pragma once
// Reads of files that failed, by file and kind of read (metadata or
// thumbnail), with the file as each failed read found it. A failure that
// comes back on the unchanged file (same size and modification time) is
// settled: the file is not read for that kind again until it changes. A file
// still being written changes between its reads and so is still retried.
// GUI thread only.
#include <QHash>
#include <QPair>
#include <QString>

#include "metadata/metadata_queue_item.h"

class KMO_FailedReads {
 public:
  enum kind_t { Metadata, Thumbnail };
  enum failure_t {
    First,     // no failure of this kind known before
    Changed,   // the file changed since its last failure of this kind
    Repeated,  // the same failure on the unchanged file: settled now
  };

  // Notes a failed read of the file (lower-cased path) as it found it. A
  // read that could not look at the file counts as a first failure and
  // leaves the record alone.
  failure_t failed(const QString& key, kind_t kind, const file_stamp_t& read);
  // Whether the file has a failure of this kind on record.
  bool holds(const QString& key, kind_t kind) const { return records.contains({key, kind}); }
  // Whether the failure of this kind is settled and the file is still as it
  // was; a file that changed is forgotten, so it is read again.
  bool settled(const QString& key, kind_t kind, const file_stamp_t& now);

 private:
  struct record_t {
    file_stamp_t stamp;
    bool settled = false;
  };
  QHash<QPair<QString, int>, record_t> records;
};
