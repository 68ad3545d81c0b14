// The state the main window starts in: the actions of a window without a
// file, and the choices of the last run given back to the panels, views
// and dialogs (recent lists, filters, sort order, thumbnail display, folder
// panel options, histogram height and the XMP panel's text lines).
#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QDesktopWidget>
#include <algorithm>

#include "app/base/interface_state.h"
#include "app/base/kmo_settings.h"
#include "app/base/pref_values.h"
#include "app/kmo_mainwindow.h"
#include "app/settings_bytes.h"
#include "app/sort_filter_state.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"

namespace {

// The height of the available area of the screen that holds the window.
int availableHeight(const QWidget* window) {
  return QApplication::desktop()->availableGeometry(window).height();
}

// The grid's horizontal margin: the stored value, at most a third of the
// thumbnail width, at least 10.
int gridHMargin(int stored, int thumbnailWidth) { return std::max(10, std::min(stored, thumbnailWidth / 3)); }

}  // namespace

void KMO_MainWindow::initActionStates() {}

void KMO_MainWindow::initInterfaceState(KMO_Settings& lastUsed) {
  {
    KMO_Settings top;
    recentFiles = top.value(QStringLiteral("recentFileList")).toStringList();
    recentFolders = top.value(QStringLiteral("recentFolderList")).toStringList();
  }
  updateRecentFileActions();
  updateRecentFolderActions();

  filesFilter.criteria.clear();
  for (quint32 code : parseFilesFilter(lastUsed.value(QStringLiteral("FilesFilter")).toString()))
    filesFilter.addCode(code);
  if (!filesFilter.isEmpty())
    if (QAction* recall = keyact.action_map.value(QStringLiteral("FolderFilterRecall"))) recall->setEnabled(true);
  thumbnailData->folderStats.deserializeDataRanges(lastUsed.value(QStringLiteral("FilterDateRanges")).toString());

  sortOrder = restoreSortPanel(lastUsed, *gui.sortFilterWindow);
}

void KMO_MainWindow::initThumbnailDisplay(KMO_Settings& lastUsed) {
  const int height = availableHeight(this);
  thumbnailData->gridView->macDragOffset = dragOffset(prefs);
  thumb_params_t& grid = thumbnailData->gridParams;
  grid.initFromSettings(lastUsed, height < 1000 ? 200 : 300, QStringLiteral("Grid"), 1, 1);
  grid.displayIconAction->setVisible(false);
  grid.hMargin = gridHMargin(lastUsed.value(QStringLiteral("GridHMargin"), 10).toInt(), grid.thumbnailWidth);
  thumbnailData->filmstripParams.initFromSettings(lastUsed, height < 1000 ? 100 : 150, QStringLiteral("Filmstrip"),
                                                  0, 0);
}

void KMO_MainWindow::initFolderPanelState(KMO_Settings& lastUsed) { Q_UNUSED(lastUsed); }
