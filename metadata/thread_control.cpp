#include "metadata/thread_control.h"

// Allocated once and never freed (see the declaration).
ThumbWriterQueue& _thumbWriterQ = *new ThumbWriterQueue;
MetadataFetcherQueue& _metatataFetcherQueue = *new MetadataFetcherQueue;
MetadataReturnQueue& _metadataReturnQueue = *new MetadataReturnQueue;
