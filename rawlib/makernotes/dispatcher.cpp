// The maker-note dispatcher: recognises whose note it is from the maker
// string and the note's first bytes, sets its base and byte order, and
// either hands the whole note to one maker's parser or walks it as a
// directory, handing every entry to the maker's entry parser. Tags that
// several makers share (preview, multipliers, sequence number, orientation)
// are handled here.
#include <cstring>
#include <utility>

#include "rawlib/core/corvid_class.h"
#include "rawlib/makernotes/makernote_tags.h"
#include "rawlib/makernotes/byte_order_guard.h"
#include "rawlib/makernotes/makernote_text.h"

using corvid_mn::head_is;
using corvid_mn::starts_with;
using corvid_mn::starts_with_ci;

namespace {

// Calls of the nested parsers allowed per file (shared with the CIFF
// parser and the private-data dispatcher).
constexpr int kNestedBudget = 1025;
// Largest camera-information record held for the model ID.
constexpr unsigned kMaxCanonInfo = 255999;

}  // namespace

corvid_ifd_rules_t Corvid::makernote_rules() {
  corvid_ifd_rules_t rules;
  rules.max_entries = kMaxMakernoteEntries;
  rules.max_count = kMaxMakernoteValueCount;
  rules.keep_order = true;
  return rules;
}

void Corvid::makernote_count_call() {
  if (unpacker_data.nested_parse_count++ >= kNestedBudget)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, internal_data.input->tell(),
                "maker note: more than %d nested directories", kNestedBudget);
}

// A directory whose entries are already being walked by an enclosing call
// leads back to itself.
void Corvid::makernote_check_loop(const makernote_walk_t& w) {
  for (const makernote_walk_t* p = w.parent; p; p = p->parent)
    if (p->dir_pos == w.dir_pos)
      corvid_fail(CORVID_EXC_CORRUPT_DATA, w.dir_pos, "maker note: directory leads back to itself");
}

void Corvid::parse_makernote(long long base, int uptag) {
  makernote_dispatch(base, (unsigned)uptag, nullptr);
}

void Corvid::makernote_dispatch(long long base, unsigned uptag, const makernote_walk_t* parent) {
  Corvid_abstract_datastream* in = internal_data.input;
  const corvid_identity_t& id = imgdata.identity;
  makernote_count_call();
  if (starts_with(id.make, "NIKON")) return parseNikonMakernote(base, (int)uptag, 0);
  if (starts_with_ci(id.make, "LEICA")) return parseLeicaMakernote(base, (int)uptag, 0);
  if (starts_with(id.make, "Nokia")) return;

  const long long start = in->tell();
  if (start >= 12) {
    unsigned char behind[12] = {};
    in->seek(start - 12, SEEK_SET);
    in->read(behind, 1, 12);
    if (head_is(behind, "SONY", 4) || head_is(behind, "VHAB", 4))
      unpacker_data.sony_makernote = 1;
    in->seek(start, SEEK_SET);
  }
  unsigned char h[10] = {};
  in->read(h, 1, 10);
  if (head_is(h, "KDK", 3) || head_is(h, "VER", 3) || head_is(h, "IIII", 4) ||
      head_is(h, "MMMM", 4))
    return;
  if (head_is(h, "EPSON", 6)) return parseEpsonMakernote(base, (int)uptag, 0);
  if (head_is(h, "SIGMA", 6)) return parseSigmaMakernote(base, (int)uptag, 0);

  corvid_byte_order_guard keep(unpacker_data.byte_order);
  imgdata.makernotes.canon.wb_index = 0;
  makernote_walk_t w{};
  w.base = base;
  w.parent = parent;
  w.fsize = in->size();
  const int entries_at = makernote_header(h, start, w, false);
  if (entries_at < 0) return makernote_konica_wb_scan();
  w.order = unpacker_data.byte_order;
  makernote_set_flags(h);

  w.dir_pos = start + entries_at;
  makernote_check_loop(w);
  in->seek(w.dir_pos, SEEK_SET);
  corvid_ifd_walk_t dir;
  if (!ifd_begin(dir, w.base, makernote_rules())) return;
  for (corvid_ifd_entry_t e; ifd_next(dir, e);) {
    const unsigned tag = e.tag | uptag << 16;
    ifd_report(true, tag, e, w.base);
    makernote_maker_entry(w, tag, e.type, e.count);
    in->seek(e.value_pos, SEEK_SET);
    makernote_shared_entry(w, tag, e.type, e.count, e.value_pos);
  }
  makernote_canon_done(w);
  makernote_sony_done(w);
}

