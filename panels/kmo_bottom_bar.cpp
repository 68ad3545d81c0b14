/*
 * Builds the widgets of the bottom bar, styles and sizes them, and decides which of them the bar
 * has room to show. makeStatusBar creates the groups and labels, adds them to the QStatusBar in
 * the order of items(), then styles them; the pointers stay in kmo_bottom_bar_t, which the other
 * functions share. Button sizes are set before groups are fitted, because a group's width is the
 * sum of its children's widths. setStatusBarVisibility comes after that: it finds items by object
 * name and spends the bar's width on them. The state of the scene reaches the sharpening buttons
 * through setupProcButtons.
 */
#include "panels/kmo_bottom_bar.h"

#include <QAction>
#include <QDebug>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

#include "panels/base/status_bar_items.h"
#include "panels/base/usm_levels.h"
#include "panels/kmo_bb_button.h"
#include "panels/kmo_bb_combo.h"
#include "panels/kmo_bb_container.h"
#include "panels/kmo_bb_fixed_text_button.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "panels/kmo_bb_two_width_label.h"
#include "panels/kmo_bb_variable_text_button.h"
#include "panels/style_sheet.h"
#include "vocab/kmo_prefs.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"

namespace {

const QChar kDegree(0x00B0);

KMO_BB_Container* makeGroup(const char* name, QWidget* owner, int left, int right) {
  auto* group = new KMO_BB_Container(QString::fromLatin1(name), owner);
  group->setContentsMargins(left, 0, right, 0);
  return group;
}

// Adds a button to its group and refits the group.
template <typename Button>
Button* add(KMO_BB_Container* group, Button* button) {
  // Widths summed while building are provisional, since the buttons have not been styled or sized
  // yet; setStatusBarSpacing sums them again once setStatusBarStyles has done so.
  group->layout->addWidget(button);
  group->recalcWidth(0);
  return button;
}

// The object name stays empty because visibility is looked up by the name of the whole group, not
// of a button in it.
KMO_BB_SVGIconButton* iconButton(const char* icon, const QString& toolTip, bool enabled, QWidget* owner) {
  return new KMO_BB_SVGIconButton(QString(), QString::fromLatin1(icon), toolTip, enabled, owner);
}

KMO_BB_TwoWidthLabel* label(const char* name, const char* shortSample, const char* longSample,
                            const QString& toolTip, bool centred, QWidget* owner) {
  return new KMO_BB_TwoWidthLabel(QString(), QString::fromLatin1(shortSample), QString::fromLatin1(longSample),
                                  toolTip, QString::fromLatin1(name), centred, owner);
}

void buildNavigation(kmo_bottom_bar_t& bb, QWidget* owner) {
  // The sb_ names of single items and groups are the keys by which setStatusBarVisibility finds
  // them, so a name changed here must change in kStatusBarItems too, and settings stored under the
  // old name no longer apply.
  bb.openFile = new KMO_BB_SVGIconButton(QStringLiteral("sb_OpenFile"), QStringLiteral(":/svg/open-bottombar.svg"),
                                         QObject::tr("Open file"), true, owner);
  bb.fileNavigation = makeGroup("sb_fileNavigation", owner, 0, 0);
  bb.prevFile = add(bb.fileNavigation, iconButton(":/svg/file-prev.svg", QObject::tr("Previous file"), false, owner));
  bb.filePosition = add(bb.fileNavigation,
                        new KMO_BB_VariableTextButton(QStringLiteral("0/0"), QStringLiteral("9999/9999"),
                                                      QObject::tr("Select file by number in current folder"), false,
                                                      false, owner));
  bb.nextFile = add(bb.fileNavigation, iconButton(":/svg/file-next.svg", QObject::tr("Next file"), false, owner));
  bb.folderName = label("sb_folderName", "C:/Users/someuser/", "C:/Users/someusername long/Pictures/", QString(),
                        false, owner);
  bb.fileName = label("sb_fileName", "XXXXXXXXXX.WWW", "A5100hSLI12800NR1AAAAAA.ARW", QString(), true, owner);
  // Equal short and long samples give this label one width under all text behaviours; sb_loadTime
  // works the same way.
  bb.fileNameSelected =
      label("sb_fileNameSelected", "[Sell]", "[Sell]", QObject::tr("Current file selection state"), true, owner);
  bb.selectedCount = label("sb_selectedCount", "999", "99999", QObject::tr("Selected files count"), true, owner);
  bb.imageSize = label("sb_imageSize", "7000x5000", "19999x17777", QString(), true, owner);
}

void buildViewControls(kmo_bottom_bar_t& bb, QWidget* owner) {
  bb.rawJpegSelector = makeGroup("sb_rawJpegSelector", owner, 1, 4);
  bb.viewRaw = add(bb.rawJpegSelector,
                   new KMO_BB_FixedTextButton(QStringLiteral("R"), QObject::tr("View RAW image"), true, false, owner));
  bb.viewInternalJpeg = add(bb.rawJpegSelector,
                            new KMO_BB_FixedTextButton(QStringLiteral("I"), QObject::tr("View internal (embedded) JPEG"),
                                                       true, false, owner));
  bb.viewExternalJpeg =
      add(bb.rawJpegSelector, new KMO_BB_FixedTextButton(QStringLiteral("E"),
                                                         QObject::tr("View external JPEG (RAW+JPEG mode)"), true,
                                                         false, owner));
  bb.exifData = label("sb_exifData", "1/1600 f/2.8 +1 @ISO800 300mm AWB", "1/1500 f/18 +12/3 ISO64000 165mm AWB F",
                      QString(), true, owner);
  bb.zoom = makeGroup("sb_zoom", owner, 1, 4);
  bb.zoomOut = add(bb.zoom, iconButton(":/svg/zoom-minus.svg", QObject::tr("Zoom out"), false, owner));
  bb.zoomRatio = add(bb.zoom, new KMO_BB_VariableTextButton(QString(), QStringLiteral("10000%"),
                                                            QObject::tr("Zoom ratio. Click to fit image to screen"),
                                                            true, false, owner));
  bb.zoomIn = add(bb.zoom, iconButton(":/svg/zoom-plus.svg", QObject::tr("Zoom in"), false, owner));
  bb.loadTime = label("sb_loadTime", "5.555s ", "5.555s ", QString(), true, owner);

  bb.channelSelector = makeGroup("sb_channelSelector", owner, 1, 14);
  // The order matters to setStatusBarStyles: indexes 0 to 2 get red, green and blue as their
  // checked text colour, while index 3 is styled like the ordinary text buttons.
  const char* const channels[4][2] = {{"R", "View Red channel"},
                                      {"G", "View Green channel"},
                                      {"B", "View Blue channel"},
                                      {"BW", "View BW conversion"}};
  for (int i = 0; i < 4; ++i)
    bb.channelButtons[i] =
        add(bb.channelSelector, new KMO_BB_FixedTextButton(QString::fromLatin1(channels[i][0]),
                                                           QObject::tr(channels[i][1]), true, true, owner));

  bb.usmButtons = makeGroup("sb_USMButtons", owner, 1, 14);
  bb.usm = add(bb.usmButtons, new KMO_BB_FixedTextButton(QStringLiteral("USM"),
                                                         QObject::tr("Screen sharpening (unsharp mask)"), true, false,
                                                         owner));
  // The gap becomes layout index 1 and moves the two focus-peaking buttons to 2 and 3, positions
  // that the bit mask in setupProcButtons depends on. It is not a widget, so recalcWidth counts it
  // as one more gap and not by its own width.
  bb.usmButtons->layout->addSpacing(owner->fontMetrics().horizontalAdvance(QLatin1Char('w')));
  bb.usmButtons->recalcWidth(0);
  bb.focusPeakEdges = add(bb.usmButtons, new KMO_BB_FixedTextButton(QStringLiteral("E"),
                                                                    QObject::tr("Display contrast edges"), true, false,
                                                                    owner));
  bb.focusPeakDetails = add(bb.usmButtons, new KMO_BB_FixedTextButton(QStringLiteral("D"),
                                                                      QObject::tr("Display fine details"), true,
                                                                      false, owner));

  bb.inspectionButtons = makeGroup("sb_InspectionButtons", owner, 1, 14);
  bb.shadowBoost = add(bb.inspectionButtons,
                       new KMO_BB_FixedTextButton(QStringLiteral("S"),
                                                  QObject::tr("Shadow boost (to examine shadow noise)"), true, false,
                                                  owner));
  bb.highlightBoost =
      add(bb.inspectionButtons,
          new KMO_BB_FixedTextButton(QStringLiteral("H"),
                                     QObject::tr("Highlights inspection (to examine highlights details)"), true, false,
                                     owner));
  bb.linearMode = add(bb.inspectionButtons, new KMO_BB_FixedTextButton(QStringLiteral("L"),
                                                                       QObject::tr("Linear mode preview"), true,
                                                                       false, owner));
}

void buildProcessingControls(kmo_bottom_bar_t& bb, QWidget* owner) {
  bb.exposureControl = makeGroup("sb_exposureControl", owner, 1, 2);
  bb.exposureMinus = add(bb.exposureControl, iconButton(":/svg/exposure-minus.svg",
                                                        QObject::tr("Decrease exposure correction"), false, owner));
  bb.exposureValue = add(bb.exposureControl, new KMO_BB_VariableTextButton(
                                                 QStringLiteral("0.00EV"), QStringLiteral("-0.00EV"),
                                                 QObject::tr("Exposure correction on/off"), true, false, owner));
  bb.exposurePlus = add(bb.exposureControl, iconButton(":/svg/exposure-plus.svg",
                                                       QObject::tr("Increase exposure correction"), false, owner));
  bb.oeueControl = makeGroup("sb_oeueControl", owner, 1, 4);
  bb.overExposure = add(bb.oeueControl, new KMO_BB_FixedTextButton(QStringLiteral("OE"),
                                                                   QObject::tr("Display overexposed areas"), true,
                                                                   false, owner));
  bb.underExposure = add(bb.oeueControl, new KMO_BB_FixedTextButton(QStringLiteral("UE"),
                                                                    QObject::tr("Display underexposed areas"), true,
                                                                    false, owner));
  bb.wbPresets = new KMO_BB_Combo(QObject::tr("Select White Balance preset"), QStringLiteral("sb_WBPresets"), false,
                                  owner);
  // A group around a single button, which gives the item its name and a "fixed_width";
  // setWBButtonWidth refits it when the sample changes.
  bb.wbTune = makeGroup("sb_WBTune", owner, 0, 0);
  bb.wbTuneButton = add(bb.wbTune, new KMO_BB_VariableTextButton(
                                       QString(), QStringLiteral("7777K/-99"),
                                       QObject::tr("Set White Balance by Color Temperature/Tint"), false, false, owner));
  bb.contrastCurve = makeGroup("sb_contrastCurve", owner, 1, 4);
  bb.contrastDown =
      add(bb.contrastCurve, iconButton(":/svg/contrast-down.svg", QObject::tr("Decrease contrast"), false, owner));
  bb.contrastValue = add(bb.contrastCurve, new KMO_BB_VariableTextButton(QStringLiteral("G2.2"),
                                                                         QStringLiteral("sRGB"), QString(), false,
                                                                         true, owner));
  bb.contrastUp =
      add(bb.contrastCurve, iconButton(":/svg/contrast-up.svg", QObject::tr("Increase contrast"), false, owner));
  bb.rotationControl = makeGroup("sb_rotationControl", owner, 1, 4);
  bb.rotateRight = add(bb.rotationControl, iconButton(":/svg/arrow-cw.svg",
                                                      QObject::tr("Rotate image 90%1 clockwise").arg(kDegree), false,
                                                      owner));
  bb.rotationAngle = add(bb.rotationControl, new KMO_BB_VariableTextButton(QStringLiteral("0%1").arg(kDegree),
                                                                           QStringLiteral("270%1").arg(kDegree),
                                                                           QString(), false, true, owner));
  bb.rotationAngle->setProperty("batchmode", false);
  bb.rotationAngle->setProperty("angle", 0);
  bb.rotateLeft = add(bb.rotationControl,
                      iconButton(":/svg/arrow-ccw.svg",
                                 QObject::tr("Rotate image 90%1 counter-clockwise").arg(kDegree), false, owner));
}

void buildXmpControls(kmo_bottom_bar_t& bb, QWidget* owner) {
  // One icon serves both states: Qt draws the filled star while a button is checked and the
  // contour while it is not.
  bb.starIcon.addFile(QStringLiteral(":/svg/star-fill.svg"), QSize(), QIcon::Normal, QIcon::On);
  bb.starIcon.addFile(QStringLiteral(":/svg/star-contour.svg"), QSize(), QIcon::Normal, QIcon::Off);
  bb.asteriskIcon = QIcon(QStringLiteral(":/svg/asterisk-black.svg"));
  bb.boldAsteriskIcon = QIcon(QStringLiteral(":/svg/asterisk-bold-black.svg"));

  bb.ratingControl = makeGroup("sb_ratingControl", owner, 1, 4);
  bb.ratingControl->spacingAllowance = 2;
  for (int i = 0; i < 7; ++i) {
    // Positions 0 to 6 carry the ratings -1 to 5: position 0 is the reject button "R", position 1
    // is "X" for rating 0, and positions 2 to 6 show the star, so the third star is position 4
    // with rating 3.
    const int rating = i - 1;
    auto* button = new KMO_BB_Button(owner);
    button->setText(i == 0 ? QStringLiteral("R") : i == 1 ? QStringLiteral("X") : QString());
    if (i >= 2)
      button->setIcon(bb.starIcon);
    button->setProperty("rating", rating);
    button->setProperty("batchmode", 0);
    button->setCheckable(i != 1);
    button->setToolTip(QObject::tr("Set XMP rating to %1")
                           .arg(rating < 0 ? QObject::tr("Reject") : QString::number(rating)));
    bb.ratingButtons[i] = add(bb.ratingControl, button);
  }
  bb.ratingButtons[0]->setProperty("bmode", 0);
  bb.ratingControl->layout->setSpacing(3);

  bb.xmpLabelIndicator = makeGroup("sb_xmpLabelIndicator", owner, 1, 4);
  bb.labelIndicator = add(bb.xmpLabelIndicator, new KMO_BB_Button(owner));

  bb.labelControl = makeGroup("sb_labelControl", owner, 1, 4);
  bb.labelControl->spacingAllowance = 2;
  for (int i = 0; i < 6; ++i) {
    auto* button = new KMO_BB_Button(owner);
    button->setText(i == 0 ? QStringLiteral("X") : QStringLiteral("  "));
    button->setCheckable(i != 0);
    button->setProperty("label", i);
    button->setProperty("batchmode", false);
    bb.labelButtons[i] = add(bb.labelControl, button);
  }
  bb.labelControl->layout->setSpacing(3);
}

void buildWindowControls(kmo_bottom_bar_t& bb, QWidget* owner) {
  bb.multiwindowButtons = makeGroup("sb_multiwindowButtons", owner, 0, 0);
  bb.twoWindows = add(bb.multiwindowButtons,
                      new KMO_BB_SVGIconButton(QString(), QStringLiteral(":/svg/grid2.svg"),
                                               QStringLiteral(":/svg/grid2w.svg"), QStringLiteral(":/svg/grid2g.svg"),
                                               QObject::tr("2-window mode"), true, owner));
  bb.fourWindows = add(bb.multiwindowButtons,
                       new KMO_BB_SVGIconButton(QString(), QStringLiteral(":/svg/grid4.svg"),
                                                QStringLiteral(":/svg/grid4w.svg"),
                                                QStringLiteral(":/svg/grid4g.svg"), QObject::tr("4-window mode"), true,
                                                owner));
  bb.statusBarButtons = makeGroup("sb_statusBarButtons", owner, 0, 0);
  bb.gridButton = add(bb.statusBarButtons,
                      iconButton(":/svg/gridthumbs.svg", QObject::tr("Toggle Single file/grid"), true, owner));
  bb.fullScreen =
      add(bb.statusBarButtons, iconButton(":/svg/fullscreen-on.svg", QObject::tr("Fullscreen On/Off"), true, owner));
  bb.filmstrip = add(bb.statusBarButtons,
                     iconButton(":/svg/filmstrip-show.svg", QObject::tr("Hide/show Filmstrip panel"), true, owner));
  bb.hidePanels = add(bb.statusBarButtons,
                      iconButton(":/svg/dock-hide.svg", QObject::tr("Hide/show information panels"), true, owner));
  bb.settingsButton =
      add(bb.statusBarButtons, iconButton(":/svg/settings.svg", QObject::tr("Customize Kelmora"), true, owner));
  // setMenu does not take ownership, so the button is made the menu's parent and deletes it along
  // with itself.
  bb.settingsMenu = new QMenu(bb.settingsButton);
  bb.settingsButton->setMenu(bb.settingsMenu);
}

// An integer preference limited to 0..999999.
int clamped(const KMO_Prefs& prefs, const pref_key_t& key) {
  return qBound(0, prefs.ints.value(key), 999999);
}

QString style(const kmo_bottom_bar_env_t& env, const char* key) { return env.style.value(QString::fromLatin1(key)); }

// Marker colours of the focus-peaking buttons, by preference value.
const char* const kMarkerColors[7] = {"#ff0000", "#00ff00", "#0000ff", "#00ffff", "#ff00ff", "#ffff00", "#ffffff"};

// The small-button template filled with its colours, margin and font size;
// empty when the style table has no template, so the button keeps the
// default look instead of a half-filled sheet.
QString smallButtonStyle(const kmo_bottom_bar_env_t& env, const QString& checkedText) {
  const QString pattern = style(env, "smallButtonStyle");
  if (pattern.isEmpty())
    return QString();
  // The first call fills the five colours together and the two numeric calls take the lowest
  // markers that remain, so the template has to number its colours %1 to %5, the margin %6 and the
  // font size %7.
  return pattern
      .arg(QStringLiteral("black"), style(env, "active_button_bg"), checkedText, style(env, "checked_button_bg"),
           style(env, "disabled_button_bg"))
      .arg(2)
      .arg(env.fonts.bottomBarFontSize);
}

}  // namespace

