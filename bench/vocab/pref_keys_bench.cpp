// The cost of one preference look-up by the way its key is written. The
// integer map holds the built-in defaults (a few hundred keys); each
// iteration reads four keys spread over the map.
#include <benchmark/benchmark.h>

#include <QLatin1String>
#include <QMap>
#include <QString>

#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

// The preferences are built at the first call and live to the end of the run, so the read
// benchmarks share one map and the reference stays valid.
const QMap<QString, qint32>& defaults() {
  static const KMO_Prefs prefs;
  return prefs.ints;
}

// The literal's characters sit in static data, so making the key allocates nothing and the time is
// mostly the map search.
void BM_ValueByStringLiteral(benchmark::State& state) {
  const QMap<QString, qint32>& ints = defaults();
  for (auto _ : state) {
    // DoNotOptimize keeps the compiler from dropping a look-up whose result nobody reads.
    benchmark::DoNotOptimize(ints.value(QStringLiteral("UseAVX2")));
    benchmark::DoNotOptimize(ints.value(QStringLiteral("FilmstripActiveItemBorder")));
    benchmark::DoNotOptimize(ints.value(QStringLiteral("OverlayGridCustom5")));
    benchmark::DoNotOptimize(ints.value(QStringLiteral("ThumbnailDecoderPriority")));
  }
}
BENCHMARK(BM_ValueByStringLiteral);

// Reads the same four keys in the same order as the literal variant, so the difference between the
// two is the cost of the key.
void BM_ValueByKeyConstant(benchmark::State& state) {
  const QMap<QString, qint32>& ints = defaults();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ints.value(pref_key::UseAVX2));
    benchmark::DoNotOptimize(ints.value(pref_key::FilmstripActiveItemBorder));
    benchmark::DoNotOptimize(ints.value(pref_key::OverlayGridCustom5));
    benchmark::DoNotOptimize(ints.value(pref_key::ThumbnailDecoderPriority));
  }
}
BENCHMARK(BM_ValueByKeyConstant);

// A QLatin1String key converts to a new QString at every look-up.
void BM_ValueByLatin1String(benchmark::State& state) {
  const QMap<QString, qint32>& ints = defaults();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ints.value(QLatin1String("UseAVX2")));
    benchmark::DoNotOptimize(ints.value(QLatin1String("FilmstripActiveItemBorder")));
    benchmark::DoNotOptimize(ints.value(QLatin1String("OverlayGridCustom5")));
    benchmark::DoNotOptimize(ints.value(QLatin1String("ThumbnailDecoderPriority")));
  }
}
BENCHMARK(BM_ValueByLatin1String);

// Subscripting writes to the map, so this benchmark changes a KMO_Prefs of its own and leaves the
// shared defaults alone.
void BM_SubscriptByStringLiteral(benchmark::State& state) {
  KMO_Prefs prefs;
  for (auto _ : state) {
    // An iteration does two subscripts, against four look-ups in the value benchmarks, so the
    // times per iteration do not compare directly.
    prefs.ints[pref_key_t(QStringLiteral("FilmstripActiveItemBorder"))] += 1;
    benchmark::DoNotOptimize(prefs.ints[pref_key_t(QStringLiteral("OverlayGridCustom5"))]);
  }
}
BENCHMARK(BM_SubscriptByStringLiteral);

void BM_SubscriptByKeyConstant(benchmark::State& state) {
  KMO_Prefs prefs;
  for (auto _ : state) {
    prefs.ints[pref_key::FilmstripActiveItemBorder] += 1;
    benchmark::DoNotOptimize(prefs.ints[pref_key::OverlayGridCustom5]);
  }
}
BENCHMARK(BM_SubscriptByKeyConstant);

}  // namespace

BENCHMARK_MAIN();
