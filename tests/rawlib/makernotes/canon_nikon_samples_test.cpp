// Canon and Nikon maker notes of real camera files against reference values
// recorded from an independent metadata reader (numeric output).
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/support/rawlib/makernote_samples.h"
#include "tests/support/samples.h"

namespace {

using kmo::test::NoteHolder;
using kmo::test::runSampleNote;

// Absence needs a marker that no reference value uses: a data version can be negative, such as the
// -3 of canon/sample.cr2, so a small negative number would be ambiguous.
constexpr int kNone = INT_MIN;

// One sample and the values expected of it. Absent values are not all treated alike: an absent
// white balance or black level is not compared, while an absent data version or white level has to
// be found unset.
struct CanonRef {
  const char* path;
  NoteHolder holder;
  unsigned long long model_id;
  unsigned long long lens_type;
  float min_focal, max_focal;
  std::vector<int> wb_rggb;          // WB_RGGBLevelsAsShot; empty when absent
  int color_data_version;            // ColorDataVersion (signed); kNone when absent
  std::vector<int> black_rggb;       // PerChannelBlackLevel; empty when absent
  int normal_white, specular_white;  // kNone when absent
};

TEST(CanonSamples, NoteValuesMatchTheReference) {
  KMO_NEED_SAMPLES();
  const std::vector<CanonRef> refs = {
      {"canon/CanonRaw.cr2",
       NoteHolder::Tiff,
       2147484041ULL,
       65535,
       18,
       55,
       {2002, 1185, 1187, 2364},
       kNone,
       {},
       kNone,
       kNone},
      {"canon/sample.cr2",
       NoteHolder::Tiff,
       41025536ULL,
       65535,
       6,
       22.5f,
       {1515, 882, 882, 1840},
       -3,
       {128, 128, 128, 128},
       kNone,
       kNone},
      {"canon/CR2.exif",
       NoteHolder::Tiff,
       2147484181ULL,
       241,
       50,
       50,
       {1898, 1030, 1030, 2400},
       4,
       {1023, 1024, 1023, 1024},
       16383,
       16383},
      {"tiff/sample_canon_dpp_16bit.tiff",
       NoteHolder::Tiff,
       2147484214ULL,
       65535,
       17,
       55,
       {2668, 1024, 1024, 1378},
       1,
       {256, 255, 256, 256},
       kNone,
       kNone},
      {"jpeg/flower.jpg",
       NoteHolder::Jpeg,
       17891328ULL,
       65535,
       7.09375f,
       21.3125f,
       {},
       kNone,
       {},
       kNone,
       kNone},
      // A Canon note kept in DNG private data (the DNG's own neutral then
      // stands for the white balance; the Auto preset is checked below).
      {"dng/DNG.dng", NoteHolder::Tiff, 2147484041ULL, 65535, 18, 55, {}, kNone, {}, kNone, kNone},
      // CR3 notes; their colour data comes with the timed-metadata records.
      {"canon/CanonRaw.cr3", NoteHolder::Cr3, 1042, 4153, 15, 45, {}, kNone, {}, kNone, kNone},
      {"canon/Canon-R6-pruned.CR3",
       NoteHolder::Cr3,
       2147484755ULL,
       61182,
       70,
       200,
       {},
       kNone,
       {},
       kNone,
       kNone},
      {"canon/canon-r6.cr3", NoteHolder::Cr3, 2147484755ULL, 254, 100, 100, {}, kNone, {}, kNone, kNone},
  };
  for (const CanonRef& r : refs) {
    auto run = runSampleNote(r.path, r.holder);
    // Stops the whole test at the first sample whose note is not found, because the comparisons
    // below would then only look at unset fields.
    ASSERT_TRUE(run->found) << r.path;
    // Running out of data is accepted as well as success; the comparisons below still have to hold
    // for what was read up to then.
    EXPECT_TRUE(run->error == 0 || run->error == CORVID_EXC_END_OF_DATA) << r.path;
    const corvid_data_t& d = run->c->imgdata;
    const corvid_canon_makernotes_t& canon = d.makernotes.canon;
    EXPECT_EQ(d.lens.makernotes.cam_id, r.model_id) << r.path;
    EXPECT_EQ(d.lens.makernotes.lens_id, r.lens_type) << r.path;
    EXPECT_FLOAT_EQ(d.lens.makernotes.min_focal, r.min_focal) << r.path;
    EXPECT_FLOAT_EQ(d.lens.makernotes.max_focal, r.max_focal) << r.path;
    if (!r.wb_rggb.empty()) {
      const float* m = d.color.camera_multipliers;  // R, G, B, G2
      // The reference lists both greens before blue, but the array has blue at index 2 and the
      // second green at index 3, hence the order 0, 1, 3, 2.
      EXPECT_EQ(std::vector<int>({(int)m[0], (int)m[1], (int)m[3], (int)m[2]}), r.wb_rggb) << r.path;
    }
    if (r.color_data_version != kNone) {
      // The cast reads the low 16 bits as a signed number, so a sub-version word of 0xFFFD, which
      // is 65533, compares equal to the reference's -3.
      EXPECT_EQ((short)canon.color_data_sub_ver, r.color_data_version) << r.path;
    } else {
      EXPECT_EQ(canon.color_data_sub_ver, -1) << r.path;
    }
    if (!r.black_rggb.empty()) {
      const int* b = canon.channel_black_level;  // R, G, B, G2
      EXPECT_EQ(std::vector<int>({b[0], b[1], b[3], b[2]}), r.black_rggb) << r.path;
    }
    // kNone is translated to the field's own unset value, so a level the reference lacks is
    // checked too: the parser must not have filled it.
    EXPECT_EQ(canon.normal_white_level, r.normal_white == kNone ? -1 : r.normal_white) << r.path;
    EXPECT_EQ(canon.specular_white_level, r.specular_white == kNone ? -1 : r.specular_white) << r.path;
  }
  // The table gives this file no white balance to compare, so its note is run once more for the
  // auto preset, whose channels are ordered like the multipliers.
  auto dng = runSampleNote("dng/DNG.dng", NoteHolder::Tiff);
  const int* autowb = dng->c->imgdata.color.wb_presets[82];  // WB_RGGBLevelsAuto
  EXPECT_EQ(std::vector<int>({autowb[0], autowb[1], autowb[3], autowb[2]}),
            std::vector<int>({1720, 1022, 1024, 2031}));
}

// Opened files: CRW camera settings come through the CIFF records, CR3
// colour data through the timed-metadata records.
TEST(CanonSamples, OpenedCrwAndCr3FilesCarryTheReferenceValues) {
  KMO_NEED_SAMPLES();
  struct Opened {
    const char* path;
    unsigned long long model_id, lens_type;
    float min_focal, max_focal, focal_units;
  };
  // These samples go through open_file and not through runSampleNote, so the lens values also
  // depend on the way the container leads to them.
  for (const Opened& r : std::vector<Opened>{
           {"canon/CanonRaw.crw", 2147484016ULL, 65535, 18, 55, 1},
           {"canon/exiv2-canon-powershot-s40.crw", 17891328ULL, 65535, 7.09375f, 21.3125f, 32},
           {"canon/CanonRaw.cr3", 1042, 4153, 15, 45, 1},
       }) {
    Corvid c;
    ASSERT_EQ(c.open_file(kmo::test::samplePath(r.path).c_str()), 0) << r.path;
    const corvid_makernotes_lens_t& L = c.imgdata.lens.makernotes;
    EXPECT_EQ(L.cam_id, r.model_id) << r.path;
    EXPECT_EQ(L.lens_id, r.lens_type) << r.path;
    EXPECT_FLOAT_EQ(L.min_focal, r.min_focal) << r.path;
    EXPECT_FLOAT_EQ(L.max_focal, r.max_focal) << r.path;
    // The focal lengths above are expected after division by these units: at 32 units to the
    // millimetre, 7.09375 stands for a stored 227 and 21.3125 for 682.
    EXPECT_FLOAT_EQ(L.focal_units, r.focal_units) << r.path;
  }
  // The same file run as a bare note in the test above has to leave the sub-version at -1; opened
  // as a whole it gives 16, together with the levels below.
  Corvid cr3;
  ASSERT_EQ(cr3.open_file(kmo::test::samplePath("canon/CanonRaw.cr3").c_str()), 0);
  const corvid_canon_makernotes_t& canon = cr3.imgdata.makernotes.canon;
  const float* m = cr3.imgdata.color.camera_multipliers;
  EXPECT_EQ(std::vector<float>({m[0], m[1], m[3], m[2]}),
            std::vector<float>({1104, 1024, 1024, 1789}));  // WB_RGGBLevelsAsShot
  EXPECT_EQ(canon.color_data_sub_ver, 16);
  const int* b = canon.channel_black_level;
  EXPECT_EQ(std::vector<int>({b[0], b[1], b[3], b[2]}), std::vector<int>({2049, 2045, 2045, 2050}));
  EXPECT_EQ(canon.normal_white_level, 13035);
  EXPECT_EQ(canon.specular_white_level, 14338);
}

// The text as the file stores it, without the trailing blanks the
// reference drops.
std::string trimmed(const char* s) {
  // The test for an empty string must come before back(), which has no defined result on one; a
  // text of blanks alone thus shrinks to nothing.
  std::string t(s);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// The absence markers differ because 0 is a real lens type, as in nikon/sample.nef, and so needs
// -1 beside it. Compression and f-stops use 0, which their fields must also hold when nothing sets
// them, so both are compared for every sample.
struct NikonRef {
  const char* path;
  NoteHolder holder;
  float iso;
  std::vector<float> wb_rb;  // WB_RBLevels R, B (over G); empty when absent
  const char* serial;
  int nef_compression;      // 0 when absent
  int lens_type;            // -1 when absent
  std::vector<float> lens;  // Lens: min, max focal, max apertures; empty when absent
  int lens_id_number;       // -1 when absent
  float lens_fstops;        // 0 when absent
};

TEST(NikonSamples, NoteValuesMatchTheReference) {
  KMO_NEED_SAMPLES();
  // The 12.f keeps the division in floating point: 64 / 12.f is about 5.33, where an integer
  // division would give 5.
  const std::vector<NikonRef> refs = {
      {"nikon/Nikon.nef", NoteHolder::Tiff, 200, {}, "12345678", 1, 6, {18, 70, 3.5f, 4.5f}, 127, 64 / 12.f},
      {"nikon/sample.nef",
       NoteHolder::Tiff,
       200,
       {1.9765625f, 1.2890625f},
       "",
       0,
       0,
       {20, 20, 2.8f, 2.8f},
       -1,
       6},
      {"nikon/Issue 247-1.nef",
       NoteHolder::Jpeg,
       200,
       {2.2578125f, 1.45703125f},
       "NO= 1005a431",
       0,
       2,
       {50, 50, 1.8f, 1.8f},
       118,
       88 / 12.f},
      {"jpeg/DSCN0010.jpg", NoteHolder::Jpeg, 64, {}, "", 0, -1, {}, -1, 0},
      // No maker notes.
      {"jpeg/Nikon_D70.jpg", NoteHolder::Jpeg, 200, {}, "", 0, -1, {}, -1, 0},
      {"jpeg/Reagan.jpg", NoteHolder::Jpeg, 0, {}, "", 0, -1, {}, -1, 0},
  };
  for (const NikonRef& r : refs) {
    auto run = runSampleNote(r.path, r.holder);
    // This must also hold for the two JPEG files listed as having no maker notes, so it does not
    // show that a note was present.
    ASSERT_TRUE(run->found) << r.path;
    EXPECT_TRUE(run->error == 0 || run->error == CORVID_EXC_END_OF_DATA) << r.path;
    const corvid_data_t& d = run->c->imgdata;
    const corvid_makernotes_lens_t& L = d.lens.makernotes;
    EXPECT_FLOAT_EQ(d.exposure.iso_speed, r.iso) << r.path;
    if (!r.wb_rb.empty()) {
      const float* m = d.color.camera_multipliers;
      // The reference gives red and blue relative to green, so ratios are compared and the scale
      // of the multipliers does not matter: 506 over 256, for example, is 1.9765625.
      EXPECT_FLOAT_EQ(m[0] / m[1], r.wb_rb[0]) << r.path;
      EXPECT_FLOAT_EQ(m[2] / m[1], r.wb_rb[1]) << r.path;
    }
    EXPECT_EQ(trimmed(d.shooting.body_serial), r.serial) << r.path;
    EXPECT_EQ(d.makernotes.nikon.nef_compression, r.nef_compression) << r.path;
    if (r.lens_type >= 0) {
      EXPECT_EQ(d.lens.nikon.lens_type, r.lens_type) << r.path;
    }
    if (!r.lens.empty()) {
      EXPECT_FLOAT_EQ(L.min_focal, r.lens[0]) << r.path;
      EXPECT_FLOAT_EQ(L.max_focal, r.lens[1]) << r.path;
      EXPECT_FLOAT_EQ(L.max_ap_min_focal, r.lens[2]) << r.path;
      EXPECT_FLOAT_EQ(L.max_ap_max_focal, r.lens[3]) << r.path;
    } else {
      // Without lens values in the reference the ID must still have all bits set, its unset value,
      // so a lens wrongly read from such a file would show here.
      EXPECT_EQ(L.lens_id, ~0ULL) << r.path;
    }
    if (r.lens_id_number >= 0) {
      EXPECT_EQ(d.lens.nikon.lens_id_number, r.lens_id_number) << r.path;
    }
    EXPECT_FLOAT_EQ(L.lens_fstops, r.lens_fstops) << r.path;
  }
}

}  // namespace
