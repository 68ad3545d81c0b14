// The lens tables keyed by the makers' lens IDs, and the cameras with a
// built-in lens. Each ID table ends with its closing row.
#include <iterator>

#include "exif/lens_tables.h"

// clang-format off
const fixed_lens_t fixedLensTable[] = {
  {3, 0, 50, 50, 8, 8, 2.8f, 2.8f, {"QuickTake 100", "QuickTake 150"}},
  {8, 47, 28, 200, 7.2f, 50.8f, 2.4f, 3.5f, {"PowerShot Pro1"}},
  {9, 5, 24, 300, 4.24f, 53, 3, 5.9f,
   {"EX-FC300S", "EX-ZR1000", "EX-ZR1100", "EX-ZR1200", "EX-ZR1300", "EX-ZR1500", "EX-ZR100"}},
  {63, 13, 18, 50, 6.9f, 17.6f, 1.8f, 4, {"ZV-1M2"}},
  {71, 0, 32, 32, 32, 32, 2, 2, {"ZX1"}},
};

// ID 0x0 has a row of its own, so a zero ID yields "n/a" and not the closing "Unknown". Both rows
// carry zero ranges, which stand for no value.
const lens_t canonRFLenses[] = {
  {0x0, 0, 0, 0, 0, 0, "n/a"},
  {0x101, 0, 50, 50, 1.2f, 1.2f, "Canon RF 50mm F1.2L USM"},
  {0x102, 0, 24, 105, 4, 4, "Canon RF 24-105mm F4L IS USM"},
  {0x13B, 0, 10, 18, 4.5f, 6.3f, "Canon RF-S 10-18mm F4.5-6.3 IS STM"},
  {kLensIdNone, 0, 0, 0, 0, 0, "Unknown"},
};

// Rows sharing an ID differ in variant, range and maker code. ID 2 is a Canon 28mm as variant 0
// and a Sigma 24mm as variant 1, and a query limited to code 33 can match just the second. A
// variant number is not a position: the 0x2F rows start at 2. The 0xEEFE row already includes its
// extender: 1200 mm at f/8 doubled gives 2400 mm at f/16.
const lensm_t canonLenses[] = {
  {1, 0, 50, 50, 1.8f, 1.8f, 6, "Canon EF 50mm f/1.8"},
  {2, 0, 28, 28, 2.8f, 2.8f, 6, "Canon EF 28mm f/2.8"},
  {2, 1, 24, 24, 2.8f, 2.8f, kCanonSigmaMaker, "Sigma 24mm f/2.8 Super Wide II"},
  {0x2F, 2, 35, 35, 2, 2, 43, "Milvus 2/35 ZE"},
  {0x2F, 3, 50, 50, 2, 2, 43, "Milvus 2/50M ZE"},
  {0x2F, 4, 135, 135, 2, 2, 43, "Milvus 2/135 ZE"},
  {0xEEFE, 56, 2400, 2400, 16, 16, 6, "Canon RF 1200mm F8L IS USM +RF2x"},
  {kLensIdNone, 0, 0, 0, 0, 0, 0, "Unknown"},
};

// The first rows name a lens by its whole ID; the others without its low
// eight bits.
const lens_t leicaMLenses[] = {
  {0x600, 1, 35, 35, 1.4f, 1.4f, "Summilux-M 1:1.4/35"},
  {0x1001, 1, 16, 16, 4, 4, "Tri-Elmar-M 1:4/16-18-21 ASPH. @16mm"},
  {0x1002, 1, 18, 18, 4, 4, "Tri-Elmar-M 1:4/16-18-21 ASPH. @18mm"},
  {0x3A00, 0, 75, 75, 1.25f, 1.25f, "Noctilux-M 1:1.25/75 ASPH."},
  {0x40000000, 0, 0, 0, 0, 0, "Unknown"},
  {kLensIdNone, 0, 0, 0, 0, 0, "Unknown"},
};

