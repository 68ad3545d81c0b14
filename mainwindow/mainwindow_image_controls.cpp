// The controls a single shown image enables, and those that follow the
// kind of image shown: raw data offers the exposure marks, boosts,
// exposure correction, white balance and contrast; a preview or an
// external JPEG does not.
#include <QAbstractButton>
#include <QComboBox>

#include "app/base/pref_values.h"
#include "app/kmo_mainwindow.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "mainwindow/action_states.h"
#include "panels/kmo_bb_combo.h"
#include "panels/kmo_bb_fixed_text_button.h"
#include "panels/kmo_bb_variable_text_button.h"
#include "processing/raw_processor.h"

// Brings the menu actions and the bottom bar's buttons into line with the image on display. Both
// methods first pass the action map to main_actions, then treat the buttons directly, skipping
// those that are null. One just enables; the other derives its answers from the opening road's
// current image index, the raw processor and the tone curve preference, and so has to run again
// when one of these changes.
void KMO_MainWindow::enableSingleFileProcessingActions() {
  main_actions::enableSingleFileProcessingActions(keyact);
  for (QAbstractButton* button : gui.bottomBar.channelButtons)
    if (button && !button->isEnabled()) button->setEnabled(true);
}

void KMO_MainWindow::setJPEGRAWACtions() {
  const int shown = openingRoad ? openingRoad->state().currentImageIndex : -1;
  // Raw needs image index 0 and a processor. Without an opening road the index is -1, so the raw
  // controls go off.
  const bool raw = shown == 0 && rawProcessor;
  const int colours = rawProcessor ? rawProcessor->identity.colors : 0;
  const bool linear = prefInt(prefs, "ToneCurveType") >= 4;
  main_actions::setImageKindActions(keyact, raw, colours, linear);
  kmo_bottom_bar_t& bb = gui.bottomBar;
  for (QAbstractButton* b : {static_cast<QAbstractButton*>(bb.focusPeakDetails),
                             static_cast<QAbstractButton*>(bb.focusPeakEdges)})
    if (b) b->setEnabled(true);
  auto actionChecked = [this](const char* id) {
    QAction* a = keyact.action_map.value(QString::fromLatin1(id));
    return a && a->isChecked();
  };
  if (bb.overExposure) {
    bb.overExposure->setEnabled(raw);
    // The mark is copied from the action for raw data alone; otherwise the button is disabled with
    // its mark left as it was.
    if (raw) bb.overExposure->setChecked(actionChecked("OverExposure"));
  }
  if (bb.underExposure) {
    bb.underExposure->setEnabled(raw);
    if (raw) bb.underExposure->setChecked(actionChecked("UnderExposure"));
  }
  if (bb.shadowBoost) bb.shadowBoost->setEnabled(raw);
  if (bb.highlightBoost) bb.highlightBoost->setEnabled(raw);
  if (bb.linearMode) bb.linearMode->setEnabled(raw && linear);
  // White balance needs more than one colour: 3 enables the presets, while a one-colour sensor
  // leaves them off.
  if (bb.wbPresets) bb.wbPresets->setEnabled(raw && colours > 1);
  // Returning here matters to the lines below, which use rawProcessor untested: raw is true only
  // when it exists.
  if (!raw) {
    disableExposureButtons(false);
    enableContrast(false);
    return;
  }
  enableExposureButtons();
  if (bb.exposureValue) bb.exposureValue->setChecked(rawProcessor->exposureCorrection);
  const bool anyImage = rawProcessor->images[0].holdsData() || rawProcessor->images[1].holdsData() ||
                        rawProcessor->images[2].holdsData();
  // Contrast needs all three: highlight boost unchecked, data in at least one of the first three
  // image slots, and a file not marked dngFromRgb.
  enableContrast(!actionChecked("BoostHighlights") && anyImage && !rawProcessor->dngFromRgb);
}
