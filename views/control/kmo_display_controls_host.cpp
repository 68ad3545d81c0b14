/*
 * Connects the display controls to the live program: it reads and changes actions, bottom-bar
 * widgets, scenes, the raw processor and the manual white-balance panel through `parts_`. Bar
 * controls are looked up in widget() and scenes in scene(), where window -1 is the primary one.
 * Many calls accept a missing part and give a neutral answer, but a number of processor and preset
 * calls do not test for one, so callers have to check first. Zoom, panel placement and sidecar
 * writes go back through the controller to the objects that own them.
 */
#include "views/control/kmo_display_controls_host.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QGraphicsView>
#include <QMenu>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <cstring>

#include "app/base/kmo_fontinfo.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/kmo_opening_road.h"
#include "browse/opening/main_display_adapter.h"
#include "panels/kmo_bb_combo.h"
#include "panels/kmo_bb_container.h"
#include "panels/kmo_bb_fixed_text_button.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "panels/kmo_bb_variable_text_button.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_set_manual_wb.h"
#include "prefs/base/kmo_interface_style.h"
#include "processing/colour_temperature.h"
#include "processing/raw_processor.h"
#include "processing/tone_curves.h"
#include "render/kmo_scene.h"
#include "services/kmo_culling_service.h"
#include "services/kmo_windows_service.h"
#include "services/layout_ports.h"
#include "shortcuts/base/kmo_keyact.h"
#include "views/control/display_controller.h"
#include "views/control/display_sidecars.h"
#include "views/control/white_balance_commands.h"
#include "views/control/zoom_control.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "views/zoom_commands.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/action_states.h"
#include "widgets/kmo_gui.h"
#include "window/image_controls.h"
#include "window/status_texts.h"
#include "window/window_caches.h"

namespace {
// The item flags of a preset combo entry live under this role.
constexpr int kFlagsRole = 255;
}  // namespace

// ---- Sender ----

KMO_DisplaySender KMO_DisplayControlsHost::senderOf(const QObject* sender) const {
  // A null sender has to leave at once: widget() gives null for a control that was not built, and
  // the search below would take that for a match. Actions are searched before bar widgets, and a
  // sender found in neither yields an empty result.
  if (!sender) return {};
  for (auto it = parts_.keyact.action_map.cbegin(); it != parts_.keyact.action_map.cend(); ++it)
    if (it.value() == sender) return KMO_DisplaySender::ofAction(it.key());
  // The Shift state is the one at the time of this call, so the sender should be resolved inside
  // the slot and not later.
  const bool shift = QApplication::keyboardModifiers() & Qt::ShiftModifier;
  // Walks the enumerators by number, so USM must stay the first, WBPresets the last and the values
  // between them without gaps. A control placed outside that range would never be recognised as a
  // sender.
  for (int c = static_cast<int>(KMO_BarControl::USM); c <= static_cast<int>(KMO_BarControl::WBPresets); ++c) {
    const auto control = static_cast<KMO_BarControl>(c);
    // The preset combo is no button, so button() is null for it and its checked state is reported
    // as false.
    if (widget(control) == sender)
      return KMO_DisplaySender::ofBar(control, button(control) && button(control)->isChecked(), shift);
  }
  return {};
}

// ---- Actions ----

bool KMO_DisplayControlsHost::exists(const QString& id) const {
  // value() yields null for an unknown id and, unlike the index operator, adds no entry to the
  // map.
  return parts_.keyact.action_map.value(id) != nullptr;
}

// False means either unchecked or unknown; exists() tells the two apart.
bool KMO_DisplayControlsHost::checked(const QString& id) const {
  QAction* a = parts_.keyact.action_map.value(id);
  return a && a->isChecked();
}

bool KMO_DisplayControlsHost::enabled(const QString& id) const {
  QAction* a = parts_.keyact.action_map.value(id);
  return a && a->isEnabled();
}

void KMO_DisplayControlsHost::setChecked(const QString& id, bool on) {
  // Checking an action never runs its slot: the display controls connect
  // to triggered, not to toggled.
  if (QAction* a = parts_.keyact.action_map.value(id)) a->setChecked(on);
}

void KMO_DisplayControlsHost::setEnabled(const QString& id, bool on) {
  main_actions::setActionEnabled(parts_.keyact, id, on);
}

void KMO_DisplayControlsHost::setMenuEnabled(int place, bool on) {
  // The menu and the entry that opens it are kept in separate maps under the same place, and
  // either may be missing. Setting just one would leave a live entry for a disabled menu, or the
  // reverse.
  if (QMenu* menu = parts_.keyact.submenus.value(place)) menu->setEnabled(on);
  if (QAction* entry = parts_.keyact.submenu_actions.value(place)) entry->setEnabled(on);
}

