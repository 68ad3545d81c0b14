// The road host's answers about the displayed list and the folder it shows:
// the folder caption and panels, the emptied list and image of a folder
// change, the filter put aside by a folder change, the metadata cache's
// kept folders and list queue, the thumbnail fetcher's pause, the busy
// cursor and the thumbnail row of a shown TIFF, PNG or HEIC file.
#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QStackedWidget>

#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/kmo_window_filmstrip.h"
#include "mainwindow/kmo_window_road_host.h"
#include "thumbnails/thumbnails_controller.h"
#include "browse/opening/base/filmstrip_position_memory.h"
#include "browse/opening/base/kmo_busy_cursor.h"
#include "browse/opening/folder_caption.h"
#include "browse/opening/kmo_opening_road.h"
#include "browse/opening/opening_controller.h"
#include "folders/folders_data.h"
#include "folders/kmo_filesystemtree.h"
#include "folders/kmo_folders.h"
#include "metadata/kmo_metadata_cache.h"
#include "metadata/kmo_metadata_decoder.h"
#include "processing/raw_processor.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/file_type_detector.h"
#include "vocab/kmo_fileinfoex.h"
#include "views/windows_controller.h"

namespace {

KMO_ThumbModel* roadListModel(const KMO_MainWindow& w) { return w.thumbnailData ? w.thumbnailData->model : nullptr; }

KMO_MetadataDecoder* roadMetadataDecoder(const KMO_MainWindow& w) {
  return w.thumbnailData ? w.thumbnailData->decoder : nullptr;
}

QVariant roadRowData(const KMO_MainWindow& w, int row, int role) {
  const KMO_ThumbModel* model = roadListModel(w);
  return model && row >= 0 && row < model->rowCount() ? model->data(model->index(row, 0), role) : QVariant();
}

}  // namespace

void KMO_WindowRoadHost::showFolderPanel() {
  if (w.gui.foldersWindow) w.gui.foldersWindow->setManualVisible(true);
}

void KMO_WindowRoadHost::showFoldersPanel() { showFolderPanel(); }

void KMO_WindowRoadHost::refreshFolderInTree(const QString& path) {
  if (hasFolderTree()) w.foldersData->tree->refreshFolder(path);
}

void KMO_WindowRoadHost::emptyDisplayedList() {
  if (KMO_OpeningController* opening = w.openingController())
    opening->getFileList(DualFileInfoList(), QString(), 0, QString(), rename_result_t(), QStringList());
}

void KMO_WindowRoadHost::clearImage() {
  clearMainProcessorData();
  w.noFile(0, false);
}

void KMO_WindowRoadHost::clearMainProcessorData() {
  if (w.rawProcessor) w.rawProcessor->clearData();
}

void KMO_WindowRoadHost::pauseThumbnailFetcher() {
  // The processing lock's release resumes it (startThumbQueue).
  if (KMO_MetadataDecoder* decoder = roadMetadataDecoder(w)) decoder->fetchPaused = 1;
}

bool KMO_WindowRoadHost::fileSelected(const QString& path) const { return w.fileSelected(path); }

void KMO_WindowRoadHost::restoreCursor() {
  if (w.openingRoad) w.openingRoad->busyCursor().restoreCursor(false, Qt::ArrowCursor);
}

void KMO_WindowRoadHost::restoreCursor(bool force, Qt::CursorShape shape) {
  if (w.openingRoad) w.openingRoad->busyCursor().restoreCursor(force, shape);
}

// The caption is the label at the head of the thumbnail grid; a long text
// is shortened in the middle to the visible page.
void KMO_WindowRoadHost::setFolderCaption(const QString& text) {
  QLabel* label = w.gui.gridHeaderLabel1;
  if (!label) return;
  if (text.isEmpty()) {
    label->clear();
    return;
  }
  QStackedWidget* stack = w.thumbnailsController()->gridShown() ? w.gui.gridStack : w.gui.centralStack;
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

// The metadata cache spares the entries of these folders when it trims its
// entries above its limit; without a kept folder it trims none.
void KMO_WindowRoadHost::setListFolders(const QSet<QString>& folders) {
  KMO_MetadataDecoder* decoder = roadMetadataDecoder(w);
  if (!decoder) return;
  KMO_MetadataCache& cache = decoder->metadataCache();
  cache.setKeptFolder(QString());
  for (const QString& folder : folders)
    if (!folder.isEmpty()) cache.keptFolders.insert(folder.toLower());
}

void KMO_WindowRoadHost::clearListQueue() {
  if (KMO_MetadataDecoder* decoder = roadMetadataDecoder(w)) decoder->clearMDQ();
}

bool KMO_WindowRoadHost::isTiffPngOrHeic(const QString& path) const {
  const QFileInfo file(path);
  return file_type_detector::isTIForTIFF(file) || file_type_detector::isPNG(file) ||
         file_type_detector::isHEIC(file);
}

int KMO_WindowRoadHost::thumbnailRow(const QString& path) const {
  const KMO_ThumbModel* model = roadListModel(w);
  const QModelIndex index = model ? model->indexOfPath(path) : QModelIndex();
  return index.isValid() ? index.row() : -1;
}

bool KMO_WindowRoadHost::rowHasThumbnail(int row) const { return roadRowData(w, row, TMR_HAS_THUMBNAIL).toBool(); }

bool KMO_WindowRoadHost::rowMetadataFlag1000(int row) const { return roadRowData(w, row, TMR_THUMB_TOOBIG).toBool(); }

void KMO_WindowRoadHost::requestThumbnail(const QString& path, unsigned mask, unsigned queueFlags) {
  if (KMO_MetadataDecoder* decoder = roadMetadataDecoder(w))
    decoder->decodeFiles({DualFileInfo(KMO_FileInfoEx(QFileInfo(path), false))}, mask, queueFlags);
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
  const int row = thumbnailRow(path);
  if (row < 0) return;
  KMO_FilmstripPositionMemory& memory = w.filmstripParts->memory();
  memory.rememberCurrentFilmstripPosition2(row, path, QString());
  memory.restoreCurrentFilmstripPosition(true);
}
