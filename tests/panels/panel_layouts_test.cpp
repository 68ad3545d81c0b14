// The panels' dialogs as they open and as each kind of content leaves them,
// against the files kept in golden/layouts/: their controls, where each sits
// in its layout, what each shows and whether it is shown and enabled.
// KMO_UPDATE_LAYOUT_GOLDEN=1 writes the files again from the present code.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>

#include <functional>

#include <QMainWindow>
#include <QStatusBar>

#include "panels/base/status_bar_items.h"
#include "panels/kmo_bottom_bar.h"
#include "panels/kmo_date_range_edit.h"
#include "panels/kmo_exif_window.h"
#include "panels/kmo_folder_filter.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_iptc_edit.h"
#include "panels/kmo_sb_editor.h"
#include "panels/kmo_set_manual_wb.h"
#include "panels/kmo_stats_window.h"
#include "panels/kmo_xmp_feedback.h"
#include "tests/panels/panel_test_fixture.h"
#include "tests/support/layout_snapshot.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace panels_layouts_test {

namespace {

const QString goldenDir = QStringLiteral(KMO_LAYOUT_GOLDEN_DIR);

int julian(const QDate& d) { return int(d.toJulianDay()); }

// The popup before any range is loaded, then after each kind of range in
// both modes, loaded one after another so that what one range shows or
// hides must be undone by the next.
TEST(PanelLayouts, DateRangeEditAtStartAndForEveryKindOfRange) {
  const QDate today(2026, 3, 18);
  KMO_DateRangeEdit edit(nullptr, today);
  kmo::test::expectLayoutMatchesGolden(&edit, goldenDir, QStringLiteral("date-range-start"));
  const struct {
    unsigned id;
    int mode;
  } ranges[] = {{1025, 0}, {1030, 0}, {1025, 1}, {1028, 0}, {1030, 1}, {1027, 1}, {1026, 0}, {1029, 1}, {1025, 0}};
  int step = 0;
  for (const auto& r : ranges) {
    SCOPED_TRACE(testing::Message() << r.id << " mode " << r.mode);
    const int a = r.mode == 1 ? 12 : julian(today.addDays(-40));
    edit.setParams(r.id, a, julian(today.addDays(-2)), r.mode);
    kmo::test::expectLayoutMatchesGolden(
        &edit, goldenDir, QStringLiteral("date-range-%1-%2-mode%3").arg(step++).arg(r.id).arg(r.mode));
  }
}

TEST(PanelLayouts, ManualWhiteBalance) {
  KMO_SetManualWB wb({}, nullptr);
  kmo::test::expectLayoutMatchesGolden(&wb, goldenDir, QStringLiteral("manual-wb"));
}

TEST(PanelLayouts, FolderFilter) {
  KMO_FolderFilter bar;
  kmo::test::expectLayoutMatchesGolden(&bar, goldenDir, QStringLiteral("folder-filter"));
}

// The caption editor of one file, of a batch sharing both texts and of a
// batch sharing neither.
TEST(PanelLayouts, CaptionEditorOfOneFileAndOfBatches) {
  const struct {
    int count;
    unsigned setFlags;
    int sameFlags;
  } cases[] = {{0, 0, 3}, {1, 0, 3}, {5, 3, 3}, {5, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    selectionStatsSame same;
    same.flags = c.sameFlags;
    same.title = QStringLiteral("Title");
    same.description = QStringLiteral("Description");
    KMO_IPTCEdit dialog(c.count, c.setFlags, same, {}, 14, nullptr);
    kmo::test::expectLayoutMatchesGolden(
        &dialog, goldenDir, QStringLiteral("caption-%1-%2-%3").arg(c.count).arg(c.setFlags).arg(c.sameFlags));
  }
}

// The editor of the bottom bar's items: its scrolled grid of items with
// their lines between groups, the text-width choice and the buttons, with
// the defaults and then with every item in another mode.
TEST(PanelLayouts, BottomBarItemsEditorWithDefaultsAndOtherModes) {
  KMO_SB_Editor editor(statusBarDefaults(), nullptr);
  QString made = QStringLiteral("== defaults\n") + kmo::test::layoutSnapshot(&editor);
  QHash<QString, QVariant> settings;
  int k = 0;
  for (const kmo_status_bar_item_t& item : kStatusBarItems)
    settings.insert(QLatin1String(item.name), (item.defaultMode + 1 + k++ % 2) % 3);
  settings.insert(QString::fromLatin1(kStatusBarTextBehaviourKey), 2);
  editor.setDialogValues(settings);
  made += QStringLiteral("== other modes, widest text fields\n") + kmo::test::layoutSnapshot(&editor);
  kmo::test::expectTextMatchesGolden(made, goldenDir, QStringLiteral("bottom-bar-items-editor"));
}

// A bottom bar made with the default items in a wide window of its own.
struct BarInItsWindow {
  BarInItsWindow(const QHash<QString, QString>& style, const kmo_fontinfo_t& fonts, const QString& menuStyleSheet)
      : menuStyle(menuStyleSheet), env{prefs, style, menuStyle, fonts, settings} {
    window.resize(3000, 400);
    makeStatusBar(bb, window.statusBar(), &window, env);
  }
  KMO_Prefs prefs;
  QString menuStyle;
  QHash<QString, QVariant> settings = statusBarDefaults();
  kmo_bottom_bar_env_t env;
  kmo_bottom_bar_t bb;
  QMainWindow window;
};

class DockPanelLayouts : public PanelTest {};

// The three panels as the main window docks them, and the bottom bar with
// its default items.
TEST_F(DockPanelLayouts, HistogramStatsXmpPanelsAndTheBottomBar) {
  auto* histogram = new KMO_HistogramWindow(style, fonts, &action, colors, &window);
  auto* stats = new KMO_StatsWindow(style, fonts, &action, colors, &window);
  auto* xmp = new KMO_GI_XMPWindow(style, fonts, &action, {"Red", "Yellow", "Green", "Blue", "Purple"}, true, false,
                                   1, 3, &window);
  window.addDockWidget(Qt::RightDockWidgetArea, histogram);
  window.addDockWidget(Qt::RightDockWidgetArea, stats);
  window.addDockWidget(Qt::RightDockWidgetArea, xmp);
  kmo::test::expectLayoutMatchesGolden(histogram, goldenDir, QStringLiteral("histogram-panel"));
  kmo::test::expectLayoutMatchesGolden(stats, goldenDir, QStringLiteral("stats-panel"));
  kmo::test::expectLayoutMatchesGolden(xmp, goldenDir, QStringLiteral("xmp-panel"));

  BarInItsWindow bar(style, fonts, QString());
  kmo::test::expectLayoutMatchesGolden(bar.window.statusBar(), goldenDir, QStringLiteral("bottom-bar"));
}

// The XMP panel through what the window asks of it: a rating and a label,
// a read-only file, a batch with shared and with conflicting values, back
// to one file, disabled and enabled again.
TEST_F(DockPanelLayouts, XmpPanelThroughSingleAndBatchStates) {
  KMO_GI_XMPWindow xmp(style, fonts, &action, {"Red", "Yellow", "Green", "Blue", "Purple"}, true, false, 1, 3, &window);
  selectionStatsSame shared;
  shared.flags = 3;
  shared.rating = 4;
  shared.label = 2;
  selectionStatsSame mixed;
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"rated 3, label 2", [&] { xmp.setRating(3, true); xmp.setLabel(2, true); }},
      {"read-only with reject", [&] { xmp.setToolTipsAndRatingButton(true, true, {"A", "B", "C", "D", "E"}); }},
      {"writable without reject", [&] { xmp.setToolTipsAndRatingButton(false, false, {"A", "B", "C", "D", "E"}); }},
      {"batch shared", [&] { xmp.setBatchMode(true, 5, false, shared); }},
      {"batch conflict", [&] { xmp.setBatchMode(true, 7, true, mixed); }},
      {"single again", [&] { xmp.setBatchMode(false, 1, false, mixed); }},
      {"two title lines, one description line", [&] { xmp.setTitleLines(2); xmp.setDescriptionLines(1); }},
      {"disabled and cleared", [&] { xmp.enableDisable(false, true); }},
      {"enabled", [&] { xmp.enableDisable(true, false); }},
  };
  QString made;
  for (const auto& [name, run] : steps) {
    run();
    made += QStringLiteral("== %1\n").arg(QLatin1String(name)) + kmo::test::layoutSnapshot(&xmp);
  }
  kmo::test::expectTextMatchesGolden(made, goldenDir, QStringLiteral("xmp-panel-states"));
}

