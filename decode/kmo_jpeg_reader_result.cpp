/*
 * Holds the single definition of the queue that the header declares extern.
 */
#include "decode/kmo_jpeg_reader_result.h"

tbb::concurrent_bounded_queue<KMO_JPEG_Reader_Result_t> jpegResultQueue;
