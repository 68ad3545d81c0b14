// The display controller's answers to the end of a display, on a
// constructed window: the answers other features own reach them through
// what the composition root handed over.
#include <gtest/gtest.h>
#include <QStringList>

#include <cstring>

#include <QCoreApplication>
#include <QStatusBar>

#include <QAbstractButton>
#include <QAction>
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "culling/control/culling_controller.h"
#include "culling/control/window_culling.h"
#include "mainwindow/kmo_mainwindow.h"
#include "panels/kmo_bb_combo.h"
#include "panels/kmo_bb_container.h"
#include "panels/kmo_bb_fixed_text_button.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "panels/kmo_bb_two_width_label.h"
#include "panels/kmo_bb_variable_text_button.h"
#include "panels/kmo_bottom_bar.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_set_manual_wb.h"
#include "processing/raw_processor.h"
#include "processing/tone_curves.h"
#include "render/kmo_scene.h"
#include "shortcuts/base/kmo_keyact.h"
#include "views/base/picture_zoom_info.h"
#include "views/control/after_display_answers.h"
#include "views/control/channel_views.h"
#include "views/control/display_controller.h"
#include "views/control/exposure_commands.h"
#include "views/control/kmo_display_controls_host.h"
#include "views/control/marks_commands.h"
#include "views/control/white_balance_commands.h"
#include "views/control/windows_controller.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/pref_keys.h"
#include "window/window_actions.h"

namespace views_control_display_controller_test {
namespace {

TEST(DisplayControllerAfter, AnswersOwnedByOtherFeaturesReachThem) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  KMO_AfterDisplayWindowPort& display = window.displayController()->afterDisplay().port();

  // Whether the shown file's XMP can be written is the culling feature's
  // answer, following the XMP settings.
  const struct {
    int useXmp, readOnly;
    bool writable;
  } cases[] = {{1, 0, true}, {0, 0, false}, {1, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.useXmp << " " << c.readOnly);
    window.stateForTest().prefs.ints[pref_key::UseXMP] = c.useXmp;
    window.stateForTest().prefs.ints[pref_key::XMPReadonly] = c.readOnly;
    EXPECT_EQ(display.xmpWritable(), c.writable);
    EXPECT_EQ(display.xmpWritable(), window.cullingController()->cullingParts().culling.xmpWritable());
  }

  // The shown file goes to the top of the recent files.
  const QString shown = QStringLiteral("/photos/day1/a.dng");
  display.rememberCurrentFile(shown);
  ASSERT_FALSE(window.root().actions.recentFiles().isEmpty());
  EXPECT_EQ(window.root().actions.recentFiles().first(), shown);
}

// The shown orientation reaches the primary window's scene, whose image is
// fitted to the view again.
TEST(DisplayControllerAfter, AShownOrientationTurnsThePrimaryScene) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  kmo_display_service& display = window.displayController()->service();
  KMO_Scene* scene = window.gui().viewGrid->scene(-1);
  KMO_View* view = window.gui().viewGrid->view(-1);
  scene->slices.width = 3000;
  scene->slices.height = 2000;
  view->setImageItem(scene->addItemIfNeeded());
  view->resize(600, 400);
  for (int orientation : {6, 3, 8, 1}) {
    SCOPED_TRACE(orientation);
    view->zoom(2.0);
    view->fitMode = KMO_FIT_SCREEN;
    display.showOrientation(orientation);
    EXPECT_EQ(scene->orientation, orientation);
    EXPECT_LT(view->currentZoom(), 1.0) << "fitted to the view again";
  }
}