// ---- Bottom bar ----

QWidget* KMO_DisplayControlsHost::widget(KMO_BarControl c) const {
  // Null covers a widget that was not built as well as a value without a case, which is why the
  // callers test the result before use.
  const kmo_bottom_bar_t& bb = parts_.gui.bottomBar;
  switch (c) {
    case KMO_BarControl::USM: return bb.usm;
    case KMO_BarControl::FocusEdges: return bb.focusPeakEdges;
    case KMO_BarControl::FocusDetails: return bb.focusPeakDetails;
    case KMO_BarControl::ShadowBoost: return bb.shadowBoost;
    case KMO_BarControl::HighlightBoost: return bb.highlightBoost;
    case KMO_BarControl::LinearMode: return bb.linearMode;
    case KMO_BarControl::OverExposure: return bb.overExposure;
    case KMO_BarControl::UnderExposure: return bb.underExposure;
    // The channel buttons share one array in the order R, G, B, BW; the indices here must follow
    // any change to that order.
    case KMO_BarControl::ChannelR: return bb.channelButtons[0];
    case KMO_BarControl::ChannelG: return bb.channelButtons[1];
    case KMO_BarControl::ChannelB: return bb.channelButtons[2];
    case KMO_BarControl::ChannelBW: return bb.channelButtons[3];
    case KMO_BarControl::ViewRaw: return bb.viewRaw;
    case KMO_BarControl::ViewInternal: return bb.viewInternalJpeg;
    case KMO_BarControl::ViewExternal: return bb.viewExternalJpeg;
    case KMO_BarControl::ExposureMinus: return bb.exposureMinus;
    case KMO_BarControl::ExposureValue: return bb.exposureValue;
    case KMO_BarControl::ExposurePlus: return bb.exposurePlus;
    case KMO_BarControl::ContrastDown: return bb.contrastDown;
    case KMO_BarControl::ContrastValue: return bb.contrastValue;
    case KMO_BarControl::ContrastUp: return bb.contrastUp;
    case KMO_BarControl::WBTune: return bb.wbTuneButton;
    case KMO_BarControl::WBPresets: return bb.wbPresets;
  }
  // Only a value outside the enumerators listed above gets here. Leaving out a default case lets
  // the compiler warn when a new control has no entry.
  return nullptr;
}

// Null for the preset combo as well as for a missing button. Calls built on this therefore ignore
// WBPresets, while enabling, showing and tool tips go through widget() and do work on it.
QAbstractButton* KMO_DisplayControlsHost::button(KMO_BarControl c) const {
  return qobject_cast<QAbstractButton*>(widget(c));
}

bool KMO_DisplayControlsHost::checked(KMO_BarControl c) const {
  QAbstractButton* b = button(c);
  return b && b->isChecked();
}

// Qt emits toggled for a real change but not clicked, so slots bound to clicked do not run when
// the state is set from here.
void KMO_DisplayControlsHost::setChecked(KMO_BarControl c, bool on) {
  if (QAbstractButton* b = button(c)) b->setChecked(on);
}

bool KMO_DisplayControlsHost::enabled(KMO_BarControl c) const {
  QWidget* x = widget(c);
  return x && x->isEnabled();
}

void KMO_DisplayControlsHost::setEnabled(KMO_BarControl c, bool on) {
  if (QWidget* x = widget(c)) x->setEnabled(on);
}

// Asks for the widget's own hidden flag and not isVisible(), so a control switched on while its
// bar is hidden still counts as visible.
bool KMO_DisplayControlsHost::visible(KMO_BarControl c) const {
  QWidget* x = widget(c);
  return x && !x->isHidden();
}

void KMO_DisplayControlsHost::setVisible(KMO_BarControl c, bool on) {
  if (QWidget* x = widget(c)) x->setVisible(on);
}

QString KMO_DisplayControlsHost::text(KMO_BarControl c) const {
  QAbstractButton* b = button(c);
  return b ? b->text() : QString();
}

void KMO_DisplayControlsHost::setText(KMO_BarControl c, const QString& text) {
  if (QAbstractButton* b = button(c)) b->setText(text);
}

void KMO_DisplayControlsHost::setToolTip(KMO_BarControl c, const QString& tip) {
  if (QWidget* x = widget(c)) x->setToolTip(tip);
}

// Works only on fixed-text buttons; for any other kind of control the cast gives null and nothing
// changes. The font metrics go along with the style on each switch.
void KMO_DisplayControlsHost::setBold(KMO_BarControl c, bool bold) {
  auto* b = qobject_cast<KMO_BB_FixedTextButton*>(widget(c));
  if (!b) return;
  const QString name = bold ? QStringLiteral("bwButtonStyleBold") : QStringLiteral("bwButtonStyle");
  b->setMyStyle(parts_.style.styleTable.value(name), parts_.fonts.bottomBarMetrics);
}

