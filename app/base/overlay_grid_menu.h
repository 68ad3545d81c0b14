#pragma once
// The entries of the overlay-grid menu: which grids of the overlay table are
// offered and under which text.
#include <QString>
#include <QVector>

class KMO_Prefs;

struct OverlayGridMenuEntry {
  int index = 0;         // row of KMO_Prefs::overlay_table; action "Overlay<index>"
  bool offered = false;  // shown and enabled; hidden and disabled otherwise
  QString text;          // the menu text of an offered row
};

struct OverlayGridMenu {
  bool visible = false;  // the submenu itself ("OverlayGridBitMask" > 0)
  // One entry per table row when visible; empty (the actions are left
  // alone) when the submenu is hidden.
  QVector<OverlayGridMenuEntry> entries;
};

OverlayGridMenu overlayGridMenu(const KMO_Prefs& prefs);

// The text of a custom grid from its packed size: columns in bits 0 to 7,
// rows in bits 8 to 15 ("11x8" for 2059).
QString customOverlayGridText(qint32 packedSize);
