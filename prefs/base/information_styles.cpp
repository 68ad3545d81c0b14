// The styles of the small dialogs, the filter-setup dialog, the sort and
// filter panel and the date-range editor, from the interface colour.
#include <QtGlobal>

#include "app/base/kmo_fontinfo.h"
#include "prefs/base/info_theme.h"
#include "prefs/base/style_factory.h"
#include "prefs/base/theme_values.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

// Templates every dialog fills itself: %1 is its font size, %2 (where
// present) its corner radius.
void writeDialogTemplates(QHash<QString, QString>& table) {
  // The entries go into the table with their markers unfilled. QString::arg() replaces every
  // occurrence of the lowest-numbered marker left, so a dialog passes each value once, in marker
  // order, even where %1 is repeated.
  table.insert("DialogTextEditStyle",
               QStringLiteral("QTextEdit { font-size: %1pt;}QTextEdit:disabled { background-color: #e0e0e0; border: "
                              "solid 1px #a0a0a0;}"));
  // Margin, padding and radius are in em and so grow with %1, while the 2px border does not. The
  // disabled rule restates the whole look and ends its gradient slightly darker, at #aaabae
  // instead of #babbbe.
  table.insert("DialogbuttonStyle",
               QStringLiteral(
                   "QPushButton {font-size: %1pt; margin: 0.5em; color: white; border: 2px solid #606060; padding: "
                   "0.2em; border-radius: 0.2em; background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: "
                   "0 #96979a, stop: 1 #babbbe);} QPushButton:disabled {font-size: %1pt; margin: 0.5em; color: "
                   "#d0d0d0; border: 2px solid #707070; padding: 0.2em; border-radius: 0.2em; background-color: "
                   "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0 #96979a, stop: 1 #aaabae);} "
                   "QPushButton:focus { border: 0.1em solid black;} "));
  table.insert("DialogspinboxStyle",
               QStringLiteral("QSpinBox {font-size: %1pt; color: white; background-color: #a0a0a0;} "
                              "QSpinBox::up-arrow,QSpinBox::down-arrow,QSpinBox::up-button,QSpinBox::down-button {}"));
  // The QWidget rule also reaches the child widgets of the dialog, since a type selector covers
  // subclasses; children without a more specific rule get the same grey and white.
  table.insert("DialogdialogStyle",
               QStringLiteral("QDialog {font-size: %1pt; color: white; border: 2px solid #000000; border-radius: "
                              "%2px; background-color: #a0a0a0;} QWidget {font-size: %1pt; color: white;  "
                              "background-color: #a0a0a0;} "));
  // The child rules name labels and check boxes rather than QWidget, so this sheet puts no colours
  // on other children such as line edits.
  table.insert("IPTCDialogdialogStyle",
               QStringLiteral("QDialog {font-size: %1pt; color: white; border: 2px solid #000000; border-radius: "
                              "%2px; background-color: #a0a0a0;} QLabel {font-size: %1pt; color: white;  "
                              "background-color: #a0a0a0;} QCheckBox {font-size: %1pt; color: white;  "
                              "background-color: #a0a0a0;} "));
  table.insert("IPTCDialogLineEditStyle",
               QStringLiteral("QLineEdit { font-size: %1pt; }QLineEdit:disabled { background-color: #e0e0e0; "
                              "border: solid 1px #a0a0a0;}"));
  table.insert("FileFilterLabelStyle", QStringLiteral("QLabel{ color: #f0f0f0; font-size: %1pt; font-weight: 20; }"));
  // %2 is the font weight here, not a corner radius, so the size has to be passed first and the
  // weight second.
  table.insert("FileFilterRatingCheckboxlStyle",
               QStringLiteral("QCheckBox { color: #f0f0f0; padding: 0.05em; padding-left: 0.2em;padding-right: "
                              "0.2em; font-size: %1pt; margin: 0.25em; font-weight: %2; }"));
  // Takes three values in the order size, background, text colour. %2 fills both border and
  // background, so the box is one flat patch with the %3 text on it.
  table.insert("FileFilterLabeCheckboxlStyle",
               QStringLiteral("QCheckBox {color: %3; margin: 0.25em; font-size: %1pt; border: solid 20px %2; "
                              "padding: 0.05em; padding-left: 0.2em;padding-right: 0.2em;  border-radius: 0.2em; "
                              "background-color: %2;}"));
}

