// The white-balance table of the open raw file: its fixed slots, the
// presets of the raw file or of the built-in table, UniWB, and the choice of
// the entry shown when a file opens.
#include <QDebug>
#include <QHash>
#include <algorithm>
#include <cmath>

#include "processing/prefs_lookup.h"
#include "processing/raw_processor.h"
#include "vocab/pref_keys.h"

namespace {

// Display names of the light-source codes 0 to 100.
const char* const Dropdown_LightSources[101] = {
    "Unknown",
    "Daylight",
    "Fluorescent",
    "Tungsten",
    "Flash",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Fine Weather",
    "Cloudy",
    "Shade",
    "FL-D",
    "FL-N",
    "FL-W",
    "FL-WW",
    "FL-L",
    "Ill. A",
    "Ill. B",
    "Ill. C",
    "D55",
    "D65",
    "D75",
    "D50",
    "Studio Tungsten",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Sunset",
    "Underwater",
    "Fluorescent High",
    "HT Mercury",
    "LT Sodium",
    "Tungsten 40W",
    "Factory 1",
    "Factory 2",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "HiCR FL-D",
    "HiCR FL-N",
    "HiCR FL-W",
    "HiCR FL-WW",
    "HiCR FL-L",
    "As Shot",
    "Camera Auto",
    "Camera Custom",
    "UniWB",
    "Camera Auto1",
    "Camera Auto2",
    "Camera Auto3",
    "Camera Auto4",
    "Reserved",
    "Camera Custom1",
    "Camera Custom2",
    "Camera Custom3",
    "Camera Custom4",
    "Camera Custom5",
    "Camera Custom6",
    "PC Set1",
    "PC Set2",
    "PC Set3",
    "PC Set4",
    "PC Set5",
};

// The camera's own automatic modes.
constexpr int cameraAutoCodes[] = {82, 85, 86, 87, 88};
// Daylight and tungsten rows of a raw file, in order of preference.
constexpr int RAW_DL_indexes[] = {1, 9, 20, 21};
constexpr int RAW_DL_indexes_count = 4;
constexpr int rawTungstenCodes[] = {3, 17, 24};
// The raw file's preset rows that join the table, in table order (code 9
// stands twice: a present code-9 row is appended twice).
constexpr int rawPresetCodes[] = {1,  2,  4,  9,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                  22, 23, 24, 64, 81, 82, 83, 85, 86, 87, 88, 90, 91, 92, 93, 94, 95};

// The first five table entries are fixed slots that stay from file to file; presets are appended
// behind them.
constexpr int customSlot = 4;
constexpr int tungstenSlot = 3;
constexpr int daylightSlot = 1;

bool isCameraAuto(int code) {
  return std::find(std::begin(cameraAutoCodes), std::end(cameraAutoCodes), code) != std::end(cameraAutoCodes);
}

// Entry 1 is the divisor in rowMultipliers(), so this test must come before that call. Entries 2
// and 3 are not checked.
bool rowPresent(const int* row) {
  return row[0] > 0 && row[1] > 0;
}

// Scales a row so that entry 1 becomes 1: {2000, 1000, 1500, 1000} gives {2, 1, 1.5, 1}.
QVector<float> rowMultipliers(const int* row) {
  const float g = static_cast<float>(row[1]);
  return {static_cast<float>(row[0]) / g, 1.0f, static_cast<float>(row[2]) / g,
          static_cast<float>(row[3]) / g};
}

// Multiplies component by component over the shorter of the two.
QVector<float> calibrated(QVector<float> m, const QVector<float>& scale) {
  // With an empty scale the multipliers come back unchanged.
  for (int k = 0, n = std::min(m.size(), scale.size()); k < n; ++k) m[k] *= scale[k];
  return m;
}

}  // namespace

QString KMO_RawProcessor::index2wbname(int code) {
  if (code >= 0 && code <= 100) return QString::fromLatin1(Dropdown_LightSources[code]);
  switch (code) {
    case WB_CODE_UNIWB:
      return QStringLiteral("UniWB");
    case WB_CODE_AS_SHOT:
      return QStringLiteral("As Shot");
    case WB_CODE_AUTO:
      return QStringLiteral("Auto");
    case WB_CODE_CUSTOM:
      return QStringLiteral("Custom");
    default:
      // Codes from 256 up are read as colour temperatures: 5500 becomes "5500K".
      return code >= 256 ? QStringLiteral("%1K").arg(code) : QStringLiteral("Unknown");
  }
}

