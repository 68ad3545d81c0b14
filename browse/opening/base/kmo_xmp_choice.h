#pragma once
// Which of a file's two sets of XMP processing values is used when it is
// opened: the program's own ("Exposure", "WBCoeffs", "MetaDataDate") or the
// camera-raw ones ("Exposure2012", "Temperature", "Tint"), by the settings
// "UseAdobeXMPExposureWB" and "XMPProcessingDataSource" and, when asked to,
// by which set was written last.
#include "browse/opening/base/kmo_settings_port.h"
#include "browse/opening/base/kmo_xmp_raw_port.h"
#include "processing/base/xmp_whitebalance.h"
#include "xmp/xmp_data.h"

class KMO_XmpChoice {
 public:
  // An exposure at or above this counts as present (-16 is "none").
  static constexpr float kValidExposure = XMP_EXPOSURE_NONE + 0.1f;
  // Colour temperatures a white balance can be built from, in kelvin.
  static constexpr int kMinTemperature = 1667;
  static constexpr int kMaxTemperature = 24999;

  KMO_XmpChoice(KMO_SettingsPort& settings, KMO_XmpRawPort& raw) : settings_(settings), raw_(raw) {}

  // The exposure correction in EV the record asks for, or -16 (automatic)
  // when it holds none. `baseline` is added to a camera-raw value, which is
  // relative to the file's baseline exposure.
  float getXMPExposure(const XMPData& record, float baseline) const;
  // The white balance the record asks for on `wrapper` (null for a lone
  // JPEG, TIFF, PNG or HEIC image).
  xmp_whitebalance_t getXMPWBCoeffs(const XMPData& record, CorvidData_wrapper* wrapper) const;

 private:
  bool camerarawWrittenLater(const XMPData& record) const;
  xmp_whitebalance_t camerarawWB(const XMPData& record, CorvidData_wrapper* wrapper) const;
  xmp_whitebalance_t ownWB(const XMPData& record, CorvidData_wrapper* wrapper) const;

  KMO_SettingsPort& settings_;
  KMO_XmpRawPort& raw_;
};
