/*
 * Each rule reads its preference at the moment of the call and acts through the ports handed in.
 * Nothing is kept between calls, so a changed setting applies from the next opening on.
 */
#include "browse/opening/base/opening_window_rules.h"

#include <QString>

#include "browse/opening/base/kmo_cache_control_port.h"
#include "browse/opening/base/kmo_grid_switch_port.h"
#include "browse/opening/base/kmo_log_port.h"
#include "browse/opening/base/kmo_opening_window_port.h"
#include "browse/opening/base/kmo_settings_port.h"
#include "vocab/pref_keys.h"

namespace opening_rules {

void raiseOnDrop(KMO_SettingsPort& settings, KMO_OpeningWindowPort& window) {
  const int raise = settings.intValue(pref_key::RaiseWindowOnDrop, 1);
  // Only exactly 2 skips the fullscreen check; a larger value behaves like 1, which is also the
  // fallback.
  if (raise > 0 && (raise == 2 || window.fullscreenChecked())) window.raiseWindow();
}

void pauseThumbnailFetcher(KMO_SettingsPort& settings, const KMO_GridSwitchPort& grid,
                           KMO_CacheControlPort& caches, KMO_LogPort& log) {
  const int priority = settings.intValue(pref_key::ThumbnailDecoderPriority, 1);
  // Grid mode matters only for 1; values other than 1 and 2 leave the fetcher running.
  if ((priority == 1 && !grid.gridShown()) || priority == 2) {
    log.debug(QStringLiteral("Pausing thumbnail fetcher"));
    caches.pauseThumbnailFetcher();
  }
}

}  // namespace opening_rules
