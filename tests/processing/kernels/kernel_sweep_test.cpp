// Every slice converter and kernel of the processor over one set of small
// deterministic inputs: each layout (mosaic of the four 2x2 codes and of
// other codes, X-Trans at half and full size, the rotated layout and its
// interpolation, three- and four-colour data from each buffer kind,
// one-colour data), 16-bit and float samples, whole, edge and odd-sized
// tiles, levels below the black level and beyond the range. Each case's
// outputs (every float, code, RGBA pixel, histogram counter and statistic)
// are digested against kernel_sweep_digests.txt, so a change to any step of
// any kernel shows as the cases whose outcome moved. Beside the reference:
// every vector variant must give the plain variant's digest, and no two
// cases may give the same one (a kernel that ignores its input or its
// rectangle would).
//
// After an intended change, KMO_WRITE_KERNEL_SWEEP=<file> writes the new
// reference lines; the differences are read before it replaces the old one.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "processing/kernels/auto_wb_jobs.h"
#include "processing/kernels/kernels.h"
#include "processing/kernels/lin_interpolate.h"
#include "processing/kernels/mono_kernels.h"
#include "processing/kernels/rotated_kernels.h"
#include "processing/kernels/sliced_kernels.h"
#include "processing/kernels/slice_converters.h"
#include "processing/kernels/xtrans_kernels.h"
#include "tests/support/processing/slice_fixtures.h"
#include "tests/support/rawlib/outcome_digest.h"
#include "tests/support/rawlib/outcome_reference.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace kernels_kernel_sweep_test {

namespace {

using kmo::test::Avx2Switch;
using kmo::test::OutcomeDigest;
using kmo::test::OwnedSlice;

constexpr int imageW = 100, imageH = 92, top = 2, left = 3;
constexpr int bufferW = imageW + left + 5, bufferH = imageH + top + 3;
constexpr char xtrans[6][6] = {{1, 1, 0, 1, 1, 2}, {1, 1, 2, 1, 1, 0}, {2, 0, 1, 0, 2, 1},
                               {1, 1, 2, 1, 1, 0}, {1, 1, 0, 1, 1, 2}, {0, 2, 1, 2, 0, 1}};
constexpr quint32 twoByTwo[] = {0xB4B4B4B4, 0x4B4B4B4B, 0xE1E1E1E1, 0x1E1E1E1E};
// Three-colour codes (no colour 3) and an eight-row code.
constexpr quint32 otherCodes[] = {0x94949494, 0x16161616, 0xe1e4e1e4};
const float black[4] = {260.0f, 300.0f, 240.0f, 280.0f};

// A 16-bit sample: mostly ordinary levels, sometimes below the black level
// or at the top of the range.
quint16 sample16(std::mt19937& rng) {
  const unsigned pick = rng() % 10;
  if (pick == 0) return 65535;
  if (pick == 1) return quint16(rng() % 300);
  return quint16(rng() % 65536);
}

// A float sample of data scaled to 0..1: ordinary values, negative ones,
// values beyond the range, infinities and not-a-number.
float sampleFloat(std::mt19937& rng) {
  const unsigned pick = rng() % 50;
  if (pick == 0) return std::numeric_limits<float>::quiet_NaN();
  if (pick == 1) return std::numeric_limits<float>::infinity();
  if (pick == 2) return -1e30f;
  if (pick < 6) return -float(rng() % 1000) / 1000.0f;
  return float(rng() % 130000) / 100000.0f;
}

// The decoded buffers of every kind, the visible image inside margins.
struct Buffers {
  std::vector<quint16> mono16, ushort4, ushort3;
  std::vector<float> monoFloat, float4, float3;
  std::vector<uchar> codeTable = std::vector<uchar>(65536);
  std::vector<quint32> grey = std::vector<quint32>(65536), curve = std::vector<quint32>(65536);

  Buffers() {
    std::mt19937 rng(2027);
    const size_t n = size_t(bufferW) * bufferH;
    mono16.resize(n);
    for (quint16& v : mono16) v = sample16(rng);
    ushort4.resize(4 * n);
    for (quint16& v : ushort4) v = sample16(rng);
    ushort3.resize(3 * n);
    for (quint16& v : ushort3) v = sample16(rng);
    monoFloat.resize(n);
    for (float& v : monoFloat) v = sampleFloat(rng);
    float4.resize(4 * n);
    for (float& v : float4) v = sampleFloat(rng);
    float3.resize(3 * n);
    for (float& v : float3) v = sampleFloat(rng);
    for (uchar& c : codeTable) c = uchar(rng());
    for (quint32& g : grey) g = quint32(rng());
    for (quint32& c : curve) c = quint32(rng());
  }

