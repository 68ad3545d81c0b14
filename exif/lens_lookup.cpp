/*
 * Searches the lens tables by name, by ID, or by ID together with the focal range and aperture,
 * and returns a pointer into the caller's table or null. The simple searches compare one key; the
 * Canon and Sony searches compare the reported optics as well, because one ID can stand for
 * several lenses. Row order matters throughout, since it decides which of several matching rows is
 * returned. No state is kept between calls.
 */
#include "exif/lens_lookup.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include <QByteArray>

namespace {

// The limit itself does not count as close here, whereas within() accepts it.
bool closeTo(float a, float b, float tolerance) { return std::fabs(a - b) < tolerance; }
bool within(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }

bool contains(const char* text, const char* part) { return std::strstr(text, part) != nullptr; }

bool containsNoCase(const char* text, const char* part) {
  return QByteArray(text).toLower().contains(QByteArray(part).toLower());
}

// removeSpaces shortens the characters in place but not the string's length, so the result is
// rebuilt up to the new terminating zero.
std::string withoutBlanks(const char* text) {
  std::string s(text);
  removeSpaces(s.data());
  return std::string(s.c_str());
}

// Variants that differ between neighbouring rows mark rows of one group. This and uniqueId read
// the row after i, so callers must stop before the last row.
template <typename Row>
bool sharesIdWithNext(const Row* table, int i) {
  return table[i].variant != table[i + 1].variant;
}

template <typename Row>
bool uniqueId(const Row* table, int i) {
  return table[i].variant == 0 && table[i + 1].variant == 0;
}

}  // namespace

// Writing never overtakes reading, so the text can be compacted in its own buffer. Only the blank
// character is removed, not tabs.
void removeSpaces(char* text) {
  char* out = text;
  for (char* in = text; *in; in++)
    if (*in != ' ') *out++ = *in;
  *out = 0;
}

const fixed_lens_t* lookupFixedLens(qint32 maker, const char* model, const fixed_lens_t* table, int count) {
  for (int i = 0; i < count; i++) {
    if (table[i].maker != maker) continue;
    for (const char* m : table[i].models) {
      // The list of models ends at the first null or empty entry.
      if (!m || !*m) break;
      if (std::strcmp(m, model) == 0) return &table[i];
    }
  }
  return nullptr;
}

// The text must begin with the short name, in either case. The first match wins, so a short name
// that begins another must stand after the longer one in the table.
const name2lens_t* lookupLensByShortName(const char* text, const name2lens_t* table, int count) {
  for (int i = 0; i < count; i++)
    if (strncasecmp(text, table[i].shortName, std::strlen(table[i].shortName)) == 0) return &table[i];
  return nullptr;
}

const name2lens_t* lookupLensBySubName(const char* text, const name2lens_t* table, int count) {
  for (int i = 0; i < count; i++)
    if (contains(text, table[i].shortName)) return &table[i];
  return nullptr;
}

// The row's name must occur within the text, not the reverse. Searching from the end returns the
// last matching row.
const lens_t* lookupLensByName(const char* text, const lens_t* table, int count) {
  for (int i = count - 1; i >= 0; i--)
    if (contains(text, table[i].name)) return &table[i];
  return nullptr;
}

// Here the text must occur within the row's name, the opposite of lookupLensByName, and blanks are
// ignored on both sides.
const lens_t* lookupLensByNameSpacesStripped(const char* text, const lens_t* table, int count) {
  const std::string wanted = withoutBlanks(text);
  for (int i = count - 1; i >= 0; i--)
    if (withoutBlanks(table[i].name).find(wanted) != std::string::npos) return &table[i];
  return nullptr;
}

const lens_t* lookup_lens_tUniqueID(quint64 id, const lens_t* table, int count) {
  for (int i = 0; i < count; i++)
    if (table[i].id == id) return &table[i];
  return nullptr;
}

const lensf_t* lookup_lensf_tUniqueID(quint64 id, const lensf_t* table, int count) {
  for (int i = 0; i < count; i++)
    if (table[i].id == id) return &table[i];
  return nullptr;
}

const lens_t* lookup_lens_tLeicaM(quint64 id, const lens_t* table, int count) {
  for (int i = 0; i < count; i++) {
    // A row without a variant is compared with the low byte of the ID cleared, so 0x1234 finds a
    // row with 0x1200; a row with a variant needs the full ID.
    const quint64 wanted = table[i].variant != 0 ? id : id & ~quint64(0xFF);
    if (table[i].id == wanted) return &table[i];
  }
  return nullptr;
}

const lens_t* lookupLens_ID_MinFocal(quint64 id, const lens_t* table, int count, float minFocal) {
  for (int i = 0; i < count - 1; i++)
    if (table[i].id == id && closeTo(table[i].minFocal, minFocal, 1.f)) return &table[i];
  return nullptr;
}

