#include "panels/kmo_bottom_bar.h"

#include <gtest/gtest.h>
#include <QAbstractItemDelegate>
#include <QAction>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMetaObject>
#include <QPushButton>
#include <QStatusBar>

#include <map>
#include <set>

#include "panels/base/status_bar_items.h"
#include "panels/kmo_bb_button.h"
#include "panels/kmo_bb_combo.h"
#include "panels/kmo_bb_container.h"
#include "panels/kmo_bb_fixed_text_button.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "panels/kmo_bb_two_width_label.h"
#include "panels/kmo_bb_variable_text_button.h"
#include "panels/style_sheet.h"
#include "tests/panels/style_changes.h"
#include "tests/support/log_capture.h"
#include "tests/support/qt_gtest_printers.h"
#include "vocab/kmo_prefs.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"

// Records the rating of the button that reached its slot.
namespace {

class BottomBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(3000, 400);
    makeStatusBar(bb, window.statusBar(), &window, env);
  }

  QMainWindow window;
  KMO_Prefs prefs;
  QHash<QString, QString> style;
  QString menuStyle;
  kmo_fontinfo_t fonts;
  QHash<QString, QVariant> settings = statusBarDefaults();
  kmo_bottom_bar_env_t env{prefs, style, menuStyle, fonts, settings};
  kmo_bottom_bar_t bb;
};

// Every item is in the bar under its object name with a fixed or bounded
// width; the buttons carry their properties and connections.
TEST_F(BottomBarTest, BuildsEveryItemWithItsWidth) {
  const QVector<QWidget*> items = bb.items();
  ASSERT_EQ(items.size(), kStatusBarItemCount);
  for (const kmo_status_bar_item_t& item : kStatusBarItems) {
    SCOPED_TRACE(item.name);
    QWidget* widget = window.statusBar()->findChild<QWidget*>(item.name);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(items.contains(widget));
    EXPECT_GT(widget->maximumWidth(), 0);
    EXPECT_LT(widget->maximumWidth(), QWIDGETSIZE_MAX);
    EXPECT_EQ(widget->focusPolicy(), Qt::NoFocus);
    // The bar keeps the arrow over its items whatever the view under it shows.
    EXPECT_TRUE(widget->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(widget->cursor().shape(), Qt::ArrowCursor);
  }
  EXPECT_EQ(bb.ratingButtons[0]->property("rating").toInt(), -1);
  EXPECT_EQ(bb.ratingButtons[0]->property("bmode").toInt(), 0);
  EXPECT_EQ(bb.ratingButtons[0]->toolTip(), "Set XMP rating to Reject");
  EXPECT_FALSE(bb.ratingButtons[1]->isCheckable()) << "the clear button cannot stay checked";
  EXPECT_EQ(bb.labelButtons[5]->property("label").toInt(), 5);
  EXPECT_EQ(bb.rotationAngle->property("angle").toInt(), 0);
  EXPECT_EQ(bb.settingsButton->menu(), bb.settingsMenu);
  EXPECT_FALSE(bb.wbPresets->isEnabled());
  // The preset list draws its entries with the styled delegate, so that the
  // bar's style sheet reaches them.
  ASSERT_NE(bb.wbPresets->itemDelegate(), nullptr);
  EXPECT_STREQ(bb.wbPresets->itemDelegate()->metaObject()->className(), "QStyledItemDelegate");
  EXPECT_TRUE(bb.usm->toolTip().startsWith("Screen sharpening"));
  EXPECT_EQ(bb.openFile->toolTip(), "Open file");
  EXPECT_TRUE(bb.contrastValue->toolTip().isEmpty()) << "an empty tool tip is not set";
}

// Sizes follow the formulas in the given metrics, whatever glyph widths
// the test font has.
// Each group of the bar keeps its own room to the left and right of its
// buttons, none above or below.
TEST_F(BottomBarTest, EachGroupHasItsOwnSideMargins) {
  const struct {
    const char* name;
    int left, right;
  } groups[] = {{"sb_fileNavigation", 0, 0},    {"sb_rawJpegSelector", 1, 4},    {"sb_zoom", 1, 4},
                {"sb_channelSelector", 1, 14},  {"sb_USMButtons", 1, 14},        {"sb_InspectionButtons", 1, 14},
                {"sb_exposureControl", 1, 2},   {"sb_oeueControl", 1, 4},        {"sb_WBTune", 0, 0},
                {"sb_contrastCurve", 1, 4},     {"sb_rotationControl", 1, 4},    {"sb_ratingControl", 1, 4},
                {"sb_xmpLabelIndicator", 1, 4}, {"sb_labelControl", 1, 4},       {"sb_multiwindowButtons", 0, 0},
                {"sb_statusBarButtons", 0, 0}};
  for (const auto& g : groups) {
    SCOPED_TRACE(g.name);
    const QWidget* group = window.statusBar()->findChild<KMO_BB_Container*>(QLatin1String(g.name));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->contentsMargins(), QMargins(g.left, 0, g.right, 0));
  }
}