QVector<QWidget*> kmo_bottom_bar_t::items() const {
  // openFile is the first widget built, so a null pointer here means that nothing has been built
  // yet and callers get an empty list.
  if (!openFile)
    return {};
  // This is the order of the items on the bar. makeStatusBar puts the stretch right after
  // labelControl, which pushes the last two groups to the far end, and clearStatusBar walks the
  // same list backwards.
  return {openFile,       fileNavigation,   folderName,        fileName,      fileNameSelected,
          selectedCount,  imageSize,        rawJpegSelector,   exifData,      zoom,
          loadTime,       channelSelector,  usmButtons,        inspectionButtons, exposureControl,
          oeueControl,    wbPresets,        wbTune,            contrastCurve, rotationControl,
          ratingControl,  xmpLabelIndicator, labelControl,     multiwindowButtons, statusBarButtons};
}

// A missing or damaged stored value is no error: parseStatusBarSettings starts from the defaults
// and overrides just what it can read.
QHash<QString, QVariant> initStatusBarSettings() {
  KMO_Settings settings("Prefs");
  return parseStatusBarSettings(settings.value(QStringLiteral("StatusBarItems")));
}

void storeStatusBarSettings(const QHash<QString, QVariant>& settings) {
  KMO_Settings store("Prefs");
  store.setValue(QStringLiteral("StatusBarItems"), statusBarSettingsText(settings));
}