// Derives the theme's greys first and then writes the sheets from them. listLevel is an output: it
// receives the grey level of the category list background, from which the date-range styles start.
void writeSortFilterStyles(QHash<QString, QString>& table, const info_theme_t& th, const kmo_fontinfo_t& fonts,
                           int& listLevel) {
  const int tone = th.tone;
  // Indices 0 to 3 take the smaller text contrasts, 30 for headings and 50 for strong text; 4 to 6
  // take 40 and 60.
  const bool dark = th.ci < 4;
  const QString heading = contrastGrey(tone, dark ? 30 : 40);
  const QString strong = contrastGrey(tone, dark ? 50 : 60);
  const QString progressBg = contrastGrey(tone, 10);
  // The third argument hands back the numeric level behind the returned colour. The alternate rows
  // and the item text are offset from that level and not from the panel tone, because they are
  // drawn on the list.
  const QString listBg = contrastGrey(tone, 5, &listLevel);
  const QString box = contrastGrey(tone, 25);
  int boxLevel = 0;
  // The checked box is offset from the level of the disabled box, so this call must come before
  // the one for boxOn; with boxLevel still 0 the checked colour would no longer follow the theme.
  const QString boxDisabled = contrastGrey(tone, 12, &boxLevel);
  const QString boxOn = contrastGrey(boxLevel, 40);
  const QString listAlt = contrastGrey(listLevel, 3);
  const QString itemText = contrastGrey(listLevel, 50);
  int groupLevel = 0;
  // Same contrast step as box, but called with a level output because the group text is measured
  // from the group background.
  const QString groupBg = contrastGrey(tone, 25, &groupLevel);
  const QString groupText = contrastGrey(groupLevel, 50);
  const int panelPt = fonts.panelFontSize;

  // Markers are numbered independently of their place in the text: %1 is the background, %2 the
  // text colour and %3 the size, so the arg() calls follow the numbers and not the order of
  // appearance.
  table.insert("FilterFileHeadingLabel",
               QStringLiteral("QLabel {font-size: %3pt; margin-left: 10px; font-family: Tahoma; background: %1; "
                              "border: 0px solid %1; color: %2;}")
                   .arg(th.base)
                   .arg(heading)
                   .arg(panelPt));
  // The field keeps black on #d0d0d0 under every interface colour; only the border, drawn in the
  // panel background, follows the tone.
  table.insert("FilterFileInputLine",
               QStringLiteral("QLineEdit {font-size: %1pt; font-family: Tahoma; margin: 4px; margin-top: 8px; "
                              "background: #d0d0d0; color: black; selection-background-color: darkgray; "
                              "selection-color: white; border: solid 1px %2; border-radius: 3px;  "
                              "}QAbstractItemView {font-size: %1pt; font-family: Tahoma; background: #d0d0d0; "
                              "color: black; selection-background-color: darkgray; selection-color: white; }")
                   .arg(panelPt)
                   .arg(th.base));
  // The text is one point below the side bar font, so a side bar size of 10 gives 9pt here.
  table.insert("FilterProgressBar",
               QStringLiteral("QProgressBar {text-align: center; font-size: %2pt; spacing: 3px; background-color: "
                              "%1; color: %3; font-family: Tahoma; padding: 2px;}")
                   .arg(progressBg)
                   .arg(fonts.sideBarFontSize - 1)
                   .arg(strong));
  // Chosen by the level of the list background, not by the theme index: level 117 selects the
  // -white suffix, level 118 none.
  table.insert("FilterIconSuffix", listLevel < 118 ? QStringLiteral("-white") : QString());
  // Eleven values fill this sheet, and arg() reads %10 and %11 as two-digit markers, not as %1
  // followed by a digit. The scroll bar rules go in last, so no later arg() call can take a per
  // cent sign in them for a marker. %6 picks the branch arrows: index 1 gives
  // triangle-right-12-gray.png, index 2 gives triangle-right-12.png.
  table.insert(
      "FilterCategoryList",
      QStringLiteral(
          "QTreeView { font-size: %1pt; font-family: Tahoma; margin-left: 3px; background-color: %2; "
          "alternate-background-color: %3; border: none;} QTreeView::item:has-children { background: %4; color: "
          "%5; padding: 3px; border: none; } QTreeView::branch:closed:has-children { background: %4; "
          "alternate-background-color: %4; image: url(:/icons/triangle-right-12%6.png); } "
          "QTreeView::branch:open:has-children {background: %4; alternate-background-color: %4; image: "
          "url(:/icons/triangle-down-12%6.png); } QTreeView::item { color: %7; } "
          "QTreeView::branch:!has-children {background: %2; alternate-background-color: %2; } "
          "QTreeView::indicator { background: %8; border: solid 1px black; } QTreeView::indicator:!enabled { "
          "background: %9; border: solid 1px black; } QTreeView::indicator:checked { background: %10; image: "
          "url(:/icons/checked.png);}  %11 ")
          .arg(panelPt)
          .arg(listBg)
          .arg(listAlt)
          .arg(groupBg)
          .arg(groupText)
          .arg(th.ci < 2 ? QStringLiteral("-gray") : QString())
          .arg(itemText)
          .arg(box)
          .arg(boxDisabled)
          .arg(boxOn)
          .arg(th.scroll));
  // Unlike in the category list, checked and unchecked boxes share the %4 background and differ by
  // the checked.png image alone. The size comes from the side bar font, not the panel font.
  table.insert("FilterFileInverted",
               QStringLiteral("QCheckBox { font-size: %1pt; font-family: Tahoma; margin-left: 3px; "
                              "background-color: %2; color: %3; border: none;} QCheckBox::indicator { width: 1em; "
                              "height: 1em; background: %4; border: solid 1px black; } "
                              "QCheckBox::indicator:!enabled { background: %5; border: solid 1px black; } "
                              "QCheckBox::indicator:checked { background: %4; border: solid 1px black; image: "
                              "url(:/icons/checked.png);} ")
                   .arg(fonts.sideBarFontSize)
                   .arg(th.base)
                   .arg(strong)
                   .arg(boxOn)
                   .arg(boxDisabled));
}

