// The XMP data of the current file as the display controls store it:
// exposure, white balance and contrast go through the metadata decoder's
// writer, which also refreshes the cached metadata of the file.
#include <QDebug>

#include "app/kmo_mainwindow.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "mainwindow/base/unavailable_command.h"
#include "metadata/kmo_metadata_decoder.h"
#include "processing/raw_processor.h"
#include "thumbnails/thumbnail_data.h"
#include "views/base/kmo_display_controls.h"
#include "xmp/xmp_data.h"

void KMO_MainWindow::writeRPPS(unsigned flags) {
  Q_UNUSED(flags);
  logUnavailableCommand("writeRPPS");
}

void KMO_MainWindow::writeFullXMP(unsigned flags) {
  if (!rawProcessor) return;
  XMPData record;
  KMO_DisplayControls& controls = displayControls();
  record.exposure = controls.effectiveExposure();
  if (flags & 16) record.crsExposure = record.exposure;
  const QVector<float> wb = normalized_wb_coeffs(*rawProcessor);
  record.wbCoeffs.assign(wb.cbegin(), wb.cend());
  int cct = 0, tint = 0;
  rawProcessor->calcCCTandTint(&cct, &tint);
  record.temperature = cct;
  record.tint = tint;
  record.contrast = rawProcessor->toneCurve;
  setCFXMPData(QString(), record, flags);
}