// These labels stand on the bar by themselves, so no container has to be refitted. Visibility is
// not worked out again here, so items shown earlier stay shown even if the labels grow.
void resizeStatusBarLabels(kmo_bottom_bar_t& bb, const QFontMetrics& metrics, int behaviour) {
  for (KMO_BB_TwoWidthLabel* label : {bb.fileName, bb.folderName, bb.imageSize, bb.exifData, bb.loadTime})
    if (label)
      setTwoWidthLabelWidth(label, metrics, behaviour);
}

// Creates the widgets anew and overwrites the pointers in bb. Which items are shown is not decided
// here; that takes a later setStatusBarVisibility call, once the bar has its real width.
void makeStatusBar(kmo_bottom_bar_t& bb, QStatusBar* bar, QWidget* owner, const kmo_bottom_bar_env_t& env) {
  bb.bar = bar;
  bar->setCursor(Qt::ArrowCursor);
  buildNavigation(bb, owner);
  buildViewControls(bb, owner);
  buildProcessingControls(bb, owner);
  buildXmpControls(bb, owner);
  buildWindowControls(bb, owner);
  bb.stretch = new QLabel(owner);
  // addPermanentWidget makes the bar the parent of the item, which is why findChild on the bar can
  // find it later.
  for (QWidget* item : bb.items()) {
    bar->addPermanentWidget(item, 0);
    // The empty stretch label has factor 99 against 0 for the items, so it takes up the spare
    // width and separates the label buttons from the window controls.
    if (item == bb.labelControl)
      bar->addPermanentWidget(bb.stretch, 99);
  }
  setStatusBarStyles(bb, env);
  // Replaces the initial sample of the white-balance button with the one for the preferred mode,
  // measured for three channels; another mode or channel count needs another call.
  setWBButtonWidth(bb, clamped(env.prefs, pref_key::WBShowMode), 3, env.fonts);
}

