#include "xmp/rpps_write.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <cmath>
#include <cstring>

#include "vocab/safe_file_write.h"

const QStringList kRppsKeys = {"evRed",       "evGreen",      "evBlue",  "evGreen2",
                               "useCameraWB", "manualGreen2", "exposure"};

namespace {

// The lines of a sidecar: keys in the order first read (a repeated key is
// listed once per line) and the last value of each.
struct rpps_lines_t {
  QStringList keys;
  QHash<QString, QString> values;
};

// Reads a sidecar or template. Lines are Latin-1 text up to their first NUL
// byte, split at runs of white space; lines without a word are skipped.
rpps_lines_t readLines(const QString& path) {
  rpps_lines_t lines;
  QFile file(path);
  if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return lines;
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  for (const QByteArray& raw : file.readAll().split('\n')) {
    const int nul = raw.indexOf('\0');
    const QString text = QString::fromLatin1(nul < 0 ? raw : raw.left(nul));
    QStringList parts = text.split(blanks, Qt::SkipEmptyParts);
    if (parts.isEmpty()) continue;
    const QString key = parts.takeFirst();
    lines.keys << key;
    lines.values.insert(key, parts.join(QLatin1Char(' ')));
  }
  return lines;
}

bool readable(const QString& path) {
  const QFileInfo info(path);
  return info.exists() && info.isReadable();
}

QString ev(double value) { return QString::number(value, 'f', 6); }

void setWhiteBalance(QHash<QString, QString>& values, const std::vector<float>& wb, bool suppressGreen2) {
  const size_t n = wb.size();
  const QString zero = QStringLiteral("0");
  if (n == 3 || n == 4) {
    const size_t computed = (n == 4 && !suppressGreen2) ? 4 : 3;
    for (size_t i = 0; i < computed; ++i) values.insert(kRppsKeys[int(i)], ev(evDifference(wb[i], wb[1])));
  } else {
    for (int i = 0; i < 4; ++i) values.insert(kRppsKeys[i], zero);
  }
  if (n == 4 && suppressGreen2) values.insert(QStringLiteral("evGreen2"), QStringLiteral("0.0"));
  if (n == 3) values.insert(QStringLiteral("evGreen2"), zero);
  const bool greensDiffer = n == 4 && !suppressGreen2 && std::fabs(wb[3] - wb[1]) >= 0.001f;
  values.insert(QStringLiteral("manualGreen2"), greensDiffer ? QStringLiteral("1") : zero);
  values.insert(QStringLiteral("useCameraWB"), zero);
}

}  // namespace

double evDifference(float a, float b) {
  if (a < 0.01f || b < 0.01f) return 0.0;
  // Kept in double precision: a ratio of 1.5 must print as 0.584963, which a
  // single-precision result misses by one in the last printed digit.
  return std::log2(double(a) / double(b));
}

bool writeRPPSData(const QString& imagePath, XMPData& data, unsigned mask, const QString& templatePath,
                   bool suppressGreen2) {
  const QString sidecar = QStringLiteral("%1.rpps").arg(QFileInfo(imagePath).absoluteFilePath());
  const bool fromTemplate = !templatePath.isEmpty() && !readable(sidecar);
  rpps_lines_t lines = readLines(fromTemplate ? templatePath : sidecar);
  for (const QString& key : kRppsKeys)
    if (!lines.values.contains(key)) lines.keys << key;
  if (mask & XMPF_PROCESSING) lines.values.insert(QStringLiteral("exposure"), QString::number(data.exposure, 'f', 10));
  if (mask & XMPF_WB) setWhiteBalance(lines.values, data.wbCoeffs, suppressGreen2);

  // Written as Latin-1, the way it was read, so that other programs' lines
  // come back byte for byte.
  QByteArray text;
  for (const QString& key : lines.keys) {
    const auto value = lines.values.constFind(key);
    if (value == lines.values.constEnd()) continue;
    text += key.toLatin1() + ' ' + value->toLatin1() + '\n';
  }
  const safe_write_result_t r = kmo_safe_write_file(sidecar, text);
  if (r.ok()) return true;
  qDebug() << "RPPS Write problem, file" << sidecar << "left as it was:"
           << (r.diskFull() ? "the disk is full" : qPrintable(QString::fromLocal8Bit(strerror(r.error))));
  return false;
}