// A theme whose every entry names itself, so that a part wearing another
// part's entry, or none, shows in the layout text.
QHash<QString, QString> namedTheme(std::initializer_list<const char*> keys) {
  QHash<QString, QString> theme;
  for (const char* key : keys) theme[QLatin1String(key)] = QStringLiteral("QWidget { margin: 1px; } /* %1 */").arg(key);
  return theme;
}

// The text of `root` after each step, one after another, so that what one
// step sets must be undone by the next where it should.
QString statesText(QWidget* root, const std::vector<std::pair<const char*, std::function<void()>>>& steps) {
  QString made;
  for (const auto& [name, run] : steps) {
    run();
    QApplication::processEvents();
    made += QStringLiteral("== %1\n").arg(QLatin1String(name)) + kmo::test::layoutSnapshot(root);
  }
  return made;
}

// The white balance editor through what the window asks of it: restyled,
// loaded with four and with three channels, with a temperature, each edit
// page in turn.
TEST(PanelLayouts, ManualWhiteBalanceThroughItsPagesAndChannels) {
  KMO_SetManualWB wb({}, nullptr);
  const QHash<QString, QString> theme = namedTheme({"DialogdialogStyle", "DialogbuttonStyle", "DialogspinboxStyle"});
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"styled at step 2", [&] { wb.applyStyles(theme, 12, 2); }},
      {"four channels, page 0", [&] { wb.setChannelData("RGBG", 4, {2.0f, 1.0f, 1.5f, 1.0f}, 0); }},
      {"three channels, page 1", [&] { wb.setChannelData("RGB", 3, {1.8f, 1.0f, 1.2f}, 1); }},
      {"temperature 5000 tint 10, page 0", [&] { wb.setCCTandTint(5000, 10, {1.0f, 1.0f, 1.0f}, 0); }},
      {"edit mode 1", [&] { wb.setEditMode(1); }},
      {"edit mode 0", [&] { wb.setEditMode(0); }},
  };
  kmo::test::expectTextMatchesGolden(statesText(&wb, steps), goldenDir, QStringLiteral("manual-wb-states"));
}

