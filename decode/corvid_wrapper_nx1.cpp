#include "decode/corvid_data_wrapper.h"

void CorvidData_wrapper::samsung_nx1_load_raw() { throw CORVID_EXC_NOT_IMPLEMENTED; }
