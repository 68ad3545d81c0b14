// The colours and style sheets of the bottom bar, by the background tone
// and the bottom-bar font size.
#include "app/base/kmo_fontinfo.h"
#include "prefs/base/style_factory.h"
#include "prefs/base/theme_values.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

// The bar's own colours for dark backgrounds (up to 136) and light ones.
struct bar_colours_t {
  // Stored as statusbar_color. Icon buttons use it for their background and border too, so they
  // merge with the bar.
  const char* bar;
  const char* active;
  const char* checked;
  const char* disabled;
};
// The buttons are darker than the bar here, and a checked one is darker still. The light set turns
// this round, with active and checked buttons lighter than the bar.
constexpr bar_colours_t kDarkBar{"#909090", "#808080", "#787878", "#8B8B8B"};
constexpr bar_colours_t kLightBar{"#808080", "#888888", "#909090", "#787878"};

// A button template with its markers: text, background, checked text,
// checked background, disabled background, margin, font size and (for the
// third template) the right margin.
struct derived_button_t {
  // The entry to write, while `base` names the template to read. The template must already be in
  // the table when the row is worked through.
  const char* key;
  const char* base;
  const char* text;
  const char* background;  // a key of the table
  // A literal colour name put into the sheet as it stands, unlike the three backgrounds, which are
  // looked up in the table.
  const char* checkedText;
  const char* checkedBackground;
  const char* disabledBackground;
  int margin;
  // Only the smallButtonStyle2 template has a marker for it, so the value must be 0 or more
  // exactly in the rows built on that template.
  int rightMargin;  // -1: the template has none
};
// The rows share three templates and differ in colours and margins. The two icon rows name
// statusbar_color for normal, checked and disabled alike, so only the text colour shows their
// state.
constexpr derived_button_t kButtons[] = {
    {"bwButtonStyle", "smallButtonStyle", "black", "active_button_bg", "white", "checked_button_bg",
     "disabled_button_bg", 2, -1},
    {"bwButtonStyle2", "smallButtonStyle2", "black", "active_button_bg", "white", "checked_button_bg",
     "disabled_button_bg", 20, 18},
    {"bwButtonStyleBold", "smallButtonStyleBold", "black", "active_button_bg", "red", "checked_button_bg",
     "disabled_button_bg", 2, -1},
    {"iconButtonStyle", "smallButtonStyle", "black", "statusbar_color", "white", "statusbar_color",
     "statusbar_color", 2, -1},
    {"iconButtonStyle2", "smallButtonStyle2", "black", "statusbar_color", "white", "statusbar_color",
     "statusbar_color", 2, 6},
    {"whiteFontButtonStyle", "smallButtonStyle", "white", "active_button_bg", "white", "checked_button_bg",
     "disabled_button_bg", 2, -1},
};

}  // namespace

