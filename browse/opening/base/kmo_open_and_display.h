#pragma once
// The last stage of the opening road: a decoded raw file and/or image is
// checked for something to show, processed with the file's parameters,
// shown, and followed by the interface; then the entries go back to their
// caches, the neighbours are prefetched, the image-processing lock is
// released and one queued paging operation is replayed. A file that cannot
// be shown puts the view into its unsupported-image state and still
// prefetches around it. Every end, also running out of memory and the
// caches stopping meanwhile, hands each entry back once and releases the
// lock once; the program keeps running. A box about the file comes once the
// file is shown; an opening that a newer one overtook while its box was up
// (or whose answer a newer hand-over followed) hands its entries back and
// ends there, leaving the lock to the newer one.
#include <QString>

#include <optional>

#include "browse/opening/base/kmo_clock_port.h"
#include "browse/opening/base/kmo_display_steps_port.h"
#include "browse/opening/base/kmo_image_caches_port.h"
#include "browse/opening/base/kmo_log_port.h"
#include "browse/opening/base/kmo_message_box.h"
#include "browse/opening/base/kmo_open_and_display_port.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/base/kmo_prompt_port.h"
#include "browse/opening/base/kmo_road_end_port.h"
#include "browse/opening/base/kmo_road_interface_port.h"
#include "browse/opening/base/kmo_settings_port.h"
#include "browse/opening/base/kmo_thumb_activation_port.h"
#include "vocab/pref_key_t.h"

class KMO_RoadHandBack;
class CorvidData_wrapper;

// The log line of a failed decode: the file's support level, the decoder's
// return code and the state it stopped in.
QString kmo_decodeFailureLine(const CorvidData_wrapper& wrapper);

class KMO_OpenAndDisplay : public KMO_OpenAndDisplayPort {
 public:
  struct Ports {
    KMO_ImageCachesPort& caches;
    KMO_ProcessingLock& lock;
    KMO_ThumbActivationPort& thumbs;
    KMO_RoadInterfacePort& ui;
    KMO_PromptPort& prompt;
    KMO_DisplayStepsPort& steps;
    KMO_RoadEndPort& end;
    KMO_SettingsPort& settings;
    KMO_ClockPort& clock;
    KMO_LogPort& log;
  };

  KMO_OpenAndDisplay(KMO_OpeningState& state, const Ports& ports);

  void openFileAndDisplay(const QString& file, CorvidData_wrapper* wrapper, JpegItem* item, int direction,
                          unsigned flags) override;

  // Whether XMP data are read for the file's kind: TIFF, PNG and HEIC files
  // each by their own setting, every other kind always.
  bool xmpEnabledForType(const QString& file) const { return xmpEnabledForType(ports_.settings, file); }
  static bool xmpEnabledForType(KMO_SettingsPort& settings, const QString& file);
  // Nothing to show: no entry at all, a raw file without images and without
  // a paired image, or a decode that ran out of memory.
  static bool nothingToShow(const CorvidData_wrapper* wrapper, const JpegItem* item);

 private:
  void display(const QString& file, CorvidData_wrapper* wrapper, JpegItem* item, int direction,
               unsigned flags, KMO_RoadHandBack& hold);
  // Whether a newer opening overtook the one that took `serial`; an
  // overtaken one hands its entries back and leaves the lock to the newer.
  bool overtaken(quint64 serial, const QString& file, KMO_RoadHandBack& hold);
  // Shows the box when there is one; false when the opening was overtaken
  // while it was up.
  bool showBox(const std::optional<KMO_MessageBox>& box, quint64 serial, const QString& file,
               KMO_RoadHandBack& hold);
  // Zoom in image pixels of the image shown before this display.
  double previousZoom() const;
  int presentImageCount() const;
  // The box about the raw data of the file just processed, if any.
  std::optional<KMO_MessageBox> rawDataWarning(const QString& file, const CorvidData_wrapper* wrapper);
  void finish(int direction, KMO_RoadHandBack& hold);
  void failed(const QString& file, CorvidData_wrapper* wrapper, JpegItem* item, int direction,
              KMO_RoadHandBack& hold);
  // The unsupported-image state for the file; the box to show after it.
  std::optional<KMO_MessageBox> showUnsupportedFile(const QString& file);
  void decodeOutOfMemory(const QString& file, quint64 serial, KMO_RoadHandBack& hold);
  void processingOutOfMemory(const QString& file, quint64 serial, KMO_RoadHandBack& hold);
  void endAfterOutOfMemory(const QString& file, quint64 serial, const KMO_MessageBox& box, KMO_RoadHandBack& hold);
  void keepFileActive(const QString& file);
  int pref(const pref_key_t& key) const;
  void log(const QString& line) { ports_.log.debug(line); }

  KMO_OpeningState& state_;
  Ports ports_;
};