// IDs of eight bytes made of the lens data the body reports.
const lens_t nikonFLenses[] = {
  {0x1, 0, 0, 0, 0, 0, "Non-chipped lens"},
  {0x361C2D343C0006, 0, 11, 18, 4.5f, 5.6f, "Tamron SP AF 11-18mm f/4.5-5.6 Di II LD ASL (IF) (A13)"},
  {0xFF402D802C404B06, 0, 18, 200, 3.5f, 6.3f, "Sigma 18-200mm F3.5-6.3 DC"},
  {kLensIdNone, 0, 0, 0, 0, 0, "Unknown"},
};

// Three lenses share ID 0x10, so an ID scan alone ends at the 50mm row. With a shortest focal
// length of 70 mm, lookupLens_ID_MinFocal can tell the second row apart, since 50 and 105 lie more
// than 1 mm away.
const lens_t sigmaLenses[] = {
  {0x10, 0, 50, 50, 2.8f, 2.8f, "Sigma 50mm F2.8 EX DG MACRO"},
  {0x10, 1, 70, 70, 2.8f, 2.8f, "Sigma 70mm F2.8 EX DG MACRO"},
  {0x10, 2, 105, 105, 2.8f, 2.8f, "Sigma 105mm F2.8 EX DG MACRO"},
  {0xA100, 0, 24, 70, 2.8f, 2.8f, "Sigma 24-70mm F2.8 DG MACRO"},
  {kLensIdNone, 0, 0, 0, 0, 0, "Unknown"},
};

// Adapters have zero ranges because they have no focal length or aperture of their own. ID 0x8015
// stands for both a 24mm F1.8 and a 50mm F1.4, so the reported range has to decide. The closing
// row carries kSonyClosingVariant, where the closing rows of the other makers' tables here have
// variant 0.
const lens_t sonyELenses[] = {
  {0x0, 0, 0, 0, 0, 0, "Unknown E-mount lens or other lens"},
  {0x1, 0, 0, 0, 0, 0, "Sony LA-EA1 Adapter"},
  {0x2, 0, 0, 0, 0, 0, "Sony LA-EA2 Adapter"},
  {0x3, 0, 0, 0, 0, 0, "Sony LA-EA3 Adapter"},
  {0x4, 0, 0, 0, 0, 0, "Sony LA-EA4 Adapter"},
  {0x5, 0, 0, 0, 0, 0, "Sony LA-EA5 Adapter"},
  {0x2C, 0, 0, 0, 0, 0, "Metabones Adapter"},
  {0x4E, 0, 0, 0, 0, 0, "Metabones Adapter"},
  {0xB8, 0, 0, 0, 0, 0, "Metabones Adapter"},
  {0xEA, 0, 0, 0, 0, 0, "Metabones Adapter"},
  {0xEF, 0, 0, 0, 0, 0, "Metabones Adapter"},
  {0x8015, 0, 24, 24, 1.8f, 1.8f, "Sony Sonnar T* E 24mm F1.8 ZA"},
  {0x8015, 1, 50, 50, 1.4f, 1.4f, "Samyang AF 50mm F1.4 FE"},
  {0xC93E, 0, 135, 135, 1.8f, 1.8f, "Samyang AF 135mm F1.8"},
  {kLensIdNone, kSonyClosingVariant, 0, 0, 0, 0, "Unknown"},
};

// ID 0x0 is a real lens here, not a mark for a missing one. 0xFFFF is also a valid ID and differs
// from the closing row, whose ID has all 64 bits set.
const lens_t minoltaALenses[] = {
  {0x0, 0, 28, 85, 3.5f, 4.5f, "Minolta AF 28-85mm F3.5-4.5 New"},
  {0x1, 0, 80, 200, 2.8f, 2.8f, "Minolta AF 80-200mm F2.8 HS-APO G"},
  // Lenses without electronics.
  {0xFFFF, 103, 58, 58, 2, 2, "Helios 44-2 58mm F2.0"},
  {kLensIdNone, kSonyClosingVariant, 0, 0, 0, 0, "Unknown"},
};