// Header recognition: sets the note's byte order and base and returns the
// offset of the entry count from the note's first byte; -1 for the notes
// without a directory that are scanned for white balance. A note in DNG
// private data (private_data) knows no such notes, nor "LEICA", "CMT3" or
// timed-metadata headers; there a "SONY" header does not mark the note as
// Sony's, a "PENTAX " header marks the private data as Pentax-style, and a
// note without header takes its first byte as base only when it came from
// a "MakN" block (source 2).
int Corvid::makernote_header(const unsigned char* h, long long start, makernote_walk_t& w,
                             bool private_data) {
  Corvid_abstract_datastream* in = internal_data.input;
  short& order = unpacker_data.byte_order;
  const bool samsung = starts_with(imgdata.identity.make, "SAMSUNG");
  auto order_at = [&](int offset) {
    in->seek(start + offset, SEEK_SET);
    order = (short)get2();
  };
  if (!private_data && (head_is(h, "KC", 2) || head_is(h, "MLY", 3))) {
    order = 0x4D4D;
    return -1;
  }
  // "OM SYSTEM" notes have twelve header bytes: the byte order follows
  // them and the entries begin after two version bytes.
  if (head_is(h, "OM SYS", 6)) {
    order_at(12);
    w.base = start;
    return 16;
  }
  // Notes written into private data by the maker's side (source 1) of a
  // Samsung body have the Pentax layout whatever their header.
  const bool maker_side = private_data && w.source == 1;
  if (head_is(h, "OLYMPUS", 8) || head_is(h, "PENTAX ", 8) || (maker_side && samsung)) {
    order_at(8);
    w.base = start;
    if (private_data && h[0] == 'P') unpacker_data.pentax_ricoh_private = 1;
    return h[0] == 'O' ? 12 : 10;
  }
  if (maker_side && unpacker_data.pentax_ricoh_private) {
    order_at(6);
    w.base = start;
    return 8;
  }
  if (head_is(h, "SONY", 4) || head_is(h, "Panasonic", 10)) {
    order = 0x4949;
    if (!private_data && h[0] == 'S') unpacker_data.sony_makernote = 1;
    return 12;
  }
  if (head_is(h, "FUJIFILM", 8)) {
    order = 0x4949;
    w.base = start;
    return 12;
  }
  if (head_is(h, "OLYMP", 6) || head_is(h, "Ricoh", 6) || (!private_data && head_is(h, "LEICA", 5)))
    return 8;
  if (head_is(h, "AOC", 4) || head_is(h, "QVC", 4)) return 6;
  if (!private_data && head_is(h, "CMT3", 4)) {
    order_at(4);
    return 12;
  }
  if (!private_data && unpacker_data.ctmd_record_flag) {
    order_at(0);
    return 8;
  }
  if (samsung && (!private_data || w.source == 2)) w.base = start;
  return 0;
}

bool Corvid::makernote_sony_make() const {
  const char* make = imgdata.identity.make;
  const char* model = imgdata.identity.model;
  return starts_with_ci(make, "SONY") || starts_with_ci(make, "Konica") || starts_with_ci(make, "Minolta") ||
         (starts_with_ci(make, "Hasselblad") &&
          (starts_with_ci(model, "Stellar") || starts_with_ci(model, "Lunar") ||
           starts_with_ci(model, "Lusso") || starts_with_ci(model, "HV")));
}

