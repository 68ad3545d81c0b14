// Maker and model normalisation: the maker index and canonical maker name
// from the make text, the canonical model name from the model-name and
// model-ID tables, and the body and lens class codes of the camera.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "rawlib/core/camera_code.h"
#include "rawlib/core/camera_tables.h"
#include "rawlib/core/corvid_class.h"
#include "rawlib/core/model_tables.h"
#include "rawlib/core/tiff_values.h"

using corvid_tiff::starts_with;
using corvid_tiff::starts_with_ci;

namespace {

// The lens_id value that means no ID is known. It differs from 0, and the lens code below looks
// for an ID in texts when it finds this value.
constexpr unsigned long long kNotSet = ~0ULL;

// Copies src into a text field of n bytes, always terminated.
template <size_t N>
void set_text(char (&dest)[N], const char* src) {
  // A field copied onto itself is already in place.
  if (dest == src) return;
  // At most N - 1 bytes of the source are looked at, which leaves room for the terminator: for a
  // field of 64 bytes, a text of 70 characters is cut to 63.
  size_t len = ::strnlen(src, N - 1);
  // memmove, because the source may be a later part of the same field.
  memmove(dest, src, len);
  dest[len] = 0;
}

// Removes n characters from the front of a text.
void drop_front(char* text, size_t n) {
  size_t len = strlen(text);
  // A count beyond the end empties the text instead of reading past it.
  if (n > len) n = len;
  // The + 1 carries the terminator along: dropping 6 from "NIKON D90" moves the 4 bytes of "D90"
  // and its zero.
  memmove(text, text + n, len - n + 1);
}

// A hit in a model-name table: the canonical name and whether the hit was
// on another name of the camera.
struct table_hit_t {
  const char* canonical = nullptr;
  bool alternative = false;
};

// Walks the cells once, remembering the group it is in, and stops at the first match. The name
// returned points into the table, just past the "@", so it needs no freeing. With
// alternatives_only a name that is already canonical is not a hit; case_blind_alternatives loosens
// the comparison for the other names only, canonical names still have to match exactly.
table_hit_t find_model(const char* const* cells, size_t count, const char* name,
                       bool case_blind_alternatives, bool alternatives_only) {
  table_hit_t hit;
  const char* canonical = nullptr;
  for (size_t i = 0; i < count; i++) {
    const char* cell = cells[i];
    if (cell[0] == '@') {
      canonical = cell + 1;
      if (!alternatives_only && !strcmp(canonical, name)) {
        hit.canonical = canonical;
        return hit;
      }
      continue;
    }
    // A cell ahead of the first "@" belongs to no camera and cannot match.
    if (!canonical) continue;
    const bool same = case_blind_alternatives ? !strcasecmp(cell, name) : !strcmp(cell, name);
    if (same) {
      hit.canonical = canonical;
      hit.alternative = true;
      return hit;
    }
  }
  return hit;
}

const corvid_model_id_row_t* find_id(const corvid_model_id_row_t* rows, size_t count,
                                     unsigned long long id) {
  for (size_t i = 0; i < count; i++)
    if (rows[i].id == id) return &rows[i];
  return nullptr;
}

const corvid_model_id_row_t* find_id_name(const corvid_model_id_row_t* rows, size_t count,
                                          const char* name) {
  for (size_t i = 0; i < count; i++)
    if (!strcmp(rows[i].name, name)) return &rows[i];
  return nullptr;
}

// The decimal number that starts at p, read no further than end.
unsigned long long read_decimal(const char* p, const char* end) {
  // The loop stops once v reaches 2^48 - 1, so the last multiplication by ten stays far inside 64
  // bits, and digits after that are left unread. A text that does not begin with a digit gives 0.
  unsigned long long v = 0;
  while (p < end && *p >= '0' && *p <= '9' && v < 0xFFFFFFFFFFFFull) v = v * 10 + (*p++ - '0');
  return v;
}

}  // namespace

// ---- text functions ----

void Corvid::trimSpaces(char* text) {
  if (!text) return;
  // The end is trimmed first so that len is already right for the move: "  ab " shrinks from 5 to
  // 4 characters, then 3 bytes, "ab" and the terminator, move down by 2. A text of blanks alone
  // reaches length 0 here and needs no move.
  size_t len = strlen(text);
  while (len && isspace((unsigned char)text[len - 1])) text[--len] = 0;
  size_t lead = 0;
  while (lead < len && isspace((unsigned char)text[lead])) lead++;
  if (lead) memmove(text, text + lead, len - lead + 1);
}

