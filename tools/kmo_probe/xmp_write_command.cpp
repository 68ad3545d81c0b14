// kmo_probe xmp write and xmp segments-equal: the XMP writer on real files.
//
//   xmp write [--rating N] [--label N] [--label-text T] [--title T]
//             [--description T] [--orientation N] [--urgency N]
//             [--into-jpeg] [--keep-jpeg-times] [--paired JPEG]
//             [--fail-after N] [--mask N] [--set KEY=N] [--scheme N] FILE
//     prints FILE result=R sidecar="…" removed="…" paired-result=P, where R
//     is the writer's result (1 written, 2 failed, 4, 8, 16 for a JPEG file,
//     32 a sidecar whose text encoding cannot be kept, left as it was) and P
//     the paired JPEG's (0 when none was tried); after a failed file write,
//     write-error="…" names its cause ("the disk is full" for a full disk or
//     quota). The mask is made of
//     the fields given unless --mask says otherwise. --fail-after N makes
//     the disk full after N bytes of file writes.
//   xmp segments-equal A B [--except xmp]
//     prints "equal" (exit 0) or the first difference (exit 3), comparing
//     the JPEG files segment by segment, XMP segments left out with
//     --except xmp.
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "vocab/kmo_file_io.h"
#include "vocab/safe_file_write.h"
#include "xmp/jpeg_segments.h"
#include "tools/kmo_probe/probe_commands.h"
#include "tools/kmo_probe/xmp_probe_options.h"
#include "xmp/xmp_config_from_settings.h"
#include "xmp/xmp_write.h"

namespace kmo_probe {
namespace {

struct write_options_t {
  XMPData data;
  unsigned mask = 0;
  bool maskGiven = false;
  QString paired;
  qint64 failAfter = -1;
};

bool toInt(const std::string& text, int& value) {
  bool ok = false;
  value = QString::fromStdString(text).toInt(&ok, 0);
  return ok;
}

// The writer's own options with their values; the rest goes to the shared
// parser.
bool parseWriteOptions(const Args& args, write_options_t& w, Args& rest) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    const QString text = hasValue ? QString::fromStdString(args[i + 1]) : QString();
    int n = 0;
    auto number = [&](qint32& field, unsigned bit) {
      if (!hasValue || !toInt(args[++i], n)) return false;
      field = n;
      w.mask |= bit;
      return true;
    };
    if (arg == "--rating") {
      if (!number(w.data.rating, XMPF_RATING)) return false;
    } else if (arg == "--label") {
      if (!number(w.data.label, XMPF_LABEL)) return false;
    } else if (arg == "--urgency") {
      if (!number(w.data.urgencyLabel, 0)) return false;
    } else if (arg == "--orientation") {
      if (!number(w.data.orientation, XMPF_ORIENTATION)) return false;
    } else if (arg == "--label-text" && hasValue) {
      w.data.labelText = text, w.mask |= XMPF_LABEL_TEXT, ++i;
    } else if (arg == "--title" && hasValue) {
      w.data.title = text, w.mask |= XMPF_TITLE, ++i;
    } else if (arg == "--description" && hasValue) {
      w.data.description = text, w.mask |= XMPF_DESCRIPTION, ++i;
    } else if (arg == "--paired" && hasValue) {
      w.paired = text, ++i;
      rest.push_back("--set"), rest.push_back("WriteXMPToRAWPlusJPEG=1");
    } else if (arg == "--into-jpeg") {
      rest.push_back("--set"), rest.push_back("WriteXMPToJPEGs=1");
    } else if (arg == "--keep-jpeg-times") {
      rest.push_back("--set"), rest.push_back("\tRecoverJPEGXMPFileDate=1");
    } else if (arg == "--fail-after") {
      if (!hasValue || !toInt(args[++i], n) || n < 0) return false;
      w.failAfter = n;
    } else if (arg == "--mask") {
      if (!hasValue || !toInt(args[++i], n)) return false;
      w.mask = unsigned(n), w.maskGiven = true;
    } else {
      rest.push_back(arg);
    }
  }
  return true;
}

QString quotedText(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

bool readFile(const QString& path, QByteArray& data) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  data = f.readAll();
  return true;
}

QList<jpeg_segment_t> withoutXmp(const QList<jpeg_segment_t>& segments) {
  QList<jpeg_segment_t> kept;
  for (const jpeg_segment_t& s : segments)
    if (!jpeg_segment_is_xmp(s)) kept << s;
  return kept;
}

}  // namespace

int runXmpWrite(const Args& args) {
  write_options_t w;
  Args rest;
  xmp_probe_options_t o;
  if (!parseWriteOptions(args, w, rest) || !parseXmpProbeOptions(rest, o) || o.files.size() != 1 || !o.rest.empty())
    return 2;
  const KMO_XMPWConfig config = makeXMPConfigFromSettings(o.prefs, 1);
  // A disk that is full after the given number of bytes.
  KMO_FaultyFileIO full(KMO_FaultyFileIO::Write, ENOSPC, w.failAfter);
  KMO_ScopedFileIO scoped(w.failAfter >= 0 ? &full : nullptr);
  QString sidecar, removed;
  int pairedResult = 0;
  int writeError = 0;
  const int result =
      writeXMPData(o.files.first(), w.paired, QByteArray(), w.data, w.mask, config, &sidecar, &removed, nullptr,
                   &pairedResult, &writeError);
  printf("%s result=%d sidecar=%s removed=%s paired-result=%d", qPrintable(o.files.first()), result,
         qPrintable(quotedText(sidecar)), qPrintable(quotedText(removed)), pairedResult);
  if (writeError)
    printf(" write-error=%s", qPrintable(quotedText(kmo_disk_full_error(writeError)
                                                        ? QStringLiteral("the disk is full")
                                                        : QString::fromLocal8Bit(strerror(writeError)))));
  printf("\n");
  return 0;
}

int runXmpSegmentsEqual(const Args& args) {
  QStringList files;
  bool exceptXmp = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--except" && i + 1 < args.size() && args[i + 1] == "xmp")
      exceptXmp = true, ++i;
    else if (args[i].rfind("--", 0) == 0)
      return 2;
    else
      files << QString::fromStdString(args[i]);
  }
  if (files.size() != 2) return 2;
  QByteArray a, b;
  QList<jpeg_segment_t> left, right;
  if (!readFile(files[0], a) || !readFile(files[1], b) || !jpeg_segments(a, left) || !jpeg_segments(b, right))
    return 1;
  if (exceptXmp) left = withoutXmp(left), right = withoutXmp(right);
  for (int i = 0; i < qMax(left.size(), right.size()); ++i) {
    if (i < left.size() && i < right.size() && left[i].marker == right[i].marker && left[i].bytes == right[i].bytes)
      continue;
    printf("different: segment %d, marker 0x%02X against 0x%02X\n", i, i < left.size() ? left[i].marker : 0,
           i < right.size() ? right[i].marker : 0);
    return 3;
  }
  printf("equal\n");
  return 0;
}

}  // namespace kmo_probe
