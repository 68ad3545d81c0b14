#pragma once
// The interface fonts and their pixel metrics, handed to every panel's
// constructor and style call.
#include <QFont>
#include <QFontMetrics>
#include <QString>

class KMO_Prefs;

// The family of every interface font: a plain sans-serif face that ships
// with the system.
QString kmo_interface_font_family();
// The family of the histogram's scale labels and their metrics: a
// sans-serif face of the widths the histogram's sizes were set for.
QString kmo_histogram_font_family();
// The interface family at a point size and weight (50 normal, 75 bold).
QFont kmo_interface_font(int pointSize, int weight = QFont::Normal);

struct kmo_fontinfo_t {
  int bottomBarFontSize = 14;   // size 1
  int sideBarFontSize = 14;     // size 2: the panels' font
  int panelFontSize = 14;       // size 3
  int largePanelFontSize = 18;  // size 4
  int bottomBarCharWidth = 0;   // width of "M" at size 1
  int bottomBarLineHeight = 0;
  int sideBarCharWidth = 0;     // width of "M" at size 2
  int sideBarLineHeight = 0;
  int backgroundTone = 64;
  QFontMetrics bottomBarMetrics;      // size 1, normal
  QFontMetrics panelMetrics;          // size 3, normal
  QFontMetrics bottomBarBoldMetrics;  // size 1, bold
  QFontMetrics bottomBarSmallMetrics; // size 1 - 1, normal
  QFontMetrics sideBarMetrics;        // size 2, normal
  QFontMetrics largePanelMetrics;     // size 2 x 1.5, normal

  kmo_fontinfo_t();
  // The record for the font steps and background tone of the preferences.
  static kmo_fontinfo_t fromPrefs(const KMO_Prefs& prefs);
  // Refreshes every field: the panel size follows the side-bar size, the
  // large size is one and a half times it (truncated), and the six metrics
  // are measured again.
  void update(int bottomBarPt, int sideBarPt, int tone);

 private:
  kmo_fontinfo_t(int bottomBar, int sideBar, int panel, int largePanel, int tone);
};