void Corvid::remove_trailing_spaces(char* buffer, size_t capacity) {
  if (!buffer || !capacity) return;
  // Ends the text inside the buffer before strlen reads it. A text that fills the whole buffer
  // loses its last character.
  buffer[capacity - 1] = 0;
  // A buffer of one or two bytes is terminated but not trimmed.
  if (capacity < 3) return;
  size_t len = strlen(buffer);
  while (len && isspace((unsigned char)buffer[len - 1])) buffer[--len] = 0;
}

void Corvid::remove_caseSubstr(char* text, const char* word) {
  // An empty word must be turned away: it would match everywhere and the loop below would step
  // forward by 0 bytes without end.
  if (!text || !word || !*word) return;
  const size_t wl = strlen(word);
  // Each occurrence is overwritten with blanks, not closed up, so the length stays the same while
  // the search goes on behind it. Blanks in the middle of the text remain after the trim; callers
  // that want them gone call removeExcessiveSpaces next.
  for (char* p = strcasestr(text, word); p; p = strcasestr(p + wl, word)) memset(p, ' ', wl);
  trimSpaces(text);
}

// Squeezes runs of blanks to one, in place. The write position never passes the read position, so
// no character is overwritten before it is read. Only the space character counts as blank here,
// unlike in trimSpaces, which goes by isspace.
void Corvid::removeExcessiveSpaces(char* text) {
  if (!text) return;
  size_t out = 0;
  bool blank = true;  // drops the leading blanks
  for (size_t in = 0; text[in]; in++) {
    if (text[in] == ' ') {
      if (blank) continue;
      blank = true;
    } else {
      blank = false;
    }
    text[out++] = text[in];
  }
  // Runs are already squeezed, so one blank at most is left at the end.
  if (out && text[out - 1] == ' ') out--;
  // Clears the tail too, so no part of the longer text stays in the buffer.
  const size_t old_len = strlen(text);
  // The old terminator has not been touched yet, so strlen still measured the old length. For " a
  // b " out is 3 and old_len 6: the 4 bytes from index 3 through the terminator are cleared,
  // leaving "a b".
  memset(text + out, 0, old_len - out + 1);
}

// ---- fixed-point readers of the library interface ----

unsigned Corvid::sget4_order(short order, const unsigned char* p) {
  return corvid_sget4_static(order, p);
}

// Reads a 16.16 fixed-point number and rounds it to four decimals. Dividing by 6.5536 is dividing
// by 65536 and multiplying by 10000 in one step: 0x00018000 is 98304, which gives 15000 and then
// 1.5.
double Corvid::sget_fixed32u(short order, const unsigned char* p) {
  const unsigned v = sget4_order(order, p);
  return floor((v / 6.5536) + 0.5) / 10000.0;
}

// Turns an angle of 0 to 360 into a signed one: 350 becomes -10, while 180 stays 180.
double Corvid::AngleConversion(short order, const unsigned char* p) {
  const double v = sget_fixed32u(order, p);
  return v > 180.0 ? v - 360.0 : v;
}

// The same angle with the opposite sense: 10 becomes -10 and 350 becomes 10. Exactly 180 stays
// positive here as well.
double Corvid::AngleConversion_a(short order, const unsigned char* p) {
  const double v = sget_fixed32u(order, p);
  return v < 180.0 ? -v : 360.0 - v;
}

// ---- maker table ----

const char* Corvid::cameramakeridx2maker(unsigned index) {
  for (size_t i = 0; i < kMakerTableCount; i++)
    if ((unsigned)kMakerTable[i].index == index) return kMakerTable[i].name;
  return nullptr;
}

// Changes the maker name and the index together, so that the two agree. An index out of range or
// absent from the table returns 0 and leaves both as they were.
int Corvid::setMakeFromIndex(unsigned index) {
  if (index < 1 || index > 78) return 0;
  const char* name = cameramakeridx2maker(index);
  if (!name) return 0;
  set_text(imgdata.identity.normalized_make, name);
  imgdata.identity.maker_index = index;
  return 1;
}

