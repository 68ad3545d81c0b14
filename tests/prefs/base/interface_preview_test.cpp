/*
 * Checks that previewInterface puts trial values into the preferences, runs the restyle callback
 * once and then restores what was stored. It also leaves interfacePreviewActive set.
 */
#include "prefs/base/interface_preview.h"

#include <gtest/gtest.h>

#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

TEST(InterfacePreview, SetsTheValuesOnlyForTheRestyle) {
  struct row_t {
    QList<int> values;
    QList<int> seen;
  };
  // One fallback per key, in key order: a short list is completed from here, and the surplus 99
  // and 98 of the long one are dropped.
  const QList<int> fallbacks = {64, 5, 2, 1, 2, 1, 0, 0, 0};
  const row_t rows[] = {
      {{}, fallbacks},
      {{200, 9, 5}, {200, 9, 5, 1, 2, 1, 0, 0, 0}},
      {{10, 11, 6, 2, 4, 7, 3, 5, 2, 99, 98}, {10, 11, 6, 2, 4, 7, 3, 5, 2}},
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.values.size());
    KMO_Prefs prefs;
    QList<int> before;
    for (const interface_preview_key_t& k : interfacePreviewKeys) {
      // Stored values differ from the fallbacks, so a wrong restore cannot go unnoticed.
      prefs.setInt(k.key, k.fallback + 3);
      before << prefs.ints.value(k.key);
    }
    // Cleared so that the flag seen later comes from this call.
    interfacePreviewActive = false;
    QList<int> seen;
    int runs = 0;
    previewInterface(prefs, r.values, [&] {
      ++runs;
      for (const interface_preview_key_t& k : interfacePreviewKeys) seen << prefs.ints.value(k.key);
    });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(seen, r.seen);
    EXPECT_TRUE(interfacePreviewActive);
    QList<int> after;
    for (const interface_preview_key_t& k : interfacePreviewKeys) after << prefs.ints.value(k.key);
    EXPECT_EQ(after, before);
  }
  EXPECT_EQ(interfacePreviewKeys[8].key, pref_key::FilmstripActiveItemBorder);
}

}  // namespace