  // A source of one buffer kind (the others absent).
  enum Kind { Mono16, MonoFloat, Float4, Float3, Ushort4, Ushort3 };
  raw_source_t source(Kind kind, quint32 filters) const {
    raw_source_t s;
    s.filters = filters;
    s.topMargin = top;
    s.leftMargin = left;
    switch (kind) {
      case Mono16:
        s.mono16 = mono16.data();
        s.pitch = bufferW * sizeof(quint16);
        break;
      case MonoFloat:
        s.monoFloat = monoFloat.data();
        s.pitch = bufferW * sizeof(float);
        break;
      case Float4:
        s.float4 = reinterpret_cast<const float(*)[4]>(float4.data());
        s.pitch = bufferW * 4 * sizeof(float);
        break;
      case Float3:
        s.float3 = reinterpret_cast<const float(*)[3]>(float3.data());
        s.pitch = bufferW * 3 * sizeof(float);
        break;
      case Ushort4:
        s.ushort4 = reinterpret_cast<const quint16(*)[4]>(ushort4.data());
        s.pitch = bufferW * 4 * sizeof(quint16);
        break;
      case Ushort3:
        s.ushort3 = reinterpret_cast<const quint16(*)[3]>(ushort3.data());
        s.pitch = bufferW * 3 * sizeof(quint16);
        break;
    }
    return s;
  }
};

const Buffers& buffers() {
  static const Buffers b;
  return b;
}

// A slice holding stale bytes, as slices come back from earlier images.
struct Stale : OwnedSlice {
  Stale(int side, KMO_PixelType type) : OwnedSlice(side, type) { std::memset((**this).data, 0x5A, bytes()); }
};

void digestSlice(OutcomeDigest& d, const OwnedSlice& s) {
  const std::vector<uchar> bytes = s.copy();
  d.add(bytes.data(), bytes.size());
}
template <int C>
void digestBins(OutcomeDigest& d, const std::vector<hist_t<C>>& bins) {
  for (const hist_t<C>& b : bins) d.add(b.c, sizeof b.c);
}

// One converter run: float and code slices holding stale bytes, bins of
// its own and the job that points at them.
struct Conversion {
  Stale floats, codes;
  std::vector<hist_t<4>> bins = std::vector<hist_t<4>>(256);
  slice_job_t job;

  Conversion(int floatSide, KMO_PixelType floatType, int codeSide, const QRect& outer, float scale,
             const QRect& inner)
      : floats(floatSide, floatType), codes(codeSide, PIXEL_BYTE4) {
    job.outer = outer;
    job.floats = &*floats;
    job.codes = &*codes;
    job.black = black;
    job.scale = scale;
    job.inner = inner;
    job.bins = bins.data();
    job.codeTable = buffers().codeTable.data();
  }
  // The digest of `extra` (when given), the floats, the codes and the bins.
  std::string digest(const OwnedSlice* extra = nullptr) const {
    OutcomeDigest d;
    if (extra) digestSlice(d, *extra);
    digestSlice(d, floats);
    digestSlice(d, codes);
    digestBins(d, bins);
    return d.hex();
  }
};

// Outer rectangles of tiles: whole slices, edge tiles of odd sides, tiles
// starting at odd rows and columns, thin ones.
const QRect wholeAndEdgeTiles[] = {QRect(0, 0, 64, 64), QRect(36, 24, 64, 64), QRect(64, 64, 36, 28),
                                   QRect(1, 3, 37, 29),  QRect(5, 7, 11, 3),    QRect(2, 1, 64, 2)};
// The same for X-Trans, whose slices start at multiples of 6.
const QRect xtransTiles[] = {QRect(0, 0, 64, 64), QRect(36, 24, 64, 64), QRect(66, 60, 34, 32),
                             QRect(18, 6, 37, 29), QRect(6, 12, 11, 3),  QRect(0, 0, 40, 2),
                             QRect(12, 6, 5, 8)};

std::string rectName(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}
std::string hexCode(quint32 filters) {
  char s[16];
  snprintf(s, sizeof s, "%08x", filters);
  return s;
}

// The inner rectangle of a tile in slice coordinates: a one-pixel ring off.
QRect innerOf(int w, int h) { return QRect(1, 1, std::max(w - 2, 0), std::max(h - 2, 0)); }

// A case: its name and, per variant of the kernel, its digest.
struct Outcomes {
  std::map<std::string, std::string> digests;  // case -> digest of its first variant
  std::vector<std::string> variantMismatches;