// The bottom bar's ratio button and the actual-pixels mark follow the
// primary view's zoom whenever the view says it changed size or the shown
// orientation fits it again; a picture larger than the view is dragged by
// hand, a small one is not.
TEST(DisplayControllerAfter, TheRatioButtonFollowsThePrimaryViewsZoom) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  kmo_display_service& display = window.displayController()->service();
  KMO_Scene* scene = window.gui().viewGrid->scene(-1);
  KMO_View* view = window.gui().viewGrid->view(-1);
  const kmo_bottom_bar_t& bar = window.gui().bottomBar;
  QAction* actual = window.keyact().action_map.value(QStringLiteral("ActualPixels"));
  ASSERT_NE(actual, nullptr);
  scene->slices.width = 3000;
  scene->slices.height = 2000;
  view->setImageItem(scene->addItemIfNeeded());
  scene->setFrame();
  scene->imageShown = true;
  view->imageScaleFactor = 1.0f;
  view->resize(600, 400);

  struct Case {
    double zoom;
    QString text;
    bool actualPixels;
    QGraphicsView::DragMode drag;
  };
  for (const Case& c : {Case{0.25, QStringLiteral("25.0%"), false, QGraphicsView::ScrollHandDrag},
                        Case{1.0, QStringLiteral("100%"), true, QGraphicsView::ScrollHandDrag},
                        Case{0.004, QStringLiteral("0.4%"), false, QGraphicsView::NoDrag}}) {
    SCOPED_TRACE(c.zoom);
    view->setTransform(QTransform::fromScale(c.zoom, c.zoom));
    emit view->ev_Resized();
    EXPECT_EQ(bar.zoomRatio->text(), c.text);
    EXPECT_EQ(actual->isChecked(), c.actualPixels);
    EXPECT_EQ(view->dragMode(), c.drag);
  }

  view->zoom(1.0);
  view->fitMode = KMO_FIT_SCREEN;
  display.showOrientation(6);
  const double fitted = view->currentZoom();
  ASSERT_LT(fitted, 1.0);
  EXPECT_EQ(bar.zoomRatio->text(), QStringLiteral("%1%").arg(fitted * 100, 0, 'f', 1));
  EXPECT_FALSE(actual->isChecked());
}

// The controller's own slots reach the display controls: the channel
// commands check the channel they turn to, an exposure shift reaches the
// processor, and a white balance remembered from the panel waits for its
// preview.
TEST(DisplayControllerAfter, ChannelExposureAndPreviewSlotsReachTheControls) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  KMO_DisplayController& display = *window.displayController();
  QList<QAction*> channels;
  for (const char* id : {"Show_RGBFullcolor", "Show_R_Channel", "Show_G_Channel", "Show_B_Channel"}) {
    QAction* a = window.keyact().action_map.value(QLatin1String(id));
    ASSERT_NE(a, nullptr) << id;
    channels << a;
  }
  const auto shown = [&] {
    int index = -1;
    for (int i = 0; i < channels.size(); ++i)
      if (channels[i]->isChecked()) index = index < 0 ? i : -2;
    return index;
  };
  for (QAction* a : channels) a->setChecked(a == channels[0]);
  display.channels().switchRGBRotate();
  EXPECT_EQ(shown(), 1) << "from full colour to red";
  display.channels().switchRGBRotate();
  EXPECT_EQ(shown(), 2);
  display.channels().switchBWRotate();
  EXPECT_EQ(shown(), -1) << "to the monochrome channel";
  display.channels().switchBWRotate();
  EXPECT_EQ(shown(), 0) << "back to full colour";

  display.exposure().setExposureShift(1.5f);
  EXPECT_FLOAT_EQ(window.root().rawProcessor->manualExposure, 1.5f);
  display.exposure().setExposureShift(-13.0f);
  EXPECT_FLOAT_EQ(window.root().rawProcessor->manualExposure, 1.5f) << "out of range";

  QVector<float> multipliers{2.0f, 1.0f, 1.5f, 1.0f};
  EXPECT_FALSE(display.controls().previewPending());
  display.whiteBalance().rememberWBByCCTandTint(5200, 4, 1, multipliers);
  EXPECT_TRUE(display.controls().previewPending());
}

// The white-balance tuning panel opens just above its bar button, moved
// left where it would pass the window's right edge.
TEST(DisplayControllerAfter, TheTuningPanelSitsAboveItsButtonInsideTheWindow) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  window.resize(1200, 800);
  window.show();
  QCoreApplication::processEvents();
  KMO_SetManualWB* panel = window.gui().manualWBDialog;
  const kmo_bottom_bar_t& bb = window.gui().bottomBar;
  ASSERT_TRUE(panel && bb.bar && bb.wbTune && bb.wbTuneButton);
  const QPoint origin = bb.bar->pos() + window.pos() + bb.wbTune->pos() + bb.wbTuneButton->pos();
  const int right = window.pos().x() + window.width();
  panel->show();
  for (int width : {100, right - origin.x() + 50}) {
    SCOPED_TRACE(width);
    panel->setFixedWidth(width);
    panel->move(3, 4);
    window.displayController()->whiteBalance().setManualWBpos();
    EXPECT_EQ(panel->y() + panel->height(), origin.y()) << "just above the button";
    if (origin.x() + width > right)
      EXPECT_EQ(panel->x() + width, right + 1) << "moved left to the window's edge";
    else
      EXPECT_EQ(panel->x(), origin.x()) << "at the button";
  }
  panel->hide();
  panel->move(3, 4);
  window.displayController()->whiteBalance().setManualWBpos();
  EXPECT_EQ(panel->pos(), QPoint(3, 4)) << "a hidden panel stays where it is";
}

