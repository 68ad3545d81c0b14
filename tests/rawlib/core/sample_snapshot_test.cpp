// Everything the library reads from the real camera files, section by
// section, against the reference in sample_snapshots.txt: the sizes, the
// identity, every maker's notes, white balance presets, colour data,
// exposure, lens, shooting and thumbnail records, and the unpacked
// samples where a file holds them. A change in any value a parser takes
// from a real maker's file shows as the section and file that differ.
//
// After an intended change, KMO_WRITE_SAMPLE_SNAPSHOTS=<file> writes the
// new reference; the differences are read before it replaces the old one.
#include "rawlib/corvid.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/rawlib/sha256.h"
#include "tests/support/samples.h"

namespace rawlib_sample_snapshot_test {

namespace {

// Paths are relative to the sample directory and double as the file keys in the reference, so
// renaming or adding one needs a new reference. A file that fails to open still earns its place,
// since its return code and reason are recorded too.
const char* const kRawSamples[] = {
    "canon/CR2.exif",          "canon/Canon-R6-pruned.CR3",
    "canon/CanonRaw.cr2",      "canon/CanonRaw.cr3",
    "canon/CanonRaw.crw",      "canon/canon-r6.cr3",
    "canon/exiv2-canon-powershot-s40.crw", "canon/sample.cr2",
    "dng/DNG.dng",             "dng/IMG_1361.dng",
    "dng/canon_eos_6d.dng",    "fujifilm/FujiFilm.raf",
    "gopro/Hero8.GPR",         "kyocera/KyoceraRaw.raw",
    "leica/fixture-Leica-M10.dng", "malformed/issue_1097_poc.crw",
    "malformed/issue_839_poc.rw2", "malformed/issue_857_poc.raf",
    "minolta/Minolta.mrw",     "nikon/Issue 247-1.nef",
    "nikon/Nikon.nef",         "nikon/sample.nef",
    "olympus/fixture.orf",     "panasonic/Panasonic.rw2",
    "pentax/testDNG.dng",      "pentax/testPEF.pef",
    "phaseone/PhaseOne.iiq",   "sigma/Sigma.x3f",
    "sony/ARW.exif",           "sony/sample.arw",
    "sony/testARW.arw",
};

// Hashes the object's bytes as they lie in memory. A pointer inside would contribute its address,
// which changes from run to run, so callers null pointers first. Because the argument is taken by
// reference, an array keeps its type and sizeof covers the whole table. Adding or reordering a
// field in a hashed record changes its value even when the parsed data is the same.
template <typename T>
std::string hashOf(const T& v) {
  return kmo::test::sha256Hex(reinterpret_cast<const uint8_t*>(&v), sizeof v);
}

// A null pointer or a zero length gives "-", so an absent block stays distinct from any hash.
std::string hashOfBytes(const void* p, size_t n) {
  if (!p || !n) return "-";
  return kmo::test::sha256Hex(static_cast<const uint8_t*>(p), n);
}

// "section value" lines of one file, the pointers of the records left out
// (their contents are hashed on their own).
std::map<std::string, std::string> snapshotOf(const std::string& relative) {
  std::map<std::string, std::string> s;
  auto c = std::make_unique<Corvid>();
  // A failed open doesn't end the snapshot: the metadata sections below are still hashed, which
  // pins down what the records hold after a failure.
  const int rc = c->open_file(kmo::test::samplePath(relative).c_str());
  s["open"] = std::to_string(rc);
  if (rc != CORVID_SUCCESS) s["open.reason"] = c->error_reason();
  corvid_data_t& d = c->imgdata;

  // The pointer is cleared in a copy, so the library's own record keeps it for the packet hash
  // below.
  corvid_identity_t identity = d.identity;
  identity.xmp_data = nullptr;
  s["identity"] = hashOf(identity);
  s["identity.names"] = std::string(identity.make) + "|" + identity.model + "|" +
                        identity.normalized_make + "|" + identity.normalized_model;
  s["identity.xmp"] = hashOfBytes(d.identity.xmp_data, d.identity.xmp_length);
  s["sizes"] = hashOf(d.sizes);
  s["lens"] = hashOf(d.lens);
  s["shooting"] = hashOf(d.shooting);
  s["exposure"] = hashOf(d.exposure);
  // Only the thumbnail's record is covered; the bytes its data pointer leads to are not hashed.
  corvid_thumbnail_t thumb = d.thumbnail;
  thumb.data = nullptr;
  s["thumbnail"] = hashOf(thumb);
  s["thumbnail_list"] = hashOf(d.thumbnail_list);

  corvid_colordata_t& color = d.color;
  s["color.levels"] = hashOf(color.black) + hashOf(color.maximum) + hashOf(color.linear_maximum) +
                      hashOf(color.black_table) + hashOf(color.curve);
  s["color.balance"] = hashOf(color.camera_multipliers) + hashOf(color.pre_multipliers) +
                       hashOf(color.wb_presets) + hashOf(color.wb_cct_presets);
  s["color.matrices"] = hashOf(color.camera_matrix) + hashOf(color.color_correction_matrix) +
                        hashOf(color.rgb_from_camera) + hashOf(color.camera_from_xyz);
  s["color.dng"] = hashOf(color.dng_color) + hashOf(color.dng_levels);
  // Here the record is changed in place instead of copied, so the pointer has to be put back
  // before the library uses it again in unpack or on destruction. The hash of the whole record
  // also catches fields that none of the narrower colour sections name.
  void* const profile = color.profile;
  color.profile = nullptr;
  s["color"] = hashOf(color);
  color.profile = profile;
  s["color.profile"] = hashOfBytes(profile, color.profile_length);

  corvid_makernote_data_t& m = d.makernotes;
  s["notes.canon"] = hashOf(m.canon);
  // Taken out and restored like the colour profile; the block adds its first 16 bytes, or "-" when
  // there is none.
  unsigned char* const z = m.nikon.z_block;
  m.nikon.z_block = nullptr;
  s["notes.nikon"] = hashOf(m.nikon) + hashOfBytes(z, z ? 16 : 0);
  m.nikon.z_block = z;
  s["notes.hasselblad"] = hashOf(m.hasselblad);
  s["notes.fuji"] = hashOf(m.fuji);
  s["notes.olympus"] = hashOf(m.olympus);
  s["notes.sony"] = hashOf(m.sony);
  s["notes.kodak"] = hashOf(m.kodak);
  s["notes.panasonic"] = hashOf(m.panasonic);
  s["notes.pentax"] = hashOf(m.pentax);
  s["notes.phaseone"] = hashOf(m.phaseone);
  s["notes.ricoh"] = hashOf(m.ricoh);
  s["notes.samsung"] = hashOf(m.samsung);
  // The loop must run before the record is hashed: it collects each item's data hash while the
  // pointer is still there, then clears that pointer in the copy.
  corvid_metadata_common_t common = m.common;
  std::string af;
  for (corvid_afinfo_item_t& item : common.afdata) {
    af += hashOfBytes(item.af_info_data, item.af_info_data_length);
    item.af_info_data = nullptr;
  }
  s["notes.common"] = hashOf(common) + af;
  s["notes.other"] = std::to_string(m.minolta_storage_method) + "," + std::to_string(m.minolta_cfa) +
                     "," + std::to_string(m.minolta_bit_depth) + "," +
                     std::to_string(m.unique_camera_id);
  // Without an open file there is nothing to unpack, so such a file simply has fewer sections.
  if (rc != CORVID_SUCCESS) return s;

  corvid_decoder_info_t info{};
  c->get_decoder_info(&info);
  s["decoder"] = info.decoder_name ? info.decoder_name : "-";
  const int unpacked = c->unpack();
  s["unpack"] = std::to_string(unpacked);
  if (unpacked != CORVID_SUCCESS) return s;
  const corvid_raw_buffers_t& raw = d.raw;
  const size_t pixels = (size_t)d.sizes.raw_width * d.sizes.raw_height;
  // The first buffer present is the one hashed. The pitch is in bytes; when it is zero, two bytes
  // per sample are assumed, so a width of 6000 gives rows of 12000 bytes. With no buffer at all
  // the section is left out.
  if (raw.raw_image)
    s["pixels"] = hashOfBytes(raw.raw_image, (size_t)(d.sizes.raw_pitch ? d.sizes.raw_pitch : d.sizes.raw_width * 2u) *
                                               d.sizes.raw_height);
  else if (raw.color4_image)
    s["pixels"] = hashOfBytes(raw.color4_image, pixels * sizeof *raw.color4_image);
  else if (raw.color3_image)
    s["pixels"] = hashOfBytes(raw.color3_image, pixels * sizeof *raw.color3_image);
  else if (raw.float_image)
    s["pixels"] = hashOfBytes(raw.float_image, pixels * sizeof *raw.float_image);
  // Levels and sizes are taken again from the raw buffers' own copies, apart from those recorded
  // after opening.
  s["unpacked.color"] = hashOf(raw.color.black) + hashOf(raw.color.maximum) +
                        hashOf(raw.color.black_table) + hashOf(raw.sizes);
  return s;
}

std::string referencePath() { return std::string(KMO_SOURCE_DIR) + "/tests/rawlib/core/sample_snapshots.txt"; }

// file -> section -> value
using Snapshots = std::map<std::string, std::map<std::string, std::string>>;

// Splits each line at its first two tabs: "a.nef", "open" and "0" become out["a.nef"]["open"] =
// "0". A missing reference file yields an empty map, which the test reports.
Snapshots readReference() {
  Snapshots out;
  std::ifstream in(referencePath());
  std::string line;
  while (std::getline(in, line)) {
    // With no tab at all, a + 1 wraps to 0 and the second search fails as well, so the line is
    // skipped.
    const size_t a = line.find('\t'), b = line.find('\t', a + 1);
    if (a == std::string::npos || b == std::string::npos) continue;
    out[line.substr(0, a)][line.substr(a + 1, b - a - 1)] = line.substr(b + 1);
  }
  return out;
}

TEST(SampleSnapshot, EverySectionOfEveryRawSampleMatchesTheReference) {
  KMO_NEED_SAMPLES();
  Snapshots now;
  for (const char* f : kRawSamples) now[f] = snapshotOf(f);

  // Writing replaces comparing: the skip leaves the test here, so a fresh reference is never
  // checked against the run that made it.
  if (const char* out = std::getenv("KMO_WRITE_SAMPLE_SNAPSHOTS")) {
    std::ofstream o(out);
    for (const auto& [file, sections] : now)
      for (const auto& [section, value] : sections) o << file << '\t' << section << '\t' << value << '\n';
    GTEST_SKIP() << "reference written to " << out;
  }

  const Snapshots ref = readReference();
  ASSERT_FALSE(ref.empty()) << "no reference at " << referencePath();
  for (const auto& [file, sections] : now) {
    const auto r = ref.find(file);
    ASSERT_NE(r, ref.end()) << file << " has no reference";
    // The loop below walks only the new sections, so this count is what reveals one that the
    // reference has and the run no longer produces.
    EXPECT_EQ(sections.size(), r->second.size()) << file;
    for (const auto& [section, value] : sections) {
      const auto v = r->second.find(section);
      if (v == r->second.end()) {
        ADD_FAILURE() << file << ": section " << section << " has no reference";
        continue;
      }
      EXPECT_EQ(value, v->second) << file << ": " << section << " differs";
    }
  }
}

}  // namespace

}  // namespace rawlib_sample_snapshot_test
