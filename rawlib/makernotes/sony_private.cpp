// Sony private data: the deciphered SR2 private directory (levels,
// white-balance presets, as-shot multipliers, colour matrix, lens range) and
// the enciphered maker-note directories of the DSC-F828 and DSC-V3 (SRF).
#include <cstring>

#include "rawlib/core/corvid_class.h"
#include "rawlib/makernotes/sony_tags.h"
#include "rawlib/makernotes/checked_buffer.h"
#include "rawlib/makernotes/sony_tables.h"

namespace {

constexpr unsigned kMaxEntries = 1000;

// Rules of the directories in deciphered blocks: at least min_entries and
// at most 1000 entries, and a damaged entry ends the walk.
corvid_ifd_rules_t block_rules(unsigned min_entries) {
  corvid_ifd_rules_t rules;
  rules.min_entries = min_entries;
  rules.max_entries = kMaxEntries;
  rules.quiet_end = true;
  return rules;
}
constexpr int kMaxTemperatureEntries = 64;
// The SRF key area's fixed file offset and the longest SRF note read.
constexpr unsigned kSrfKeyArea = 200896;
constexpr unsigned kMaxSrfLength = 1048575;

// One list preset of an SR2 directory: r, g, b for a preset code or for a
// colour temperature.
struct sr2_wb_state_t {
  int temperatures = 0;  // temperature entries of this call, stored or not
};

}  // namespace

void Corvid::parseSonySR2(unsigned char* cbuf_SR2, unsigned SR2SubIFDOffset,
                          unsigned SR2SubIFDLength, unsigned dng_writer) {
  corvid_colordata_t& C = imgdata.color;
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  sr2_wb_state_t wb;
  try {
    checked_buffer_t buf(unpacker_data.byte_order, cbuf_SR2, (int)SR2SubIFDLength);
    // A damaged entry of the SR2 directory is skipped.
    corvid_ifd_rules_t rules = block_rules(1);
    rules.quiet_end = false;
    corvid_block_ifd_walk<checked_buffer_t> dir(buf, SR2SubIFDOffset, rules);
    if (!dir.begin(0)) return;
    int unit;
    for (corvid_ifd_entry_t e; dir.next(e, unit);) {
      const unsigned tag = e.tag, type = e.type, count = e.count;
      const long long vpos = e.value_pos;
      auto u16 = [&](int k) { return buf.sget2((int)(vpos + (long long)k * unit)); };
      auto real = [&]() { return (float)buf.sgetreal((int)type, (int)vpos); };
      if (dng_writer == 0) {
        switch (tag) {
          case sony_sr2_tag::kBlackLevel:
            for (int c = 0; c < 4; c++) C.black_table[c] = u16(c);
            break;
          case sony_sr2_tag::kBlackLevel2: {
            static const int order[4] = {0, 1, 3, 2};
            for (int c = 0; c < 4; c++) C.black_table[order[c]] = u16(c);
            unsigned m = C.black_table[0];
            for (int c = 1; c < 4; c++) m = C.black_table[c] < m ? C.black_table[c] : m;
            for (int c = 0; c < 4; c++) C.black_table[c] -= m;
            C.black = m;
            break;
          }
          case sony_sr2_tag::kWbGrbgLevels: {
            static const int order[4] = {1, 0, 2, 3};
            for (int c = 0; c < 4; c++) C.camera_multipliers[order[c]] = u16(c);
            break;
          }
          case sony_sr2_tag::kWbRggbLevels: {
            static const int order[4] = {0, 1, 3, 2};
            for (int c = 0; c < 4; c++) C.camera_multipliers[order[c]] = u16(c);
            break;
          }
          case sony_sr2_tag::kMaxApertureAtMaxFocal: L.max_ap_max_focal = real(); break;
          case sony_sr2_tag::kMaxApertureAtMinFocal: L.max_ap_min_focal = real(); break;
          case sony_sr2_tag::kMaxFocalLength: L.max_focal = real(); break;
          case sony_sr2_tag::kMinFocalLength: L.min_focal = real(); break;
          case sony_sr2_tag::kColorMatrix:
            for (int r = 0; r < 3; r++) {
              float sum = 0;
              for (int c = 0; c < 3; c++) {
                C.color_correction_matrix[r][c] = (float)(short)u16(3 * r + c);
                sum += C.color_correction_matrix[r][c];
              }
              if (sum > 0.01f)
                for (int c = 0; c < 3; c++) C.color_correction_matrix[r][c] /= sum;
            }
            break;
          case sony_sr2_tag::kWhiteLevel:
            if (count == 1) {
              const unsigned v = u16(0);
              for (unsigned& w : C.linear_maximum) w = v;
            } else if (count == 3) {
              for (int c = 0; c < 3; c++) C.linear_maximum[c] = u16(c);
              C.linear_maximum[3] = C.linear_maximum[1];
            }
            break;
          default: break;
        }
      }
      const sony_wb_list_t* list = nullptr;
      int index = 0;
      if (tag == sony_sr2_tag::kWbGrbgLevelsAuto || tag == sony_sr2_tag::kWbRggbLevelsAuto) {
        static const int order7302[4] = {1, 0, 2, 3}, order7312[4] = {0, 1, 3, 2};
        const int* order = tag == sony_sr2_tag::kWbGrbgLevelsAuto ? order7302 : order7312;
        for (int c = 0; c < 4; c++) C.wb_presets[82][order[c]] = u16(c);
      } else if (tag >= sony_sr2_tag::kWbListFirst && tag <= sony_sr2_tag::kWbListLast) {
        list = &Sony_SR2_wb_list;
        index = (int)(tag - sony_sr2_tag::kWbListFirst);
      } else if (tag >= sony_sr2_tag::kWbList1First && tag <= sony_sr2_tag::kWbList1Last) {
        list = &Sony_SR2_wb_list1;
        index = (int)(tag - sony_sr2_tag::kWbList1First);
      }
      if (!list) continue;
      const int r = u16(0), g = u16(1), b = u16(2);
      const int value = list->values[index];
      if (value <= 255) {
        int* p = C.wb_presets[value];
        p[0] = r, p[1] = g, p[2] = b, p[3] = g;
        continue;
      }
      if (wb.temperatures < kMaxTemperatureEntries) {
        float* t = C.wb_cct_presets[wb.temperatures];
        t[0] = (float)value, t[1] = (float)r, t[2] = (float)g, t[3] = (float)b, t[4] = (float)g;
      }
      wb.temperatures++;
      if (list == &Sony_SR2_wb_list1 && value == 3200) {
        int* p = C.wb_presets[24];
        p[0] = r, p[1] = g, p[2] = b, p[3] = g;
      }
    }
  } catch (...) {
    // the fields read so far stay
  }
}

