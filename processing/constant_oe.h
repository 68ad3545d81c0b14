#pragma once
// The camera-specific constant over-exposure entry of an opened raw file.
#include "processing/base/oedata_item.h"

class CorvidData_wrapper;

// The entry for the file's camera, or null when none applies.
const oedata_item_t* getContstantOE(CorvidData_wrapper* raw);
