// Small commands of the main window around its panels: actions
// triggered by key text or mouse gesture, the
// pause of the automatic folder refresh while the program writes, and the
// rating and label feedback overlay.
#include <QAction>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>

#include "browse/filelist/base/kmo_filenamecache.h"
#include "browse/opening/base/kmo_clock_port.h"
#include "folders/folders_data.h"
#include "folders/kmo_dirview.h"
#include "folders/kmo_favorite_folders_view.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_filesystemtree.h"
#include "folders/kmo_folders.h"
#include "mainwindow/kmo_mainwindow.h"
#include "panels/kmo_xmp_feedback.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view_grid.h"
#include "views/kmo_view_group_container.h"
#include "vocab/pref_keys.h"
#include "window/base/folder_refresh_deadline.h"
#include "window/shown_file.h"
#include "window/window_caches.h"

void KMO_MainWindow::mouseEventFromView(const QString& actionId, const QPoint&) {
  const auto found = keyact().action_map.constFind(actionId);
  if (found != keyact().action_map.constEnd() && found.value() && found.value()->isEnabled())
    found.value()->activate(QAction::Trigger);
}