// The histogram and statistics panels restyled from a theme; the
// statistics table cleared.
TEST_F(DockPanelLayouts, HistogramAndStatsPanelsRestyled) {
  auto* histogram = new KMO_HistogramWindow(style, fonts, &action, colors, &window);
  auto* stats = new KMO_StatsWindow(style, fonts, &action, colors, &window);
  window.addDockWidget(Qt::RightDockWidgetArea, histogram);
  window.addDockWidget(Qt::RightDockWidgetArea, stats);
  window.resize(900, 700);
  window.show();
  QHash<QString, QString> theme =
      namedTheme({"DockWidgetBg", "DockWidgetTitle", "topBarVertical", "topBarHz", "buttonStyle", "buttonStyleHz",
                  "HistDockWidget", "basePanelBackground", "statsTable", "statsTableDim", "statsTableHeaderColor",
                  "statsTableBWColor"});
  theme[QStringLiteral("DockSuffix")] = QStringLiteral("-white");
  const QString menuStyle = QStringLiteral("QMenu { margin: 1px; }");
  const std::vector<std::pair<const char*, std::function<void()>>> histogramSteps = {
      {"restyled", [&] { histogram->applyStyle(theme, menuStyle, fonts, colors, 3); }},
  };
  kmo::test::expectTextMatchesGolden(statesText(histogram, histogramSteps), goldenDir,
                                     QStringLiteral("histogram-panel-states"));
  const std::vector<std::pair<const char*, std::function<void()>>> statsSteps = {
      {"restyled", [&] {
         stats->applyStyle(theme, menuStyle, fonts, 3);
         stats->setTemplate(theme, fonts, colors);
       }},
      {"cleared", [&] { stats->clearStats(); }},
  };
  kmo::test::expectTextMatchesGolden(statesText(stats, statsSteps), goldenDir, QStringLiteral("stats-panel-states"));
}

// The bottom bar restyled from a theme, then its focus-peaking markers
// coloured.
TEST_F(DockPanelLayouts, BottomBarRestyledAndItsMarkersColoured) {
  QHash<QString, QString> theme =
      namedTheme({"iconButtonStyle", "iconButtonStyle2", "bwButtonStyle", "bwButtonStyle2", "bwButtonStyleBold",
                  "whiteFontButtonStyle", "labelButtonStyle", "ratingButtonStyle", "st_comboStyle", "statusbar_color"});
  theme[QStringLiteral("smallButtonStyle")] =
      QStringLiteral("QPushButton { color: %1; background: %2; } QPushButton:checked { color: %3; background: %4; } "
                     "QPushButton:disabled { background: %5; margin: %6px; font-size: %7pt; }");
  theme[QStringLiteral("active_button_bg")] = QStringLiteral("#101010");
  theme[QStringLiteral("checked_button_bg")] = QStringLiteral("#202020");
  theme[QStringLiteral("disabled_button_bg")] = QStringLiteral("#303030");
  BarInItsWindow bar(theme, fonts, QStringLiteral("QMenu { margin: 1px; }"));
  bar.window.show();
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"styled", [&] { setStatusBarStyles(bar.bb, bar.env); }},
      {"markers 3 and 5",
       [&] {
         bar.prefs.ints[pref_key::FP_EdgeColor] = 3;
         bar.prefs.ints[pref_key::FP_DetailColor] = 5;
         setProcButtonsStyle(bar.bb, bar.env);
       }},
  };
  kmo::test::expectTextMatchesGolden(statesText(bar.window.statusBar(), steps), goldenDir,
                                     QStringLiteral("bottom-bar-states"));
}

