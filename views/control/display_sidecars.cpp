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
#include "views/control/display_sidecars.h"
#include "views/control/kmo_display_controls_host.h"
#include "views/control/white_balance_commands.h"
#include "views/kmo_view_grid.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/kmo_gui.h"
#include "window/window_caches.h"
#include "xmp/full_xmp_record.h"
#include "xmp/rpps_write.h"
#include "xmp/xmp_data.h"

// Builds the sidecar records from the parts shared with the display controller and sends them to
// the culling service or to the processing-settings writer. The parts structure is copied, while
// the controller and the service are held by reference and must outlive this object. Exposure
// comes from the controller's display controls and white balance from the processor, read anew at
// each settings or full XMP write. The record of the display controls is filled by the caller and
// only passed on.
KMO_DisplaySidecars::KMO_DisplaySidecars(KMO_DisplayController& display, const kmo_display_parts_t& parts,
                                         kmo_culling_service& culling)
    : display_(display), parts_(parts), culling_(culling) {}

// Returns without writing when there is no processor, no data in image slot 0 or no current file,
// and the caller is not told.
void KMO_DisplaySidecars::writeRPPS(unsigned flags) {
  KMO_RawProcessor* processor = parts_.rawProcessor;
  if (!processor || !processor->images[0].holdsData()) return;
  const QString file = parts_.context.currentFile();
  if (file.isEmpty()) return;
  const QString templatePath = QDir::toNativeSeparators(parts_.prefs.strings.value(pref_key::RPPSTemplate));
  // Reads exactly three characters, so the description needs no terminator after them. Only a
  // three-colour "RGB" passes; "CMY" or a four-colour "RGBG" does not.
  const bool plainRgb = processor->identity.colors == 3 &&
                        QString::fromLatin1(processor->identity.color_desc, 3) == QLatin1String("RGB");
  XMPData record;
  record.exposure = display_.controls().effectiveExposure();
  if (processor->identity.colors >= 2) {
    const QVector<float> wb = KMO_WhiteBalanceCommands::normalized_wb_coeffs(*processor);
    record.wbCoeffs.assign(wb.cbegin(), wb.cend());
  }
  // Comes after all the early returns, so folder refreshes are suppressed only when a write really
  // follows.
  parts_.caches.supressFolderRefresh();
  // The last argument needs both the preference above 0 and a plain RGB sensor; for other sensors
  // the preference has no effect.
  writeRPPSData(file, record, flags, templatePath,
                prefInt(parts_.prefs, pref_key::RPPSG2Suppress) > 0 && plainRgb);
}

// Unlike writeRPPS() this goes on without raw data, leaving it to the record builder to act on
// `rawPresent`.
void KMO_DisplaySidecars::writeFullXMP(unsigned restrictMask) {
  KMO_RawProcessor* processor = parts_.rawProcessor;
  if (!processor) return;
  kmo_full_xmp_state_t state;
  state.rawPresent = processor->images[0].holdsData();
  state.exposure = display_.controls().effectiveExposure();
  state.toneCurve = processor->toneCurve;
  // An index outside the table takes the nearest row, so the two values read below always exist.
  const tonecurve_t& curve = toneCurves[std::clamp(processor->toneCurve, 0, tonecurve_count - 1)];
  state.contrast2012 = curve.xmpValueA;
  state.blacks2012 = curve.xmpValueB;
  if (parts_.gui.viewGrid && parts_.gui.viewGrid->scene(-1))
    state.orientation = parts_.gui.viewGrid->scene(-1)->orientation;
  if (parts_.gui.xmpWindow) {
    state.rating = parts_.gui.xmpWindow->getRating();
    state.label = parts_.gui.xmpWindow->getLabel();
  }
  state.colourCount = processor->identity.colors;
  // Coefficients, temperature and tint are set together or not at all; with one colour or none
  // they keep their initial values.
  if (state.colourCount >= 2) {
    const QVector<float> wb = KMO_WhiteBalanceCommands::normalized_wb_coeffs(*processor);
    state.wbCoeffs.assign(wb.cbegin(), wb.cend());
    processor->calcCCTandTint(&state.temperature, &state.tint);
  }
  kmo_full_xmp_prefs_t settings;
  settings.useAdobeXMPExposureWB = prefInt(parts_.prefs, pref_key::UseAdobeXMPExposureWB);
  settings.toneCurveType = prefInt(parts_.prefs, pref_key::ToneCurveType);
  settings.adobeProcessVersion = prefInt(parts_.prefs, pref_key::AdobeProcessVersion);
  settings.adobeXMPContrast = prefInt(parts_.prefs, pref_key::AdobeXMPContrast);
  XMPData record;
  // The builder receives the caller's mask as a limit and returns the one that setCFXMPData() must
  // get; passing `restrictMask` there would skip its choice of fields.
  const unsigned mask = kmo_fullXMPRecord(state, settings, restrictMask, record);
  culling_.setCFXMPData(QString(), record, mask);
}

// Shares its field mapping with the controls host, so a record written by either way comes out the
// same.
void KMO_DisplaySidecars::writeDisplayXMP(const kmo_display_xmp_t& record, unsigned flags) {
  kmo_writeDisplayXMP(culling_, record, flags);
}