// The display controls see the white-balance tuning panel through the
// host: its visibility, its marks and values are the panel's own.
TEST(DisplayControllerAfter, TheHostShowsThePanelsOwnStateAndValues) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  window.show();
  KMO_DisplayControlsHost& host = *window.displayController()->displayHost();
  KMO_SetManualWB* panel = window.gui().manualWBDialog;
  ASSERT_NE(panel, nullptr);
  host.ports().panel.show();
  EXPECT_TRUE(panel->isVisible());
  EXPECT_TRUE(host.ports().panel.shown());
  host.ports().panel.hide();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(host.ports().panel.shown());

  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    panel->accepted = on;
    panel->changedByUser = !on;
    EXPECT_EQ(host.ports().panel.okAccepted(), on);
    EXPECT_EQ(host.ports().panel.userChanged(), !on);
  }
  panel->accepted = panel->changedByUser = true;
  host.ports().panel.clearOkAccepted();
  EXPECT_FALSE(panel->accepted);
  EXPECT_TRUE(panel->changedByUser);
  host.ports().panel.clearUserChanged();
  EXPECT_FALSE(panel->changedByUser);

  panel->wbMode = 4;
  panel->multipliers = {2.0f, 1.0f, 1.5f, 1.0f};
  panel->restoreMultipliers = {1.8f, 1.0f, 1.4f, 1.0f};
  panel->channelMultipliers = {1.1f, 1.0f, 1.2f, 1.0f};
  EXPECT_EQ(host.ports().panel.savedTableIndex(), 4);
  EXPECT_EQ(host.ports().panel.workingCoefficients(), panel->multipliers);
  EXPECT_EQ(host.ports().panel.savedMultipliers(), panel->restoreMultipliers);
  EXPECT_EQ(host.ports().panel.savedChannelCoefficients(), panel->channelMultipliers);
  EXPECT_EQ(host.ports().panel.temperatureValue(), panel->temperatureValue());
  EXPECT_EQ(host.ports().panel.tintValue(), panel->tintValue());

  // Start values reach the panel: its temperature, tint, saved multipliers
  // and table, with the acceptance cleared.
  panel->accepted = true;
  const QVector<float> start = {2.1f, 1.0f, 1.3f, 1.0f};
  host.ports().panel.setStartValues(4300, 12, start, 2);
  EXPECT_EQ(host.ports().panel.temperatureValue(), 4300);
  EXPECT_EQ(host.ports().panel.tintValue(), 12);
  EXPECT_EQ(panel->restoreMultipliers, start);
  EXPECT_EQ(host.ports().panel.savedTableIndex(), 2);
  EXPECT_FALSE(host.ports().panel.okAccepted());
}