// Works in place on the caller's two buffers. Returns -1 for missing or too small buffers, 1 when
// no maker is recognised and 0 on success; maker_index may be null and is written on success only.
int Corvid::simplify_make_model(unsigned* maker_index, char* make, unsigned make_len, char* model,
                                unsigned model_len) {
  if (model_len < 2 || !make || make_len < 2 || !model) return -1;
  make[make_len - 1] = 0;
  model[model_len - 1] = 0;
  int index = 0;
  // The maker name may stand anywhere in the make text, in any case. The first row that matches
  // wins, so the order of the table matters when two names could both occur.
  for (size_t i = 0; i < kMakerTableCount; i++)
    if (strcasestr(make, kMakerTable[i].name)) {
      index = kMakerTable[i].index;
      break;
    }
  // Some make texts cover cameras of more than one maker; the start of the model text then
  // decides. This has to come before the name is written back below.
  if (index == 28 && starts_with_ci(model, "Kodak")) index = 29;
  if (index == 56 && starts_with_ci(model, "PENTAX")) index = 49;
  if (index == 75 && starts_with_ci(model, "Nokia")) index = 44;

  if (const char* name = cameramakeridx2maker((unsigned)index)) {
    // A name longer than the buffer is cut, keeping one byte for the terminator.
    size_t len = strnlen(name, make_len - 1);
    memmove(make, name, len);
    make[len] = 0;
  }
  if (index == 32 || index == 29) {
    char* cut = strcasestr(model, " DIGITAL CAMERA");
    if (!cut) cut = strstr(model, "FILE VERSION");
    if (cut) *cut = 0;
  }
  // Both texts are trimmed before the comparison below: a blank left at the end of make would
  // count in its length and the prefix would no longer match.
  remove_trailing_spaces(make, make_len);
  remove_trailing_spaces(model, model_len);

  const size_t ml = strlen(make);
  // Drops a maker name repeated in front of the model: with make "Nikon", "NIKON D90" becomes
  // "D90". The blank after it is required, so a model word that merely begins with the maker name
  // stays whole.
  if (ml && !strncasecmp(model, make, ml) && model[ml] == ' ') drop_front(model, ml + 1);
  if (index == 18 && starts_with(model, "FinePix")) {
    // The blank after the word is optional: both "FinePix S5000" and "FinePixS5000" end as
    // "S5000".
    drop_front(model, 7);
    if (model[0] == ' ') drop_front(model, 1);
  }
  if ((index == 29 || index == 30) && starts_with(model, "Digital Camera ")) drop_front(model, 15);

  // With an unknown maker the texts have still been terminated and trimmed.
  if (!index) return 1;
  if (maker_index) *maker_index = (unsigned)index;
  return 0;
}

// ---- normalised model ----

unsigned short Corvid::GetNormalizedModel() {
  // The order matters. The maker must be settled before the model phases, which pick their rules
  // by its index; the table phase then fills normalized_model, which the body phases read; the
  // lens class comes last because it falls back on the camera format and mount they set.
  normalise_maker_phase();
  normalise_model_phase();
  const bool canon_lens_search = normalise_table_phase();
  normalise_body_phase();
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  // The rules by model name run only while format or mount is still open, and mount 44 counts as
  // open. Values already found in the file are otherwise kept.
  if (!L.camera_format || !L.camera_mount || L.camera_mount == 44) normalise_body_class();
  normalise_lens_class(canon_lens_search);
  return 0;
}

void Corvid::normalise_maker_phase() {
  corvid_identity_t& I = imgdata.identity;
  // Done ahead of the switch so that such a camera also passes through the test of case 59.
  if (I.maker_index == 66) setMakeFromIndex(59);
  unsigned target = 0;
  switch (I.maker_index) {
    case 0:
      if (strcasestr(I.model, "Google"))
        setMakeFromIndex(22);
      else if (strcasestr(I.make, "RaspberryPi"))
        setMakeFromIndex(77);
      // An unrecognised maker leaves here, before the make text is copied to normalized_make.
      return;
    case 8:
      if (starts_with(I.model, "EOS D2000") || starts_with(I.model, "EOS D6000") ||
          starts_with(I.model, "EOSDCS"))
        target = 29;
      break;
    case 11:
      if (unpacker_data.olympus_type_id == camera_code_value("9500S")) target = 45;
      break;
    case 78: target = 45; break;
    case 24:
      if (imgdata.makernotes.hasselblad.sony_marker) target = 63;
      break;
    case 51:
      if (starts_with_ci(I.model, "Camerz ZDS 14")) target = 29;
      break;
    case 59:
      if (imgdata.lens.makernotes.camera_mount == 33) target = 49;
      break;
  }
  if (target)
    setMakeFromIndex(target);
  else
    set_text(I.normalized_make, I.make);
}

