// The controls a single shown image enables, and those that follow the
// kind of image shown: raw data offers the exposure marks, boosts,
// exposure correction, white balance and contrast; a preview or an
// external JPEG does not. The thumbnail grid switches the image controls
// off; the rotation and XMP controls follow the XMP state.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "panels/kmo_bb_combo.h"
#include "panels/kmo_bb_fixed_text_button.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "panels/kmo_bb_variable_text_button.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_set_manual_wb.h"
#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "services/kmo_culling_service.h"
#include "services/kmo_display_service.h"
#include "views/kmo_view_grid.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/action_states.h"
#include "window/base/image_kind_controls.h"
#include "window/image_controls.h"
#include "window/kmo_window_p.h"
#include "window/kmo_window_road_host.h"

namespace {

// The bottom-bar buttons of the image-kind table by their text.
QWidget* imageKindButton(const kmo_bottom_bar_t& bb, const QString& name) {
  // These names are the button keys that the image-kind and grid tables use; an unlisted name
  // gives null, which setWidgetEnabled() passes over.
  if (name == QLatin1String("OE")) return bb.overExposure;
  if (name == QLatin1String("UE")) return bb.underExposure;
  if (name == QLatin1String("S")) return bb.shadowBoost;
  if (name == QLatin1String("H")) return bb.highlightBoost;
  if (name == QLatin1String("L")) return bb.linearMode;
  if (name == QLatin1String("D")) return bb.focusPeakDetails;
  if (name == QLatin1String("E")) return bb.focusPeakEdges;
  if (name == QLatin1String("WB")) return bb.wbPresets;
  return nullptr;
}

void setWidgetEnabled(QWidget* w, bool on) {
  if (w && w->isEnabled() != on) w->setEnabled(on);
}

void setSubmenuOnly(kmo_keyact_t& keyact, int place, bool on) {
  if (QMenu* menu = keyact.submenus.value(place, nullptr)) menu->setEnabled(on);
}

// An id without an action counts as unchecked.
bool isActionChecked(const kmo_keyact_t& keyact, const char* id) {
  QAction* a = keyact.action_map.value(QString::fromLatin1(id));
  return a && a->isChecked();
}

}  // namespace

bool KMO_ImageControls::gridOnScreen() const {
  // Qt reports a widget as visible only when its ancestors are too, so a hidden window also makes
  // this false.
  return d->gui.gridContainer && d->gui.gridContainer->isVisible();
}

bool KMO_ImageControls::isGridWithoutRawRead() {
  // The raw switch is looked up only with the grid on screen; otherwise it is passed as off.
  return kmo_isGridWithoutRawRead(gridOnScreen(),
                                  gridOnScreen() && isActionChecked(d->keyact, "GridRawRead"));
}

void KMO_ImageControls::disableSingleFileProcessingActions() {
  main_actions::disableSingleFileProcessingActions(d->keyact);
  kmo_bottom_bar_t& bb = d->gui.bottomBar;
  for (QAbstractButton* button : bb.channelButtons) setWidgetEnabled(button, false);
  setWidgetEnabled(bb.overExposure, false);
  setWidgetEnabled(bb.underExposure, false);
  // The display service is used without a null test, here as in setJPEGRAWACtions() and
  // setGridControls(), so it has to be set before they run.
  d->services.display->disableExposureButtons(true);
  d->services.display->enableContrast(false);
}

// Covers less than the disable call: this function leaves the bar's exposure marks, the exposure
// buttons and contrast to setJPEGRAWACtions(), which decides them by the kind of image.
void KMO_ImageControls::enableSingleFileProcessingActions() {
  main_actions::enableSingleFileProcessingActions(d->keyact);
  for (QAbstractButton* button : d->gui.bottomBar.channelButtons)
    if (button && !button->isEnabled()) button->setEnabled(true);
}

void KMO_ImageControls::setJPEGRAWACtions() {
  // Collects plain values from the road, preferences, menu and raw processor, lets
  // kmo_imageKindControls() decide, then applies the answer. Which control a kind of image gets is
  // therefore changed in that function, not here.
  kmo_image_kind_inputs_t in;
  // -1 stands for no image: it is used when there is no opening road, and the next test falls back
  // to it.
  in.shownIndex = d->openingRoad ? d->openingRoad->state().currentImageIndex : -1;
  // Raw data is only shown through the raw processor.
  if (in.shownIndex == 0 && !d->rawProcessor) in.shownIndex = -1;
  in.toneCurveType = prefInt(d->prefs, pref_key::ToneCurveType);
  in.boostHighlightsChecked = isActionChecked(d->keyact, "BoostHighlights");
  // Without a processor these inputs keep the defaults of their struct.
  if (KMO_RawProcessor* p = d->rawProcessor.get()) {
    in.colours = p->identity.colors;
    in.exposureCorrectionOn = p->exposureCorrection;
    in.dngFromRgb = p->dngFromRgb;
    in.anyImagePresent = p->images[0].holdsData() || p->images[1].holdsData() || p->images[2].holdsData();
  }
  const kmo_image_kind_controls_t c = kmo_imageKindControls(in);
  for (auto it = c.actions.cbegin(); it != c.actions.cend(); ++it)
    d->actions->setActionEnabled(it.key(), it.value());
  for (auto it = c.submenus.cbegin(); it != c.submenus.cend(); ++it)
    setSubmenuOnly(d->keyact, it.key(), it.value());
  kmo_bottom_bar_t& bb = d->gui.bottomBar;
  for (auto it = c.buttons.cbegin(); it != c.buttons.cend(); ++it)
    setWidgetEnabled(imageKindButton(bb, it.key()), it.value());
  // For raw data the two mark buttons copy the check state of their menu actions; for other kinds
  // their check state is left as it was.
  if (in.shownIndex == 0) {
    if (bb.overExposure) bb.overExposure->setChecked(isActionChecked(d->keyact, "OverExposure"));
    if (bb.underExposure) bb.underExposure->setChecked(isActionChecked(d->keyact, "UnderExposure"));
  }
  if (c.exposureButtons) {
    d->services.display->enableExposureButtons();
    if (bb.exposureValue) bb.exposureValue->setChecked(c.exposureOnChecked);
  } else {
    d->services.display->disableExposureButtons(false);
  }
  d->services.display->enableContrast(c.contrast);
}