const lens_t* lookup_lens_tPentax(quint64 id, const lens_t* table, int count, float focal) {
  for (int i = 0; i < count - 1; i++) {
    if (table[i].id != id) continue;
    // An ID with a single row is accepted at any focal length. Where rows share the ID, the first
    // whose range includes the shot's focal length is taken.
    if (uniqueId(table, i) || (focal >= table[i].minFocal && focal <= table[i].maxFocal)) return &table[i];
  }
  return nullptr;
}

// ---- Canon ----

namespace {

// The factor already contained in the focal lengths reported under these IDs. The Canon search
// multiplies it by that of an attached extender.
float builtInExtender(quint64 id) {
  switch (id) {
    case 166: case 181: case 187: case 225: case 243: case 252: case 499: return 1.4f;
    case 167: case 182: case 184: case 188: case 226: case 244: case 253: return 2.f;
    case 189: case 227: case 245: return 2.8f;
    default: return 1.f;
  }
}

// Lenses whose IDs cover several apertures of one range.
bool apertureTellsApart(quint64 id) { return id == 10 || id == 26 || id == 33; }

}  // namespace

const lensm_t* lookup_lensm_tCanon(const CanonLensQuery& q, const lensm_t* table, int count, float& extender) {
  // Set before any return, so the caller gets a defined factor even when nothing is found.
  extender = 1;
  if (q.id == 0 || q.id == 0x7FFF || q.id == 0xFFFF) return nullptr;
  const float builtIn = builtInExtender(q.id);
  // A missing long end means a prime, so the short end stands for both.
  const float longest = q.maxFocal < 0.1f ? q.minFocal : q.maxFocal;
  // The smallest factor is tried over the whole table first, so a lens that fits without an
  // extender wins. A reported 140 to 560 misses a row of 100 to 400 at factor 1 and matches it at
  // 1.4.
  for (float attached : {1.f, 1.4f, 2.f, 2.8f, 4.f}) {
    const float factor = attached * builtIn;
    for (int i = 0; i < count; i++) {
      const lensm_t& row = table[i];
      if (row.id != q.id) continue;
      if (q.sigmaOnly && row.maker != kCanonSigmaMaker) continue;
      if (!within(q.minFocal / factor, row.minFocal, 2.7f) || !within(longest / factor, row.maxFocal, 2.7f))
        continue;
      // The reported aperture may or may not include the extender, so both readings are accepted:
      // for a row at 2.8 with factor 2, either 2.8 or 5.6 fits.
      if (apertureTellsApart(q.id) && !within(row.maxApMin, q.aperture, 0.05f) &&
          !within(row.maxApMin, q.aperture / factor, 0.05f))
        continue;
      extender = factor;
      return &row;
    }
  }
  return nullptr;
}

// ---- Sony and Minolta ----

bool rejectAPSC_Lens_on_FF(int cameraFormat, int lensFormat, const char* n) {
  // The name is examined only when the body or the lens reports format 2. A result of true tells
  // the search to skip the row.
  if (cameraFormat != 2 && lensFormat != 2) return false;
  if (contains(n, "Sigma") && contains(n, " DC") && !contains(n, "Sigma 4.5mm F2.8 EX DC HSM Circular Fisheye"))
    return true;
  if (contains(n, "Tamron") && contains(n, "Di II")) return true;
  if (contains(n, "Tokina") && contains(n, " DX")) return true;
  if ((contains(n, "Samyang") || contains(n, "Rokinon") || contains(n, "Bower")) && contains(n, " CS")) return true;
  if ((contains(n, "Sony") || contains(n, "Zeiss") || contains(n, "Minolta")) &&
      (contains(n, " E ") || contains(n, " DT ")))
    return true;
  return contains(n, "Canon") && contains(n, " EF-S ");
}

