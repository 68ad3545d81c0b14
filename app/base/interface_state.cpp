/*
 * Converts between stored settings and the values the interface works with, in both directions.
 * The functions share no state; the one that writes, the arrival delay migration, changes the
 * preferences passed to it.
 */
#include "app/base/interface_state.h"

#include <QSettings>
#include <QStringList>

#include <algorithm>

#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"

namespace {

constexpr unsigned kAllWindowsLocked = 255;
constexpr int kDragOffsetLimit = 5000;
constexpr int kLargeScreenHeight = 999;

}  // namespace

// Empty or unreadable parts stay in the list as 0, so positions are kept: "5;;x" gives 5, 0, 0,
// and an empty text gives a single 0.
QList<quint32> parseFilesFilter(const QString& text) {
  QList<quint32> codes;
  for (const QString& part : text.split(QLatin1Char(';'))) codes.append(part.toUInt());
  return codes;
}

unsigned lockedViewMask(const KMO_Prefs& prefs, const QSettings& lastUsed) {
  const qint32 initial = prefInt(prefs, pref_key::MultiWindowZoomLockStateInitial);
  // Below 1 locks all windows and 1 locks none; from 2 up the last used mask applies, or 255 if
  // none was stored.
  if (initial < 1) return kAllWindowsLocked;
  if (initial == 1) return 0;
  return lastUsed.value(QStringLiteral("multiWindowLock"), kAllWindowsLocked).toUInt();
}

void migrateFileArrivalDelay(KMO_Prefs& prefs) {
  const qint32 stored = prefClamped(prefs, pref_key::FileArrivalDelay);
  // A 5 becomes 5000. Products start at 1000, above the range tested here, so a converted value is
  // not multiplied again.
  if (stored >= 1 && stored <= 99) prefs.setInt(pref_key::FileArrivalDelay, stored * 1000);
}

int dragOffset(const KMO_Prefs& prefs) {
  return std::clamp<qint32>(prefInt(prefs, pref_key::MacDragOffset), -kDragOffsetLimit, kDragOffsetLimit);
}

XmpTextLines xmpTextLines(const QSettings& lastUsed, int availableHeight) {
  const auto has = [&lastUsed](const char* key) { return lastUsed.contains(QString::fromLatin1(key)); };
  XmpTextLines lines;
  // The separate keys count only if the description and at least one title key exist; the line
  // count wins over the older-style yes/no value.
  if ((has("XMPWTitle") || has("XMPWTitleLines")) && has("XMPWDescr")) {
    lines.title = has("XMPWTitleLines") ? lastUsed.value(QStringLiteral("XMPWTitleLines")).toInt()
                                        : (lastUsed.value(QStringLiteral("XMPWTitle")).toBool() ? 1 : 0);
    lines.description = lastUsed.value(QStringLiteral("XMPWDescr")).toInt();
  } else {
    // The height matters only when the combined key is absent: 1000 gives 1 and 3 lines, 999 gives
    // none.
    const bool both =
        lastUsed.value(QStringLiteral("XMPWTitleDescr"), availableHeight > kLargeScreenHeight).toBool();
    lines.title = both ? 1 : 0;
    lines.description = both ? 3 : 0;
  }
  return lines;
}

QString panelVisibilityText(const QVector<std::optional<bool>>& shown) {
  // The list starts with a fixed 1, and a panel without a value counts as shown: no value, then
  // false, gives "1;1;0".
  QStringList parts{QStringLiteral("1")};
  for (const std::optional<bool>& panel : shown)
    parts << QString::number(!panel.has_value() || *panel ? 1 : 0);
  return parts.join(QLatin1Char(';'));
}

QString panelOpacityText(const QVector<std::optional<float>>& opacity) {
  constexpr int kOpaque = 1000;
  QStringList parts{QString::number(kOpaque)};
  // Truncated, not rounded: 0.8499 is stored as 849.
  for (const std::optional<float>& panel : opacity)
    parts << QString::number(panel.has_value() ? int(*panel * kOpaque) : kOpaque);
  return parts.join(QLatin1Char(';'));
}

int firstCheckedIndex(const QVector<bool>& checked) {
  const int index = int(checked.indexOf(true));
  return index < 0 ? 0 : index;
}

MoveAfterChoice moveAfterChoice(const QVector<bool>& checked) {
  // Entry 0 is skipped, so checking it alone equals checking nothing. With only entry 2 checked
  // the result holds 1.
  for (int p = 1; p < checked.size(); ++p)
    if (checked[p]) return {true, p - 1};
  return {};
}

std::optional<int> imageIndexToStore(int current, int remembered) {
  // Index 0 is valid, hence the comparison with 0; no value is returned only when both are
  // negative.
  if (current >= 0) return current;
  if (remembered >= 0) return remembered;
  return std::nullopt;
}