// Can be run again after a change of fonts, colours or preferences, but needs the widgets from
// makeStatusBar. Button sizes have to be set before setStatusBarSpacing, which adds them up.
void setStatusBarStyles(kmo_bottom_bar_t& bb, const kmo_bottom_bar_env_t& env) {
  const kmo_fontinfo_t& fonts = env.fonts;
  kmo_setStyleSheet(bb.settingsMenu, env.menuStyleSheet);
  kmo_setStyleSheet(bb.bar, QStringLiteral("QStatusBar {background-color: %1; color: white;} QStatusBar::item "
                                       "{border-right: 2px solid #000000;} ")
                            .arg(style(env, "statusbar_color")));
  // The limits keep the preference a valid index into the three heights: a stored 5 counts as 2
  // and gives a maximum height of 43.
  const int fontStep = qBound(0, env.prefs.ints.value(pref_key::BottomBarFont), 2);
  const int heights[3] = {36, 39, 43};
  bb.bar->setMaximumHeight(heights[fontStep]);

  bb.wbPresets->setFont(kmo_interface_font(fonts.bottomBarFontSize));
  kmo_setStyleSheet(bb.wbPresets, style(env, "st_comboStyle"));
  bb.wbPresets->setFixedWidth(fonts.bottomBarMetrics.horizontalAdvance(QStringLiteral("FluorescentHigh XXY")));
  for (KMO_BB_VariableTextButton* button : {bb.filePosition, bb.wbTuneButton, bb.contrastValue}) {
    kmo_setStyleSheet(button, style(env, "whiteFontButtonStyle"));
    setVariableTextButtonWidth(button, fonts.bottomBarBoldMetrics);
  }

  // A line height of 16 gives 19.2, cut to 19: the icons are 19 by 19 in buttons of 21 by 21, and
  // the wider open-file icon is 29 by 19 in a button of 31 by 21.
  const int c = int(fonts.bottomBarLineHeight * 1.2);
  const QSize icon(c, c);
  bb.openFile->setMyStyle(style(env, "iconButtonStyle"), QSize(c + 10, c));
  for (KMO_BB_SVGIconButton* button :
       {bb.zoomIn, bb.zoomOut, bb.exposurePlus, bb.exposureMinus, bb.contrastDown, bb.contrastUp, bb.rotateRight,
        bb.rotateLeft, bb.prevFile, bb.nextFile, bb.twoWindows, bb.fourWindows, bb.fullScreen, bb.hidePanels,
        bb.filmstrip})
    button->setMyStyle(style(env, "iconButtonStyle"), icon);
  if (bb.gridButton)
    bb.gridButton->setMyStyle(style(env, "iconButtonStyle"), icon);
  bb.settingsButton->setMyStyle(style(env, "iconButtonStyle2"), icon);

  for (KMO_BB_FixedTextButton* button : {bb.viewRaw, bb.viewInternalJpeg, bb.viewExternalJpeg, bb.shadowBoost,
                                         bb.highlightBoost, bb.linearMode, bb.channelButtons[3], bb.overExposure,
                                         bb.underExposure})
    button->setMyStyle(style(env, "bwButtonStyle"), fonts.bottomBarBoldMetrics);
  bb.usm->setMyStyle(style(env, "bwButtonStyle2"), fonts.bottomBarBoldMetrics);
  for (KMO_BB_VariableTextButton* button : {bb.exposureValue, bb.rotationAngle}) {
    kmo_setStyleSheet(button, style(env, "bwButtonStyle"));
    setVariableTextButtonWidth(button, fonts.bottomBarBoldMetrics);
  }
  kmo_setStyleSheet(bb.zoomRatio, style(env, "bwButtonStyle"));
  setVariableTextButtonWidth(bb.zoomRatio, fonts.bottomBarMetrics);
  const char* const channelColors[3] = {"red", "green", "blue"};
  for (int i = 0; i < 3; ++i)
    bb.channelButtons[i]->setMyStyle(smallButtonStyle(env, QString::fromLatin1(channelColors[i])),
                                     fonts.bottomBarBoldMetrics);
  setProcButtonsStyle(bb, env);

  // With a character width of 9, x is 10.8; the cast drops the fraction after the addition, so
  // rating buttons are 14 by 17 and label buttons 17 by 17.
  const double x = fonts.bottomBarCharWidth * 1.2;
  for (KMO_BB_Button* button : bb.ratingButtons) {
    kmo_setStyleSheet(button, style(env, "ratingButtonStyle"));
    button->setFixedSize(int(x + 4), int(x + 7));
  }
  const int square = int(x + 7);
  for (KMO_BB_Button* button : bb.labelButtons) {
    // This stores the template and font size without applying them. The button keeps its present
    // sheet until applyColors runs, so new colours or fonts need that call afterwards.
    button->styleTemplate = style(env, "labelButtonStyle");
    button->fontSize = fonts.bottomBarFontSize;
    button->setFixedSize(square, square);
  }
  bb.labelIndicator->styleTemplate = style(env, "labelButtonStyle");
  bb.labelIndicator->fontSize = fonts.bottomBarFontSize;
  bb.labelIndicator->setFixedSize(square, square);

  const int behaviour = env.statusBarSettings.value(QString::fromLatin1(kStatusBarTextBehaviourKey), 0).toInt();
  const std::pair<KMO_BB_TwoWidthLabel*, const char*> labels[] = {
      {bb.fileName, "labelStyle"},  {bb.fileNameSelected, "labelStyleRed"}, {bb.selectedCount, "labelStyleWhite"},
      {bb.folderName, "labelStyle"}, {bb.imageSize, "labelStyle"},         {bb.exifData, "labelStyle"},
      {bb.loadTime, "labelStyle"}};
  for (const auto& [item, key] : labels) {
    kmo_setStyleSheet(item, style(env, key));
    setTwoWidthLabelWidth(item, fonts.bottomBarMetrics, behaviour);
  }
  // Comes last because it sums the widths fixed above. The unit of spacing is the width of an "i",
  // so the gaps grow with the font.
  setStatusBarSpacing(bb, env, fonts.bottomBarMetrics.horizontalAdvance(QLatin1Char('i')));
}

