// File names through the local 8-bit codec: a path turned into bytes and
// back, and a folder of 2 000 files listed, with Qt's UTF-8 codec and with
// the codec that keeps every byte of a name (vocab/local_file_names.h).
// Every file call of the program converts its path, so the second must cost
// about what the first does.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>

#include "vocab/local_file_names.h"

namespace {

QTextCodec* fileNameCodec() {
  static QTextCodec* const codec = [] {
    QTextCodec* utf8 = QTextCodec::codecForLocale();
    kmo_install_local_file_names();
    QTextCodec* own = QTextCodec::codecForLocale();
    QTextCodec::setCodecForLocale(utf8);
    return own;
  }();
  return codec;
}

void useCodec(bool own) {
  QTextCodec* utf8 = QTextCodec::codecForName("UTF-8");
  QTextCodec* kept = fileNameCodec();
  QTextCodec::setCodecForLocale(own ? kept : utf8);
}

QString folder() {
  static QTemporaryDir dir;
  static const bool filled = [] {
    for (int i = 0; i < 2000; ++i) {
      QFile f(dir.filePath(QStringLiteral("IMG_%1%2.CR2").arg(i).arg(i % 10 == 0 ? QStringLiteral("_été") : QString())));
      f.open(QIODevice::WriteOnly);
    }
    return true;
  }();
  (void)filled;
  return dir.path();
}

void BM_PathRoundTrip(benchmark::State& state) {
  useCodec(state.range(0) != 0);
  const QString ascii = QStringLiteral("/home/someone/Pictures/2024/Trip to the coast/IMG_0042.CR2");
  const QString accented = QStringLiteral("/home/someone/Pictures/2024/Été à la côte/IMG_0042.CR2");
  for (auto _ : state) {
    benchmark::DoNotOptimize(QFile::decodeName(QFile::encodeName(ascii)));
    benchmark::DoNotOptimize(QFile::decodeName(QFile::encodeName(accented)));
  }
}
BENCHMARK(BM_PathRoundTrip)->Arg(0)->Arg(1)->ArgName("own");

void BM_ListFolder(benchmark::State& state) {
  useCodec(state.range(0) != 0);
  const QString path = folder();
  for (auto _ : state) {
    QDir dir(path);
    dir.setNameFilters({QStringLiteral("*.CR2")});
    benchmark::DoNotOptimize(dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted).size());
  }
}
BENCHMARK(BM_ListFolder)->Arg(0)->Arg(1)->ArgName("own")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
