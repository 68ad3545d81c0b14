#pragma once
// The camera over-exposure levels of an opened raw file, looked up in the
// constant table. Reads constant data only, so any thread may call it.
#include "vocab/oedata_item.h"

struct corvid_data_t;

// The process-wide table, searched in order.
extern const oedata_camera_t kConstantOeCameras[];
extern const int kConstantOeCameraCount;

// The row of the first entry that applies to the file's maker and model,
// whose white level lies within 0.7 to 1.4 of the entry's (as (white + 1)
// ratios) and that holds the shot's ISO speed; null when none does.
const oedata_item_t* findConstantOE(const corvid_data_t& data);
