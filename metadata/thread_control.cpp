#include "metadata/thread_control.h"

#include <cstdlib>

// Allocated once and never freed (see the declaration).
ThumbWriterQueue& thumbWriterQueue = *new ThumbWriterQueue;
MetadataFetcherQueue& metadataFetcherQueue = *new MetadataFetcherQueue;
MetadataReturnQueue& metadataReturnQueue = *new MetadataReturnQueue;

namespace {
// The queues themselves stay, but the items still waiting in them at exit
// are released then, so nothing they hold outlives the process's clean-up.
const int drainedAtExit = std::atexit([] {
  thumbWriterQueue.clear();
  metadataFetcherQueue.clear();
  metadataReturnQueue.clear();
});
}  // namespace
