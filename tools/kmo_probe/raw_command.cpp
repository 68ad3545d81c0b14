// kmo_probe raw FILE... [--preview OUT.png] [--json]: each file through a real
// raw image cache with the option bits of the default preferences, as the
// display receives it: result code, process state, support level, image
// sources, the decoder's name and the embedded preview's size. --preview
// writes the decoded preview (OUT-2.png, OUT-3.png ... for later files).
#include <cstdio>

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "decode/corvid_data_wrapper.h"
#include "tools/kmo_probe/probe_commands.h"
#include "tools/kmo_probe/raw_cache_run.h"
#include "vocab/kmo_prefs.h"

namespace kmo_probe {

namespace {

// Results of parseArgs. An empty preview means that no hook is installed and nothing is written.
struct RawArgs {
  QStringList files;
  QString preview;
  bool json = false;
};

// A lone "-" counts as a file name, since only longer arguments that start with a dash are taken
// as options. When --preview is repeated, the last path wins.
bool parseArgs(const Args& args, RawArgs& a) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--json") {
      a.json = true;
    } else if (arg == "--preview") {
      if (++i == args.size()) return false;
      a.preview = QString::fromStdString(args[i]);
    } else if (arg.size() > 1 && arg[0] == '-') {
      return false;
    } else {
      a.files.append(QString::fromStdString(arg));
    }
  }
  // An option without a file is a usage error, so runRaw can rely on at least one entry.
  return !a.files.isEmpty();
}

// OUT.png for the first file, OUT-2.png for the second, and so on.
QString previewPath(const QString& out, int index) {
  if (index == 0) return out;
  // With out/a.b.png and index 1, the path is "out", the complete base name "a.b" and the suffix
  // "png", which gives out/a.b-2.png. A name without a suffix gets no trailing dot.
  const QFileInfo info(out);
  const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
  return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("-%1").arg(index + 1) + suffix;
}

// Writes the RGBA preview; false when there is none or it cannot be written.
bool savePreview(const CorvidData_wrapper& d, const QString& path) {
  const unaligned_data_t& p = d.previewBitmap;
  if (!p.data || p.width <= 0 || p.height <= 0 || p.bytesPerPixel != 4) return false;
  // QImage wraps the decoder's pixels without copying them, with the pitch as the bytes per line.
  // The image must therefore be saved while the decoder is still held, which is why this runs
  // inside the hook.
  const QImage image(p.data, p.width, p.height, p.pitch, QImage::Format_RGBA8888);
  return image.save(path, "PNG");
}

// The warnings appear only here, as a hex string (10 becomes "0xa"); printText leaves them out.
QJsonObject outcomeJson(const RawCacheOutcome& o) {
  QJsonArray sources;
  for (const auto& s : o.imageSources) sources.append(QJsonObject{{"kind", s.first}, {"path", s.second}});
  return QJsonObject{{"file", o.file},
                     {"answer", o.answer},
                     {"resultCode", o.resultCode},
                     {"processState", o.processState},
                     {"supportLevel", o.supportLevel},
                     {"imageSources", sources},
                     {"decoder", o.decoderName},
                     {"previewWidth", o.previewWidth},
                     {"previewHeight", o.previewHeight},
                     {"warnings", QStringLiteral("0x%1").arg(o.warnings, 0, 16)}};
}

void printText(const RawCacheOutcome& o) {
  printf("%s: %s\n", qPrintable(o.file), qPrintable(o.answer));
  printf("  resultCode %d\n  processState %d\n  supportLevel %d\n", o.resultCode, o.processState, o.supportLevel);
  for (const auto& s : o.imageSources) printf("  imageSource %d %s\n", s.first, qPrintable(s.second));
  printf("  decoder %s\n  preview %dx%d\n", o.decoderName.isEmpty() ? "-" : qPrintable(o.decoderName),
         o.previewWidth, o.previewHeight);
}

}  // namespace

int runRaw(const Args& args) {
  RawArgs a;
  if (!parseArgs(args, a)) {
    fprintf(stderr, "usage: kmo_probe raw FILE... [--preview OUT.png] [--json]\n");
    return 2;
  }
  // Every file is checked before the cache starts, so one unreadable name ends the run with status
  // 1 before anything is decoded.
  for (const QString& file : a.files) {
    if (!QFileInfo(file).isReadable()) {
      fprintf(stderr, "kmo_probe raw: cannot read %s\n", qPrintable(file));
      return 1;
    }
  }
  // QCoreApplication keeps references to argc and argv, so they are static and outlive it.
  static int argc = 1;
  static char name[] = "kmo_probe";
  static char* argv[] = {name, nullptr};
  // Null when the caller already has an application; the delete below then does nothing and the
  // caller's instance stays.
  QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);

  int written = 0;
  RawDisplayHook hook;
  if (!a.preview.isEmpty())
    hook = [&](const QString&, CorvidData_wrapper& d) {
      // The number counts hook calls and not positions in the argument list. It goes up even when
      // savePreview fails, so a failed preview leaves a gap in the numbering.
      const QString path = previewPath(a.preview, written++);
      if (!savePreview(d, path)) fprintf(stderr, "kmo_probe raw: no preview written to %s\n", qPrintable(path));
    };
  const QList<RawCacheOutcome> outcomes = runRawCache(a.files, rawCacheSettings(KMO_Prefs()), hook);
  delete app;

  if (a.json) {
    QJsonDocument doc;
    // A single outcome is printed as a bare object, any other number as an array, so a reader of
    // the JSON has to accept both shapes.
    if (outcomes.size() == 1) {
      doc.setObject(outcomeJson(outcomes[0]));
    } else {
      QJsonArray all;
      for (const RawCacheOutcome& o : outcomes) all.append(outcomeJson(o));
      doc.setArray(all);
    }
    fputs(doc.toJson(QJsonDocument::Indented).constData(), stdout);
  } else {
    for (const RawCacheOutcome& o : outcomes) printText(o);
  }
  return 0;
}

}  // namespace kmo_probe