// Every bar control the display controls name is the bottom bar's own
// widget of that name: enabling, showing, checking, texts and tips reach
// that widget and no other, and a click on it is known as coming from it.
TEST(DisplayControllerAfter, EachBarControlOfTheHostIsItsOwnWidget) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  KMO_DisplayControlsHost& host = *window.displayController()->displayHost();
  const kmo_bottom_bar_t& bb = window.gui().bottomBar;
  const std::pair<KMO_BarControl, QWidget*> controls[] = {
      {KMO_BarControl::USM, bb.usm},
      {KMO_BarControl::FocusEdges, bb.focusPeakEdges},
      {KMO_BarControl::FocusDetails, bb.focusPeakDetails},
      {KMO_BarControl::ShadowBoost, bb.shadowBoost},
      {KMO_BarControl::HighlightBoost, bb.highlightBoost},
      {KMO_BarControl::LinearMode, bb.linearMode},
      {KMO_BarControl::OverExposure, bb.overExposure},
      {KMO_BarControl::UnderExposure, bb.underExposure},
      {KMO_BarControl::ChannelR, bb.channelButtons[0]},
      {KMO_BarControl::ChannelG, bb.channelButtons[1]},
      {KMO_BarControl::ChannelB, bb.channelButtons[2]},
      {KMO_BarControl::ChannelBW, bb.channelButtons[3]},
      {KMO_BarControl::ViewRaw, bb.viewRaw},
      {KMO_BarControl::ViewInternal, bb.viewInternalJpeg},
      {KMO_BarControl::ViewExternal, bb.viewExternalJpeg},
      {KMO_BarControl::ExposureMinus, bb.exposureMinus},
      {KMO_BarControl::ExposureValue, bb.exposureValue},
      {KMO_BarControl::ExposurePlus, bb.exposurePlus},
      {KMO_BarControl::ContrastDown, bb.contrastDown},
      {KMO_BarControl::ContrastValue, bb.contrastValue},
      {KMO_BarControl::ContrastUp, bb.contrastUp},
      {KMO_BarControl::WBTune, bb.wbTuneButton},
      {KMO_BarControl::WBPresets, bb.wbPresets},
  };
  for (const auto& [control, widget] : controls) {
    SCOPED_TRACE(static_cast<int>(control));
    ASSERT_NE(widget, nullptr);
    // Only this widget changes.
    QList<bool> othersEnabled, othersHidden;
    for (const auto& other : controls)
      if (other.second != widget) {
        othersEnabled << other.second->isEnabled();
        othersHidden << other.second->isHidden();
      }
    host.ports().bar.setEnabled(control, false);
    EXPECT_FALSE(widget->isEnabled());
    EXPECT_FALSE(host.ports().bar.enabled(control));
    host.ports().bar.setEnabled(control, true);
    EXPECT_TRUE(host.ports().bar.enabled(control));
    host.ports().bar.setVisible(control, false);
    EXPECT_TRUE(widget->isHidden());
    EXPECT_FALSE(host.ports().bar.visible(control));
    host.ports().bar.setVisible(control, true);
    EXPECT_FALSE(widget->isHidden());
    EXPECT_TRUE(host.ports().bar.visible(control));
    host.ports().bar.setToolTip(control, QStringLiteral("tip of this control"));
    EXPECT_EQ(widget->toolTip(), QStringLiteral("tip of this control"));
    QList<bool> enabledNow, hiddenNow;
    for (const auto& other : controls)
      if (other.second != widget) {
        enabledNow << other.second->isEnabled();
        hiddenNow << other.second->isHidden();
      }
    EXPECT_EQ(enabledNow, othersEnabled);
    EXPECT_EQ(hiddenNow, othersHidden);

    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (button) {
      const QString before = button->text();
      host.ports().bar.setText(control, QStringLiteral("Z"));
      EXPECT_EQ(button->text(), QStringLiteral("Z"));
      EXPECT_EQ(host.ports().bar.text(control), QStringLiteral("Z"));
      host.ports().bar.setText(control, before);
      const bool checkable = button->isCheckable();
      button->setCheckable(true);
      host.ports().bar.setChecked(control, true);
      EXPECT_TRUE(button->isChecked());
      EXPECT_TRUE(host.ports().bar.checked(control));
      const KMO_DisplaySender sender = host.senderOf(widget);
      EXPECT_TRUE(sender.fromBar);
      EXPECT_EQ(sender.bar, control);
      EXPECT_TRUE(sender.barChecked);
      host.ports().bar.setChecked(control, false);
      EXPECT_FALSE(host.ports().bar.checked(control));
      EXPECT_FALSE(host.senderOf(widget).barChecked);
      button->setCheckable(checkable);
    } else {
      EXPECT_EQ(host.ports().bar.text(control), QString()) << "no button, no text";
      EXPECT_FALSE(host.ports().bar.checked(control));
      const KMO_DisplaySender sender = host.senderOf(widget);
      EXPECT_TRUE(sender.fromBar);
      EXPECT_EQ(sender.bar, control);
    }
  }
  // An action is known by its name; anything else is from nowhere.
  const QString id = window.keyact().action_map.firstKey();
  const KMO_DisplaySender byAction = host.senderOf(window.keyact().action_map.value(id));
  EXPECT_FALSE(byAction.fromBar);
  EXPECT_EQ(byAction.action, id);
  EXPECT_FALSE(host.senderOf(&window).fromBar);
  EXPECT_TRUE(host.senderOf(&window).action.isEmpty());
}