void KMO_DisplayControlsHost::refitContrastGroup() {
  if (parts_.gui.bottomBar.contrastCurve) parts_.gui.bottomBar.contrastCurve->recalcWidth(0);
}

// The leading :: in the body is needed: without it the name would find this member, whose
// parameters do not fit the call.
void KMO_DisplayControlsHost::setWBButtonWidth(int mode, int colours) {
  ::setWBButtonWidth(parts_.gui.bottomBar, mode, colours, parts_.fonts);
}

int KMO_DisplayControlsHost::textBehaviour() const {
  return parts_.late.barLayout().statusBarItem(QStringLiteral("s_statusBarTextBehaviour"));
}

// Gives 0 without a combo, so a loop over the presets ends at once. presetText() and presetFlags()
// use the combo untested and rely on an index below this count.
int KMO_DisplayControlsHost::presetCount() const {
  return parts_.gui.bottomBar.wbPresets ? parts_.gui.bottomBar.wbPresets->count() : 0;
}

QString KMO_DisplayControlsHost::presetText(int i) const {
  return parts_.gui.bottomBar.wbPresets->itemText(i);
}

// An entry that was never given flags holds no value under the role and reads as 0.
int KMO_DisplayControlsHost::presetFlags(int i) const {
  return parts_.gui.bottomBar.wbPresets->itemData(i, kFlagsRole).toInt();
}

// The blocker silences the combo for the length of the call, so slots listening to it do not take
// a change by the program for a choice by the user. The item model still signals, which keeps the
// list's display up to date.
void KMO_DisplayControlsHost::setPresetFlags(int i, int flags) {
  QComboBox* combo = parts_.gui.bottomBar.wbPresets;
  const QSignalBlocker block(combo);
  combo->setItemData(i, flags, kFlagsRole);
}

void KMO_DisplayControlsHost::setPresetText(int i, const QString& text) {
  const QSignalBlocker block(parts_.gui.bottomBar.wbPresets);
  parts_.gui.bottomBar.wbPresets->setItemText(i, text);
}

// Adding to an empty combo makes the new entry current, which would emit an index change if the
// signals were not blocked.
void KMO_DisplayControlsHost::appendPreset(const QString& text) {
  const QSignalBlocker block(parts_.gui.bottomBar.wbPresets);
  parts_.gui.bottomBar.wbPresets->addItem(QIcon(), text);
}

// With five entries this removes index 4. If that one was selected, Qt moves the selection by
// itself, silently here because of the blocker, so callers have to set the index they want
// afterwards.
void KMO_DisplayControlsHost::removeLastPreset() {
  QComboBox* combo = parts_.gui.bottomBar.wbPresets;
  const QSignalBlocker block(combo);
  combo->removeItem(combo->count() - 1);
}

// The -1 of a missing combo is also what Qt returns when nothing is selected, so callers need to
// handle just one case.
int KMO_DisplayControlsHost::presetIndex() const {
  return parts_.gui.bottomBar.wbPresets ? parts_.gui.bottomBar.wbPresets->currentIndex() : -1;
}

// Blocked as well, so showing the current balance in the combo does not come back as a new preset
// command.
void KMO_DisplayControlsHost::setPresetIndex(int i) {
  QComboBox* combo = parts_.gui.bottomBar.wbPresets;
  if (!combo) return;
  const QSignalBlocker block(combo);
  combo->setCurrentIndex(i);
}

// ---- Scenes ----

KMO_Scene* KMO_DisplayControlsHost::scene(int window) const {
  // The scene calls of this class all look up their scene here, so the test for a missing grid is
  // made once. They still have to test the result for null.
  return parts_.gui.viewGrid ? parts_.gui.viewGrid->scene(window) : nullptr;
}

bool KMO_DisplayControlsHost::hasPrimary() const { return scene(-1) != nullptr; }

// At most 3 whatever the grid shows: a count of 2 gives 2, a count of 4 gives 3. The u suffix is
// needed because std::min wants both arguments of one type and the count is unsigned.
int KMO_DisplayControlsHost::shownSecondaryCount() const {
  return parts_.gui.viewGrid ? static_cast<int>(std::min(parts_.gui.viewGrid->shownCount, 3u)) : 0;
}

bool KMO_DisplayControlsHost::primaryImageShown() const { return scene(-1) && scene(-1)->imageShown; }

// A missing scene reads as channel mask 0.
int KMO_DisplayControlsHost::channel(int window) const { return scene(window) ? scene(window)->channel : 0; }

void KMO_DisplayControlsHost::setChannelMask(int window, int mask) {
  if (KMO_Scene* s = scene(window)) s->setChannelMask(static_cast<KMO_ChannelMask>(mask));
}