// Works from the list level alone, without the theme, so the result fits the interface only after
// writeSortFilterStyles has set that level.
void writeDateRangeStyles(QHash<QString, QString>& table, int listLevel, const kmo_fontinfo_t& fonts) {
  int dateLevel = 0;
  // dateLevel becomes the base for the text, border, mark and button greys below, so this call has
  // to come first. The button gradient runs between the steps 5 and -5 around it.
  const QString dateBg = contrastGrey(listLevel, -10, &dateLevel);
  const QString calendarAlt = contrastGrey(listLevel, 1);
  const QString buttonTop = contrastGrey(dateLevel, 5);
  const QString buttonBottom = contrastGrey(dateLevel, -5);
  const QString dateText = contrastGrey(dateLevel, 50);
  const QString markOn = contrastGrey(dateLevel, 70);
  const QString dateDisabled = contrastGrey(dateLevel, 25);
  const QString dateBorder = contrastGrey(dateLevel, 40);
  // The calendar page has a level of its own, so its text is offset by 50 from the page and not
  // from the editor background.
  int calendarLevel = 0;
  const QString calendarBg = contrastGrey(listLevel, 8, &calendarLevel);
  const QString calendarText = contrastGrey(calendarLevel, 50);
  const int panelPt = fonts.panelFontSize;

  // %1 serves both as font size in pt and as the dialog's corner radius in px, so a panel size of
  // 9 gives a 9px radius. Disabled buttons reuse the two gradient greys, %5 for the text on a flat
  // %4. Indicators are filled with the text colour until checked, then with %7 under the image.
  table.insert(
      "DateRangeEditor",
      QStringLiteral(
          "QDialog {  color: %3; font-family: Tahoma; font-size: %1pt; margin-left: 3px; background-color: %2; "
          "border: 1px solid %6; border-radius: %1px; } QLabel { font-size: %1pt; color: %3; font-family: Tahoma; "
          "margin-left: 3px; background-color: %2;} QSpinBox { font-size: %1pt; color: %3; font-family: Tahoma; "
          "background-color: %2; border: 1px solid %3;} QSpinBox:disabled { font-size: %1pt; color: %8; "
          "font-family: Tahoma; background-color: %2; border: 1px solid %8;} QPushButton {font-size: %1pt; margin: "
          "0.3em; color: %3; border: 2px solid #606060; padding: 0.2em 0.33em; border-radius: 0.2em; "
          "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0 %4, stop: 1 %5);} "
          "QPushButton:disabled { color: %5; background-color: %4;} QRadioButton::indicator { background: %3;  } "
          "QRadioButton::indicator:checked { background: %7; image: url(:/icons/checked.png);} "
          "QCheckBox::indicator { width: 1em; height: 1em; background: %3;  } QCheckBox::indicator:checked { "
          "width: 1em; height: 1em; background: %7; image: url(:/icons/checked.png);} ")
          .arg(panelPt)
          .arg(dateBg)
          .arg(dateText)
          .arg(buttonTop)
          .arg(buttonBottom)
          .arg(dateBorder)
          .arg(markOn)
          .arg(dateDisabled));
  // The calendar gets a white base rule for its child widgets and a second rule for the enabled
  // item view. The :enabled state makes the second more specific, so the theme greys %5 and %6 win
  // there. The selection colours are fixed.
  table.insert("DateRangeEditField",
               QStringLiteral("QDateEdit {font-size: %1pt; background: %2; color: %3;  border: 1px solid %3; "
                              "}QDateEdit:disabled {font-size: %1pt; background: %2; color: %7;  border: 1px solid "
                              "%7; } QCalendarWidget QWidget{ font-size: %1pt; color: #101010; background: white; "
                              "alternate-background-color: %4;  }QCalendarWidget QAbstractItemView:enabled{ "
                              "font-size: %1pt;color: %6;\tbackground-color: %5;  selection-background-color: "
                              "rgb(64, 64, 64); selection-color: rgb(0, 255, 0); }")
                   .arg(panelPt)
                   .arg(dateBg)
                   .arg(dateText)
                   .arg(calendarAlt)
                   .arg(calendarBg)
                   .arg(calendarText)
                   .arg(dateDisabled));
}

}  // namespace

