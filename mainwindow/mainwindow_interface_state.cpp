// The state the main window starts in: the actions of a window without a
// file, and the choices of the last run given back to the panels, views
// and dialogs (recent lists, filters, sort order, thumbnail display, folder
// panel options, histogram height and the XMP panel's text lines).
#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QDesktopWidget>
#include <algorithm>

#include "app/base/folder_names.h"
#include "app/base/interface_state.h"
#include "browse/opening/control/opening_controller.h"
#include "context/kmo_context.h"
#include "folders/base/folder_panel_options.h"
#include "folders/control/folders_controller.h"
#include "folders/folders_data.h"
#include "folders/kmo_file_icons.h"
#include "folders/kmo_folders.h"
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/window_build.h"
#include "panels/kmo_exif_window.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_stats_window.h"
#include "prefs/folder_icons.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/action_states.h"
#include "widgets/settings_bytes.h"
#include "window/sort_filter_state.h"
#include "window/window_actions.h"
#include "window/window_dialogs.h"

namespace {

// The height of the available area of the screen that holds the window.
int availableHeight(const QWidget* window) {
  return QApplication::desktop()->availableGeometry(window).height();
}

// The grid's horizontal margin: the stored value, at most a third of the
// thumbnail width, at least 10.
int gridHMargin(int stored, int thumbnailWidth) {
  return std::max(10, std::min(stored, thumbnailWidth / 3));
}

// Checks the move-after entry of the stored choice: entry index + 1 when a
// choice was stored, else entry 0 ("do not move"). Only the panel's list of
// four entries is touched.
void restoreMoveAfter(const QVector<QAction*>& actions, bool moveAfterSet, int index) {
  if (actions.size() != 4) return;
  const int checked = moveAfterSet ? index + 1 : 0;
  for (int i = 0; i < actions.size(); ++i) actions[i]->setChecked(i == checked);
}

}  // namespace

void window_build::initInterfaceState(const kmo_window_build_t& b, KMO_Settings& lastUsed) {
  KMO_MainWindow* q = &b.window;
  const kmo_window_state_t& s = b.state;
  KMO_WindowActions& actions = q->root().actions;
  {
    KMO_Settings top;
    actions.recentFiles() = top.value(QStringLiteral("recentFileList")).toStringList();
    actions.recentFolders() = top.value(QStringLiteral("recentFolderList")).toStringList();
  }
  actions.updateRecentFileActions();
  actions.updateRecentFolderActions();
  q->foldersController()->recent().loadRecentCopyToFolders();
  q->foldersController()->recent().loadRecentMoveToFolders();

  restoreMoveAfter(s.gui.xmpWindow->moveAfterActions, lastUsed.value(QStringLiteral("MoveAfterSet")).toBool(),
                   lastUsed.value(QStringLiteral("MoveAfterIndex")).toInt());
  s.gui.exifWindow->restoreHeaderState(readSettingsBytes(lastUsed, QStringLiteral("ExifSplitter")));
  s.gui.exifWindow->setSingleColumn(s.exifSettings.showNames != 4);

  b.filesFilter.deserializeCriteria(lastUsed.value(QStringLiteral("FilesFilter")).toString());
  if (!b.filesFilter.isEmpty())
    main_actions::setActionEnabled(s.keyact, QStringLiteral("FolderFilterRecall"), true);
  q->thumbnailData()->folderStats.deserializeDataRanges(
      lastUsed.value(QStringLiteral("FilterDateRanges")).toString());

  // The subfolder, slideshow and rename dialogs are made on first use with
  // these settings.
  q->root().dialogs.setStoredSettings(lastUsed.value(QStringLiteral("FastCopyCompleterEnabled")).toBool(),
                                      readRenameDialogSetup(lastUsed));

  q->context().listState().sortOrder = restoreSortPanel(lastUsed, *s.gui.sortFilterWindow);

  KMO_StatsWindow* stats = s.gui.statsWindow;
  stats->alwaysCorrAction->setChecked(lastUsed.value(QStringLiteral("AlwaysOEPlusCorr"), false).toBool());
  stats->colorAction->setChecked(lastUsed.value(QStringLiteral("StatsInColor"), true).toBool());
  stats->countsAction->setChecked(lastUsed.value(QStringLiteral("StatsDisplayCount"), false).toBool());
  stats->outputStats();
  stats->setLines(lastUsed.value(QStringLiteral("StatsWindowLines"), 3).toInt());
}

void window_build::initThumbnailDisplay(const kmo_window_build_t& b, KMO_Settings& lastUsed) {
  KMO_MainWindow* q = &b.window;
  const kmo_window_state_t& s = b.state;
  thumbnail_data_t* thumbnails = q->thumbnailData();
  const int height = availableHeight(q);
  thumbnails->gridView->macDragOffset = dragOffset(s.prefs);
  thumb_params_t& grid = thumbnails->gridParams;
  grid.initFromSettings(lastUsed, height < 1000 ? 200 : 300, QStringLiteral("Grid"), 1, 1);
  grid.displayIconAction->setVisible(false);
  grid.hMargin = gridHMargin(lastUsed.value(QStringLiteral("GridHMargin"), 10).toInt(), grid.thumbnailWidth);
  thumbnails->filmstripParams.initFromSettings(lastUsed, height < 1000 ? 100 : 150,
                                               QStringLiteral("Filmstrip"), 0, 0);
}

void window_build::initFolderPanelState(const kmo_window_build_t& b, KMO_Settings& lastUsed) {
  KMO_MainWindow* q = &b.window;
  const kmo_window_state_t& s = b.state;
  const kmo_window_root_t root = q->root();
  KMO_Folders* panel = s.gui.foldersWindow;
  if (root.foldersData->tree) {
    const folder_panel_options_t options = folder_panel_options_t::fromSettings(lastUsed);
    panel->setOptionChecks(options);
    root.foldersData->applyOptions(options);
  }
  if (prefInt(s.prefs, pref_key::UseBuiltinFoldersIcons) > 0)
    applyFolderIcons(folderIconProvider(s.prefs, root.icons, root.whiteIcons), root.foldersData->tree,
                     panel->favoritePanel);
  panel->extraScrollRows = prefClamped(s.prefs, pref_key::FolderScrollExtraLines);

  const QString lockedKey = QStringLiteral("LockedHistogramHeight");
  if (lastUsed.contains(lockedKey) && lastUsed.value(lockedKey).toInt() > 0)
    s.gui.histogramWindow->setLockedHeight(lastUsed.value(lockedKey).toInt());

  const XmpTextLines lines = xmpTextLines(lastUsed, availableHeight(q));
  s.gui.xmpWindow->setTitleLines(std::clamp(lines.title, 0, 3));
  s.gui.xmpWindow->setDescriptionLines(std::clamp(lines.description, 0, 3));
}