TEST_F(BottomBarTest, WidthFormulas) {
  const QFontMetrics metrics(QFont(kmo_interface_font_family(), 10));
  const int m = metrics.horizontalAdvance(QLatin1Char('M'));
  const struct {
    const char* text;
    int units;
  } texts[] = {{"E", 2}, {"BW", 3}, {"USM", 3}, {"OE", 3}};
  for (const auto& t : texts) {
    SCOPED_TRACE(t.text);
    KMO_BB_FixedTextButton button(t.text, QString(), false, true, nullptr);
    button.setMyStyle(QString(), metrics);
    EXPECT_EQ(button.width(), t.units * m);
    EXPECT_EQ(button.height(), metrics.height() + 4);
  }

  KMO_BB_SVGIconButton icon("icon", ":/svg/grid2.svg", ":/svg/grid2w.svg", ":/svg/grid2g.svg", QString(), true,
                            nullptr);
  icon.setMyStyle(QString(), QSize(16, 16));
  EXPECT_EQ(icon.size(), QSize(18, 18));
  EXPECT_TRUE(icon.isCheckable());
  EXPECT_TRUE(icon.toolTip().isEmpty());

  KMO_BB_VariableTextButton variable("1", "10000%", QString(), false, true, nullptr);
  setVariableTextButtonWidth(&variable, metrics);
  EXPECT_EQ(variable.width(), metrics.horizontalAdvance("10000%") + m);

  KMO_BB_Container group("group", &window);
  group.spacingAllowance = 3;
  for (int i = 0; i < 2; ++i) {
    auto* button = new KMO_BB_FixedTextButton("E", QString(), false, true, &group);
    button->setFixedWidth(20);
    button->hide();
    group.layout->addWidget(button);
  }
  group.recalcWidth(0);
  EXPECT_EQ(group.width(), 53) << "20 + 20 + 3 x 3 + 4, hidden buttons counted";
  EXPECT_EQ(group.property("fixed_width").toInt(), 53);
  group.recalcSelected(0);
  EXPECT_EQ(group.width(), 7) << "no button counted: 1 x 3 + 4";
  group.recalcSelected(2);
  EXPECT_EQ(group.width(), 20 + 2 * 3 + 4);

  const int shortWidth = metrics.horizontalAdvance("999");
  const int longWidth = metrics.horizontalAdvance("99999");
  const struct {
    int behaviour;
    int minimum, maximum;
  } labels[] = {{0, shortWidth, longWidth}, {1, shortWidth, shortWidth}, {2, longWidth, longWidth},
                {5, shortWidth, longWidth}};
  for (const auto& l : labels) {
    SCOPED_TRACE(l.behaviour);
    KMO_BB_TwoWidthLabel label("", "999", "99999", QString(), "count", true, nullptr);
    setTwoWidthLabelWidth(&label, metrics, l.behaviour);
    EXPECT_EQ(label.minimumWidth(), l.minimum);
    EXPECT_EQ(label.maximumWidth(), l.maximum);
  }

  const struct {
    int mode, channels;
    const char* sample;
  } wb[] = {{2, 2, "9999K/-273"}, {2, 4, "1.00 1.00 1.00 1.00"}, {3, 3, "+1.00 1.00 +1.00"},
            {1, 4, "1999mrD/-273"}, {7, 3, "9999K/-273"}};
  for (const auto& w : wb) {
    SCOPED_TRACE(w.sample);
    setWBButtonWidth(bb, w.mode, w.channels, fonts);
    EXPECT_EQ(bb.wbTuneButton->sampleText, w.sample);
    // The group around the button is sized again, without extra room.
    int items = 0;
    for (int i = 0; i < bb.wbTune->layout->count(); ++i)
      if (QWidget* child = bb.wbTune->layout->itemAt(i)->widget()) items += child->width();
    EXPECT_EQ(bb.wbTune->width(), items + (bb.wbTune->layout->count() + 1) * bb.wbTune->spacingAllowance + 4);
  }
}

TEST_F(BottomBarTest, StylesSizeTheBarFromTheFontRecord) {
  fonts.bottomBarLineHeight = 15;
  fonts.bottomBarCharWidth = 10;
  const struct {
    int font;
    int height;
  } steps[] = {{-3, 36}, {0, 36}, {1, 39}, {2, 43}, {7, 43}};
  style["labelButtonStyle"] = "label bg:%1 fg:%2 size:%3 other:%4";
  for (const auto& step : steps) {
    SCOPED_TRACE(step.font);
    prefs.ints[pref_key::BottomBarFont] = step.font;
    setStatusBarStyles(bb, env);
    EXPECT_EQ(window.statusBar()->maximumHeight(), step.height);
  }
  EXPECT_EQ(bb.openFile->size(), QSize(30, 20));
  for (QWidget* button : {static_cast<QWidget*>(bb.zoomIn), static_cast<QWidget*>(bb.prevFile),
                          static_cast<QWidget*>(bb.settingsButton), static_cast<QWidget*>(bb.twoWindows)})
    EXPECT_EQ(button->size(), QSize(20, 20));
  for (KMO_BB_Button* rating : bb.ratingButtons)
    EXPECT_EQ(rating->size(), QSize(16, 19));
  for (KMO_BB_Button* label : bb.labelButtons) {
    EXPECT_EQ(label->size(), QSize(19, 19));
    EXPECT_EQ(label->styleTemplate, style["labelButtonStyle"]) << "the label buttons colour the style's template";
  }
  EXPECT_EQ(bb.labelIndicator->size(), QSize(19, 19));
  EXPECT_EQ(bb.labelIndicator->fontSize, fonts.bottomBarFontSize);

  bb.labelButtons[1]->styleTemplate = "bg:%1 fg:%2 size:%3 other:%4";
  bb.labelButtons[1]->applyColors("red", "white", "black");
  EXPECT_EQ(bb.labelButtons[1]->styleSheet(), QString("bg:red fg:white size:%1 other:black").arg(fonts.bottomBarFontSize));
  // A button the bar has not sized yet fills in a nine-point font.
  KMO_BB_Button loose;
  loose.styleTemplate = "bg:%1 fg:%2 size:%3 other:%4";
  loose.applyColors("red", "white", "black");
  EXPECT_EQ(loose.styleSheet(), QString("bg:red fg:white size:9 other:black"));

  settings["s_statusBarTextBehaviour"] = 2;
  style["labelStyle"] = "QLabel { color: white; }";
  setStatusBarStyles(bb, env);
  for (KMO_BB_TwoWidthLabel* label : {bb.folderName, bb.fileName, bb.fileNameSelected, bb.selectedCount,
                                      bb.imageSize, bb.exifData, bb.loadTime}) {
    SCOPED_TRACE(label->objectName().toStdString());
    EXPECT_EQ(label->minimumWidth(), fonts.bottomBarMetrics.horizontalAdvance(label->longSample));
    EXPECT_EQ(label->maximumWidth(), label->minimumWidth());
  }
  EXPECT_EQ(bb.fileName->styleSheet(), style["labelStyle"]);
  EXPECT_TRUE(bb.fileNameSelected->styleSheet().isEmpty()) << "no labelStyleRed in the style table";
}