// Restyles just the two focus-peaking buttons, so a new marker colour does not need the whole bar
// restyled. The group is not refitted here.
void setProcButtonsStyle(kmo_bottom_bar_t& bb, const kmo_bottom_bar_env_t& env) {
  const auto marker = [&env](const pref_key_t& key) {
    // Preferences out of range fall on the ends of the table: 9 gives entry 6, "#ffffff", and -1
    // gives entry 0, "#ff0000".
    return QString::fromLatin1(kMarkerColors[qBound(0, clamped(env.prefs, key), 6)]);
  };
  bb.focusPeakEdges->setMyStyle(smallButtonStyle(env, marker(pref_key::FP_EdgeColor)),
                                env.fonts.bottomBarBoldMetrics);
  bb.focusPeakDetails->setMyStyle(smallButtonStyle(env, marker(pref_key::FP_DetailColor)),
                                  env.fonts.bottomBarBoldMetrics);
}

void setStatusBarSpacing(kmo_bottom_bar_t& bb, const kmo_bottom_bar_env_t& env, int spacing) {
  const int half = spacing / 2;
  // The allowance has to be set before the recalculation, which reads it. It changes the width
  // reserved for the group, not the spacing of the layout itself.
  const auto fit = [](KMO_BB_Container* group, int allowance, int extra) {
    group->spacingAllowance = allowance;
    group->recalcWidth(extra);
  };
  fit(bb.rawJpegSelector, half, 0);
  fit(bb.oeueControl, spacing, 0);
  fit(bb.usmButtons, spacing + 1, 0);
  fit(bb.inspectionButtons, spacing, 0);
  // Has to run after the sharpening group got its allowance, because recalcSelected reads it. With
  // a scene state, the full width just set gives way to one for the buttons in use; without one
  // the full width stays.
  setupProcButtons(bb, env);
  fit(bb.channelSelector, spacing, 0);
  fit(bb.fileNavigation, 0, 0);
  fit(bb.exposureControl, spacing, 0);
  fit(bb.contrastCurve, spacing, 0);
  fit(bb.rotationControl, half, 0);
  fit(bb.zoom, spacing, 0);
  fit(bb.wbTune, 0, 0);
  fit(bb.multiwindowButtons, half, 12);
  fit(bb.statusBarButtons, half, 25);
  fit(bb.ratingControl, 0, 0);
  fit(bb.xmpLabelIndicator, 0, 0);
  fit(bb.labelControl, 0, 0);
}

