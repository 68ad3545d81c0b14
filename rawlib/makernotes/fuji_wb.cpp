// White-balance helpers of the Fujifilm parsers.
#include "rawlib/makernotes/fuji_wb.h"

#include <cstring>
#include <initializer_list>

#include "rawlib/core/corvid_types.h"
#include "rawlib/makernotes/fuji_tables.h"

fuji_wb_scale_t fuji_wb_scaling(const char* model) {
  fuji_wb_scale_t s;
  for (const char* m : {"S2Pro", "S20Pro", "F700", "S5000", "S7000"})
    if (strstr(model, m)) {
      s.red = 0.9009011443876968;
      s.blue = 0.8849557522123894;
      return s;
    }
  if (strstr(model, "DBP") || strstr(model, "DX-2000")) {
    s.red = 0.7632653061;
    s.blue = 0.8591549296;
  }
  return s;
}

int fuji_wb_index(unsigned tag) {
  for (const fuji_wb_tag_t& t : kFujiWbTags)
    if (t.tag == tag) return t.index;
  return -1;
}

void fuji_set_preset(int (&preset)[4], const unsigned* v, bool averaged, const fuji_wb_scale_t& s) {
  static const int kPosition[4] = {1, 0, 3, 2};  // G, R, G2, B
  for (int k = 0; k < 4; k++) preset[kPosition[k]] = (int)(averaged ? (v[k] + v[k + 4]) / 2 : v[k]);
  preset[0] = (int)(preset[0] * s.red);
  preset[2] = (int)(preset[2] * s.blue);
}

void fuji_as_shot(corvid_colordata_t& color, const unsigned* v, bool averaged, const fuji_wb_scale_t& s) {
  int(&p)[4] = color.wb_presets[81];
  fuji_set_preset(p, v, averaged, s);
  for (int c = 0; c < 4; c++) color.camera_multipliers[c] = (float)p[c];
}

void fuji_wb_table_row(corvid_colordata_t& color, int& rows, const unsigned (&v)[6]) {
  const unsigned code = v[0], t = v[1], a = v[2], b = v[3], c = v[4], d = v[5];
  if (t && rows < 64) {
    float* row = color.wb_cct_presets[rows++];
    row[0] = (float)t;
    row[1] = (float)(2.0 * a);
    row[2] = (float)b;
    row[3] = (float)(2.0 * d);
    row[4] = (float)c;
  }
  if (code == 70) return;
  for (unsigned i = 0; i + 1 < Fuji_wb_list2.count; i += 2)
    if ((unsigned)Fuji_wb_list2[i + 1] == code) {
      int* p = color.wb_presets[Fuji_wb_list2[i]];
      p[0] = (int)(2 * a);
      p[1] = (int)b;
      p[2] = (int)(2 * d);
      p[3] = (int)c;
      return;
    }
}

bool fuji_newer_layout(unsigned version, const char* model) {
  if ((version >= 608 && version <= 615) || (version >= 872 && version <= 874)) return true;
  for (unsigned i = 0; i < kFujiNewerLayoutModelsCount; i++)
    if (!strcmp(model, kFujiNewerLayoutModels[i])) return true;
  return false;
}
