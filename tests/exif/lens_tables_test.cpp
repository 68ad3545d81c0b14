// The generated lens tables as lens identification reads them: makers' lens
// IDs, with the ranges a body reports, give the lens names, lenses sharing an
// ID ("A or B") are told apart, and the rows of the program's own
// description win over the source's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "exif/guess_lens.h"
#include "exif/lens_tables.h"
#include "rawlib/corvid.h"
#include "tests/support/rawlib/outcome_reference.h"

namespace {

struct LensCase {
  const char* expected;
  corvid_maker maker;
  unsigned cameraMount, lensMount;
  unsigned long long id;
  float minFocal, maxFocal;  // the maker-note range; also the shot's focal length when a prime
  float aperture;            // largest aperture at both ends
  const char* makerNoteLens;
};

std::string identify(const LensCase& k) {
  auto c = std::make_unique<Corvid>(0);
  c->imgdata.identity.maker_index = unsigned(k.maker);
  corvid_makernotes_lens_t& m = c->imgdata.lens.makernotes;
  m.camera_mount = k.cameraMount;
  m.lens_mount = k.lensMount;
  m.lens_id = k.id;
  m.min_focal = k.minFocal;
  m.max_focal = k.maxFocal;
  m.max_ap = m.max_ap_min_focal = m.max_ap_max_focal = k.aperture;
  strcpy(m.lens, k.makerNoteLens);
  c->imgdata.exposure.focal_length = k.minFocal;
  c->imgdata.exposure.aperture = 8;
  c->imgdata.lens.exif_max_ap = k.aperture;
  float focal, fNumber, minFocal, maxFocal, apMin, apMax, extender;
  char name[128];
  guess_lens(c.get(), focal, fNumber, minFocal, maxFocal, apMin, apMax, extender, name);
  return name;
}

TEST(LensTables, MakersLensIdsNameTheLens) {
  using M = corvid_maker;
  const LensCase cases[] = {
      // Canon EF family: "A or Tamron Lens" is A, the Tamron a variant told
      // apart by its range; "A or EF 24-105mm ..." gives a second lens.
      {"Canon EF 100mm f/2.8L Macro IS USM", M::Canon, 5, 5, 0xFE, 100, 100, 2.8f, ""},
      {"Tamron SP 90mm f/2.8 Di VC USD 1:1 Macro (F017)", M::Canon, 5, 5, 0xFE, 90, 90, 2.8f, ""},
      {"Canon EF 24-105mm f/4L IS USM", M::Canon, 5, 5, 0x1ED, 24, 105, 4, ""},
      {"Canon EF-M 15-45mm f/3.5-6.3 IS STM", M::Canon, 3, 3, 0x1039, 15, 45, 3.5f, ""},
      {"Canon RF 70-200mm F2.8L IS USM", M::Canon, 6, 6, 0x10A, 70, 200, 2.8f, ""},
      // Nikon F: the composite ID of eight bytes; the kept row names its lens
      // as the program's description does.
      {"AF-S DX Zoom-Nikkor 18-70mm f/3.5-4.5G IF-ED", M::Nikon, 27, 27, 0x7F402D5C2C348406, 18, 70, 3.5f,
       ""},
      {"Tokina AT-X 270 AF PRO II (AF 28-70mm f/2.6-2.8)", M::Nikon, 27, 27, 0x25483C5C24241B02, 28, 70, 2.6f,
       ""},
      {"Tamron SP AF 11-18mm f/4.5-5.6 Di II LD ASL (IF) (A13)", M::Nikon, 27, 27, 0x361C2D343C0006, 11, 18,
       4.5f, ""},
      // Sony E: "Sony E 50mm F1.8 OSS or Samyang AF 14mm F2.8".
      {"Sony E 50mm F1.8 OSS", M::Sony, 40, 40, 0x8016, 50, 50, 1.8f, ""},
      {"Samyang AF 14mm F2.8", M::Sony, 40, 40, 0x8016, 14, 14, 2.8f, ""},
      {"Samyang AF 135mm F1.8", M::Sony, 40, 40, 0xC93E, 135, 135, 1.8f, ""},
      // Minolta and Sony A: "Minolta/Sony AF 100mm F2.8 Macro (D) or Tamron Lens".
      {"Sony DT 55-200mm F4-5.6 SAM (SAL55200-2)", M::Sony, 25, 25, 0x38, 55, 200, 4, ""},
      {"Minolta/Sony AF 100mm F2.8 Macro (D)", M::Sony, 25, 25, 0x1C, 100, 100, 2.8f, ""},
      {"Tamron SP AF 180mm F3.5 Di LD [IF] Macro", M::Sony, 25, 25, 0x1C, 180, 180, 3.5f, ""},
      // Pentax: series * 256 + number; lenses sharing 3 255 by focal length.
      {"smc PENTAX-FA 43mm F1.9 Limited", M::Pentax, 32, 32, 0x403, 43, 43, 1.9f, ""},
      {"Sigma 18-125mm F3.8-5.6 DC HSM", M::Pentax, 32, 32, 0x803, 18, 125, 3.8f, ""},
      {"Sigma AF Tele 400mm F5.6 Multi-coated", M::Pentax, 32, 32, 0x3FF, 400, 400, 5.6f, ""},
      // Sigma: by ID and shortest focal length, on an adapter or an L-mount body.
      {"Sigma 17-70mm F2.8-4.5 DC Macro", M::Sony, 40, 39, 0x131, 17, 70, 2.8f, ""},
      {"Sigma 120-300mm F2.8 APO EX IF HSM", M::Sony, 40, 39, 0x131, 120, 300, 2.8f, ""},
      {"Sigma 24-70mm F2.8 DG DN | A", M::Sigma, 22, 22, 0x6011, 24, 70, 2.8f, ""},
      // Four Thirds: three bytes.
      {"Olympus M.Zuiko Digital ED 14-150mm F4.0-5.6 [II]", M::Olympus, 10, 10, 0x310, 14, 150, 4, ""},
      {"Leica D Summilux 25mm F1.4 Asph.", M::Panasonic, 9, 9, 0x20200, 25, 25, 1.4f, ""},
      {"Lumix G 42.5mm F1.7 ASPH. Power OIS (H-HS043)", M::Panasonic, 10, 10, 0x22510, 42.5f, 42.5f, 1.7f,
       ""},
      // Leica M: a coded lens by its whole ID, else without the frame bits;
      // ID 2 by the name the maker writes.
      {"Summilux-M 1:1.4/35", M::Leica, 17, 17, 0x600, 35, 35, 1.4f, ""},
      {"Summicron-M 1:2/35 (IV)", M::Leica, 17, 17, 0x601, 35, 35, 2, ""},
      {"Summilux-M 1:1.4/50 ASPH.", M::Leica, 17, 17, 0x2003, 50, 50, 1.4f, ""},
      {"Summicron-M 1:2/28 ASPH.", M::Leica, 17, 17, 2, 28, 28, 2, "Summicron-M 1:2/28 ASPH."},
  };
  for (const LensCase& k : cases) {
    SCOPED_TRACE(k.expected);
    EXPECT_EQ(identify(k), k.expected);
  }
}

TEST(LensTables, IdsOutsideTheTablesAreNotNamed) {
  using M = corvid_maker;
  const LensCase cases[] = {
      {"", M::Sony, 25, 25, 0xBF, 18, 200, 3.5f, ""},  // no A-mount lens has this type
      {"", M::Leica, 17, 17, 0x3B00, 35, 35, 2, ""},   // a lens number past the list
      {"", M::Canon, 5, 5, 0xFE, 60, 60, 2.8f, ""},    // the ID, but no lens of this range at any extender
      {"", M::Nikon, 27, 27, 0x7F402D5C2C348407, 18, 70, 3.5f, ""},  // one byte off
  };
  for (const LensCase& k : cases) {
    SCOPED_TRACE(k.id);
    EXPECT_EQ(identify(k), k.expected);
  }
}

namespace lens_table_digests {

using kmo::test::OutcomeDigest;

void addText(OutcomeDigest& d, const char* s) {
  const char none = 0;
  if (s) d.add(s, std::strlen(s) + 1);
  else d.of(none);
}
void addRow(OutcomeDigest& d, const lens_t& r) {
  d.of(r.id), d.of(r.variant), d.of(r.minFocal), d.of(r.maxFocal), d.of(r.maxApMin), d.of(r.maxApMax);
  addText(d, r.name);
}
void addRow(OutcomeDigest& d, const lensm_t& r) {
  d.of(r.id), d.of(r.variant), d.of(r.minFocal), d.of(r.maxFocal), d.of(r.maxApMin), d.of(r.maxApMax);
  d.of(r.maker);
  addText(d, r.name);
}
void addRow(OutcomeDigest& d, const lensf_t& r) {
  d.of(r.id), d.of(r.variant), d.of(r.minFocal), d.of(r.maxFocal), d.of(r.maxApMin), d.of(r.maxApMax);
  d.of(r.maker);
  addText(d, r.name);
}
void addRow(OutcomeDigest& d, const name2lens_t& r) {
  addText(d, r.shortName);
  d.of(r.minFocal), d.of(r.maxFocal), d.of(r.maxApMin), d.of(r.maxApMax);
  addText(d, r.name);
}
void addRow(OutcomeDigest& d, const fixed_lens_t& r) {
  d.of(r.maker), d.of(r.variant), d.of(r.minFocal35), d.of(r.maxFocal35), d.of(r.minFocal), d.of(r.maxFocal);
  d.of(r.maxApMin), d.of(r.maxApMax);
  for (const char* m : r.models) {
    if (!m || !*m) break;
    addText(d, m);
  }
}

// Every row's every field, in blocks of 32 rows so that a moved value
// names the rows it lies in.
template <typename Row>
void addTable(std::map<std::string, std::string>& out, const char* name, lens_rows<Row> table) {
  out[std::string(name) + "/rows"] = std::to_string(table.count);
  for (int first = 0; first < table.count; first += 32) {
    OutcomeDigest d;
    for (int i = first; i < std::min(table.count, first + 32); ++i) addRow(d, table.rows[i]);
    char key[96];
    std::snprintf(key, sizeof key, "%s/%04d", name, first);
    out[key] = d.hex();
  }
}

std::string referencePath() { return std::string(KMO_SOURCE_DIR) + "/tests/exif/data/lens_table_digests.txt"; }

// The lens tables against their committed digests, a block of rows at a
// time: a value changed in any row (an ID, a range, an aperture, a maker
// code, a name) shows. Rewritten on purpose with KMO_WRITE_LENS_TABLES
// naming the file.
TEST(LensTables, EveryRowHoldsTheValuesOfTheReference) {
  const lens_table_set_t& t = standardLensTables();
  std::map<std::string, std::string> now;
  addTable(now, "fixedLens", t.fixedLens);
  addTable(now, "fujiGF", t.fujiGF);
  addTable(now, "fujiX", t.fujiX);
  addTable(now, "hasselblad", t.hasselblad);
  addTable(now, "leicaS", t.leicaS);
  addTable(now, "contaxN", t.contaxN);
  addTable(now, "leicaSLTL", t.leicaSLTL);
  addTable(now, "canonRF", t.canonRF);
  addTable(now, "canon", t.canon);
  addTable(now, "leicaM", t.leicaM);
  addTable(now, "nikonF", t.nikonF);
  addTable(now, "sigma", t.sigma);
  addTable(now, "sonyE", t.sonyE);
  addTable(now, "minoltaA", t.minoltaA);
  addTable(now, "fourThirds", t.fourThirds);
  addTable(now, "pentax", t.pentax);
  addTable(now, "pentaxQ", t.pentaxQ);
  addTable(now, "lmount", t.lmount);
  addTable(now, "ricohModule", t.ricohModule);
  addTable(now, "samsungNX", t.samsungNX);
  if (kmo::test::writeOrCompareOutcomes(now, referencePath(), "KMO_WRITE_LENS_TABLES"))
    GTEST_SKIP() << "reference written";
}

}  // namespace lens_table_digests

}  // namespace