// Names are not unique, as several codes share "Reserved", so the first entry with the name wins.
int KMO_RawProcessor::wbnameToCWBIndex(const QString& name) const {
  for (int i = 0; i < wbTable.size(); ++i)
    if (index2wbname(wbTable[i].code) == name) return i;
  return -1;
}

// Cosine of the angle between the entry's multipliers and v, over at most four shared components.
// Overall scale does not matter: {2, 1, 1.5, 1} against {4, 2, 3, 2} gives 1. The value -1 reports
// a bad index, an entry with fewer than three multipliers or a vector close to zero.
float KMO_RawProcessor::WBMatch(int index, const QVector<float>& v) const {
  if (index < 0 || index >= wbTable.size()) return -1;
  const QVector<float>& a = wbTable[index].multipliers;
  if (a.size() <= 2) return -1;
  float aa = 0, bb = 0, ab = 0;
  for (int k = 0, n = std::min({4, a.size(), v.size()}); k < n; ++k) {
    aa += a[k] * a[k];
    bb += v[k] * v[k];
    ab += a[k] * v[k];
  }
  // Written as negated comparisons so that a NaN sum is rejected as well.
  if (!(aa > 0.0001f) || !(bb > 0.0001f)) return -1;
  return (ab / std::sqrt(bb)) / std::sqrt(aa);
}

int KMO_RawProcessor::findCameraAutoWBMode() const {
  for (int i = 0; i < wbTable.size(); ++i)
    if (isCameraAuto(wbTable[i].code)) return i;
  // Without an automatic mode in the table the choice falls on slot 0.
  return 0;
}

// Selects the entry at index or, if it is not usable, a substitute. From a fixed slot the search
// runs up to the custom slot and then over the entries before index; from a later entry it covers
// just the entries before it. For index 1 that means slots 1 to 4, then slot 0, and no appended
// preset.
void KMO_RawProcessor::setWBmode(int index, bool wrap) {
  const int size = wbTable.size();
  if (size == 0) return;
  index = std::max(index, 0);
  // An index past the end goes to the first entry with wrap, otherwise to the last.
  if (index >= size) index = wrap ? 0 : size - 1;
  if (wbTable[index].usable()) {
    wbIndex = index;
    return;
  }
  if (index <= customSlot)
    for (int i = index; i <= customSlot && i < size; ++i)
      if (wbTable[i].usable()) {
        wbIndex = i;
        return;
      }
  for (int i = 0; i < index; ++i)
    if (wbTable[i].usable()) {
      wbIndex = i;
      return;
    }
  // Nothing usable was found: index is kept if it has multipliers at all, else slot 0 is taken.
  wbIndex = wbTable[index].multipliers.isEmpty() ? 0 : index;
}

// Ignored for single-colour images. Longer lists are cut to four values, and a list of three
// repeats its second value: {2, 1, 1.5} becomes {2, 1, 1.5, 1}. The selected entry does not
// change.
void KMO_RawProcessor::setCustomWBCoeffs(const QVector<float>& m) {
  if (identity.colors == 1 || m.size() < 3 || wbTable.size() <= customSlot) return;
  QVector<float>& custom = wbTable[customSlot].multipliers;
  custom = m.mid(0, 4);
  if (m.size() == 3) custom.append(m[1]);
}

bool KMO_RawProcessor::setCustomWB(const QVector<float>& m) {
  // Stricter than setCustomWBCoeffs(): a list of any length other than three or four is refused,
  // not cut.
  if ((m.size() != 3 && m.size() != 4) || wbTable.size() <= customSlot) return false;
  QVector<float>& custom = wbTable[customSlot].multipliers;
  custom = m;
  if (m.size() == 3) custom.append(m[1]);
  return true;
}

