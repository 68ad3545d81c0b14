/*
 * Keeps one stamp per path and kind: a second failure with an equal stamp settles it, a different
 * one starts over.
 */
#include "metadata/failed_reads.h"

KMO_FailedReads::failure_t KMO_FailedReads::failed(const QString& key, kind_t kind, const file_stamp_t& read) {
  if (!read.valid()) return First;
  auto found = records.find({key, kind});
  if (found == records.end()) {
    records.insert({key, kind}, record_t{read, false});
    return First;
  }
  if (found->stamp == read) {
    found->settled = true;
    return Repeated;
  }
  *found = record_t{read, false};
  return Changed;
}

bool KMO_FailedReads::settled(const QString& key, kind_t kind, const file_stamp_t& now) {
  auto found = records.find({key, kind});
  if (found == records.end()) return false;
  if (found->stamp != now) {
    // Once the record is gone, the next failure counts as First, not Changed.
    records.erase(found);
    return false;
  }
  return found->settled;
}