// The scene and processor values the display controls read and set through
// the host are the primary scene's and the raw processor's own.
TEST(DisplayControllerAfter, TheHostsSceneAndProcessorValuesAreTheirOwn) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  KMO_DisplayControlsHost& host = *window.displayController()->displayHost();
  KMO_Scene* scene = window.gui().viewGrid->scene(-1);
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(host.ports().scenes.hasPrimary());

  host.ports().scenes.setChannelMask(-1, CHANNEL_BLUE);
  EXPECT_EQ(scene->channel, CHANNEL_BLUE);
  EXPECT_EQ(host.ports().scenes.channel(-1), int(CHANNEL_BLUE));
  const std::array<float, 4> oe = {0.9f, 0.8f, 0.7f, 0.6f}, ue = {0.1f, 0.2f, 0.3f, 0.4f};
  host.ports().scenes.setActiveOE(oe);
  host.ports().scenes.setActiveUE(ue);
  EXPECT_EQ(scene->activeOELevels, oe);
  EXPECT_EQ(scene->activeUELevels, ue);
  // The effective thresholds follow at once, for the blue channel only.
  EXPECT_EQ(scene->oeLevels[2], 0.7f);
  EXPECT_EQ(scene->oeLevels[0], kOverExposureOff);
  EXPECT_EQ(scene->ueLevels[2], 0.3f);
  EXPECT_EQ(scene->ueLevels[1], kUnderExposureOff);

  host.ports().scenes.setOverlayParams(2, 1, 4, 5);
  EXPECT_EQ(host.ports().scenes.overlayIndex(), 2);
  EXPECT_EQ(scene->overlayDivX, 4);
  EXPECT_EQ(scene->overlayDivY, 5);
  host.ports().scenes.setFocus(0.75f, 2);
  EXPECT_EQ(window.gui().viewGrid->sharedBlock.focusPeakOpacity, 0.75f);

  host.ports().scenes.setSharpeningState(-1, 2);
  EXPECT_EQ(scene->sharpener.state, 2);
  EXPECT_EQ(host.ports().scenes.sharpeningState(-1), 2);
  scene->sharpener.lastSettingIndex = 3;
  EXPECT_EQ(host.ports().scenes.lastSharpeningSetting(-1), 3);

  KMO_RawProcessor* processor = window.root().rawProcessor;
  ASSERT_NE(processor, nullptr);
  host.ports().processor.setBoost(1.5f);
  EXPECT_EQ(processor->toneShift, 1.5f);
  EXPECT_EQ(host.ports().processor.boost(), 1.5f);
  host.ports().processor.setManualExposure(-0.7f);
  EXPECT_EQ(processor->manualExposure, -0.7f);
  EXPECT_EQ(host.ports().processor.manualExposure(), -0.7f);
  for (const bool on : {true, false}) {
    host.ports().processor.setExposureCorrection(on);
    EXPECT_EQ(processor->exposureCorrection, on);
    EXPECT_EQ(host.ports().processor.exposureCorrection(), on);
  }
  host.ports().processor.setToneCurve(3);
  EXPECT_EQ(processor->toneCurve, 3);
  EXPECT_EQ(host.ports().processor.toneCurve(), 3);
  EXPECT_EQ(host.ports().processor.toneCurveName(), processor->toneCurveName());
  processor->exposureShift = 0.4f;
  EXPECT_EQ(host.ports().processor.autoExposure(), 0.4f);
  // Indices outside the three images hold nothing.
  for (const int index : {-1, 3}) {
    EXPECT_FALSE(host.ports().processor.imagePresent(index));
    EXPECT_FALSE(host.ports().processor.onDemand(index));
    EXPECT_EQ(host.ports().processor.decodeScale(index), 1.0f);
  }
  // The contrast rows are clamped to the table.
  EXPECT_EQ(host.ports().processor.crsContrastOf(-5), host.ports().processor.crsContrastOf(0));
  EXPECT_EQ(host.ports().processor.crsContrastOf(1000),
            host.ports().processor.crsContrastOf(tonecurve_count - 1));
  EXPECT_NE(host.ports().processor.crsContrastOf(0),
            host.ports().processor.crsContrastOf(tonecurve_count - 1));
}

