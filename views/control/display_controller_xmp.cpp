// The current file's processing state written to its sidecars: the full XMP
// record through the metadata decoder's writer, which also refreshes the
// cached metadata of the file, and the processing-settings sidecar that an
// external raw converter reads.
#include <QDir>

#include <algorithm>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "panels/kmo_gi_xmp_window.h"
#include "processing/raw_processor.h"
#include "processing/tone_curves.h"
#include "render/kmo_scene.h"
#include "services/kmo_culling_service.h"
#include "views/base/kmo_display_controls.h"
#include "views/control/display_controller.h"
#include "views/control/kmo_display_controls_host.h"
#include "views/kmo_view_grid.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/kmo_gui.h"
#include "window/window_caches.h"
#include "xmp/full_xmp_record.h"
#include "xmp/rpps_write.h"
#include "xmp/xmp_data.h"

// Gathers the shown file's state from the processor, the display controls, the panels and the
// preferences into records and passes these to the sidecar writers. The processing-settings write
// needs data in image slot 0 and a current file; the full XMP write needs only a processor and
// notes in its state whether raw data is there. Both take the exposure from effectiveExposure()
// and the coefficients from normalized_wb_coeffs(), so the two sidecars agree on them.
void KMO_DisplayController::writeRPPS(unsigned flags) {
  KMO_RawProcessor* processor = rawProcessor;
  if (!processor || !processor->images[0].holdsData()) return;
  const QString file = context.currentFile();
  if (file.isEmpty()) return;
  const QString templatePath = QDir::toNativeSeparators(prefs.strings.value(pref_key::RPPSTemplate));
  // Both tests count: a sensor described as "RGBG" with four colours also starts with "RGB", but
  // fails on the colour count.
  const bool plainRgb = processor->identity.colors == 3 &&
                        QString::fromLatin1(processor->identity.color_desc, 3) == QLatin1String("RGB");
  XMPData record;
  record.exposure = displayControls().effectiveExposure();
  // With fewer than two colours there is no balance to store, and the record's coefficients stay
  // as constructed.
  if (processor->identity.colors >= 2) {
    const QVector<float> wb = normalized_wb_coeffs(*processor);
    record.wbCoeffs.assign(wb.cbegin(), wb.cend());
  }
  // Must come before the write, so that the suppression is in place when the sidecar changes on
  // disk.
  caches.supressFolderRefresh();
  writeRPPSData(file, record, flags, templatePath, prefInt(prefs, pref_key::RPPSG2Suppress) > 0 && plainRgb);
}

void KMO_DisplayController::writeFullXMP(unsigned restrictMask) {
  KMO_RawProcessor* processor = rawProcessor;
  if (!processor) return;
  kmo_full_xmp_state_t state;
  state.rawPresent = processor->images[0].holdsData();
  state.exposure = displayControls().effectiveExposure();
  state.toneCurve = processor->toneCurve;
  // The clamp keeps the lookup inside the table: a negative index reads row 0, one past the end
  // reads the last row.
  const tonecurve_t& curve = toneCurves[std::clamp(processor->toneCurve, 0, tonecurve_count - 1)];
  state.contrast2012 = curve.xmpValueA;
  state.blacks2012 = curve.xmpValueB;
  // Window -1 is the primary one. Without its scene the orientation keeps the state's initial
  // value, as do rating and label without an XMP window.
  if (gui.viewGrid && gui.viewGrid->scene(-1)) state.orientation = gui.viewGrid->scene(-1)->orientation;
  if (gui.xmpWindow) {
    state.rating = gui.xmpWindow->getRating();
    state.label = gui.xmpWindow->getLabel();
  }
  state.colourCount = processor->identity.colors;
  if (state.colourCount >= 2) {
    const QVector<float> wb = normalized_wb_coeffs(*processor);
    state.wbCoeffs.assign(wb.cbegin(), wb.cend());
    processor->calcCCTandTint(&state.temperature, &state.tint);
  }
  kmo_full_xmp_prefs_t settings;
  settings.useAdobeXMPExposureWB = prefInt(prefs, pref_key::UseAdobeXMPExposureWB);
  settings.toneCurveType = prefInt(prefs, pref_key::ToneCurveType);
  settings.adobeProcessVersion = prefInt(prefs, pref_key::AdobeProcessVersion);
  settings.adobeXMPContrast = prefInt(prefs, pref_key::AdobeXMPContrast);
  XMPData record;
  // Fills `record` and returns the mask of fields to write, so this call must precede the write
  // that uses both.
  const unsigned mask = kmo_fullXMPRecord(state, settings, restrictMask, record);
  culling_.setCFXMPData(QString(), record, mask);
}

void KMO_DisplayController::writeDisplayXMP(const kmo_display_xmp_t& record, unsigned flags) {
  kmo_writeDisplayXMP(culling_, record, flags);
}
