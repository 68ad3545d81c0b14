#pragma once
// The last stage of a secondary window's open: a decoded file that arrived
// for window 0, 1 or 2 is checked for something to show, processed with the
// view grid's own raw processor, shown in the window and named in its title
// bar; then the decoded entries go back to their caches and the
// image-processing lock is released. Nothing of the primary window changes.
// Every end hands each entry back once and releases the lock once; a file
// that cannot be shown leaves the window with what it showed before.
#include <QString>

#include "browse/opening/base/kmo_image_caches_port.h"
#include "browse/opening/base/kmo_log_port.h"
#include "browse/opening/base/kmo_open_and_display_port.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/base/kmo_prompt_port.h"
#include "browse/opening/base/kmo_road_interface_port.h"
#include "browse/opening/base/kmo_secondary_display_port.h"
#include "browse/opening/base/kmo_secondary_window_port.h"
#include "browse/opening/base/kmo_settings_port.h"
#include "vocab/pref_key_t.h"

class KMO_RoadHandBack;

class KMO_SecondaryDisplay : public KMO_OpenAndDisplayPort {
 public:
  struct Ports {
    KMO_SecondaryWindowPort& window;
    KMO_SecondaryDisplayPort& steps;
    KMO_ImageCachesPort& caches;
    KMO_ProcessingLock& lock;
    KMO_RoadInterfacePort& ui;
    KMO_PromptPort& prompt;
    KMO_SettingsPort& settings;
    KMO_LogPort& log;
  };

  KMO_SecondaryDisplay(const KMO_OpeningState& state, const Ports& ports);

  // The receivers' call carries the window number where the primary road
  // carries the paging direction; the request flags are not used.
  void openFileAndDisplay(const QString& file, CorvidData_wrapper* wrapper, JpegItem* item, int window,
                          unsigned flags) override;

 private:
  bool display(const QString& file, CorvidData_wrapper* wrapper, JpegItem* item, int window,
               KMO_RoadHandBack& hold);
  void failed(const QString& file, CorvidData_wrapper* wrapper, KMO_RoadHandBack& hold);
  void warnAboutRawData(const QString& file, const CorvidData_wrapper* wrapper);
  void outOfMemory(const QString& title, const QString& text, KMO_RoadHandBack& hold);
  int pref(const pref_key_t& key) const;
  void log(const QString& line) { ports_.log.debug(line); }

  const KMO_OpeningState& state_;
  Ports ports_;
};
