#include "processing/constant_oe.h"

// No camera has a constant over-exposure entry in this build: the levels
// are measured from the data.
const oedata_item_t* getContstantOE(CorvidData_wrapper*) { return nullptr; }
