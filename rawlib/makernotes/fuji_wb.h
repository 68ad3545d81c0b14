#pragma once
// White-balance helpers shared by the RAF directory and the RAF block of
// DNG files: the scaling of old models, the preset records of the RAF
// white-balance tags and the camera's colour-temperature table.

struct corvid_colordata_t;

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

// One row (code, temperature t, a, b, c, d) of the camera's 42-row table:
// a row with a temperature becomes the next colour-temperature row while
// fewer than 64 are stored, and a known camera code fills its preset.
void fuji_wb_table_row(corvid_colordata_t& color, int& rows, const unsigned (&v)[6]);

// True for the layout versions and models of the newer block arrangement.
bool fuji_newer_layout(unsigned version, const char* model);
