// Every loader of the loader table run over its sample and over variants of
// it: other widths and heights, odd sizes, margins, byte order, each flag
// bit, other sample widths, slices, strips and DNG tiles, data cut short,
// data of a fixed pseudo-random pattern and data with damage in the middle.
// What each run leaves (unpack's code, the error kind, the counted data
// errors and the reason given, the sizes, levels, pattern and curve the loader sets, every sample
// of the raw buffers) is digested against loader_sweep_snapshots.txt, so a
// change in how a loader reads its data shows as the runs whose outcome
// moved.
//
// After an intended change, KMO_WRITE_LOADER_SWEEP=<file> writes the new
// reference; the differences are read before it replaces the old one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/loader_fixture.h"
#include "tests/support/rawlib/loader_samples.h"
#include "tests/support/rawlib/outcome_reference.h"

namespace rawlib_loader_sweep_test {

namespace {

using kmo::test::LoaderEntry;
using kmo::test::LoaderFixture;
using kmo::test::LoaderSample;
using kmo::test::LoaderSetup;
using kmo::test::OutcomeDigest;
using kmo::test::loader_samples;
using kmo::test::loader_table;

using Bytes = std::vector<uint8_t>;

// A fixed pseudo-random byte pattern, the same on every run.
void scramble(Bytes& b, size_t from, uint32_t seed) {
  for (size_t i = from; i < b.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    b[i] = (uint8_t)(seed >> 16);
  }
}

struct Variant {
  std::string name;
  // Changes the setup and the data; returns false where the variant does not
  // apply to this sample (it would repeat the plain run).
  std::function<bool(LoaderSetup&, Bytes&)> change;
};

std::vector<Variant> variants() {
  std::vector<Variant> v;
  v.push_back({"plain", [](LoaderSetup&, Bytes&) { return true; }});
  // Sizes.
  v.push_back({"width+1", [](LoaderSetup& s, Bytes&) { return s.raw_width += 1, true; }});
  v.push_back({"width-1", [](LoaderSetup& s, Bytes&) { return s.raw_width > 1 && (s.raw_width -= 1, true); }});
  v.push_back({"width+8", [](LoaderSetup& s, Bytes&) { return s.raw_width += 8, true; }});
  v.push_back({"width/2", [](LoaderSetup& s, Bytes&) { return s.raw_width > 1 && (s.raw_width /= 2, true); }});
  v.push_back({"height+1", [](LoaderSetup& s, Bytes&) { return s.raw_height < 255 && (s.raw_height += 1, true); }});
  v.push_back({"height-1", [](LoaderSetup& s, Bytes&) { return s.raw_height > 1 && (s.raw_height -= 1, true); }});
  v.push_back({"height*2", [](LoaderSetup& s, Bytes&) { return s.raw_height < 128 && (s.raw_height *= 2, true); }});
  v.push_back({"margins", [](LoaderSetup& s, Bytes&) {
                 return s.raw_width > 3 && s.raw_height > 2 && (s.top = 1, s.left = 2, true);
               }});
  v.push_back({"full_colour_margins", [](LoaderSetup& s, Bytes&) {
                 return s.raw_width > 3 && s.raw_height > 2 && (s.top = 1, s.left = 2, s.options ^= 2, true);
               }});
  v.push_back({"byte_order_margins", [](LoaderSetup& s, Bytes&) {
                 return s.raw_width > 3 && s.raw_height > 3 && (s.top = 2, s.left = 1, s.options ^= 1, true);
               }});
  // Each bit of the loader flags and of the setup's options.
  for (int bit = 0; bit < 12; ++bit)
    v.push_back({"flag" + std::to_string(bit), [bit](LoaderSetup& s, Bytes&) {
                   return s.load_flags ^= (uint16_t)(1u << bit), true;
                 }});
  static const char* const option_names[] = {"byte_order", "full_colour", "special40", "special80",
                                             "compression"};
  for (int bit = 0; bit < 5; ++bit)
    v.push_back({option_names[bit], [bit](LoaderSetup& s, Bytes&) {
                   return s.options ^= (uint8_t)(1u << bit), true;
                 }});
  v.push_back({"bits+2", [](LoaderSetup& s, Bytes&) { return s.sample_bits += 2, true; }});
  v.push_back({"bits-2", [](LoaderSetup& s, Bytes&) { return s.sample_bits > 2 && (s.sample_bits -= 2, true); }});
  v.push_back({"maximum1023", [](LoaderSetup& s, Bytes&) { return s.maximum = 1023, true; }});
  v.push_back({"row_bytes+4", [](LoaderSetup& s, Bytes&) { return s.stored_row_bytes += 4, true; }});
  v.push_back({"slices", [](LoaderSetup& s, Bytes&) {
                 if (!s.slices[1]) return false;
                 s.slices[0] += 1, s.slices[1] /= 2;
                 return true;
               }});
  v.push_back({"one_slice", [](LoaderSetup& s, Bytes&) {
                 if (!s.slices[0]) return false;
                 s.slices[0] = 0;
                 return true;
               }});
  v.push_back({"strip_rows+1", [](LoaderSetup& s, Bytes&) { return s.rows_per_strip && (s.rows_per_strip += 1, true); }});
  v.push_back({"strip_rows-1", [](LoaderSetup& s, Bytes&) { return s.rows_per_strip > 1 && (s.rows_per_strip -= 1, true); }});
  v.push_back({"strips-1", [](LoaderSetup& s, Bytes&) { return s.strip_count > 1 && (s.strip_count -= 1, true); }});
  v.push_back({"strip_step+16", [](LoaderSetup& s, Bytes&) { return s.strip_step && (s.strip_step += 16, true); }});
  for (int t = 1; t <= 3; ++t)
    v.push_back({"tile" + std::to_string(t), [t](LoaderSetup& s, Bytes&) {
                   return (s.dng & 0x80) && s.dng_tile != t && (s.dng_tile = (uint8_t)t, true);
                 }});
  for (int bit = 0; bit < 7; ++bit)
    v.push_back({"dng_bit" + std::to_string(bit), [bit](LoaderSetup& s, Bytes&) {
                   return (s.dng & 0x80) && (s.dng ^= (uint8_t)(1u << bit), true);
                 }});
  // Data.
  for (int q = 1; q <= 3; ++q)
    v.push_back({"cut" + std::to_string(q) + "/4", [q](LoaderSetup&, Bytes& b) {
                   return b.resize(b.size() * q / 4), true;
                 }});
  v.push_back({"cut_last_byte", [](LoaderSetup&, Bytes& b) { return !b.empty() && (b.pop_back(), true); }});
  v.push_back({"noise", [](LoaderSetup& s, Bytes& b) { return scramble(b, 0, 77u + s.loader), true; }});
  for (uint32_t seed : {2u, 3u, 4u, 5u})
    v.push_back({"noise" + std::to_string(seed), [seed](LoaderSetup& s, Bytes& b) {
                   return scramble(b, 0, 1000u * seed + s.loader), true;
                 }});
  v.push_back({"noise_after_quarter", [](LoaderSetup& s, Bytes& b) {
                 return scramble(b, b.size() / 4, 991u + s.loader), true;
               }});
  v.push_back({"zeros_after_half", [](LoaderSetup&, Bytes& b) {
                 return std::fill(b.begin() + (long)(b.size() / 2), b.end(), 0), true;
               }});
  v.push_back({"ones_after_half", [](LoaderSetup&, Bytes& b) {
                 return std::fill(b.begin() + (long)(b.size() / 2), b.end(), 0xFF), true;
               }});
  v.push_back({"flipped_middle", [](LoaderSetup&, Bytes& b) {
                 if (b.size() < 4) return false;
                 for (size_t i = b.size() / 2; i < b.size() / 2 + 3; ++i) b[i] ^= 0x5A;
                 return true;
               }});
  v.push_back({"doubled", [](LoaderSetup&, Bytes& b) { return b.insert(b.end(), b.begin(), b.end()), true; }});
  return v;
}

struct Outcome {
  std::string digest;
  int code = 0;
};

// One fixture for every run, returned to its starting state before each (as
// the fuzz driver does): a fresh object per run would cost most of the time.
// How the loaders run: on how many threads, and from a stream that reads
// its bytes (as from a file) instead of one that lends them in place.
struct RunMode {
  unsigned threads = 1;
  bool reading = false;
};

Outcome outcomeOf(LoaderFixture& fx, const LoaderSample& sample, const Variant& variant, bool* applies,
                  RunMode mode) {
  LoaderSetup setup = sample.setup;
  Bytes data = sample.data;
  *applies = variant.change(setup, data);
  if (!*applies) return {};
  const LoaderEntry& e = loader_table()[setup.loader];
  fx.reset();
  fx.reading_stream(mode.reading);
  setup.apply(fx, data);
  fx.corvid().imgdata.options.dng_tile_threads = mode.threads;
  const int r = fx.run(e.loader);
  Corvid& c = fx.corvid();
  const corvid_image_sizes_t& S = c.imgdata.sizes;
  const corvid_colordata_t& C = c.imgdata.color;
  OutcomeDigest d;
  d.of(r), d.of(fx.kind()), d.of(fx.data_errors());
  d.text(c.error_reason(), 512);
  d.of(S.raw_width), d.of(S.raw_height), d.of(S.width), d.of(S.height), d.of(S.top_margin);
  d.of(S.left_margin), d.of(S.raw_pitch), d.of(S.flip);
  d.of(c.imgdata.identity.filters), d.of(c.imgdata.identity.colors);
  d.of(C.black), d.of(C.maximum), d.of(C.data_maximum);
  d.add(C.black_table, sizeof(unsigned) * 64), d.of(C.float_maximum), d.of(C.linear_maximum);
  for (size_t i = 0; i < 0x10000; i += 61) d.of(C.curve[i]);
  d.of(c.unpacker_data.load_flags), d.of(c.unpacker_data.data_size);
  if (r == CORVID_SUCCESS) {
    const corvid_raw_buffers_t& R = c.imgdata.raw;
    const size_t pixels = (size_t)S.raw_width * S.raw_height;
    if (R.raw_image) d.add(R.raw_image, pixels * 2);
    if (R.color3_image) d.add(R.color3_image, pixels * sizeof *R.color3_image);
    if (R.color4_image) d.add(R.color4_image, (size_t)S.width * S.height * sizeof *R.color4_image);
    if (R.float_image) d.add(R.float_image, pixels * sizeof *R.float_image);
    if (R.float3_image) d.add(R.float3_image, pixels * sizeof *R.float3_image);
    if (R.float4_image) d.add(R.float4_image, pixels * sizeof *R.float4_image);
    d.of(R.color.black), d.of(R.color.maximum), d.add(R.color.black_table, sizeof(unsigned) * 64);
  }
  return {d.hex(), r};
}

using Sweep = std::map<std::string, Outcome>;

size_t loader_index(const char* name) {
  for (size_t i = 0; i < loader_table().size(); ++i)
    if (std::string(loader_table()[i].name) == name) return i;
  ADD_FAILURE() << "no loader " << name;
  return 0;
}

// Samples beside the table's, for setups it does not hold: a name and the
// sample.
std::vector<std::pair<std::string, LoaderSample>> extra_samples() {
  std::vector<std::pair<std::string, LoaderSample>> out;
  {  // RADC, two groups of four rows whose scales jump (1 to 40, then 63 to
     // 1), every block a run of predicted values: the prediction lines are
     // rescaled by the jump before the second group reads them.
    for (const auto& jump : {std::pair<int, int>{1, 40}, std::pair<int, int>{63, 1}}) {
      kmo::test::MsbBitWriter w;
      for (int mul : {jump.first, jump.second}) {
        for (int k = 0; k < 3; ++k) w.put((unsigned)mul, 6);
        for (int pass = 0; pass < 4; pass++) w.put(0x06, 5);  // a run of two repeats, a step of 2 x 16
      }
      w.flush(false);
      LoaderSample s;
      s.setup.loader = (uint8_t)loader_index("kodak_radc");
      s.setup.raw_width = 6;
      s.setup.raw_height = 8;
      s.data = w.bytes();
      out.push_back({"kodak_radc_scale_" + std::to_string(jump.first) + "_to_" + std::to_string(jump.second), s});
    }
  }
  return out;
}

Sweep sweep(RunMode mode = RunMode()) {
  Sweep out;
  const std::vector<Variant> vs = variants();
  LoaderFixture fx;
  std::vector<std::pair<std::string, LoaderSample>> all;
  for (const LoaderSample& s : loader_samples()) all.push_back({loader_table()[s.setup.loader].name, s});
  for (auto& extra : extra_samples()) all.push_back(extra);
  for (const auto& [loader, s] : all) {
    for (const Variant& v : vs) {
      bool applies = false;
      Outcome o = outcomeOf(fx, s, v, &applies, mode);
      if (applies) out.emplace(loader + "/" + v.name, o);
    }
  }
  return out;
}

std::string referencePath() {
  return std::string(KMO_SOURCE_DIR) + "/tests/rawlib/decoders/loader_sweep_snapshots.txt";
}

TEST(LoaderSweep, EveryVariantUnpacksAsTheReferenceSays) {
  const Sweep now = sweep();
  std::map<std::string, std::string> digests;
  for (const auto& [name, o] : now) digests[name] = o.digest;
  if (kmo::test::writeOrCompareOutcomes(digests, referencePath(), "KMO_WRITE_LOADER_SWEEP"))
    GTEST_SKIP() << "reference written";
}

// Checks that need no reference: the plain sample decodes; data of another
// content leave other samples; a run is the same when repeated.
TEST(LoaderSweep, PlainRunsDecodeAndOtherDataLeaveOtherSamples) {
  const Sweep first = sweep();
  std::vector<std::string> names;
  for (const LoaderEntry& e : loader_table()) names.push_back(e.name);
  for (const auto& extra : extra_samples()) names.push_back(extra.first);
  for (const std::string& n : names) {
    const auto plain = first.find(n + "/plain");
    ASSERT_NE(plain, first.end()) << n;
    EXPECT_EQ(plain->second.code, CORVID_SUCCESS) << n;
    for (const char* other : {"noise", "noise_after_quarter", "zeros_after_half"}) {
      const auto o = first.find(n + "/" + other);
      ASSERT_NE(o, first.end()) << n << "/" << other;
      EXPECT_NE(o->second.digest, plain->second.digest) << n << "/" << other << " leaves the plain outcome";
    }
  }
  const Sweep second = sweep();
  for (const auto& [name, o] : first) EXPECT_EQ(o.digest, second.at(name).digest) << name << " differs when repeated";
}

// The loaders that may decode on several threads (strips, tiles, slices,
// blocks side by side) end every run as they do on one: the same code,
// errors, reason and samples.
TEST(LoaderSweep, EveryVariantEndsOnThreadsAsOnOne) {
  const Sweep one = sweep();
  RunMode threads;
  threads.threads = 4;
  const Sweep four = sweep(threads);
  ASSERT_EQ(one.size(), four.size());
  for (const auto& [name, o] : one) EXPECT_EQ(o.digest, four.at(name).digest) << name << " differs on threads";
}

// Loaders that take their bytes in place from memory read them otherwise
// from a stream that lends none (as over a file), on one thread and on
// several: every run ends as from memory.
TEST(LoaderSweep, EveryVariantEndsFromAReadingStreamAsFromMemory) {
  const Sweep memory = sweep();
  for (unsigned threads : {1u, 4u}) {
    RunMode mode;
    mode.threads = threads;
    mode.reading = true;
    const Sweep reading = sweep(mode);
    ASSERT_EQ(memory.size(), reading.size());
    for (const auto& [name, o] : memory)
      EXPECT_EQ(o.digest, reading.at(name).digest) << name << " differs from a reading stream on " << threads;
  }
}

}  // namespace

}  // namespace rawlib_loader_sweep_test
