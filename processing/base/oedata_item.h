#pragma once
// One row of the camera table of over-exposure constants: within an ISO
// range, the value at and above which each raw channel counts as clipped.
#include <QtGlobal>

struct oedata_item_t {
  quint32 isoLow;  // ISO range of the row, inclusive
  quint32 isoHigh;
  quint32 limits[4];  // clipping value of each channel, in data values
};
