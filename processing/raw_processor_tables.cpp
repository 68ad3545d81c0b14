// The raw processor's lookup tables: level codes and colour-space overrides.
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "processing/raw_processor.h"

namespace {

// The 8-bit code of a level: the level itself below 32, else 20 codes per
// EV above 32, in single precision.
int levelCode(int v) {
  // The two parts meet at 32. Level 64 lies one EV above and gets 1 * 20 + 32 = 52; level 65535
  // truncates to 251, so the codes fit a byte.
  if (v < 32) return v;
  const float ev = std::log(static_cast<float>(v)) / 0.6931472f;
  return static_cast<int>((ev - 5.0f) * 20.0f + 32.0f);
}

}  // namespace

void KMO_RawProcessor::buildCodeTables() {
  procData.codeTable.resize(65536);
  codeOfValue.resize(65536);
  greyOfValue.resize(65536);
  valueOfCode.fill(0, 257);
  int last = -1;
  for (int v = 0; v < 65536; ++v) {
    const int code = levelCode(v);
    procData.codeTable[v] = static_cast<uchar>(code);
    codeOfValue[v] = code;
    greyOfValue[v] = static_cast<quint32>(code & 0xFF) * 0x01010101u;
    // Keeps the lowest level of each code: valueOfCode[52] is 64.
    if (code > last && code <= 256) {
      valueOfCode[code] = v;
      last = code;
    }
  }
  // The codes no level reaches, 252 to 256, get 65536 to 65540, which keeps valueOfCode strictly
  // increasing.
  for (int code = last + 1, next = 65536; code <= 256; ++code) valueOfCode[code] = next++;
}

QString KMO_RawProcessor::colorspaceOverrideKey(const QString& maker, const QString& model) {
  return QStringLiteral("%1:%2").arg(maker, model).remove(QLatin1Char(' ')).toLower();
}

// Reads maker:model:value entries separated by semicolons and skips malformed ones. "Ab C:D 1:7"
// stores 2 under "abc:d1"; a repeated key keeps the later value.
void KMO_RawProcessor::parseColorspaceOverride(const QString& text, QMap<QString, qint32>& overrides) {
  for (const QString& part : text.split(QLatin1Char(';'))) {
    const QStringList fields = part.split(QLatin1Char(':'));
    if (fields.size() != 3) continue;
    bool ok = false;
    const int value = fields[2].toInt(&ok, 10);
    if (!ok) continue;
    overrides[colorspaceOverrideKey(fields[0], fields[1])] = std::clamp(value, -1, 2);
  }
}
