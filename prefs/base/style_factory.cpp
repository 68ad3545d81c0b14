/*
 * Builds the complete style record in one pass from the preferences and the font record. The font
 * record is refreshed first, because builders that follow take it through a const reference;
 * styleTable is then filled by two builders in a fixed order.
 */
#include "prefs/base/style_factory.h"

#include "app/base/kmo_fontinfo.h"
#include "prefs/base/theme_values.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

kmo_interface_style_t runStyleFactory(const KMO_Prefs& prefs, kmo_fontinfo_t& fonts,
                                      const QFontMetrics& dialogMetrics, int dialogPt) {
  const int background = prefClamped(prefs, pref_key::BackgroundTone);
  fonts.update(prefs.bottomBarFont(), prefs.sideBarFont(), background);
  kmo_interface_style_t style;
  setupBackground(style.styleTable, prefs, fonts, prefClamped(prefs, pref_key::ThumbnailBorder));
  setupInformationWindows(style.infoStyleTable, prefs, fonts);
  // The bottom bar reads keys it writes itself, after the background keys.
  fillStatusBarStyles(style.styleTable, prefs, fonts, background);
  const int grey = interfaceTone(prefClamped(prefs, pref_key::InterfaceColor));
  // The histogram and statistics tables start out equal, both computed from the same interface
  // grey.
  style.histogramColors = makeChannelColors(grey);
  style.statsColors = makeChannelColors(grey);
  style.dialogStyle = makeDialogStyles(prefs.dialogsFont(-1), dialogMetrics, dialogPt);
  style.menuStyle = makeMenuStyle(KMO_Prefs::menusFont(prefClamped(prefs, pref_key::MenusFont)));
  return style;
}