void Corvid::normalise_ricoh_gxr() {
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  set_text(L.body, "Ricoh GXR");
  // A lens name read from the file is kept; only an empty one is filled from the DNG camera model,
  // with the maker name and the word "Lens" taken out.
  if (!L.lens[0] && imgdata.color.unique_camera_model[0]) {
    set_text(L.lens, imgdata.color.unique_camera_model);
    remove_caseSubstr(L.lens, "Ricoh");
    remove_caseSubstr(L.lens, "Lens");
    removeExcessiveSpaces(L.lens);
  }
  // One camera unit: its lens ID, a piece of the lens text that identifies it when the ID is not
  // set, the model name to give, and the format and focal type.
  struct gxr_unit_t {
    unsigned long long id;
    const char* needle;
    const char* model;
    unsigned short format;
    short focal_type;
  };
  static const gxr_unit_t units[] = {{1, "50mm", "GXR A12 50mm", 1, 1},
                                     {2, "S10", "GXR S10", 7, 2},
                                     {3, "P10", "GXR P10", 6, 2},
                                     {5, "28mm", "GXR A12 28mm", 1, 1},
                                     {6, "A16", "GXR A16", 1, 2}};
  // This ID names the mount unit, not a lens. It is therefore reset to not set once the model and
  // mount have been taken from it.
  if (L.lens_id == 8) {
    set_text(imgdata.identity.model, "GXR Mount A12");
    L.camera_format = 1;
    L.camera_mount = 17;
    L.lens_id = kNotSet;
    return;
  }
  for (const gxr_unit_t& u : units) {
    // The ID decides when there is one; the lens text is consulted only without it. The first unit
    // that fits wins, and when none does the model stays as read.
    const bool hit = L.lens_id == u.id || (L.lens_id == kNotSet && strstr(L.lens, u.needle));
    if (!hit) continue;
    set_text(imgdata.identity.model, u.model);
    L.lens_format = L.camera_format = u.format;
    L.lens_mount = 43;
    L.camera_mount = 35;
    L.focal_type = u.focal_type;
    // Of the units recognised by their text, this is the only one that also gets its ID filled in.
    if (u.id == 1 && L.lens_id == kNotSet) L.lens_id = 1;
    return;
  }
}

void Corvid::normalise_model_phase() {
  corvid_identity_t& I = imgdata.identity;
  if (I.maker_index == 56 && starts_with(I.model, "GXR")) normalise_ricoh_gxr();
  if (I.maker_index == 29) {
    const char seventh = I.model[6];
    if (seventh != 'A' && seventh != 'I' && seventh != 'M') {
      if (starts_with(I.model, "NC2000")) I.model[6] = 0;
      if (seventh == ' ' && starts_with(I.model, "DCS4")) I.model[6] = 0;
    }
  }
  if (I.maker_index == 3 && imgdata.color.unique_camera_model[0] &&
      (starts_with(I.model, "iPad") || starts_with(I.model, "iPhone")))
    set_text(I.model, imgdata.color.unique_camera_model);
}

// True when the model was found by the DNG camera model, which allows the
// lens search in the XMP packet.
bool Corvid::normalise_canon_model() {
  corvid_identity_t& I = imgdata.identity;
  unsigned long long& id = imgdata.makernotes.unique_camera_id;
  // For these two IDs the table is not consulted and normalized_model stays the copy of the model
  // text.
  if (id == 0x80000520ULL || id == 0x80000560ULL) return false;
  if (id) {
    if (const corvid_model_id_row_t* row = find_id(kCanonIds, kCanonIdsCount, id)) {
      // A model text of "EOS Ra" survives, though normalized_model still takes the name of the
      // table row.
      if (strcmp(I.model, "EOS Ra")) set_text(I.model, row->name);
      set_text(I.normalized_model, row->name);
    }
    return false;
  }
  const char* ucm = imgdata.color.unique_camera_model;
  // The first six characters are skipped as the maker prefix: "Canon EOS R5" is looked up as "EOS
  // R5". The length test guarantees that ucm + 6 lies inside the text.
  if (!I.dng_version || strnlen(ucm, 64) <= 6 || starts_with(ucm + 6, "PowerShot")) return false;
  if (!strcmp(I.model, "EOS Ra")) {
    // The ID is stored in both places, the maker notes and the lens data, so that later readers of
    // either agree.
    id = imgdata.lens.makernotes.cam_id = 0x80000424ULL;
    return false;
  }
  if (const corvid_model_id_row_t* row = find_id_name(kCanonIds, kCanonIdsCount, ucm + 6)) {
    id = imgdata.lens.makernotes.cam_id = row->id;
    set_text(I.normalized_model, row->name);
    return true;
  }
  return false;
}

