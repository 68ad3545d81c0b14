/*
 * Formats plain numbers into label text. The rotation, count and size rules return early for their
 * special cases, so the order of their tests decides the result.
 */
#include "window/base/status_text_rules.h"

#include <QChar>

#include <algorithm>
#include <cmath>

namespace {

const QChar kDegree(0x00B0);

struct orientation_angle_t {
  int angle;
  bool mirrored;
};

// Orientation codes 1 to 9.
constexpr orientation_angle_t kOrientationAngles[9] = {
    {0, false}, {0, true}, {180, false}, {180, true}, {90, true}, {90, false}, {270, true}, {270, false}, {0, false},
};

}  // namespace

kmo_indicator_text_t kmo_rotationIndicatorText(int angle, bool batch) {
  if (batch) return {QStringLiteral("---"), QStringLiteral("Batch mode: display disabled")};
  // Values 1 to 9 count as codes, not degrees: 6 picks entry 5 and gives 90 with the degree sign,
  // 7 gives "270F".
  if (angle >= 1 && angle <= 9) {
    const orientation_angle_t& o = kOrientationAngles[angle - 1];
    return {QString::number(o.angle) + (o.mirrored ? QStringLiteral("F") : QString(kDegree)), QString()};
  }
  return {QStringLiteral("%1%2").arg(std::clamp(angle, 0, 360)).arg(kDegree), QString()};
}

QString kmo_loadTimeText(float milliseconds, bool* changes) {
  // Zero counts as a change, so it clears the label, while -1 leaves it; `changes` may be null.
  if (changes) *changes = !(milliseconds < 0);
  if (milliseconds > 0) return QStringLiteral("%1s").arg(double(milliseconds) / 1000.0, 0, 'f', 3);
  return QString();
}

QString kmo_gridTitleCounts(int shown, int total, int selected) {
  if (total == 0) return QString();
  const QString plural = total != 1 ? QStringLiteral("s") : QString();
  if (shown == total)
    return QStringLiteral("%1 file%2%3")
        .arg(total)
        .arg(plural, selected > 0 ? QStringLiteral(" (%1 selected)").arg(selected) : QString());
  // Reached only when shown and total differ. With 5 files, 3 shown and 2 selected, the last
  // format gives "5 files (3 shown, 2 selected)".
  if (shown <= 0) return QStringLiteral("%1 file%2 (all filtered out)").arg(total).arg(plural);
  return QStringLiteral("%1 file%2 (%3 shown%4)")
      .arg(total)
      .arg(plural)
      .arg(shown)
      .arg(selected > 0 ? QStringLiteral(", %1 selected").arg(selected) : QString());
}

QString kmo_imageSizeText(int imageIndex, int width, int height, qint64 pixels, float scale) {
  if (pixels < 1) return QString();
  if (imageIndex == 0) return QStringLiteral("%1x%2").arg(std::max(width, height)).arg(std::min(width, height));
  // Scale 0.5 turns 6000x4000 into 3000x2000, 1.02 is left alone, and the casts cut off fractions.
  if (std::fabs(scale - 1.0f) >= 0.03f) {
    width = int(float(width) * scale);
    height = int(float(height) * scale);
  }
  return QStringLiteral("%1x%2").arg(width).arg(height);
}