// Returns true only if at least one preset row was appended. The flag filled is separate: it
// becomes true as soon as either fixed slot got a row, and the caller passes it on so that the
// built-in table leaves those slots alone.
bool KMO_RawProcessor::setWBtableFromRaw(bool& filled) {
  filled = false;
  const auto& rows = colorData.wb_presets;
  // The first present row of the candidates fills the slot.
  const auto fillSlot = [&](const int* codes, int count, int slot) {
    for (int i = 0; i < count; ++i)
      if (rowPresent(rows[codes[i]])) {
        wbTable[slot].multipliers = calibrated(rowMultipliers(rows[codes[i]]), wbCalibTable);
        filled = true;
        return codes[i];
      }
    // -1 equals no preset code, so an unfilled slot excludes nothing from the loop below.
    return -1;
  };
  const int daylightCode = fillSlot(RAW_DL_indexes, RAW_DL_indexes_count, daylightSlot);
  const int tungstenCode = fillSlot(rawTungstenCodes, 3, tungstenSlot);

  int appended = 0;
  for (int code : rawPresetCodes) {
    // The rows used for the fixed slots are not listed again. If row 1 filled the daylight slot, a
    // present row 9 still joins the table.
    if (code == daylightCode || code == tungstenCode || !rowPresent(rows[code])) continue;
    // Kept uncalibrated at first, because the neutral test below must see the file's own ratios.
    const QVector<float> m = rowMultipliers(rows[code]);
    // A neutral record of the camera's automatic mode says nothing.
    if (isCameraAuto(code) && std::fabs(m[0] - 1.0f) < 0.05f && std::fabs(m[0] - m[2]) < 0.05f) continue;
    wbTable.append({code, calibrated(m, wbCalibTable)});
    ++appended;
  }
  // Leaves before the colour temperature rows, so these join the table only next to ordinary
  // presets.
  if (appended == 0) return false;

  for (const auto& row : colorData.wb_cct_presets) {
    if (!(row[0] > 0) || !(row[1] > 0) || !(row[2] > 0)) continue;
    const float g = row[2];
    const QVector<float> m = {row[1] / g, 1.0f, row[3] / g, row[4] == row[2] ? 1.0f : row[4] / g};
    // The temperature serves as the entry's code: {5000, 2, 1, 1.5, 1} is stored under 5000 with
    // {2, 1, 1.5, 1} and shown as "5000K".
    wbTable.append({static_cast<qint32>(row[0]), calibrated(m, wbCalibTable)});
  }
  return true;
}

void KMO_RawProcessor::setWBtableBuiltIn(bool skipFixed) {
  const QString model = QString::fromLatin1(identity.normalized_model);
  const auto maker = wbPresets.constFind(identity.maker_index);
  const bool known = maker != wbPresets.constEnd() && maker->contains(model.toLower());
  if (!known) {
    qDebug() << "No WB Presets for" << identity.maker_index << model;
    return;
  }
  const QVector<wb_item_t> presets = maker->value(model.toLower());
  qDebug() << "WB Presets for" << identity.maker_index << model << ":" << presets.size() << "records";

  QHash<QString, int> byName;
  // Keys are lower case, so the names given to firstOf must be too. When presets share a name, the
  // last one replaces the others.
  for (int i = 0; i < presets.size(); ++i) byName.insert(index2wbname(presets[i].code).toLower(), i);
  const auto firstOf = [&](std::initializer_list<const char*> names) {
    for (const char* n : names) {
      const auto it = byName.constFind(QString::fromLatin1(n));
      if (it != byName.constEnd()) return *it;
    }
    return -1;
  };
  const int daylight = firstOf({"daylight", "directsunlight", "5500k"});
  const int tungsten = firstOf({"incandescent", "tungsten", "3300k"});

  for (int i = 0; i < presets.size(); ++i) {
    const QVector<float> m = calibrated(presets[i].multipliers, wbCalibTable);
    if (i == daylight || i == tungsten) {
      // With skipFixed the daylight and tungsten presets are dropped: they neither overwrite the
      // slots nor join the list.
      if (!skipFixed) wbTable[i == daylight ? daylightSlot : tungstenSlot].multipliers = m;
      continue;
    }
    wbTable.append({presets[i].code, m});
  }
}

