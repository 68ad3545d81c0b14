// The actions' checked and enabled states restored at start-up.
#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QDesktopWidget>
#include <algorithm>
#include "app/base/folder_names.h"
#include "app/base/interface_state.h"
#include "fileops/kmo_rename_dialog.h"
#include "folders/base/folder_panel_options.h"
#include "folders/folders_data.h"
#include "folders/kmo_file_icons.h"
#include "folders/kmo_folders.h"
#include "panels/kmo_exif_window.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_stats_window.h"
#include "prefs/folder_icons.h"
#include "services/kmo_image_service.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/action_states.h"
#include "widgets/kmo_slideshow_dialog.h"
#include "widgets/kmo_subfolder_dialog.h"
#include "widgets/settings_bytes.h"
#include "window/kmo_window.h"
#include "window/kmo_window_p.h"
#include "window/sort_filter_state.h"
#include "window/window_actions.h"

void KMO_WindowActions::initActionStates() {
  main_actions::applyNoFileActionStates(d->keyact, d->prefs, d->featureSet, selectedSubfolderName(d->prefs),
                                        trashFolderName(d->prefs), useGlobalTrashFolder(d->prefs));
  q->selectionCountChanged(0, KMO_SELECTION_NEW, {}, {});
  d->services.image->positionChanged(-1, -1);
}
