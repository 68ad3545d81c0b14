/*
 * Builds the photo folder that a random-action run works on and says which of its files are
 * expected to cause errors. writePhotos makes the subfolders, then writes files from bytes encoded
 * in memory, and with `full` adds the rebuilt, encoded, sample and thousand-entry subfolders. Its
 * helpers return false and put a reason in `why`, and the first failure ends the work.
 * damagedNames feeds damagedContents, whose hashes namesDamagedContent then looks up, so a damaged
 * file is still recognised under a new name. outsideFiles is shared by the writer and by
 * damagedNames, which keeps the two in step.
 */
#include "tests/app/program_run/random_run_folder.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include <string>
#include <vector>

#include "tests/support/decode/heif_writer.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "tests/support/rawlib/crw_writer.h"
#include "tests/support/rawlib/generated_raw.h"
#include "tests/support/rawlib/x3f_writer.h"
#include "tests/support/samples.h"

namespace kmo::test::random_run {

namespace {

// Replaces an existing file, since WriteOnly truncates it, but does not create folders: the parent
// must exist. A short write counts as failure, while an empty array succeeds with 0 == 0.
bool writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// This QByteArray constructor copies the data, so the argument may be a temporary vector.
QByteArray asBytes(const std::vector<uint8_t>& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

QByteArray dngBytes(std::vector<std::string> bars, bool mosaic, uint32_t width = 240, uint32_t height = 160) {
  kmo::test::ColourBarLayout layout;
  layout.bars = std::move(bars);
  layout.width = width;
  layout.height = height;
  layout.mosaic = mosaic;
  return asBytes(kmo::test::colourBarDng(layout));
}

// The result of save is not returned: a format Qt cannot write leaves the array empty, which
// writePhotos checks for in its table of files.
QByteArray imageBytes(const QColor& colour, const char* format, QSize size = QSize(320, 240)) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format, 90);
  return bytes;
}

QByteArray heifBytes() {
  kmo::test::HeifFile file;
  file.items.push_back(kmo::test::hvc1Item(1, "tile8_0", 64, 64));
  return asBytes(kmo::test::heifFileBytes(file));
}

// A name that fills most of what a file system takes (255 bytes), as a
// photographer's whole sentence.
QString longName() {
  QString name = QStringLiteral(
      "2024-06-01 Wedding of Anna and Bartholomew, reception at the old mill, second shooter, card 2, frame "
      "0042 - picked by the couple for the proof book, please keep this one with its sidecar and never "
      "delete it");
  // The sentence has 206 characters, so the cut at 240 leaves it whole and the name comes to 210.
  // A longer sentence would end at 244 with its suffix. The text is plain ASCII, so characters
  // equal bytes; other letters would take more bytes than this count shows.
  return name.left(240) + QStringLiteral(".dng");
}

// Only files are visited, so a folder is made when a file in it needs it and empty folders are
// left out. QFile::copy refuses to overwrite, so the target tree must not hold these files yet.
bool copyTree(const QString& from, const QString& to, QString* why) {
  QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString source = it.next();
    // Keeps the part of the path below `from`: with "/a/samples", the file
    // "/a/samples/canon/x.cr2" gives "/canon/x.cr2". `from` must have no trailing slash, or the
    // separator would be missing from the target.
    const QString target = to + source.mid(from.size());
    if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target)) {
      *why = QStringLiteral("%1 could not be copied").arg(source);
      return false;
    }
  }
  return true;
}

