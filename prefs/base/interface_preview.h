#pragma once
// The live preview of the interface preferences: the nine values the
// preferences dialog reports while it is open are set only for the length
// of one restyle.
#include <QList>

#include <functional>

#include "vocab/pref_key_t.h"

class KMO_Prefs;

// The interface preferences a preview carries, in the order of its values,
// with the value a missing entry takes.
struct interface_preview_key_t {
  const pref_key_t& key;
  int fallback;
};
extern const interface_preview_key_t interfacePreviewKeys[9];

// Set by every preview; the preferences run clears it when it starts and
// when it ends, and restyles on cancel while it is set.
extern bool interfacePreviewActive;

// Sets the nine preferences from `values` (a missing entry takes its
// fallback, entries after the ninth are ignored), runs `restyle`, sets
// interfacePreviewActive and puts the previous values back.
void previewInterface(KMO_Prefs& prefs, const QList<int>& values, const std::function<void()>& restyle);