void KMO_DisplayControlsHost::repaint(int window) {
  if (KMO_Scene* s = scene(window)) s->update();
}

int KMO_DisplayControlsHost::overlayIndex() const { return scene(-1) ? scene(-1)->overlayIndex : -1; }

void KMO_DisplayControlsHost::setOverlayParams(int index, unsigned flag, int divX, int divY) {
  if (KMO_Scene* s = scene(-1)) s->setOverlayParams(index, flag, divX, divY);
}

void KMO_DisplayControlsHost::selectShader(int resampleMode, int downsampleMode, int focusDisplay, int focusMode) {
  if (parts_.gui.viewGrid) parts_.gui.viewGrid->selectShader(resampleMode, downsampleMode, focusDisplay, focusMode);
}

void KMO_DisplayControlsHost::setFocus(float opacity, int display) {
  if (KMO_Scene* s = scene(-1)) s->setFocus(opacity, static_cast<unsigned>(display));
}

// The levels are stored first and the scene's unchanged channel mask is then set again, so
// whatever setChannelMask() works out from the levels sees the new ones. In the reverse order it
// would still run on the old levels.
void KMO_DisplayControlsHost::setActiveOE(const std::array<float, 4>& levels) {
  KMO_Scene* s = scene(-1);
  if (!s) return;
  s->activeOELevels = levels;
  s->setChannelMask(s->channel);
}

// Follows the same order as setActiveOE(): levels first, then the mask once more.
void KMO_DisplayControlsHost::setActiveUE(const std::array<float, 4>& levels) {
  KMO_Scene* s = scene(-1);
  if (!s) return;
  s->activeUELevels = levels;
  s->setChannelMask(s->channel);
}

void KMO_DisplayControlsHost::showOESecondary(int window, bool on) {
  if (KMO_Scene* s = scene(window)) s->showOESecondary(on);
}

void KMO_DisplayControlsHost::showUESecondary(int window, bool on) {
  if (KMO_Scene* s = scene(window)) s->showUESecondary(on);
}

// Each window's sharpening state is its scene's sharpener's, which the
// frame drawing reads.
int KMO_DisplayControlsHost::sharpeningState(int window) const {
  // The -1 marks a missing scene, so callers can tell it from state 0.
  const KMO_Scene* s = scene(window);
  return s ? s->sharpener.state : -1;
}

void KMO_DisplayControlsHost::setSharpeningState(int window, int state) {
  if (KMO_Scene* s = scene(window)) s->sharpener.state = state;
}

// Falls back to 0 and not to -1, so the result cannot show whether the window has a scene.
int KMO_DisplayControlsHost::lastSharpeningSetting(int window) const {
  const KMO_Scene* s = scene(window);
  return s ? s->sharpener.lastSettingIndex : 0;
}

// ---- Processor ----

bool KMO_DisplayControlsHost::holdsImage() const {
  // True as soon as one of the three image slots holds data, whichever it is; imagePresent() asks
  // about a single slot.
  const KMO_RawProcessor* p = parts_.rawProcessor;
  return p && (p->images[0].holdsData() || p->images[1].holdsData() || p->images[2].holdsData());
}

// Indices outside 0 to 2 are simply absent, so the -1 that shownIndex() gives before there is an
// opening road can be passed in directly.
bool KMO_DisplayControlsHost::imagePresent(int index) const {
  return parts_.rawProcessor && index >= 0 && index < 3 && parts_.rawProcessor->images[index].holdsData();
}

// Tells of an image kept in compressed form, a separate question from imagePresent(), which asks
// for held data.
bool KMO_DisplayControlsHost::onDemand(int index) const {
  return parts_.rawProcessor && index >= 0 && index < 3 && parts_.rawProcessor->images[index].keptCompressed();
}

// Tests neither the processor nor the index; a true onDemand() for the same index vouches for
// both.
bool KMO_DisplayControlsHost::unpackOnDemandImage(int index) {
  return parts_.rawProcessor->unpackOnDemandImage(index);
}

int KMO_DisplayControlsHost::getNextImageIndex(int from, bool preferExternal) const {
  return parts_.rawProcessor->getNextImageIndex(from, preferExternal);
}

// Scale 1 stands in for an index outside 0 to 2. For a valid index the processor must exist, as
// only the index is tested.
float KMO_DisplayControlsHost::decodeScale(int index) const {
  return index >= 0 && index < 3 ? parts_.rawProcessor->images[index].scale : 1.0f;
}

void KMO_DisplayControlsHost::reprocessFile() {
  parts_.rawProcessor->reprocessFile();
}

// The boost is the processor's tone shift; without a processor it reads as 0 and setBoost() does
// nothing.
float KMO_DisplayControlsHost::boost() const {
  return parts_.rawProcessor ? parts_.rawProcessor->toneShift : 0.0f;
}