// Every container complete_raw.py rebuilds, generated once into the build
// folder (about 1.7 minutes) and kept there between runs.
bool rebuiltContainers(const QString& folder, QString* why) {
  if (!kmo::test::generatorsAvailable()) {
    *why = QStringLiteral("the builders cannot run (python3-numpy)");
    return false;
  }
  const QString made = QString::fromStdString(kmo::test::generatedDir()) + QStringLiteral("/complete_all");
  const QString mark = made + QStringLiteral("/.complete");
  // The mark is written after the builder has exited with 0, so an interrupted or failed build is
  // repeated by the next run. Once it exists nothing is rebuilt: after a change to the builder,
  // delete the mark to get new containers.
  if (!QFile::exists(mark)) {
    QDir().mkpath(made);
    const std::string tool = kmo::test::samplesDirWanted() + "/../tools/complete_raw.py";
    const std::string command =
        "/usr/bin/python3 " + tool + " all --out '" + made.toStdString() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
      *why = QStringLiteral("complete_raw.py all failed");
      return false;
    }
    writeBytes(mark, "done\n");
  }
  QDir().mkpath(folder);
  // Lists the top level only and leaves out hidden files, so the ".complete" mark does not reach
  // the photo folder.
  for (const QFileInfo& info : QDir(made).entryInfoList(QDir::Files)) {
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("npy") || suffix == QLatin1String("json")) continue;
    if (!QFile::copy(info.filePath(), QDir(folder).filePath(info.fileName()))) {
      *why = QStringLiteral("%1 could not be copied").arg(info.filePath());
      return false;
    }
  }
  return true;
}

// Containers the test encoders write: a CRW, X3F files of every raw coding
// and DNGs of a camera's size, one in lossless JPEG XL tiles.
bool encodedContainers(const QString& folder, QString* why) {
  QDir dir(folder);
  dir.mkpath(QStringLiteral("."));
  const int width = 2048, height = 1360;
  std::vector<uint16_t> pixels(size_t(width) * height);
  // A diagonal ramp that wraps within 10 bits: x = 400, y = 0 gives 1200 & 1023 = 176.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels[size_t(y) * width + x] = uint16_t((x * 3 + y * 5) & 1023);
  bool ok = writeBytes(dir.filePath(QStringLiteral("encoded_crw.crw")),
                       asBytes(kmo::test::crw_file(pixels, width, height, 0, false)));
  int n = 0;
  // The counter is raised behind `ok &&`, so after a failure no further file is written. The first
  // file is encoded_01.x3f.
  for (const std::vector<uint8_t>& x3f : kmo::test::x3f_seed_files())
    ok = ok && writeBytes(dir.filePath(QStringLiteral("encoded_%1.x3f").arg(++n, 2, 10, QLatin1Char('0'))),
                          asBytes(x3f));
  ok = ok && writeBytes(dir.filePath(QStringLiteral("camera_size_mosaic.dng")),
                        dngBytes({"red", "green", "blue", "yellow"}, true, 6000, 4000));
  // `bars` is not set here, so the layout's own default applies.
  kmo::test::ColourBarLayout xl;
  xl.width = 4096;
  xl.height = 2736;
  xl.mosaic = true;
  xl.jpegXl = true;
  ok = ok &&
       writeBytes(dir.filePath(QStringLiteral("camera_size_jxl.dng")), asBytes(kmo::test::colourBarDng(xl)));
  if (!ok) *why = QStringLiteral("an encoded container could not be written");
  return ok;
}

// A subfolder of 1,000 entries: small JPEGs and raw files, and sidecars.
bool manyEntries(const QString& folder, QString* why) {
  QDir dir(folder);
  dir.mkpath(QStringLiteral("."));
  const QByteArray jpeg = imageBytes(Qt::darkRed, "JPG", QSize(96, 64));
  const QByteArray dng = dngBytes({"green", "blue"}, true, 96, 64);
  const QByteArray sidecar =
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
      "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
      "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:Rating=\"2\"/></rdf:RDF></x:xmpmeta>\n";
  // Each ten numbers give one DNG, one sidecar and eight JPEGs, so 100, 100 and 800 in all. The
  // sidecar takes the number before its own: i = 10 writes IMG_0010.dng and i = 11 writes
  // IMG_0010.xmp beside it. At the ends, IMG_0000.xmp has no picture and IMG_1000.dng has no
  // sidecar.
  for (int i = 1; i <= 1000; ++i) {
    const QString stem = QStringLiteral("IMG_%1").arg(i, 4, 10, QLatin1Char('0'));
    bool ok;
    if (i % 10 == 0)
      ok = writeBytes(dir.filePath(stem + QStringLiteral(".dng")), dng);
    else if (i % 10 == 1)
      ok =
          writeBytes(dir.filePath(QStringLiteral("IMG_%1.xmp").arg(i - 1, 4, 10, QLatin1Char('0'))), sidecar);
    else
      ok = writeBytes(dir.filePath(stem + QStringLiteral(".jpg")), jpeg);
    if (!ok) {
      *why = QStringLiteral("%1 could not be written").arg(stem);
      return false;
    }
  }
  return true;
}

}  // namespace

