/*
 * Defines the single queue that workers push to and the receiver pops.
 */
#include "decode/kmo_corvid_processing_result.h"

tbb::concurrent_bounded_queue<KMO_CorvidProcessingResult_t> corvidResultQueue;
