/*
 * Builds two style sheet strings from a font size. makeDialogStyles measures sample texts in the
 * font in use and turns their widths into pixel limits, so the limits grow with the text.
 * makeMenuStyle needs only the point size, as its other lengths are in em.
 */
#include <QFont>

#include "app/base/kmo_fontinfo.h"
#include "prefs/base/style_factory.h"

QString makeDialogStyles(int fontPt, const QFontMetrics& defaultMetrics, int defaultPt) {
  const bool ownFont = fontPt > 0;
  // Without an own size the caller's metrics and point size are used, so both must describe one
  // font.
  const QFontMetrics m = ownFont ? QFontMetrics(kmo_interface_font(fontPt)) : defaultMetrics;
  const int s = ownFont ? fontPt : defaultPt;
  // The width of a long application path bounds the width of group boxes.
  const int pathWidth =
      m.horizontalAdvance(QStringLiteral("/Applications/Adobe Photoshop CC 2015/Adobe Photoshop CC 2015.app    [...]  "));
  const int sliderWidth = m.horizontalAdvance(QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAA"));
  const int buttonWidth = m.horizontalAdvance(QStringLiteral("mmmmm"));
  const int margin = m.height() / 2 + 1;
  // The size is filled in here, so the rule brings no marker of its own into %7.
  const QString baseRule =
      (ownFont ? QStringLiteral("QWidget {font-size: %1pt;} ") : QStringLiteral("QSpinBox {font-size: %1pt;} ")).arg(s);
  // Each arg() call fills the lowest marker left, so the calls must follow the numbers, not the
  // order in the text: %3 is the button width although it appears first.
  return QStringLiteral(
             "QPushButton[smallbutton=\"true\"] { max-width: %3px; } QPushButton[addbutton=\"true\"] { max-width: "
             "2.3em; } QPushButton[removebutton=\"true\"] { max-width: 2.3em; } %7 QLabel[exifwhite=\"true\"]{"
             "background: #e0e0e0; font-size: %6pt; margin: 3px;}QLabel[exifblack=\"true\"]{background: #606060; "
             "font-size: %6pt; margin: 3px;}QSlider[limited=\"true\"] { max-width: %5px; min-height: 1.6em; } "
             "QGroupBox {border: 1px solid gray;\tborder-radius: 3px;margin: %4px; margin-left: 1px; padding: 4px; "
             "max-width: %2px;} QGroupBox::title{font-size: %1pt; subcontrol-origin: margin; subcontrol-position: "
             "top left; left: 10px; top: 1px; padding-left: 5px;}")
      .arg(s)
      .arg(pathWidth)
      .arg(buttonWidth)
      .arg(margin)
      .arg(sliderWidth)
      .arg(s + 2)
      .arg(baseRule);
}

QString makeMenuStyle(int fontPt) {
  if (fontPt <= 0) return QString();
  return QStringLiteral(
             "QMenu {font-size: %1pt; icon-size: 2em; margin: 0.3em;} QMenu::item {font-size: %1pt; padding: "
             "0.2em; padding-left: 1em;} QMenu::item:selected {font-size: %1pt; padding: 0.2em; padding-left: "
             "0.7em; background-color: #90C8F6; } ")
      .arg(fontPt);
}