// The hue moves 37 degrees per shade and wraps at 360 (1 gives 37, 10 gives 10), so neighbouring
// shades differ clearly and their bytes can be told apart.
QByteArray smallJpeg(int shade) {
  return imageBytes(QColor::fromHsv((shade * 37) % 360, 200, 200), "JPG");
}

// `shade` must not be negative, as it indexes the table. Shade 1 gives green and cyan without a
// mosaic, shade 2 blue and magenta with one; the offset of 2 keeps the two bars different.
QByteArray smallDng(int shade) {
  static const char* const hues[] = {"red", "green", "blue", "cyan", "magenta", "yellow"};
  return dngBytes({hues[shade % 6], hues[(shade + 2) % 6]}, shade % 2 == 0);
}

// With `full` the folder must be fresh, because the copying steps fail on files that already
// exist.
bool writePhotos(const QString& folder, bool full, QString* why) {
  QDir dir(folder);
  // Comes first because writeBytes cannot make folders; mkpath also creates `folder` itself and
  // "sub".
  if (!dir.mkpath(QStringLiteral("sub/deeper")) || !dir.mkpath(volumeFolder())) {
    *why = QStringLiteral("the folders could not be made");
    return false;
  }
  // Shared by 01.dng and its two cut versions. The cuts change the bytes, so 01.dng does not share
  // a hash with the damaged files.
  const QByteArray whole = dngBytes({"red", "green", "blue"}, false);
  const QByteArray jpeg = imageBytes(Qt::magenta, "JPG");
  struct {
    QString name;
    QByteArray bytes;
  } files[] = {
      {"01.dng", whole},
      {"02.dng", dngBytes({"cyan", "magenta", "yellow"}, true)},
      {"03.dng", dngBytes({"white", "grey", "black"}, false)},
      {"04.jpg", imageBytes(Qt::darkCyan, "JPG")},
      {"05.png", imageBytes(Qt::yellow, "PNG")},
      {"06.heic", heifBytes()},
      // A raw file with its JPEG beside it.
      {"07.dng", dngBytes({"blue", "yellow", "red"}, true)},
      {"07.jpg", jpeg},
      // Damaged files: a raw file cut to a third, one whose last bytes are
      // missing, and a JPEG cut after its first segments.
      {"08.dng", whole.left(whole.size() / 3)},
      {"09.dng", whole.left(whole.size() - 97)},
      {"10.jpg", jpeg.left(700)},
      {"notes.txt", QByteArray("not an image\n")},
      {"sub/11.dng", dngBytes({"green", "red"}, false)},
      {"sub/12.jpg", imageBytes(Qt::darkGreen, "JPG")},
      {"sub/deeper/13.dng", dngBytes({"yellow", "blue"}, true)},
      // Names of blanks, punctuation and letters of other scripts, and one
      // of nearly the longest length.
      {QStringLiteral("Zürich – été, 夜景 №5 (copy).jpg"), imageBytes(Qt::darkMagenta, "JPG")},
      {QStringLiteral("sub/Фото с дачи.dng"), dngBytes({"magenta", "green"}, true)},
      {longName(), dngBytes({"red", "cyan"}, false)},
  };
  // Empty bytes mean that an encoder failed, and they are reported like a failed write.
  for (const auto& f : files)
    if (f.bytes.isEmpty() || !writeBytes(dir.filePath(f.name), f.bytes)) {
      *why = QStringLiteral("%1 could not be written").arg(f.name);
      return false;
    }
  int shade = 0;
  // One shade is used per file whichever branch runs: ext-1.jpg gets 1, ext-2.dng 2 and
  // sub/ext-3.jpg 3.
  for (const QString& name : outsideFiles())
    if (!writeBytes(dir.filePath(name),
                    name.endsWith(QLatin1String(".dng")) ? smallDng(++shade) : smallJpeg(++shade))) {
      *why = QStringLiteral("%1 could not be written").arg(name);
      return false;
    }
  // TIFF support depends on the installed Qt image plugins; without it the folder has no 14.tif
  // and the call still succeeds.
  if (QImageWriter::supportedImageFormats().contains("tiff") &&
      !writeBytes(dir.filePath(QStringLiteral("14.tif")), imageBytes(Qt::darkBlue, "TIFF"))) {
    *why = QStringLiteral("14.tif could not be written");
    return false;
  }
  if (!full) return true;
  if (kmo::test::samplesDir().empty()) {
    *why = QStringLiteral("the users' folder needs the sample files (KMO_SAMPLES)");
    return false;
  }
  // The chain stops at the first step that fails, so `why` keeps that step's reason.
  return rebuiltContainers(dir.filePath(QStringLiteral("rebuilt")), why) &&
         encodedContainers(dir.filePath(QStringLiteral("encoded")), why) &&
         copyTree(QString::fromStdString(kmo::test::samplesDir()), dir.filePath(QStringLiteral("samples")),
                  why) &&
         manyEntries(dir.filePath(QStringLiteral("many")), why);
}

