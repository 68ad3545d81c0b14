/*
 * Hands the run and results requests to the benchmark of the road last given to setRoad, and
 * ignores them while there is none.
 */
#include "browse/opening/control/benchmark_commands.h"

#include "browse/opening/base/kmo_benchmark.h"
#include "browse/opening/kmo_opening_road.h"

KMO_BenchmarkCommands::KMO_BenchmarkCommands(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("benchmarkCommands"));
}

void KMO_BenchmarkCommands::runBenchmark() {
  if (road_) road_->benchmark().runBenchmark();
}

void KMO_BenchmarkCommands::benchmarkResults() {
  if (road_) road_->benchmark().benchmarkResults();
}