namespace {

// The first word of the lens name (at most 15 characters); empty when it is
// shorter than 4 or does not begin with a letter.
std::string keyWord(const char* lensName) {
  std::string word;
  for (const char* p = lensName; *p && !std::isspace(uchar(*p)) && word.size() < 15; p++) word += *p;
  // The signed comparison refuses digits and also bytes above 127, which become negative.
  // "24-70mm" therefore gives no key word, and the name then restricts nothing.
  if (word.size() < 4 || static_cast<signed char>(word[0]) <= 64) return {};
  return word;
}

bool nameHasWord(const lens_t& row, const std::string& word) {
  return word.empty() || containsNoCase(row.name, word.c_str());
}

struct SonyLens {
  int minFocal, maxFocal;
  float apMin, apMax;
};

SonyLens normalised(const SonyLensQuery& q) {
  SonyLens l{q.minFocal, q.maxFocal, q.maxApMin, q.maxApMax};
  // A range with one end missing becomes a prime at the known end: 0 and 50 give 50 and 50.
  if ((l.minFocal == 0) != (l.maxFocal == 0) || l.minFocal == l.maxFocal)
    l.minFocal = l.maxFocal = std::max(l.minFocal, l.maxFocal);
  // Nearly equal apertures, or a single known one, become the larger number at both ends, so 0 and
  // 2.8 give 2.8 twice.
  if (closeTo(l.apMin, l.apMax, 0.17f) || (l.apMin < 0.5f && l.apMax > 0.5f) || (l.apMax < 0.5f && l.apMin > 0.5f))
    l.apMin = l.apMax = std::max(l.apMin, l.apMax);
  return l;
}

// The largest aperture of a zoom at a focal length, between its two ends
// on a logarithmic scale.
float interpolatedAperture(const lens_t& row, float focal) {
  // For a row of 50 to 200 mm at 4 to 5.6, a shot at 100 mm lies halfway on this scale and gives
  // about 4.73. The two focal lengths must differ, or the divisor is zero; adaptedZoom skips such
  // rows beforehand.
  const float k = std::log(row.maxApMax / row.maxApMin) / std::log(float(row.maxFocal) / float(row.minFocal));
  return row.maxApMin * std::exp(k * std::log(focal / float(row.minFocal)));
}

// Chooses among zooms sharing an ID when only the shot's focal length and an aperture hint are
// known. The row whose interpolated aperture is nearest to the hint wins, and on a tie the earlier
// row stays.
const lens_t* adaptedZoom(const SonyLensQuery& q, const std::string& word, const lens_t* table, int count) {
  const lens_t* best = nullptr;
  float bestDistance = 0;
  for (int i = 0; i < count - 1; i++) {
    const lens_t& row = table[i];
    if (row.id != q.id || !sharesIdWithNext(table, i)) continue;
    if (row.minFocal == row.maxFocal || !(std::fabs(row.maxApMax - row.maxApMin) > 0.17f)) continue;
    if (q.focal < row.minFocal - 0.5f || q.focal > row.maxFocal + 0.5f) continue;
    if (q.apertureHint < row.maxApMin - 0.17f || q.apertureHint > row.maxApMax + 0.17f) continue;
    if (!nameHasWord(row, word) || rejectAPSC_Lens_on_FF(q.cameraFormat, q.lensFormat, row.name)) continue;
    const float distance = std::fabs(interpolatedAperture(row, q.focal) - q.apertureHint);
    if (!best || distance < bestDistance) {
      best = &row;
      bestDistance = distance;
    }
  }
  return best;
}

bool aperturesCompatible(const SonyLens& l, const lens_t& row) {
  // An aperture below 1.01 counts as unknown and is not compared.
  if (l.apMin >= 1.01f && !within(l.apMin, row.maxApMin, 0.17f)) return false;
  return l.apMax < 1.01f || within(l.apMax, row.maxApMax, 0.17f);
}

}  // namespace

// Searches in up to three passes of decreasing strictness: a unique ID or an exact match, then the
// nearest variable-aperture zoom, then the first row that the reported values do not contradict. A
// null lens name is treated as empty.
const lens_t* lookup_lens_tSonyMinolta(const SonyLensQuery& q, const lens_t* table, int count) {
  const std::string word = keyWord(q.lensName ? q.lensName : "");
  const SonyLens l = normalised(q);
  const bool noFocalData = l.minFocal == 0 && l.maxFocal == 0 && l.apMin < 0.17f && l.apMax < 0.17f;
  const bool noLensData = noFocalData && q.focal < 1 && (q.apertureHint < 0.17f || closeTo(q.apertureHint, 1, 0.01f));
  const bool zoomAdapted = noFocalData && q.focal > 1.2f && q.apertureHint > 1.1f;
  const bool idWithoutLens = q.id == 0xFFFF || q.id == 6553;
  if (idWithoutLens && noLensData) return nullptr;

  for (int i = 0; i < count - 1; i++) {
    const lens_t& row = table[i];
    if (row.id != q.id) continue;
    // A unique ID is accepted without comparing the optics, except for the two IDs that do not
    // identify a lens; those must match in range, aperture and key word.
    if (!idWithoutLens && uniqueId(table, i)) return &row;
    if (row.minFocal == l.minFocal && row.maxFocal == l.maxFocal && within(row.maxApMin, l.apMin, 0.17f) &&
        within(row.maxApMax, l.apMax, 0.17f) && nameHasWord(row, word))
      return &row;
  }
  // The ID is shared or unmatched and there is nothing to tell its rows apart, so no lens is
  // guessed.
  if (noLensData) return nullptr;
  if (zoomAdapted)
    if (const lens_t* row = adaptedZoom(q, word, table, count)) return row;

  for (int i = 0; i < count - 1; i++) {
    const lens_t& row = table[i];
    if (row.id != q.id || !sharesIdWithNext(table, i)) continue;
    // The reported range must lie inside the row's, and an unknown end is not tested. With no
    // range reported, a shot at 50 mm still admits a row of 28 to 75 but not one of 70 to 200.
    if (l.minFocal > 0 && l.minFocal < row.minFocal) continue;
    if (l.maxFocal > 0 && l.maxFocal > row.maxFocal) continue;
    if (q.focal >= 1 && (q.focal < row.minFocal - 1 || q.focal > row.maxFocal + 1)) continue;
    if (!aperturesCompatible(l, row) || !nameHasWord(row, word)) continue;
    if (rejectAPSC_Lens_on_FF(q.cameraFormat, q.lensFormat, row.name)) continue;
    return &row;
  }
  return nullptr;
}