void KMO_DisplayControlsHost::setBoost(float value) {
  if (parts_.rawProcessor) parts_.rawProcessor->toneShift = value;
}

// Needs a processor, as do the exposure calls that follow; holdsImage() returning true is enough
// to prove there is one.
std::array<float, 4> KMO_DisplayControlsHost::openedOELevels(bool withExposure) const {
  return parts_.rawProcessor->openedOELevels(withExposure);
}

std::array<float, 4> KMO_DisplayControlsHost::openedUELevels() const {
  return parts_.rawProcessor->openedUELevels();
}

bool KMO_DisplayControlsHost::exposureCorrection() const {
  return parts_.rawProcessor->exposureCorrection;
}

void KMO_DisplayControlsHost::setExposureCorrection(bool on) {
  parts_.rawProcessor->exposureCorrection = on;
}

// Reads the processor's `exposureShift`, whereas the value set by setManualExposure() lives in a
// field of its own, so changing one leaves the other as it was.
float KMO_DisplayControlsHost::autoExposure() const {
  return parts_.rawProcessor->exposureShift;
}

float KMO_DisplayControlsHost::manualExposure() const {
  return parts_.rawProcessor->manualExposure;
}

void KMO_DisplayControlsHost::setManualExposure(float ev) {
  parts_.rawProcessor->manualExposure = ev;
}

bool KMO_DisplayControlsHost::baselineFlag() const {
  return parts_.rawProcessor->useBaselineExposure;
}

float KMO_DisplayControlsHost::fullBLE() const {
  return parts_.rawProcessor->getFullBLE();
}

int KMO_DisplayControlsHost::toneCurve() const {
  return parts_.rawProcessor ? parts_.rawProcessor->toneCurve : 0;
}

// Stores the index as given and needs a processor, while toneCurve() reads 0 without one. The
// range is enforced where the table is read, not here.
void KMO_DisplayControlsHost::setToneCurve(int index) {
  parts_.rawProcessor->toneCurve = index;
}

QString KMO_DisplayControlsHost::toneCurveName() const {
  return parts_.rawProcessor ? parts_.rawProcessor->toneCurveName() : QString();
}

// The row is clamped to the table, so -1 reads row 0 and a row past the end reads the last one.
// The pair keeps the order used for the full XMP record: first the contrast value, then the blacks
// value.
std::array<int, 2> KMO_DisplayControlsHost::crsContrastOf(int row) const {
  const tonecurve_t& curve = toneCurves[std::clamp(row, 0, tonecurve_count - 1)];
  return {curve.xmpValueA, curve.xmpValueB};
}

float KMO_DisplayControlsHost::minExposureShift() const { return KMO_RawProcessor::kmo_min_exposure_shift; }

float KMO_DisplayControlsHost::maxExposureShift() const { return KMO_RawProcessor::kmo_max_exposure_shift; }

// Gives 0 without a processor, so a test for two or more colours also rules out a missing one.
int KMO_DisplayControlsHost::colours() const {
  return parts_.rawProcessor ? parts_.rawProcessor->identity.colors : 0;
}

QString KMO_DisplayControlsHost::colourDescription() const {
  // The description sits in a fixed-size array that may be filled to its last byte without a
  // terminator, so the length is capped at the array size. "RGB" followed by a zero gives 3.
  return parts_.rawProcessor
             ? QString::fromLatin1(parts_.rawProcessor->identity.color_desc,
                                   static_cast<int>(strnlen(parts_.rawProcessor->identity.color_desc,
                                                            sizeof parts_.rawProcessor->identity.color_desc)))
             : QString();
}

int KMO_DisplayControlsHost::wbIndex() const {
  return parts_.rawProcessor ? parts_.rawProcessor->wbIndex : 0;
}

int KMO_DisplayControlsHost::wbTableSize() const {
  return parts_.rawProcessor ? parts_.rawProcessor->wbTable.size() : 0;
}

// Reads the table unchecked: the index must lie between 0 and wbTableSize() - 1, which also
// implies a processor.
QString KMO_DisplayControlsHost::wbEntryName(int index) const {
  return KMO_RawProcessor::index2wbname(parts_.rawProcessor->wbTable.at(index).code);
}

// An entry counts only with at least two multipliers; an empty or single-value list is refused.
// The bounds are tested first because at() must not be called with an index outside the table.
bool KMO_DisplayControlsHost::wbEntryUsable(int index) const {
  return parts_.rawProcessor && index >= 0 && index < parts_.rawProcessor->wbTable.size() &&
         parts_.rawProcessor->wbTable.at(index).multipliers.size() > 1;
}

