/*
 * Finds the baseline exposure of a raw file in EV. A DNG's own value or a camera-reported shift
 * can settle it at once; otherwise the ISO speed is rounded to a listed one, maker and model are
 * looked up, and the table value is corrected as the entry's mode says. The shared table starts
 * empty, so initBaselineExpTable must run before the overloads without a table argument can find a
 * camera.
 */
#include "processing/baseline_exposure.h"

#include <QDebug>
#include <cmath>
#include <cstdlib>

#include "exif/exif_table.h"
#include "rawlib/corvid.h"

// Position i belongs to values[i] of each built-in row, so inserting or reordering a speed here
// would shift the values of all rows.
const std::array<qint32, baselineIsoCount> iso_list = {
    32,     35,     40,     50,     64,     70,     80,     100,   125,   140,   160,   200,
    250,    280,    320,    400,    500,    560,    640,    800,   1000,  1100,  1250,  1600,
    2000,   2200,   2500,   3200,   4000,   4500,   5000,   6400,  8000,  9000,  10000, 12800,
    16000,  18000,  20000,  25600,  32000,  36000,  40000,  51200, 64000, 72000, 80000, 102400,
    128000, 144000, 160000, 204800, 256000, 288000, 320000, 409600};

namespace {

constexpr quint32 makerRaspberryPi = 77;
constexpr quint32 makerFujifilm = 18;

// Being local to the function, the table is constructed at first use and does not depend on the
// initialisation order of other globals.
baseline_exp_table_t& table() {
  static baseline_exp_table_t t;
  return t;
}

// log2 in single precision, as the corrections were measured.
float log2f_(float x) {
  // 0.6931472 is the natural logarithm of 2, so 8 gives about 3. Zero would give minus infinity,
  // which is why callers check their input's range first.
  return std::log(x) / 0.6931472f;
}

// First real value, else first integer, else the default.
double realOrInt(const EXIF_Table& exif, qint32 key, double defaultValue) {
  switch (exif_item_kind(exif, key)) {
    case EXIF_KIND_REAL:
      return exif_item_real(exif, key, defaultValue);
    case EXIF_KIND_INT:
      return exif_item_int(exif, key, 0);
    default:
      return defaultValue;
  }
}

// First integer value, else first real, else the default.
double intOrReal(const EXIF_Table& exif, qint32 key, double defaultValue) {
  switch (exif_item_kind(exif, key)) {
    case EXIF_KIND_INT:
      return exif_item_int(exif, key, 0);
    case EXIF_KIND_REAL:
      return exif_item_real(exif, key, defaultValue);
    default:
      return defaultValue;
  }
}

// The two ranges in valid() cannot overlap, so valid levels guarantee W > B and a usable logarithm
// in D. With B = 2048 and W = 18432 the span is 16384, or 14 EV, and D(-13.66) is about 0.34.
struct file_levels_t {
  int B, W;  // maker-note black and white levels
  bool valid() const { return B >= 1 && B <= 4095 && W >= 4097 && W <= 65535; }
  float D(float c) const { return W > B ? log2f_(static_cast<float>(W - B)) + c : c; }
};

// The Fujifilm dynamic-range percentage in force: the manual one or the
// automatic one by the dynamic-range setting; -1 when none.
int fujiRange(const corvid_fuji_makernotes_t& fuji) {
  if (fuji.tag_0x1402 == 1) return fuji.tag_0x1403;
  if (fuji.tag_0x1402 == 0) return fuji.tag_0x140b;
  return -1;
}

// The speed passed in is the file's own, not the rounded one, so the 1 EV reduction needs exactly
// 50. With v = 0, c = -13.66, levels 2048 and 18432 and a high offset of 0.2319475, the result is
// about 0.57, or -0.43 at ISO 50.
float levelsCorrection(float v, const file_levels_t& L, float iso, double c, double highAdd, double lowAdd) {
  if (!L.valid()) return v;
  float t = v + L.D(static_cast<float>(c));
  if (iso == 50.0f) t -= 1.0f;
  return static_cast<float>(t + (L.B >= 1025 ? highAdd : lowAdd));
}

// The table value v corrected by the file-specific data of `mode`.
float applyMode(int mode, float v, Corvid* raw, const EXIF_Table& exif) {
  const corvid_data_t& d = raw->imgdata;
  const corvid_makernote_data_t& mn = d.makernotes;
  const file_levels_t L{mn.canon.average_black_level, mn.canon.specular_white_level};
  const float F = mn.fuji.exposure_shift;
  // Modes 6, 7, 11, 13 and 14 depend on this test, which a NaN fails too. When it fails, 6 and 7
  // subtract 0.72 while the other three leave v alone.
  const bool fInRange = F >= -10.0f && F <= 10.0f;
  const float s = mn.common.exposure_calibration_shift;
  switch (mode) {
    case 0:
      return v;
    case 1:
      return L.valid() ? v + L.D(-13.66f) : v;
    case 2: {
      const int x = mn.olympus.image_processing_0805[0];
      // A value of 256 adds 0.5 EV, and each doubling adds 1 EV less.
      return x >= 101 && x <= 16382 ? v + (8.5f - log2f_(static_cast<float>(x))) : v;
    }
    case 3: {
      const int g = exif_item_int(exif, 0x30019, 0);
      // The tag counts in units of 256: 512 adds 1 EV. An absent tag reads as 0 and leaves v
      // alone.
      return g > 0 ? v + log2f_(static_cast<float>(g) / 256.0f) : v;
    }
    case 4:
      // Drops the table value for a fixed number that differs from BLE_no_entry, so callers can
      // tell the two apart.
      return -994.0f;
    case 5: {
      // The default of -500 makes an absent tag fail the sign test below, so v is returned
      // uncorrected.
      const double x = realOrInt(exif, 0x9215, -500);
      if (x < 0 || exif_item_kind(exif, 0x20903) == EXIF_KIND_NONE) return v;
      const double y = realOrInt(exif, 0x20903, -1);
      // A divisor of 0 gives no quotient: the correction is skipped.
      if (!(y > 0)) return v;
      const double z = realOrInt(exif, 0x2089F, 1);
      // A z below 0.1 counts as 1, which keeps the quotient from blowing up. With x = 200, y = 100
      // and z absent, q is 2 and adds 1 EV.
      const double q = (x / y) / (z < 0.1 ? 1.0 : z);
      return q > 0 && std::isfinite(q) ? v + log2f_(static_cast<float>(q)) : v;
    }
    case 6:
      return fInRange ? static_cast<float>(static_cast<double>(v) - static_cast<double>(F)) : v - 0.72f;
    case 7: {
      if (!fInRange) return v - 0.72f;
      const int R = fujiRange(mn.fuji);
      // A range of 400 adds 2 EV; the -1 for no known setting leaves v alone.
      return R > 0 ? v + log2f_(static_cast<float>(R) / 100.0f) : v;
    }
    case 8:
      return levelsCorrection(v, L, d.exposure.iso_speed, -13.66, 0.2319475, 0.06600612);
    case 9: {
      const double w = intOrReal(exif, 0xC61D, 0);
      // A level of 16383 gives 65536 / 16384 = 4, so 2 EV are added. Levels above the file's data
      // maximum are ignored.
      return w > 256 && w <= static_cast<double>(d.color.maximum)
                 ? v + log2f_(65536.0f / static_cast<float>(w + 1))
                 : v;
    }
    case 10:
      return levelsCorrection(v, L, d.exposure.iso_speed, -13.585197, 0.32, 0.11);
    case 11: {
      if (!fInRange) return v;
      const int R = fujiRange(mn.fuji);
      // Unlike mode 7, this rounds down to whole hundreds first: 250 counts as 200 and adds 1 EV.
      // Below 100, or with no setting, the range adds nothing.
      const float range = R >= 100 ? log2f_(std::floor(static_cast<float>(R) / 100.0f)) : 0.0f;
      return v + (-0.72f - F + range);
    }
    case 12:
      // The formula of mode 1, but summed in double precision, so the last digits can differ.
      return L.valid()
                 ? static_cast<float>(static_cast<double>(v) +
                                      (static_cast<double>(log2f_(static_cast<float>(L.W - L.B))) - 13.66))
                 : v;
    case 13:
      return fInRange ? v - F : v;
    case 14:
      return fInRange ? v + (-0.72f - F) : v;
    case 15:
      return s > -5.0f && s < 5.0f ? v - s : v;
    case 16:
      return mn.pentax.dynamic_range_expansion[0] != 0 ? v + mn.pentax.dynamic_range_expansion[1] : v;
    default:
      return BLE_no_entry;
  }
}

}  // namespace

