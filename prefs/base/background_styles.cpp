// The styles of everything that lies on the image background, all derived
// from the background grey: the main window, the image windows and their
// title bars, the thumbnail grid, the filmstrip and the XMP feedback.
#include <QtGlobal>

#include <cmath>

#include "app/base/kmo_fontinfo.h"
#include "prefs/base/style_factory.h"
#include "prefs/base/theme_values.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

// The grid's and the filmstrip's list view. The filmstrip's copy ends its
// last rule without the blank before the brace.
QString listViewTemplate(bool filmstrip) {
  // QString::arg() fills the lowest-numbered marker left, so callers must pass seventeen values in
  // marker order, even an empty frame or fill. Leaving one out would shift the later values into
  // the wrong rules. %17 stands early in the text but is filled last.
  return QStringLiteral(
             "%1 QListView {outline: none; background: %2; padding-top: 1px; margin: 1px; border: 1px solid %2;} "
             "QListView::item {color: %3 ; %17 %4 padding: %5px; margin: 3px 1px 3px 1px;} QListView::item:hover "
             "{ background: %6; } QListView::item:checked { background: %7; } QListView::item:active { "
             "background: %8; border: 2px solid %9; } QListView::item:selected {color: %10; background: %11; "
             "border: 2px solid %12;} QListView::item:alternate {background: %13; color: %14;} "
             "QListView::item:selected:alternate { background: %15; color: %16;") +
         (filmstrip ? QStringLiteral("} ") : QStringLiteral(" } "));
}

// The active cell on a strong selection contrast: a reddish tint of the
// level `x` reached from the selection-start grey `start`.
QString activeTint(int x, int start, float k) {
  // If the level lies above the start grey, red keeps it; otherwise red is raised by the factor k
  // and capped at 255. With k = 3, x = 120 and start = 56 give red 120 and 40 for the others
  // (#782828), while x = 60 and start = 76 give 180 and 20 (#b41414).
  const int red = x > start ? x : int(std::min(k * float(x), 255.0f));
  const int other = int(float(x) / k);
  return QColor(red, other, other).name();
}

}  // namespace

// Modes 2 to 5 are fixed colours that ignore the tones and the step. Mode 1 is the derived grey at
// twice the step, and other values take the step as it is.
QString itemBorder(int backgroundTone, int selectedTone, int step, int borderMode) {
  switch (borderMode) {
    case 2: return QStringLiteral("#20c020");
    case 3: return QStringLiteral("#3030ff");
    case 4: return QStringLiteral("#c020c0");
    case 5: return QStringLiteral("#c0c020");
    default: break;
  }
  if (borderMode == 1) step *= 2;
  int level = 0;
  // contrastGrey() also reports the level it reached, which the test below needs because the
  // returned colour is only a name. For a background of 100, a reached level of 80 is darker than
  // the background, so the step is taken in the opposite direction. From a background of 200 up, a
  // darker frame is kept.
  const QString colour = contrastGrey(selectedTone, step, &level);
  // A frame darker than a dark or middle background would vanish in it.
  if (backgroundTone <= 199 && level < backgroundTone) return contrastGrey(selectedTone, -step);
  return colour;
}