// Without a processor all four multipliers are 1, which leaves the channels unscaled.
std::array<float, 4> KMO_DisplayControlsHost::currentMultipliers() const {
  return parts_.rawProcessor ? parts_.rawProcessor->procData.wb : std::array<float, 4>{1, 1, 1, 1};
}

void KMO_DisplayControlsHost::setWBmode(int index, bool wrap) {
  parts_.rawProcessor->setWBmode(index, wrap);
}

void KMO_DisplayControlsHost::setCustomWBCoeffs(const QVector<float>& m) {
  parts_.rawProcessor->setCustomWBCoeffs(m);
}

bool KMO_DisplayControlsHost::setCustomWB(QPointF point, int size) {
  return parts_.rawProcessor->setCustomWB(point, size);
}

void KMO_DisplayControlsHost::calcCCTandTint(int* temperature, int* tint) const {
  parts_.rawProcessor->calcCCTandTint(temperature, tint);
}

// The :: selects the free function; the bare name would find this member and not match the three
// arguments.
QVector<float> KMO_DisplayControlsHost::calcWBFromCCTandTint(int temperature, int tint) {
  return ::calcWBFromCCTandTint(parts_.rawProcessor, temperature, tint);
}

int KMO_DisplayControlsHost::findCameraAutoWBMode() const {
  return parts_.rawProcessor->findCameraAutoWBMode();
}

// ---- Manual white-balance panel ----

bool KMO_DisplayControlsHost::shown() const {
  return parts_.gui.manualWBDialog && parts_.gui.manualWBDialog->isVisible();
}

void KMO_DisplayControlsHost::show() {
  if (parts_.gui.manualWBDialog) parts_.gui.manualWBDialog->show();
}

void KMO_DisplayControlsHost::hide() {
  if (parts_.gui.manualWBDialog) parts_.gui.manualWBDialog->hide();
}

void KMO_DisplayControlsHost::place() {
  controller_.whiteBalance().setManualWBpos();
}

// Reads the panel's `restoreMultipliers`; the two getters below read its channel multipliers and
// its working ones. Without a panel each returns an empty vector, so callers must check the size
// before indexing.
QVector<float> KMO_DisplayControlsHost::savedMultipliers() const {
  return parts_.gui.manualWBDialog ? parts_.gui.manualWBDialog->restoreMultipliers : QVector<float>();
}

QVector<float> KMO_DisplayControlsHost::savedChannelCoefficients() const {
  return parts_.gui.manualWBDialog ? parts_.gui.manualWBDialog->channelMultipliers : QVector<float>();
}

QVector<float> KMO_DisplayControlsHost::workingCoefficients() const {
  return parts_.gui.manualWBDialog ? parts_.gui.manualWBDialog->multipliers : QVector<float>();
}

int KMO_DisplayControlsHost::savedTableIndex() const {
  return parts_.gui.manualWBDialog ? parts_.gui.manualWBDialog->wbMode : 0;
}

// Reading leaves the flag set; clearOkAccepted() has to be called separately, and the same split
// holds for userChanged() and clearUserChanged().
bool KMO_DisplayControlsHost::okAccepted() const {
  return parts_.gui.manualWBDialog && parts_.gui.manualWBDialog->accepted;
}

void KMO_DisplayControlsHost::clearOkAccepted() {
  if (parts_.gui.manualWBDialog) parts_.gui.manualWBDialog->accepted = false;
}

bool KMO_DisplayControlsHost::userChanged() const {
  return parts_.gui.manualWBDialog && parts_.gui.manualWBDialog->changedByUser;
}

void KMO_DisplayControlsHost::clearUserChanged() {
  if (parts_.gui.manualWBDialog) parts_.gui.manualWBDialog->changedByUser = false;
}

// Without a panel the answer is 5500, and tintValue() then gives 0.
double KMO_DisplayControlsHost::temperatureValue() const {
  return parts_.gui.manualWBDialog ? parts_.gui.manualWBDialog->temperatureValue() : 5500;
}

double KMO_DisplayControlsHost::tintValue() const {
  return parts_.gui.manualWBDialog ? parts_.gui.manualWBDialog->tintValue() : 0;
}

void KMO_DisplayControlsHost::setStartValues(int temperature, int tint, const QVector<float>& m, int tableIndex) {
  if (parts_.gui.manualWBDialog) parts_.gui.manualWBDialog->setCCTandTint(temperature, tint, m, tableIndex);
}

void KMO_DisplayControlsHost::setChannelData(const QString& description, int colours, const QVector<float>& m,
                                             int tableIndex) {
  // The character pointer belongs to a temporary byte array that lives only until this statement
  // ends, so the panel has to copy the text if it wants to keep it.
  if (parts_.gui.manualWBDialog)
    parts_.gui.manualWBDialog->setChannelData(description.toLatin1().constData(), colours, m, tableIndex);
}

// ---- Window ----

