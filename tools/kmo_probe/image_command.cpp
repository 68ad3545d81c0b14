// kmo_probe image FILE... [--out OUT.png] [--limit MP] [--json]: each file
// through a real non-RAW image cache as the display receives it (the answer,
// then the slot given back): size and reduction, colour flags, ICC profile
// size, XMP length, EXIF tag count and the decode result. --out writes the
// decoded bitmap (OUT-2.png, OUT-3.png ... for later files); --limit is the
// megapixel budget (default 100).
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>


#include "decode/jpeg_item.h"
#include "decode/kmo_h265_engine.h"
#include "tools/kmo_probe/image_cache_run.h"
#include "tools/kmo_probe/probe_commands.h"

namespace kmo_probe {

namespace {

// The parsed command line. An empty out means that no bitmap is written.
struct ImageArgs {
  QStringList files;
  QString out;
  int limit = 100;
  bool json = false;
};

bool parseArgs(const Args& args, ImageArgs& a) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--json") {
      a.json = true;
    } else if (arg == "--out" || arg == "--limit") {
      // Steps onto the option's value, so the loop does not take it for a file name; an option at
      // the very end has no value and fails the parse.
      if (++i == args.size()) return false;
      if (arg == "--out") a.out = QString::fromStdString(args[i]);
      else a.limit = std::atoi(args[i].c_str());
    } else if (arg.size() > 1 && arg[0] == '-') {
      return false;
    } else {
      a.files.append(QString::fromStdString(arg));
    }
  }
  return !a.files.isEmpty();
}

// Numbers the output by the file's position, counted from 1: with shots/o.v1.png, index 0 gives
// the name unchanged and index 2 gives shots/o.v1-3.png. Only the last suffix is split off, and a
// name without one stays without.
QString outPath(const QString& out, int index) {
  if (index == 0) return out;
  const QFileInfo info(out);
  const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
  return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("-%1").arg(index + 1) + suffix;
}

// The cache's bitmaps hold R, G, B, A bytes.
bool saveBitmap(const JpegItem& item, const QString& path) {
  const unaligned_data_t& b = item.image.bitmap;
  // The RGBA8888 view below reads four bytes per pixel, so any other layout is refused, as is an
  // empty bitmap.
  if (!b.data || b.width <= 0 || b.height <= 0 || b.bytesPerPixel != 4) return false;
  // QImage wraps the cache's memory without copying it, so this must run while the slot is still
  // held, as it does inside the display hook.
  const QImage image(b.data, b.width, b.height, b.pitch, QImage::Format_RGBA8888);
  return image.save(path, "PNG");
}

QJsonObject toJson(const ImageCacheOutcome& o, bool written) {
  // The casts pick value types that JSON values can be built from; an unsigned 32-bit number fits
  // whole into qint64.
  return {{"file", o.file},           {"answer", o.answer},         {"decoded", o.decoded},
          {"result", o.decodeResult}, {"width", o.width},           {"height", o.height},
          {"scale", double(o.scale)}, {"colorFlags", qint64(o.colorFlags)}, {"iccBytes", o.iccBytes},
          {"xmpBytes", o.xmpBytes},   {"exifTags", o.exifTags},     {"exifBlockBytes", o.exifBlockBytes},
          {"orientation", o.orientation}, {"written", written}};
}

}  // namespace

int runImage(const Args& args) {
  ImageArgs a;
  if (!parseArgs(args, a)) {
    std::fprintf(stderr, "usage: kmo_probe image FILE... [--out OUT.png] [--limit MP] [--json]\n");
    return 2;
  }
  static int argc = 1;
  static char name[] = "kmo_probe";
  static char* argv[] = {name, nullptr};
  // Creates an application only if none exists yet; otherwise the pointer stays null and the
  // existing one is used.
  std::unique_ptr<QCoreApplication> app(QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv));
  // Held until the function returns, so the engine outlives the whole cache run.
  const std::unique_ptr<KMO_H265_Engine> engine = setUpStillImageReading();
  QList<bool> written;
  const QList<ImageCacheOutcome> outcomes =
      runImageCache(a.files, a.limit, [&](const QString& file, const JpegItem& item) {
        if (a.out.isEmpty()) return;
        // The hook is not called for files that got no item, so the list is padded with false up
        // to this file's index. With three files of which only the third has an item, it becomes
        // false, false, then the save result.
        const int index = a.files.indexOf(file);
        while (written.size() <= index) written.append(false);
        written[index] = saveBitmap(item, outPath(a.out, index));
      });
  int code = 0;
  QJsonArray rows;
  for (int i = 0; i < outcomes.size(); ++i) {
    const ImageCacheOutcome& o = outcomes[i];
    // The list may be shorter than the outcomes, or empty without --out, hence the bounds check.
    const bool wrote = i < written.size() && written[i];
    // One undecoded file makes the exit code 1, but the remaining files are still reported.
    if (!o.decoded) code = 1;
    if (a.json) {
      rows.append(toJson(o, wrote));
      continue;
    }
    std::printf("%s: %s %dx%d scale %.3g flags 0x%04x icc %d xmp %d exif %d exifblock %d orientation %d result %d%s\n",
                qPrintable(o.file), qPrintable(o.answer), o.width, o.height, double(o.scale), o.colorFlags,
                o.iccBytes, o.xmpBytes, o.exifTags, o.exifBlockBytes, o.orientation, o.decodeResult,
                wrote ? " (written)" : "");
  }
  if (a.json) std::printf("%s\n", QJsonDocument(rows).toJson(QJsonDocument::Indented).constData());
  return code;
}

}  // namespace kmo_probe