void Corvid::makernote_set_flags(const unsigned char* h) {
  const char* make = imgdata.identity.make;
  const char* model = imgdata.identity.model;
  unpacker_data_t& u = unpacker_data;
  if (!u.olympus_makernote &&
      (starts_with_ci(make, "Olympus") || starts_with(make, "OM Digi") ||
       (starts_with_ci(make, "CLAUSS") && starts_with_ci(model, "piX 5oo"))))
    u.olympus_makernote = 1;
  if (makernote_sony_make()) u.sony_makernote = 1;
  char make_copy[sizeof imgdata.identity.make + 1] = {};
  memcpy(make_copy, make, sizeof imgdata.identity.make);
  if (strcasestr(make_copy, "Kodak") && sget2(h) >= 2 && sget2(h) <= 127 && sget2(h + 4) >= 1 &&
      sget2(h + 4) <= 12 && sget4(h + 6) <= 255)
    u.kodak_ifd_makernote = 1;
}

// Konica Minolta notes without a directory: the last of the 16-bit
// sequences a, b, 256, 256 with a and b in 257..639 is the white balance.
void Corvid::makernote_konica_wb_scan() {
  Corvid_abstract_datastream* in = internal_data.input;
  unsigned short v[4] = {};
  int seen = 0;
  while (in->tell() <= 0x3FFF && in->tell() < unpacker_data.data_offset && !in->eof()) {
    v[0] = v[1];
    v[1] = v[2];
    v[2] = v[3];
    v[3] = get2();
    if (++seen < 4) continue;
    if (v[0] > 256 && v[0] < 640 && v[1] > 256 && v[1] < 640 && v[2] == 256 && v[3] == 256) {
      float* m = imgdata.color.camera_multipliers;
      m[0] = v[0];
      m[1] = 256;
      m[2] = v[1];
      m[3] = 256;
    }
  }
}

// Canon tags 0x000D (camera information, held until the model ID) and
// 0x0010 (model ID); false for every other tag.
bool Corvid::makernote_canon_entry(makernote_walk_t& w, unsigned tag, unsigned type,
                                   unsigned len) {
  if (tag == shared_note_tag::kCanonCameraInfo && len <= kMaxCanonInfo) {
    const unsigned bytes = type == 4 ? len * 4 : len;
    corvid_block<unsigned char> info(*this, bytes < 16 ? 16 : bytes);
    internal_data.input->read(info.get(), 1, bytes);
    w.canon_info = std::move(info);  // a later record replaces the earlier one
    w.canon_info_count = len;
    w.canon_info_type = type;
    return true;
  }
  if (tag != shared_note_tag::kCanonModelId) return false;
  const unsigned long long model_id = get4();
  unpacker_data.camera_model_id = model_id;
  setCanonBodyFeatures(model_id);
  if (w.canon_info) {
    processCanonCameraInfo(model_id, w.canon_info.get(), w.canon_info_count, w.canon_info_type,
                           w.source);
    makernote_canon_done(w);
  }
  return true;
}

// Camera information that no model ID claimed is released with its walk.
void Corvid::makernote_canon_done(makernote_walk_t& w) {
  w.canon_info.reset();
  w.canon_info_count = w.canon_info_type = 0;
}

void Corvid::makernote_sony_entry(makernote_walk_t& w, unsigned tag, unsigned type,
                                  unsigned len) {
  unsigned char** b = w.sony_buf;
  unsigned* l = w.sony_len;
  parseSonyMakernotes(w.base, tag, type, len, w.source, b[0], l[0], b[1], l[1], b[2], l[2], b[3],
                      l[3], b[4], l[4], b[5], l[5], b[6], l[6], b[7], l[7], b[8], l[8]);
}