// The entries are matched as substrings of a path. The slashes around folder names limit them to
// whole path parts, so a file called samples.jpg does not match.
QStringList damagedNames() {
  // The sample files are mostly cut, and the malformed ones are broken on
  // purpose; the other process cuts and replaces its files.
  // The rebuilt containers keep the cut files' bytes up to their raw data:
  // what the camera stored after it (a preview, XMP) is gone; the encoders'
  // containers carry raw data alone.
  QStringList names{"08.dng", "09.dng", "10.jpg", "notes.txt", "/samples/", "/rebuilt/", "/encoded/"};
  for (const QString& name : outsideFiles()) names << QFileInfo(name).fileName();
  names << QStringLiteral("/%1/").arg(volumeFolder());
  return names;
}

QSet<QByteArray> damagedContents(const tree_t& tree) {
  const QStringList damaged = damagedNames();
  QSet<QByteArray> contents;
  for (auto it = tree.cbegin(); it != tree.cend(); ++it) {
    // Entries without a hash have no content to compare; letting an empty hash in would make
    // unrelated entries look alike.
    if (it.value().hash.isEmpty()) continue;
    for (const QString& name : damaged)
      if (it.key().contains(name)) {
        contents.insert(it.value().hash);
        break;
      }
  }
  return contents;
}

// Matches by content and not by name: a copy of 08.dng called x.dng has the same hash, so a line
// with the copy's path counts. The whole key must appear in the line, and a file whose bytes have
// changed since `contents` was taken no longer matches.
bool namesDamagedContent(const QString& line, const tree_t& tree, const QSet<QByteArray>& contents) {
  for (auto it = tree.cbegin(); it != tree.cend(); ++it)
    if (!it.value().hash.isEmpty() && contents.contains(it.value().hash) && line.contains(it.key())) return true;
  return false;
}

// Each entry must exist in what writePhotos makes for the same `full`. many/IMG_0505.jpg, for
// example, relies on 505 falling on a JPEG in manyEntries.
QStringList places(bool full) {
  QStringList p{"", "sub", "sub/deeper", "01.dng", "07.dng", "08.dng", "04.jpg", "sub/11.dng"};
  if (full)
    p << QStringLiteral("rebuilt") << QStringLiteral("encoded") << QStringLiteral("samples/canon")
      << QStringLiteral("samples/nikon") << QStringLiteral("many") << QStringLiteral("many/IMG_0505.jpg")
      << QStringLiteral("rebuilt/cr3_r6.cr3") << QStringLiteral("samples");
  return p;
}

// A new entry needs a folder that writePhotos creates beforehand. Names ending in ".dng" receive
// DNG bytes and others JPEG bytes.
QStringList outsideFiles() {
  return {"ext-1.jpg", "ext-2.dng", "sub/ext-3.jpg"};
}

}  // namespace kmo::test::random_run
