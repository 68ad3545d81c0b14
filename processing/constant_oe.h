#pragma once
// The camera-specific constant over-exposure row of an opened raw file.
#include "vocab/oedata_item.h"

class CorvidData_wrapper;

// The row for the file's camera and ISO speed, or null when none applies.
const oedata_item_t* getContstantOE(CorvidData_wrapper* raw);
