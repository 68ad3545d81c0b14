#pragma once
// The processing parameters of a newly opened file: the XMP colour matrix,
// exposure correction, tone curve and white balance set on the main view's
// raw processor before it builds the file's images, and the XMP packet of a
// lone non-raw image read after it.
#include <QString>

#include "browse/opening/base/kmo_open_params.h"
#include "browse/opening/base/kmo_params_processor_port.h"
#include "browse/opening/base/kmo_settings_port.h"
#include "browse/opening/base/open_request_flags.h"
#include "browse/opening/base/kmo_xmp_choice.h"
#include "browse/opening/base/kmo_xmp_reader_port.h"
#include "processing/raw_processing_preset.h"

class CorvidData_wrapper;

class KMO_ProcessingParams {
 public:
  // Exposure corrections in EV: never set, automatic, the smallest manual.
  static constexpr float kExposureNeverSet = -20.0f;
  static constexpr float kExposureAutomatic = -16.0f;
  static constexpr float kExposureMinimalManual = -12.0f;
  // The neutral contrast curve of the tone-curve table; the first contrast
  // curve (below it the gamma curves).
  static constexpr int kNeutralCurve = 9;
  static constexpr int kFirstContrastCurve = 4;

  KMO_ProcessingParams(KMO_SettingsPort& settings, KMO_ParamsProcessorPort& processor,
                       KMO_XmpReaderPort& reader, const KMO_XmpChoice& choice)
      : settings_(settings), processor_(processor), reader_(reader), choice_(choice) {}

  // Before processing: sets the processor's parameters for `file` (decoded
  // as `wrapper`, null for a lone non-raw image). The pending preset is
  // applied when the request asks for it, and emptied in every case.
  KMO_OpenParams beforeProcessing(const QString& file, CorvidData_wrapper* wrapper, unsigned requestFlags,
                                  bool xmpEnabledForType, raw_processing_preset_t& pendingPreset);
  // After processing a lone non-raw image (`hasItem` and no wrapper): reads
  // the XMP packet the decoded image carries.
  void afterProcessing(const QString& file, CorvidData_wrapper* wrapper, bool hasItem, bool xmpEnabledForType,
                       KMO_OpenParams& params);
  // The tone curve of a raw file: the configured gamma curve, else the
  // record's contrast curve, else the neutral one unless the curve is kept
  // from file to file.
  void setToneCurve(const XMPData& xmp);
  // The exposure a processor's image is shown with: its correction, or the
  // automatic result when it is automatic; with the correction switched off
  // its baseline exposure alone.
  static float effectiveExposure(const KMO_ParamsProcessorPort& processor);

 private:
  void readXmp(const QString& file, CorvidData_wrapper* wrapper, KMO_OpenParams& params);
  void setExposure(CorvidData_wrapper* wrapper, float xmpExposure, float baseline);
  float exposureOfPreviousFile() const { return effectiveExposure(processor_); }
  void applyPreset(CorvidData_wrapper* wrapper, const raw_processing_preset_t& preset, KMO_OpenParams& params);
  int boundedCurve(int index) const;

  KMO_SettingsPort& settings_;
  KMO_ParamsProcessorPort& processor_;
  KMO_XmpReaderPort& reader_;
  const KMO_XmpChoice& choice_;
};
