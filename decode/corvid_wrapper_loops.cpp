// The decode loops the library runs strip by strip and plane by plane, spread
// over the processor's threads.
#include "decode/corvid_data_wrapper.h"
#include "decode/parallel_decode_loops.h"

void CorvidData_wrapper::fuji_decode_loop(fuji_compressed_params* params, int count,
                                          long long* offsets, unsigned* sizes,
                                          unsigned char* q_bases) {
  parallelFujiDecodeLoop(*this, params, count, offsets, sizes, q_bases);
}

void CorvidData_wrapper::crxLoadDecodeLoop(void* image, int nPlanes) {
  parallelCrxDecodeLoop(*this, image, nPlanes);
}

void CorvidData_wrapper::pana8_decode_loop(void* param) { parallelPana8DecodeLoop(*this, param); }