// The white-balance table the display controls step through and edit is
// the raw processor's own: its size, names and usable entries, the chosen
// entry, the custom multipliers and the shown colours.
TEST(DisplayControllerAfter, TheHostsWhiteBalanceTableIsTheProcessors) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  KMO_DisplayControlsHost& host = *window.displayController()->displayHost();
  KMO_RawProcessor& processor = *window.root().rawProcessor;
  processor.identity.colors = 3;
  std::strcpy(processor.identity.color_desc, "RGBG");
  EXPECT_EQ(host.ports().processor.colours(), 3);
  EXPECT_EQ(host.ports().processor.colourDescription(), QStringLiteral("RGBG"));
  ASSERT_GT(processor.wbTable.size(), 4);
  ASSERT_EQ(host.ports().processor.wbTableSize(), processor.wbTable.size());
  for (int i = 0; i < host.ports().processor.wbTableSize(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(host.ports().processor.wbEntryName(i),
              KMO_RawProcessor::index2wbname(processor.wbTable.at(i).code));
    EXPECT_EQ(host.ports().processor.wbEntryUsable(i), processor.wbTable.at(i).multipliers.size() > 1);
  }
  EXPECT_FALSE(host.ports().processor.wbEntryUsable(-1));
  EXPECT_FALSE(host.ports().processor.wbEntryUsable(host.ports().processor.wbTableSize()));

  // The custom entry takes the multipliers (the second green repeats the
  // first) and becomes usable; choosing it makes it the processor's entry.
  host.ports().processor.setCustomWBCoeffs({2.0f, 1.0f, 1.5f});
  EXPECT_EQ(processor.wbTable.at(4).multipliers, QVector<float>({2.0f, 1.0f, 1.5f, 1.0f}));
  EXPECT_TRUE(host.ports().processor.wbEntryUsable(4));
  // As a file fills them: the shot's and daylight's multipliers.
  processor.wbTable[0].multipliers = {1.9f, 1.0f, 1.4f, 1.0f};
  processor.wbTable[1].multipliers = {2.1f, 1.0f, 1.3f, 1.0f};
  QList<int> usable;
  for (int i = 0; i < host.ports().processor.wbTableSize(); ++i)
    if (host.ports().processor.wbEntryUsable(i)) usable << i;
  ASSERT_EQ(usable, QList<int>({0, 1, 4}));
  for (const int index : usable + QList<int>{usable.first()}) {
    host.ports().processor.setWBmode(index, false);
    EXPECT_EQ(processor.wbIndex, index);
    EXPECT_EQ(host.ports().processor.wbIndex(), index);
  }
  // Past the end the choice wraps to the first entry, or stays at the last.
  const auto chosen = [&](int index, bool wrap) {
    host.ports().processor.setWBmode(index, wrap);
    return host.ports().processor.wbIndex();
  };
  EXPECT_EQ(chosen(host.ports().processor.wbTableSize(), true), chosen(0, false));
  EXPECT_EQ(chosen(host.ports().processor.wbTableSize(), false),
            chosen(host.ports().processor.wbTableSize() - 1, false));
  EXPECT_NE(chosen(0, false), chosen(host.ports().processor.wbTableSize() - 1, false));
  processor.procData.wb = {1.8f, 1.0f, 1.2f, 1.0f};
  EXPECT_EQ(host.ports().processor.currentMultipliers(), processor.procData.wb);
}

// The shown file's answers to the display: TIFF, PNG and HEIC files by
// their names (files that do not exist are judged by name), the length of
// the bar's EXIF text, and no list row for a file the list does not hold.
TEST(DisplayControllerAfter, TheShownFilesKindLabelAndRowAnswers) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  KMO_AfterDisplayWindowPort& display = window.displayController()->afterDisplay().port();
  const std::pair<const char*, bool> kinds[] = {
      {"/none/a.tif", true},  {"/none/a.TIFF", true}, {"/none/a.png", true}, {"/none/a.heic", true},
      {"/none/a.dng", false}, {"/none/a.jpg", false}, {"/none/a.cr3", false}};
  for (const auto& [path, kind] : kinds)
    EXPECT_EQ(display.isTiffPngOrHeic(QString::fromLatin1(path)), kind) << path;
  ASSERT_NE(window.gui().bottomBar.exifData, nullptr);
  window.gui().bottomBar.exifData->setText(QStringLiteral("1/250 f/8 ISO 100"));
  EXPECT_EQ(display.infoLabelLength(), 17);
  EXPECT_EQ(display.thumbnailRow(QStringLiteral("/none/a.dng")), -1);
}

}  // namespace
// The bar's channel buttons show their channel in the primary scene, a
// second click the colours again; the exposure-mark levels the display
// answers are the raw processor's opened ones.
TEST(DisplayControllerAfter, TheBarsChannelButtonsTurnThePrimaryScenesChannel) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  KMO_Scene* scene = window.gui().viewGrid->scene(-1);
  const kmo_bottom_bar_t& bb = window.gui().bottomBar;
  const std::pair<int, KMO_ChannelMask> buttons[] = {
      {0, CHANNEL_RED}, {1, CHANNEL_GREEN}, {2, CHANNEL_BLUE}, {3, CHANNEL_MONO}};
  for (const auto& [index, channel] : buttons) {
    SCOPED_TRACE(index);
    ASSERT_NE(bb.channelButtons[index], nullptr);
    bb.channelButtons[index]->click();
    EXPECT_EQ(scene->channel, channel);
  }
  bb.channelButtons[3]->click();
  EXPECT_EQ(scene->channel, CHANNEL_RGB) << "the shown channel's button again";
  bb.channelButtons[1]->click();
  bb.channelButtons[0]->click();
  EXPECT_EQ(scene->channel, CHANNEL_RED) << "another channel's button goes straight to it";

  KMO_DisplayController& display = *window.displayController();
  KMO_DisplayControlsHost& host = *display.displayHost();
  for (int shifts : {0, 1}) {
    window.stateForTest().prefs.ints[pref_key::ExposureShiftsOE] = shifts;
    EXPECT_EQ(display.marks().currentOELevels(), host.ports().processor.openedOELevels(shifts > 0)) << shifts;
  }
  EXPECT_EQ(display.marks().currentUELevels(), host.ports().processor.openedUELevels());
}

