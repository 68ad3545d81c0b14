#include "metadata/thread_control.h"

#include <cstdlib>

// Allocated once and never freed (see the declaration).
ThumbWriterQueue& _thumbWriterQ = *new ThumbWriterQueue;
MetadataFetcherQueue& _metadataFetcherQueue = *new MetadataFetcherQueue;
MetadataReturnQueue& _metadataReturnQueue = *new MetadataReturnQueue;

namespace {
// The queues themselves stay, but the items still waiting in them at exit
// are released then, so nothing they hold outlives the process's clean-up.
const int drainedAtExit = std::atexit([] {
  _thumbWriterQ.clear();
  _metadataFetcherQueue.clear();
  _metadataReturnQueue.clear();
});
}  // namespace