void Corvid::normalise_kodak_model() {
  corvid_identity_t& I = imgdata.identity;
  // The marketing words go before the lookup, which compares exactly: "EasyShare V1003 ZOOM" is
  // looked up as "V1003". Only normalized_model is edited; the model itself keeps its words.
  remove_caseSubstr(I.normalized_model, "EasyShare");
  remove_caseSubstr(I.normalized_model, "ZOOM");
  removeExcessiveSpaces(I.normalized_model);
  table_hit_t hit = find_model(kModelKodak, kModelKodakCount, I.normalized_model, false, false);
  if (hit.alternative) set_text(I.normalized_model, hit.canonical);
  // These models are recognised by a piece of the model text, except "40", which must be the whole
  // text because it could occur within other names.
  const char* fixed = nullptr;
  if (strstr(I.model, "DC25"))
    fixed = "DC25";
  else if (!strcmp(I.model, "40"))
    fixed = "DC40";
  else if (strstr(I.model, "DC50"))
    fixed = "DC50";
  else if (strstr(I.model, "DC120"))
    fixed = "DC120";
  if (fixed) {
    set_text(I.model, fixed);
    set_text(I.normalized_model, fixed);
  }
  for (size_t i = 0; i < kKodakMonoCount; i++)
    if (starts_with(I.model, kKodakMono[i])) {
      // A monochrome sensor has one colour and no filter pattern.
      I.colors = 1;
      I.filters = 0;
      break;
    }
}

bool Corvid::normalise_table_phase() {
  corvid_identity_t& I = imgdata.identity;
  // Starting point for every maker: one without a case below, or a name without a table hit, keeps
  // the model text.
  set_text(I.normalized_model, I.model);
  char* nm = I.normalized_model;
  // nm is the normalized_model field itself, so later steps of a case see the renamed text.
  // Writing is needed only for an alternative name; a canonical hit is already identical.
  auto apply = [&](const char* const* cells, size_t count, bool ci, bool alt_only) {
    table_hit_t hit = find_model(cells, count, nm, ci, alt_only);
    if (hit.alternative) set_text(I.normalized_model, hit.canonical);
    return hit;
  };
  switch (I.maker_index) {
    case 8: return normalise_canon_model();
    case 18: apply(kModelFuji, kModelFujiCount, false, false); break;
    case 24: parseHassyModel(); break;
    case 29: normalise_kodak_model(); break;
    case 30:
      if (starts_with_ci(I.model, "DiMAGE")) {
        setMakeFromIndex(40);
        break;
      }
      [[fallthrough]];
    case 40:
      // Reached by maker 30 too. A hit of either kind proves the maker to be 40; without one the
      // index stays as it was.
      if (apply(kModelMinolta, kModelMinoltaCount, true, false).canonical) setMakeFromIndex(40);
      break;
    case 31: {
      apply(kModelLeaf, kModelLeafCount, false, false);
      // Cut after the lookup, so that the table is still searched with the full name.
      if (char* paren = strchr(nm, '(')) *paren = 0;
      break;
    }
    case 32:
    case 47:
    case 70:
      // Only a hit on another name moves the camera to maker 47; a canonical name leaves the maker
      // alone.
      if (apply(kModelPanasonic, kModelPanasonicCount, false, false).alternative) setMakeFromIndex(47);
      break;
    case 36: {
      // Only alternative names are tried, so a model that already carries a canonical name stays
      // with maker 36.
      if (apply(kModelPhaseOne, kModelPhaseOneCount, false, true).canonical) setMakeFromIndex(50);
      static const char* const dm[5][2] = {{"DM22", "Aptus-II 5"}, {"DM28", "Aptus-II 6"},
                                           {"DM33", "Aptus-II 7"}, {"DM40", "Aptus-II 8"},
                                           {"DM56", "Aptus-II 10"}};
      // These compare the untouched model text and come after the lookup, so their maker and name
      // have the last word.
      for (const auto& row : dm)
        if (!strcmp(I.model, row[0])) {
          setMakeFromIndex(31);
          set_text(I.normalized_model, row[1]);
        }
      break;
    }
    case 43: apply(kModelNikon, kModelNikonCount, false, false); break;
    case 45: {
      apply(kModelOlympus, kModelOlympusCount, false, false);
      unsigned long long& type = unpacker_data.olympus_type_id;
      // An ID read from the file is never replaced. The name is compared after the lookup, so
      // alternative names of these two cameras are covered too.
      if (!type) {
        const char* code = !strcmp(nm, "C-740UZ") ? "457XS" : !strcmp(nm, "C-770UZ") ? "277XS" : nullptr;
        if (code) {
          type = camera_code_value(code);
          imgdata.makernotes.unique_camera_id = imgdata.lens.makernotes.cam_id = type;
        }
      }
      break;
    }
    case 49: {
      unsigned long long& unique = imgdata.makernotes.unique_camera_id;
      if (!unique) {
        static const struct {
          const char* model;
          unsigned long long id;
        } optio[] = {{"Optio S", 76140}, {"Optio S V1.01", 76145}, {"Optio S4", 76245},
                     {"Optio 750Z", 76390}, {"Optio 33WR", 76230}};
        for (const auto& o : optio)
          if (!strcmp(I.model, o.model)) unique = imgdata.lens.makernotes.cam_id = o.id;
      }
      apply(kModelPentax, kModelPentaxCount, false, false);
      if (starts_with(I.model, "GR")) setMakeFromIndex(56);
      break;
    }
    case 50:
      apply(kModelPhaseOne, kModelPhaseOneCount, false, false);
      if (strstr(imgdata.makernotes.phaseone.system_text, "Achromatic")) {
        I.colors = 1;
        I.filters = 0;
      }
      break;
    case 59: {
      // Each row holds two texts to look for and the name to give. The longer names must come
      // first: "WB5500" also contains "WB550" and would otherwise be named after the shorter one.
      static const char* const wb[4][3] = {{"WB5500", "HZ50W", "WB5500"},
                                           {"WB5000", "HZ25W", "WB5000"},
                                           {"WB550", "HZ15W", "WB550"},
                                           {"WB500", "HZ10W", "WB500"}};
      for (const auto& row : wb)
        if (strstr(I.model, row[0]) || strstr(I.model, row[1])) {
          set_text(I.model, row[2]);
          set_text(I.normalized_model, row[2]);
          return false;
        }
      apply(kModelSamsung, kModelSamsungCount, false, false);
      break;
    }
    case 63: {
      const unsigned long long id = imgdata.makernotes.unique_camera_id;
      if (!id) break;
      if (const corvid_model_id_row_t* row = find_id(kSonyIds, kSonyIdsCount, id)) {
        set_text(I.normalized_model, row->name);
        // The model text is replaced only when the make is exactly "Sony"; a camera under another
        // make keeps its own model name and gets the table name in normalized_model alone.
        if (!strcmp(I.make, "Sony")) set_text(I.model, row->name);
      }
      break;
    }
  }
  return false;
}