// The host's exposure shift and channel reach the histogram panel, which
// draws with them.
TEST(DisplayControllerAfter, TheHostsHistogramShiftAndChannelReachThePanel) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  KMO_HistogramWindow* histogram = window.gui().histogramWindow;
  ASSERT_NE(histogram, nullptr);
  KMO_DisplayControlsHost& host = *window.displayController()->displayHost();
  for (const float ev : {1.5f, -2.0f, 0.0f}) {
    host.ports().window.setHistogramShift(ev);
    EXPECT_EQ(histogram->evShift, ev);
  }
  for (const int mask : {1, 6, 0}) {
    host.ports().window.setHistogramChannel(mask);
    EXPECT_EQ(histogram->channelMask, mask);
  }
}

// The shown and preferred image of a file and the zoom remembered per image
// go to the opening's state; an image shown at a carried zoom gets it scaled
// by the two images' widths unless the view fits, which fits again.
TEST(DisplayControllerAfter, TheHostsShownIndexRememberedZoomAndCarriedZoom) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  ASSERT_NE(window.openingRoad(), nullptr);
  KMO_DisplayControlsHost& host = *window.displayController()->displayHost();
  KMO_OpeningState& state = window.openingRoad()->state();
  host.ports().window.setShownIndex(2);
  EXPECT_EQ(state.currentImageIndex, 2);
  EXPECT_EQ(state.lastChosenImageIndex, 2);
  state.lastChosenImageIndex = 1;
  EXPECT_EQ(host.ports().window.shownIndex(), 2);
  EXPECT_EQ(host.ports().window.preferredIndex(), 1);
  host.ports().window.rememberZoom(1, 0.75f);
  EXPECT_EQ(state.imageZoomByIndex.value(1), 0.75f);
  EXPECT_FALSE(state.imageZoomByIndex.contains(2));

  KMO_Scene* scene = window.gui().viewGrid->scene(-1);
  KMO_View* view = window.gui().viewGrid->view(-1);
  scene->slices.width = 3000;
  scene->slices.height = 2000;
  view->setImageItem(scene->addItemIfNeeded());
  scene->setFrame();
  view->resize(600, 300);
  view->fitMode = KMO_FIT_NONE;
  pictureZoomInfo info;
  info.imageWidth = 1500;
  info.imageHeight = 1000;
  info.zoom = 0.5f;
  host.ports().window.showAtZoom(info);
  EXPECT_NEAR(view->currentZoom(), 0.25, 1e-6) << "half the zoom for an image twice as wide";
  view->fitMode = KMO_FIT_SCREEN;
  host.ports().window.showAtZoom(info);
  const double fitted = view->currentZoom();
  EXPECT_LT(fitted, 0.2);
  view->fitMode = KMO_FIT_WIDTH;
  host.ports().window.showAtZoom(info);
  EXPECT_GT(view->currentZoom(), fitted) << "as wide as the view";
}

// The exposure marks and the sharpening of a secondary window are that
// window's own scene's: the primary's and the other windows' stay as they
// were.
TEST(DisplayControllerAfter, TheHostsSecondaryMarksAndSharpeningReachTheirWindowOnly) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  KMO_DisplayControlsHost& host = *window.displayController()->displayHost();
  KMO_ViewGrid* grid = window.gui().viewGrid;
  const kmo_thresholds_t oe = {0.9f, 0.8f, 0.7f, 0.6f}, ue = {0.1f, 0.2f, 0.3f, 0.4f};
  for (int w = -1; w <= 2; ++w) {
    grid->scene(w)->copiedKind = 0;
    grid->scene(w)->storedOELevels = oe;
    grid->scene(w)->storedUELevels = ue;
    grid->scene(w)->activeOELevels.fill(kOverExposureOff);
    grid->scene(w)->activeUELevels.fill(kUnderExposureOff);
  }
  kmo_thresholds_t oeOff, ueOff;
  oeOff.fill(kOverExposureOff);
  ueOff.fill(kUnderExposureOff);
  const auto others = [&](int shown) {
    for (int w = -1; w <= 2; ++w) {
      if (w == shown) continue;
      SCOPED_TRACE(w);
      EXPECT_EQ(grid->scene(w)->activeOELevels, oeOff);
      EXPECT_EQ(grid->scene(w)->activeUELevels, ueOff);
    }
  };
  for (int w = 0; w <= 2; ++w) {
    SCOPED_TRACE(w);
    KMO_Scene* s = grid->scene(w);
    host.ports().scenes.showOESecondary(w, true);
    EXPECT_EQ(s->activeOELevels, oe);
    EXPECT_EQ(s->activeUELevels, ueOff);
    host.ports().scenes.showUESecondary(w, true);
    EXPECT_EQ(s->activeUELevels, ue);
    others(w);
    host.ports().scenes.showOESecondary(w, false);
    host.ports().scenes.showUESecondary(w, false);
    EXPECT_EQ(s->activeOELevels, oeOff);
    EXPECT_EQ(s->activeUELevels, ueOff);

    host.ports().scenes.setSharpeningState(w, w + 1);
    EXPECT_EQ(s->sharpener.state, w + 1);
    EXPECT_EQ(host.ports().scenes.sharpeningState(w), w + 1);
    s->sharpener.lastSettingIndex = w + 2;
    EXPECT_EQ(host.ports().scenes.lastSharpeningSetting(w), w + 2);
  }
  EXPECT_NE(grid->scene(-1)->sharpener.state, 3);
}

