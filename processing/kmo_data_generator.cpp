/*
 * Numbers successive calls from one atomic counter, without a lock.
 */
#include "processing/kmo_data_generator.h"

#include <atomic>

namespace {
std::atomic<quint32> generationCounter{1};
}

quint32 KMO_DataGenerator::dataGeneration() {
  return generationCounter.fetch_add(1);
}