bool KMO_DisplayControlsHost::startupFinished() const {
  return parts_.initialised > 0;
}

bool KMO_DisplayControlsHost::gridMode() const {
  return parts_.gui.gridContainer && parts_.gui.gridContainer->isVisible();
}

bool KMO_DisplayControlsHost::openingInProgress() const {
  return parts_.late.openingRoad() && parts_.late.openingRoad()->state().openingInProgress;
}

void KMO_DisplayControlsHost::displayImage(bool noRepaint) {
  if (parts_.late.openingRoad()) parts_.late.openingRoad()->display().displayImage(noRepaint);
}

// repaint() draws before it returns. With `force` false and the mode at 1 nothing is drawn, while
// mode 2 repaints even without `force`.
void KMO_DisplayControlsHost::forceImageRefresh(bool force) {
  // Repaints through the viewport; the refresh modes above 1 force it.
  if ((force || prefInt(parts_.prefs, pref_key::WindowRefreshMode) > 1) && parts_.gui.viewGrid &&
      parts_.gui.viewGrid->view(-1))
    parts_.gui.viewGrid->view(-1)->viewport()->repaint();
}

// update() only queues a paint, and Qt merges several requests into one, so it is the cheaper
// choice when the new image need not be on screen at once.
void KMO_DisplayControlsHost::updateAll() {
  if (parts_.gui.viewGrid && parts_.gui.viewGrid->view(-1)) parts_.gui.viewGrid->view(-1)->viewport()->update();
}

void KMO_DisplayControlsHost::updateStatsWindow() { parts_.late.infoPanels().updateStatsWindow(); }

void KMO_DisplayControlsHost::updateHistogram() { parts_.late.infoPanels().updateHistogram(); }

// The shift has to be stored before the redraw, which would otherwise start with the previous
// value still in the window.
void KMO_DisplayControlsHost::setHistogramShift(float ev) {
  if (!parts_.gui.histogramWindow) return;
  parts_.gui.histogramWindow->evShift = ev;
  parts_.gui.histogramWindow->drawHistogram();
}

void KMO_DisplayControlsHost::setHistogramChannel(int mask) {
  if (parts_.gui.histogramWindow) parts_.gui.histogramWindow->updateChannelMask(mask);
}

// Mode 1 queues an update and mode 2 goes through forceImageRefresh(), both after 50 ms; mode 2
// then draws only if the refresh preference is above 1. Any other mode repaints at once. The
// window is the timer's context object, so Qt drops the call if the window is destroyed first, but
// the lambda also uses this host, which must live as long as the window.
void KMO_DisplayControlsHost::refreshAfterPanelChange(int mode) {
  if (mode == 1 || mode == 2) {
    // The window may have begun to close by the time the timer fires.
    QTimer::singleShot(50, &parts_.window, [this, mode] {
      if (!startupFinished()) return;
      mode == 1 ? updateAll() : forceImageRefresh(false);
    });
    return;
  }
  if (parts_.gui.viewGrid && parts_.gui.viewGrid->view(-1)) parts_.gui.viewGrid->view(-1)->viewport()->repaint();
}

void KMO_DisplayControlsHost::beep() { QApplication::beep(); }

void KMO_DisplayControlsHost::enableCopySettingsButtons() {
  if (kmo_windows_service* buttons = controller_.copySettingsButtons()) buttons->enableCopySettingsButtons();
}

void KMO_DisplayControlsHost::log(const QString& text) { qDebug().noquote() << text; }

// The -1 means there is no opening road yet; imagePresent() and decodeScale() accept it as an
// index.
int KMO_DisplayControlsHost::shownIndex() const {
  return parts_.late.openingRoad() ? parts_.late.openingRoad()->state().currentImageIndex : -1;
}

int KMO_DisplayControlsHost::preferredIndex() const {
  return parts_.late.openingRoad() ? parts_.late.openingRoad()->state().lastChosenImageIndex : -1;
}

// Sets both indices, so an image chosen here also becomes the one preferredIndex() returns.
// Writing only the first would let the two drift apart.
void KMO_DisplayControlsHost::setShownIndex(int index) {
  if (!parts_.late.openingRoad()) return;
  parts_.late.openingRoad()->state().currentImageIndex = index;
  parts_.late.openingRoad()->state().lastChosenImageIndex = index;
}

// Keeps one zoom per image index; a second call for the same index replaces the first value.
void KMO_DisplayControlsHost::rememberZoom(int index, float zoom) {
  if (parts_.late.openingRoad()) parts_.late.openingRoad()->state().imageZoomByIndex.insert(index, zoom);
}

