#pragma once
// Small helpers that the style builders share: theme preferences read the
// usual way, scroll-bar sizes and grey colour names.
#include <QColor>
#include <QString>

#include <algorithm>

#include "vocab/pref_values.h"

// A grey level as an opaque colour name #rrggbb.
inline QString greyName(int level) { return QColor(level, level, level).name(); }

// A scroll-bar size preference ("ScrollBarsWidth", "ScrollBarsHeight"),
// limited to 6..50 pixels.
inline int scrollBarSize(const KMO_Prefs& prefs, const pref_key_t& key) {
  return std::clamp(prefClamped(prefs, key), 6, 50);
}