// Styling the shown bar again as it is polishes none of its items again and
// keeps every icon (a polish looks every rule up again, an icon parses its
// files); a changed sheet, icon size or icon still reaches its button.
TEST_F(BottomBarTest, RestylingAsShownLeavesTheItemsAlone) {
  style["iconButtonStyle"] = "QPushButton { border: none; }";
  style["bwButtonStyle"] = "QPushButton { color: white; }";
  style["labelStyle"] = "QLabel { color: white; }";
  style["st_comboStyle"] = "QComboBox { color: white; }";
  fonts.bottomBarLineHeight = 15;
  setStatusBarStyles(bb, env);
  window.show();
  for (QWidget* widget : window.findChildren<QWidget*>()) widget->ensurePolished();
  const qint64 zoomIcon = bb.zoomIn->icon().cacheKey();

  // The sharpening button takes its own sheet and then the processing
  // buttons' one on every pass.
  StyleChanges changes(window.statusBar());
  setStatusBarStyles(bb, env);
  EXPECT_EQ(changes.total(bb.usm), 0) << changes.names().toStdString();
  EXPECT_EQ(bb.zoomIn->icon().cacheKey(), zoomIcon);

  style["iconButtonStyle"] = "QPushButton { border: 1px solid red; }";
  setStatusBarStyles(bb, env);
  EXPECT_EQ(bb.zoomIn->styleSheet(), style["iconButtonStyle"]);
  EXPECT_GT(changes.of(bb.zoomIn), 0);
  EXPECT_EQ(changes.of(bb.fileName), 0);
  EXPECT_EQ(bb.zoomIn->icon().cacheKey(), zoomIcon) << "the same files at the same size";

  fonts.bottomBarLineHeight = 20;
  setStatusBarStyles(bb, env);
  EXPECT_NE(bb.zoomIn->icon().cacheKey(), zoomIcon);
  EXPECT_EQ(bb.zoomIn->size(), QSize(26, 26));

  bb.zoomOut->setIcon(QIcon());
  setStatusBarStyles(bb, env);
  EXPECT_FALSE(bb.zoomOut->icon().isNull()) << "an icon set elsewhere is replaced by the bar's own";
}

// The colour and focus-peaking buttons take the small-button template with
// all seven places filled; with no template they keep the default look and
// nothing is logged.
TEST_F(BottomBarTest, SmallButtonsTakeTheFilledTemplateOrNone) {
  LogCapture log;
  setStatusBarStyles(bb, env);
  EXPECT_TRUE(bb.channelButtons[0]->styleSheet().isEmpty());
  EXPECT_TRUE(bb.focusPeakEdges->styleSheet().isEmpty());

  style["smallButtonStyle"] = "a:%1 b:%2 c:%3 d:%4 e:%5 m:%6 f:%7";
  style["active_button_bg"] = "#888888";
  style["checked_button_bg"] = "#909090";
  style["disabled_button_bg"] = "#404040";
  const QString tail = QString(" d:#909090 e:#404040 m:2 f:%1").arg(fonts.bottomBarFontSize);
  const struct {
    int edge;
    const char* colour;
  } markers[] = {{4, "#ff00ff"}, {9, "#ffffff"}, {-1, "#ff0000"}, {0, "#ff0000"}};
  for (const auto& marker : markers) {
    SCOPED_TRACE(marker.edge);
    prefs.ints[pref_key::FP_EdgeColor] = marker.edge;
    setStatusBarStyles(bb, env);
    EXPECT_EQ(bb.focusPeakEdges->styleSheet(), QString("a:black b:#888888 c:") + marker.colour + tail);
  }
  EXPECT_EQ(bb.channelButtons[2]->styleSheet(), "a:black b:#888888 c:blue" + tail);
  EXPECT_FALSE(LogCapture::contains("QString::arg")) << LogCapture::lines().join('\n').toStdString();
}

// A scene that reports fixed capabilities and records what the buttons ask.
class FakeScene : public KMO_ProcScenePort {
 public:
  bool sceneState(kmo_proc_scene_t& out) override {
    out = state;
    return ready;
  }
  void setupSharpener() override { ++setups; }
  void setSceneLevel(int level) override { levels << level; }

  bool ready = true;
  kmo_proc_scene_t state;
  int setups = 0;
  QList<int> levels;
};

