// The Minolta MRW container: a block-structured header before the raw data
// with the sensor size and layout (PRD), the shot's white balance (WBG), the
// white-balance presets (RIF) and an embedded TIFF structure (TTW).
#include <algorithm>
#include <cstring>

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/tiff_values.h"
#include "rawlib/makernotes/byte_order_guard.h"

namespace {

constexpr int kMaxNestedHeaders = 4;

// Presets of the RIF block, in stored order (R and B of each).
constexpr int kRifPresets[] = {3, 1, 10, 14, 4, 83};
constexpr int kRifPresetsA100[] = {11, 12, 13, 15};

// Records a header as being parsed for the length of one call, so that an
// embedded TIFF leading back to it (or too many nested headers) ends there.
class mrw_in_progress_t {
 public:
  mrw_in_progress_t(unpacker_data_t& u, long long base) : u_(u) {
    for (int i = 0; i < u.mrw_depth; i++)
      if (u.mrw_bases[i] == base) return;
    if (u.mrw_depth >= kMaxNestedHeaders) return;
    u.mrw_bases[u.mrw_depth++] = base;
    entered_ = true;
  }
  ~mrw_in_progress_t() {
    if (entered_) u_.mrw_depth--;
  }
  bool entered() const { return entered_; }

 private:
  unpacker_data_t& u_;
  bool entered_ = false;
};

}  // namespace

int Corvid::parse_minolta(long long base) {
  Corvid_abstract_datastream* in = internal_data.input;
  // The caller's byte order comes back on every way out, a block of
  // impossible length and an exception of the embedded TIFF included.
  corvid_byte_order_guard keep(unpacker_data.byte_order);
  in->seek(base, SEEK_SET);
  unsigned char sig[3] = {};
  if (in->read(sig, 1, 3) < 3 || sig[0] != 0 || sig[1] != 'M' || sig[2] != 'R') return 0;
  mrw_in_progress_t guard(unpacker_data, base);
  if (!guard.entered()) return 0;

  const int letter = in->get_char();
  unpacker_data.byte_order = (short)((letter & 0xFF) * 0x101);
  const long long fsize = in->size();
  const long long end = std::min(base + (long long)get4() + 8, fsize - 8);
  corvid_sony_makernotes_t& prd = imgdata.makernotes.sony;
  corvid_makernote_data_t& M = imgdata.makernotes;
  corvid_colordata_t& C = imgdata.color;
  unsigned short high = 0, wide = 0;
  while (in->tell() < end) {
    const long long start = in->tell();
    char name[4] = {};
    in->read(name, 1, 4);
    const unsigned n = get4();
    if ((int)n < 0 || start + (long long)n + 8 > fsize) return 0;
    const long long content = start + 8;
    if (!memcmp(name, "\0PRD", 4)) {
      in->seek(content + 8, SEEK_SET);
      high = get2();
      wide = get2();
      prd.prd_image_height = get2();
      prd.prd_image_width = get2();
      prd.prd_total_bps = (unsigned short)(in->get_char() & 0xFF);
      prd.prd_active_bps = (unsigned short)(in->get_char() & 0xFF);
      prd.prd_storage_method = (unsigned short)(in->get_char() & 0xFF);
      in->seek(4, SEEK_CUR);
      prd.prd_bayer_pattern = (unsigned short)(in->get_char() & 0xFF);
      M.minolta_storage_method = prd.prd_storage_method;
      M.minolta_cfa = prd.prd_bayer_pattern;
      M.minolta_bit_depth = prd.prd_total_bps;
    } else if (!memcmp(name, "\0WBG", 4)) {
      in->seek(content + 4, SEEK_SET);
      static const int bayer4[4] = {3, 2, 0, 1}, other[4] = {0, 1, 3, 2};
      const int* order = prd.prd_bayer_pattern == 4 ? bayer4 : other;
      for (int i = 0; i < 4; i++) C.camera_multipliers[order[i]] = get2();
    } else if (!memcmp(name, "\0RIF", 4)) {
      in->seek(content + 8, SEEK_SET);
      auto preset = [&](int p) {
        int* w = C.wb_presets[p];
        w[0] = get2();
        w[2] = get2();
        w[1] = w[3] = 256;
      };
      for (int p : kRifPresets) preset(p);
      if (corvid_tiff::starts_with_ci(imgdata.identity.model, "DSLR-A100"))
        for (int p : kRifPresetsA100) preset(p);
    } else if (!memcmp(name, "\0TTW", 4)) {
      parse_tiff(content);
      unpacker_data.data_offset = end;
    }
    in->seek(content + n, SEEK_SET);
  }
  imgdata.sizes.raw_height = high;
  imgdata.sizes.raw_width = wide;
  return 0;
}
