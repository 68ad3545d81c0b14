/*
 * Works out which rows of the overlay table the menu offers and under what text. A mask of 0 or
 * less hides the submenu and gives no entries; otherwise each row gets one, so positions in the
 * list match table rows.
 */
#include "app/base/overlay_grid_menu.h"

#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"

namespace {

// Tested as a bit in a row's flags.
constexpr qint32 kCustomGrid = 2;

}  // namespace

QString customOverlayGridText(qint32 packedSize) {
  return QStringLiteral("%1x%2").arg(packedSize & 0xFF).arg((packedSize >> 8) & 0xFF);
}

OverlayGridMenu overlayGridMenu(const KMO_Prefs& prefs) {
  OverlayGridMenu menu;
  menu.visible = prefInt(prefs, pref_key::OverlayGridBitMask) > 0;
  if (!menu.visible) return menu;
  const qint32 mask = prefClamped(prefs, pref_key::OverlayGridBitMask);
  for (int i = 0; i < KMO_Prefs::overlay_table_size; ++i) {
    const KMO_Prefs::overlay_item_t& row = KMO_Prefs::overlay_table[i];
    OverlayGridMenuEntry entry;
    entry.index = i;
    // Bit i stands for row i: a mask of 5 offers rows 0 and 2.
    entry.offered = (mask >> i) & 1;
    if (entry.offered) {
      entry.text = (row.flags & kCustomGrid)
                       ? customOverlayGridText(prefClamped(prefs, pref_key::numbered::OverlayGridCustom(i)))
                       : QString::fromLatin1(row.name);
    }
    menu.entries.append(entry);
  }
  return menu;
}
