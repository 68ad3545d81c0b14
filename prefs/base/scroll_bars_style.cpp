/*
 * Fills one style sheet template for the vertical and horizontal scroll bars and the corner
 * between them. The colours all derive from one grey, so both directions share the same shading.
 */
#include "prefs/base/style_factory.h"

// The arguments fill %1 to %7 in order, since each arg call replaces the lowest marker left;
// reordering the calls would put values in the wrong places. %1 to %3 are the gradient stops, with
// %3 also the bar's border; %4 paints the handle and arrow buttons, %5 the corner in the plain
// tone, and %6 and %7 are pixel sizes, used as given. The division in the %4 contrast is
// whole-number: tone 100 gives 30 - 5 = 25.
QString scrollBarsStyle(int tone, int width, int height) {
  // The gradients run across the bar; the handle and the arrow buttons take
  // a contrast that falls from 30 on black to 17 on the lightest grey.
  return QStringLiteral(
             "QScrollBar:vertical{ border: 2px solid %3; ;width: %6px; margin: 4px 0px 4px 0px; background-color: "
             "QLinearGradient(x1 : 0, y1 : 0, x2 : 1, y2 : 0, stop : 0.0 %1, stop: 0.2 %2, stop: 1 %3); } "
             "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { \tbackground: none;\t}"
             "QScrollBar::handle:vertical{background: %4;min-height: 15px;}QScrollBar::add-line:vertical{border: "
             "1px solid %1; border-radius: 3px; background-color: %4; height: 5px; subcontrol-position: bottom;\t"
             "subcontrol-origin: margin;}QScrollBar::sub-line:vertical{border: 1px solid %1; border-radius: 3px; "
             "background-color: %4; height: 5px; subcontrol-position: top;subcontrol-origin: margin;}"
             "QScrollBar:horizontal{\tborder: 2px solid %3; height: %7px;margin: 0px 8px 0 8px; background-color: "
             "QLinearGradient(x1 : 0, y1 : 0, x2 : 0, y2 : 1, stop : 0.0 %1, stop: 0.2 %2, stop: 1 %3); } "
             "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { \tbackground: none;\t}"
             "QScrollBar::handle:horizontal{ background: %4;\tmin-width: 20px; max-width: 200px;} "
             "QScrollBar::add-line:horizontal{\tborder: 1px solid %1; border-radius: 3px;\tbackground:%4; width: "
             "8px; subcontrol-position: right;\tsubcontrol-origin: margin;} QScrollBar::sub-line:horizontal{ "
             "border: 1px solid %1; border-radius: 3px; background: %4; width: 8px; subcontrol-position: left; "
             "subcontrol-origin: margin;} QAbstractScrollArea::corner{background: %5; border: none; height: %7px; "
             "width: %6px;\t} ")
      .arg(contrastGrey(tone, 10))
      .arg(contrastGrey(tone, 5))
      .arg(contrastGrey(tone, -5))
      .arg(contrastGrey(tone, 30 - tone / 18))
      .arg(QColor(tone, tone, tone).name())
      .arg(width)
      .arg(height);
}
