/*
 * Derives the dock title-bar and favourite-folder styles from one grey and writes them into the
 * caller's table under fixed keys, replacing entries already there. The bar's own grey is computed
 * early because it decides, together with midTone, both the title text colour and the icon suffix.
 * The caller passes midTone in; titleBarMidTone holds the range for it.
 */
#include "prefs/base/style_factory.h"

void setupTitlebars(QHash<QString, QString>& table, int tone, bool midTone, int sideBarPt) {
  const bool dark = tone <= 118;
  const QString base = QColor(tone, tone, tone).name();
  // contrastGrey lightens dark tones and darkens light ones, so the deltas run in opposite order:
  // 32, 20, 8 for dark and 4, 16, 30 for light. Either way the top is the lightest stop and the
  // bottom the darkest.
  const QString top = contrastGrey(tone, dark ? 32 : 4);
  int barGrey = 0;
  const QString bar = contrastGrey(tone, dark ? 20 : 16, &barGrey);
  const QString bottom = contrastGrey(tone, dark ? 8 : 30);
  const QString dockBg = contrastGrey(tone, 20);
  const QString gradient =
      QStringLiteral("QLinearGradient(x1 : 0, y1 : 0, x2 : 0, y2 : 1, stop : 0.0 %1, stop : 0.2 %2, stop : 1 %3)")
          .arg(top, bar, bottom);
  QString titleText;
  // A bar grey of 130 gets lighter text in the mid-tone case, since the turn comes after 200;
  // contrastGrey, which turns after 118, would darken it.
  if (midTone) {
    // Mid tones turn towards dark text only on very light bars.
    const int level = shiftedGreyLevel(barGrey, 30, 200);
    titleText = QColor(level, level, level).name();
  } else {
    titleText = contrastGrey(barGrey, 30);
  }
  // The limit 119 matches contrastGrey's turn, so outside the mid tones the suffix is set exactly
  // when the title text is lighter than the bar.
  table.insert("DockSuffix", barGrey < 119 || midTone ? QStringLiteral("-white") : QString());
  table.insert("topBarHz",
               QStringLiteral("QWidget#dockTopBar {background-color: %1; border: 1px solid %2;}").arg(gradient, base));
  table.insert("FavoriteFolderTopBar",
               QStringLiteral("QWidget#ffBar {background-color: %1; border: 1px solid %2; }").arg(gradient, base));
  table.insert("topBarVertical",
               QStringLiteral("QWidget#dockTopBar {background-color: %1; border: 1px solid %2;}").arg(bar, base));
  table.insert("DockWidgetTitle",
               QStringLiteral("QLabel{ background: none; margin: 2px 0.6em 2px 0.3em;  font-size: %1pt; "
                              "font-family: Tahoma; color: %2; font-weight: 500; ;}")
                   .arg(sideBarPt)
                   .arg(titleText));
  table.insert("FavoriteFoldersTitle",
               QStringLiteral("QLabel{ background: none; margin: 2px;  font-size: %1pt; font-family: Tahoma; "
                              "color: %2; font-weight: 500; ;}")
                   .arg(sideBarPt)
                   .arg(titleText));
  table.insert("DockWidgetBg", QStringLiteral("QDockWidget {background-color: %1;}").arg(dockBg));
  table.insert("buttonStyleHz",
               QStringLiteral("QPushButton{ margin: 0px 6px 0px 6px; background: none; border: 0px; } "
                              "QPushButton::hover { background-color: %1;} QPushButton::menu-indicator { "
                              "image: url(:/icons/transp-6x6.png);}")
                   .arg(base));
  table.insert("buttonStyle",
               QStringLiteral("QPushButton{ margin: 6px 2px 6px 2px; background: %1; border: 0px;} "
                              "QPushButton::hover { background: %2;} QPushButton::menu-indicator { "
                              "image: url(:/icons/transp-6x6.png);}")
                   .arg(bar, base));
}

bool titleBarMidTone(int tone) { return tone >= 71 && tone <= 99; }
