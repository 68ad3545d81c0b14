// Canon white-balance presets: groups of four levels and the
// colour-temperature table of the colour-data records.
#include <algorithm>

#include "rawlib/core/corvid_class.h"

namespace {

// Standard white-balance rows of the six preset groups, in file order.
constexpr int kPresetRows[6] = {1, 11, 10, 3, 14, 4};  // Daylight .. Flash

// One group: file order R, G, G2, B into the row's R, G, G2, B places.
void read_group(Corvid& c, int row) {
  int* p = c.imgdata.color.wb_presets[row];
  p[0] = c.get2();
  p[1] = c.get2();
  p[3] = c.get2();
  p[2] = c.get2();
}

}  // namespace

void Corvid::Canon_WBpresets(int skip1, int skip2) {
  Corvid_abstract_datastream* in = internal_data.input;
  for (int g = 0; g < 6; g++) {
    read_group(*this, kPresetRows[g]);
    if (g < 4) in->seek(skip1, SEEK_CUR);
    if (g == 4) in->seek(skip2, SEEK_CUR);
  }
}

void Corvid::Canon_WBCTpresets(short WBCTversion) {
  Corvid_abstract_datastream* in = internal_data.input;
  const unsigned long long id = unpacker_data.camera_model_id;
  const int subver = imgdata.makernotes.canon.color_data_sub_ver;
  enum { kSkipFirst, kSkipThird, kRatio, kScaled, kNone } form = kNone;
  if (WBCTversion == 0) form = kSkipFirst;
  if (WBCTversion == 1) form = kSkipThird;
  if (WBCTversion == 2) {
    if (id == 0x3740000ULL || id == 0x3840000ULL || subver == 0xFFFC)
      form = kRatio;
    else if (subver == 0xFFFD)
      form = kScaled;
  }
  if (form == kNone) return;
  for (int i = 0; i < 15; i++) {
    float* row = imgdata.color.wb_cct_presets[i];
    float r, b, temp, f = 0.f;
    if (form == kSkipFirst) in->seek(2, SEEK_CUR);
    if (form == kRatio) in->seek(4, SEEK_CUR);
    if (form == kScaled) {
      in->seek(2, SEEK_CUR);
      f = (short)get2() / 8.0f + 512.0f;
    }
    const unsigned short rr = get2(), bb = get2();
    if (form == kSkipThird) in->seek(2, SEEK_CUR);
    temp = get2();
    if (form == kScaled) {
      r = f > 0.001f ? rr / f : rr;
      b = f > 0.001f ? bb / f : bb;
    } else {
      r = 1024.0f / std::max<unsigned short>(rr, 1);
      b = 1024.0f / std::max<unsigned short>(bb, 1);
    }
    row[0] = temp;
    row[1] = r;
    row[2] = 1.0f;
    row[3] = b;
    row[4] = 1.0f;
  }
}
