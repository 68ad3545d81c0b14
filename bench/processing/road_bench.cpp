// The raw road of a decoded file (processRAWFile with the CPU rendering) on
// synthetic 24-megapixel (6000 x 4000) Bayer, X-Trans and linear data, with
// the time of each stage the road logs as a counter: "Slices
// allocated/converted to float in", "Half float data allocated/copied in",
// "AutoWB calculated in=", "Processed0 in=". Then the rotated-sensor
// conversion against the number of slices it fills.
#include <benchmark/benchmark.h>

#include <memory>

#include "processing/raw_processor.h"
#include "tests/support/processing/synthetic_decoder.h"
#include "vocab/cpu_features.h"
#include "vocab/kmo_prefs.h"

namespace {

using kmo::test::SyntheticDecoder;

struct Road {
  KMO_Prefs prefs;
  std::unique_ptr<KMO_RawProcessor> p;
  SyntheticDecoder raw;
  xmp_whitebalance_t wb;

  Road(SyntheticDecoder::Kind kind, int w, int h, unsigned filters, unsigned short fujiWidth, bool halfFloat) {
    kmo_detect_cpu();
    p = std::make_unique<KMO_RawProcessor>(&prefs);
    raw.make(kind, w, h, filters, 3);
    raw.rotate(fujiWidth);
    p->procData.flags = halfFloat ? (PROC_FLAG_HALF_FLOAT | PROC_FLAG_HALF_ON_CPU) : 0;
  }
};

void reportStages(benchmark::State& state, const KMO_RawProcessor::road_times_t& sum, double runs) {
  state.counters["sliced_ms"] = sum.sliced / runs;
  state.counters["halffloat_ms"] = sum.halfFloat / runs;
  state.counters["autowb_ms"] = sum.autoWB / runs;
  state.counters["processed0_ms"] = sum.processed / runs;
}

void runRoad(benchmark::State& state, Road& road) {
  KMO_RawProcessor::road_times_t sum{0, 0, 0, 0};
  double runs = 0;
  for (auto _ : state) {
    const int result = road.p->processRAWFile(QStringLiteral("bench"), &road.raw, road.wb, false);
    if (result != 0) {
      state.SkipWithError("the road failed");
      return;
    }
    const KMO_RawProcessor::road_times_t& t = road.p->roadTimes;
    sum.sliced += t.sliced, sum.halfFloat += std::max(t.halfFloat, 0.0f), sum.autoWB += t.autoWB;
    sum.processed += t.processed;
    ++runs;
  }
  if (runs) reportStages(state, sum, runs);
  state.counters["MP/s"] = benchmark::Counter(state.iterations() * 24.0, benchmark::Counter::kIsRate);
}

void BM_RoadBayer(benchmark::State& state) {
  Road road(SyntheticDecoder::Mono16, 6000, 4000, 0x94949494, 0, state.range(0));
  runRoad(state, road);
}
void BM_RoadXTrans(benchmark::State& state) {
  Road road(SyntheticDecoder::Mono16, 6000, 4000, 9, 0, state.range(0));
  runRoad(state, road);
}
void BM_RoadLinear(benchmark::State& state) {
  Road road(SyntheticDecoder::Color3, 6000, 4000, 0, 0, state.range(0));
  runRoad(state, road);
}

// fr2slices against the slices it fills: a rotated sensor whose diagonal
// width grows with the side.
void BM_Fr2SlicesBySliceCount(benchmark::State& state) {
  const int side = int(state.range(0));
  Road road(SyntheticDecoder::Mono16, side, side, 0x94949494, static_cast<unsigned short>(side / 2), false);
  double sliced = 0, runs = 0;
  for (auto _ : state) {
    if (road.p->processRAWFile(QStringLiteral("bench"), &road.raw, road.wb, true) != 0) {
      state.SkipWithError("the road failed");
      return;
    }
    sliced += road.p->roadTimes.sliced;
    ++runs;
  }
  state.counters["slices"] = road.p->images[0].sliced.descr.tileCount();
  if (runs) state.counters["fr2slices_ms"] = sliced / runs;
}

BENCHMARK(BM_RoadBayer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RoadXTrans)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RoadLinear)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Fr2SlicesBySliceCount)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
