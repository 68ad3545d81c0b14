// The Pentax lens-information block (maker-note tag 0x0207): lens ID by the
// block's layout, current focal length, apertures, f-stops and focus
// distance code.
#include <cmath>
#include <cstring>

#include "rawlib/core/corvid_class.h"

namespace {

constexpr unsigned long long kUnsetId = ~0ULL;

// 2 to the power x, 0 when x lies outside -64..64.
float pow2_bounded(double x) { return (x < -64 || x > 64) ? 0.0f : (float)std::pow(2.0, x); }

}  // namespace

void Corvid::PentaxLensInfo(unsigned long long id, unsigned len) {
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  // Cleared, so that a short block reads as zeros past its end.
  corvid_block<unsigned char> block(*this, len > 128 ? len : 128);
  unsigned char* table = block.get();
  internal_data.input->read(table, 1, len);

  int s;
  if (id < 76700 || ((id == 76700 || id == 76701 || id == 76706) &&
                     (table[20] == 0 || table[20] == 0xFF))) {
    s = 3;
    if (L.lens_id == kUnsetId) L.lens_id = (unsigned long long)(table[0] << 8 | table[1]);
  } else {
    int hi_at = 0;  // the byte whose low bits extend the high byte of the ID
    int id_at;
    switch (len) {
      case 80:
      case 128: s = 15, hi_at = 1, id_at = 4; break;
      case 90: s = 13, hi_at = 1, id_at = 3; break;
      case 91: s = 12, hi_at = 1, id_at = 3; break;
      case 168: return;
      default: s = 4, id_at = 2; break;
    }
    if (L.lens_id == kUnsetId)
      L.lens_id = (unsigned long long)(((table[hi_at] & 0x0F) + table[id_at]) * 256 +
                                       table[id_at + 1]);
  }

  const unsigned char* d = table + s;
  if (d[9] && std::fabs(L.cur_focal) < 0.1f)
    L.cur_focal = (float)((d[9] >> 2) * 10.0 * std::pow(4.0, (d[9] & 3) - 2));
  if (d[10] > 15) {
    L.max_ap_cur_focal = pow2_bounded((d[10] >> 4) * 0.25);
    if (d[10] & 0x0F) L.min_ap_cur_focal = pow2_bounded(((d[10] & 0x0F) + 10) * 0.25);
  }

  int e;
  if (s == 12) {
    if (id == 77430) return;
    e = d[15];
  } else {
    static const float kMinAperture[4] = {22, 32, 45, 16};
    L.min_ap_min_focal = kMinAperture[(d[0] & 6) >> 1];
    if (d[0] & 0x70) L.lens_fstops = (((d[0] >> 4) & 7) ^ 7) * 0.5f + 5.0f;
    L.min_focus_distance = (float)(d[3] & 0xF8);
    L.focus_range_index = (float)(d[3] & 7);
    e = d[14];
  }
  if (e > 1 && std::fabs(L.max_ap_cur_focal) < 0.7f)
    L.max_ap_cur_focal = pow2_bounded(((e & 0x7F) - 1) / 32.0);
}