// Tints the background tone towards the target tone by setting chosen channels apart from a common
// base. Index 1 is red, 2 green, 3 blue, 4 green with blue, 5 red with blue and 6 red with green.
// 0 and 7 give plain greys. Equal tones give that same grey for each index, which is how unmarked
// files keep the background colour.
QString checkedFilesTint(int bgT, int tgT, int colourIndex) {
  // Indexes outside 0..7 are drawn to the nearest end, so a negative one acts as 0 and a large one
  // as 7.
  const int i = qBound(0, colourIndex, 7);
  int red, green, blue;
  if (bgT < tgT) {
    // Lifts the target on a nearly black background, where the two tones would otherwise be hard
    // to tell apart. A background of 10 adds 2 * 6 / 3 = 4, so a target of 40 becomes 44.
    if (bgT <= 15) tgT += (2 * (16 - bgT)) / 3;
    // The base goes a quarter of the distance past the background, away from the target, to
    // strengthen the tint. Background 10 and raised target 44 give 10 - 34 / 4 = 2, so index 1
    // yields #2c0202. Index 0 leaves the three channels at the base.
    const int base = bgT - (tgT - bgT) / 4;
    red = (i == 1 || i == 5 || i == 6 || i == 7) ? tgT : base;
    green = (i == 2 || i == 4 || i == 6 || i == 7) ? tgT : base;
    blue = (i == 3 || i == 4 || i == 5 || i == 7) ? tgT : base;
  } else {
    // On a background at least as light as the target, the chosen channels keep the background
    // tone and the others drop below the target. Background 200 and target 160 give a base of 160
    // - 40 / 4 = 150, so index 1 yields #c89696. Index 0 keeps the background itself, and index 7
    // is the base in the three channels.
    const int base = tgT - (bgT - tgT) / 4;
    red = (i == 0 || i == 1 || i == 5 || i == 6) ? bgT : base;
    green = (i == 0 || i == 2 || i == 4 || i == 6) ? bgT : base;
    blue = (i == 0 || i == 3 || i == 4 || i == 5) ? bgT : base;
  }
  // The base can leave the byte range: background 0 with target 60 raises the target to 70 and
  // gives a base of -17, which becomes 0 here.
  return QColor(qBound(0, red, 255), qBound(0, green, 255), qBound(0, blue, 255)).name();
}

namespace {

// The tones and pieces the background's styles share, worked out once from
// the preferences, and the steps that fill the style table with them, in
// the order later entries read earlier ones.
class BackgroundStyles {
 public:
  // Keeps a reference to the table, so the table must outlive the object. The constructor only
  // works out tones and writes no entry.
  BackgroundStyles(QHash<QString, QString>& table, const KMO_Prefs& prefs, const kmo_fontinfo_t& fonts,
                   int thumbnailBorderMode);

  // The background, the title bars and the scroll bars.
  void baseStyles(const KMO_Prefs& prefs);
  // The filmstrip's colours and the side-by-side windows' titles and buttons.
  void multiWindowStyles();
  // The grid's selection and check-mark colours and its list style.
  void gridListStyles();
  // The XMP feedback box and the grid's title and folder name.
  void gridPanelStyles(const KMO_Prefs& prefs, const kmo_fontinfo_t& fonts);
  // The filmstrip's selection colours, badges and list style.
  void filmstripListStyles();
  // The main window, the grid's container, message, title and buttons.
  void windowStyles(const kmo_fontinfo_t& fonts);

 private:
  QString step(int level, int delta) const { return contrastGrey(level, delta); }
  // A key not yet in the table gives an empty string without any error, so a step that runs too
  // early would write a sheet with a blank colour.
  QString key(const char* name) const { return table.value(QString::fromLatin1(name)); }

