// The loader choice of a TIFF-based raw over every compression code it
// knows (and one it does not), for the bodies and makers whose data it tells
// apart, in every bit depth, sample layout, DNG or not, and data size
// against the frame: what the choice leaves (loader, flags, bits, samples,
// pattern, colours, rows, the raw test's verdict, the thumbnail format and
// the curve a YUV loader sets) is digested per body and compression against
// tiff_loader_sweep_snapshots.txt, so a changed branch shows as the body
// and compression that moved.
//
// After an intended change, KMO_WRITE_TIFF_LOADER_SWEEP=<file> writes the
// new reference; the differences are read before it replaces the old one.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "rawlib/core/loader_id.h"
#include "rawlib/corvid.h"
#include "tests/support/rawlib/outcome_digest.h"
#include "tests/support/rawlib/outcome_reference.h"
#include "tests/support/rawlib/tiff_choice_state.h"

namespace rawlib_tiff_loader_sweep_test {
namespace {

constexpr long long kW = 640, kH = 480, kArea = kW * kH;

struct Body {
  const char* name;
  const char* make;
  const char* model;
  std::function<void(Corvid&)> setup;
};

// Strip tables of a Nikon file: strips of 16 rows of packed 12-bit data,
// the last one shorter, or one strip of another length among them.
long long gStripOffsets[30], gRegularCounts[30], gIrregularCounts[30];
void strips(Corvid& c, int count, long long* sizes) {
  tiff_ifd_t& d = c.ifds[0];
  for (int i = 0; i < 30; ++i) {
    gStripOffsets[i] = 1024 + i * kW * 24;
    gRegularCounts[i] = i == 29 ? kW * 3 : kW * 16 * 3 / 2;
    gIrregularCounts[i] = i == 3 ? kW * 10 : kW * 16 * 3 / 2;
  }
  d.rows_per_strip = 16;
  d.strip_offsets = gStripOffsets;
  d.strip_byte_counts = sizes;
  d.strip_offsets_count = d.strip_byte_counts_count = count;
}

const std::vector<Body>& bodies() {
  static const std::vector<Body> all = {
      {"generic", "Maker", "M", {}},
      {"sony-ilce7", "SONY", "ILCE-7M3", {}},
      {"sony-ilce1", "SONY", "ILCE-1", {}},
      {"sony-ilce9", "Sony", "ILCE-9", {}},
      {"sony-a100", "SONY", "DSLR-A100", {}},
      {"nikon-d850", "NIKON CORPORATION", "NIKON D850", {}},
      {"nikon-e", "NIKON", "E5700", {}},
      {"nikon-a1000", "NIKON", "COOLPIX A1000", [](Corvid& c) { c.unpacker_data.data_size = kArea * 2; }},
      {"nikon-coolscan", "Nikon", "LS-5000 COOLSCAN", {}},
      {"nikon-scan", "Nikon", "D1", [](Corvid& c) { strcpy(c.imgdata.identity.software, "Nikon Scan 4"); }},
      {"nikon-transfer", "Nikon", "D1", [](Corvid& c) { c.unpacker_data.nikon_transfer = 2; }},
      {"nikon-z9", "NIKON CORPORATION", "NIKON Z 9", {}},
      {"nikon-zf", "NIKON CORPORATION", "NIKON Z f", [](Corvid& c) { c.unpacker_data.data_offset = 2048; }},
      {"nikon-strips", "NIKON CORPORATION", "NIKON D5", [](Corvid& c) { strips(c, 30, gRegularCounts); }},
      {"nikon-strips-irregular", "NIKON CORPORATION", "NIKON D5", [](Corvid& c) { strips(c, 30, gIrregularCounts); }},
      {"nikon-one-strip", "NIKON CORPORATION", "NIKON D5", [](Corvid& c) { strips(c, 1, gIrregularCounts); }},
      {"olympus", "OLYMPUS", "E-M1", {}},
      {"olympus-14", "OM Digital Solutions", "OM-1", [](Corvid& c) { c.imgdata.makernotes.olympus.valid_bits = 14; }},
      {"clauss", "CLAUSS", "piX 5oo", {}},
      {"kodak", "Kodak", "DCS Pro 14N", {}},
      {"leaf", "Leaf", "Aptus 75", {}},
      {"phase", "Phase One", "IQ180", {}},
      {"pentax", "PENTAX", "K-1", {}},
      {"imacon", "Imacon", "Ixpress", {}},
      {"debug", "Maker", "M", [](Corvid& c) { strcpy(c.imgdata.color.model_extra, "DEBUG RAW"); }},
  };
  return all;
}

const int kCompressions[] = {0, 1, 5, 6, 7, 8, 9, 99, 262, 32767, 32769, 32770, 32773, 32867, 34713, 34892,
                             52546, 65000, 65535};

struct Layout {
  int samples, photometric, extra_samples;
};
const Layout kLayouts[] = {{1, 32803, 0}, {3, 2, 0}, {3, 6, 0}, {4, 32803, 0}, {1, 34892, 0}, {4, 2, 1}};

long long bytesOf(int kind, int bits) {
  const long long padded_row = ((kW * 3 / 2) + 15) / 16 * 16;
  switch (kind) {
    case 0: return kArea * bits / 8;
    case 1: return kArea * 2;
    case 2: return kArea * 3 / 2;
    case 3: return kArea * 3;
    case 4: return kArea;
    case 5: return kArea * 8 / 5;
    case 6: return kArea * 8;
    case 7: return (kW + 9) / 10 * 16 * kH;
    case 8: return padded_row * kH;
    case 9: return kArea / 8;
    default: return 0;
  }
}
constexpr int kByteKinds = 11;

struct Chooser {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(8192, 0);
  Corvid_buffer_datastream stream{bytes.data(), bytes.size()};
  Corvid c{2};
  Chooser() {
    memcpy(bytes.data() + 1024 + 6, "CONTACT_INTOPIX", 15);
    c.internal_data.input = &stream;
  }
  ~Chooser() { c.internal_data.input = nullptr; }
  std::string run(const Body& b, bool dng, int comp, int bits, const Layout& l, long long data, int format) {
    c.recycle();
    c.internal_data.input = &stream;
    kmo::test::setTiffChoiceState(c, {b.make, b.model, dng, comp, bits, l.samples, l.photometric, data, kW, kH});
    corvid_identity_t& I = c.imgdata.identity;
    unpacker_data_t& U = c.unpacker_data;
    U.raw_sample_format = format;
    U.byte_order = 0x4949;
    tiff_ifd_t& d = c.ifds[0];
    d.extra_samples = l.extra_samples;
    d.sample_format = format;
    if (b.setup) b.setup(c);
    c.apply_tiff_loader(0);
    c.apply_tiff_raw_test(0);
    kmo::test::OutcomeDigest o;
    o.of(c.loader_id()), o.of(U.load_flags), o.of(U.sample_bits), o.of(U.raw_samples), o.of(U.byte_order);
    o.of(I.filters), o.of(I.colors), o.of(I.raw_count), o.text(I.color_desc, sizeof I.color_desc);
    o.of(c.imgdata.sizes.raw_height), o.of(c.internal_output_params.raw_color);
    o.of(c.tiff_thumb_format(d));
    for (int i = 0; i < 4096; i += 37) o.of(c.imgdata.color.curve[i]);
    o.of(c.imgdata.color.black_table[0]);
    // The strip tables are the test's own, not the object's to release.
    d.strip_offsets = d.strip_byte_counts = nullptr;
    d.strip_offsets_count = d.strip_byte_counts_count = 0;
    d.rows_per_strip = 0;
    return o.hex();
  }
};

std::map<std::string, std::string> runSweep() {
  std::map<std::string, std::string> out;
  Chooser ch;
  for (const Body& b : bodies())
    for (int comp : kCompressions) {
      kmo::test::OutcomeDigest all;
      for (bool dng : {false, true})
        for (int bits : {8, 10, 12, 14, 16, 24, 32})
          for (const Layout& l : kLayouts)
            for (int kind = 0; kind < kByteKinds; ++kind)
              for (int format : {1, 3}) {
                if (format == 3 && !dng) continue;
                all.text(ch.run(b, dng, comp, bits, l, bytesOf(kind, bits), format).c_str(), 16);
              }
      char key[64];
      snprintf(key, sizeof key, "%s %d", b.name, comp);
      out[key] = all.hex();
    }
  return out;
}

// Both tests read the one run.
const std::map<std::string, std::string>& sweep() {
  static const std::map<std::string, std::string> once = runSweep();
  return once;
}

TEST(TiffLoaderSweep, EveryCompressionOfEveryBodyChoosesAsTheReferenceSays) {
  const std::string reference = std::string(KMO_SOURCE_DIR) + "/tests/rawlib/core/tiff_loader_sweep_snapshots.txt";
  if (kmo::test::writeOrCompareOutcomes(sweep(), reference, "KMO_WRITE_TIFF_LOADER_SWEEP"))
    GTEST_SKIP() << "reference written";
}

// Beside the reference: bodies that the choice tells apart end otherwise
// somewhere, and the named twins (two Sony bodies of the same loaders, a
// Nikon body and a generic maker outside the Nikon and Sony codes) alike.
TEST(TiffLoaderSweep, BodiesTheChoiceTellsApartDifferAndTwinsMatch) {
  const std::map<std::string, std::string>& s = sweep();
  auto at = [&](const char* body, int comp) { return s.at(std::string(body) + " " + std::to_string(comp)); };
  EXPECT_EQ(at("sony-ilce7", 7), at("sony-ilce1", 7));
  EXPECT_NE(at("sony-ilce7", 7), at("sony-a100", 7));
  EXPECT_NE(at("sony-ilce7", 1), at("generic", 1));
  EXPECT_NE(at("nikon-d850", 34713), at("nikon-e", 34713));  // the 'N' of the model sets flags
  EXPECT_NE(at("nikon-d850", 34713), at("nikon-z9", 34713));
  EXPECT_NE(at("nikon-z9", 34713), at("nikon-zf", 34713));  // the mark of its data
  EXPECT_NE(at("nikon-strips", 34713), at("nikon-strips-irregular", 34713));
  EXPECT_EQ(at("nikon-strips", 34713), at("nikon-one-strip", 34713));
  EXPECT_NE(at("olympus", 1), at("generic", 1));
  EXPECT_NE(at("olympus", 1), at("olympus-14", 1));
  EXPECT_EQ(at("olympus", 1), at("clauss", 1));
  EXPECT_NE(at("nikon-scan", 1), at("generic", 1));
  EXPECT_EQ(at("nikon-scan", 1), at("nikon-transfer", 1));
  EXPECT_NE(at("kodak", 1), at("generic", 1));  // the raw test keeps 8-bit Kodak data
  EXPECT_EQ(at("pentax", 65000), at("generic", 65000));
  EXPECT_EQ(at("nikon-d850", 65535), at("generic", 65535));
  EXPECT_NE(at("debug", 1), at("generic", 1));
  EXPECT_NE(at("imacon", 1), at("generic", 1));  // its thumbnail format
}

}  // namespace
}  // namespace rawlib_tiff_loader_sweep_test
