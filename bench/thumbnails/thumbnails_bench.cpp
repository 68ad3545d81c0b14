// The thumbnail model over a folder of 10 000 empty files, each with a
// metadata item: setDataList replacing and merging, applySort per key,
// tryFilter with applyFiltering.
#include <benchmark/benchmark.h>
#include <QGuiApplication>

#include <memory>

#include "tests/support/filelist/temp_image_folder.h"
#include "tests/support/thumbnails/thumb_records.h"
#include "thumbnails/base/date_range_filter.h"
#include "thumbnails/base/kmo_thumb_model.h"

namespace {

constexpr int kFiles = 10000;

const TempImageFolder& folder() {
  static TempImageFolder f;
  static const bool filled = [] {
    for (int i = 0; i < kFiles; ++i) f.add(QStringLiteral("IMG_%1.CR2").arg(i), QByteArray(i % 97, 'x'));
    return true;
  }();
  (void)filled;
  return f;
}

QList<DualFileInfo> files(int from = 0, int to = kFiles) {
  QList<DualFileInfo> list;
  for (int i = from; i < to; ++i) {
    DualFileInfo d(QFileInfo(folder().path(QStringLiteral("IMG_%1.CR2").arg(i))));
    d.mainFile.locked = i % 50 == 0 ? 1 : 0;
    list.append(d);
  }
  return list;
}

// A model whose full list holds every file with rating, label, capture
// time and camera, shown unfiltered.
std::unique_ptr<KMO_ThumbModel> filledModel() {
  auto model = std::make_unique<KMO_ThumbModel>();
  for (const DualFileInfo& d : files()) {
    const int i = model->fullList.size();
    kmo::test::XmpValues v;
    v.rating = i % 7 - 1;
    v.label = i % 6;
    v.captureTime = 1600000000u + quint32((i * 7919) % 100000);
    v.camera = QStringLiteral("Maker %1").arg(i % 13);
    fileInfoData record(d);
    record.metadata = kmo::test::metadataItem(v);
    model->fullList.append(record);
  }
  QList<DualFileInfo> missing;
  model->applySort(0, 0x1, true, missing, false, false);
  return model;
}

void BM_SetDataListReplace(benchmark::State& state) {
  const QList<DualFileInfo> list = files();
  KMO_ThumbModel model;
  QList<DualFileInfo> sortMissing, filterMissing;
  const dateRangeFilter ranges;
  for (auto _ : state) {
    const unsigned r = model.setDataList(list, true, nullptr, 0x1, sortMissing, filterSettings(),
                                         filterMissing, ranges, false, false);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_SetDataListReplace)->Unit(benchmark::kMillisecond);

// A refresh of the folder in which 100 files went and 100 came.
void BM_SetDataListMerge(benchmark::State& state) {
  const QList<DualFileInfo> first = files(0, kFiles - 100);
  const QList<DualFileInfo> second = files(100, kFiles);
  KMO_ThumbModel model;
  QList<DualFileInfo> sortMissing, filterMissing;
  const dateRangeFilter ranges;
  model.setDataList(first, true, nullptr, 0x1, sortMissing, filterSettings(), filterMissing, ranges, false,
                    false);
  bool odd = false;
  for (auto _ : state) {
    const unsigned r = model.setDataList(odd ? first : second, false, nullptr, 0x1, sortMissing,
                                         filterSettings(), filterMissing, ranges, false, false);
    odd = !odd;
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_SetDataListMerge)->Unit(benchmark::kMillisecond);

// A full sort by one key (the argument), starting from the natural order.
void BM_ApplySort(benchmark::State& state) {
  const unsigned key = unsigned(state.range(0));
  auto model = filledModel();
  QList<DualFileInfo> missing;
  for (auto _ : state) {
    const bool sorted = model->applySort(0, key, true, missing, false, false);
    benchmark::DoNotOptimize(sorted);
  }
}
BENCHMARK(BM_ApplySort)
    ->Arg(0x1)
    ->Arg(0x2)
    ->Arg(0x4)
    ->Arg(0x8)
    ->Arg(0x10)
    ->Arg(0x20)
    ->Arg(0x80)
    ->Arg(0x100)
    ->Arg(0x200)
    ->Arg(0x20001)
    ->Unit(benchmark::kMillisecond);

// Reversal only: no key is computed.
void BM_ApplySortReverse(benchmark::State& state) {
  auto model = filledModel();
  QList<DualFileInfo> missing;
  unsigned order = 0x1;
  for (auto _ : state) {
    const unsigned next = order ^ 0x10000;
    model->applySort(order, next, true, missing, false, false);
    order = next;
  }
}
BENCHMARK(BM_ApplySortReverse)->Unit(benchmark::kMillisecond);

// Filtering by name (0), by rating and label criteria (1) and by both (2),
// then applying the result, alternating with the unfiltered list.
void BM_FilterAndApply(benchmark::State& state) {
  auto model = filledModel();
  filterSettings fs;
  if (state.range(0) != 1) fs.pattern = QStringLiteral("*_1*");
  if (state.range(0) != 0) {
    fs.addCode(0x203);
    fs.addCode(0x204);
    fs.addCode(0x302);
  }
  fs.compilePattern();
  const dateRangeFilter ranges;
  QList<DualFileInfo> missing;
  for (auto _ : state) {
    const QSet<QString> passing = model->tryFilter(fs, missing, ranges, true);
    model->applyFiltering(passing, true, true);
    model->applyFiltering(model->tryFilter(filterSettings(), missing, ranges, true), true, true);
  }
}
BENCHMARK(BM_FilterAndApply)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
