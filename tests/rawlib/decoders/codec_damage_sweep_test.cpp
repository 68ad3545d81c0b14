// The entropy-coded codecs outside the loader table (CR3's CRX of each
// encoding type, with and without wavelet levels and tiles; the compressed
// Fujifilm formats, X-Trans and Bayer, lossless and lossy) over their test
// encoders' samples and over damaged copies: cut at several points, a fixed
// pseudo-random pattern after the headers, runs of zeros or ones, single
// bytes flipped. Damaged data drive the decoders through their rare codes
// (long escapes, values past the range, lines that end early), so each
// run's outcome (the error kind, the counted data errors and the reason
// given, every sample of the frame) is digested against
// codec_damage_sweep_snapshots.txt.
//
// After an intended change, KMO_WRITE_CODEC_DAMAGE_SWEEP=<file> writes the
// new reference; the differences are read before it replaces the old one.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/rawlib/crx_harness.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/fuji_harness.h"
#include "tests/support/rawlib/loader_fixture.h"
#include "tests/support/rawlib/outcome_reference.h"
#include "tests/support/rawlib/panasonic_encoder.h"

namespace rawlib_codec_damage_sweep_test {

namespace {

using Bytes = std::vector<uint8_t>;
using kmo::test::OutcomeDigest;

uint32_t next(uint32_t& seed) { return seed = seed * 1664525u + 1013904223u; }

// A damage applied from `from` (the first byte after the headers) on.
struct Damage {
  std::string name;
  std::function<void(Bytes&, size_t from)> apply;
};

std::vector<Damage> damages() {
  std::vector<Damage> d;
  d.push_back({"plain", [](Bytes&, size_t) {}});
  for (int q = 1; q <= 3; ++q)
    d.push_back({"cut" + std::to_string(q) + "/4", [q](Bytes& b, size_t from) {
                   b.resize(from + (b.size() - from) * q / 4);
                 }});
  d.push_back({"cut_last_byte", [](Bytes& b, size_t) { b.pop_back(); }});
  for (uint32_t s : {11u, 12u, 13u})
    d.push_back({"noise" + std::to_string(s), [s](Bytes& b, size_t from) {
                   uint32_t seed = s;
                   for (size_t i = from; i < b.size(); ++i) b[i] = (uint8_t)(next(seed) >> 16);
                 }});
  d.push_back({"zeros_after_half", [](Bytes& b, size_t from) {
                 std::fill(b.begin() + (long)(from + (b.size() - from) / 2), b.end(), 0);
               }});
  d.push_back({"ones_after_half", [](Bytes& b, size_t from) {
                 std::fill(b.begin() + (long)(from + (b.size() - from) / 2), b.end(), 0xFF);
               }});
  for (int k = 1; k <= 4; ++k)
    d.push_back({"flip" + std::to_string(k), [k](Bytes& b, size_t from) {
                   const size_t at = from + (b.size() - from) * (size_t)k / 5;
                   if (at < b.size()) b[at] ^= 0xA5;
                 }});
  return d;
}

std::string digestOf(int kind, int errors, Corvid& c, const std::vector<uint16_t>& frame) {
  OutcomeDigest d;
  d.of(kind), d.of(errors);
  d.text(c.error_reason(), 512);
  d.add(frame.data(), frame.size() * 2);
  return d.hex();
}

// CRX: planes of a smooth ramp with noise, in the encoding type's range.
struct CrxCase {
  const char* name;
  kmo::test::crx::Options o;
  int pw, ph;
};

std::vector<kmo::test::crx::Plane> crxPlanes(const kmo::test::crx::Options& o, int pw, int ph, uint32_t seed) {
  std::vector<kmo::test::crx::Plane> planes;
  for (int p = 0; p < o.planes; ++p) {
    const int span = o.encoding == 3 ? (p == 0 ? 3000 : 900) : (1 << (o.bits - 1)) - 1;
    kmo::test::crx::Plane v((size_t)pw * ph);
    for (int y = 0; y < ph; ++y)
      for (int x = 0; x < pw; ++x) {
        const int ramp = (x * 53 + y * 29 + p * 17) % (span + 1) - span / 2;
        v[(size_t)y * pw + x] = std::clamp(ramp + (int)(next(seed) >> 24) - 128, -span, span);
      }
    planes.push_back(v);
  }
  return planes;
}

const std::vector<CrxCase>& crxCases() {
  static const std::vector<CrxCase> cases = {
      {"crx_type0_tiles", kmo::test::crx::opts(4, 14, 0, 0, 0, 26, 24), 50, 46},
      {"crx_type1", kmo::test::crx::opts(4, 14, 1, 1, 0, 0, 0), 40, 30},
      {"crx_type3_tiles", kmo::test::crx::opts(4, 14, 3, 2, 0, 26, 24), 50, 46},
      {"crx_type3_levels3", kmo::test::crx::opts(4, 14, 3, 2, 3, 0, 0), 53, 42},
      {"crx_levels1", kmo::test::crx::opts(4, 12, 0, 3, 1, 0, 0), 40, 32},
      {"crx_levels2_tiles", kmo::test::crx::opts(4, 14, 1, 1, 2, 32, 0), 57, 48},
      {"crx_one_plane", kmo::test::crx::opts(1, 8, 0, 0, 0, 30, 23), 60, 45},
  };
  return cases;
}

// `threads`: the threads the codecs may decode on (here and below).
std::map<std::string, std::string> crxSweep(std::map<std::string, int>* kinds, unsigned threads,
                                            std::map<std::string, int>* errors) {
  std::map<std::string, std::string> out;
  uint32_t seed = 5;
  for (const CrxCase& c : crxCases()) {
    const auto planes = crxPlanes(c.o, c.pw, c.ph, seed++);
    const kmo::test::crx::Sample s = kmo::test::crx::encodeSample(c.o, c.pw, c.ph, planes);
    for (const Damage& d : damages()) {
      Bytes bytes = s.bytes;
      d.apply(bytes, s.header_block_size);
      kmo::test::crx::CrxRun<> run;
      run.corvid.set_dataerror_handler(nullptr, nullptr);
      run.setup(kmo::test::crx::headerFor(c.o, c.pw, c.ph, s.header_block_size), bytes);
      run.corvid.imgdata.options.dng_tile_threads = threads;
      const int kind = run.go();
      const std::string name = std::string(c.name) + "/" + d.name;
      out[name] = digestOf(kind, run.corvid.unpacker_data.data_error_count, run.corvid, run.raw);
      (*kinds)[name] = kind;
      (*errors)[name] = run.corvid.unpacker_data.data_error_count;
    }
  }
  return out;
}

// Fujifilm compressed: a ramp with noise and a far value every 41st sample,
// so the escapes are coded too.
struct FujiCase {
  const char* name;
  bool xtrans;
  int bits;
  bool lossless;
  int width, height;
};

const std::vector<FujiCase>& fujiCases() {
  static const std::vector<FujiCase> cases = {
      {"fuji_xtrans14_lossless_two_strips", true, 14, true, 1536, 12},
      {"fuji_xtrans12_lossless", true, 12, true, 768, 6},
      {"fuji_bayer14_lossless", false, 14, true, 768, 12},
      {"fuji_xtrans14_lossy", true, 14, false, 768, 12},
      {"fuji_bayer12_lossy", false, 12, false, 768, 12},
  };
  return cases;
}

std::map<std::string, std::string> fujiSweep(std::map<std::string, int>* kinds, unsigned threads,
                                             std::map<std::string, int>* errors) {
  std::map<std::string, std::string> out;
  uint32_t seed = 9;
  for (const FujiCase& c : fujiCases()) {
    kmo::test::fuji::Options o;
    o.xtrans = c.xtrans, o.bits = c.bits, o.lossless = c.lossless;
    o.raw_width = c.width, o.raw_height = c.height, o.filters = 0x16161616;
    if (!c.lossless) o.q_base = [](int strip, int line) { return (uint8_t)((line * 5 + strip) % 4 * 3); };
    const int max = (1 << c.bits) - 1;
    std::vector<uint16_t> src((size_t)c.width * c.height);
    for (size_t i = 0; i < src.size(); ++i) {
      const int x = (int)(i % c.width), y = (int)(i / c.width);
      int v = (x * 5 + y * 11) % (max / 2) + max / 8 + (int)(next(seed) >> 26);
      if (i % 41 == 0) v = (int)(next(seed) >> 8) & max;
      src[i] = (uint16_t)std::min(v, max);
    }
    const kmo::test::fuji::Encoded enc = kmo::test::fuji::encode(o, src);
    for (const Damage& d : damages()) {
      Bytes bytes = enc.bytes;
      d.apply(bytes, enc.strip_offsets.empty() ? 16 : enc.strip_offsets[0]);
      kmo::test::fuji::FujiRun<> run;
      const std::string name = std::string(c.name) + "/" + d.name;
      if (!run.setup(bytes, o)) {
        out[name] = "header refused";
        (*kinds)[name] = -1;
        continue;
      }
      run.corvid.imgdata.options.dng_tile_threads = threads;
      const int kind = run.go();
      out[name] = digestOf(kind, run.errors(), run.corvid, run.raw);
      (*kinds)[name] = kind;
      (*errors)[name] = run.errors();
    }
  }
  return out;
}

// Panasonic: the block-coded layouts through unpack, in their 16 KiB
// blocks rotated by the load flags, also a row or column off the encoded
// size and with another rotation.
struct PanaCase {
  const char* name;
  void (Corvid::*loader)();
  unsigned encoding, bits, flags;
  int width, height;
  Bytes file;
};

Bytes pagesFile(const std::vector<std::array<uint8_t, 16>>& pages) {
  Bytes out;
  for (const auto& p : pages) out.insert(out.end(), p.begin(), p.end());
  return out;
}

const std::vector<PanaCase>& panaCases() {
  namespace pana = kmo::test::pana;
  static const std::vector<PanaCase> cases = [] {
    std::vector<PanaCase> c;
    std::vector<uint16_t> unused;
    c.push_back({"pana_delta", &Corvid::panasonic_load_raw, 4, 12, 0x2008, 140, 120,
                 pana::rotate_blocks(pana::delta_blocks(140, 120, 17, unused), 0x2008)});
    for (unsigned bits : {12u, 14u}) {
      const auto v = kmo::test::values((size_t)23 * 200, (int)bits, 21);
      c.push_back({bits == 12 ? "pana_groups12" : "pana_groups14", &Corvid::panasonic_load_raw, 5, bits, 0x2008, 23,
                   200, pana::rotate_blocks(pana::encoding5_groups(v, 23, 200, (int)bits), 0x2008)});
    }
    for (bool twelve : {false, true}) {
      const int per = twelve ? 14 : 11, w = per * 3 + 5, h = 21;
      std::vector<std::array<uint8_t, 16>> pages;
      for (int r = 0; r < h; r++)
        for (int k = 0; k < 3; k++) pages.push_back(pana::c6_page(twelve, pana::c6_random_fields(twelve, (unsigned)(r * 31 + k))));
      c.push_back({twelve ? "pana_c6_12" : "pana_c6_14", &Corvid::panasonicC6_load_raw, 6, twelve ? 12u : 14u, 0, w, h,
                   pagesFile(pages)});
    }
    for (int bits : {12, 14}) {
      const int per = bits == 14 ? 9 : 10, w = per * 2 + 3, h = 18;
      const auto v = kmo::test::values((size_t)per * 2 * h, bits, 8);
      std::vector<std::array<uint8_t, 16>> pages;
      for (int k = 0; k < 2 * h; k++)
        pages.push_back(pana::c7_page(bits, std::vector<uint16_t>(v.begin() + k * per, v.begin() + (k + 1) * per)));
      c.push_back({bits == 12 ? "pana_c7_12" : "pana_c7_14", &Corvid::panasonicC7_load_raw, 7, (unsigned)bits, 0, w, h,
                   pagesFile(pages)});
    }
    return c;
  }();
  return cases;
}

// `reading`: the Panasonic data come from a stream that reads its bytes,
// as over a file, instead of one that lends them in place.
std::map<std::string, std::string> panaSweep(std::map<std::string, int>* kinds, unsigned threads,
                                             std::map<std::string, int>* errors, bool reading) {
  struct Shape {
    const char* name;
    int dw, dh;
    unsigned flags;  // XORed into the case's
  };
  const Shape shapes[] = {{"", 0, 0, 0}, {"width+1/", 1, 0, 0}, {"width-1/", -1, 0, 0}, {"height-1/", 0, -1, 0},
                          {"rotation/", 0, 0, 0x1234}};
  std::map<std::string, std::string> out;
  kmo::test::LoaderFixture fx;
  for (const PanaCase& c : panaCases())
    for (const Shape& shape : shapes)
      for (const Damage& d : damages()) {
        if (shape.name[0] && std::string(d.name) != "plain" && std::string(d.name) != "noise11") continue;
        Bytes bytes = c.file;
        d.apply(bytes, 0);
        const int w = c.width + shape.dw, h = c.height + shape.dh;
        fx.reset();
        fx.reading_stream(reading);
        fx.geometry(w, h);
        fx.flags(c.flags ^ shape.flags);
        fx.corvid().unpacker_data.pana_encoding = c.encoding;
        fx.corvid().unpacker_data.pana_bits = c.bits;
        fx.corvid().imgdata.options.dng_tile_threads = threads;
        fx.file(bytes);
        const int r = fx.run(c.loader);
        const std::vector<uint16_t> frame = r == CORVID_SUCCESS ? fx.raw_rows(h, w) : std::vector<uint16_t>();
        const std::string name = std::string(c.name) + "/" + shape.name + d.name;
        out[name] = digestOf(r * 100 + fx.kind(), fx.data_errors(), fx.corvid(), frame);
        (*kinds)[name] = fx.kind();
        (*errors)[name] = fx.data_errors();
      }
  return out;
}

// `errors`: the data errors each run counted.
std::map<std::string, std::string> sweep(std::map<std::string, int>* kinds, unsigned threads = 1,
                                         std::map<std::string, int>* errors = nullptr, bool reading = false) {
  std::map<std::string, int> ignored;
  if (!errors) errors = &ignored;
  std::map<std::string, std::string> all = crxSweep(kinds, threads, errors);
  const std::map<std::string, std::string> fuji = fujiSweep(kinds, threads, errors);
  all.insert(fuji.begin(), fuji.end());
  const std::map<std::string, std::string> pana = panaSweep(kinds, threads, errors, reading);
  all.insert(pana.begin(), pana.end());
  return all;
}

std::string referencePath() {
  return std::string(KMO_SOURCE_DIR) + "/tests/rawlib/decoders/codec_damage_sweep_snapshots.txt";
}

TEST(CodecDamageSweep, EveryDamagedSampleDecodesAsTheReferenceSays) {
  std::map<std::string, int> kinds;
  const std::map<std::string, std::string> now = sweep(&kinds);
  if (kmo::test::writeOrCompareOutcomes(now, referencePath(), "KMO_WRITE_CODEC_DAMAGE_SWEEP"))
    GTEST_SKIP() << "reference written";
}

// Without a reference: the plain samples decode; every damage that reaches
// the coded data leaves another outcome; a cut stream ends with an error or
// counted errors, never as the whole frame; a run repeats exactly.
TEST(CodecDamageSweep, DamageShowsAndRunsRepeat) {
  std::map<std::string, int> kinds;
  const std::map<std::string, std::string> first = sweep(&kinds);
  std::vector<std::string> cases;
  for (const CrxCase& c : crxCases()) cases.push_back(c.name);
  for (const FujiCase& c : fujiCases()) cases.push_back(c.name);
  for (const PanaCase& c : panaCases()) cases.push_back(c.name);
  for (const std::string& c : cases) {
    EXPECT_EQ(kinds.at(c + "/plain"), CORVID_EXC_NONE) << c;
    const std::string& plain = first.at(c + "/plain");
    for (const char* d : {"cut1/4", "cut2/4", "cut3/4", "noise11", "noise12", "noise13", "zeros_after_half"})
      EXPECT_NE(first.at(c + "/" + d), plain) << c << "/" << d << " leaves the plain outcome";
  }
  std::map<std::string, int> again_kinds;
  const std::map<std::string, std::string> second = sweep(&again_kinds);
  EXPECT_TRUE(first == second) << "a sweep differs when repeated";
}

// Planes, strips and blocks decoded side by side, and blocks read from a
// stream that lends no bytes in place, end every run as on one thread from
// memory: refused with the same kind, or decoded with the same data errors
// counted and the same frame. The first data error of a run is judged by
// the input as its own reader left it, not by wherever another thread's
// reader left it. (A refused run's frame is not compared: how far the
// other threads got before the refusal is theirs.)
TEST(CodecDamageSweep, RunsEndAlikeOnThreadsAndFromAReadingStream) {
  struct Way {
    const char* name;
    unsigned threads;
    bool reading;
    std::map<std::string, int> kinds, errors;
    std::map<std::string, std::string> digests;
  };
  Way one{"one thread from memory", 1, false, {}, {}, {}};
  std::vector<Way> others = {{"four threads", 4, false, {}, {}, {}},
                             {"a reading stream", 1, true, {}, {}, {}},
                             {"a reading stream on four threads", 4, true, {}, {}, {}}};
  one.digests = sweep(&one.kinds, one.threads, &one.errors, one.reading);
  for (Way& w : others) w.digests = sweep(&w.kinds, w.threads, &w.errors, w.reading);
  size_t clean = 0, with_errors = 0;
  for (const auto& [name, digest] : one.digests) {
    const int kind = one.kinds.at(name);
    for (const Way& w : others) {
      EXPECT_EQ(kind, w.kinds.at(name)) << name << " ends otherwise on " << w.name;
      EXPECT_EQ(one.errors.at(name), w.errors.at(name)) << name << " counts other errors on " << w.name;
      if (kind == CORVID_EXC_NONE) EXPECT_EQ(digest, w.digests.at(name)) << name << " differs on " << w.name;
    }
    if (kind == CORVID_EXC_NONE) (one.errors.at(name) == 0 ? clean : with_errors)++;
  }
  EXPECT_GE(clean, 150u) << clean << " runs without errors";
  EXPECT_GE(with_errors, 5u) << with_errors << " runs that end with counted errors";
}

}  // namespace

}  // namespace rawlib_codec_damage_sweep_test