void Corvid::normalise_body_phase() {
  corvid_identity_t& I = imgdata.identity;
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  if (L.body[0]) {
    // The character right after "Hasselblad ", which is 11 long. It is tested for zero below
    // because strchr also finds the terminator of its list.
    const char c12 = L.body[11];
    if (starts_with(L.body, "Hasselblad ") && c12 && strchr("259C", c12) && L.camera_mount != 15) {
      L.camera_format = 12;
      L.camera_mount = 15;
    } else if (starts_with(L.body, "XF") || starts_with(L.body, "645DF")) {
      L.camera_format = 11;
      L.camera_mount = 24;
    } else if (starts_with(L.body, "Si")) {
      L.camera_format = 14;
      L.camera_mount = 41;
      const size_t len = strnlen(L.body, sizeof L.body);
      const char* tail = " shutter system";
      // Appended only if text, tail and terminator fit in the field.
      if (len + strlen(tail) < sizeof L.body) strcat(L.body, tail);
    }
  }
  if (I.maker_index == 18 && starts_with(I.normalized_model, "DBP"))
    set_text(L.body, "Fujifilm GX680");
  if (I.maker_index != 29) return;
  const char* extra = imgdata.color.model_extra;
  if ((L.camera_mount == 0 || L.camera_mount == 42) && starts_with(extra, "PB645")) {
    L.camera_format = 11;
    // The letter after "PB645" tells the mount: "PB645M" gives mount 24. With another letter the
    // format is set and the mount stays.
    switch (extra[5]) {
      case 'M': L.camera_mount = 24; set_text(L.body, "Mamiya 645"); break;
      case 'H': L.camera_mount = 14; set_text(L.body, "Hasselblad H1/H2"); break;
      case 'C': L.camera_mount = 8; set_text(L.body, "Contax 645"); break;
    }
  } else if (starts_with_ci(I.model, "PIXPRO S-1")) {
    L.camera_format = 8;
  } else if (starts_with_ci(I.model, "PIXPRO ")) {
    L.camera_format = 6;
  }
}

