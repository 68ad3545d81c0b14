#pragma once
// White-balance helpers shared by the RAF directory and the RAF block of
// DNG files: the scaling of old models, the preset, as-shot and black-level
// records of the RAF tags and the camera's colour-temperature table.
#include "rawlib/core/corvid_types.h"

// Factors of red and blue for the old models whose presets need scaling;
// 1.0 for every other model.
struct fuji_wb_scale_t {
  double red = 1.0, blue = 1.0;
};
fuji_wb_scale_t fuji_wb_scaling(const char* model);

// The standard index of a RAF white-balance tag, or -1 when the tag is not
// in the table.
int fuji_wb_index(unsigned tag);

// A preset from four values in the file's order G, R, G2, B, each averaged
// with the value four places on when `averaged` (v then holds eight), and
// red and blue scaled.
void fuji_set_preset(int (&preset)[4], const unsigned* v, bool averaged, const fuji_wb_scale_t& s);

// The as-shot record: preset 81 from its values as fuji_set_preset reads
// them, and the camera multipliers from that preset.
void fuji_as_shot(corvid_colordata_t& color, const unsigned* v, bool averaged, const fuji_wb_scale_t& s);

// The black-level record of `count` values (4 or 8), `next(k)` reading the
// k-th in the file's order, kept by colour: the two values of each pair
// change places.
template <class Next>
void fuji_black_levels(corvid_fuji_makernotes_t& fuji, unsigned count, Next next) {
  fuji.black_count = (unsigned short)count;
  for (unsigned k = 0; k < count; k++) fuji.black_levels[k ^ 1] = next(k);
}

// One row (code, temperature t, a, b, c, d) of the camera's 42-row table:
// a row with a temperature becomes the next colour-temperature row while
// fewer than 64 are stored, and a known camera code fills its preset.
void fuji_wb_table_row(corvid_colordata_t& color, int& rows, const unsigned (&v)[6]);

// True for the layout versions and models of the newer block arrangement.
bool fuji_newer_layout(unsigned version, const char* model);
