// Open + unpack time of raw files given on the command line: mean, median
// and spread of 5 repetitions. Per file:
//   memcpy/             copying the decoded frame's byte count into a reused
//                       buffer, the speed a copy of the frame cannot beat;
//   serial/, parallel/  the file in memory that the object shares (so a
//                       frame may point into it), through the library's
//                       serial loops, and with the overridable loops run on
//                       worker threads (CR3, compressed RAF, Panasonic C8)
//                       and DNG tiles on every thread, each with a new object
//                       per run (its buffers come fresh from the heap) and
//                       with one object reused (its buffers kept across
//                       runs);
//   file/serial/, file/parallel/
//                       the same, read from the file (in the page cache
//                       after the first run) through the library's file
//                       stream;
//   program/serial/, program/parallel/
//                       the program's decoder object with the default
//                       settings' options (DNG files through its DNG host,
//                       on one thread or on every thread) opening the file
//                       as the program does.
// Every case reports megapixels a second (MP/s) and its time as a multiple
// of the memcpy baseline (x_memcpy).
//   kmo_bench_unpack [--use-rawspeed=N] [benchmark flags] FILE...
// The library's objects decode with its own loaders and the program's with
// the default settings' "UseRawSpeed" (so rawspeed first where the build
// has it); --use-rawspeed=N gives every object the rawspeed options of
// "UseRawSpeed" N (0: the library's loaders alone).
// One thread, one file's cases in memory, for example:
//   taskset -c 3 kmo_bench_unpack --benchmark_filter='^serial/' FILE
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "app/base/corvid_flags.h"
#include "bench/rawlib/parallel_corvid.h"
#include "decode/corvid_data_wrapper.h"
#include "decode/corvid_option_bits.h"
#include "rawlib/corvid.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

std::vector<char> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One file in memory, its frame size and the memcpy baseline's time.
struct BenchFile {
  std::string path;
  std::vector<char> bytes;
  double megapixels = 0;
  size_t frame_bytes = 0;
  double memcpy_seconds = 0;
};

// The decoded frame's size: raw width x height, 2 bytes a sample, 8 for
// four-colour frames. 0 when the file does not decode.
size_t frame_bytes_of(BenchFile& f) {
  Corvid c;
  c.imgdata.options.rawspeed_flags = 0;
  if (c.open_buffer(f.bytes.data(), f.bytes.size()) != 0 || c.unpack() != 0) return 0;
  const auto& S = c.imgdata.sizes;
  f.megapixels = (double)S.raw_width * S.raw_height / 1e6;
  return (size_t)S.raw_width * S.raw_height * (c.imgdata.raw.color4_image ? 8 : 2);
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void report(benchmark::State& state, const BenchFile& f, double seconds) {
  const double per_run = seconds / std::max<double>(1, (double)state.iterations());
  state.counters["MP/s"] = per_run > 0 ? f.megapixels / per_run : 0;
  state.counters["x_memcpy"] = f.memcpy_seconds > 0 ? per_run / f.memcpy_seconds : 0;
}

// The median of 5 timed copies, each after a warm-up copy.
double median_memcpy_seconds(size_t bytes, std::vector<char>& from, std::vector<char>& to) {
  std::vector<double> t;
  for (int i = 0; i < 6; i++) {
    const auto start = std::chrono::steady_clock::now();
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
    if (i) t.push_back(seconds_since(start));
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

void copy_baseline(benchmark::State& state, std::shared_ptr<BenchFile> f) {
  std::vector<char> from(f->frame_bytes, 1), to(f->frame_bytes, 0);
  std::memcpy(to.data(), from.data(), f->frame_bytes);  // touch every page first
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), f->frame_bytes);
    benchmark::ClobberMemory();
  }
  report(state, *f, seconds_since(start));
  state.SetBytesProcessed(state.iterations() * (int64_t)f->frame_bytes);
}

// The "UseRawSpeed" value --use-rawspeed gave, or -1.
int use_rawspeed = -1;

KMO_Prefs bench_prefs() {
  KMO_Prefs prefs;
  if (use_rawspeed >= 0) prefs.ints[pref_key::UseRawSpeed] = use_rawspeed;
  return prefs;
}

// The rawspeed options of the library's own objects: none, unless
// --use-rawspeed gave a preference value.
unsigned library_rawspeed_word() {
  return use_rawspeed < 0 ? 0u : corvidOptionWords(corvidFlags(bench_prefs(), true)).rawspeed;
}

// The program's decoder object with the options of the default settings:
// DNG files go to its DNG host, which runs its area tasks on every thread
// or, for one thread, on the calling thread alone.
template <bool kAllThreads>
class ProgramCorvid : public CorvidData_wrapper {
 public:
  ProgramCorvid() : CorvidData_wrapper(0, nullptr, bits(), nullptr, 2.2f, nullptr) {}