void Corvid::normalise_body_class() {
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  const char* m = imgdata.identity.normalized_model;
  // A format of 0 means leave the format as it is; the mount is written in any case.
  auto set = [&L](unsigned short format, unsigned short mount) {
    if (format) L.camera_format = format;
    L.camera_mount = mount;
  };
  // Gives 0 for a position beyond the end of the name, so short names can be tested without
  // reading stale bytes after the terminator: for "D90", at(2) is '0' and at(5) is 0.
  auto at = [m](size_t i) { return strnlen(m, i + 1) > i ? m[i] : 0; };
  switch (imgdata.identity.maker_index) {
    case 8:
      if (!starts_with(m, "EOS")) set(0, 43);
      break;
    case 9:
    case 13: set(0, 43); break;
    case 16:
      if (starts_with(m, "R-D1")) set(1, 17);
      break;
    case 18:
      // Tested from the special to the general, ending in mount 43. "X-S1" is kept out of the X-
      // group, but "X-S10", which begins with the same letters, has to stay in it.
      if (starts_with(m, "GFX "))
        set(9, 11);
      else if (starts_with(m, "X-") &&
               !(starts_with(m, "X-S1") && !starts_with(m, "X-S10") && !starts_with(m, "X-S20")))
        set(1, 13);
      else if ((at(0) == 'S' && at(2) == 'P') || starts_with_ci(m, "IS Pro"))
        set(1, 27);
      else if (starts_with(m, "DBP"))
        set(21, 12);
      else
        set(0, 43);
      break;
    case 29:
      set(0, 43);
      // Overrides the mount 43 set just above. The first matching prefix wins, so a longer prefix
      // has to stand before a shorter one it begins with.
      for (size_t i = 0; i < kKodakMountsCount; i++)
        if (starts_with(m, kKodakMounts[i].prefix)) {
          L.camera_mount = kKodakMounts[i].code;
          break;
        }
      break;
    case 30:
      if (starts_with(imgdata.identity.model, "KD-")) set(0, 43);
      break;
    case 36:
      if (starts_with(m, "ZD")) set(20, 24);
      break;
    case 40:
      if (!strcmp(m, "DG-5D") || !strcmp(m, "DG-7D"))
        set(1, 25);
      else if (starts_with_ci(m, "DiMAGE"))
        set(0, 43);
      break;
    case 43: set(0, at(0) == 'D' ? 27 : 43); break;
    case 47:
      if (starts_with(m, "DC-S")) {
        set(2, 22);
      } else if (!strcmp(m, "DMC-L1") || !strcmp(m, "DMC-L10")) {
        set(8, 8);
      } else if ((at(2) == '-' && at(3) == 'G') || (at(3) == '-' && at(4) == 'G')) {
        set(8, 10);
      } else {
        set(0, 43);
        L.focal_type = 2;
        // The character tests make sure the name is long enough to be entered at that offset:
        // "DC-LX100" matches from 2, "DMC-LX100" from 3.
        if ((at(2) && starts_with(m + 2, "-LX100")) || (at(3) && starts_with(m + 3, "-LX100")))
          L.lens_format = L.camera_format = 8;
        if (!strcmp(m, "DMC-CM1")) L.focal_type = 1;
      }
      break;
    case 49:
      if (starts_with(m, "Optio")) set(0, 43);
      break;
    case 54:
      if (starts_with(m, "x530")) set(0, 43);
      break;
    case 57:
      if (starts_with(m, "d530flex")) set(0, 43);
      break;
    case 59:
      if (!starts_with(m, "NX"))
        set(0, 43);
      else if (starts_with(m, "NXF1"))
        set(5, 37);
      else
        set(1, 38);
      break;
    case 60:
      if (starts_with(m, "fp")) {
        set(2, 22);
      } else if (starts_with_ci(m, "SD")) {
        unsigned short f = (!strcmp(m, "SD1") || at(4) == 'M') ? 18 : at(11) == 'H' ? 19
                           : at(4) == 'Q'                        ? 1
                                                                 : 17;
        set(f, 39);
      } else if (starts_with_ci(m, "DP")) {
        set(at(4) == 'Q' ? 1 : at(4) == 'M' ? 18 : 17, 43);
      }
      break;
    case 63:
      if (starts_with(m, "XCD-"))
        set(0, 2);
      else if (starts_with(m, "DSC-V3") || starts_with(m, "DSC-F828"))
        set(0, 43);
      break;
  }
}