// The maker's own handling of one entry: the first matching maker only.
void Corvid::makernote_maker_entry(makernote_walk_t& w, unsigned tag, unsigned type,
                                   unsigned len) {
  Corvid_abstract_datastream* in = internal_data.input;
  const char* make = imgdata.identity.make;
  const char* model = imgdata.identity.model;
  if (unpacker_data.kodak_ifd_makernote) {
    if (tag == shared_note_tag::kKodakIfd && type == 4 && len == 1) {
      const long long offset = get4();
      if (offset && offset < w.fsize) {
        in->seek(offset, SEEK_SET);
        makernote_dispatch(w.base, 0xFF00, &w);
      }
    } else if (tag == shared_note_tag::kKodakLinearMaximum) {
      const unsigned short v = get2();
      for (unsigned& c : imgdata.color.linear_maximum) c = v;
      imgdata.makernotes.kodak.tag_f90c = v;
    } else if (tag == shared_note_tag::kKodakF90B) {
      imgdata.makernotes.kodak.tag_f90b = get2();
    }
  } else if (starts_with(make, "Canon")) {
    if (!makernote_canon_entry(w, tag, type, len)) parseCanonMakernotes(tag, type, len, 0);
  } else if (starts_with(make, "FUJI")) {
    parseFujiMakernotes(tag, type, len, 0);
  } else if (starts_with_ci(model, "Hasselblad X1D") || starts_with_ci(model, "Hasselblad H6D") ||
             starts_with_ci(model, "Hasselblad A6D")) {
    if (tag == shared_note_tag::kHasselbladTag70) imgdata.makernotes.hasselblad.tag70_value = getreal((int)type);
    if (tag == shared_note_tag::kHasselbladTag69) imgdata.makernotes.hasselblad.tag69_value = (int)get4();
  } else if (starts_with(make, "PENTAX") || starts_with(make, "RICOH") ||
             starts_with(model, "PENTAX")) {
    if (starts_with(model, "GR") || starts_with(model, "GXR"))
      parseRicohMakernotes(w.base, tag, type, len, 1);
    else
      parsePentaxMakernotes(w.base, tag, type, len, 0);
  } else if (starts_with(make, "SAMSUNG")) {
    if (imgdata.identity.dng_version)
      parsePentaxMakernotes(w.base, tag, type, len, 1);
    else
      parseSamsungMakernotes(w.base, tag, type, len, 0);
  } else if (unpacker_data.sony_makernote) {
    if (tag == shared_note_tag::kSonySubIfd && len == 1 && type == 4) {
      const long long offset = get4();
      if (offset && offset < w.fsize) {
        in->seek(offset, SEEK_SET);
        makernote_dispatch(w.base, 0xB028, &w);
      }
    } else {
      makernote_sony_entry(w, tag, type, len);
    }
  }
}

void Corvid::makernote_olympus_entry(makernote_walk_t& w, unsigned tag, unsigned type,
                                     unsigned len) {
  Corvid_abstract_datastream* in = internal_data.input;
  const long long here = in->tell();
  if (is_olympus_subdir(tag)) {
    if (type == 4 || type == 13) {
      in->seek(w.base + get4(), SEEK_SET);
      makernote_dispatch(w.base, tag, &w);
    } else if (type == 7) {
      makernote_dispatch(w.base, tag, &w);
    }
  } else {
    parseOlympusMakernotes(w.base, tag, type, len, 0);
  }
  in->seek(here, SEEK_SET);
}

