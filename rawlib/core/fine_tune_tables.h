#pragma once
// Tables of the fine-tuning steps (rawlib/core/fine_tune_tables.cpp).

// One Pentax crop row: a width of 0 matches any width, a negative width
// -w matches widths above w; -1 leaves a field as it is.
struct corvid_pentax_crop_t {
  int width;
  unsigned model_id;
  int height_from_raw;  // height = raw height - this
  int new_height, new_width, top, left;
  unsigned filters;  // 0: unchanged
  bool stop;
  bool monochrome;
};
extern const corvid_pentax_crop_t kPentaxCrops[];
extern const int kPentaxCropCount;

// Panasonic sizes: raw width, raw height, left, top, width and height change.
extern const short kPanasonicSizes[24][6];

struct corvid_nikon_trim_t {
  const char* model;
  bool prefix;
  int width_change, height_change;
  int left;  // -1: unchanged
};
extern const corvid_nikon_trim_t kNikonTrims[];
extern const int kNikonTrimCount;
