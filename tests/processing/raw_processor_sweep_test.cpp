// Every sensor kind the processor opens, under the settings that steer its
// levels, exposure, white balance and conversion, taken through the whole
// road (levels, white-balance table, conversion into slices, histogram,
// exposure and clipping levels, display tables, CPU rendering). Each case's
// outcome (the layout, the written pixels of every plane, the histogram, the
// levels, multipliers, matrix and tables the rendering uses) is digested
// against raw_processor_sweep_digests.txt, so a change to any step of the
// road shows as the cases whose outcome moved. Beside the reference: one
// worker and many give the same outcome, and every setting varied here
// moves the outcome of some sensor kind.
//
// After an intended change, KMO_WRITE_PROCESSOR_SWEEP=<file> writes the new
// reference lines; the differences are read before it replaces the old one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "processing/raw_processor.h"
#include "tests/support/processing/synthetic_decoder.h"
#include "tests/support/rawlib/outcome_digest.h"
#include "tests/support/rawlib/outcome_reference.h"
#include "vocab/cpu_features.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace processing_raw_processor_sweep_test {

namespace {

using kmo::test::OutcomeDigest;
using kmo::test::SyntheticDecoder;

struct Sensor {
  const char* name;
  SyntheticDecoder::Kind kind;
  unsigned filters;
  int colors;
  unsigned short fujiWidth;
};

const Sensor sensors[] = {
    {"bayer-rggb", SyntheticDecoder::Mono16, 0xB4B4B4B4, 3, 0},
    {"bayer-bggr", SyntheticDecoder::Mono16, 0x1E1E1E1E, 4, 0},
    {"bayer-float", SyntheticDecoder::MonoFloat, 0x4B4B4B4B, 3, 0},
    {"mosaic-3colour", SyntheticDecoder::Mono16, 0x94949494, 3, 0},
    {"mosaic-8row", SyntheticDecoder::Mono16, 0xe1e4e1e4, 4, 0},
    {"mosaic-float", SyntheticDecoder::MonoFloat, 0x16161616, 3, 0},
    {"linear3", SyntheticDecoder::Color3, 0, 3, 0},
    {"linear4", SyntheticDecoder::Color4, 0, 4, 0},
    {"linear3-float", SyntheticDecoder::Float3, 0, 3, 0},
    {"linear4-float", SyntheticDecoder::Float4, 0, 4, 0},
    {"xtrans", SyntheticDecoder::Mono16, 9, 3, 0},
    {"rotated", SyntheticDecoder::Mono16, 0x94949494, 3, 40},
    {"mono", SyntheticDecoder::Mono16, 0, 1, 0},
};

// A settings variant: a name and what it changes.
struct Setting {
  const char* name;
  void (*apply)(KMO_Prefs&, KMO_RawProcessor&);
};

const Setting settings[] = {
    {"default", [](KMO_Prefs&, KMO_RawProcessor&) {}},
    {"half-xtrans", [](KMO_Prefs& p, KMO_RawProcessor&) { p.ints[pref_key::HighSpeedXTrans] = 1; }},
    {"force-bw", [](KMO_Prefs& p, KMO_RawProcessor&) { p.ints[pref_key::ForceBayerBW] = 1; }},
    {"bw-when-grey", [](KMO_Prefs& p, KMO_RawProcessor&) { p.ints[pref_key::ForceBayerBW] = 2; }},
    {"ae-fixed",
     [](KMO_Prefs& p, KMO_RawProcessor&) {
       p.ints[pref_key::AEMode] = 0;
       p.floats[pref_key::AEFixedShift] = 1.0f;
     }},
    {"no-correction", [](KMO_Prefs&, KMO_RawProcessor& r) { r.exposureCorrection = false; }},
    {"ae-right",
     [](KMO_Prefs& p, KMO_RawProcessor&) {
       p.ints[pref_key::AEMode] = 2;
       p.ints[pref_key::AutoExposureSensitivity] = 3;
     }},
    {"oe-method", [](KMO_Prefs& p, KMO_RawProcessor&) { p.ints[pref_key::OEDetectionMethod] = 1; }},
    {"manual-ev", [](KMO_Prefs&, KMO_RawProcessor& r) { r.manualExposure = -1.5f; }},
    {"tone", [](KMO_Prefs&, KMO_RawProcessor& r) {
       r.toneCurve = 1;
       r.toneShift = 0.7f;
     }},
    };

// The bytes of the inner rectangles of a plane's slices but their last row
// and column (the part every conversion writes); a plane whose slices are of neither the layout's tile
// side nor half of it gives its slice count and sides only.
void digestPlane(OutcomeDigest& d, const sliced_descr_t& descr, const sliced_image_t& plane) {
  d.of(plane.slices.size());
  for (int i = 0; i < plane.slices.size(); ++i) {
    const data_slice_t& s = plane.slices.at(i);
    d.of(s.size);
    d.of(int(s.type));
    if (!s.data || i >= descr.tileCount()) continue;
    const QVector<QRect>* rects = s.size == descr.tileSize       ? &descr.innerRects
                                  : s.size * 2 == descr.tileSize ? &descr.halfInnerRects
                                                                 : nullptr;
    if (!rects) continue;
    const QRect r = rects->at(i).adjusted(0, 0, -1, -1) & QRect(0, 0, s.size, s.size);
    const int pixel = kmo_bytesPerPixel(s.type);
    for (int y = r.top(); y <= r.bottom(); ++y)
      d.add(s.row<char>(y) + size_t(r.left()) * pixel, size_t(r.width()) * pixel);
  }
}

std::string outcome(KMO_RawProcessor& p, int result) {
  OutcomeDigest d;
  d.of(result);
  const SubImage_data& image = p.images[0];
  d.of(image.flags);
  const sliced_descr_t& descr = image.sliced.descr;
  d.of(descr.tileSize);
  d.of(descr.angle);
  d.of(descr.width);
  d.of(descr.height);
  d.of(descr.tilesX);
  d.of(descr.tilesY);
  for (const QRect& r : descr.tileRects) d.of(r);
  for (int plane = 0; plane < PLANE_COUNT; ++plane) digestPlane(d, descr, image.sliced.planes[plane]);
  d.of(image.histogram.count);
  for (const auto& bin : image.histogram.bins) d.add(bin.c, sizeof bin.c);
  const KMO_Processing_data_t& pd = p.procData;
  d.of(pd.filters);
  d.of(pd.whiteLevel);
  d.add(pd.wb.data(), sizeof(float) * 4);
  d.add(pd.matrix, sizeof pd.matrix);
  d.of(pd.exposureScale);
  d.add(pd.lut.constData(), size_t(pd.lut.size()));
  d.add(pd.lutRGBA.constData(), sizeof(quint32) * size_t(pd.lutRGBA.size()));
  d.add(pd.codeTable.constData(), size_t(pd.codeTable.size()));
  d.add(p.colorData.black_table, sizeof(unsigned) * 4);
  d.of(p.colorData.maximum);
  d.of(p.identity.colors);
  d.of(p.identity.filters);
  d.add(p.oeLimits.constData(), sizeof(qint32) * size_t(p.oeLimits.size()));
  d.of(p.wbIndex);
  for (const wb_item_t& w : p.wbTable) {
    d.of(w.code);
    d.add(w.multipliers.constData(), sizeof(float) * size_t(w.multipliers.size()));
  }
  d.of(p.exposureShift);
  d.of(p.toneShift);
  d.of(p.isoSpeed);
  d.add(p.rgbCam, sizeof p.rgbCam);
  return d.hex();
}

// One case on a processor of its own with `workers` parallel jobs.
std::string run(const Sensor& s, const Setting& setting, int workers) {
  KMO_Prefs prefs;
  KMO_RawProcessor p(&prefs);
  setting.apply(prefs, p);
  SyntheticDecoder raw;
  raw.make(s.kind, 100, 76, s.filters, s.colors, 5);
  raw.rotate(s.fujiWidth);
  KMO_RawProcessor::setMaxParallel(workers);
  xmp_whitebalance_t wb;
  const int result = p.processFile(&raw, nullptr, 0, wb, false);
  const std::string digest = outcome(p, result);
  p.images[0].sliced.release(p.sliceMemory);
  return digest;
}

std::string referencePath() {
  return std::string(KMO_SOURCE_DIR) + "/tests/processing/raw_processor_sweep_digests.txt";
}

TEST(RawProcessorSweep, EverySensorKindUnderEverySettingOpensAsTheReferenceSays) {
  kmo_detect_cpu();
  const int parallelBefore = KMO_RawProcessor::maxParallelJobs();
  std::map<std::string, std::string> now;
  std::map<std::string, std::set<std::string>> outcomesOfSetting;
  for (const Setting& setting : settings)
    for (const Sensor& s : sensors) {
      const std::string name = std::string(s.name) + " " + setting.name;
      const std::string serial = run(s, setting, 1);
      EXPECT_EQ(run(s, setting, 8), serial) << name << ": many workers give another outcome than one";
      now[name] = serial;
    }
  KMO_RawProcessor::setMaxParallel(parallelBefore);
  // Every setting changes what some sensor kind gives.
  for (const Setting& setting : settings) {
    if (std::string(setting.name) == "default") continue;
    bool moved = false;
    for (const Sensor& s : sensors)
      moved = moved || now[std::string(s.name) + " " + setting.name] != now[std::string(s.name) + " default"];
    EXPECT_TRUE(moved) << setting.name << " changes nothing";
  }

  if (kmo::test::writeOrCompareOutcomes(now, referencePath(), "KMO_WRITE_PROCESSOR_SWEEP"))
    GTEST_SKIP() << "reference written";
}

}  // namespace

}  // namespace processing_raw_processor_sweep_test
