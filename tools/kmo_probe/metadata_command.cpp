// kmo_probe meta PATH... [--workers N] [--thumbs OUTDIR] [--db DBDIR] [--json]:
// the files (a folder stands for the files in it) through the real metadata
// pipeline (thread controller, N metadata workers, result receiver,
// metadata decoder) with a request for metadata and thumbnails, as the
// thumbnail area makes it: per file the capture time with milliseconds,
// pixel size, orientation, make and model, the item's flags and the
// thumbnail's source and size. --thumbs writes each file's first thumbnail
// as OUTDIR/N-NAME.png (N its place among the files). --db uses the
// thumbnail database in DBDIR with the database options of the settings
// store and tells for each thumbnail whether it was read from the database
// or decoded.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "metadata/metadata_queue_item.h"
#include "tools/kmo_probe/metadata_run.h"
#include "tools/kmo_probe/probe_commands.h"

namespace kmo_probe {

namespace {

constexpr int kMetaTimeoutMs = 120000;
const QSize kThumbSize(256, 256), kSecondSize(128, 128);

struct MetaArgs {
  QStringList files;
  QString thumbs;
  QString db;
  int workers = 1;
  bool json = false;
};

// A file as it is; a folder as its files, by name.
void addFiles(const QString& path, QStringList& files) {
  if (!QFileInfo(path).isDir()) {
    files.append(path);
    return;
  }
  const QDir dir(path);
  for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) files.append(dir.filePath(name));
}

bool parseArgs(const Args& args, MetaArgs& a) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--json") {
      a.json = true;
    } else if (arg == "--workers" || arg == "--thumbs" || arg == "--db") {
      if (++i == args.size()) return false;
      if (arg == "--thumbs") a.thumbs = QString::fromStdString(args[i]);
      else if (arg == "--db") a.db = QString::fromStdString(args[i]);
      else a.workers = std::atoi(args[i].c_str());
    } else if (arg.size() > 1 && arg[0] == '-') {
      return false;
    } else {
      addFiles(QString::fromStdString(arg), a.files);
    }
  }
  return !a.files.isEmpty() && a.workers >= 1;
}

QString thumbPath(const QString& folder, const QString& file, int index) {
  return QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(index + 1).arg(QFileInfo(file).fileName()));
}

QString hexFlags(unsigned int flags) { return QStringLiteral("0x%1").arg(flags, 4, 16, QLatin1Char('0')); }

QJsonObject toJson(const MetadataOutcome& o, const QString& written) {
  return {{"file", o.file},
          {"answered", o.answered},
          {"missing", o.missing},
          {"flags", hexFlags(o.flags)},
          {"captureTime", captureText(o.captureTime, o.captureMs)},
          {"captureSeconds", qint64(o.captureTime)},
          {"captureMs", o.captureMs},
          {"width", o.size.width()},
          {"height", o.size.height()},
          {"orientation", o.orientation},
          {"makeModel", o.makeModel},
          {"thumbSource", o.thumbSource},
          {"thumbWidth", o.thumbnail.width()},
          {"thumbHeight", o.thumbnail.height()},
          {"thumbOrigin", o.thumbOrigin},
          {"thumbFile", written}};
}

void printLine(const MetadataOutcome& o, const QString& written) {
  const QString time = o.captureTime ? captureText(o.captureTime, o.captureMs) : QStringLiteral("no capture time");
  const QString origin = o.thumbOrigin.isEmpty() ? QString() : QStringLiteral(" from ") + o.thumbOrigin;
  std::printf("%s: %s %dx%d orientation %d \"%s\" flags %s thumb %s %dx%d%s%s\n", qPrintable(o.file), qPrintable(time),
              o.size.width(), o.size.height(), o.orientation, qPrintable(o.makeModel), qPrintable(hexFlags(o.flags)),
              qPrintable(o.thumbSource), o.thumbnail.width(), o.thumbnail.height(), qPrintable(origin),
              written.isEmpty() ? "" : qPrintable(QStringLiteral(" -> ") + written));
}

}  // namespace

int runMeta(const Args& args) {
  MetaArgs a;
  if (!parseArgs(args, a)) {
    std::fprintf(stderr, "usage: kmo_probe meta PATH... [--workers N] [--thumbs OUTDIR] [--db DBDIR] [--json]\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "kmo_probe";
  static char* argv[] = {name, nullptr};
  std::unique_ptr<QGuiApplication> app(QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv));
  if (!a.thumbs.isEmpty() && !QDir().mkpath(a.thumbs)) {
    std::fprintf(stderr, "cannot make %s\n", qPrintable(a.thumbs));
    return 1;
  }
  QList<MetadataOutcome> outcomes;
  {
    MetadataPipeline pipeline(a.workers, kThumbSize, kSecondSize, a.db);
    if (!a.db.isEmpty() && !pipeline.databaseOpen()) {
      std::fprintf(stderr, "cannot open the thumbnail database in %s\n", qPrintable(a.db));
      return 1;
    }
    outcomes = pipeline.run(a.files, MDQ_MASK_METADATA_THUMB, kMetaTimeoutMs);
  }
  int code = 0;
  QJsonArray rows;
  for (int i = 0; i < outcomes.size(); ++i) {
    const MetadataOutcome& o = outcomes[i];
    if (!o.answered || o.missing) code = 1;
    QString written;
    if (!a.thumbs.isEmpty() && !o.thumbnail.isNull() && (o.flags & MDI_THUMB)) {
      written = thumbPath(a.thumbs, o.file, i);
      if (!o.thumbnail.save(written, "PNG")) written.clear();
    }
    if (a.json) rows.append(toJson(o, written));
    else printLine(o, written);
  }
  if (a.json) std::printf("%s\n", QJsonDocument(rows).toJson(QJsonDocument::Indented).constData());
  return code;
}

}  // namespace kmo_probe