void Corvid::parseSonySRF(unsigned len) {
  if (len < 1 || len > kMaxSrfLength) return;
  Corvid_abstract_datastream* in = internal_data.input;
  const long long start = in->tell();
  if (start < 0 || start > (long long)kSrfKeyArea) return;
  const unsigned kp = kSrfKeyArea - (unsigned)start;
  if (kp > len) return;
  struct restore_t {
    Corvid_abstract_datastream* in;
    long long at;
    ~restore_t() { in->seek(at, SEEK_SET); }
  } restore{in, start};
  try {
    checked_buffer_t buf(unpacker_data.byte_order, (int)len);
    in->read(buf.data, 1, len);  // a short read leaves zeros
    sony_srf_walk(buf.data, len, (unsigned)start, kp);
  } catch (...) {
    // the fields read so far stay
  }
}

// The three directories of an SRF note held in data (length bytes, read
// from file offset start; the key area at kp). The second and third are
// enciphered from their start up to the key area.
void Corvid::sony_srf_walk(unsigned char* data, unsigned length, unsigned start, unsigned kp) {
  checked_buffer_t buf(unpacker_data.byte_order, data, (int)length);
  corvid_colordata_t& C = imgdata.color;
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  const unsigned char kb = buf[(int)kp];
  const long long key_at = (long long)kp + 4LL * kb;
  buf.checkoffset((int)(key_at + 3));
  const unsigned key1 = corvid_sget4_static(0x4D4D, data + key_at);

  // Deciphers from a directory offset up to the key area, whole words of
  // the buffer only; false when the offset lies outside that range.
  auto decipher = [&](long long d, unsigned key) {
    if (d < 0 || d / 4 > kp / 4) return false;
    long long words = kp / 4 - d / 4;
    if (d + 4 * words > (long long)length) words = ((long long)length - d) / 4;
    sony_decrypt(reinterpret_cast<unsigned*>(data + d), (int)words, 1, (int)key);
    return true;
  };

  const unsigned n1 = buf.sget2(0);
  if (n1 > kMaxEntries) return;
  const long long d1 = (long long)buf.sget4((int)(12 * n1 + 2)) - start;
  if (!decipher(d1, key1)) return;

  // The second directory: its entry 0 is the key of the third. A damaged
  // entry ends the note.
  corvid_block_ifd_walk<checked_buffer_t> second(buf, start, block_rules(0));
  if (!second.begin(d1)) return;
  unsigned key2 = 0;
  int unit;
  for (corvid_ifd_entry_t e; second.next(e, unit);)
    if (e.tag == sony_srf_tag::kKey) key2 = buf.sget4((int)e.value_pos);
  if (second.failed()) return;
  const long long d2 = (long long)buf.sget4((int)second.position()) - start;
  if (!decipher(d2, key2)) return;

  corvid_block_ifd_walk<checked_buffer_t> third(buf, start, block_rules(1));
  if (!third.begin(d2)) return;
  for (corvid_ifd_entry_t e; third.next(e, unit);) {
    const unsigned tag = e.tag, type = e.type;
    const int v = (int)e.value_pos;
    if (tag == sony_srf_tag::kMaxApertureAtMaxFocal) L.max_ap_max_focal = (float)buf.sgetreal((int)type, v);
    else if (tag == sony_srf_tag::kMaxApertureAtMinFocal) L.max_ap_min_focal = (float)buf.sgetreal((int)type, v);
    else if (tag == sony_srf_tag::kMinFocalLength) L.min_focal = (float)buf.sgetreal((int)type, v);
    else if (tag == sony_srf_tag::kMaxFocalLength) L.max_focal = (float)buf.sgetreal((int)type, v);
    else if (tag >= sony_srf_tag::kWbPresetFirst && tag <= sony_srf_tag::kWbPresetLast) {
      const unsigned i3 = (tag - sony_srf_tag::kWbPresetFirst) / 3, c = (tag - sony_srf_tag::kWbPresetFirst) % 3;
      int* p = C.wb_presets[Sony_SRF_wb_list.values[i3]];
      p[c] = (int)buf.sget4(v);
      if (c == 1) p[3] = p[c];
    } else if (tag >= sony_srf_tag::kMultiplierRed && tag <= sony_srf_tag::kMultiplierBlue) {
      const float m = (float)buf.sget4(v);
      C.camera_multipliers[tag - sony_srf_tag::kMultiplierRed] = m;
      if (tag == sony_srf_tag::kMultiplierGreen) C.camera_multipliers[3] = m;
    }
  }
}