// Focal lengths are whole numbers in lens_t, so the 42.5mm lens is stored as 42 and just its name
// keeps the fraction. A comparison with a reported 42.5 needs a tolerance of at least 0.5 mm.
const lens_t fourThirdsLenses[] = {
  {0x0, 0, 0, 0, 0, 0, "None or Unknown"},
  {0x100, 0, 50, 50, 2, 2, "Zuiko Digital ED 50mm F2.0 Macro"},
  {0x22510, 0, 42, 42, 1.7f, 1.7f, "Lumix G 42.5mm F1.7 ASPH. Power OIS (H-HS043)"},
  {0x240110, 0, 50, 50, 2.8f, 2.8f, "Venus Optics Laowa 50mm F2.8 2x Macro"},
  {kLensIdNone, 0, 0, 0, 0, 0, "Unknown"},
};

// The closing row must stay last: lookup_lens_tPentax searches the first count - 1 rows, so a lens
// added after it would take its place outside the search.
const lens_t pentaxLenses[] = {
  {0x0, 0, 0, 0, 0, 0, "M-42 or No Lens"},
  {0x100, 0, 0, 0, 0, 0, "K or M Lens"},
  {0x3FF, 7, 55, 200, 4, 5.6f, "Sigma 55-200mm F4-5.6 DC"},
  {0x403, 0, 43, 43, 1.9f, 1.9f, "smc PENTAX-FA 43mm F1.9 Limited"},
  {0x3603, 0, 43, 43, 1.9f, 1.9f, "HD PENTAX-FA 43mm F1.9 Limited"},
  {0x3618, 0, 77, 77, 1.8f, 1.8f, "HD PENTAX-FA 77mm F1.8 Limited"},
  {kLensIdNone, 0, 0, 0, 0, 0, "Unknown"},
};
// clang-format on

extern const name2lens_t fujiGFLenses[18], fujiXLenses[5], hasselbladLenses[27], leicaSLenses[16],
    contaxNLenses[10], leicaSLTLLenses[22];
// The header declares these arrays without a size, and rowsOf needs one, so the bounds are
// repeated here. They must equal the row counts in lens_tables_mapped.cpp, which the compiler
// cannot compare across files: 13 L-mount lenses without a closing row, 6 and 19 rows with one.
extern const lens_t lmountLenses[13], ricohModuleLenses[6], samsungNXLenses[19];
// Ten rows and the closing row.
extern const lensf_t pentaxQLenses[11];

namespace {
// Takes the array by reference so that N is deduced from its type. A pointer or an array of
// undeclared size does not match, which stops a table from entering the set without its length.
template <typename Row, size_t N>
constexpr lens_rows<Row> rowsOf(const Row (&table)[N]) {
  return {table, int(N)};
}
}  // namespace

const lens_table_set_t& standardLensTables() {
  // The entries fill lens_table_set_t by position, so their order must follow its members.
  // Swapping two tables of the same row type, such as sonyELenses and minoltaALenses, would still
  // compile and send searches to the wrong table.
  static const lens_table_set_t tables = {
      rowsOf(fixedLensTable),   rowsOf(fujiGFLenses),   rowsOf(fujiXLenses),       rowsOf(hasselbladLenses),
      rowsOf(leicaSLenses),     rowsOf(contaxNLenses),  rowsOf(leicaSLTLLenses),   rowsOf(canonRFLenses),
      rowsOf(canonLenses),      rowsOf(leicaMLenses),   rowsOf(nikonFLenses),      rowsOf(sigmaLenses),
      rowsOf(sonyELenses),      rowsOf(minoltaALenses), rowsOf(fourThirdsLenses),  rowsOf(pentaxLenses),
      rowsOf(pentaxQLenses),    rowsOf(lmountLenses),   rowsOf(ricohModuleLenses), rowsOf(samsungNXLenses),
  };
  // The set is built on the first call and lives until the program ends. It holds pointers and
  // counts, not copies of the rows.
  return tables;
}