const baseline_exp_table_t& baselineExpTable() {
  return table();
}

baseline_exp_table_t buildBaselineExpTable(const baseline_row_t* rows, int count) {
  baseline_exp_table_t t;
  for (int r = 0; r < count; ++r) {
    const baseline_row_t& row = rows[r];
    ble_item item;
    item.mode = row.mode;
    for (int i = 0; i < baselineIsoCount; ++i) item.byIso.insert(iso_list[i], row.values[i]);
    // The lookup lower-cases the file's model as well; both sides must keep doing so or names with
    // capitals would not be found.
    t[static_cast<quint32>(row.makerIndex)][QString::fromLatin1(row.model).toLower()] = item;
  }
  return t;
}

void initBaselineExpTable() {
  table() = buildBaselineExpTable(baseline_list, baseline_list_count);
}

int round_iso(int iso) {
  if (iso < 28.8 || iso > 450560) return iso;
  int best = iso_list[0];
  double bestDistance = std::fabs(static_cast<double>(iso) / best - 1.0);
  for (qint32 L : iso_list) {
    const double distance = std::fabs(static_cast<double>(iso) / L - 1.0);
    // The strict comparison keeps the lower speed on a tie. For 90, speed 80 is off by 0.125 and
    // 100 by 0.1, so 100 wins although both are 10 away.
    if (distance < bestDistance) {
      best = L;
      bestDistance = distance;
    }
  }
  return best;
}

