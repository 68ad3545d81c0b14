// The main window's menu and action texts that follow the preferences: the
// top-menu mnemonics, large jumps, exposure steps, label names and the
// external programs.
#include "thumbnails/base/stats_proxy_filter.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/action_texts.h"
#include "window/kmo_window_p.h"
#include "window/window_actions.h"

void KMO_WindowActions::patchMenus() {
  main_actions::patchMenus(d->keyact, d->prefs);
}

void KMO_WindowActions::patchExposureLabels() {
  main_actions::patchExposureLabels(d->keyact, d->prefs);
}

// The label names also head the statistics rows of the sort and filter
// panel, whose "Reject" row shows even without rejected files while the
// reject rating is offered.
void KMO_WindowActions::patchXMPLabels() {
  const QStringList names = main_actions::patchXMPLabels(d->keyact, d->xmpConfig.xmpLabels());
  if (names.isEmpty()) return;
  if (d->thumbnailData) d->thumbnailData->folderStats.setXMPLabels(names);
  if (d->gui.sortFilterWindow && d->gui.sortFilterWindow->proxy) {
    d->gui.sortFilterWindow->proxy->showReject = prefInt(d->prefs, pref_key::ShowXMPRejectButton) > 0;
    d->gui.sortFilterWindow->proxy->invalidate();
  }
}

void KMO_WindowActions::updateLabels() {
  main_actions::updateLabels(d->keyact, d->prefs);
}
