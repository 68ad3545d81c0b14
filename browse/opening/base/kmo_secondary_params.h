#pragma once
// The processing parameters of a file opened into a secondary window, set
// on the view grid's own raw processor: the XMP record, exposure correction,
// colour matrix, tone curve and white balance, and the XMP packet of a lone
// non-RAW image. The primary window's processor is only read, for the
// exposure carried over from it.
#include <QString>

#include "browse/opening/base/kmo_open_params.h"
#include "browse/opening/base/kmo_params_processor_port.h"
#include "browse/opening/base/kmo_processing_params.h"
#include "browse/opening/base/kmo_settings_port.h"
#include "browse/opening/base/kmo_xmp_choice.h"
#include "browse/opening/base/kmo_xmp_reader_port.h"

class CorvidData_wrapper;

class KMO_SecondaryParams {
 public:
  // An XMP colour matrix needs at least this many values.
  static constexpr int kMinMatrixValues = 9;

  KMO_SecondaryParams(KMO_SettingsPort& settings, KMO_ParamsProcessorPort& grid,
                      const KMO_ParamsProcessorPort& primary, KMO_XmpReaderPort& reader, const KMO_XmpChoice& choice)
      : settings_(settings),
        grid_(grid),
        primary_(primary),
        reader_(reader),
        choice_(choice),
        curves_(settings, grid, reader, choice) {}

  // Before processing `file` (decoded as `wrapper`, null for a lone
  // non-RAW image).
  KMO_OpenParams beforeProcessing(const QString& file, CorvidData_wrapper* wrapper, bool xmpEnabledForType);
  // After processing a lone non-RAW image: reads the XMP packet it carries.
  void afterProcessing(const QString& file, CorvidData_wrapper* wrapper, bool hasItem, bool xmpEnabledForType,
                       KMO_OpenParams& params) {
    curves_.afterProcessing(file, wrapper, hasItem, xmpEnabledForType, params);
  }

 private:
  void readXmp(const QString& file, CorvidData_wrapper* wrapper, KMO_OpenParams& params);
  float exposureWithoutXmp(float baseline) const;

  KMO_SettingsPort& settings_;
  KMO_ParamsProcessorPort& grid_;
  const KMO_ParamsProcessorPort& primary_;
  KMO_XmpReaderPort& reader_;
  const KMO_XmpChoice& choice_;
  KMO_ProcessingParams curves_;  // the rules shared with the primary window
};
