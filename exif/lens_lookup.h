#pragma once
// Searches of the lens tables. Each returns the row found, or null. Prefix
// and substring searches over short names take the first row in table order;
// searches by full name run from the last row back; ID scans take the first
// row with the ID, and rows sharing an ID are told apart by their variant
// numbers and ranges.
#include <QtGlobal>

#include "exif/lens_tables.h"

const fixed_lens_t* lookupFixedLens(qint32 maker, const char* model, const fixed_lens_t* table, int count);
// The first row whose short name begins the text, case ignored.
const name2lens_t* lookupLensByShortName(const char* text, const name2lens_t* table, int count);
// The first row whose short name occurs in the text.
const name2lens_t* lookupLensBySubName(const char* text, const name2lens_t* table, int count);
// From the last row back: the first row whose name occurs in the text.
const lens_t* lookupLensByName(const char* text, const lens_t* table, int count);
// From the last row back: the first row whose name without blanks contains
// the text without blanks.
const lens_t* lookupLensByNameSpacesStripped(const char* text, const lens_t* table, int count);
const lens_t* lookup_lens_tUniqueID(quint64 id, const lens_t* table, int count);
const lensf_t* lookup_lensf_tUniqueID(quint64 id, const lensf_t* table, int count);
// Rows of variant 0 match the ID without its low eight bits, others the
// whole ID.
const lens_t* lookup_lens_tLeicaM(quint64 id, const lens_t* table, int count);
// Among the first count - 1 rows: the ID with a shortest focal length
// within 1 mm.
const lens_t* lookupLens_ID_MinFocal(quint64 id, const lens_t* table, int count, float minFocal);
// Among the first count - 1 rows with the ID: one not sharing it, or one
// whose range holds the focal length.
const lens_t* lookup_lens_tPentax(quint64 id, const lens_t* table, int count, float focal);

// A Canon lens by ID and reported range, trying the extender factors 1,
// 1.4, 2, 2.8 and 4 (times the factor some IDs have built in). extender
// receives the factor that matched, 1 when none did.
struct CanonLensQuery {
  quint64 id = 0;
  float minFocal = 0, maxFocal = 0;
  float aperture = 0;
  bool sigmaOnly = false;  // only rows of lens-maker code 33
};
const lensm_t* lookup_lensm_tCanon(const CanonLensQuery& query, const lensm_t* table, int count, float& extender);

// A Sony E or Minolta/Sony A lens by ID, ranges and the first word of the
// lens name.
struct SonyLensQuery {
  quint64 id = 0;
  int minFocal = 0, maxFocal = 0;  // maker-note range, whole mm
  float maxApMin = 0, maxApMax = 0;
  float focal = 0;
  float apertureHint = 0;
  int cameraFormat = 0, lensFormat = 0;
  const char* lensName = "";
};
const lens_t* lookup_lens_tSonyMinolta(const SonyLensQuery& query, const lens_t* table, int count);

// A lens made for a smaller sensor, named on a full-frame body (either
// format code 2).
bool rejectAPSC_Lens_on_FF(int cameraFormat, int lensFormat, const char* name);
// Removes every blank from a text in place.
void removeSpaces(char* text);