TEST_F(BottomBarTest, ProcessingButtonsFollowTheSceneCapabilities) {
  QAction sharpening("ScreenSharpening", nullptr), edge("FocusPeakEdge", nullptr), detail("FocusPeakDetails", nullptr);
  sharpening.setCheckable(true);
  QMenu peaking;
  FakeScene scene;
  env.actions = {&sharpening, &edge, &detail, &peaking};
  env.scene = &scene;
  style["bwButtonStyle"] = "plain";
  style["bwButtonStyleBold"] = "bold";
  window.show();
  // Actions another part turned off are turned on again where the scene allows.
  for (QAction* action : {&sharpening, &edge, &detail}) action->setEnabled(false);

  const struct {
    const char* name;
    int enable, mode, second, fpMode, caps;
    bool supported;
    int sceneLevel;
    bool usm, menu, edges, details;
    int setups;
    QList<int> levels;
    bool checked;
    const char* usmStyle;
  } cases[] = {
      {"one level only: no button", 1, 1, 0, 14, 2, true, 0, false, true, true, false, 1, {}, true, "plain"},
      {"two levels, scene off moves to the first", 1, 1, 1, 14, 4, true, -1, true, true, false, true, 1, {0}, true,
       "plain"},
      {"second level shows bold", 1, 1, 1, 14, 8, true, 1, true, true, true, true, 1, {}, true, "bold"},
      {"no sharpening support", 1, 0, 1, 0, 14, false, 1, true, false, false, false, 0, {}, true, "bold"},
      {"sharpening off pulls the scene down", 0, 1, 1, 14, 16, true, 1, false, false, false, false, 0, {-1}, false,
       "plain"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prefs.ints[pref_key::OnScreenUSMEnable] = c.enable;
    prefs.ints[pref_key::OnScreenUSMMode] = c.mode;
    prefs.ints[pref_key::OnScreenUSM2Enable] = c.second;
    prefs.ints[pref_key::FPMode] = c.fpMode;
    scene.state = {c.supported, c.caps, c.sceneLevel, 1};
    scene.setups = 0;
    scene.levels.clear();
    setupProcButtons(bb, env);
    EXPECT_EQ(bb.usm->isVisible(), c.usm);
    EXPECT_EQ(sharpening.isVisible(), c.usm);
    EXPECT_EQ(peaking.isEnabled(), c.menu);
    EXPECT_EQ(bb.focusPeakEdges->isVisible(), c.edges);
    EXPECT_EQ(edge.isEnabled(), c.edges);
    EXPECT_EQ(bb.focusPeakDetails->isVisible(), c.details);
    EXPECT_EQ(detail.isVisible(), c.details);
    EXPECT_EQ(scene.setups, c.setups);
    EXPECT_EQ(scene.levels, c.levels);
    EXPECT_EQ(bb.usm->isChecked(), c.checked);
    EXPECT_EQ(sharpening.isChecked(), c.checked);
    EXPECT_EQ(bb.usm->styleSheet(), c.usmStyle);
    // Each processing button and its action are shown and usable together.
    const struct {
      const char* what;
      QWidget* button;
      QAction* action;
      bool on;
    } pairs[] = {{"sharpening", bb.usm, &sharpening, c.usm},
                 {"edges", bb.focusPeakEdges, &edge, c.edges},
                 {"details", bb.focusPeakDetails, &detail, c.details}};
    for (const auto& pair : pairs) {
      EXPECT_EQ(pair.button->isEnabled(), pair.on) << pair.what;
      EXPECT_EQ(pair.action->isVisible(), pair.on) << pair.what;
      EXPECT_EQ(pair.action->isEnabled(), pair.on) << pair.what;
    }
    EXPECT_EQ(peaking.menuAction()->isEnabled(), c.menu);
    int counted = 0, buttons = 0;
    for (QWidget* button : {static_cast<QWidget*>(bb.usm), static_cast<QWidget*>(bb.focusPeakEdges),
                            static_cast<QWidget*>(bb.focusPeakDetails)})
      if (button->isVisible()) {
        counted += button->width();
        ++buttons;
      }
    EXPECT_EQ(bb.usmButtons->width(), counted + (buttons + 1) * bb.usmButtons->spacingAllowance + 4)
        << "hidden buttons are not counted";
  }

  // Without an initialised scene only the button's check and style follow.
  scene.ready = false;
  bb.focusPeakEdges->setVisible(true);
  prefs.ints[pref_key::OnScreenUSMEnable] = 1;
  prefs.ints[pref_key::OnScreenUSMMode] = 1;
  setupProcButtons(bb, env);
  EXPECT_TRUE(bb.usm->isChecked());
  EXPECT_TRUE(sharpening.isChecked());
  EXPECT_TRUE(bb.focusPeakEdges->isVisible());
  EXPECT_EQ(bb.usm->styleSheet(), "plain");
  prefs.ints[pref_key::OnScreenUSMMode] = 0;
  setupProcButtons(bb, env);
  EXPECT_FALSE(bb.usm->isChecked());
}

TEST_F(BottomBarTest, ClearingTakesEveryItemOut) {
  window.show();
  clearStatusBar(bb);
  for (QWidget* item : bb.items())
    EXPECT_FALSE(item->isVisible());
  EXPECT_FALSE(bb.stretch->isVisible());
}

TEST_F(BottomBarTest, LayoutSettingsRoundTripThroughTheStore) {
  EXPECT_EQ(initStatusBarSettings(), statusBarDefaults()) << "nothing stored";
  {
    KMO_Settings store("Prefs");
    store.setValue("StatusBarItems", "FSB;sb_zoom:2;sb_foo:1;bad;sb_fileName:x;:1;sb_OpenFile:1:2");
  }
  QHash<QString, QVariant> expected = statusBarDefaults();
  expected["sb_zoom"] = 2;
  EXPECT_EQ(initStatusBarSettings(), expected);

  expected["sb_loadTime"] = 7;
  storeStatusBarSettings(expected);
  const QString text = KMO_Settings("Prefs").value("StatusBarItems").toString();
  EXPECT_TRUE(text.startsWith("FSB;"));
  EXPECT_EQ(text.count(';'), kStatusBarItemCount + 1);
  EXPECT_TRUE(text.contains(";sb_loadTime:7"));
  EXPECT_EQ(initStatusBarSettings(), expected);
}

// The fitting pass over a bar of plain widgets of known widths: forced
// items first, then the if-fits items in table order while they fit.
// The bar's spacing reaches every group with its share (none, half, all or
// one more) and each group's width follows: its items, a share per gap and
// edge, its own extra room.
TEST_F(BottomBarTest, SpacingSizesEveryGroupWithItsShare) {
  enum Share { None, Half, Full, FullPlusOne };
  const struct {
    KMO_BB_Container* group;
    Share share;
    int extra;
  } groups[] = {
      {bb.rawJpegSelector, Half, 0},    {bb.oeueControl, Full, 0},        {bb.usmButtons, FullPlusOne, 0},
      {bb.inspectionButtons, Full, 0},  {bb.channelSelector, Full, 0},    {bb.fileNavigation, None, 0},
      {bb.exposureControl, Full, 0},    {bb.contrastCurve, Full, 0},      {bb.rotationControl, Half, 0},
      {bb.zoom, Full, 0},               {bb.wbTune, None, 0},             {bb.multiwindowButtons, Half, 12},
      {bb.statusBarButtons, Half, 25},  {bb.ratingControl, None, 0},      {bb.xmpLabelIndicator, None, 0},
      {bb.labelControl, None, 0},
  };
  for (int spacing : {9, 4}) {
    SCOPED_TRACE(spacing);
    setStatusBarSpacing(bb, env, spacing);
    for (const auto& g : groups) {
      ASSERT_NE(g.group, nullptr);
      SCOPED_TRACE(g.group->objectName().toStdString());
      const int allowance = g.share == None   ? 0
                            : g.share == Half ? spacing / 2
                            : g.share == Full ? spacing
                                              : spacing + 1;
      EXPECT_EQ(g.group->spacingAllowance, allowance);
      // The sharpening group is sized again by the processing buttons it shows.
      if (g.group == bb.usmButtons) continue;
      int items = 0;
      for (int i = 0; i < g.group->layout->count(); ++i)
        if (QWidget* child = g.group->layout->itemAt(i)->widget()) items += child->width();
      const int width = items + (g.group->layout->count() + 1) * allowance + g.extra + 4;
      EXPECT_EQ(g.group->width(), width);
      EXPECT_EQ(g.group->property("fixed_width").toInt(), width);
    }
  }
}

TEST(BottomBarFitting, ShowsForcedItemsThenWhatFits) {
  struct case_t {
    const char* name;
    int total;
    std::map<std::string, int> modes;  // items not named are hidden (mode 0)
    bool useXMP;
    std::set<std::string> visible;
  };
  const case_t cases[] = {
      {"if-fits items while they fit",
       300,
       {{"sb_exposureControl", 2}, {"sb_fileNavigation", 1}, {"sb_fileName", 1}, {"sb_zoom", 1}, {"sb_exifData", 1}},
       false,
       {"sb_exposureControl", "sb_fileNavigation", "sb_fileName"}},
      {"under 30 left after the forced pass: fitting stops",
       135,
       {{"sb_exposureControl", 2}, {"sb_fileNavigation", 1}, {"sb_loadTime", 1}},
       false,
       {"sb_exposureControl"}},
      {"exactly 30 left after an item goes on: fitting goes on",
       200,
       {{"sb_exposureControl", 2}, {"sb_fileNavigation", 1}, {"sb_loadTime", 1}},
       false,
       {"sb_exposureControl", "sb_fileNavigation", "sb_loadTime"}},
      {"29 left after an item goes on: fitting stops",
       199,
       {{"sb_exposureControl", 2}, {"sb_fileNavigation", 1}, {"sb_loadTime", 1}},
       false,
       {"sb_exposureControl", "sb_fileNavigation"}},
      {"a bar of 40 pixels is fitted", 40, {{"sb_loadTime", 2}}, false, {"sb_loadTime"}},
      {"nothing left: only forced items",
       100,
       {{"sb_exposureControl", 2}, {"sb_loadTime", 1}},
       false,
       {"sb_exposureControl"}},
      {"the EXIF summary comes after every other item",
       210,
       {{"sb_exposureControl", 2}, {"sb_exifData", 1}, {"sb_zoom", 1}},
       false,
       {"sb_exposureControl", "sb_zoom"}},
      {"rating needs XMP when forced", 1000, {{"sb_ratingControl", 2}, {"sb_labelControl", 1}}, false,
       {"sb_labelControl"}},
      {"rating forced with XMP", 1000, {{"sb_ratingControl", 2}}, true, {"sb_ratingControl"}},
      {"unknown modes hide", 1000, {{"sb_zoom", 7}, {"sb_imageSize", 1}}, false, {"sb_imageSize"}},
      {"a label's text wider than its width", 300, {{"sb_folderName", 1}, {"sb_imageSize", 1}}, false,
       {"sb_imageSize"}},
      {"the group's stored width counts", 300, {{"sb_USMButtons", 1}, {"sb_imageSize", 1}}, false,
       {"sb_imageSize"}},
  };
  const kmo_fontinfo_t fonts;
  for (const case_t& c : cases) {
    SCOPED_TRACE(c.name);
    QStatusBar bar;
    kmo_bottom_bar_t bb;
    bb.bar = &bar;
    bar.setFixedWidth(c.total);
    for (const kmo_status_bar_item_t& item : kStatusBarItems) {
      const std::string name = item.name;
      QWidget* widget = nullptr;
      if (name == "sb_folderName" || name == "sb_exifData" || name == "sb_fileName")
        widget = new QLabel(&bar);
      else
        widget = new QWidget(&bar);
      widget->setObjectName(item.name);
      widget->setFixedWidth(name == "sb_exposureControl" ? 100 : name == "sb_loadTime" ? 1 : 50);
      if (name == "sb_folderName")
        static_cast<QLabel*>(widget)->setText(QString(40, QLatin1Char('W')));
      if (name == "sb_exifData")
        static_cast<QLabel*>(widget)->setText(QString(40, QLatin1Char('W')));
      if (name == "sb_USMButtons")
        widget->setProperty("fixed_width", 400);
    }
    QHash<QString, QVariant> settings = statusBarDefaults();
    for (auto it = settings.begin(); it != settings.end(); ++it)
      it.value() = 0;
    for (const auto& [name, mode] : c.modes)
      settings[QString::fromStdString(name)] = mode;
    setStatusBarVisibility(bb, settings, c.useXMP, fonts.bottomBarBoldMetrics, false);
    for (const kmo_status_bar_item_t& item : kStatusBarItems) {
      SCOPED_TRACE(item.name);
      EXPECT_EQ(!bar.findChild<QWidget*>(item.name)->isHidden(), c.visible.count(item.name) == 1);
    }

    // A bar under 40 pixels keeps what it shows.
    bar.setFixedWidth(39);
    settings["sb_exposureControl"] = 0;
    setStatusBarVisibility(bb, settings, c.useXMP, fonts.bottomBarBoldMetrics, false);
    for (const kmo_status_bar_item_t& item : kStatusBarItems)
      EXPECT_EQ(!bar.findChild<QWidget*>(item.name)->isHidden(), c.visible.count(item.name) == 1) << item.name;
  }
}

// With the debug switch the fitting tells each of its steps: the width it
// starts from, each item forced shown or hidden, what the forced pass leaves,
// each if-fits item made visible or skipped, where it stops and that it
// finished; without the switch it tells nothing.
TEST(BottomBarFitting, TheDebugSwitchTellsEachStepOnlyWhenOn) {
  const kmo_fontinfo_t fonts;
  const auto run = [&fonts](int total, bool extraDebug) {
    QStatusBar bar;
    kmo_bottom_bar_t bb;
    bb.bar = &bar;
    bar.setFixedWidth(total);
    const std::pair<const char*, int> widths[] = {{"sb_zoom", 50}, {"sb_imageSize", 40}, {"sb_loadTime", 900}};
    for (const auto& [name, width] : widths) {
      auto* widget = new QWidget(&bar);
      widget->setObjectName(QLatin1String(name));
      widget->setFixedWidth(width);
    }
    QHash<QString, QVariant> settings = statusBarDefaults();
    for (auto it = settings.begin(); it != settings.end(); ++it) it.value() = 0;
    settings[QStringLiteral("sb_zoom")] = 2;
    settings[QStringLiteral("sb_imageSize")] = 1;
    settings[QStringLiteral("sb_loadTime")] = 1;
    LogCapture::clear();
    setStatusBarVisibility(bb, settings, false, fonts.bottomBarBoldMetrics, extraDebug);
    return LogCapture::lines();
  };
  LogCapture log;
  for (int total : {400, 30, 130}) {
    SCOPED_TRACE(total);
    EXPECT_EQ(run(total, false).filter(QStringLiteral("setStatusBarVisibility")), QStringList());
  }
  const QString told = run(400, true).join(QLatin1Char('\n'));
  for (const char* step : {"setStatusBarVisibility: started total width= 400", "InitialPass:  sb_zoom forcedly IS visible",
                           "sb_imageSize forcedly NOT visible", "Remaining: 340", "widget \"sb_imageSize\" MADE VISIBLE",
                           "widget \"sb_loadTime\" SKIPPED", "setStatusBarVisibility: finished"})
    EXPECT_TRUE(told.contains(QLatin1String(step))) << step << "\n" << told.toStdString();
  EXPECT_FALSE(told.contains(QLatin1String("breaked"))) << told.toStdString();
  // Too narrow to fit anything: only the start is told.
  const QString narrow = run(30, true).join(QLatin1Char('\n'));
  EXPECT_TRUE(narrow.contains(QLatin1String("started total width= 30"))) << narrow.toStdString();
  EXPECT_FALSE(narrow.contains(QLatin1String("InitialPass"))) << narrow.toStdString();
  // Under 30 left after an item: the fitting tells where it stopped.
  const QString stopped = run(130, true).join(QLatin1Char('\n'));
  EXPECT_TRUE(stopped.contains(QLatin1String("breaked at pass"))) << stopped.toStdString();
  EXPECT_FALSE(stopped.contains(QLatin1String("setStatusBarVisibility: finished"))) << stopped.toStdString();
}

// A bar that lacks some of the items (a layout that leaves them out) passes
// over the missing ones in both passes and lays out the rest.
TEST(BottomBarFitting, ItemsMissingFromTheBarArePassedOver) {
  const kmo_fontinfo_t fonts;
  QStatusBar bar;
  kmo_bottom_bar_t bb;
  bb.bar = &bar;
  bar.setFixedWidth(400);
  for (const char* name : {"sb_zoom", "sb_imageSize"}) {
    auto* widget = new QWidget(&bar);
    widget->setObjectName(QLatin1String(name));
    widget->setFixedWidth(50);
  }
  QHash<QString, QVariant> settings = statusBarDefaults();
  for (auto it = settings.begin(); it != settings.end(); ++it) it.value() = 1;
  settings[QStringLiteral("sb_zoom")] = 2;
  setStatusBarVisibility(bb, settings, true, fonts.bottomBarBoldMetrics, false);
  EXPECT_FALSE(bar.findChild<QWidget*>(QStringLiteral("sb_zoom"))->isHidden());
  EXPECT_FALSE(bar.findChild<QWidget*>(QStringLiteral("sb_imageSize"))->isHidden());
}


// An icon is made again only when what it is made of changes, when other
// code has put another icon on the button, or when the last one came out
// empty; a style sheet equal to the one worn is left alone.
TEST(BottomBarPieces, IconsAreMadeOnlyWhenTheirMakingChanges) {
  QPushButton button;
  int made = 0;
  const auto grid = [&made] {
    ++made;
    return QIcon(":/svg/grid2.svg");
  };
  kmo_setIcon(&button, "grid", grid);
  ASSERT_FALSE(button.icon().isNull());
  const qint64 first = button.icon().cacheKey();
  kmo_setIcon(&button, "grid", grid);
  EXPECT_EQ(made, 1) << "same making, same icon";
  EXPECT_EQ(button.icon().cacheKey(), first);
  kmo_setIcon(&button, "grid 2", grid);
  EXPECT_EQ(made, 2) << "another making";
  button.setIcon(QIcon(":/svg/grid2w.svg"));
  kmo_setIcon(&button, "grid 2", grid);
  EXPECT_EQ(made, 3) << "an icon put on by other code is replaced";
  kmo_setIcon(&button, "grid 2", grid);
  EXPECT_EQ(made, 3);

  QPushButton empty;
  int tries = 0;
  const auto nothing = [&tries] {
    ++tries;
    return QIcon();
  };
  kmo_setIcon(&empty, "none", nothing);
  kmo_setIcon(&empty, "none", nothing);
  EXPECT_EQ(tries, 2) << "an empty icon is tried again";

  QPushButton file;
  kmo_setIconFile(&file, ":/svg/grid2.svg");
  EXPECT_FALSE(file.icon().isNull());
  const qint64 fileKey = file.icon().cacheKey();
  kmo_setIconFile(&file, ":/svg/grid2.svg");
  EXPECT_EQ(file.icon().cacheKey(), fileKey);
  kmo_setIconFile(&file, ":/svg/grid2w.svg");
  EXPECT_NE(file.icon().cacheKey(), fileKey);

  QWidget widget;
  kmo_setStyleSheet(&widget, "QWidget { color: red; }");
  EXPECT_EQ(widget.styleSheet(), "QWidget { color: red; }");
  kmo_setStyleSheet(&widget, "QWidget { color: red; }");
  kmo_setStyleSheet(&widget, QString());
  EXPECT_TRUE(widget.styleSheet().isEmpty());
}

// The bottom bar's pieces take an arrow cursor and no focus; each takes a
// name and a tip only when given one, its enabled and checkable states,
// and its width from its samples; the icon button makes its icon again
// only for another size.
TEST(BottomBarPieces, EachPieceTakesItsSetupAndItsSize) {
  KMO_BB_TwoWidthLabel centred("t", "9", "99", "tip", "count", true, nullptr);
  KMO_BB_TwoWidthLabel left("t", "9", "99", QString(), QString(), false, nullptr);
  KMO_BB_Combo combo("combo tip", "combo", false, nullptr);
  KMO_BB_VariableTextButton variable("1", "100%", "zoom", true, false, nullptr);
  KMO_BB_FixedTextButton fixed("E", QString(), true, true, nullptr);
  KMO_BB_SVGIconButton plain("plain", ":/svg/grid2.svg", "plain tip", false, nullptr);
  const struct {
    QWidget* widget;
    const char* name;
    const char* tip;
    bool enabled;
  } pieces[] = {{&centred, "count", "tip", true},          {&left, "", "", true},
                {&combo, "combo", "combo tip", false},      {&variable, "", "zoom", false},
                {&fixed, "", "", true},                     {&plain, "plain", "plain tip", false}};
  for (const auto& p : pieces) {
    SCOPED_TRACE(p.widget->metaObject()->className());
    EXPECT_EQ(p.widget->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(p.widget->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(p.widget->objectName(), QLatin1String(p.name));
    EXPECT_EQ(p.widget->toolTip(), QLatin1String(p.tip));
    EXPECT_EQ(p.widget->isEnabled(), p.enabled);
  }
  EXPECT_EQ(centred.alignment(), Qt::AlignCenter);
  EXPECT_EQ(left.alignment(), QLabel().alignment());
  EXPECT_TRUE(variable.isCheckable());
  EXPECT_TRUE(fixed.isCheckable());
  EXPECT_FALSE(plain.isCheckable());
  KMO_BB_FixedTextButton plainText("USM", QString(), false, true, nullptr);
  EXPECT_FALSE(plainText.isCheckable());
  plainText.setMyStyle("QPushButton { color: red; }", QFontMetrics(QFont()));
  EXPECT_EQ(plainText.styleSheet(), "QPushButton { color: red; }");

  plain.setMyStyle("QPushButton { color: blue; }", QSize(16, 16));
  EXPECT_EQ(plain.styleSheet(), "QPushButton { color: blue; }");
  EXPECT_EQ(plain.size(), QSize(18, 18));
  const qint64 icon16 = plain.icon().cacheKey();
  EXPECT_FALSE(plain.icon().isNull());
  plain.setMyStyle("QPushButton { color: blue; }", QSize(16, 16));
  EXPECT_EQ(plain.icon().cacheKey(), icon16);
  plain.setMyStyle("QPushButton { color: blue; }", QSize(20, 12));
  EXPECT_EQ(plain.size(), QSize(22, 14));
  EXPECT_NE(plain.icon().cacheKey(), icon16);

  // A group counts every child's width, one spacing share more than its
  // children, the extra room and four pixels.
  QWidget window;
  KMO_BB_Container group("group", &window);
  EXPECT_EQ(group.objectName(), "group");
  EXPECT_EQ(group.layout->contentsMargins(), QMargins());
  EXPECT_EQ(group.layout->alignment(), Qt::AlignCenter);
  group.spacingAllowance = 2;
  for (const int width : {10, 30, 50}) {
    auto* child = new QWidget(&group);
    child->setFixedWidth(width);
    group.layout->addWidget(child);
  }
  group.recalcWidth(5);
  EXPECT_EQ(group.width(), 90 + 4 * 2 + 5 + 4);
  EXPECT_EQ(group.property("fixed_width").toInt(), group.width());
  window.show();
  group.layout->itemAt(1)->widget()->hide();
  group.recalcSelected(0);
  EXPECT_EQ(group.width(), 60 + 3 * 2 + 4) << "the shown children";
  group.recalcSelected(2);
  EXPECT_EQ(group.width(), 90 + 4 * 2 + 4) << "a hidden child counted when selected";
}

}  // namespace

// The bar's two-state buttons name a picture for each state (the grid
// button shows the grid while a single image is shown and the single image
// while the grid is shown), and the folder statistics name a calendar for
// dark and light panels: every one of them is in the program.
TEST(BottomBarIcons, EachStatesPictureIsInTheResources) {
  for (const char* path :
       {":/svg/gridthumbs.svg", ":/svg/single-file.svg", ":/svg/filmstrip-show.svg", ":/svg/filmstrip-hide.svg",
        ":/svg/fullscreen-on.svg", ":/svg/fullscreen-off.svg", ":/svg/dock-hide.svg", ":/svg/dock-show.svg",
        ":/svg/calendar-edit.svg", ":/svg/calendar-edit-white.svg"}) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(QFile::exists(QString::fromLatin1(path)));
    EXPECT_FALSE(QIcon(QString::fromLatin1(path)).pixmap(16, 16).isNull());
  }
}

// The rating icons the bar keeps for the buttons: the star with its filled
// and its outline state, the asterisk and its bold form, each drawn from
// its own picture.
TEST_F(BottomBarTest, TheRatingIconsAreMadeFromTheirPictures) {
  const auto image = [](const QIcon& icon, QIcon::State state = QIcon::Off) {
    return icon.pixmap(32, 32, QIcon::Normal, state).toImage().convertToFormat(QImage::Format_ARGB32);
  };
  const auto picture = [](const char* path) {
    return QIcon(QString::fromLatin1(path)).pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
  };
  const struct {
    const char* what;
    QImage made;
    const char* path;
  } icons[] = {{"star on", image(bb.starIcon, QIcon::On), ":/svg/star-fill.svg"},
               {"star off", image(bb.starIcon, QIcon::Off), ":/svg/star-contour.svg"},
               {"asterisk", image(bb.asteriskIcon), ":/svg/asterisk-black.svg"},
               {"bold asterisk", image(bb.boldAsteriskIcon), ":/svg/asterisk-bold-black.svg"}};
  for (const auto& icon : icons) {
    SCOPED_TRACE(icon.what);
    ASSERT_FALSE(icon.made.isNull());
    EXPECT_EQ(icon.made, picture(icon.path));
  }
  EXPECT_NE(icons[2].made, icons[3].made) << "the bold asterisk is not the plain one";
  EXPECT_NE(icons[0].made, icons[1].made);
}

// The stars of a rating not set are outlines on every panel scheme: the
// middle of the star is empty, its edge drawn.
TEST(BottomBarIcons, TheUnsetRatingStarsAreOutlines) {
  for (const char* path : {":/svg/star-contour.svg", ":/svg/star-contour-disabled.svg",
                           ":/svg/star-contour-white.svg", ":/svg/star-contour-white-disabled.svg"}) {
    SCOPED_TRACE(path);
    const QImage star = QIcon(QString::fromLatin1(path)).pixmap(64, 64).toImage();
    ASSERT_FALSE(star.isNull());
    EXPECT_EQ(qAlpha(star.pixel(star.width() / 2, star.height() / 2)), 0);
    int drawn = 0;
    for (int y = 0; y < star.height(); ++y)
      for (int x = 0; x < star.width(); ++x) drawn += qAlpha(star.pixel(x, y)) > 128 ? 1 : 0;
    EXPECT_GT(drawn, 60);
    EXPECT_LT(drawn, star.width() * star.height() / 6);
  }
}

#include "kmo_bottom_bar_test.moc"
