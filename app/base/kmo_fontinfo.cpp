/*
 * Keeps the interface's font sizes and the pixel metrics measured from them in step. The private
 * constructor does all the measuring, and both the default record and update() go through it, so a
 * size never changes without its metrics. fromPrefs() starts from the default record and replaces
 * it through update().
 */
#include "app/base/kmo_fontinfo.h"

#include <algorithm>

#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

QString kmo_interface_font_family() { return QStringLiteral("DejaVu Sans"); }

QString kmo_histogram_font_family() { return QStringLiteral("Liberation Sans"); }

QFont kmo_interface_font(int pointSize, int weight) {
  // A QFont needs a point size above 0, and the small metrics ask for the bottom-bar size minus 1,
  // so a size of 1 there still gives a usable font.
  return QFont(kmo_interface_font_family(), std::max(pointSize, 1), weight);
}

kmo_fontinfo_t::kmo_fontinfo_t() : kmo_fontinfo_t(14, 14, 14, 18, 64) {}

kmo_fontinfo_t::kmo_fontinfo_t(int bottomBar, int sideBar, int panel, int largePanel, int tone)
    : bottomBarFontSize(bottomBar),
      sideBarFontSize(sideBar),
      panelFontSize(panel),
      largePanelFontSize(largePanel),
      backgroundTone(tone),
      bottomBarMetrics(kmo_interface_font(bottomBar)),
      panelMetrics(kmo_interface_font(panel)),
      bottomBarBoldMetrics(kmo_interface_font(bottomBar, QFont::Bold)),
      bottomBarSmallMetrics(kmo_interface_font(bottomBar - 1)),
      sideBarMetrics(kmo_interface_font(sideBar)),
      largePanelMetrics(kmo_interface_font(largePanel)) {
  bottomBarCharWidth = bottomBarMetrics.horizontalAdvance(QLatin1Char('M'));
  bottomBarLineHeight = bottomBarMetrics.height();
  sideBarCharWidth = sideBarMetrics.horizontalAdvance(QLatin1Char('M'));
  sideBarLineHeight = sideBarMetrics.height();
}

// The whole record is replaced, so earlier values do not survive. A side-bar size of 13 gives a
// large size of 19, from 19.5.
void kmo_fontinfo_t::update(int bottomBarPt, int sideBarPt, int tone) {
  *this = kmo_fontinfo_t(bottomBarPt, sideBarPt, sideBarPt, int(float(sideBarPt) * 1.5f), tone);
}

kmo_fontinfo_t kmo_fontinfo_t::fromPrefs(const KMO_Prefs& prefs) {
  kmo_fontinfo_t fonts;
  fonts.update(prefs.bottomBarFont(), prefs.sideBarFont(),
               std::clamp(prefs.ints.value(pref_key::BackgroundTone, 0), 0, 999999));
  return fonts;
}