  // The caller's table, used both for the results and to hand colours from one step to the next.
  QHash<QString, QString>& table;
  int t = 0;    // the background tone, 0..255
  int v = 0;    // the step of the views' background
  int g20 = 0;  // the title bars' level
  QString bar;
  // Kept as the preference gives it for the text and hover colours, while the selection greys are
  // worked out from a copy capped at 25.
  int c = 0;  // the selected item's contrast
  // The levels reached by the selected item's grey in the grid and in the filmstrip, from which
  // the text colours on a selection are stepped.
  int gS = 0, sS = 0;
  QString gridSel, gridStart, stripSel, stripStart;
  // 0 means that checked files get no colour of their own.
  int sf = 0;  // the checked files' colour
  // The target tones for a checked file, unselected and selected, handed to checkedFilesTint()
  // together with the background tone.
  int chk = 0, chkSel = 0;
  // Pieces of style sheet for a thumbnail cell. At most one of them has text, depending on the
  // border mode.
  QString frame, fill;
  QString activeGrid, activeStrip, borderGrid, borderStrip;
  int sideBarPt = 0;
  int largePt = 0;
};

BackgroundStyles::BackgroundStyles(QHash<QString, QString>& styleTable, const KMO_Prefs& prefs,
                                   const kmo_fontinfo_t& fonts, int thumbnailBorderMode)
    : table(styleTable) {
  // Only an edited settings store holds a tone outside 0..255.
  t = qBound(0, prefClamped(prefs, pref_key::BackgroundTone), 255);
  // For the places that need only the level reached and not the colour name, so that a further
  // step can start from it.
  const auto stepLevel = [](int level, int delta) {
    int out = 0;
    contrastGrey(level, delta, &out);
    return out;
  };
  // Backgrounds of tone 5 or less get a smaller step, so a view on a nearly black background is
  // set off by 1 instead of 4.
  v = t > 5 ? 4 : 1;
  bar = contrastGrey(t, 20, &g20);
  c = prefClamped(prefs, pref_key::FilmstripSelectedItemContrast);
  // The cap limits the steps and the tint factor below. S = 8 gives k = 3, and the largest value,
  // 25, gives k of about 5.1.
  const int S = qMin(c, 25);
  const float k = std::sqrt(float(S + 1));
  int gSt = 0, sSt = 0;
  gridSel = contrastGrey(t, 4 * S, &gS);
  // Fills gSt, which the line below steps on from, so the two must stay in this order; the
  // filmstrip's pair works the same way. For S = 10 the grid's selected grey is 40 from the
  // background, its start grey 20, and the active level a further 80 from the start grey.
  gridStart = contrastGrey(t, 2 * S, &gSt);
  const int gX = stepLevel(gSt, 8 * S);
  stripSel = contrastGrey(t, 3 * S, &sS);
  stripStart = contrastGrey(t, 2 * S, &sSt);
  const int sX = stepLevel(sSt, 8 * S);
  const int b = prefClamped(prefs, pref_key::FilmstripActiveItemBorder);
  sf = prefClamped(prefs, pref_key::SelectedFilesColor);
  // With no colour chosen both targets stay at the background tone, so checkedFilesTint() answers
  // the plain background and a checked cell does not stand out.
  chk = t;
  chkSel = t;
  // An unselected checked cell aims halfway between the background and the selected grey, and a
  // selected one at the selected grey itself. With t = 40 and gS = 90 the targets are 65 and 90.
  if (sf > 0) {
    chk = gS + t > 511 ? 255 : (gS + t) / 2;
    chkSel = gS;
  }
  // Modes 1 and 2 draw a square or rounded frame in the title bars' colour. From 3 up the number
  // is itself the grey step of a filled cell, so mode 10 fills it with the background stepped by
  // 10. Other values leave both pieces empty.
  const int m = thumbnailBorderMode;
  if (m == 1) frame = QStringLiteral("border: 2px solid %1;").arg(bar);
  if (m == 2) frame = QStringLiteral("border: 2px solid %1; border-radius: 5px;").arg(bar);
  fill = m >= 3 ? QStringLiteral("background: %1;").arg(step(t, m)) : QString();
  // At a contrast of 0 the factor k is 1 and the tint would be a plain grey, and at 1 it is still
  // weak, so these two settings use a grey step instead of the red tint.
  activeGrid = S < 2 ? step(gS, 4 * S) : activeTint(gX, gSt, k);
  activeStrip = S < 2 ? step(sSt, 20) : activeTint(sX, sSt, k);
  borderGrid = itemBorder(t, gS, 5 * S, b);
  borderStrip = itemBorder(t, gS, 3 * S, b);
  sideBarPt = fonts.sideBarFontSize;
  largePt = fonts.largePanelFontSize;
}

// Must run first, because the later steps read globalBackground and baseScrollBars back from the
// table.
void BackgroundStyles::baseStyles(const KMO_Prefs& prefs) {
  table.insert("globalBackground", greyName(t));
  setupTitlebars(table, t, titleBarMidTone(t), sideBarPt);
  table.insert("baseScrollBars", scrollBarsStyle(t, scrollBarSize(prefs, pref_key::ScrollBarsWidth),
                                                 scrollBarSize(prefs, pref_key::ScrollBarsHeight)));
}

// Needs the entries of baseStyles() and writes filmstripForeground, which the grid, panel,
// filmstrip and window steps read afterwards.
void BackgroundStyles::multiWindowStyles() {
  table.insert("filmstripBackground", key("globalBackground"));
  table.insert("filmstripForeground", step(t, 60));
  table.insert("filmstripIconColor", step(t, 25));
  table.insert("filmstripIconFontColor", step(t, 40));
  // The text is stepped from g20 and not from the background tone, because the label is painted in
  // the bar colour and g20 is that colour's level.
  table.insert("multiWindowTitleBarStyle",
               QStringLiteral("QLabel{ margin-top: 1em; background: %3; margin: 0px; border: 1px solid %3; "
                              "font-size: %1pt; font-family: Tahoma; color: %2; font-weight: 500; ;}")
                   .arg(sideBarPt)
                   .arg(step(g20, 40))
                   .arg(bar));
  // The file type takes a step of 30 against the title's 40, which makes it a little less
  // prominent on the same bar.
  table.insert("multiWindowTitleBarFileTypeStyle",
               QStringLiteral("QLabel{ margin-top: 1em; background: %3; margin: 0px; border: 1px solid %3;"
                              "padding-left: 0.2em; padding-right: 0.2em; font-size: %1pt; font-family: Tahoma; "
                              "color: %2; font-weight: 500; ;}")
                   .arg(sideBarPt)
                   .arg(step(g20, 30))
                   .arg(bar));
  // Uses the same step v as the views in mainWindowStyle, so the primary and secondary image views
  // have matching backgrounds.
  table.insert("secondaryViewStyle", QStringLiteral("QGraphicsView { margin: 0 0 0 0; background: %1;} %2")
                                         .arg(step(t, v))
                                         .arg(key("baseScrollBars")));
  // The font size is marker %6 and so comes last in the chain, though it stands first in the
  // sheet.
  table.insert("multiWindowWhiteButtonStyle",
               QStringLiteral("QPushButton {font-size: %6pt; color: %1; font-family: Tahoma; font-weight: 200; "
                              "font-style: bold; margin: 2px; border: 2px solid %2; border-radius: 4px; "
                              "background-color: %2; } QPushButton:checked {color: %3; background-color: %4; } "
                              "QPushButton:disabled {color: #404040; border: 2px solid %5; background-color: %5;}")
                   .arg(step(g20, 60))
                   .arg(step(g20, 10))
                   .arg(step(g20, 80))
                   .arg(step(g20, 10))
                   .arg(step(g20, 5))
                   .arg(sideBarPt));
  // The disabled text is derived from the bar's level here instead of being a fixed grey, which
  // adds a marker and moves the font size to %7.
  table.insert("multiWindowWhiteBlackButtonStyle",
               QStringLiteral("QPushButton {font-size: %7pt; color: %1; font-family: Tahoma; font-style: bold; "
                              "margin: 2px; border: 2px solid %2; border-radius: 4px; background-color: %2; } "
                              "QPushButton:checked {color: %3; background-color: %4; } QPushButton:disabled "
                              "{color: %5; border: 2px solid %6; background-color: %6;}")
                   .arg(step(g20, 45))
                   .arg(step(g20, 10))
                   .arg(step(g20, 55))
                   .arg(step(g20, 12))
                   .arg(step(g20, 35))
                   .arg(step(g20, 5))
                   .arg(sideBarPt));
  table.insert("multiWindowWhiteIconStyle",
               QStringLiteral("QPushButton {font-size: %7pt; color: %1; font-family: Tahoma; font-style: bold; "
                              "margin: %6px; border: 2px solid %2; border-radius: 4px; background-color: %2; } "
                              "QPushButton:checked {color: %3; background-color: %4; } QPushButton:disabled "
                              "{color: #404040; border: 2px solid %5; background-color: %5;}")
                   .arg(QStringLiteral("black"))
                   .arg(step(g20, 10))
                   .arg(QStringLiteral("white"))
                   .arg(step(g20, 12))
                   .arg(step(g20, 5))
                   .arg(2)
                   .arg(sideBarPt));
  table.insert("multiWindowWhiteIconStyleSameBG",
               QStringLiteral("QPushButton {font-size: 3pt; margin: %2px; border: 2px solid %1; border-radius: "
                              "4px; background-color: %1; } ")
                   .arg(step(g20, 0))
                   .arg(2));
}

// Writes the four filmChecked colours that the filmstrip's sheet also uses, so it must run before
// filmstripListStyles(). Colours go into the table before the list sheet is built, since the sheet
// reads them back by key.
void BackgroundStyles::gridListStyles() {
  table.insert("gridSelectedBackground", gridSel);
  table.insert("gridSelectionStartedBackground", gridStart);
  // Starts from the selected grey and not from the background, with a distance that grows with the
  // contrast but never falls under 50 for a contrast of 0 or more. A contrast of 10 gives 130.
  table.insert("filmgridSelectedForeground", step(gS, 8 * c + 50));
  table.insert("filmstripHoverBackground", step(t, c));
  table.insert("filmCheckedBackground", checkedFilesTint(t, chk, sf));
  // Measured from the checked target tone, so the text keeps its distance when the cell's tone
  // moves away from the background.
  table.insert("filmCheckedForeground", step(chk, 60));
  table.insert("filmCheckedSelectedBackground", checkedFilesTint(t, chkSel, sf));
  table.insert("filmCheckedSelectedForeground", step(chkSel, 60));
  // The values follow the marker numbers. The selection-start colour is passed twice, once for
  // checked and once for active items, and the padding is 8 px against the filmstrip's 3.
  table.insert("filmgridStyle", listViewTemplate(false)
                                    .arg(key("baseScrollBars"))
                                    .arg(key("globalBackground"))
                                    .arg(key("filmstripForeground"))
                                    .arg(frame)
                                    .arg(8)
                                    .arg(key("filmstripHoverBackground"))
                                    .arg(key("gridSelectionStartedBackground"))
                                    .arg(key("gridSelectionStartedBackground"))
                                    .arg(activeGrid)
                                    .arg(key("filmgridSelectedForeground"))
                                    .arg(key("gridSelectedBackground"))
                                    .arg(borderGrid)
                                    .arg(key("filmCheckedBackground"))
                                    .arg(key("filmCheckedForeground"))
                                    .arg(key("filmCheckedSelectedBackground"))
                                    .arg(key("filmCheckedSelectedForeground"))
                                    .arg(fill));
}

void BackgroundStyles::gridPanelStyles(const KMO_Prefs& prefs, const kmo_fontinfo_t& fonts) {
  // The second value serves both as the font size in points and as the corner radius in pixels, so
  // a larger panel font also rounds the box more.
  table.insert("XMPFeedbackStyle",
               QStringLiteral("QDialog { background: %1; font-size: %2pt; color: %3; font-weight: 10; padding "
                              "0.5em; border-radius: %2px; border: 3px solid %3;}QLabel  { background: %1; "
                              "font-size: %2pt; color: %3; font-weight: 10; padding 0.5em;}QWidget  { background: "
                              "%1; font-size: %2pt; color: %3; font-weight: 10; padding 0.5em;}")
                   .arg(key("globalBackground"))
                   .arg(largePt)
                   .arg(key("filmstripForeground")));
  table.insert("gridTitileWidgetStyle", QStringLiteral("QWidget{ background: %1; border-bottom: 1px solid %2}")
                                            .arg(key("globalBackground"))
                                            .arg(bar));
  // A grid font of 0 or less means that none is set, and the general panel size is used instead.
  const int gridFont = prefs.gridviewFont();
  table.insert("gridFolderStyle",
               QStringLiteral("QLabel { background: %1; color: %2; font-size: %3pt; font-weight: 10; "
                              "margin-right: 1em;  padding: 0.3em;}")
                   .arg(key("globalBackground"))
                   .arg(key("filmstripForeground"))
                   .arg(gridFont > 0 ? gridFont : fonts.panelFontSize));
}

// Runs after gridListStyles(), whose checked-file colours it takes over unchanged. A file marked
// in the grid thus looks the same in the filmstrip.
void BackgroundStyles::filmstripListStyles() {
  table.insert("filmstripSelectedBackground", stripSel);
  table.insert("stripSelectionStartedBackground", stripStart);
  // Grows half as fast as the grid's text contrast: a contrast of 10 gives a step of 90 here and
  // 130 there.
  table.insert("filmstripSelectedForeground", step(sS, 4 * c + 50));
  // Writes the same value as gridListStyles(), so a change to the hover colour has to be made in
  // both places. Otherwise the grid's sheet, built earlier, would keep the other colour.
  table.insert("filmstripHoverBackground", step(t, c));
  table.insert("filmstripBadge", step(t, 5));
  table.insert("filmsStripBadgeSel", step(sS, 5));
  table.insert("filmstripStyle", listViewTemplate(true)
                                     .arg(key("baseScrollBars"))
                                     .arg(key("globalBackground"))
                                     .arg(key("filmstripForeground"))
                                     .arg(frame)
                                     .arg(3)
                                     .arg(key("filmstripHoverBackground"))
                                     .arg(key("stripSelectionStartedBackground"))
                                     .arg(key("stripSelectionStartedBackground"))
                                     .arg(activeStrip)
                                     .arg(key("filmstripSelectedForeground"))
                                     .arg(key("filmstripSelectedBackground"))
                                     .arg(borderStrip)
                                     .arg(key("filmCheckedBackground"))
                                     .arg(key("filmCheckedForeground"))
                                     .arg(key("filmCheckedSelectedBackground"))
                                     .arg(key("filmCheckedSelectedForeground"))
                                     .arg(fill));
  table.insert("filmstripMessageStyle",
               QStringLiteral("QLabel { background: %1; color: %2; font-size: %3pt; font-weight: 50; margin: "
                              "0.3em; padding: 0.3em;}")
                   .arg(key("globalBackground"))
                   .arg(key("filmstripForeground"))
                   .arg(largePt));
  table.insert("filmstripContainerStyle", QStringLiteral("QWidget { background: %1; }").arg(key("globalBackground")));
}

void BackgroundStyles::windowStyles(const kmo_fontinfo_t& fonts) {
  table.insert("mainWindowStyle",
               QStringLiteral("QMainWindow {background: %1; } QMainWindow::separator {width: 3px; height: 3px; "
                              "border: 1px solid %4; background: %2;} QGraphicsView { border: 0px solid %2; "
                              "margin: -1px 0 0 0; background: %2;} %3")
                   .arg(step(t, v))
                   .arg(step(t, v))
                   .arg(QString())
                   .arg(step(t, 15)));
  // The id selector limits the rule to the widget named gridContainer. A bare QWidget rule would
  // also restyle the widgets inside it.
  table.insert("gridContainerStyle",
               QStringLiteral("QWidget#gridContainer {background: %1; color: %1;  margin: 0px; } ")
                   .arg(key("globalBackground")));
  table.insert("gridMessageStyle",
               QStringLiteral("QLabel { background: %1; color: %2; font-size: %3pt; font-weight: 10; margin: "
                              "10px; }")
                   .arg(key("globalBackground"))
                   .arg(key("filmstripForeground"))
                   .arg(largePt));
  table.insert("gridTitleStyle",
               QStringLiteral("QWidget { background: %1; padding: 0px; margin: 0px; border: 1px solid %1; }")
                   .arg(key("globalBackground")));
  // Minimum and maximum height are both the side bar's line height, which fixes the content height
  // of the buttons and lets it follow the font.
  table.insert("gridButtonStyle",
               QStringLiteral("QPushButton{ margin: 0px 0px 0px 0px; padding: 5px; max-height: %3px;  "
                              "min-height: %3px; background-color: %1 ; border: red; border-radius: 3px;} "
                              "QPushButton::hover { background-color: %2;} QPushButton::menu-indicator { image: "
                              "url(:/icons/transp-6x6.png);}")
                   .arg(step(t, 5))
                   .arg(step(t, 20))
                   .arg(fonts.sideBarLineHeight));
}

}  // namespace

// The order of the calls is part of the result, because colours pass between the steps through the
// table. Entries already present are replaced, so the function can run again on the same table
// after a change of tone, contrast or font.
void setupBackground(QHash<QString, QString>& table, const KMO_Prefs& prefs, const kmo_fontinfo_t& fonts,
                     int thumbnailBorderMode) {
  BackgroundStyles styles(table, prefs, fonts, thumbnailBorderMode);
  styles.baseStyles(prefs);
  styles.multiWindowStyles();
  styles.gridListStyles();
  styles.gridPanelStyles(prefs, fonts);
  styles.filmstripListStyles();
  styles.windowStyles(fonts);
}