// Works in three stages: the bar's colours go into the table, then the button templates, then the
// sheets made from both. A later stage reads the earlier ones by key, so moving a sheet up would
// fill it with empty strings.
void fillStatusBarStyles(QHash<QString, QString>& table, const KMO_Prefs& prefs, const kmo_fontinfo_t& fonts,
                         int tone) {
  // The limit is sharp: a tone of 136 still takes the dark set and 137 takes the light one.
  const bar_colours_t& colours = tone >= 137 ? kLightBar : kDarkBar;
  table.insert("statusbar_color", colours.bar);
  table.insert("active_button_bg", colours.active);
  table.insert("checked_button_bg", colours.checked);
  table.insert("disabled_button_bg", colours.disabled);
  const int pt = fonts.bottomBarFontSize;
  // Holds the table by reference, so it sees entries inserted after this line, such as the
  // templates read in the button loop.
  const auto key = [&table](const char* name) { return table.value(QString::fromLatin1(name)); };

  // The scroll-bar sheet goes in last. Text inserted by arg() is searched again by the next arg(),
  // so a long sheet put in earlier could have its own percent signs taken for markers.
  table.insert(
      "st_comboStyle",
      QStringLiteral(" QComboBox {font-size: %3pt; font-family: Tahoma; color: white; border: 2px solid "
                     "#8f8f91; border-radius: 6px; border: 2px solid %1 ; background-color: %1;}  "
                     "QComboBox:disabled { color: black; border: 2px solid %2; background-color: %2;} "
                     "QComboBox QAbstractItemView { background-color: %1;} QComboBox QAbstractItemView::item "
                     "{ color: #404040;} QComboBox QAbstractItemView::item:enabled {color: #ffffff; "
                     "background-color: %1;} %4 ")
          .arg(key("active_button_bg"))
          .arg(key("disabled_button_bg"))
          .arg(pt)
          .arg(scrollBarsStyle(tone, scrollBarSize(prefs, pref_key::ScrollBarsWidth),
                               scrollBarSize(prefs, pref_key::ScrollBarsHeight))));

  // The common end of the three button templates. It begins inside the first rule, which the text
  // in front of it opens, and has no marker for the text colour or the margin. Both halves are
  // joined before a value is filled in, because the numbering runs across them.
  const QString states = QStringLiteral(
      "border: 2px solid %2;\tborder-radius: 4px; background-color: %2; } QPushButton:checked {color: %3; "
      "background-color: %4; } QPushButton:disabled {font-size: %7pt; color: #404040; border: 2px solid %5; "
      "background-color: %5;}");
  // Stored with its markers still open, so it is no usable sheet by itself. A reader has to supply
  // the seven values in marker order, as the loop below does.
  table.insert("smallButtonStyle",
               QStringLiteral("QPushButton {font-size: %7pt; color: %1; font-family: Tahoma; font-weight: 50; "
                              "margin: %6px; ") +
                   states);
  table.insert("smallButtonStyleBold",
               QStringLiteral("QPushButton {font-size: %7pt; color: %1; font-family: Tahoma; font-weight: 200; "
                              "margin: %6px; ") +
                   states);
  // The extra marker %8 sets the right margin apart from the other three. It has to come after the
  // general margin in the rule, or that would override it.
  table.insert("smallButtonStyle2",
               QStringLiteral("QPushButton {font-size: %7pt; color: %1; font-family: Tahoma; font-style: bold; "
                              "margin: %6px; margin-right: %8px; ") +
                   states);
  for (const derived_button_t& b : kButtons) {
    // For bwButtonStyle2 on a dark background the markers become black, #808080, white, #787878,
    // #8B8B8B, the margin 20 and the font size, after which 18 fills the right margin.
    QString sheet = key(b.base)
                        .arg(QLatin1String(b.text))
                        .arg(key(b.background))
                        .arg(QLatin1String(b.checkedText))
                        .arg(key(b.checkedBackground))
                        .arg(key(b.disabledBackground))
                        .arg(b.margin)
                        .arg(pt);
    // The other templates have no marker left at this point, and a further arg() would change
    // nothing and make Qt print a warning.
    if (b.rightMargin >= 0) sheet = sheet.arg(b.rightMargin);
    table.insert(b.key, sheet);
  }

  // The label borders take the bar's own colour, so they act as spacing around the text and do not
  // show as a frame.
  const QString bar = key("statusbar_color");
  table.insert("labelStyle", QStringLiteral("QLabel {font-size: %2pt; font-family: Tahoma; color: black; border: 2px "
                                            "solid %1;}")
                                 .arg(bar)
                                 .arg(pt));
  table.insert("labelStyleRed", QStringLiteral("QLabel {font-size: %2pt; font-family: Tahoma; font-weight: 50; "
                                               "color: red; border: 2px solid %1;}")
                                    .arg(bar)
                                    .arg(pt));
  table.insert("labelStyleWhite", QStringLiteral("QLabel {font-size: %2pt; font-family: Tahoma; font-weight: 50; "
                                                 "color: white; border: 2px solid %1;}")
                                      .arg(bar)
                                      .arg(pt));

  // Stored with four open markers, to be filled by whoever applies it. The bmode selectors look at
  // a dynamic property of the button. Qt does not restyle a widget when such a property changes,
  // so its style has to be polished again or the sheet set anew.
  table.insert(
      "labelButtonStyle",
      QStringLiteral(
          "QPushButton {font-size: %3pt; font-family: Tahoma; color: black; background-color: %1; border: 2px "
          "solid %1; margin: 2px;}QPushButton[bmode=\"1\"] {background-color: %4; border: 2px solid %1; "
          "border-radius: 2px; }QPushButton:checked[bmode=\"1\"] {background-color: %4; border: 2px solid %1; "
          "border-radius: 2px;}QPushButton:disabled[bmode=\"1\"] {background-color: %4; border: 2px solid %4; "
          "border-radius: 2px;}QPushButton:checked:disabled[bmode=\"1\"] {background-color: %4; border 2px solid "
          "%4; border-radius: 2px;}QPushButton[bmode=\"2\"] {background-color: %4; border: 4px solid %1; "
          "border-radius: 3px; }QPushButton:checked[bmode=\"2\"] {background-color: %4; border: 4px solid %2; "
          "border-radius: 3px;}QPushButton:disabled[bmode=\"2\"] {background-color: %4; border: 4px solid %4; "
          "border-radius: 3px;}QPushButton:checked:disabled[bmode=\"2\"] {background-color: %4; border 4px solid "
          "%4; border-radius: 3px;}QPushButton:checked {background-color: %2; border: 3px solid %2; "
          "}QPushButton:disabled {background-color: %1; }"));
  // The text at the end holds %1 and %2 so that the same four values fit here as in
  // labelButtonStyle. Without these markers arg() would put the first value into %3, the font
  // size.
  table.insert("labelButtonStyleDisabled",
               QStringLiteral("QPushButton {font-size: %3pt; font-family: Tahoma; color: black; background-color: "
                              "%4; border: 2px solid %4; margin: 2px;} // %1-%2"));

  // Unlike the two label-button sheets this one is complete when stored. With bmode 1 the text
  // stays black and with bmode 2 it stays white, checked or not, while with bmode 0 it turns white
  // only when checked.
  table.insert(
      "ratingButtonStyle",
      QStringLiteral(
          "QPushButton {font-size: %7pt; color: %1; font-family: Tahoma; font-style: bold; margin: %6px; border: "
          "2px solid %2;\tborder-radius: 1px; background-color: %2; } QPushButton[bmode=\"1\"]:checked {color: "
          "%1; background-color: %4; } QPushButton[bmode=\"1\"] {color: %1; background-color: %4; } "
          "QPushButton[bmode=\"2\"]:checked {color: %3; font-weight: 500; background-color: %4; } "
          "QPushButton[bmode=\"2\"] {color: %3; font-weight: 500; background-color: %4; } "
          "QPushButton[bmode=\"0\"]:checked {color: %3; background-color: %4; } QPushButton[bmode=\"0\"]:disabled "
          "{color: #404040; border: 2px solid %5; background-color: %5;} QPushButton:checked {color: %3; "
          "background-color: %4; } QPushButton:disabled {color: #404040; border: 2px solid %5; background-color: "
          "%5;} ")
          .arg(QStringLiteral("black"))
          .arg(key("active_button_bg"))
          .arg(QStringLiteral("white"))
          .arg(key("checked_button_bg"))
          .arg(key("disabled_button_bg"))
          .arg(0)
          .arg(pt));
}
