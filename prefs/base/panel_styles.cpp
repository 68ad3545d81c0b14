// The styles of the information panels (XMP, histogram, EXIF, statistics),
// the folder panels and the program-found dialog, from the interface grey.
#include "app/base/kmo_fontinfo.h"
#include "prefs/base/info_theme.h"
#include "prefs/base/style_factory.h"

namespace {

// Shorthand for the many calls below. The optional out receives a level that can serve as the
// starting point of a further grey, as the statistics grid does.
QString c(int level, int delta, int* out = nullptr) { return contrastGrey(level, delta, out); }

// Derives each grey from the one interface tone by a contrast step, so the panel follows the
// interface colour without a palette of its own. Some entries are whole style sheets and others
// bare colour strings; a reader of the table must know which kind a key holds.
void writeXmpStyles(QHash<QString, QString>& table, const info_theme_t& th, const kmo_fontinfo_t& fonts) {
  const int tone = th.tone;
  // The split between dark and light lies between 3 and 4, and is repeated in the EXIF, branch and
  // folder code below. Move it in all of them together, or panels will disagree about the same
  // theme.
  const bool dark = th.ci < 4;
  const QString textBg = c(tone, 6);
  // Light interfaces get a larger contrast step for text than dark ones, 90 against 60, and the
  // pale variant keeps the same relation with 50 against 35.
  const QString text = c(tone, dark ? 60 : 90);
  const QString textPale = c(tone, dark ? 35 : 50);
  const QString font = c(tone, 35);
  const QString border = c(tone, 30);
  const QString activeBorder = c(tone, 50);
  const QString bright = c(tone, 60);
  const QString disabledFont = c(tone, 10);
  const QString disabledBorder = c(tone, 20);

  table.insert("XMPDockWidget", QStringLiteral("QWidget {background: %1; border: 0px solid %1; margin: 0;}").arg(th.base));
  // Each arg call fills the lowest-numbered marker still left, in all its places. The order of the
  // calls must therefore match the numbers: background first, then font size.
  table.insert("XMPDockText",
               QStringLiteral("QLabel { background: %1;  margin: 0px; padding: 2px; border: 1px solid %1; "
                              "border-radius: 4px; font-size: %2pt;}")
                   .arg(textBg)
                   .arg(fonts.sideBarFontSize));
  // Stored as a plain colour beside the sheet above, which sets no text colour itself, so the
  // normal or the pale one can be chosen separately.
  table.insert("XMPDockTextColor", text);
  table.insert("XMPDockTextColorPale", textPale);
  // The rule order matters. Qt lets the later of two equally specific rules win, so the disabled
  // rules stand last to override the bmode ones; moved up, a disabled button with bmode 2 would
  // keep its bright text. The bmode selectors test a dynamic property, and a widget whose property
  // changes has to be polished again before the new look appears.
  table.insert(
      "st_xmpRatingButtonStyle",
      QStringLiteral(
          "QPushButton {font-size: %1pt; color: %2; border:  1px solid %3;  border-radius: 2px; } "
          "QPushButton:checked[bmode=\"1\"] { border: 1px solid %3;  border-radius: 4px; color: %4;} "
          "QPushButton[bmode=\"1\"] { border: 1px solid %3;  border-radius: 4px; color: %4;} "
          "QPushButton:checked[bmode=\"2\"] { color: %7; border: 1px solid %3; font-weight: 500; border-radius: "
          "4px;} QPushButton[bmode=\"2\"] { color: %7; border: 1px solid %3; font-weight: 500;   border-radius: "
          "4px;} QPushButton:checked { border: 2px solid %4;  border-radius: 4px; color: %4;} "
          "QPushButton:disabled {color: %5; border: 1px solid %6;}QPushButton:checked:disabled {color: %5; "
          "border: 2px solid %4;}")
          .arg(fonts.largePanelFontSize)
          .arg(font)
          .arg(border)
          .arg(activeBorder)
          .arg(disabledFont)
          .arg(disabledBorder)
          .arg(bright));
  // Stored with its markers %1 to %10 still open, unlike the rating style, so it cannot be applied
  // as it stands: whoever takes it from the table must supply ten values in number order. The two
  // bmode variants differ in their enabled border, %1 for the first and %5 for the second.
  table.insert(
      "st_xmpLabelButtonStyle",
      QStringLiteral(
          "QPushButton {background-color: %1; border:  1px solid %2; border-radius: 2px; color: %3; font-size: "
          "%4pt;} QPushButton[bmode=\"1\"] {background-color: %10; border:  4px solid %1; border-radius: 4px; "
          "color: %3; font-size: %4pt;} QPushButton:checked[bmode=\"1\"] {background-color: %10; border:  4px "
          "solid %1; border-radius: 4px; color: %3; font-size: %4pt;} QPushButton:disabled[bmode=\"1\"] "
          "{background-color: %7; border:  2px solid %8; border-radius: 4px; color: %3; font-size: %4pt;} "
          "QPushButton:disabled:checked[bmode=\"1\"] {background-color: %7; border:  2px solid %8; "
          "border-radius: 4px; color: %3; font-size: %4pt;} QPushButton[bmode=\"2\"] {background-color: %10; "
          "border:  4px solid %5; border-radius: 4px; color: %3; font-size: %4pt;} "
          "QPushButton:checked[bmode=\"2\"] {background-color: %10; border:  4px solid %5; border-radius: 4px; "
          "color: %3; font-size: %4pt;} QPushButton:disabled[bmode=\"2\"] {background-color: %7; border:  2px "
          "solid %8; border-radius: 4px; color: %3; font-size: %4pt;} "
          "QPushButton:disabled:checked[bmode=\"2\"] {background-color: %7; border:  2px solid %8; "
          "border-radius: 4px; color: %3; font-size: %4pt;} QPushButton:checked { background-color: %5; "
          "border:  2px solid %6; border-radius: 4px; } QPushButton:disabled { background-color: %7; border: 1px "
          "solid %8; color: %8;}QPushButton:checked:disabled { background-color: %9; border: 2px solid %6; }// "
          "%10"));
  // The neutral colours of the label buttons, as bare strings. The normal and disabled backgrounds
  // are both the base colour, so a disabled grey label is told apart by its font colour.
  table.insert("xmpLabelGray", th.base);
  table.insert("xmpLabelBorder", border);
  table.insert("xmpLabelCheckedBorder", activeBorder);
  table.insert("xmpLabelFont", font);
  table.insert("xmpLabelDisabled", th.base);
  table.insert("xmpLabelDisabledFont", disabledFont);
}

// The program-found dialog follows the system appearance, not the
// interface colour, and always uses 13 points.
void writeProgramFoundStyles(QHash<QString, QString>& table) {
  // The size is the sole marker, so a single arg call sets it in every rule. Text colours are left
  // to the widget's palette here, whereas the dark sheet states white text.
  table.insert(
      "stf_programFoundDialogLight",
      QStringLiteral(
          "QDialog { background-color: #f0f0f0;} QLabel { font-size: %1pt;}QComboBox { font-size: "
          "%1pt;}QHeaderView {background-color: #ffffff; font-size: %1pt; font-family: "
          "Tahoma;}QHeaderView::section {background-color: #e0e0e0; font-size: %1pt; font-family: "
          "Tahoma;}QTableView {background-color: #e0e0e0; font-size: %1pt; font-family: Tahoma; gridline-color: "
          "#404040; margin-left: 3px;}QTableView::item{padding: 0.1em 0.1em 0.1em 0.1em; background-color: "
          "#f0f0f0; }QTableView::item:alternate{background-color: #ffffff;}")
          .arg(13));
  // Needs the same single filler as the light sheet. A rule added to one sheet usually needs its
  // counterpart in the other, since nothing is shared between them.
  table.insert(
      "stf_programFoundDialogDark",
      QStringLiteral(
          "QDialog {color: white; background-color: #404040;} QLabel { background-color: #404040; font-size: "
          "%1pt;}QComboBox { font-size: %1pt;}QHeaderView { color: white; background-color: #404040; font-size: "
          "%1pt; font-family: Tahoma;}QHeaderView::section {color: white; background-color: #404040; font-size: "
          "%1pt; font-family: Tahoma;}QTableView {color: white; background-color: #808080; font-size: %1pt; "
          "font-family: Tahoma; gridline-color: #c0c0c0; margin-left: 3px;}QTableView::item{color: white; "
          "padding: 0.1em 0.1em 0.1em 0.1em; background-color: #202020; }QTableView::item:alternate{color: white; "
          "background-color: #404040;}")
          .arg(13));
}

// Builds each table in a normal and a dim version that share geometry and backgrounds and differ
// in their text colours. The cells use the interface base, and alternate rows a grey five steps
// away.
void writeExifAndStatsStyles(QHash<QString, QString>& table, const info_theme_t& th, const kmo_fontinfo_t& fonts) {
  const int tone = th.tone;
  const bool dark = th.ci < 4;
  const QString exifText = c(tone, dark ? 60 : 90);
  const QString exifTextDim = c(tone, dark ? 30 : 40);
  // The one negative step in these styles, so the hovered row moves the opposite way from the
  // alternate rows.
  const QString exifHover = c(tone, -10);
  const QString rowAlt = c(tone, 5);
  int gridLevel = 0;
  // The grid grey also reports its own level, which the two header colours are measured from,
  // because header text is drawn on the grid colour and not on the base. This call must come
  // before them, or they would start from 0.
  const QString statsGrid = c(tone, 10, &gridLevel);
  // A grid level below 119 takes steps of 50 and 20, anything from 119 up takes 60 and 30. A level
  // of 60 thus gives 50 for the normal header and 20 for the dim one.
  const QString statsHeader = c(gridLevel, gridLevel < 119 ? 50 : 60);
  const QString statsHeaderDim = c(gridLevel, gridLevel < 119 ? 20 : 30);
  const int p = fonts.sideBarFontSize;

  // The base colour is passed twice because %2 and %3 are separate markers; dropping one call
  // would shift all later values by one. The selected rules repeat the normal colours, so a
  // selection leaves no trace, while hovering indents the text through a wider left padding.
  // Marker %6 stands outside any braces, so the scroll text must be complete rules, and it must
  // hold no markers, as the next arg call would fill them.
  table.insert(
      "exifTableView",
      QStringLiteral(
          "QTableView {background-color: %2; font-size: %1pt; font-family: Tahoma; gridline-color: %2; "
          "margin-left: 3px;}QTableView::item{padding: 0.1em 0.1em 0.1em 0.1em; background-color: %3; color: %4;  "
          "border: 1px solid %3;}QTableView::item:hover{padding: 0.1em 0.1em 0.1em 1.0em; background-color: %7; "
          "color: %4;  border: 1px solid %3;}QTableView::item:selected{ padding: 0.1em 0.1em 0.1em 0.1em; "
          "background-color: %3; color: %4;  border: 1px solid %3;}QTableView::item:alternate{background-color: "
          "%5; border: 1px solid %5;}QTableView::item:selected:alternate{ background-color: %5; border: 1px solid "
          "%5;}QHeaderView {background-color: %2; font-size: %1pt; font-family: Tahoma;}QHeaderView::section "
          "{background-color: %2; font-size: %1pt; font-family: Tahoma;}%6 ")
          .arg(p)
          .arg(th.base)
          .arg(th.base)
          .arg(exifText)
          .arg(rowAlt)
          .arg(th.scroll)
          .arg(exifHover));
  // Has no hover or selected rules, so it takes six values and not seven. Otherwise it follows the
  // normal sheet with a fainter text colour, and a change of geometry belongs in both.
  table.insert(
      "exifTableViewDim",
      QStringLiteral(
          "QTableView {background-color: %2; font-size: %1pt; font-family: Tahoma; gridline-color: %2;  "
          "margin-left: 3px;}QTableView::item{padding: 0.1em 0.1em 0.1em 0.1em; background-color: %3; color: %4;  "
          "border: 1px solid %3;}QTableView::item:alternate{background-color: %5; border: 1px solid "
          "%5;}QHeaderView {background-color: %2; font-size: %1pt; font-family: Tahoma;}QHeaderView::section "
          "{background-color: %2; font-size: %1pt; font-family: Tahoma;}%6 ")
          .arg(p)
          .arg(th.base)
          .arg(th.base)
          .arg(exifTextDim)
          .arg(rowAlt)
          .arg(th.scroll));
  table.insert("exifContainerBackground", QStringLiteral("QWidget {background: %1;}").arg(th.base));

  // The two sizes are one point apart for any p: 8 gives 7 and 8, 9 gives 9 and 10, 12 gives 12
  // and 13. Small side-bar fonts make room by shrinking the cells, larger ones by enlarging the
  // row headers.
  const int small = p < 9 ? p - 1 : p;
  const int large = p > 8 ? p + 1 : p;
  // The small size goes to the cells and column headers, the large one to the row headers through
  // %5. Column headers take their colour from %4, the only value in which the normal and dim
  // tables differ.
  const QString statsTemplate = QStringLiteral(
      "QTableView {background-color: %2; font-size: %1pt; font-family: Tahoma; gridline-color: %3;} "
      "QTableView::item {padding: 0px; background-color: %2; border: 0px solid %2;} QTableView::item:alternate "
      "{background-color: %6;} QTableView QTableCornerButton::section {background-color: %3; } QHeaderView "
      "{background-color: %3; font-size: %1pt; font-family: Tahoma; gridline-color: %2;} QHeaderView::section "
      "{background-color: %3;  font-family: Tahoma; border: 1px solid %3;} QHeaderView::section:vertical "
      "{font-weight: 50; font-size: %5pt; padding-left: 3px; padding-right: 5px;} "
      "QHeaderView::section:horizontal { color: %4; font-size: %1pt;} ");
  // The same header colour that goes into the sheet, offered as a bare string for code that
  // colours header text itself; it has to stay equal to the filler of %4 below.
  table.insert("statsTableHeaderColor", statsHeader);
  table.insert("statsTableBWColor", exifText);
  table.insert("statsTable",
               statsTemplate.arg(small).arg(th.base).arg(statsGrid).arg(statsHeader).arg(large).arg(rowAlt));
  table.insert("statsTableDim",
               statsTemplate.arg(small).arg(th.base).arg(statsGrid).arg(statsHeaderDim).arg(large).arg(rowAlt));
}

// The tree-branch images of dark interfaces: grey ones on the darkest,
// white ones on the other dark greys; light interfaces keep the default.
QString branchRules(int ci, const QString& base) {
  // An empty result lets the marker in the folder templates vanish without leaving a broken rule
  // behind.
  if (ci > 3) return QString();
  // The shade becomes part of the icon's file name, so ci 0 loads tr-close-gray.png and ci 2 loads
  // tr-close-white.png. A new shade needs both the open and the closed image in the resources.
  const QString shade = ci == 0 ? QStringLiteral("gray") : QStringLiteral("white");
  return QStringLiteral(
             "QTreeView::branch:has-children:!has-siblings:closed, "
             "QTreeView::branch:closed:has-children:has-siblings{border-image: none;\timage: "
             "url(:/icons/tr-close-%2.png);} QTreeView::branch:open:has-children:!has-siblings,\t"
             "QTreeView::branch:open:has-children:has-siblings{border-image: none;\timage: "
             "url(:/icons/tr-open-%2.png);\t}QTreeView::branch { background: %1;} QTreeView::branch:selected { "
             "outline: none;} ")
      .arg(base, shade);
}

void writeFolderStyles(QHash<QString, QString>& table, const info_theme_t& th, const kmo_fontinfo_t& fonts) {
  const int tone = th.tone;
  // The inverse of the dark flag used in the other writers, with the same limit, so the light
  // value comes first in the choices below.
  const bool light = th.ci >= 4;
  const QString folderText = c(tone, light ? 80 : 60);
  const QString folderStrong = c(tone, light ? 100 : 80);
  const QString folderDisabled = c(tone, light ? 40 : 35);
  const QString folderHover = c(tone, 4);
  const QString folderSelected = c(tone, 15);
  const QString folderFrame = c(tone, 20);
  const QString branches = branchRules(th.ci, th.base);
  const int p = fonts.sideBarFontSize;
  // The nine common fillers of the tree and list templates.
  const auto fill = [&](const QString& tmpl) {
    // The order of these calls is the meaning of %1 to %9. Every template passed in must use all
    // nine: if one were missing, its value would land in the next marker and shift the rest. The
    // branch and scroll texts go in last and must hold no open markers, since later arg calls
    // search the inserted text too.
    return tmpl.arg(th.base)
        .arg(folderText)
        .arg(p)
        .arg(folderDisabled)
        .arg(folderStrong)
        .arg(folderHover)
        .arg(folderSelected)
        .arg(branches)
        .arg(th.scroll);
  };

  table.insert("folderViewBackground",
               QStringLiteral("QWidget {background: %1; border: 1px solid %2; border-radius: 3px;}")
                   .arg(th.base, folderFrame));
  // Equal minimum and maximum heights pin the button to the side bar's line height, whatever its
  // content asks for.
  table.insert("folderFilterButton",
               QStringLiteral("QPushButton{ margin: 0px 0px 0px 0px; padding: 3px; max-height: %3px;  min-height: "
                              "%3px; background-color: %1 ; border: 1px solid %1; border-radius: 3px;} "
                              "QPushButton::hover { background-color: %2;} ")
                   .arg(th.base)
                   .arg(folderFrame)
                   .arg(fonts.sideBarLineHeight));
  table.insert("folderFilterMessage",
               QStringLiteral("QLabel { background: %1; color: %2;  font-size: %3pt; border: 1px solid %1; "
                              "border-radius: 3px;}")
                   .arg(th.base)
                   .arg(folderText)
                   .arg(p));
  // Markers %10 and %11 are filled after the nine common ones, which works because arg takes the
  // lowest number first and reads two digits as one marker. They colour the inline name editor in
  // reverse of the interface: black with white text on light themes, white with black text on dark
  // ones.
  table.insert("folderViewStyleBasic",
               fill(QStringLiteral("QTreeView {background: %1; color: %2; font-size: %3pt; outline: none; border: "
                                   "1px solid %1;} QTreeView::item {margin 1px;} QTreeView::item:disabled {color: "
                                   "%4; background: %1;} QTreeView::item:hover {color: %5; background: %6;} "
                                   "QTreeView::item:selected {color: %5; background: %7; border: none;  outline: "
                                   "none;} QTreeView::item:selected:active {background: %7; }  QLineEdit { "
                                   "background: %10; color: %11;}%8 %9 "))
                   .arg(light ? QStringLiteral("black") : QStringLiteral("white"))
                   .arg(light ? QStringLiteral("white") : QStringLiteral("black")));
  // The look while something is dragged over the tree: the hovered folder gains a thick red
  // rounded border to show the drop target. There is no line-edit rule, so the nine common values
  // are enough.
  table.insert("folderViewStyleDrag",
               fill(QStringLiteral("QTreeView {background: %1; color: %2; font-size: %3pt; outline: none; border: "
                                   "1px solid %1;} QTreeView::item {margin 1px;} QTreeView::item:disabled {color: "
                                   "%4; background: %1;} QTreeView::item:hover {color: %5; background: %6; border: "
                                   "2px solid #B00000; border-radius: 10px;} QTreeView::item:selected {color: %5; "
                                   "background: %7; border: none;  outline: none;} QTreeView::item:selected:active "
                                   "{background: %7; } %8 %9 ")));
  // The branch rules are filled in here as well, because the shared filler needs a place for %8;
  // their QTreeView selectors do not match a list view.
  table.insert("favoriteFolderListStyleBasic",
               fill(QStringLiteral("QListView {background: %1; color: %2; font-size: %3pt; outline: none; "
                                   "margin-left: 3px;} QListView::item {margin 1px; border: 1px solid %1;} "
                                   "QListView::item:disabled {color: %4; background: %1;} QListView::item:hover "
                                   "{color: %5; background: %6;} QListView::item:selected {color: %5; background: "
                                   "%7; border: none;  outline: none;} QListView::item:selected:active "
                                   "{background: %7; } %8 %9 ")));
  // Mirrors the drag style of the folder tree, with its own shade of red for the drop target; the
  // remaining rules equal the basic list style and should change along with it.
  table.insert("favoriteFolderListStyleDrag",
               fill(QStringLiteral("QListView {background: %1; color: %2; font-size: %3pt; outline: none; "
                                   "margin-left: 3px;} QListView::item {margin 1px; border: 1px solid %1;} "
                                   "QListView::item:disabled {color: %4; background: %1;} QListView::item:hover "
                                   "{color: %5; background: %6; border: 2px solid #a00000; border-radius: 10px; } "
                                   "QListView::item:selected {color: %5; background: %7; border: none;  outline: "
                                   "none;} QListView::item:selected:active {background: %7; } %8 %9 ")));
  // In the text %2 comes before %1, but the numbers decide: the first value, 25 steps away, is the
  // fill and the second, 15 steps away, the border.
  table.insert("folderSplitter", QStringLiteral("QSplitter::handle {height: 3px; border: 1px solid %2; background: "
                                                "%1;} ")
                                     .arg(c(tone, 25), c(tone, 15)));
}

}  // namespace

// Fills the caller's table in place. Inserting replaces an existing key, so running it again with
// another theme or font size updates each entry. The writers use separate keys and read nothing
// back from the table, so their order is free. Widgets already styled keep their old sheet until
// the new text is set on them.
void setupInformationPanels(QHash<QString, QString>& table, const info_theme_t& theme, const kmo_fontinfo_t& fonts) {
  writeXmpStyles(table, theme, fonts);
  table.insert("HistDockWidget", QStringLiteral("QWidget {background: %1; border: 0px solid %1;}").arg(theme.base));
  writeProgramFoundStyles(table);
  writeExifAndStatsStyles(table, theme, fonts);
  writeFolderStyles(table, theme, fonts);
}