// Brings the sharpening and focus-peaking controls in line with the preferences and the scene. A
// button and its menu action get the same state, so both ways to reach a function agree.
void setupProcButtons(kmo_bottom_bar_t& bb, const kmo_bottom_bar_env_t& env) {
  const kmo_proc_actions_t& actions = env.actions;
  kmo_proc_scene_t scene;
  // With no scene, or one that reports no state, the preferences alone decide whether the
  // sharpening button is checked. Visibility, the group width and the focus-peaking buttons are
  // left as they are.
  if (!env.scene || !env.scene->sceneState(scene)) {
    const bool on = usmLevels(env.prefs).start >= 0;
    bb.usm->setMyStyle(style(env, "bwButtonStyle"), env.fonts.bottomBarBoldMetrics);
    bb.usm->setChecked(on);
    if (actions.screenSharpening)
      actions.screenSharpening->setChecked(on);
    return;
  }

  const kmo_proc_buttons_t plan = procButtonsPlan(env.prefs, scene);
  // The action may be null, in which case just the button is changed; the button itself must
  // exist.
  const auto showAndEnable = [](QWidget* button, QAction* action, bool on) {
    button->setVisible(on);
    button->setEnabled(on);
    if (action) {
      action->setVisible(on);
      action->setEnabled(on);
    }
  };
  showAndEnable(bb.usm, actions.screenSharpening, plan.usmShown);
  if (actions.focusPeakingMenu) {
    actions.focusPeakingMenu->setEnabled(plan.focusPeakingMenu);
    actions.focusPeakingMenu->menuAction()->setEnabled(plan.focusPeakingMenu);
  }
  showAndEnable(bb.focusPeakEdges, actions.focusPeakEdge, plan.edgeMarking);
  showAndEnable(bb.focusPeakDetails, actions.focusPeakDetails, plan.detailMarking);

  // Layout positions: sharpening 0, the spacer 1, edges 2, details 3.
  const unsigned counted = (plan.usmShown ? 1u : 0u) | (plan.edgeMarking ? 4u : 0u) | (plan.detailMarking ? 8u : 0u);
  // The mask is needed because a button just shown still reports isVisible() as false while its
  // group is hidden. With sharpening alone the mask is 1: a button 30 wide and an allowance of 6
  // give 30 + 2 * 6 + 4 = 46. With all three buttons it is 1 + 4 + 8 = 13.
  bb.usmButtons->recalcSelected(counted);

  if (plan.sharpening)
    env.scene->setupSharpener();
  if (plan.levelChanged)
    env.scene->setSceneLevel(plan.level);

  // Level -1 leaves the button unchecked, 0 checks it in the normal style and 1 checks it in the
  // bold one, so the two sharpening settings can be told apart.
  bb.usm->setMyStyle(style(env, plan.level > 0 ? "bwButtonStyleBold" : "bwButtonStyle"),
                     env.fonts.bottomBarBoldMetrics);
  bb.usm->setChecked(plan.level >= 0);
  if (actions.screenSharpening)
    actions.screenSharpening->setChecked(plan.level >= 0);
}

