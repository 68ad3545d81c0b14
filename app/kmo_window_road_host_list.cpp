// The road host's answers about the displayed list and the folder it shows:
// the folder caption, the no-file state, the filter put aside by a folder
// change and the listed file selected in the filmstrip.
#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QStackedWidget>

#include "app/kmo_mainwindow.h"
#include "app/kmo_window_filmstrip.h"
#include "app/kmo_window_road_host.h"
#include "browse/opening/base/filmstrip_position_memory.h"
#include "browse/opening/folder_caption.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "thumbnails/thumbnail_data.h"
#include "views/windows_controller.h"

namespace {

// The row of a listed file, -1 when it is not listed.
int listedRow(const KMO_MainWindow& w, const QString& path) {
  const KMO_ThumbModel* model = w.thumbnailData ? w.thumbnailData->model : nullptr;
  const QModelIndex index = model ? model->indexOfPath(path) : QModelIndex();
  return index.isValid() ? index.row() : -1;
}

}  // namespace

void KMO_WindowRoadHost::noFile(int count, bool keepActivation) { w.noFile(count, keepActivation); }

// The caption is the label at the head of the thumbnail grid; a long text
// is shortened in the middle to the visible page.
void KMO_WindowRoadHost::setFolderCaption(const QString& text) {
  QLabel* label = w.gui.gridHeaderLabel1;
  if (!label) return;
  if (text.isEmpty()) {
    label->clear();
    return;
  }
  QStackedWidget* stack = w.gridShown() ? w.gui.gridStack : w.gui.centralStack;
  const QWidget* page = stack ? stack->currentWidget() : nullptr;
  if (page) label->setText(fitFolderCaption(text, label->font(), page->width()));
}

void KMO_WindowRoadHost::singleWindowMode() { w.windowsController()->setMultiwindowMode(0, false); }

void KMO_WindowRoadHost::offerFilterRestore(const QString& text) {
  setActionEnabled(QStringLiteral("FolderFilterToggle"), true);
  if (QAction* toggle = w.keyact.action_map.value(QStringLiteral("FolderFilterToggle"))) toggle->setText(text);
}

void KMO_WindowRoadHost::clearFilteringPanel() {
  if (w.gui.sortFilterWindow) w.gui.sortFilterWindow->clearFiltering();
}

QString KMO_WindowRoadHost::lastShownFileIn(const QString& folder) {
  const QString wanted = QFileInfo(folder).absoluteFilePath();
  for (const QString& file : w.recentFiles) {
    const QFileInfo info(file);
    if (info.absolutePath().compare(wanted, Qt::CaseInsensitive) == 0) return info.filePath();
  }
  return QString();
}

void KMO_WindowRoadHost::selectListedFile(const QString& path) {
  if (!w.filmstripParts) return;
  const int row = listedRow(w, path);
  if (row < 0) return;
  KMO_FilmstripPositionMemory& memory = w.filmstripParts->memory();
  memory.rememberCurrentFilmstripPosition2(row, path, QString());
  memory.restoreCurrentFilmstripPosition(true);
}
