// What every base loader promises through unpack: a pending cancellation
// ends the loaders that test for it, and the row loaders of camera modules
// (which do not) still finish.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/loader_fixture.h"
#include "tests/support/rawlib/loader_samples.h"
#include "tests/support/rawlib/outcome_reference.h"

namespace {

using namespace kmo::test;

const std::set<std::string>& untested_loaders() {
  static const std::set<std::string> untested = {"broadcom", "android_tight", "android_loose", "rpi8",
                                          "rpi12",    "rpi14",         "rpi16",         "nikon_14bit",
                                          "nikon_coolscan",
                                          "smal_v6",  "smal_v9",       "sony_arq",
                                          "pentax_4shot",  // its frame loader here tests nothing
                                          // plain words are one read; S strips are read without a test
                                          "phase_one", "phase_one_s"};
  return untested;
}

TEST(LoaderContract, CancellationEndsTheLoadersThatTestForIt) {
  const std::set<std::string>& untested = untested_loaders();
  for (const auto& s : loader_samples()) {
    const LoaderEntry& e = loader_table()[s.setup.loader];
    LoaderFixture fx;
    s.setup.apply(fx, s.data);
    fx.corvid().setCancelFlag();
    const int r = fx.run(e.loader);
    if (untested.count(e.name)) {
      EXPECT_EQ(r, CORVID_SUCCESS) << e.name;
    } else {
      EXPECT_EQ(r, CORVID_CANCELLED_BY_CALLBACK) << e.name;
      EXPECT_EQ(fx.kind(), CORVID_EXC_CANCELLED) << e.name;
    }
  }
}

// Where each loader looks for a cancel asked for part way: the checks a run
// of its sample and of a few variants makes, on one thread, and how each
// run ends, held against
// loader_cancel_checks.txt (KMO_WRITE_LOADER_CANCEL_CHECKS=<file> writes a
// new one after an intended change). Beside the reference: the loaders
// that test for cancellation check more often than unpack does around a
// loader that does not, and those that do not check no more than that.
TEST(LoaderContract, EveryLoaderLooksForACancelWhereTheReferenceSays) {
  const std::set<std::string>& untested = untested_loaders();
  std::map<std::string, unsigned long long> checks;
  std::map<std::string, std::string> now;
  std::map<std::string, int> seen;
  // The plain sample, the frame twice as tall over the same data (the rows
  // past the data take the loaders' other ways), and DNG data in tiles of
  // each size.
  struct Variant {
    const char* name;
    bool (*change)(LoaderSetup&);
  };
  const Variant variants[] = {
      {"plain", [](LoaderSetup&) { return true; }},
      {"tall", [](LoaderSetup& s) { return s.raw_height < 128 && (s.raw_height *= 2, true); }},
      {"tile1", [](LoaderSetup& s) { return (s.dng & 0x80) && s.dng_tile != 1 && (s.dng_tile = 1, true); }},
      {"tile2", [](LoaderSetup& s) { return (s.dng & 0x80) && s.dng_tile != 2 && (s.dng_tile = 2, true); }},
      {"tile3", [](LoaderSetup& s) { return (s.dng & 0x80) && s.dng_tile != 3 && (s.dng_tile = 3, true); }},
  };
  for (const auto& s : loader_samples()) {
    const LoaderEntry& e = loader_table()[s.setup.loader];
    const std::string sample = std::string(e.name) + "/" + std::to_string(seen[e.name]++);
    for (const Variant& v : variants) {
      LoaderSetup setup = s.setup;
      if (!v.change(setup)) continue;
      LoaderFixture fx;
      setup.apply(fx, s.data);
      fx.corvid().imgdata.options.dng_tile_threads = 1;
      const int r = fx.run(e.loader);
      const std::string name = sample + "/" + v.name;
      now[name] = std::to_string(fx.cancel_checks()) + " " + std::to_string(r);
      if (std::string(v.name) == "plain") {
        ASSERT_EQ(r, CORVID_SUCCESS) << name;
        checks[sample] = fx.cancel_checks();
      }
    }
  }
  if (kmo::test::writeOrCompareOutcomes(now, std::string(KMO_SOURCE_DIR) + "/tests/rawlib/decoders/loader_cancel_checks.txt",
                                        "KMO_WRITE_LOADER_CANCEL_CHECKS"))
    GTEST_SKIP() << "reference written";
  const unsigned long long around = checks.at("broadcom/0");
  for (const auto& [name, n] : checks) {
    const std::string loader = name.substr(0, name.find('/'));
    if (untested.count(loader))
      EXPECT_EQ(n, around) << name;
    else
      EXPECT_GT(n, around) << name;
  }
}

// unpack hands the loaders it trusts to write their whole frame a kept
// buffer as it is, still holding the earlier image. Run again over such a
// frame, each of them leaves what it left over a fresh one: every pixel it
// does not decode, it clears. (Floating-point DNG data are left out: their
// integers are scaled by what the run before left.)
TEST(LoaderContract, AKeptFrameShowsNothingOfAnEarlierImage) {
  std::map<std::string, int> seen;
  int trusted = 0;
  for (const auto& s : loader_samples()) {
    const LoaderEntry& e = loader_table()[s.setup.loader];
    if ((s.setup.dng & 0x80) && (s.setup.dng & 0x20)) continue;
    const std::string sample = std::string(e.name) + "/" + std::to_string(seen[e.name]++);
    // The whole data, and data cut short that still load (with data
    // errors), over the sample's frame and with margins (the rows past the
    // visible ones may not be stored): the pixels they do not reach must be
    // cleared too.
    for (const bool margins : {false, true})
    for (const size_t keep : {s.data.size(), s.data.size() / 2, s.data.size() / 4}) {
      const std::string name =
          sample + (margins ? " with margins" : "") + " keeping " + std::to_string(keep) + " bytes";
      LoaderSetup setup = s.setup;
      if (margins) {
        if (setup.raw_width <= 3 || setup.raw_height <= 2) continue;
        setup.top = 1, setup.left = 2;
      }
      LoaderFixture fx;
      setup.apply(fx, std::vector<uint8_t>(s.data.begin(), s.data.begin() + (long)keep));
      const int r = fx.run(e.loader);
      if (keep == s.data.size() && !margins) ASSERT_EQ(r, CORVID_SUCCESS) << name;
      Corvid& c = fx.corvid();
      const corvid_image_sizes_t& S = c.imgdata.sizes;
      if (r != CORVID_SUCCESS || !c.imgdata.raw.raw_image) continue;
      const Corvid::loader_fn run_through = c.load_raw;
      c.load_raw = e.loader;
      const bool whole = c.loader_writes_whole_frame();
      c.load_raw = run_through;
      if (!whole) continue;
      trusted++;
      const std::vector<uint16_t> fresh = fx.raw_rows(S.raw_height, S.raw_width);
      const int again = fx.rerun_over_stale(e.loader, 0xA5A5);
      EXPECT_EQ(fx.raw_rows(S.raw_height, S.raw_width), fresh) << name << ", ending with kind " << again;
    }
  }
  EXPECT_GE(trusted, 19);
}

}  // namespace