float unroundedBaselineExp(Corvid* raw, const EXIF_Table& exif, const baseline_exp_table_t& t) {
  if (!raw) return BLE_no_entry;
  const corvid_data_t& d = raw->imgdata;
  const quint32 maker = d.identity.maker_index;
  // Fujifilm DNGs with two raw images skip the embedded value and go on to the table.
  if (d.identity.dng_version != 0 && !(maker == makerFujifilm && d.identity.raw_count == 2)) {
    const float ble = d.color.dng_levels.baseline_exposure;
    // Values of -901 or less become 0, so this path does not return BLE_no_entry.
    return ble > -901.0f ? ble : 0.0f;
  }
  const QString model = QString::fromLatin1(d.identity.normalized_model).toLower();
  const float s = d.makernotes.common.exposure_calibration_shift;
  if (maker == makerRaspberryPi && s > -5.0f && s < 5.0f) return s;

  int iso = static_cast<int>(d.exposure.iso_speed);
  if (iso == 0) iso = 100;
  iso = round_iso(iso);

  const auto byMaker = t.constFind(maker);
  if (byMaker == t.constEnd()) {
    qDebug() << "No BLE data for make_index" << maker;
    return BLE_no_entry;
  }
  auto entry = byMaker->constFind(model);
  if (entry == byMaker->constEnd()) {
    entry = byMaker->constFind(QStringLiteral("*"));
    if (entry == byMaker->constEnd()) {
      qDebug() << "No BLE data for" << maker << d.identity.normalized_model;
      return BLE_no_entry;
    }
    qDebug() << "BLE data derived from star-wildcard for" << maker;
  }
  // A speed that round_iso left unchanged because it is out of range has no entry here; it starts
  // from 0 and still gets the mode's correction.
  const float v = entry->byIso.value(iso, 0.0f);
  return applyMode(entry->mode, v, raw, exif);
}

float unroundedBaselineExp(Corvid* raw, const EXIF_Table& exif) {
  return unroundedBaselineExp(raw, exif, baselineExpTable());
}

float calcBaselineExp(Corvid* raw, const EXIF_Table& exif, const baseline_exp_table_t& table) {
  const float v = unroundedBaselineExp(raw, exif, table);
  // The comparison is on the magnitude, so -0.02 becomes 0 too, while BLE_no_entry passes through
  // for callers to recognise.
  return std::fabs(v) < 0.03f ? 0.0f : v;
}

float calcBaselineExp(Corvid* raw, const EXIF_Table& exif) {
  return calcBaselineExp(raw, exif, baselineExpTable());
}