void KMO_RawProcessor::setWBtable(int forced, int nextCamera, bool keepCustom,
                                  const xmp_whitebalance_t& xmp) {
  // Must be read before the table is cut to its fixed slots, since the selected entry may be one
  // of the appended presets.
  const int prevCode = wbIndex >= 0 && wbIndex < wbTable.size() ? wbTable[wbIndex].code : -1;
  while (wbTable.size() < 5) wbTable.append(wb_item_t());
  wbTable.resize(5);
  wbTable[tungstenSlot].multipliers.clear();

  if (kmo_prefInt(prefs, pref_key::ReadWBTableFromRAW) >= 1) {
    bool filled = false;
    if (setWBtableFromRaw(filled))
      qDebug() << "WB Presets table initialized from RAW";
    else
      setWBtableBuiltIn(filled);
  } else {
    setWBtableBuiltIn(false);
  }
  // Appended after all the presets, because the dngFromRgb branch finds UniWB as the last entry.
  wbTable.append({WB_CODE_UNIWB, {1.0f, 1.0f, 1.0f, 1.0f}});

  const QString make = QString::fromLatin1(identity.normalized_make).toLower();
  const QString model = QString::fromLatin1(identity.normalized_model).toLower();
  const int n = xmp.multipliers.size();
  // Plain multipliers need a value for each colour, so three values do not suit a four-colour
  // camera. The other kind applies only to three-colour data whose description starts with RGB.
  const bool xmpApplies = xmp.kind == XMP_WB_MULTIPLIERS
                              ? n >= 3 && n >= identity.colors
                              : n >= 3 && identity.colors == 3 &&
                                    QString::fromLatin1(identity.color_desc).startsWith(QLatin1String("RGB"));
  const auto otherCameraRule = [&] {
    return nextCamera >= 0 && nextCamera <= 3 ? nextCamera : findCameraAutoWBMode();
  };

  // Coefficients that apply win over the rest: forced, nextCamera and the previous mode are not
  // consulted.
  if (xmpApplies) {
    float best = 0;
    int bestIndex = -1;
    for (int i = 0; i < wbTable.size(); ++i) {
      if (i == customSlot) continue;
      const float m = WBMatch(i, xmp.multipliers);
      // Starting from 0 keeps the -1 of WBMatch() out, and on a tie the earlier entry stays.
      if (m > best) {
        best = m;
        bestIndex = i;
      }
    }
    // Against an entry of {2, 1, 1.5, 1}, a first value of 2.02 gives about 0.99999 and selects
    // that entry; 2.1 gives about 0.9997, so the coefficients go to the custom slot.
    if (best > 0.9999f) {
      wbIndex = bestIndex;
    } else {
      const QVector<float>& x = xmp.multipliers;
      wbTable[customSlot].multipliers = {x[0], x[1], x[2], n > 3 ? x[3] : x[1]};
      wbIndex = customSlot;
    }
    qDebug() << "WB mode set via XMP/Coeffs data" << wbIndex;
  } else if (dngFromRgb) {
    wbIndex = wbTable.size() - 1;
    qDebug() << "WB mode set as UniWB for DNGfromTIFF";
  } else if (make == wbTableMake && model == wbTableModel) {
    qDebug() << "Processing WB for same camera/model";
    if (!keepCustom) wbTable[customSlot].multipliers.clear();
    if (forced > 0) {
      // Values 1 to 4 stand for slots 0 to 3; larger ones ask for the camera's automatic mode.
      wbIndex = forced <= 4 ? forced - 1 : findCameraAutoWBMode();
      qDebug() << "Forced WB from settings:" << wbIndex;
    } else if (prevCode >= 0) {
      int found = -1;
      // Searched by code and not by position, because the appended presets differ from file to
      // file.
      for (int i = 0; i < wbTable.size() && found < 0; ++i)
        if (wbTable[i].code == prevCode) found = i;
      if (found >= 0) {
        // Without keepCustom the custom slot was cleared above, so a previous custom choice cannot
        // be carried over.
        wbIndex = wbTable[found].code == WB_CODE_CUSTOM && !keepCustom ? otherCameraRule() : found;
        qDebug() << "Found previous wbmode for same camera/model" << wbIndex;
      } else {
        wbIndex = otherCameraRule();
        qDebug() << "No luck finding same WB index; WB set as for different camera:" << wbIndex;
      }
    }
  } else {
    // Custom multipliers belong to one camera, so they are dropped here even with keepCustom.
    wbTable[customSlot].multipliers.clear();
    wbIndex = otherCameraRule();
    qDebug() << "WB for different camera:" << wbIndex;
  }
  // Stored after the comparison above and in every branch, so the next call compares with this
  // file's camera.
  wbTableMake = make;
  wbTableModel = model;
}
