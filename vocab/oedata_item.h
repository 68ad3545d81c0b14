#pragma once
// The built-in table of camera over-exposure levels: for camera models
// whose sensors clip below their nominal white level, the raw level at and
// above which each colour channel counts as clipped, per ISO speed range.
#include <QtGlobal>

// One row: an inclusive ISO speed range and the over-exposure raw level of
// each colour channel, in the channel order of the raw data. A row with
// isoMin 0 ends a camera's list.
struct oedata_item_t {
  quint32 isoMin;
  quint32 isoMax;
  qint32 levels[4];
};

// One camera entry: the raw library's maker index, the start of the
// normalised model name, and the white level its rows are made for.
struct oedata_camera_t {
  int makerIndex;
  const char* modelPrefix;
  int whiteLevel;
  oedata_item_t items[32];
};
