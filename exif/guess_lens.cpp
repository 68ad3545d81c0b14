// Lens identification: the first branch that applies chooses the table to
// search, a table hit ends identification, and every branch that finds
// nothing ends in the numeric fallback over the library's ranges.
#include "exif/guess_lens.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <QByteArray>

#include "exif/lens_lookup.h"
#include "exif/lens_tables.h"
#include "rawlib/corvid.h"

namespace {

// The library's maker numbers and mount codes the rules name.
namespace maker {
constexpr unsigned Hasselblad = 24, Leica = 32, Sigma = 60;
}
namespace mount {
constexpr unsigned CanonEF1 = 3, CanonEF2 = 4, CanonEF3 = 5, CanonRF = 6, ContaxN = 7, FourThirds = 9,
                   MicroFourThirds = 10, FujiGF = 11, FujiX = 13, LeicaM = 17, LeicaS = 19, LMount = 22,
                   MinoltaA = 25, DirectApertures = 26, NikonF = 27, Pentax1 = 32, Pentax2 = 33, PentaxQ = 34,
                   RicohModule = 35, SamsungNXM = 37, SamsungNX = 38, Sigma = 39, SonyE = 40;
}

// The ID Canon bodies report for an RF lens on an adapter.
constexpr quint64 kCanonRFAdapted = 0xEEFE;
constexpr quint64 kSonyNoLens = 0xFFFF;

bool near(float a, float b, float tolerance) { return std::fabs(a - b) < tolerance; }

// The order of the list is the order of preference: the first value over the threshold wins, not
// the largest. The fallback is returned unchecked, so callers can pass the present value to keep
// it.
float firstOver(float threshold, std::initializer_list<float> values, float fallback) {
  for (float v : values)
    if (v > threshold) return v;
  return fallback;
}

// Stops at the first zero or at the end of the array, so a field filled to its last byte without a
// terminator is read correctly.
template <size_t N>
std::string field(const char (&text)[N]) {
  return std::string(text, strnlen(text, N));
}

bool has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

bool beginsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The answer while it is being worked out. Zero means unknown and an extender of 1 means none; the
// rules overwrite what they learn, and guess_lens_in copies the result out.
struct Guess {
  float focal = 0, fNumber = 0, minFocal = 0, maxFocal = 0, maxApMin = 0, maxApMax = 0, extender = 1;
  float largestAperture = 0;  // the largest-aperture candidate of the EXIF data or the maker
  std::string name;
};

// What the library found, read once.
struct Lens {
  // These two refer into the library's record and are not copies, so a Lens must not outlive the
  // record it was built from.
  const corvid_lens_info_t& L;
  const corvid_makernotes_lens_t& M;
  unsigned maker;
  std::string model, lens, makerNoteLens, lensMake;
  quint64 id;
  bool idKnown;

  explicit Lens(const corvid_data_t& d)
      : L(d.lens),
        M(d.lens.makernotes),
        maker(d.identity.maker_index),
        model(field(d.identity.normalized_model)),
        lens(field(d.lens.lens)),
        makerNoteLens(field(d.lens.makernotes.lens)),
        lensMake(field(d.lens.lens_make)),
        id(d.lens.makernotes.lens_id),
        idKnown(d.lens.makernotes.lens_id != kLensIdNone) {}

