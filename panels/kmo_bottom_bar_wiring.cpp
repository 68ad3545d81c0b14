#include "panels/kmo_bottom_bar_wiring.h"

#include <QObject>

#include "panels/kmo_bb_button.h"
#include "panels/kmo_bb_fixed_text_button.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "panels/kmo_bb_variable_text_button.h"

namespace {
constexpr kmo_controller_t C = kmo_controller_t::Culling;
}  // namespace

QVector<kmo_bb_connection_t> bottomBarConnections(const kmo_bottom_bar_t& bb) {
  const char* clicked = SIGNAL(clicked(bool));
  QVector<kmo_bb_connection_t> list = {
      {bb.openFile, clicked, SLOT(openFile())},
      {bb.exposureMinus, SIGNAL(pressed()), SLOT(exposureMinus())},
      {bb.exposurePlus, clicked, SLOT(exposurePlus())},
      {bb.prevFile, clicked, SLOT(prevFile())},
      {bb.nextFile, clicked, SLOT(nextFile())},
      {bb.wbTuneButton, clicked, SLOT(runManualWB())},
      {bb.contrastDown, clicked, SLOT(contrastDown())},
      {bb.contrastUp, clicked, SLOT(contrastUp())},
      {bb.twoWindows, clicked, SLOT(multiWindowModeButton2())},
      {bb.fourWindows, clicked, SLOT(multiWindowModeButton4())},
      {bb.fullScreen, clicked, SLOT(fullScreen())},
      {bb.hidePanels, clicked, SLOT(hideAllWindows())},
      {bb.filmstrip, clicked, SLOT(filmstripOnOff())},
      {bb.viewRaw, clicked, SLOT(rotateJPEG())},
      {bb.viewInternalJpeg, clicked, SLOT(rotateJPEG())},
      {bb.viewExternalJpeg, clicked, SLOT(rotateJPEG())},
      {bb.zoomIn, clicked, SLOT(zoomPlus())},
      {bb.zoomOut, clicked, SLOT(zoomMinus())},
      {bb.zoomRatio, clicked, SLOT(fitScreenSize_toolbar())},
      {bb.usm, clicked, SLOT(turnUSM())},
      {bb.focusPeakEdges, clicked, SLOT(turnFP())},
      {bb.focusPeakDetails, clicked, SLOT(turnFP())},
      {bb.exposureValue, clicked, SLOT(turnExposureCorrectionButton())},
      {bb.overExposure, clicked, SLOT(turnOEButton())},
      {bb.underExposure, clicked, SLOT(turnUEButton())},
      {bb.rotateLeft, clicked, SLOT(rotateLeft()), C},
      {bb.rotateRight, clicked, SLOT(rotateRight()), C},
  };
  if (bb.gridButton)
    list.append({bb.gridButton, clicked, SLOT(turnGrid())});
  for (QObject* button : bb.channelButtons)
    list.append({button, clicked, SLOT(switchRGBButtons())});
  for (QObject* button : bb.ratingButtons)
    list.append({button, clicked, SLOT(bottomBarRatingAction()), C});
  for (QObject* button : bb.labelButtons)
    list.append({button, clicked, SLOT(bottomBarLabelAction()), C});
  return list;
}