void KMO_ImageControls::setGridControls() {
  // Outside the visible grid this does nothing, so it can be called without testing the view
  // first.
  if (!d->window->widget().isVisible() || !gridOnScreen()) return;
  kmo_bottom_bar_t& bb = d->gui.bottomBar;
  if (bb.zoomRatio) {
    bb.zoomRatio->setText(QString());
    setWidgetEnabled(bb.zoomRatio, false);
  }
  setWidgetEnabled(bb.zoomIn, false);
  setWidgetEnabled(bb.zoomOut, false);
  for (const QString& id : kmo_gridDisabledActions()) d->actions->setActionEnabled(id, false);
  for (int place : kmo_gridDisabledSubmenus()) setSubmenuOnly(d->keyact, place, false);
  for (const QString& name : kmo_gridDisabledButtons()) setWidgetEnabled(imageKindButton(bb, name), false);
  d->services.display->disableExposureButtons(true);
  d->services.display->enableContrast(false);
  if (bb.wbTuneButton) {
    bb.wbTuneButton->setText(QString());
    setWidgetEnabled(bb.wbTuneButton, false);
    bb.wbTuneButton->setToolTip(QStringLiteral("White balance tune disabled: not a RAW image"));
  }
  // Hidden, not deleted, so the dialog can be shown again.
  if (d->gui.manualWBDialog) d->gui.manualWBDialog->hide();
  // Comes after the disabling loop, so HideAll ends up enabled even if that list should name it.
  d->actions->setActionEnabled(QStringLiteral("HideAll"), true);
}

void KMO_ImageControls::disableRotationControls() {
  setWidgetEnabled(d->gui.bottomBar.rotateLeft, false);
  setWidgetEnabled(d->gui.bottomBar.rotateRight, false);
  main_actions::disableRotationControls(d->keyact);
}

void KMO_ImageControls::enableRotationControls() {
  setWidgetEnabled(d->gui.bottomBar.rotateLeft, true);
  setWidgetEnabled(d->gui.bottomBar.rotateRight, true);
  main_actions::enableRotationControls(d->keyact);
}

void KMO_ImageControls::disableXMPControls(bool clear) {
  // UseXMP is not consulted, so the controls can still be switched off after that preference was
  // turned off. The XMP window and the culling service may be missing; the menu actions are
  // disabled either way.
  if (d->gui.xmpWindow) d->gui.xmpWindow->enableDisable(false, clear);
  if (d->services.culling) d->services.culling->bottomBarRatingLabelEnable(false, clear);
  main_actions::disableXMPControls(d->keyact, prefInt(d->prefs, pref_key::ShowXMPRejectButton) > 0);
}

void KMO_ImageControls::enableXMPControls() {
  // With XMP unused the controls keep the state they have; nothing is switched off here.
  if (prefInt(d->prefs, pref_key::UseXMP) <= 0) return;
  const bool showReject = prefInt(d->prefs, pref_key::ShowXMPRejectButton) > 0;
  const KMO_Scene* scene = d->gui.viewGrid ? d->gui.viewGrid->scene(-1) : nullptr;
  // Either a shown image or the grid is enough. Without a view grid the scene is null and the grid
  // container alone decides.
  const bool shown = (scene && scene->imageShown) || gridOnScreen();
  if (shown) {
    if (d->gui.xmpWindow) d->gui.xmpWindow->enableDisable(true, false);
    if (d->services.culling) d->services.culling->bottomBarRatingLabelEnable(true, false);
    main_actions::enableXMPControls(d->keyact, showReject);
    return;
  }
  // With neither image nor grid, only the menu at index 6 is enabled, which needs at least seven
  // top menus, and the reject action's visibility is set. The rating bar and the XMP window are
  // left as they are.
  if (d->keyact.top_menus.size() > 6) d->keyact.top_menus.at(6)->setEnabled(true);
  if (QAction* reject = d->keyact.action_map.value(QStringLiteral("XMPRReject")))
    reject->setVisible(showReject);
}

// ---- the opening road's calls ----

bool KMO_WindowRoadHost::isGridWithoutRawRead() {
  return d.imageControls->isGridWithoutRawRead();
}

void KMO_WindowRoadHost::setGridControls() {
  d.imageControls->setGridControls();
}

// Only the address is kept, so the window state has to outlive this object.
KMO_ImageControls::KMO_ImageControls(KMO_WindowPrivate& state) : d(&state) {}