// Fills the caller's table in dependency order: the index gives the tone, the tone gives the base
// colour and the scroll bar rules, and the sort and filter styles give the level the date-range
// styles need.
void setupInformationWindows(QHash<QString, QString>& table, const KMO_Prefs& prefs, const kmo_fontinfo_t& fonts) {
  writeDialogTemplates(table);
  info_theme_t theme;
  const int sbW = scrollBarSize(prefs, pref_key::ScrollBarsWidth);
  const int sbH = scrollBarSize(prefs, pref_key::ScrollBarsHeight);
  // Clamped before it indexes interfaceTones: a 9 from prefInt becomes 6, a -3 becomes 0.
  theme.ci = qBound(0, prefInt(prefs, pref_key::InterfaceColor), 6);
  theme.tone = interfaceTones[theme.ci];
  theme.base = greyName(theme.tone);
  theme.scroll = scrollBarsStyle(theme.tone, sbW, sbH);
  // A bare colour, not a style sheet like the entries around it.
  table.insert("basePanelBackground", theme.base);
  setupTitlebars(table, theme.tone, titleBarMidTone(theme.tone), fonts.sideBarFontSize);
  table.insert("FilterSortWidget",
               QStringLiteral("QWidget {background: %1; border: 0px solid %1; margin: 0;}").arg(theme.base));
  // Filled by the next call and read by the one after it; swapping the two would build the
  // date-range colours from level 0.
  int listLevel = 0;
  writeSortFilterStyles(table, theme, fonts, listLevel);
  writeDateRangeStyles(table, listLevel, fonts);
  setupInformationPanels(table, theme, fonts);
}
