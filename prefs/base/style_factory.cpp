#include "prefs/base/style_factory.h"

#include <QtGlobal>

#include "app/base/kmo_fontinfo.h"
#include "app/base/kmo_prefs.h"

namespace {

int clampedPref(const KMO_Prefs& prefs, const char* key) {
  return qBound(0, prefs.ints.value(QString::fromLatin1(key), 0), 999999);
}

// Of the seven interface greys only 85 lies in the mid-tone band whose
// title text stays light.
bool isMidTone(int tone) { return tone >= 71 && tone <= 99; }

}  // namespace

kmo_interface_style_t runStyleFactory(const KMO_Prefs& prefs, kmo_fontinfo_t& fonts,
                                      const QFontMetrics& dialogMetrics, int dialogPt) {
  fonts = kmo_fontinfo_t::fromPrefs(prefs);
  kmo_interface_style_t style;
  const int background = clampedPref(prefs, "BackgroundTone");
  const int grey = interfaceTone(clampedPref(prefs, "InterfaceColor"));
  setupTitlebars(style.styleTable, background, isMidTone(background), fonts.sideBarFontSize);
  setupTitlebars(style.infoStyleTable, grey, isMidTone(grey), fonts.sideBarFontSize);
  style.histogramColors = makeChannelColors(grey);
  style.statsColors = makeChannelColors(grey);
  style.dialogStyle = makeDialogStyles(prefs.dialogsFont(-1), dialogMetrics, dialogPt);
  style.menuStyle = makeMenuStyle(KMO_Prefs::menusFont(clampedPref(prefs, "MenusFont")));
  return style;
}