// The display turns the rotation buttons of the bottom bar and the rotate
// commands off and on.
TEST(DisplayControllerAfter, TheRotationButtonsFollowTheDisplaysSwitch) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  KMO_AfterDisplayWindowPort& display = window.displayController()->afterDisplay().port();
  const kmo_bottom_bar_t& bb = window.gui().bottomBar;
  ASSERT_TRUE(bb.rotateLeft && bb.rotateRight);
  QList<QAction*> rotate;
  for (const char* id : {"Rotate_90_CCW", "Rotate_90_CW", "Rotate_180", "FlipHorizontal", "FlipVertical"}) {
    QAction* a = window.keyact().action_map.value(QLatin1String(id));
    ASSERT_NE(a, nullptr) << id;
    rotate << a;
  }
  for (const bool on : {false, true, false}) {
    SCOPED_TRACE(on);
    on ? display.enableRotationControls() : display.disableRotationControls();
    EXPECT_EQ(bb.rotateLeft->isEnabled(), on);
    EXPECT_EQ(bb.rotateRight->isEnabled(), on);
    for (QAction* a : rotate) EXPECT_EQ(a->isEnabled(), on) << qPrintable(a->objectName());
  }
}

// The host's resampling choice reaches the primary scene's texture set-up:
// each up- and downsampling mode sets its own flag, the modes the display
// shader samples for ask for shader samples, and a frame-upload wait set
// before is kept.
TEST(DisplayControllerAfter, TheHostsResamplingChoiceReachesThePrimaryScene) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  KMO_DisplayControlsHost& host = *window.displayController()->displayHost();
  KMO_Scene* scene = window.gui().viewGrid->scene(-1);
  const struct {
    int resample, downsample, focusMode;
    unsigned flags;
  } cases[] = {{0, 0, 0, 0u},
               {1, 0, 0, TEXFLAG_LINEAR},
               {2, 0, 0, TEXFLAG_BICUBIC | TEXFLAG_SHADER_SAMPLES},
               {0, 1, 0, TEXFLAG_MIPMAP},
               {0, 2, 0, TEXFLAG_MEDIAN | TEXFLAG_SHADER_SAMPLES},
               {1, 3, 0, TEXFLAG_LINEAR | TEXFLAG_AREA},
               {0, 0, 1, TEXFLAG_SHADER_SAMPLES}};
  for (const unsigned kept : {0u, unsigned(TEXFLAG_SYNC_UPLOAD)}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << c.resample << " " << c.downsample << " " << c.focusMode << " " << kept);
      scene->textureFlags = kept | TEXFLAG_BICUBIC | TEXFLAG_MIPMAP;
      host.ports().scenes.selectShader(c.resample, c.downsample, 0, c.focusMode);
      EXPECT_EQ(scene->textureFlags, c.flags | kept);
    }
  }
}

// Copying to a window of a two-window layout while no picture is shown
// copies nothing and sets the multi-window menus again for what is there: without a shown file the
// entries that take a window's picture are off.
TEST(DisplayControllerAfter, CopyingToAWindowWithoutAPictureSetsTheMenusAgain) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  KMO_WindowsController* windows = window.windowsController();
  ASSERT_NE(windows, nullptr);
  QAction* copyFrom = window.keyact().action_map.value(QStringLiteral("Window_CopyFrom0"));
  QAction* swap = window.keyact().action_map.value(QStringLiteral("Window_Swap0"));
  ASSERT_NE(copyFrom, nullptr);
  ASSERT_NE(swap, nullptr);
  windows->service().setMultiwindowMode(2, false);
  copyFrom->setEnabled(true);
  swap->setEnabled(true);
  windows->copyToWindow(0, false);
  EXPECT_FALSE(copyFrom->isEnabled());
  EXPECT_FALSE(swap->isEnabled());
}

}  // namespace views_control_display_controller_test