void Corvid::normalise_lens_class(bool canon_lens_search) {
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  const unsigned maker = imgdata.identity.maker_index;
  if (L.lens_mount) {
    // An RF-mount body names every RF lens 61182 in its lens ID; the RF lens
    // type of the file information (tag 0x0093) says which lens it is.
    const unsigned short rf_lens = imgdata.makernotes.canon.rf_lens_id;
    if (L.lens_mount == 6 && L.lens_id == 61182 && rf_lens) L.lens_id = rf_lens;
  } else if (maker == 59 && starts_with(L.lens, "NX")) {
    // "NX-M" lenses belong to the smaller mount, 37; other names starting with "NX" get 38.
    if (L.lens[2] == '-') {
      L.lens_format = 5;
      L.lens_mount = 37;
    } else {
      L.lens_format = 1;
      L.lens_mount = 38;
    }
  }
  const char* xmp = imgdata.identity.xmp_data;
  // The packet is measured up to its first zero byte or its stated length, whichever comes first;
  // a missing packet has length 0 and is not searched.
  const size_t xmp_len = xmp ? strnlen(xmp, imgdata.identity.xmp_length) : 0;
  if (L.lens_id == kNotSet && xmp_len >= 10) {
    const char* end = xmp + xmp_len;
    // Finds the first "LensID=" and returns the place after it and the key, or null when the key
    // does not follow directly. With the key "\"", LensID="61182" gives a pointer to the first 6.
    // Every step is checked against end, since the packet need not be terminated.
    auto number_after = [&](const char* key) -> const char* {
      const char* p = static_cast<const char*>(
          memmem(const_cast<char*>(xmp), xmp_len, const_cast<char*>("LensID="), 7));
      if (!p) return nullptr;
      p += 7;
      for (const char* k = key; *k; k++, p++)
        if (p >= end || *p != *k) return nullptr;
      return p;
    };
    if (maker == 8 && canon_lens_search) {
      if (const char* p = number_after("\"")) {
        L.lens_id = read_decimal(p, end);
        // This ID is shared by the RF lenses, so it also settles the mount of both lens and
        // camera.
        if (L.lens_id == 61182) L.camera_mount = L.lens_mount = 6;
      }
    } else if (maker == 59 && L.lens_mount == 38) {
      if (const char* p = number_after("\"(")) L.lens_id = read_decimal(p, end);
    }
  }
  // Without a camera mount there is nothing to derive the lens values from.
  if (!L.camera_mount) return;
  if (L.camera_mount == 43) {
    // With mount 43 the lens takes over the format of the camera, and its mount too if none was
    // found.
    if (L.camera_format) L.lens_format = L.camera_format;
    if (!L.lens_mount) L.lens_mount = 43;
  } else if (!L.lens_mount) {
    // A lens without an ID gets 44 instead of the camera's mount, since nothing shows what is
    // attached.
    L.lens_mount = L.lens_id == kNotSet ? 44 : L.camera_mount;
  }
}

// Fills the presets 17 and 21 from related data when the file had none. A preset whose first value
// is 0 counts as empty; one already filled is not overwritten.
void Corvid::SetStandardIlluminants(unsigned maker_index, const char*) {
  int(&wb)[256][4] = imgdata.color.wb_presets;
  auto copy = [&wb](int to, int from) { memcpy(wb[to], wb[from], sizeof wb[to]); };
  if (!wb[17][0]) {
    bool filled = false;
    if (maker_index == 45 && !wb[21][0]) {
      const float(&ct)[64][5] = imgdata.makernotes.olympus.wb_ct;
      // A row holds a colour temperature followed by four multipliers; the first temperature of 0
      // ends the list. Only 3000, for slot 17, and 6600, for slot 21, are used.
      for (int i = 0; i < 64 && ct[i][0] != 0; i++) {
        int slot = ct[i][0] == 3000 ? 17 : ct[i][0] == 6600 ? 21 : -1;
        if (slot < 0) continue;
        for (int c = 0; c < 4; c++) wb[slot][c] = (int)ct[i][c + 1];
        if (slot == 17) filled = true;
      }
    }
    // Preset 3 stands in only if the temperature list gave nothing for slot 17.
    if (!filled && wb[3][0]) copy(17, 3);
  }
  // Checked again here, because the list above may have filled slot 21 in the meantime.
  if (!wb[21][0] && wb[13][0]) copy(21, 13);
}
