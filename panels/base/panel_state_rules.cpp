/*
 * Reads the panels' stored visibility flags and decides which panels hide-all affects. The two
 * functions share no state; the flags are laid over a row of true values, so surplus entries are
 * ignored.
 */
#include "panels/base/panel_state_rules.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>

namespace {

constexpr int kPanelSlots = 8;
constexpr int kNarrowestArea = 10;

QString prefixedKey(const QString& name) { return QStringLiteral("oxs_") + name; }

}  // namespace

QVector<bool> readPanelVisibilities(QSettings& settings, const QString& name) {
  QVector<bool> stored;
  if (settings.contains(name)) {
    for (const QVariant& item : settings.value(name).toList()) stored << item.toBool();
  } else if (settings.contains(prefixedKey(name))) {
    // "0;1;;00" reads as false, true, true, true, because the text is compared and not converted
    // to a number.
    for (const QString& part : settings.value(prefixedKey(name)).toString().split(';', Qt::KeepEmptyParts))
      stored << (part != QLatin1String("0"));
  } else {
    return {};
  }
  QVector<bool> flags(kPanelSlots, true);
  for (int i = 0; i < kPanelSlots && i < stored.size(); ++i) flags[i] = stored[i];
  return flags;
}

bool hideAllHides(bool floating, const QRect& geometry, const QRect& area, int mode) {
  if (!floating || mode == 0) return true;
  if (mode != 1) return false;
  // Panels that merely touch the area's edge do not intersect it and stay visible.
  return area.width() >= kNarrowestArea && geometry.intersects(area);
}
