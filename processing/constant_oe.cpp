/*
 * Passes the file's decoded image data to findConstantOE; no file gives null.
 */
#include "processing/constant_oe.h"

#include "decode/corvid_data_wrapper.h"
#include "vocab/constant_oe.h"

const oedata_item_t* getContstantOE(CorvidData_wrapper* raw) { return raw ? findConstantOE(raw->imgdata) : nullptr; }
