// Metadata and thumbnails of a folder of 1,000 raw files through the real
// pipeline, as `kmo_probe meta DIR --workers N` drives it (thread controller,
// N workers, receiver, decoder, 256-pixel thumbnails): the folder holds hard
// links, made at run time, to twenty raw files whose previews decode:
// containers rebuilt by complete_raw.py, sample files, and two files made
// here for the heaviest previews cameras write (a 24-megapixel DNG with a
// full-size uncompressed preview, and one with a 6000 x 4000 JPEG preview
// as large as a 24-megapixel camera's). Nothing it makes is kept in the
// sources: the files go beside the program.
//
//   BM_Folder/workers:N   the whole folder, wall time; counters: files,
//                         thumbnails made, processor seconds used
//   BM_File/NAME          fifty links to one file on one worker: processor
//                         milliseconds per file
//   BM_Control            a fixed computation on one thread, to read the
//                         other figures against the machine's load
//
// `kmo_bench_meta_folder --make-folder DIR` only writes the folder (for
// timing `kmo_probe meta DIR` of two builds side by side).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "metadata/metadata_queue_item.h"
#include "tests/support/metadata/metadata_files.h"
#include "tests/support/rawlib/generated_raw.h"
#include "tests/support/samples.h"
#include "tools/kmo_probe/metadata_run.h"

namespace {

const QSize kThumbSize(256, 256), kSecondSize(128, 128);
constexpr int kFolderFiles = 1000;
constexpr int kKinds = 20;
constexpr int kLinksPerFile = 50;
constexpr int kTimeoutMs = 600000;

// Rebuilt containers whose previews decode, then sample files; the first
// twenty that give a thumbnail (with the two made here) form the folder.
const char* const kRecipes[][2] = {{"arw1_a330", "arw"}, {"arw2_a55v", "arw"}, {"cr2_1ds3", "cr2"},
                                   {"cr2_s90", "cr2"},   {"crw_s40", "crw"},   {"leica_m10", "dng"},
                                   {"nikon_d1", "nef"},  {"raf_s5pro", "raf"}, {"rw2_lx3", "rw2"}};
const char* const kSamples[] = {"dng/canon_eos_6d.dng",     "canon/canon-r6.cr3",
                                "canon/Canon-R6-pruned.CR3", "leica/fixture-Leica-M10.dng",
                                "panasonic/Panasonic.rw2",   "fujifilm/FujiFilm.raf",
                                "sony/sample.arw",           "sony/ARW.exif",
                                "canon/exiv2-canon-powershot-s40.crw"};
const char kPhoto[] = "jpeg/HMD_Nokia_8.3_5G.jpg";

double processorSeconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) + 1e-6 * double(use.ru_utime.tv_usec + use.ru_stime.tv_usec);
}

void quietLog(QtMsgType, const QMessageLogContext&, const QString&) {}

bool writeBytes(const QString& path, const std::vector<uint8_t>& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) &&
         file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) == qint64(bytes.size());
}

// The sample photo as large as a 24-megapixel camera's preview, with a
// sensor's grain so that it compresses like a photograph.
QImage cameraSizedPhoto() {
  QImage photo(QString::fromStdString(kmo::test::samplePath(kPhoto)));
  if (photo.isNull()) return QImage();
  QImage image = photo.scaled(6000, 4000, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_RGB32);
  unsigned seed = 1;
  for (int y = 0; y < image.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int n = int(seed >> 29) - 4;
      row[x] = qRgb(qBound(0, qRed(row[x]) + n, 255), qBound(0, qGreen(row[x]) + n, 255),
                    qBound(0, qBlue(row[x]) + n, 255));
    }
  }
  return image;
}

// R, G, B bytes of a 32-bit image, rows back to back.
std::vector<uint8_t> rgbRows(const QImage& image) {
  std::vector<uint8_t> rows;
  rows.reserve(size_t(image.width()) * size_t(image.height()) * 3);
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      rows.insert(rows.end(), {uint8_t(qRed(row[x])), uint8_t(qGreen(row[x])), uint8_t(qBlue(row[x]))});
  }
  return rows;
}