// Leaves `info` untouched when there are no zoom commands, so the caller must hand in an
// initialised one. showAtZoom() skips positioning when its image width is not above 0.
void KMO_DisplayControlsHost::fillPictureZoomInfo(pictureZoomInfo& info) {
  if (controller_.zoom().commands()) controller_.zoom().commands()->fillPictureZoomInfo(info);
}

void KMO_DisplayControlsHost::showAtZoom(const pictureZoomInfo& info) {
  KMO_View* view = parts_.gui.viewGrid ? parts_.gui.viewGrid->view(-1) : nullptr;
  KMO_Scene* s = scene(-1);
  if (!view || !s || !controller_.zoom().commands()) return;
  // A fitted view ignores the remembered zoom and is fitted to the new image; only a free zoom is
  // carried over.
  if (view->fitMode != 0) {
    view->fitImageToScreenSize(view->viewport()->size(), true);
  } else if (info.imageWidth > 0) {
    // Keeps the picture the same size on screen when the new image has another width. Zoom 0.5 at
    // width 6000 shows 3000 pixels; for a new width of 3000 the ratio is 0.5 and the zoom becomes
    // 0.5 / 0.5 = 1, again 3000 pixels. The double keeps the division from being cut to a whole
    // number.
    const double width = s->currentImageSize().width();
    controller_.zoom().commands()->setZoomAndPosition(
        info, static_cast<float>(info.zoom / (width / info.imageWidth)));
  }
  updateAll();
  // Bit 2 is tested before bit 1, so a mode with both set fits the whole screen and not the width.
  // With neither set no fit command runs.
  if (view->fitMode & 2)
    controller_.zoom().commands()->fitScreenSize_ex(true);
  else if (view->fitMode & 1)
    controller_.zoom().commands()->fitScreenWidth();
}

void KMO_DisplayControlsHost::updateImageSelectionButtons() {
  parts_.statusTexts.updateImageSelectionButtons();
}

void KMO_DisplayControlsHost::updateStatusBarFilename() {
  parts_.statusTexts.updateStatusBarFilename(false, QString());
}

void KMO_DisplayControlsHost::setGridControls() {
  parts_.imageControls.setGridControls();
}

void KMO_DisplayControlsHost::updateSBzoomAndCursor() {
  controller_.zoom().updateSBzoomAndCursor();
}

void KMO_DisplayControlsHost::setJPEGRAWActions() {
  parts_.imageControls.setJPEGRAWACtions();
}

// Needs XMP switched on and not read-only: with UseXMP at 1 and XMPReadonly at 1 the answer is
// false.
bool KMO_DisplayControlsHost::xmpWritable() const {
  return prefInt(parts_.prefs, pref_key::UseXMP) > 0 && prefInt(parts_.prefs, pref_key::XMPReadonly) <= 0;
}

// The lock is taken through the window caches but let go through the opening road in
// releaseProcessingLock(), which a caller must call after getting true.
bool KMO_DisplayControlsHost::tryProcessingLock(int tryMs, const QString& message) {
  return parts_.caches.waitForProcessing(1, tryMs, message, true, true);
}

void KMO_DisplayControlsHost::releaseProcessingLock() {
  if (parts_.late.openingRoad()) parts_.late.openingRoad()->lock().clearProcessingLocks_ex(false, false, false);
}

// Uses the sidecars object's own culling service, so this write and those of KMO_DisplaySidecars
// reach the same one.
void KMO_DisplayControlsHost::setCFXMPData(const kmo_display_xmp_t& record, unsigned flags) {
  kmo_writeDisplayXMP(controller_.sidecars().culling(), record, flags);
}

// The one place where a display record is translated into XMP fields, shared by the classes that
// write it. Values are copied whatever the flags say, apart from `crsExposure`; the flags go on to
// the service along with the data.
void kmo_writeDisplayXMP(kmo_culling_service& culling, const kmo_display_xmp_t& record, unsigned flags) {
  XMPData data;
  data.contrast = record.toneCurve;
  data.contrast2012 = record.crsContrast;
  data.blacks2012 = record.crsSecond;
  data.exposure = record.exposure;
  // The second exposure field gets the same value, but only on request: an exposure of 0.7 fills
  // both fields with the flag set, and just `exposure` without it.
  if (flags & KMO_XMPW_CRS) data.crsExposure = record.exposure;
  data.wbCoeffs.assign(record.wbCoeffs.cbegin(), record.wbCoeffs.cend());
  data.temperature = record.temperature;
  data.tint = record.tint;
  culling.setCFXMPData(QString(), data, flags);
}

void KMO_DisplayControlsHost::writeRPPS(unsigned flags) {
  controller_.sidecars().writeRPPS(flags);
}

// The value arrives at the sidecars as their restricting mask, so it limits the fields written and
// does not add any.
void KMO_DisplayControlsHost::writeFullXMP(unsigned flags) {
  controller_.sidecars().writeFullXMP(flags);
}