 private:
  static quint32 bits() {
    const quint32 all = corvidFlags(bench_prefs(), true);
    return kAllThreads ? all | CORVID_FLAG_DNGSDK_THREADS : all & ~quint32(CORVID_FLAG_DNGSDK_THREADS);
  }
};

// Where a case reads the file from.
enum class Source { Memory, File };

template <Source kSource, class C>
int open_once(C& c, const std::shared_ptr<BenchFile>& f) {
  if constexpr (std::is_base_of<CorvidData_wrapper, C>::value)
    return c.open_qfile(QString::fromStdString(f->path));
  c.imgdata.options.rawspeed_flags = library_rawspeed_word();
  if constexpr (kSource == Source::File)
    return c.open_file(f->path.c_str());
  else
    return c.open_shared_buffer(std::shared_ptr<const void>(f, f->bytes.data()), f->bytes.size());
}

template <Source kSource, class C>
int open_and_unpack_once(C& c, const std::shared_ptr<BenchFile>& f) {
  int rc = open_once<kSource>(c, f);
  if (rc == 0) rc = c.unpack();
  benchmark::DoNotOptimize(c.imgdata.raw.raw_alloc);
  return rc;
}

template <Source kSource, class C>
void open_and_unpack(benchmark::State& state, std::shared_ptr<BenchFile> f) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    C c;
    if (const int rc = open_and_unpack_once<kSource>(c, f)) {
      state.SkipWithError(Corvid::strerror(rc));
      break;
    }
  }
  report(state, *f, seconds_since(start));
  state.SetBytesProcessed(state.iterations() * (int64_t)f->bytes.size());
}

template <Source kSource, class C>
void open_and_unpack_reused(benchmark::State& state, std::shared_ptr<BenchFile> f) {
  C c;
  open_and_unpack_once<kSource>(c, f);  // the object's buffers exist before timing
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (const int rc = open_and_unpack_once<kSource>(c, f)) {
      state.SkipWithError(Corvid::strerror(rc));
      break;
    }
  }
  report(state, *f, seconds_since(start));
  state.SetBytesProcessed(state.iterations() * (int64_t)f->bytes.size());
}

template <class F>
void add(const std::string& name, F fn, std::shared_ptr<BenchFile> f) {
  benchmark::RegisterBenchmark(name.c_str(), fn, f)
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true)
      ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
  int kept = 1;
  for (int i = 1; i < argc; i++) {
    if (std::strncmp(argv[i], "--use-rawspeed=", 15) == 0)
      use_rawspeed = std::atoi(argv[i] + 15);
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  benchmark::Initialize(&argc, argv);
  if (argc < 2) {
    fprintf(stderr, "usage: kmo_bench_unpack [--use-rawspeed=N] [benchmark flags] FILE...\n");
    return 2;
  }
  for (int i = 1; i < argc; i++) {
    auto f = std::make_shared<BenchFile>();
    f->path = argv[i];
    f->bytes = read_file(argv[i]);
    if (f->bytes.empty()) {
      fprintf(stderr, "cannot read %s\n", argv[i]);
      return 1;
    }
    f->frame_bytes = frame_bytes_of(*f);
    if (f->frame_bytes) {
      std::vector<char> from(f->frame_bytes, 1), to(f->frame_bytes, 0);
      f->memcpy_seconds = median_memcpy_seconds(f->frame_bytes, from, to);
      add(std::string("memcpy/") + argv[i], copy_baseline, f);
    }
    using kmo::bench::ParallelCorvid;
    const std::string name = argv[i];
    add("serial/new/" + name, open_and_unpack<Source::Memory, Corvid>, f);
    add("serial/reused/" + name, open_and_unpack_reused<Source::Memory, Corvid>, f);
    add("parallel/new/" + name, open_and_unpack<Source::Memory, ParallelCorvid>, f);
    add("parallel/reused/" + name, open_and_unpack_reused<Source::Memory, ParallelCorvid>, f);
    add("file/serial/new/" + name, open_and_unpack<Source::File, Corvid>, f);
    add("file/serial/reused/" + name, open_and_unpack_reused<Source::File, Corvid>, f);
    add("file/parallel/new/" + name, open_and_unpack<Source::File, ParallelCorvid>, f);
    add("file/parallel/reused/" + name, open_and_unpack_reused<Source::File, ParallelCorvid>, f);
    add("program/serial/new/" + name, open_and_unpack<Source::File, ProgramCorvid<false>>, f);
    add("program/serial/reused/" + name, open_and_unpack_reused<Source::File, ProgramCorvid<false>>, f);
    add("program/parallel/new/" + name, open_and_unpack<Source::File, ProgramCorvid<true>>, f);
    add("program/parallel/reused/" + name, open_and_unpack_reused<Source::File, ProgramCorvid<true>>, f);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