  // The maker-note lens name, else the EXIF one.
  const std::string& anyName() const { return makerNoteLens.empty() ? lens : makerNoteLens; }
};

// Done keeps the guess as it stands. Fallback sends it on to fallback(), which treats values
// already in it as defaults, so a rule may fill in part of the guess and still return Fallback.
enum class Next { Done, Fallback };

// Copies a table row into the guess. A null row leaves the guess untouched and asks for the
// fallback, so a lookup result can be passed in directly.
template <typename Row>
Next take(const Row* row, Guess& g) {
  if (!row) return Next::Fallback;
  g.minFocal = row->minFocal;
  g.maxFocal = row->maxFocal;
  g.maxApMin = row->maxApMin;
  g.maxApMax = row->maxApMax;
  g.name = row->name;
  return Next::Done;
}

// ---- the fallback over the library's ranges ----

void fallbackFocalRange(const Lens& in, Guess& g) {
  const corvid_lens_info_t& L = in.L;
  // EXIF data come before the DNG information and the maker notes. When none has a value, what a
  // table row may have left in the guess is kept.
  g.minFocal = firstOver(0.5f, {L.min_focal, L.dng.min_focal, in.M.min_focal}, g.minFocal);
  // An end of the range that the shot's own focal length contradicts is cleared and then filled
  // from the other end. With a shot at 50 and a reported 70 to 200, the 70 is cleared, both ends
  // become 200, and fallbackPrime then sets both to 50.
  if (g.focal < g.minFocal - 0.17f) g.minFocal = 0;
  g.maxFocal = firstOver(0.5f, {L.max_focal, L.dng.max_focal, in.M.max_focal}, g.maxFocal);
  if (g.focal > g.maxFocal + 0.17f) g.maxFocal = 0;
  if (g.maxFocal < 0.5f && g.minFocal > 0.5f)
    g.maxFocal = g.minFocal;
  else if (g.minFocal < 0.5f && g.maxFocal > 0.5f)
    g.minFocal = g.maxFocal;
  else if (g.minFocal < 0.5f && g.maxFocal < 0.5f && g.focal > 0.5f)
    g.minFocal = g.maxFocal = g.focal;
}

// For a lens of one focal length the shot's own focal length, if known, is taken as the lens's.
// The largest-aperture candidate is preferred to the maker-note values.
void fallbackPrime(const Lens& in, Guess& g) {
  const corvid_makernotes_lens_t& M = in.M;
  if (g.focal > 0.5f) g.minFocal = g.maxFocal = g.focal;
  const float aperture =
      firstOver(0.7f, {g.largestAperture, M.max_ap_cur_focal, M.max_ap, M.max_ap_max_focal, M.max_ap_min_focal}, 0);
  if (aperture > 0) {
    g.maxApMin = g.maxApMax = aperture;
    // Never larger than the aperture the shot was taken at.
    if (g.fNumber < aperture) g.maxApMin = g.maxApMax = g.fNumber;
  }
}

void fallbackZoomApertures(const Lens& in, Guess& g) {
  const corvid_lens_info_t& L = in.L;
  const corvid_makernotes_lens_t& M = in.M;
  g.maxApMin = firstOver(0.7f, {L.max_ap_min_focal, L.dng.max_ap_min_focal, M.max_ap_min_focal, M.max_ap_cur_focal,
                                M.max_ap},
                         g.maxApMin);
  // A shot taken at a clearly larger aperture disproves the value of the short end; it is cleared
  // and replaced below by that of the long end, if there is one.
  if (g.fNumber < g.maxApMin - 0.17f) g.maxApMin = 0;
  g.maxApMax = firstOver(0.7f, {L.max_ap_max_focal, L.dng.max_ap_max_focal, M.max_ap_max_focal}, g.maxApMax);
  if (g.maxApMin > 0.7f && g.maxApMax <= 0.7f)
    g.maxApMax = g.maxApMin;
  else if (g.maxApMax > 0.7f && g.maxApMin <= 0.7f)
    g.maxApMin = g.maxApMax;
  // Only a zoom of constant aperture takes the single candidate for both ends; one from 3.5 to 5.6
  // keeps its two values.
  if (g.largestAperture > 0.7f && near(g.maxApMin, g.maxApMax, 0.17f)) g.maxApMin = g.maxApMax = g.largestAperture;
}

// Works in a fixed order: the focal range comes first because its width decides whether the lens
// is treated as a prime or as a zoom when the apertures are filled in.
void fallback(const Lens& in, Guess& g) {
  if (in.M.camera_mount == mount::SamsungNXM && beginsWith(in.lens, "NX-M 9-27")) {
    g.minFocal = 9;
    g.maxFocal = 27;
    g.maxApMin = 3.5f;
    g.maxApMax = 5.6f;
    return;
  }
  // This is a default only: fallbackZoomApertures replaces it when the library has a long-end
  // aperture over 0.7.
  if (beginsWith(in.makerNoteLens, "Schneider LS 75-150mm f/4.0-5.6")) g.maxApMax = 5.6f;
  fallbackFocalRange(in, g);
  // Ends less than 1 mm apart count as a prime, and so does a range still unknown at both ends.
  if (near(g.maxFocal, g.minFocal, 1.f))
    fallbackPrime(in, g);
  else if (in.maker == maker::Sigma && g.name.empty())
    return;
  else
    fallbackZoomApertures(in, g);
  // Values this close to 0.7 are placeholders, not apertures.
  for (float* v : {&g.maxApMin, &g.maxApMax, &g.fNumber})
    if (near(*v, 0.7f, 0.12f)) *v = 0;
}

// ---- maker rules ----

Next canonRule(const lens_table_set_t& t, const Lens& in, Guess& g) {
  const corvid_makernotes_lens_t& M = in.M;
  CanonLensQuery q;
  q.id = in.id;
  q.minFocal = M.min_focal;
  q.maxFocal = M.max_focal;
  // On these two body mounts the aperture to compare comes from the short-end field. An adapted
  // Canon lens gets here from such a body because byLensId looks at the lens mount too.
  q.aperture = M.camera_mount == mount::SonyE || M.camera_mount == mount::MinoltaA ? M.max_ap_min_focal : M.max_ap;
  const bool lsc = has(in.makerNoteLens, "+LSC") || has(in.lens, "+LSC");
  // The reported range and aperture include the factors of the accessory marked +LSC, while the
  // rows are searched without them: a reported 140 mm is searched as 100 mm.
  if (lsc) {
    q.minFocal /= 1.4f;
    q.maxFocal /= 1.4f;
    q.aperture /= 1.12f;
  }
  q.sigmaOnly = has(in.lens, "Art") || has(in.lens, "Sports") || has(in.lens, "Contemporary");
  const lensm_t* row = lookup_lensm_tCanon(q, t.canon.rows, t.canon.count, g.extender);
  // The lookup has already written g.extender, resetting it to 1 when it finds nothing. The name
  // may be edited only after this copy, which would overwrite it.
  if (take(row, g) == Next::Fallback) return Next::Fallback;
  if (lsc) g.name += " +LSC";
  // The row found may name mark II where the maker notes say mark III; the maker notes win. The 4
  // is the length of " II " with both blanks.
  const size_t ii = g.name.find(" II ");
  if (!in.makerNoteLens.empty() && beginsWith(g.name, "Canon") && ii != std::string::npos &&
      has(in.makerNoteLens, " III "))
    g.name.replace(ii, 4, " III ");
  if (g.extender < 1.1f && g.maxFocal != 0) g.extender = g.focal / g.maxFocal;
  return Next::Done;
}

// Gathers what the Sony and Minolta search compares. The ID is a parameter because defaultRows
// passes the no-lens ID explicitly. The query points into in.lens, so it must not outlive the
// Lens.
SonyLensQuery sonyQuery(const Lens& in, const Guess& g, quint64 id) {
  const corvid_makernotes_lens_t& M = in.M;
  SonyLensQuery q;
  q.id = id;
  q.minFocal = int(M.min_focal);
  q.maxFocal = int(M.max_focal);
  q.maxApMin = M.max_ap_min_focal;
  q.maxApMax = M.max_ap_max_focal;
  q.focal = g.focal;
  q.apertureHint = g.largestAperture;
  // With two usable values the smaller f-number wins: 4 from the maker notes and a candidate of
  // 3.5 give 3.5. With only one, that one is used.
  if (M.max_ap > 0.7f)
    q.apertureHint = g.largestAperture > 0.7f ? std::min(M.max_ap, g.largestAperture) : M.max_ap;
  q.cameraFormat = M.camera_format;
  q.lensFormat = M.lens_format;
  q.lensName = in.lens.c_str();
  return q;
}

Next pentaxRule(const lens_table_set_t& t, const Lens& in, Guess& g) {
  const corvid_makernotes_lens_t& M = in.M;
  // This ID alone does not settle the lens; the focus distance and range index single out this
  // one, and other lenses with the ID go on to the table.
  if (in.id == 0x3FF && near(M.min_focus_distance, 64, 0.5f) && near(M.focus_range_index, 7, 0.5f)) {
    static const lens_t sigma55200 = {0x3FF, 7, 55, 200, 4, 5.6f, "Sigma 55-200mm F4-5.6 DC"};
    return take(&sigma55200, g);
  }
  quint64 id = in.id;
  // HD lenses report the ID of their older version.
  if (beginsWith(in.lens, "H")) {
    // The focal length must match as well, so an older lens that shares the ID keeps its own row:
    // 0x403 becomes 0x3603 only at exactly 43 mm.
    if (id == 0x403 && g.focal == 43) id = 0x3603;
    if (id == 0x418 && g.focal == 77) id = 0x3618;
  }
  return take(lookup_lens_tPentax(id, t.pentax.rows, t.pentax.count, g.focal), g);
}

bool pentaxQId(quint64 id) {
  return (id >= 0x1500 && id <= 0x1502) || (id >= 0x1506 && id <= 0x1508) || id == 0x15E9 ||
         (id >= 0x1603 && id <= 0x1605);
}

// Handles the lens mounts without a case of their own in byLensMount, and Sony E lenses reporting
// the no-lens ID. The Sony and Minolta branches return Fallback even after a hit, so the row
// supplies the name and defaults while the library's measured ranges take precedence.
Next defaultRows(const lens_table_set_t& t, const Lens& in, Guess& g) {
  const corvid_makernotes_lens_t& M = in.M;
  if (M.camera_mount == mount::SonyE && in.id == kSonyNoLens) {
    // Neither a mount nor a focal length is reported, so the -99 mark is set. Done is essential
    // here, because the fallback would replace the mark with the shot's focal length.
    if (M.lens_mount == 0 && M.min_focal < 0.1f) {
      g.fNumber = 0;
      g.maxFocal = -99;
      return Next::Done;
    }
    const lens_t* row = lookup_lens_tSonyMinolta(sonyQuery(in, g, kSonyNoLens), t.minoltaA.rows, t.minoltaA.count);
    take(row, g);
    // An f-number of about 1 with no matching row is not taken as a measurement; clearing both
    // values keeps them out of the fallback.
    if (!row && near(g.fNumber, 1, 0.17f)) g.fNumber = g.largestAperture = 0;
    return Next::Fallback;
  }
  if (M.camera_mount == mount::MinoltaA || M.lens_mount == mount::MinoltaA) {
    take(lookup_lens_tSonyMinolta(sonyQuery(in, g, in.id), t.minoltaA.rows, t.minoltaA.count), g);
    return Next::Fallback;
  }
  if (M.lens_mount == mount::FourThirds || M.lens_mount == mount::MicroFourThirds) {
    const Next next = take(lookup_lens_tUniqueID(in.id, t.fourThirds.rows, t.fourThirds.count), g);
    // The focal length of this ID is set to 42.5 mm in place of the row's values, and only after
    // take() has copied them.
    if (next == Next::Done && in.id == 0x22510) g.minFocal = g.maxFocal = 42.5f;
    return next;
  }
  if (M.lens_mount == mount::Pentax1 || M.lens_mount == mount::Pentax2) return pentaxRule(t, in, g);
  // The table is consulted only for the listed IDs; others leave the guess to the fallback.
  if (M.lens_mount == mount::PentaxQ && pentaxQId(in.id))
    return take(lookup_lensf_tUniqueID(in.id, t.pentaxQ.rows, t.pentaxQ.count), g);
  return Next::Fallback;
}

Next nikonF(const lens_table_set_t& t, const Lens& in, Guess& g) {
  const lens_t* row = lookup_lens_tUniqueID(in.id, t.nikonF.rows, t.nikonF.count);
  // Checked here and not left to take(), because the next branch reads the row's name itself.
  if (!row) return Next::Fallback;
  // A lens without electronic contacts is named, its ranges are measured.
  if (in.id == 1) {
    g.name = row->name;
    return Next::Fallback;
  }
  return take(row, g);
}

Next ricohModule(const lens_table_set_t& t, const Lens& in, Guess& g) {
  // Only the IDs 1, 2, 3, 5 and 6 are looked up.
  if (in.id > 6 || in.id == 0 || in.id == 4) return Next::Fallback;
  const lens_t* row = lookup_lens_tUniqueID(in.id, t.ricohModule.rows, t.ricohModule.count);
  if (take(row, g) == Next::Fallback) return Next::Fallback;
  // The module's focal lengths in the units of its EXIF data.
  if (in.L.max_focal > 1 && row->maxFocal > 1) {
    // With a row of 24 to 72 and an EXIF maximum of 15 the ratio is 4.8, which gives 5 to 15.
    // Requiring both maxima to be over 1 rules out a division by zero.
    const float ratio = float(row->maxFocal) / in.L.max_focal;
    g.minFocal = row->minFocal / ratio;
    g.maxFocal = row->maxFocal / ratio;
  }
  return Next::Done;
}

// Selects by the mount of the lens, not of the body, so an adapted lens is searched among lenses
// of its own kind.
Next byLensMount(const lens_table_set_t& t, const Lens& in, Guess& g) {
  switch (in.M.lens_mount) {
    case mount::NikonF:
      return nikonF(t, in, g);
    case mount::RicohModule:
      return ricohModule(t, in, g);
    case mount::SamsungNX:
      if (in.id > 15 && in.id != 20 && in.id != 21) return Next::Fallback;
      return take(lookup_lens_tUniqueID(in.id, t.samsungNX.rows, t.samsungNX.count), g);
    case mount::Sigma:
      // The ID is not enough for this table: the reported short end must also be within 1 mm of
      // the row's.
      return take(lookupLens_ID_MinFocal(in.id, t.sigma.rows, t.sigma.count, in.M.min_focal), g);
    case mount::SonyE:
      // The no-lens ID says nothing about the lens, so defaultRows decides from the focal lengths
      // and apertures.
      if (in.id == kSonyNoLens) return defaultRows(t, in, g);
      return take(lookup_lens_tSonyMinolta(sonyQuery(in, g, in.id), t.sonyE.rows, t.sonyE.count), g);
    default:
      return defaultRows(t, in, g);
  }
}

// Lenses with a known ID: the Canon EF family, Leica M, then by lens mount.
Next byLensId(const lens_table_set_t& t, const Lens& in, Guess& g) {
  // Without an ID no table of this path is searched, and the fallback measures the range.
  if (!in.idKnown) return Next::Fallback;
  const unsigned lensMount = in.M.lens_mount, cameraMount = in.M.camera_mount;
  // For CanonEF1 and CanonEF3 the mount of the body is enough, whereas CanonEF2 counts only as the
  // mount of the lens.
  if (lensMount == mount::CanonEF1 || lensMount == mount::CanonEF2 || lensMount == mount::CanonEF3 ||
      cameraMount == mount::CanonEF3 || cameraMount == mount::CanonEF1)
    return canonRule(t, in, g);
  if (in.maker == maker::Leica && lensMount == mount::LeicaM) {
    // ID 2 is not searched by number; the row is found by the lens name, from the maker notes if
    // they have one.
    if (in.id == 2) return take(lookupLensByName(in.anyName().c_str(), t.leicaM.rows, t.leicaM.count), g);
    return take(lookup_lens_tLeicaM(in.id, t.leicaM.rows, t.leicaM.count), g);
  }
  return byLensMount(t, in, g);
}

// Tries the ID first and the name last. The name search is reached only when no ID is known; a
// known ID without a row goes to the fallback.
Next lMount(const lens_table_set_t& t, const Lens& in, Guess& g) {
  if (in.M.lens_mount == mount::LeicaM) return byLensId(t, in, g);
  const lens_t* row = nullptr;
  // The fourth hexadecimal digit from the right selects the Sigma table: 0x6012 shifted by 12 bits
  // leaves 6. The short end narrows the search when it is known.
  if (((in.id >> 12) & 0xF) == 6) {
    row = in.M.min_focal > 0.5f ? lookupLens_ID_MinFocal(in.id, t.sigma.rows, t.sigma.count, in.M.min_focal)
                                : lookup_lens_tUniqueID(in.id, t.sigma.rows, t.sigma.count);
  } else if (in.id >= 0x4001 && in.id <= 0x4012) {
    // These IDs lie within the range but are left to the fallback without a search.
    for (quint64 unnamed : {0x4004, 0x4005, 0x4009, 0x400A, 0x400E})
      if (in.id == unnamed) return Next::Fallback;
    row = lookup_lens_tUniqueID(in.id, t.lmount.rows, t.lmount.count);
  }
  if (row) return take(row, g);
  if (in.idKnown) return Next::Fallback;
  // The EXIF lens name is used only for a Leica body; for other makers an empty maker-note name
  // ends the search.
  const std::string text = !in.makerNoteLens.empty() ? in.makerNoteLens : in.maker == maker::Leica ? in.lens : "";
  if (text.empty()) return Next::Fallback;
  return take(lookupLensBySubName(text.c_str(), t.leicaSLTL.rows, t.leicaSLTL.count), g);
}

Next canonRF(const lens_table_set_t& t, const Lens& in, Guess& g) {
  if (in.id != kCanonRFAdapted) return take(lookup_lens_tUniqueID(in.id, t.canonRF.rows, t.canonRF.count), g);
  // substr(2) throws on a text shorter than two characters, and at exactly two the search text
  // would be a bare "RF", which occurs in the name of more than one lens. Otherwise "EF50mm" is
  // searched as "RF50mm".
  if (in.lens.size() <= 2) return Next::Fallback;
  // The adapted lens is searched under its RF name; the library's lens name
  // stays as it was read.
  const std::string rfName = "RF" + in.lens.substr(2);
  return take(lookupLensByNameSpacesStripped(rfName.c_str(), t.canonRF.rows, t.canonRF.count), g);
}

// The lens mount decides by itself; the body mount counts only together with a lens make beginning
// with "leica" in either case.
bool isLeicaS(const Lens& in) {
  if (in.maker != maker::Leica) return false;
  if (in.M.lens_mount == mount::LeicaS) return true;
  return QByteArray::fromStdString(in.lensMake).toLower().startsWith("leica") && in.M.camera_mount == mount::LeicaS;
}

// The order of the tests is the priority. A branch that applies returns its result, so a miss in
// its table leads to the fallback and not to the next branch. The Fuji and Hasselblad branches
// need an EXIF lens name; without one the later tests still run.
Next chooseTable(const lens_table_set_t& t, const Lens& in, Guess& g) {
  const unsigned cameraMount = in.M.camera_mount;
  const bool named = !in.lens.empty();
  if (cameraMount == mount::FujiGF && named)
    return take(lookupLensByShortName(in.lens.c_str(), t.fujiGF.rows, t.fujiGF.count), g);
  if (cameraMount == mount::FujiX && named)
    return take(lookupLensByShortName(in.lens.c_str(), t.fujiX.rows, t.fujiX.count), g);
  if (in.maker == maker::Hasselblad && named)
    return take(lookupLensByShortName(in.lens.c_str(), t.hasselblad.rows, t.hasselblad.count), g);
  if (isLeicaS(in)) return take(lookupLensByShortName(in.anyName().c_str(), t.leicaS.rows, t.leicaS.count), g);
  if (cameraMount == mount::LMount) return lMount(t, in, g);
  if (in.M.lens_mount == mount::CanonRF) return canonRF(t, in, g);
  if (in.M.lens_mount == mount::ContaxN)
    return take(lookupLensBySubName(in.makerNoteLens.c_str(), t.contaxN.rows, t.contaxN.count), g);
  return byLensId(t, in, g);
}

// Must run before the tables are searched, because the rules and the fallback read the shot's
// focal length, its f-number and the candidate set here. EXIF values are preferred to maker notes.
void prepare(const corvid_data_t& d, const Lens& in, Guess& g) {
  const corvid_makernotes_lens_t& M = in.M;
  g.focal = firstOver(0.5f, {d.exposure.focal_length, M.cur_focal}, 0);
  g.fNumber = firstOver(0.7f, {d.exposure.aperture, M.cur_ap}, 0);
  if (M.camera_mount == mount::DirectApertures) {
    // This mount's largest apertures are taken as they stand; it has no
    // largest-aperture candidate of its own.
    g.maxApMin = M.max_ap_min_focal;
    g.maxApMax = M.max_ap_max_focal;
    g.largestAperture = 0;
    return;
  }
  const corvid_lens_info_t& L = in.L;
  g.largestAperture = L.exif_max_ap;
  // The Nikon value steps in when the EXIF one is missing or about 1: an EXIF value of 1 with an
  // effective 2.8 gives 2.8.
  if (L.nikon.effective_max_ap > 0.7f && (L.exif_max_ap < 0.7f || near(L.exif_max_ap, 1, 0.01f)))
    g.largestAperture = L.nikon.effective_max_ap;
}

// A camera listed with a built-in lens takes its range and apertures from the row and needs
// neither the other tables nor the fallback. The name stays empty.
bool fixedLens(const lens_table_set_t& t, const Lens& in, Guess& g) {
  const fixed_lens_t* row = lookupFixedLens(qint32(in.maker), in.model.c_str(), t.fixedLens.rows, t.fixedLens.count);
  if (!row) return false;
  g.minFocal = row->minFocal;
  g.maxFocal = row->maxFocal;
  g.maxApMin = row->maxApMin;
  g.maxApMax = row->maxApMax;
  const float focal35 = in.L.focal_length_35mm != 0 ? float(in.L.focal_length_35mm)
                        : in.M.focal_length_in_35mm_format > 1 ? in.M.focal_length_in_35mm_format
                                                               : 0.f;
  // A missing focal length is worked back from the 35 mm equivalent: a row with 20 mm and an
  // equivalent of 100 has a factor of 5, so an equivalent of 50 gives 10 mm. Without usable row
  // values the factor is 1.
  if (focal35 > 1 && g.focal < 1) {
    const float crop = row->maxFocal35 > 1 && row->maxFocal > 1 ? row->maxFocal35 / row->maxFocal : 1.f;
    g.focal = focal35 / crop;
  }
  return true;
}

void identify(const lens_table_set_t& t, const Corvid& c, Guess& g) {
  const Lens in(c.imgdata);
  prepare(c.imgdata, in, g);
  if (fixedLens(t, in, g)) return;
  if (chooseTable(t, in, g) == Next::Fallback) fallback(in, g);
}

}  // namespace

void guess_lens_in(const lens_table_set_t& tables, const Corvid* corvid, float& focal, float& fNumber,
                   float& minFocal, float& maxFocal, float& maxApMin, float& maxApMax, float& extender,
                   char* name) {
  // A null corvid skips identification and hands out the defaults: zeros, an extender of 1 and an
  // empty name.
  Guess g;
  if (corvid) identify(tables, *corvid, g);
  focal = g.focal;
  fNumber = g.fNumber;
  minFocal = g.minFocal;
  maxFocal = g.maxFocal;
  maxApMin = g.maxApMin;
  maxApMax = g.maxApMax;
  extender = g.extender;
  // The cut at 127 leaves the last byte of the 128-byte buffer for the terminating zero.
  const size_t n = std::min<size_t>(g.name.size(), 127);
  memcpy(name, g.name.data(), n);
  name[n] = 0;
}

void guess_lens(const Corvid* corvid, float& focal, float& fNumber, float& minFocal, float& maxFocal,
                float& maxApMin, float& maxApMax, float& extender, char* name) {
  guess_lens_in(standardLensTables(), corvid, focal, fNumber, minFocal, maxFocal, maxApMin, maxApMax, extender,
                name);
}