// The two heavy-preview files, written once beside the program.
QStringList madeFiles() {
  const QString dir = QString::fromStdString(kmo::test::generatedDir());
  const QString bitmap = dir + QStringLiteral("/full_bitmap_preview.dng");
  const QString jpeg = dir + QStringLiteral("/camera_jpeg_preview.dng");
  if (!QFileInfo::exists(bitmap) || !QFileInfo::exists(jpeg)) {
    const QImage image = cameraSizedPhoto();
    if (image.isNull()) return {};
    const kmo::test::ExifValues values = {1, "2024:06:01 12:34:56", "50", "Kelmora", "Heavy Preview"};
    const std::vector<uint8_t> rows = rgbRows(image);
    const std::vector<uint8_t> thumb = rgbRows(image.scaled(256, 171, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 92);
    const std::vector<uint8_t> jpegBytes(encoded.begin(), encoded.end());
    if (!writeBytes(bitmap, kmo::test::dngWithPreviews({{256, 171, {}, thumb, 0}, {6000, 4000, {}, rows, 16}}, values)) ||
        !writeBytes(jpeg, kmo::test::dngWithPreviews({{160, 120, {}, {}, 0}, {6000, 4000, jpegBytes, {}, 0}}, values)))
      return {};
  }
  return {bitmap, jpeg};
}

QStringList candidates() {
  QStringList files = madeFiles();
  for (const auto& recipe : kRecipes) {
    const std::string path = kmo::test::completeRaw(recipe[0], recipe[1]);
    if (!path.empty()) files << QString::fromStdString(path);
  }
  for (const char* sample : kSamples) {
    const QString path = QString::fromStdString(kmo::test::samplePath(sample));
    if (QFileInfo::exists(path)) files << path;
  }
  return files;
}

// The twenty files whose thumbnails the pipeline makes, found once.
const QStringList& kinds() {
  static QStringList chosen;
  if (!chosen.isEmpty()) return chosen;
  const QStringList files = candidates();
  kmo_probe::MetadataPipeline pipeline(1, kThumbSize, kSecondSize);
  const QList<kmo_probe::MetadataOutcome> outcomes = pipeline.run(files, MDQ_MASK_METADATA_THUMB, kTimeoutMs);
  for (const kmo_probe::MetadataOutcome& o : outcomes)
    if ((o.flags & MDI_THUMB) && chosen.size() < kKinds) chosen << o.file;
  return chosen;
}

QTemporaryDir& scratch() {
  static QTemporaryDir dir(QString::fromStdString(kmo::test::generatedDir()) + QStringLiteral("/links-XXXXXX"));
  return dir;
}

// `count` links in `folder` to `files` in turn (copies where the file
// system has no hard links).
QStringList linkFolder(const QString& folder, const QStringList& files, int count) {
  QDir().mkpath(folder);
  QStringList links;
  for (int i = 0; i < count && !files.isEmpty(); ++i) {
    const QString source = files[i % files.size()];
    const QString link = QDir(folder).filePath(QStringLiteral("%1-%2").arg(i, 4, 10, QLatin1Char('0')).arg(QFileInfo(source).fileName()));
    QFile::remove(link);
    if (::link(QFile::encodeName(source).constData(), QFile::encodeName(link).constData()) != 0) QFile::copy(source, link);
    links << link;
  }
  return links;
}

// The folder's links; none when fewer than twenty files give a thumbnail,
// so that a folder of fewer kinds is never timed as the whole one.
const QStringList& folderFiles() {
  static const QStringList links = kinds().size() == kKinds
                                       ? linkFolder(scratch().filePath(QStringLiteral("folder")), kinds(), kFolderFiles)
                                       : QStringList();
  return links;
}

void BM_Folder(benchmark::State& state) {
  const QStringList& files = folderFiles();
  if (files.size() != kFolderFiles) {
    state.SkipWithError("fewer than twenty files give a thumbnail (samples or python3-numpy missing?)");
    return;
  }
  int thumbnails = 0;
  double cpu = 0;
  for (auto _ : state) {
    const double cpuStart = processorSeconds();
    const auto start = std::chrono::steady_clock::now();
    kmo_probe::MetadataPipeline pipeline(int(state.range(0)), kThumbSize, kSecondSize);
    const QList<kmo_probe::MetadataOutcome> outcomes = pipeline.run(files, MDQ_MASK_METADATA_THUMB, kTimeoutMs);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    cpu = processorSeconds() - cpuStart;
    thumbnails = 0;
    for (const kmo_probe::MetadataOutcome& o : outcomes) thumbnails += (o.flags & MDI_THUMB) ? 1 : 0;
  }
  state.counters["files"] = double(files.size());
  state.counters["thumbnails"] = double(thumbnails);
  state.counters["cpu_s"] = cpu;
}
BENCHMARK(BM_Folder)->ArgName("workers")->Arg(8)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_File(benchmark::State& state, int index) {
  const QStringList& files = kinds();
  if (index >= files.size()) {
    state.SkipWithError("no such file");
    return;
  }
  const QStringList links =
      linkFolder(scratch().filePath(QStringLiteral("file%1").arg(index)), QStringList{files[index]}, kLinksPerFile);
  double cpuPerFile = 0;
  for (auto _ : state) {
    kmo_probe::MetadataPipeline pipeline(1, kThumbSize, kSecondSize);
    const double cpuStart = processorSeconds();
    const auto start = std::chrono::steady_clock::now();
    pipeline.run(links, MDQ_MASK_METADATA_THUMB, kTimeoutMs);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                           kLinksPerFile);
    cpuPerFile = (processorSeconds() - cpuStart) / kLinksPerFile;
  }
  state.counters["cpu_ms"] = 1000 * cpuPerFile;
}

// A fixed computation: how fast one core is for everything else right now.
void BM_Control(benchmark::State& state) {
  for (auto _ : state) {
    unsigned x = 1;
    for (int i = 0; i < 100000000; ++i) x = x * 1664525u + 1013904223u;
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_Control)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  qInstallMessageHandler(quietLog);
  // The samples beside the checkout, wherever the program is started from.
  if (qEnvironmentVariableIsEmpty("KMO_DEFAULT_SAMPLES")) qputenv("KMO_DEFAULT_SAMPLES", KMO_BENCH_SAMPLES);
  if (argc == 3 && std::strcmp(argv[1], "--make-folder") == 0) {
    if (kinds().size() != kKinds) {
      std::fprintf(stderr, "only %d of twenty files give a thumbnail (samples or python3-numpy missing?)\n",
                   int(kinds().size()));
      return 1;
    }
    const QStringList links = linkFolder(QString::fromLocal8Bit(argv[2]), kinds(), kFolderFiles);
    for (const QString& kind : kinds()) std::printf("%s\n", qPrintable(kind));
    return links.size() == kFolderFiles ? 0 : 1;
  }
  const QStringList& files = kinds();
  for (int i = 0; i < files.size(); ++i)
    benchmark::RegisterBenchmark(("BM_File/" + QFileInfo(files[i]).fileName().toStdString()).c_str(), BM_File, i)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