// Tags every maker's note may carry; several may apply to one entry.
void Corvid::makernote_shared_entry(makernote_walk_t& w, unsigned tag, unsigned type,
                                    unsigned len, long long value_pos) {
  Corvid_abstract_datastream* in = internal_data.input;
  const char* make = imgdata.identity.make;
  corvid_hasselblad_makernotes_t& hb = imgdata.makernotes.hasselblad;
  corvid_colordata_t& color = imgdata.color;
  if (starts_with_ci(make, "Hasselblad") && !unpacker_data.sony_makernote) {
    if (tag == shared_note_tag::kHasselbladCoatingCode) hb.coating_code = (int)getint((int)type);
    if (tag == shared_note_tag::kHasselbladSensorCode) hb.sensor_code = (int)getint((int)type);
    if (tag == shared_note_tag::kHasselbladTag42 && type == 10 && len == 12)
      for (double& v : hb.tag42_values) v = getreal((int)type);
    if (tag == shared_note_tag::kHasselbladTag49) {
      hb.tag49_values[0] = (int)getint((int)type);
      hb.tag49_values[1] = (int)getint((int)type);
    }
    in->seek(value_pos, SEEK_SET);
  }
  if ((tag == shared_note_tag::kKonicaCameraSettings2 || tag == shared_note_tag::kKonicaCameraSettings) && starts_with(make, "KONICA")) {
    in->seek(tag == shared_note_tag::kKonicaCameraSettings ? 140 : 160, SEEK_CUR);
    switch (get2()) {
      case 72: imgdata.sizes.flip = 0; break;
      case 76: imgdata.sizes.flip = 6; break;
      case 82: imgdata.sizes.flip = 5; break;
      default: break;
    }
    in->seek(value_pos, SEEK_SET);
  }
  if (unpacker_data.olympus_makernote) makernote_olympus_entry(w, tag, type, len);
  if (tag == shared_note_tag::kHasselbladModel && type == 2 && imgdata.identity.raw_count)
    stread(hb.makernote_model, len < sizeof hb.makernote_model ? len : sizeof hb.makernote_model,
           in);
  if ((tag == shared_note_tag::kThumbnailImage || tag == shared_note_tag::kThumbnailImage2) && type == 7) {
    unpacker_data.thumb_offset = value_pos;
    unpacker_data.thumb_length = len;
  }
  if (tag == shared_note_tag::kPreviewOffset && type == 4) {
    const long long o = get4();
    unpacker_data.thumb_offset = o ? o + w.base : 0;
  }
  if (tag == shared_note_tag::kPreviewLength && type == 4) unpacker_data.thumb_length = get4();
  if ((tag == shared_note_tag::kMetaBlock || tag == shared_note_tag::kMetaBlock2) && type == 7) unpacker_data.meta_offset = value_pos;
  if (tag == shared_note_tag::kWhiteBalanceBlock && type == 7 && !starts_with_ci(make, "Samsung")) {
    unpacker_data.byte_order = 0x4949;
    in->seek(140, SEEK_CUR);
    for (int c = 0; c < 3; c++) color.camera_multipliers[c] = (float)get4();
  }
  if (tag == shared_note_tag::kSonyModelId && type == 3) unpacker_data.camera_model_id = get2();
  if (tag == shared_note_tag::kSpecialMode && len == 3) {
    get4();
    imgdata.exposure.shot_order = get4();
  }
  const bool wb0f00 = tag == shared_note_tag::kWhiteBalanceData && type == 7 && (len == 614 || len == 734 || len == 1502);
  if (wb0f00 || (tag == shared_note_tag::kRedBlueLevels && len == 2)) {
    if (wb0f00) in->seek(len == 614 ? 176 : 148, SEEK_CUR);
    unpacker_data.byte_order = 0x4D4D;
    color.camera_multipliers[0] = get2() / 256.0f;
    color.camera_multipliers[2] = get2() / 256.0f;
  }
}

// The next AF data entry of the note: len bytes of the value read into a
// tracked block, with the tag and byte order. The caller checks that a slot
// is free.
corvid_afinfo_item_t& Corvid::read_af_block(unsigned tag, unsigned len) {
  corvid_metadata_common_t& common = imgdata.makernotes.common;
  unsigned char* block = corvid_block<unsigned char>(*this, len ? len : 1).release();
  internal_data.input->read(block, 1, len);
  corvid_afinfo_item_t& af = common.afdata[common.afcount++];
  af.af_info_data_tag = tag;
  af.af_info_data_order = unpacker_data.byte_order;
  af.af_info_data_length = len;
  af.af_info_data = block;
  return af;
}
