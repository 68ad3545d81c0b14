#pragma once
// The constant lens tables that lens identification searches: cameras with
// a built-in lens, and one table per lens family, keyed by the lens ID a
// maker writes into its maker notes or by a short name found in the lens
// name. Order inside a table decides ties (see lens_lookup.h).
#include <QtGlobal>

// Focal lengths in millimetres, apertures as f-numbers; 0 means no value.
struct lens_t {
  quint64 id;
  quint16 variant;  // 0 for the first lens with an ID, 1, 2 ... for further lenses sharing it
  quint16 minFocal, maxFocal;
  float maxApMin, maxApMax;  // largest aperture at the short and at the long end
  const char* name;
};

struct lensm_t {
  quint64 id;
  quint16 variant;
  quint16 minFocal, maxFocal;
  float maxApMin, maxApMax;
  qint32 maker;  // lens-maker code; 33 marks Sigma lenses
  const char* name;
};

struct lensf_t {
  quint64 id;
  quint16 variant;
  float minFocal, maxFocal;
  float maxApMin, maxApMax;
  qint32 maker;
  const char* name;
};

struct name2lens_t {
  const char* shortName;  // the search key
  float minFocal, maxFocal, maxApMin, maxApMax;
  const char* name;
};

// A built-in lens shared by the listed normalised models of one maker.
struct fixed_lens_t {
  qint32 maker;
  qint32 variant;
  float minFocal35, maxFocal35;  // 35-mm equivalent
  float minFocal, maxFocal;      // real
  float maxApMin, maxApMax;
  const char* models[32];        // ended by an empty slot when shorter
};

// The ID of a closing row and of a lens the library could not name.
constexpr quint64 kLensIdNone = ~quint64(0);
constexpr quint16 kSonyClosingVariant = 65520;
constexpr quint16 kCanonSigmaMaker = 33;

template <typename Row>
struct lens_rows {
  const Row* rows;
  int count;
};

// Every table lens identification searches.
struct lens_table_set_t {
  lens_rows<fixed_lens_t> fixedLens;
  lens_rows<name2lens_t> fujiGF, fujiX, hasselblad, leicaS, contaxN, leicaSLTL;
  lens_rows<lens_t> canonRF;
  lens_rows<lensm_t> canon;
  lens_rows<lens_t> leicaM, nikonF, sigma, sonyE, minoltaA, fourThirds, pentax;
  lens_rows<lensf_t> pentaxQ;
  lens_rows<lens_t> lmount, ricohModule, samsungNX;
};

// The program's tables.
const lens_table_set_t& standardLensTables();

extern const fixed_lens_t fixedLensTable[];
extern const name2lens_t fujiGFLenses[], fujiXLenses[], hasselbladLenses[], leicaSLenses[], contaxNLenses[],
    leicaSLTLLenses[];
extern const lens_t canonRFLenses[], leicaMLenses[], nikonFLenses[], sigmaLenses[], sonyELenses[],
    minoltaALenses[], fourThirdsLenses[], pentaxLenses[], lmountLenses[], ricohModuleLenses[],
    samsungNXLenses[];
extern const lensm_t canonLenses[];
extern const lensf_t pentaxQLenses[];
// The row counts of the generated tables, closing rows included.
extern const int canonRFLensesCount, canonLensesCount, leicaMLensesCount, nikonFLensesCount, sigmaLensesCount,
    sonyELensesCount, minoltaALensesCount, fourThirdsLensesCount, pentaxLensesCount;
