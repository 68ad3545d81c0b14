// kmo_probe exif FILE [--pseudo] [--json] [--table]: the EXIF record of a
// JPEG file (parsed from its EXIF segment) or, with --pseudo, of a raw file
// (the raw library's values as pseudo tags), with the file, image and
// combined pseudo tags when --pseudo is given. With --table, the rows the
// EXIF panel shows for the default items instead.
#include <cstdio>
#include <memory>

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include "decode/exif_entry_parser.h"
#include "exif/exif_gps_table.h"
#include "exif/exif_info.h"
#include "rawlib/corvid.h"
#include "tools/kmo_probe/exif_command.h"
#include "tools/kmo_probe/exif_record_json.h"
#include "tools/kmo_probe/probe_commands.h"

namespace kmo_probe {

namespace {

// The print settings of the default preferences.
constexpr int kPrintResolution = 300, kPrintUnit = 0;

struct ExifArgs {
  QString file;
  bool pseudo = false, json = false, table = false;
};

// Options and the file name may come in any order. A lone "-" counts as a file name because
// options need at least two characters; an unknown option, a second file name or no file name at
// all gives false.
bool parseArgs(const Args& args, ExifArgs& a) {
  for (const std::string& arg : args) {
    if (arg == "--pseudo")
      a.pseudo = true;
    else if (arg == "--json")
      a.json = true;
    else if (arg == "--table")
      a.table = true;
    else if (arg.size() > 1 && arg[0] == '-')
      return false;
    else if (a.file.isEmpty())
      a.file = QString::fromStdString(arg);
    else
      return false;
  }
  return !a.file.isEmpty();
}

bool isJpeg(const QByteArray& bytes) {
  // The casts matter where char is signed: there a plain 0xFF byte would compare as -1 and never
  // match.
  return bytes.size() >= 2 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8;
}

int readJpeg(const QString& path, const QByteArray& bytes, bool pseudo, EXIFInfo& record) {
  const int result = record.parseFrom(reinterpret_cast<const unsigned char*>(bytes.constData()), unsigned(bytes.size()));
  if (pseudo) {
    record.fillFileInfoPseudoTags(QFileInfo(path));
    // The size comes from the record's own tags, not from decoding the picture, so parseFrom has
    // to run first. The parser's code is returned unchanged even when pseudo tags were added.
    const QSize size(exif_item_int(record.tags, 40962, 0), exif_item_int(record.tags, 40963, 0));
    record.fillPseudoTags(size, kPrintResolution, kPrintUnit);
  }
  return result;
}

// A raw file through a plain library object: its values as pseudo tags, with
// the EXIF of its JPEG preview as the preview record.
int readRaw(const QString& path, EXIFInfo& record, bool ownTags) {
  auto corvid = std::make_unique<Corvid>(0);
  // The handler must be set before open_file, because the library reports the tags while it parses
  // the file. They go straight into record.tags, which must therefore outlive that call.
  if (ownTags) corvid->set_exifparser_handler(&exif_entry_parser, &record.tags);
  const int result = corvid->open_file(QFile::encodeName(path).constData());
  if (result != 0) return result;
  EXIFInfo preview;
  bool hasPreview = false;
  // This is a reference, so it shows what unpack_thumb fills in below. The format and data are
  // tested only after unpacking has succeeded.
  const corvid_thumbnail_t& thumb = corvid->imgdata.thumbnail;
  if (corvid->unpack_thumb() == 0 && thumb.format == CORVID_THUMBNAIL_JPEG && thumb.data)
    hasPreview = preview.parseFrom(reinterpret_cast<const unsigned char*>(thumb.data), thumb.length) == 0;
  record.fillFileInfoPseudoTags(QFileInfo(path));
  // A missing, non-JPEG or unparsable preview is no error: the record is completed without one and
  // the result stays 0.
  record.fillCorvidPseudoTags(corvid.get(), hasPreview ? &preview : nullptr);
  const QSize size(corvid->imgdata.sizes.width, corvid->imgdata.sizes.height);
  record.fillPseudoTags(size, kPrintResolution, kPrintUnit);
  return 0;
}

// The bytes read here decide the format and feed the JPEG parser, while a raw file is opened again
// by its path. A raw file without pseudo leaves the record untouched and the result at 0, so
// callers must check jpeg themselves. rawTags has no effect on a JPEG file.
ExifReading readRecord(const QString& path, bool pseudo, bool rawTags, EXIFInfo& record) {
  ExifReading reading;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return reading;
  const QByteArray bytes = file.readAll();
  reading.readable = true;
  reading.jpeg = isJpeg(bytes);
  if (reading.jpeg)
    reading.result = readJpeg(path, bytes, pseudo, record);
  else if (pseudo)
    reading.result = readRaw(path, record, rawTags);
  return reading;
}

QString rowMarks(const ExifPanelRows& rows, int row) {
  // The summary mark wins if a row is also a link row. Link rows are marked only when there is an
  // address to open.
  if (row == rows.summaryRow) return QStringLiteral("\tsummary");
  if (rows.linkRows.contains(row) && !rows.address.isEmpty()) return QStringLiteral("\tlink");
  return {};
}

void printTable(const ExifPanelRows& rows) {
  for (int i = 0; i < rows.rows.size(); i++)
    printf("%s\t%s%s\n", qPrintable(rows.rows[i].first), rows.rows[i].second.toUtf8().constData(),
           qPrintable(rowMarks(rows, i)));
  if (!rows.address.isEmpty()) printf("map link: %s\n", qPrintable(rows.address));
}

}  // namespace

ExifReading readExifRecord(const QString& path, bool pseudo, EXIFInfo& record) {
  return readRecord(path, pseudo, false, record);
}

ExifReading readDisplayRecord(const QString& path, EXIFInfo& record) { return readRecord(path, true, true, record); }

ExifPanelRows exifTableRows(const EXIFInfo& record, ExifWindowSettings& settings) {
  // A zeroed position stands in for XMP data, so the merge has only the record's own GPS values to
  // work with.
  const corvid_gps_info_t noXmpPosition{};
  const EXIFInfo gps = mergeGPSToExif(record, noXmpPosition, settings.gpsDataSource);
  const ExifDisplayTable table = formatExifDisplayTable(
      &record, &gps, settings.items, settings.lookup, settings.prefixes, settings.suffixes, settings.useGPS);
  return exifPanelRows(table, settings);
}

// Exit code 2 means wrong usage, including a raw file without --pseudo, and 1 an unreadable file.
// A nonzero parser or library result is only printed; the exit code is still 0.
int runExif(const Args& args) {
  ExifArgs a;
  if (!parseArgs(args, a)) {
    fprintf(stderr, "usage: kmo_probe exif FILE [--pseudo] [--json] [--table]\n");
    return 2;
  }
  EXIFInfo record;
  // --table always reads with pseudo tags, so it accepts raw files without --pseudo. It also
  // returns before --json is looked at.
  const ExifReading reading = a.table ? readDisplayRecord(a.file, record) : readExifRecord(a.file, a.pseudo, record);
  if (!reading.readable) {
    fprintf(stderr, "kmo_probe exif: cannot read %s\n", qPrintable(a.file));
    return 1;
  }
  if (a.table) {
    printf("%s (%s): result %d\n", qPrintable(a.file), reading.jpeg ? "jpeg" : "raw", reading.result);
    ExifWindowSettings settings;
    printTable(exifTableRows(record, settings));
    return 0;
  }
  if (!reading.jpeg && !a.pseudo) {
    fprintf(stderr, "kmo_probe exif: %s is not a JPEG file; a raw file is read with --pseudo\n",
            qPrintable(a.file));
    return 2;
  }
  const char* format = reading.jpeg ? "jpeg" : "raw";
  if (a.json) {
    QJsonObject o = exifRecordJson(record);
    o.insert("file", a.file);
    o.insert("format", format);
    o.insert("result", reading.result);
    fputs(QJsonDocument(o).toJson(QJsonDocument::Indented).constData(), stdout);
  } else {
    printf("%s (%s): result %d\n", qPrintable(a.file), format, reading.result);
    fputs(exifRecordText(record).toUtf8().constData(), stdout);
  }
  return 0;
}

}  // namespace kmo_probe
