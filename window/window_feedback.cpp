// The folder-refresh pause and the visual feedback of a command.
#include <QStackedWidget>
#include <QTimer>

#include "browse/filelist/base/kmo_filenamecache.h"
#include "folders/folders_data.h"
#include "folders/kmo_filesystemtree.h"
#include "window/base/folder_refresh_deadline.h"
#include "browse/opening/base/kmo_clock_port.h"
#include "panels/kmo_xmp_feedback.h"
#include "views/kmo_view_grid.h"
#include "views/kmo_view_group_container.h"
#include "vocab/pref_keys.h"
#include "window/kmo_window_p.h"

// Runs two timed effects. The refresh pause computes one deadline and writes it to both the folder
// tree and the file-name cache, replacing the earlier one; a missing period preference counts as
// 1.0. The feedback overlay is placed over the current view page and hidden by a timer.
void KMO_WindowCaches::supressFolderRefresh() {
  KMO_SystemClock systemClock;
  const KMO_ClockPort& clock = d->refreshClock ? *d->refreshClock : systemClock;
  const qint64 until =
      folderRefreshDeadline(clock.nowMs(), d->prefs.floats.value(pref_key::DirectoryRefreshPeriod, 1.0f));
  if (d->foldersData && d->foldersData->tree) d->foldersData->tree->noRefreshUntilMs.exchange(until);
  if (d->fileNameCache) d->fileNameCache->noRefreshUntilMs.exchange(until);
}

void KMO_ShownFile::runVisualFeedback(int ms) {
  KMO_XMP_Feedback* overlay = d->gui.xmpFeedback;
  if (!overlay) return;
  QWidget* page = nullptr;
  // A visible grid wins; otherwise the page of the view container at index -1 is used. With no
  // page the overlay is shown without being moved.
  if (d->gui.gridContainer && d->gui.gridContainer->isVisible()) {
    page = d->gui.gridStack ? d->gui.gridStack->currentWidget() : nullptr;
  } else if (d->gui.viewGrid && d->gui.viewGrid->container(-1) && d->gui.viewGrid->container(-1)->pages) {
    page = d->gui.viewGrid->container(-1)->pages->currentWidget();
  }
  overlay->show();
  if (page) {
    const QPoint corner = page->mapToGlobal(QPoint(page->geometry().x(), page->geometry().y()));
    // Centred across, with the bottom edge at five sixths of the height: a 1200 by 900 page at
    // (100, 50) and a 200 by 60 overlay give x = 100 + 600 - 100 = 600 and y = 50 + 750 - 60 =
    // 740.
    overlay->move(corner.x() + page->width() / 2 - overlay->width() / 2,
                  corner.y() + (5 * page->height()) / 6 - overlay->height());
  }
  // With the overlay as the timer's context, nothing is called if it is deleted before the time is
  // up.
  QTimer::singleShot(ms, overlay, &QWidget::hide);
}
