// The decode loops the library runs strip by strip and plane by plane.
#include "decode/corvid_data_wrapper.h"

void CorvidData_wrapper::fuji_decode_loop(fuji_compressed_params* params, int count,
                                          long long* offsets, unsigned* sizes,
                                          unsigned char* q_bases) {
  Corvid::fuji_decode_loop(params, count, offsets, sizes, q_bases);
}

void CorvidData_wrapper::crxLoadDecodeLoop(void* image, int nPlanes) {
  Corvid::crxLoadDecodeLoop(image, nPlanes);
}

void CorvidData_wrapper::pana8_decode_loop(void* param) { Corvid::pana8_decode_loop(param); }
