// The short lens tables whose rows a few lens IDs select directly.
#include "exif/lens_tables.h"

// clang-format off
const lens_t lmountLenses[] = {
  {0x4001, 0, 24, 105, 4, 4, "Lumix S 24-105mm F4 Macro OIS (S-R24105)"},
  {0x4002, 0, 70, 200, 4, 4, "Lumix S 70-200mm F4 OIS (S-R70200)"},
  {0x4003, 0, 50, 50, 1.4f, 1.4f, "Lumix S 50mm F1.4 (S-X50)"},
  {0x4006, 0, 24, 70, 2.8f, 2.8f, "Lumix S 24-70mm F2.8 (S-E2470)"},
  {0x4007, 0, 16, 35, 4, 4, "Lumix S 16-35mm F4 (S-R1635)"},
  {0x4008, 0, 70, 200, 2.8f, 2.8f, "Lumix S 70-200mm F2.8 OIS (S-E70200)"},
  {0x4010, 0, 35, 35, 1.8f, 1.8f, "Lumix S 35mm F1.8 (S-S35)"},
  {0x4011, 0, 18, 18, 1.8f, 1.8f, "LUMIX S 18mm F1.8 (S-S18)"},
  {0x400B, 0, 20, 60, 3.5f, 5.6f, "Lumix S 20-60mm F3.5-5.6 (S-R2060)"},
  {0x400C, 0, 85, 85, 1.8f, 1.8f, "Lumix S 85mm F1.8 (S-S85)"},
  {0x400D, 0, 70, 300, 4.5f, 5.6f, "Lumix S 70-300 F4.5-5.6 Macro OIS (S-R70300)"},
  {0x400F, 0, 24, 24, 1.8f, 1.8f, "Lumix S 24mm F1.8 (S-S24)"},
  {0x4012, 0, 14, 28, 4, 5.6f, "LUMIX S 14-28mm F4-5.6 (S-R1428)"},
};

// IDs and positions part at the gap after 0x3: ID 0x5 is at index 3 and 0x6 at index 4, so an ID
// less one is not a valid index for them. A row inserted in the middle shifts those below it. The
// declaration in lens_tables.h gives this const array external linkage; without the include it
// would be private to this file. A change in the number of rows, closing row included, must be
// matched by the bound of 6 where the array is declared with its size.
const lens_t ricohModuleLenses[] = {
  {0x1, 0, 50, 50, 2.5f, 2.5f, "GR Lens A12 50mm F2.5 Macro"},
  {0x2, 0, 24, 70, 2.5f, 4.4f, "Ricoh Lens S10 24-70mm F2.5-4.4 VC"},
  {0x3, 0, 28, 300, 3.5f, 5.6f, "Ricoh Lens P10 28-300mm F3.5-5.6 VC"},
  {0x5, 0, 28, 28, 2.5f, 2.5f, "GR Lens A12 28mm F2.5"},
  {0x6, 0, 24, 85, 3.5f, 5.5f, "Ricoh Lens A16 24-85mm F3.5-5.5"},
  {kLensIdNone, 0, 0, 0, 0, 0, "Unknown"},
};

// Several names end with a blank, as the maker writes them.
const lens_t samsungNXLenses[] = {
  {0x0, 0, 0, 0, 0, 0, "Built-in or Manual Lens "},
  {0x1, 0, 30, 30, 2, 2, "Samsung NX 30mm F2 Pancake "},
  {0x2, 0, 18, 55, 3.5f, 5.6f, "Samsung NX 18-55mm F3.5-5.6 OIS "},
  {0x3, 0, 50, 200, 4, 5.6f, "Samsung NX 50-200mm F4-5.6 ED OIS "},
  {0x4, 0, 20, 50, 3.5f, 5.6f, "Samsung NX 20-50mm F3.5-5.6 ED "},
  {0x5, 0, 20, 20, 2.8f, 2.8f, "Samsung NX 20mm F2.8 Pancake "},
  {0x6, 0, 18, 200, 3.5f, 6.3f, "Samsung NX 18-200mm F3.5-6.3 ED OIS "},
  {0x7, 0, 60, 60, 2.8f, 2.8f, "Samsung NX 60mm F2.8 Macro ED OIS SSA "},
  {0x8, 0, 16, 16, 2.4f, 2.4f, "Samsung NX 16mm F2.4 Pancake "},
  {0x9, 0, 85, 85, 1.4f, 1.4f, "Samsung NX 85mm F1.4 ED SSA "},
  {0xA, 0, 45, 45, 1.8f, 1.8f, "Samsung NX 45mm F1.8 "},
  {0xB, 0, 45, 45, 1.8f, 1.8f, "Samsung NX 45mm F1.8 2D/3D "},
  {0xC, 0, 12, 24, 4, 5.6f, "Samsung NX 12-24mm F4-5.6 ED "},
  {0xD, 0, 16, 50, 2, 2.8f, "Samsung NX 16-50mm F2-2.8 S ED OIS "},
  {0xE, 0, 10, 10, 3.5f, 3.5f, "Samsung NX 10mm F3.5 Fisheye "},
  {0xF, 0, 16, 50, 3.5f, 5.6f, "Samsung NX 16-50mm F3.5-5.6 PZ ED OIS "},
  {0x14, 0, 50, 150, 2.8f, 2.8f, "Samsung NX 50-150mm F2.8 S ED OIS"},
  {0x15, 0, 300, 300, 2.8f, 2.8f, "Samsung NX S 300mm f/2.8 ED OIS"},
  {kLensIdNone, 0, 0, 0, 0, 0, "Unknown"},
};

// This table uses lensf_t because its focal lengths have fractions: lens_t would cut 8.5 to 8 and
// the range 3.8-5.9 to 3-5. The number that begins a lens name equals the low byte of its ID, as
// in 0x1603 for "03", but the rows follow the IDs, so 03 to 05 come after 08. The manual lens and
// the K-mount adapter have zero ranges, as they fix no focal length. The maker code is 0 in every
// row and tells nothing apart.
const lensf_t pentaxQLenses[] = {
  {0x1500, 0, 0, 0, 0, 0, 0, "Pentax Q Manual Lens"},
  {0x1501, 0, 8.5f, 8.5f, 1.9f, 1.9f, 0, "01 Standard Prime 8.5mm F1.9"},
  {0x1502, 0, 5, 15, 2.8f, 4.5f, 0, "02 Standard Zoom 5-15mm F2.8-4.5"},
  {0x1506, 0, 15, 45, 2.8f, 2.8f, 0, "06 Telephoto Zoom 15-45mm F2.8"},
  {0x1507, 0, 11.5f, 11.5f, 9, 9, 0, "07 Mount Shield 11.5mm F9"},
  {0x1508, 0, 3.8f, 5.9f, 3.7f, 4, 0, "08 Wide Zoom 3.8-5.9mm F3.7-4"},
  {0x15E9, 0, 0, 0, 0, 0, 0, "Q to K-mount lens adapter"},
  {0x1603, 0, 3.2f, 3.2f, 5.6f, 5.6f, 0, "03 Fish-eye 3.2mm F5.6"},
  {0x1604, 0, 6.3f, 6.3f, 7.1f, 7.1f, 0, "04 Toy Lens Wide 6.3mm F7.1"},
  {0x1605, 0, 18, 18, 8, 8, 0, "05 Toy Lens Telephoto 18mm F8"},
  {kLensIdNone, 0, 0, 0, 0, 0, 0, "Unknown"},
};
// clang-format on
