// The Sigma maker note on notes built in memory: lens ID, focal and aperture
// ranges, the white-balance presets of tag 0x0120.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "tests/support/rawlib/makernote_fixture.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace makernotes_sigma_test {

namespace {

using kmo::test::NoteBuilder;
using kmo::test::NoteRun;
using kmo::test::placeNote;
using kmo::test::u16s;

constexpr long long kLead = 16;
constexpr int kPresetRows[] = {82, 1, 11, 10, 3, 2, 4, 83, 90, 91};

std::vector<uint8_t> doubles(const std::vector<double>& v) {
  std::vector<uint8_t> out(v.size() * 8);
  memcpy(out.data(), v.data(), out.size());  // little-endian host, little-endian note
  return out;
}

// A little-endian note with the ten-byte "SIGMA" header.
std::unique_ptr<NoteRun> runNote(NoteBuilder& b) {
  b.header({'S', 'I', 'G', 'M', 'A', 0, 0, 0, 1, 0});
  auto r = std::make_unique<NoteRun>(placeNote(b, kLead, 0), "SIGMA", "sd Quattro");
  EXPECT_EQ(r->parse(kLead, 0), 0);
  return r;
}

bool presetSet(Corvid& c, int row) {
  const int* p = c.imgdata.color.wb_presets[row];
  return p[0] || p[1] || p[2] || p[3];
}

TEST(SigmaMakernote, LensIdFocalAndApertureRanges) {
  NoteBuilder b(true);
  b.entry({0x0027, 3, 1, u16s(true, {0x1234})});
  b.entry({0x002A, 12, 2, doubles({18.0, 35.0})});
  b.entry({0x002B, 12, 2, doubles({1.8, 2.8})});
  auto r = runNote(b);
  const corvid_makernotes_lens_t& L = (**r).imgdata.lens.makernotes;
  EXPECT_EQ(L.lens_id, 0x1234u);
  EXPECT_FLOAT_EQ(L.min_focal, 18.0f);
  EXPECT_FLOAT_EQ(L.max_focal, 35.0f);
  EXPECT_FLOAT_EQ(L.max_ap_min_focal, 1.8f);
  EXPECT_FLOAT_EQ(L.max_ap_max_focal, 2.8f);
  EXPECT_TRUE(r->sawTag(0x0027));
}

// Entries of a note reached below another tag are reported under that
// parent: the parent tag in the upper sixteen bits.
TEST(SigmaMakernote, EntriesBelowAParentTagAreReportedUnderIt) {
  NoteBuilder b(true);
  b.entry({0x0027, 3, 1, u16s(true, {0x1234})});
  b.header({'S', 'I', 'G', 'M', 'A', 0, 0, 0, 1, 0});
  NoteRun r(placeNote(b, kLead, 0), "SIGMA", "sd Quattro");
  r->unpacker_data.byte_order = 0x4949;
  r->internal_data.input->seek(kLead + 10, SEEK_SET);
  r->parseSigmaMakernote(0, 0x2A, 0);
  EXPECT_EQ(r->imgdata.lens.makernotes.lens_id, 0x1234u);
  EXPECT_TRUE(r.sawTag(0x2A0027u));
}

TEST(SigmaMakernote, ThirtyValuesFillTheTenPresetsInOrder) {
  std::vector<double> v;
  for (int k = 0; k < 10; k++) v.insert(v.end(), {0.5 + k, 1.0, 0.25});
  NoteBuilder b(true);
  b.entry({0x0120, 12, 30, doubles(v)});
  auto r = runNote(b);
  for (int k = 0; k < 10; k++) {
    const int* p = (**r).imgdata.color.wb_presets[kPresetRows[k]];
    EXPECT_EQ(p[0], 5000 + 10000 * k) << k;
    EXPECT_EQ(p[1], 10000);
    EXPECT_EQ(p[2], 2500);
    EXPECT_EQ(p[3], 10000);
  }
}

TEST(SigmaMakernote, PresetCountsOutsideTenToThirtyTwoOrNotTriplesStoreNothing) {
  for (uint32_t count : {9u, 33u, 11u}) {
    NoteBuilder b(true);
    b.entry({0x0120, 12, count, doubles(std::vector<double>(count, 1.0))});
    auto r = runNote(b);
    for (int row : kPresetRows) EXPECT_FALSE(presetSet(**r, row)) << count << " values, row " << row;
  }
}

TEST(SigmaMakernote, PresetConversionSaturates) {
  NoteBuilder b(true);
  b.entry({0x0120, 12, 12,
           doubles({1e12, -1e12, std::numeric_limits<double>::quiet_NaN(), 0.5, 1.0, 0.25, 1, 1, 1, 1, 1, 1})});
  auto r = runNote(b);
  const int* p = (**r).imgdata.color.wb_presets[82];
  EXPECT_EQ(p[0], INT_MAX);
  EXPECT_EQ(p[1], INT_MIN);
  EXPECT_EQ(p[2], 0);
  EXPECT_EQ(p[3], INT_MIN);
  const int* daylight = (**r).imgdata.color.wb_presets[1];
  EXPECT_EQ(daylight[0], 5000);
  EXPECT_EQ(daylight[2], 2500);
  EXPECT_FALSE(presetSet(**r, 83));  // four triples: the eighth preset stays unset
}

TEST(SigmaMakernote, EntryCountOutsideOneToThousandEndsTheNote) {
  for (uint16_t count : {0, 1001}) {
    NoteBuilder b(true);
    b.header({'S', 'I', 'G', 'M', 'A', 0, 0, 0, 1, 0});
    b.entry({0x0027, 3, 1, u16s(true, {7})});
    std::vector<uint8_t> file = placeNote(b, kLead, 0);
    file[kLead + 10] = (uint8_t)count;  // the entry count follows the header
    file[kLead + 11] = (uint8_t)(count >> 8);
    NoteRun r(file, "SIGMA", "sd Quattro");
    EXPECT_EQ(r.parse(kLead, 0), 0);
    EXPECT_EQ(r->imgdata.lens.makernotes.lens_id, ~0ULL) << count;
    EXPECT_TRUE(r.seen().empty());
  }
}

// Entries whose value cannot lie in the file, or whose count is beyond any
// note's, are neither reported nor read; the entries around them are.
TEST(SigmaMakernote, EntriesWithImpossibleValuesAreSkipped) {
  NoteBuilder b(true);
  kmo::test::NoteEntry far{0x0120, 12, 3000, {}};
  far.raw_field = true;
  far.field = 0x7FFFFF00;  // 24000 bytes far past the end of the file
  kmo::test::NoteEntry huge{0x002A, 12, 200000000, {}};
  huge.raw_field = true;
  huge.field = 32;
  b.entry({0x0027, 3, 1, u16s(true, {0x0042})});
  b.entry(far);
  b.entry(huge);
  b.entry({0x002B, 12, 2, doubles({1.4, 2.0})});
  auto r = runNote(b);
  Corvid& c = **r;
  EXPECT_FALSE(r->sawTag(0x0120));
  EXPECT_FALSE(r->sawTag(0x002A));
  EXPECT_TRUE(r->sawTag(0x0027));
  EXPECT_TRUE(r->sawTag(0x002B));
  for (int row : kPresetRows) EXPECT_FALSE(presetSet(c, row)) << row;
  EXPECT_EQ(c.imgdata.lens.makernotes.lens_id, 0x42u);
  EXPECT_FLOAT_EQ(c.imgdata.lens.makernotes.max_ap_max_focal, 2.0f);
}

}  // namespace
}  // namespace makernotes_sigma_test
