// The main window's thumbnail database clearing, frame saving and
// repainting of the primary image window.
#include <QAbstractButton>
#include <QAction>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>

#include "app/kmo_mainwindow.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "folders/base/thumbs_db_clearing.h"
#include "folders/frame_saving.h"
#include "folders/thumbs_db_clear_io.h"
#include "folders/window_folder_commands.h"
#include "metadata/kmo_thread_controller.h"
#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"

namespace {

// Both the use setting and the path decide, so each command below asks this before it shows a box
// or touches the database.
bool databaseInUse(const KMO_Prefs& prefs) {
  return thumbsDBInUse(prefs.ints.value(QStringLiteral("p_ThumbnailDatabaseUse")),
                       prefs.strings.value(QStringLiteral("p_ThumbnailDatabasePath")));
}

// The map gives null for a name it does not hold, which counts as disabled. The folder is then not
// reloaded after a clearing.
bool refreshFolderEnabled(const KMO_MainWindow& w) {
  QAction* action = w.keyact.action_map.value(QStringLiteral("RefreshFolder"));
  return action && action->isEnabled();
}

}  // namespace

// Asks first, then clears with vacuum. Without a database in use the command ends silently, with
// no box.
void KMO_MainWindow::clearThumbsDBManual() {
  if (!databaseInUse(prefs)) return;
  QMessageBox box(QMessageBox::Question, QStringLiteral("Disk thumbnail cache cleanup"),
                  QStringLiteral("Do you want to clear disk thumbnail cache contents?"),
                  QMessageBox::Yes | QMessageBox::Cancel, this);
  // Masks out the one flag and keeps the others, which a plain assignment would drop.
  box.setWindowFlags(box.windowFlags() & ~Qt::WindowContextHelpButtonHint);
  folderCommands().styleBox(&box);
  // Escape or closing the box counts as Cancel, so only an explicit Yes goes on to the clearing.
  if (box.exec() != QMessageBox::Yes) return;
  clearThumbsDB(true);
  if (refreshFolderEnabled(*this)) reloadCurrentFolder();
}

// Works like the manual command but clears without vacuum, and also needs a stored thumbnail size
// above 0.
void KMO_MainWindow::clearThumbsDBSizeChanged() {
  if (!databaseInUse(prefs) || prefs.ints.value(QStringLiteral("ThumbnailDatabaseThumbSize")) <= 0) return;
  QMessageBox box(QMessageBox::Question, QStringLiteral("Thumbnail size increased: stored database outdated"),
                  QStringLiteral("You've increased thumbnails size, so stored thumbnails are not big enough.<p>Do "
                                 "you wish to clear stored database, or use upsized (and blurred) thumbnails?"),
                  QMessageBox::Ok | QMessageBox::Cancel);
  box.setWindowFlags(box.windowFlags() & ~Qt::WindowContextHelpButtonHint);
  // Only the captions change. exec() still returns Ok or Cancel, which is what the test below
  // relies on.
  box.button(QMessageBox::Ok)->setText(QStringLiteral("Clear disk cache"));
  box.button(QMessageBox::Cancel)->setText(QStringLiteral("Use resized thumbnails"));
  // The text label is found by the object name Qt gives it inside a message box. If no label has
  // that name, the box keeps its normal width; otherwise the text gets room for 50 capital W in
  // its own font.
  if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
    label->setMinimumWidth(50 * label->fontMetrics().horizontalAdvance(QLatin1Char('W')));
  folderCommands().styleBox(&box);
  if (box.exec() != QMessageBox::Ok) {
    qDebug() << "Thumbs resized, disk cache NOT cleared";
    return;
  }
  clearThumbsDB(false);
  if (refreshFolderEnabled(*this)) reloadCurrentFolder();
  qDebug() << "Thumbs resized, disk cache cleared";
}

void KMO_MainWindow::clearThumbsDB(bool vacuum) {
  // Tested again here, so a direct call without one of the questions above is covered too.
  if (!databaseInUse(prefs)) return;
  // Null when there is no thread controller. The clearing object accepts that and then answers
  // that no writer thread could be paused.
  thread_control_t* writer = threadController ? threadController->firstThread(THR_DB_WRITER) : nullptr;
  // Lives on the stack for this one clearing; its destructor closes a connection still open and
  // removes the progress dialog. The leading :: of the next call picks the free function, as the
  // plain name would find this method.
  KMO_ThumbsDBClearIO io(writer, this);
  ::clearThumbsDB(io, prefs.strings.value(QStringLiteral("p_ThumbnailDatabasePath")), vacuum);
}

void KMO_MainWindow::saveCurrentFrame() {
  KMO_RawProcessor* p = rawProcessor.get();
  // One filled image of the three is enough; with none there is no frame to save and no dialog
  // opens.
  if (!p || !(p->images[0].holdsData() || p->images[1].holdsData() || p->images[2].holdsData())) return;
  const QString currentFolder = openingRoad ? openingRoad->state().currentFolder : QString();
  const QString currentFile = openingRoad ? openingRoad->state().currentFile : QString();
  // The first save starts in the folder of the current image, later ones in the folder remembered
  // below.
  if (frameSaveFolder.isEmpty()) frameSaveFolder = currentFolder;
  // A processing value of 0 or more wins, 0 included; a negative one falls back to the processor's
  // own colour space. With 2 and 1 the name is built for 2, with -1 and 1 for 1.
  const int profile = p->procData.outputSpace >= 0 ? p->procData.outputSpace : p->outputColorSpace;
  const QString suggested = QDir(frameSaveFolder).filePath(frameFileName(currentFile, profile));
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save current frame"), suggested,
                                                    QStringLiteral("TIF files (*.tif *.tif)"));
  if (path.isEmpty()) return;
  // Without a scene a null image goes to the saving function, and any error text it returns is
  // shown like other failures.
  KMO_Scene* scene = gui.viewGrid ? gui.viewGrid->scene(-1) : nullptr;
  const QString error = saveFrameImage(scene ? scene->saveFrameToBuffer() : QImage(), path);
  if (!error.isEmpty()) {
    folderCommands().showCritical(QStringLiteral("Cannot save frame"),
                                  QStringLiteral("The frame could not be saved as %1:<p>%2")
                                      .arg(QDir::toNativeSeparators(path), error));
    return;
  }
  // Remembered only after a save without error: writing /a/b/x.tif makes /a/b the next starting
  // folder.
  frameSaveFolder = QFileInfo(path).absolutePath();
}

void KMO_MainWindow::updateAll() {
  if (initialised < 0 || !gui.viewGrid) return;
  if (KMO_Scene* scene = gui.viewGrid->scene(-1)) scene->update(scene->sceneRect());
  // The viewport is a widget of its own inside the view, so it gets its own repaint request.
  if (KMO_View* view = gui.viewGrid->view(-1)) {
    view->update();
    view->viewport()->update();
  }
}
