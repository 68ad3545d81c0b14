/*
 * Turns a filled bar record into a flat list of rows, each pairing a button and its signal with a
 * slot signature and a controller id; nothing is connected here. The button pointers are copied as
 * they stand, so the bar has to be built first. The fixed rows come first, then the optional grid
 * button, then the button arrays: 44 rows, or 45 with the grid button.
 */
#include "panels/kmo_bottom_bar_wiring.h"

#include <QObject>

#include "panels/kmo_bb_button.h"
#include "panels/kmo_bb_fixed_text_button.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "panels/kmo_bb_variable_text_button.h"

namespace {
constexpr kmo_controller_t C = kmo_controller_t::Culling;
constexpr kmo_controller_t O = kmo_controller_t::Opening;
constexpr kmo_controller_t D = kmo_controller_t::Display;
constexpr kmo_controller_t V = kmo_controller_t::Windows;
constexpr kmo_controller_t L = kmo_controller_t::Layout;
constexpr kmo_controller_t T = kmo_controller_t::Thumbnails;
}  // namespace

// SLOT() yields plain text, so a misspelt or renamed slot still compiles and fails only when the
// connection is made at run time. The slots take no argument, which Qt allows for clicked(bool);
// the checked state is dropped.
QVector<kmo_bb_connection_t> bottomBarConnections(const kmo_bottom_bar_t& bb) {
  const char* clicked = SIGNAL(clicked(bool));
  QVector<kmo_bb_connection_t> list = {
      {bb.openFile, clicked, SLOT(openFile()), O},
      {bb.exposureMinus, SIGNAL(pressed()), SLOT(exposureMinus()), D},
      {bb.exposurePlus, clicked, SLOT(exposurePlus()), D},
      {bb.prevFile, clicked, SLOT(prevFile()), O},
      {bb.nextFile, clicked, SLOT(nextFile()), O},
      {bb.wbTuneButton, clicked, SLOT(runManualWB()), D},
      {bb.contrastDown, clicked, SLOT(contrastDown()), D},
      {bb.contrastUp, clicked, SLOT(contrastUp()), D},
      {bb.twoWindows, clicked, SLOT(multiWindowModeButton2()), V},
      {bb.fourWindows, clicked, SLOT(multiWindowModeButton4()), V},
      {bb.fullScreen, clicked, SLOT(fullScreen()), L},
      {bb.hidePanels, clicked, SLOT(hideAllWindows()), L},
      {bb.filmstrip, clicked, SLOT(filmstripOnOff()), L},
      {bb.viewRaw, clicked, SLOT(rotateJPEG()), D},
      {bb.viewInternalJpeg, clicked, SLOT(rotateJPEG()), D},
      {bb.viewExternalJpeg, clicked, SLOT(rotateJPEG()), D},
      {bb.zoomIn, clicked, SLOT(zoomPlus()), D},
      {bb.zoomOut, clicked, SLOT(zoomMinus()), D},
      {bb.zoomRatio, clicked, SLOT(fitScreenSize_toolbar()), D},
      {bb.usm, clicked, SLOT(turnUSM()), D},
      {bb.focusPeakEdges, clicked, SLOT(turnFP()), D},
      {bb.focusPeakDetails, clicked, SLOT(turnFP()), D},
      {bb.exposureValue, clicked, SLOT(turnExposureCorrectionButton()), D},
      {bb.overExposure, clicked, SLOT(turnOEButton()), D},
      {bb.underExposure, clicked, SLOT(turnUEButton()), D},
      {bb.rotateLeft, clicked, SLOT(rotateLeft()), C},
      {bb.rotateRight, clicked, SLOT(rotateRight()), C},
  };
  // A row with a null sender could not be connected, so an absent button adds no row.
  if (bb.gridButton)
    list.append({bb.gridButton, clicked, SLOT(turnGrid()), T});
  // The buttons of one array share a slot without arguments, so the signal itself does not say
  // which of them was clicked.
  for (QObject* button : bb.channelButtons)
    list.append({button, clicked, SLOT(switchRGBButtons()), D});
  for (QObject* button : bb.ratingButtons)
    list.append({button, clicked, SLOT(bottomBarRatingAction()), C});
  for (QObject* button : bb.labelButtons)
    list.append({button, clicked, SLOT(bottomBarLabelAction()), C});
  return list;
}