  // Runs `run` once per variant (`variants` names them; the first is the
  // reference one) and records the first digest; any other variant must
  // give the same.
  void add(const std::string& name, const std::vector<std::function<void()>>& setVariant,
           const std::function<std::string()>& run) {
    std::string first;
    for (size_t v = 0; v < setVariant.size(); ++v) {
      setVariant[v]();
      const std::string got = run();
      if (v == 0)
        first = got;
      else if (got != first)
        variantMismatches.push_back(name + " variant " + std::to_string(v));
    }
    digests[name] = first;
  }
};

// The plain and (where the processor has it) the AVX2 dispatch.
std::vector<std::function<void()>> plainAndAvx2() {
  std::vector<std::function<void()>> v{[] { Avx2Switch::plain(); }};
  if (Avx2Switch::available()) v.push_back([] { Avx2Switch::avx2(); });
  return v;
}
const std::vector<std::function<void()>> once{[] {}};

void sweepXTrans(Outcomes& out) {
  const Buffers& b = buffers();
  const raw_source_t src = b.source(Buffers::Mono16, 9);
  const float k = kmo_xtransBlack(black, 3);
  for (const QRect& outer : xtransTiles) {
    out.add("xtrans full " + rectName(outer), plainAndAvx2(), [&] {
      Stale raw(64, PIXEL_FLOAT1);
      Conversion c(64, PIXEL_FLOAT4, 64, outer, 1.0f, innerOf(outer.width(), outer.height()));
      kmo_xtransFullSlice(src, xtrans, outer, outer.size(), &*raw, &*c.floats, &*c.codes, k, c.job.inner,
                          c.bins.data(), b.codeTable.data());
      return c.digest(&raw);
    });
    out.add("xtrans half " + rectName(outer), once, [&] {
      Conversion c(32, PIXEL_FLOAT4, 32, outer, 1.0f, innerOf(outer.width() / 2, outer.height() / 2));
      fxt2float_half_job(src, xtrans, outer, &*c.floats, &*c.codes, k, c.job.inner, c.bins.data(),
                         b.codeTable.data());
      return c.digest();
    });
  }
}

// The half-size inner rectangle of a mosaic tile.
QRect halfInnerOf(const QRect& outer) { return innerOf((outer.width() + 1) / 2, (outer.height() + 1) / 2); }

std::string mosaicName(quint32 filters, Buffers::Kind kind, const QRect& outer) {
  return "mosaic " + hexCode(filters) + (kind == Buffers::Mono16 ? " 16-bit " : " float ") + rectName(outer);
}

void sweepMosaic(Outcomes& out) {
  const Buffers& b = buffers();
  // The three row-pair bodies, each called directly.
  int body = 0;
  std::vector<std::function<void()>> bodies{[&] { body = 0; }, [&] { body = 1; }};
  if (Avx2Switch::available()) bodies.push_back([&] { body = 2; });
  for (quint32 filters : twoByTwo)
    for (Buffers::Kind kind : {Buffers::Mono16, Buffers::MonoFloat})
      for (const QRect& outer : wholeAndEdgeTiles)
        out.add(mosaicName(filters, kind, outer), bodies, [&] {
          Conversion c(64, PIXEL_FLOAT1, 32, outer, 40000.0f, halfInnerOf(outer));
          (body == 0 ? b2slice_gw_plain : body == 1 ? b2slice_gw_sse : b2slice_gw_avx)(b.source(kind, filters), c.job);
          return c.digest();
        });
  for (quint32 filters : otherCodes)
    for (Buffers::Kind kind : {Buffers::Mono16, Buffers::MonoFloat})
      for (const QRect& outer : wholeAndEdgeTiles)
        out.add(mosaicName(filters, kind, outer), once, [&] {
          Conversion c(32, PIXEL_FLOAT4, 32, outer, 40000.0f, halfInnerOf(outer));
          bayer2slices_RGGB(b.source(kind, filters), c.job);
          return c.digest();
        });
}

void sweepLinear(Outcomes& out) {
  const Buffers& b = buffers();
  const std::pair<Buffers::Kind, const char*> kinds[] = {{Buffers::Float4, "float4"},
                                                          {Buffers::Float3, "float3"},
                                                          {Buffers::Ushort4, "ushort4"},
                                                          {Buffers::Ushort3, "ushort3"}};
  for (const auto& [kind, kindName] : kinds)
    for (const QRect& outer : wholeAndEdgeTiles) {
      const raw_source_t src = b.source(kind, 0);
      int variantIndex = 0;
      std::vector<std::function<void()>> variants{[&] { variantIndex = 0; }};
      if (Avx2Switch::available()) variants.push_back([&] { variantIndex = 1; });
      out.add(std::string("linear ") + kindName + " " + rectName(outer), variants, [&] {
        Conversion c(64, PIXEL_FLOAT4, 64, outer, 50000.0f, innerOf(outer.width(), outer.height()));
        (variantIndex == 0 ? l2slice : l2slice_avx)(src, c.job);
        return c.digest();
      });
    }
}

void sweepMono(Outcomes& out) {
  const Buffers& b = buffers();
  for (Buffers::Kind kind : {Buffers::Mono16, Buffers::MonoFloat})
    for (const QRect& outer : wholeAndEdgeTiles) {
      const std::string tile = (kind == Buffers::Mono16 ? " 16-bit " : " float ") + rectName(outer);
      Stale levels(64, PIXEL_FLOAT1);
      out.add("mono levels" + tile, once, [&] {
        std::memset(levels->data, 0x5A, levels.bytes());
        Stale codes(64, PIXEL_BYTE4);
        std::vector<hist_t<4>> bins(256);
        // The inner rectangle includes both ends.
        const QRect inner(1, 1, std::max(outer.width() - 2, 0), std::max(outer.height() - 2, 0));
        g2slice(b.source(kind, 0), outer, &*levels, &*codes, black[0], 45000.0f, inner, bins.data(),
                b.grey.data());
        OutcomeDigest d;
        digestSlice(d, levels);
        digestSlice(d, codes);
        digestBins(d, bins);
        return d.hex();
      });
      out.add("mono render plain" + tile, once, [&] {
        Stale rgba(64, PIXEL_BYTE4);
        g2bwprocess(outer, &*levels, &*rgba, b.curve.data());
        OutcomeDigest d;
        digestSlice(d, rgba);
        return d.hex();
      });
      // The AVX2 variant repeats the edge pixels of a tile narrower or
      // lower than its slice.
      if (Avx2Switch::available() && (outer.width() < 64 || outer.height() < 64))
        out.add("mono render avx2" + tile, once, [&] {
          Stale rgba(64, PIXEL_BYTE4);
          g2bwprocess_avx(outer, &*levels, &*rgba, b.curve.data());
          OutcomeDigest d;
          digestSlice(d, rgba);
          return d.hex();
        });
    }
}

// The rotated layout: placement of the samples, the codes the interpolation
// never reaches, the ring and the inner pixels.
void sweepRotated(Outcomes& out) {
  const Buffers& b = buffers();
  struct Sensor {
    int L, F, W;
  };
  const Sensor sensors[] = {{1, 40, 86}, {0, 24, 72}};
  const QRect tiles[] = {QRect(0, 0, 64, 64), QRect(30, 20, 64, 64), QRect(64, 40, 22, 24), QRect(5, 9, 13, 6)};
  code_item_t table[16][16];
  fill_codes(table, 64, twoByTwo[0]);
  const lin_interpolate_cells_t cells(table);
  for (const Sensor& s : sensors)
    for (const QRect& outer : tiles) {
      const raw_source_t src = b.source(Buffers::Mono16, twoByTwo[0]);
      const QSize rawSize(imageW + left, imageH + top);
      out.add("rotated L" + std::to_string(s.L) + " " + rectName(outer), once, [&] {
        Stale floats(64, PIXEL_FLOAT4), rawPlane(64, PIXEL_FLOAT1), codes(64, PIXEL_BYTE4);
        std::vector<hist_t<4>> bins(256);
        const QRect inner = innerOf(outer.width(), outer.height());
        fr2slice(src, rawSize, twoByTwo[0], s.F, s.L, outer, &*floats, &*rawPlane, black);
        clear_unreached_codes(1, s.W, outer, s.F, &*floats, &*codes);
        border_interpolate(1, s.W, outer, s.F, twoByTwo[0], 4, &*floats, &*codes, inner, bins.data(),
                           b.codeTable.data());
        lin_interpolate_rows(cells, s.W, outer, s.F, &*floats, &*codes, inner, bins.data(), b.codeTable.data(), 0,
                             INT_MAX);
        OutcomeDigest d;
        digestSlice(d, floats);
        digestSlice(d, rawPlane);
        digestSlice(d, codes);
        digestBins(d, bins);
        return d.hex();
      });
    }
}

// Gray-world statistics of every slice kind.
void sweepAutoWb(Outcomes& out) {
  std::mt19937 rng(31);
  OwnedSlice four(64, PIXEL_FLOAT4), one(64, PIXEL_FLOAT1);
  for (size_t i = 0; i < 64 * 64 * 4; ++i) four.floats()[i] = float(rng() % 50000) - (i % 997 == 0 ? 60000.0f : 0.0f);
  for (size_t i = 0; i < 64 * 64; ++i) one.floats()[i] = float(rng() % 50000) + (i % 1013 == 0 ? 20000.0f : 0.0f);
  const float white = 60000.0f;
  const QRect pieces[] = {QRect(0, 0, 64, 64), QRect(8, 16, 40, 24), QRect(3, 5, 29, 17)};
  const auto digest = [](const float* r, int n) {
    OutcomeDigest d;
    d.add(r, sizeof(float) * size_t(n));
    return d.hex();
  };
  for (const QRect& piece : pieces) {
    const std::string p = " " + rectName(piece);
    out.add("autowb float4" + p, once, [&] {
      float r[8] = {};
      calcAutoWB_slice_job_float4(&*four, white, piece, r);
      return digest(r, 8);
    });
    out.add("autowb rotated" + p, once, [&] {
      float r[8] = {};
      calcAutoWB_slice_job_float4_fujir(&*four, white, piece, r, QRect(8, 8, 64, 64), 40, 80, 2);
      return digest(r, 8);
    });
    for (quint32 filters : {twoByTwo[0], twoByTwo[3]}) {
      out.add("autowb mosaic " + hexCode(filters) + p, once, [&] {
        float r[8] = {};
        calcAutoWB_slice_job_float1(filters, &*one, white, piece, r);
        return digest(r, 8);
      });
      out.add("autowb micro " + hexCode(filters) + p, once, [&] {
        float r[8] = {};
        calcAutoWB_slice_microjob(filters, &*one, piece, r);
        return digest(r, 8);
      });
    }
  }
}

// Rendering and histograms through their dispatchers, every layout.
void sweepRender(Outcomes& out) {
  std::mt19937 rng(47);
  OwnedSlice four(64, PIXEL_FLOAT4), one(64, PIXEL_FLOAT1);
  kmo::test::fillRandom(four.floats(), 64 * 64 * 4, rng, 40000.0f);
  kmo::test::fillRandom(one.floats(), 64 * 64, rng, 40000.0f);
  const kmo::test::KernelParams params(rng);
  struct Layout {
    const char* name;
    quint32 filters;
    uint colours;
    bool mosaic;
    int D, W;
  };
  // (Four colours of a mosaic code count as four channels do.)
  const Layout layouts[] = {{"four channels", 0, 4, false, 0, 0},         {"three colours", 0x94949494, 3, false, 0, 0},
                            {"mosaic 3", 0xB4B4B4B4, 3, true, 0, 0},      {"mosaic 4", 0x4B4B4B4B, 4, true, 0, 0},
                            {"rotated 3", 0x94949494, 3, false, 40, 86}, {"rotated 4", 0x94949494, 4, false, 40, 86}};
  const QSize sizes[] = {QSize(64, 64), QSize(37, 29), QSize(11, 6)};
  const QPoint tileAt(20, 10), rotatedTileAt(10, 24);
  for (const Layout& l : layouts)
    for (const QSize& valid : sizes) {
      // A small rotated tile here lies outside the diamond: nothing to count.
      if (l.D && valid.width() < 20) continue;
      const std::string c = std::string(l.name) + " " + std::to_string(valid.width()) + "x" +
                            std::to_string(valid.height());
      const OwnedSlice& in = l.mosaic ? one : four;
      out.add("render " + c, plainAndAvx2(), [&] {
        Stale rgba(64, PIXEL_BYTE4);
        const QRect tile(l.D ? rotatedTileAt : tileAt, valid);
        processJob_map1(l.filters, l.colours, *const_cast<OwnedSlice&>(in), &*rgba, params.wb, params.scale,
                        params.matrix, params.lut.data(), valid, tile, l.D, l.W);
        OutcomeDigest d;
        digestSlice(d, rgba);
        return d.hex();
      });
      out.add("histogram " + c, plainAndAvx2(), [&] {
        const QRect tile(l.D ? rotatedTileAt : tileAt, valid);
        const level_histogram_t h =
            calcHist_map1(l.colours, l.filters, *const_cast<OwnedSlice&>(in), params.wb, params.scale,
                          params.matrix, innerOf(valid.width(), valid.height()), tile, l.D, l.W);
        OutcomeDigest d;
        d.of(h.count);
        for (const auto& bin : h.bins) d.add(bin.c, sizeof bin.c);
        return d.hex();
      });
    }
}

std::string referencePath() {
  return std::string(KMO_SOURCE_DIR) + "/tests/processing/kernels/kernel_sweep_digests.txt";
}

TEST(KernelSweep, EveryKernelGivesTheReferenceOutcomesAndEachVariantTheSame) {
  Avx2Switch guard;
  Outcomes now;
  sweepXTrans(now);
  sweepMosaic(now);
  sweepLinear(now);
  sweepMono(now);
  sweepRotated(now);
  sweepAutoWb(now);
  sweepRender(now);
  Avx2Switch::avx2();

  for (const std::string& m : now.variantMismatches) ADD_FAILURE() << m << " differs from the plain kernel";
  std::map<std::string, std::string> byDigest;
  for (const auto& [name, digest] : now.digests) {
    const auto [it, fresh] = byDigest.emplace(digest, name);
    if (!fresh) ADD_FAILURE() << name << " gives the outcome of " << it->second;
  }

  if (kmo::test::writeOrCompareOutcomes(now.digests, referencePath(), "KMO_WRITE_KERNEL_SWEEP"))
    GTEST_SKIP() << "reference written";
}

// Slices whose side is not a multiple of four floats have rows off the
// 16-byte boundary every other row: the vector row-pair bodies then store
// without streaming, and give what the plain body gives all the same.
TEST(KernelSweep, MosaicBodiesGiveThePlainOutcomeOnRowsOffTheVectorBoundary) {
  const Buffers& b = buffers();
  using Body = void (*)(const raw_source_t&, const slice_job_t&);
  std::vector<std::pair<Body, const char*>> bodies{{b2slice_gw_sse, "SSE4.1"}};
  if (Avx2Switch::available()) bodies.push_back({b2slice_gw_avx, "AVX2"});
  for (Buffers::Kind kind : {Buffers::Mono16, Buffers::MonoFloat})
    for (const QRect& outer : {QRect(0, 0, 34, 34), QRect(37, 25, 34, 29)}) {
      const raw_source_t src = b.source(kind, twoByTwo[1]);
      const QRect inner = halfInnerOf(outer);
      Conversion plain(34, PIXEL_FLOAT1, 17, outer, 40000.0f, inner);
      b2slice_gw_plain(src, plain.job);
      for (const auto& [body, name] : bodies) {
        SCOPED_TRACE(mosaicName(twoByTwo[1], kind, outer) + " " + name);
        Conversion c(34, PIXEL_FLOAT1, 17, outer, 40000.0f, inner);
        ASSERT_NE(reinterpret_cast<std::uintptr_t>(c.job.floats->row<float>(1)) % 16, 0u);
        body(src, c.job);
        EXPECT_EQ(c.floats.copy(), plain.floats.copy());
        EXPECT_EQ(c.digest(), plain.digest());
      }
    }
}

}  // namespace

}  // namespace kernels_kernel_sweep_test
