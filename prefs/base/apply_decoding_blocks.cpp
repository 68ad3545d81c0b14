// Baseline exposure, developing source, X-Trans speed and camera crop: each
// asks for the shown raw file to be decoded afresh.
#include "prefs/base/apply_block_reading.h"
#include "prefs/base/apply_processing_blocks.h"
#include "prefs/base/colour_apply_port.h"
#include "vocab/pref_keys.h"

using namespace apply_reading;

void apply_ble_and_decoding(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ColourApplyPort& port,
                            KMO_PrefsApplyMarks& marks) {
  // Each setting counts only while the one above it is on. Changing the override value from 0.5 to
  // 0.7 reopens nothing unless both UseAdobeBLE and its override are on.
  const bool ble = intChanged(old, now, pref_key::UseAdobeBLE) ||
                   (on(now, pref_key::UseAdobeBLE) && intChanged(old, now, pref_key::AdobeBLEOverride)) ||
                   (on(now, pref_key::UseAdobeBLE) && on(now, pref_key::AdobeBLEOverride) &&
                    floatChanged(old, now, pref_key::AdobeBLEOverrideValue13));
  marks.reopenRaw |= ble;
  // The marks are combined with OR, so a request from an earlier block is never cleared here.
  marks.reopenRaw |= anyIntChanged(
      old, now,
      {pref_key::UseCameraDataLimit, pref_key::XMPProcessingDataSource, pref_key::DisableIntJpegIfExtJpeg});
  // The port is asked only after the preference changed; an image that is not X-Trans is left as
  // it is.
  if (intChanged(old, now, pref_key::HighSpeedXTrans) && port.isXTrans()) marks.reopenRaw = true;
}

void apply_camera_crop(const KMO_Prefs& old, const KMO_Prefs& now, KMO_PrefsApplyMarks& marks) {
  // Any change of the value counts, not just a switch between off and on.
  marks.reopenRaw |= intChanged(old, now, pref_key::UseCameraCrop);
}