// The XMP, EXIF and folder filter panels and the rating feedback restyled
// from a theme, with a light and with a dark tone.
TEST_F(DockPanelLayouts, XmpExifFilterAndFeedbackRestyledLightAndDark) {
  auto* xmp = new KMO_GI_XMPWindow(style, fonts, &action, {"Red", "Yellow", "Green", "Blue", "Purple"}, true, false,
                                   1, 3, &window);
  auto* exif = new KMO_ExifWindow(style, fonts, &action, &window);
  window.addDockWidget(Qt::RightDockWidgetArea, xmp);
  window.addDockWidget(Qt::RightDockWidgetArea, exif);
  KMO_FolderFilter filter;
  KMO_XMP_Feedback feedback(nullptr);
  QHash<QString, QString> theme = namedTheme(
      {"DockWidgetBg", "DockWidgetTitle", "topBarVertical", "topBarHz", "buttonStyle", "buttonStyleHz",
       "XMPDockWidget", "XMPDockText", "XMPDockTextColor", "XMPDockTextColorPale", "st_xmpRatingButtonStyle",
       "exifContainerBackground", "folderFilterButton", "folderFilterMessage", "XMPFeedbackStyle"});
  theme[QStringLiteral("DockSuffix")] = QStringLiteral("-white");
  theme[QStringLiteral("basePanelBackground")] = QStringLiteral("#606060");
  for (const char* key : {"xmpLabelGray", "xmpLabelBorder", "xmpLabelFont", "xmpLabelCheckedBorder",
                          "xmpLabelDisabled", "xmpLabelDisabledFont"})
    theme[QLatin1String(key)] = QLatin1String(key);
  theme[QStringLiteral("st_xmpLabelButtonStyle")] =
      QStringLiteral("QPushButton { background: %1; border: %2; color: %3; font-size: %4pt; } "
                     "QPushButton:checked { background: %5; border: %6; } "
                     "QPushButton:disabled { background: %7; color: %8; } /* %9 %10 */");
  const QString menuStyle = QStringLiteral("QMenu { margin: 1px; }");
  QString made;
  for (const int tone : {60, 200}) {
    xmp->applyStyle(theme, menuStyle, fonts, tone);
    xmp->setTemplate(theme, fonts, tone);
    exif->applyStyle(theme, menuStyle, fonts, tone);
    filter.applyStyle(theme, fonts, tone);
    feedback.applyStyles(theme, 4);
    made += QStringLiteral("== tone %1: xmp\n").arg(tone) + kmo::test::layoutSnapshot(xmp);
    made += QStringLiteral("== tone %1: exif\n").arg(tone) + kmo::test::layoutSnapshot(exif);
    made += QStringLiteral("== tone %1: folder filter\n").arg(tone) + kmo::test::layoutSnapshot(&filter);
    made += QStringLiteral("== tone %1: feedback\n").arg(tone) + kmo::test::layoutSnapshot(&feedback);
  }
  kmo::test::expectTextMatchesGolden(made, goldenDir, QStringLiteral("panels-restyled"));
}

// The caption editor restyled from templates filled with its font size
// (and the dialog's corner radius).
TEST(PanelLayouts, CaptionEditorRestyled) {
  QHash<QString, QString> theme;
  for (const char* key : {"IPTCDialogLineEditStyle", "DialogTextEditStyle", "DialogbuttonStyle"})
    theme[QLatin1String(key)] = QStringLiteral("QWidget { font-size: %1pt; } /* %2 */").arg(QStringLiteral("%1"), key);
  theme[QStringLiteral("IPTCDialogdialogStyle")] = QStringLiteral("QDialog { font-size: %1pt; border-radius: %2px; }");
  selectionStatsSame same;
  same.flags = 3;
  KMO_IPTCEdit dialog(3, 1, same, theme, 12, nullptr);
  QString made = QStringLiteral("== made at 12 points\n") + kmo::test::layoutSnapshot(&dialog);
  dialog.applyStyles(theme, 16);
  made += QStringLiteral("== restyled at 16 points\n") + kmo::test::layoutSnapshot(&dialog);
  kmo::test::expectTextMatchesGolden(made, goldenDir, QStringLiteral("caption-restyled"));
  EXPECT_TRUE(dialog.isModal());
}

}  // namespace

}  // namespace panels_layouts_test