void setWBButtonWidth(kmo_bottom_bar_t& bb, int mode, int channels, const kmo_fontinfo_t& fonts) {
  // Fewer than three channels leaves the previous sample and width in force.
  if (channels < 3)
    return;
  const bool four = channels > 3;
  QString sample;
  switch (mode) {
    case 3:
      sample = four ? QStringLiteral("+1.00 1.00 +1.00 1.00") : QStringLiteral("+1.00 1.00 +1.00");
      break;
    case 2:
      sample = four ? QStringLiteral("1.00 1.00 1.00 1.00") : QStringLiteral("1.00 1.00 1.00");
      break;
    case 1:
      sample = QStringLiteral("1999mrD/-273");
      break;
    // Covers mode 0 and the values above 3, which the preference limit of 999999 lets through.
    default:
      sample = QStringLiteral("9999K/-273");
      break;
  }
  // Kept in the button so that a later setStatusBarStyles measures the same sample.
  bb.wbTuneButton->sampleText = sample;
  setVariableTextButtonWidth(bb.wbTuneButton, fonts.bottomBarBoldMetrics);
  // The group's width is fixed, so it would not follow the button by itself.
  bb.wbTune->recalcWidth(0);
}

// Shares out the bar's width in two stages: items set to always are counted first, without a check
// for room, then if-fits items are added by fitPass and table order while room is left. The result
// holds for the present width, so a resized bar needs another call.
void setStatusBarVisibility(kmo_bottom_bar_t& bb, const QHash<QString, QVariant>& statusBarSettings, bool useXMP,
                            const QFontMetrics& boldMetrics, bool extraDebug) {
  if (!bb.bar)
    return;
  const int total = bb.bar->width();
  if (extraDebug)
    qDebug() << "setStatusBarVisibility: started total width=" << total;
  // On a bar narrower than 40 the items keep the visibility they had.
  if (total < 40)
    return;

  // Forced pass: the items the user always wants, the rest hidden.
  int used = 0;
  for (const kmo_status_bar_item_t& item : kStatusBarItems) {
    QWidget* widget = bb.bar->findChild<QWidget*>(QString::fromLatin1(item.name));
    if (!widget)
      continue;
    // A name missing from the settings gives an invalid variant, which converts to 0 and so to
    // hidden.
    const int mode = statusBarSettings.value(QString::fromLatin1(item.name)).toInt();
    const bool shown = mode == KMO_SB_Always && (!item.needsXMP || useXMP);
    // If-fits items are hidden here as well, so the second stage starts with none of them shown
    // and an earlier result cannot linger.
    widget->setVisible(shown);
    if (shown)
      used += widget->width() + 10;
    if (extraDebug)
      qDebug() << "setStatusBarVisibility InitialPass: " << item.name
               << (shown ? "forcedly IS visible, itemwidth=" : "forcedly NOT visible, itemwidth=") << widget->width();
  }
  // A shown item costs its width plus 10: two items 200 and 90 wide use 310, which leaves 690 of
  // 1000.
  int remaining = total - used;
  if (extraDebug)
    qDebug() << "setStatusBarVisibility InitialPass finished, enabled width= " << used << "Remaining:" << remaining;
  if (remaining <= 0)
    return;

  // The if-fits items, in table order, while they fit.
  for (int pass = 0; pass < 2; ++pass) {
    // The whole table is walked once per pass, so an item of pass 1 waits until those of pass 0
    // have been tried, even if it comes earlier in the table.
    for (const kmo_status_bar_item_t& item : kStatusBarItems) {
      const QString name = QString::fromLatin1(item.name);
      if (item.fitPass != pass || statusBarSettings.value(name).toInt() != KMO_SB_IfFits)
        continue;
      QWidget* widget = bb.bar->findChild<QWidget*>(name);
      if (!widget)
        continue;
      // Groups store their computed width in "fixed_width"; an item without that property gives 0
      // there, so its actual width counts.
      int need = qMax(widget->width(), widget->property("fixed_width").toInt());
      auto* textLabel = qobject_cast<QLabel*>(widget);
      // A label may hold text wider than its present width, so the text is measured too, in bold.
      // sb_exifData is exempt and counts at its width alone.
      if (textLabel && name != QLatin1String("sb_exifData"))
        need = qMax(need, boldMetrics.horizontalAdvance(textLabel->text()));
      // A reserve of 20 is held back: with 120 remaining, an item needing 100 is skipped, while
      // one needing 99 is shown and leaves 120 - 109 = 11. A skipped item does not end the pass,
      // so a narrower one after it can still get in.
      const bool fits = need < remaining - 20;
      if (fits) {
        widget->setVisible(true);
        remaining -= qMax(widget->width(), need) + 10;
      }
      if (extraDebug)
        qDebug() << "setStatusBarVisibility pass" << pass << "widget" << name
                 << (fits ? "MADE VISIBLE, itemwidth=" : "SKIPPED, itemwidth/fixed=") << need << "delta=" << remaining;
      // Below 30 the reserve leaves less than 10 for another item, so the search ends, for the
      // second pass too.
      if (remaining < 30) {
        if (extraDebug)
          qDebug() << "setStatusBarVisibility breaked at pass" << pass << "delta" << remaining;
        return;
      }
    }
  }
  if (extraDebug)
    qDebug() << "setStatusBarVisibility: finished";
}

// removeWidget hides a widget and takes it off the bar but does not delete it, and the pointers in
// bb stay set.
void clearStatusBar(kmo_bottom_bar_t& bb) {
  if (!bb.bar)
    return;
  const QVector<QWidget*> items = bb.items();
  for (int i = items.size() - 1; i >= 0; --i) {
    if (items[i] == bb.labelControl && bb.stretch)
      bb.bar->removeWidget(bb.stretch);  // it follows the label buttons
    bb.bar->removeWidget(items[i]);
  }
}
