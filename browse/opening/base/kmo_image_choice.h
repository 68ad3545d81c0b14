#pragma once
// Which of a file's images is shown when it opens, in which orientation:
// "DefaultFileView" for a new file, the image shown now when the same file
// is opened again, the image of a secondary window when one is copied; the
// orientation from the raw decoder, the images' EXIF data or the XMP data.
#include <QString>

#include "browse/opening/base/kmo_image_choice_ports.h"
#include "browse/opening/base/kmo_open_params.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_settings_port.h"
#include "browse/opening/base/open_request_flags.h"
#include "browse/opening/base/kmo_log_port.h"
#include "vocab/pref_keys.h"

class KMO_ImageChoice {
 public:
  KMO_ImageChoice(KMO_OpeningState& state, KMO_SettingsPort& settings, KMO_ImageChoiceProcessorPort& processor,
                  KMO_ImageChoiceWindowPort& window, KMO_LogPort& log)
      : state_(state), settings_(settings), processor_(processor), window_(window), log_(log) {}

  // Before processing: the image the processor should start from.
  int requestedIndex(const QString& file) const;
  // After processing: the scene's orientation, then the one stored in the
  // XMP data (or the scene's written into the record).
  void setOrientation(CorvidData_wrapper* wrapper, KMO_OpenParams& params);
  // Chooses the image to show, unpacks it when it was kept compressed and
  // shows it. Returns the index shown before.
  int chooseAndShow(const QString& file, unsigned requestFlags, bool gridRawOff);

 private:
  int orientationFromFile(CorvidData_wrapper* wrapper) const;
  bool reopening(const QString& file) const;
  int indexKeptForSameFile() const;
  bool preferExternal() const { return settings_.intValue(pref_key::DisableIntJpegIfExtJpeg, 1) > 0; }

  KMO_OpeningState& state_;
  KMO_SettingsPort& settings_;
  KMO_ImageChoiceProcessorPort& processor_;
  KMO_ImageChoiceWindowPort& window_;
  KMO_LogPort& log_;
};
