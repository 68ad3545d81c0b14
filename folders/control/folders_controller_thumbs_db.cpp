// The thumbnail database's clearing, on the command and when the
// thumbnails grew past what it stores, and saving the shown frame.
#include <QAbstractButton>
#include <QAction>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "folders/base/thumbs_db_clearing.h"
#include "folders/control/folders_controller.h"
#include "folders/frame_saving.h"
#include "folders/thumbs_db_clear_io.h"
#include "metadata/kmo_thread_controller.h"
#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "shortcuts/base/kmo_keyact.h"
#include "views/kmo_view_grid.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_gui.h"
#include "window/window_caches.h"

namespace {

// Both the use setting and the database path decide the answer. The two prompts and clearThumbsDB
// itself ask it first, so no box appears and nothing is cleared when the database is not in use.
bool thumbsDatabaseInUse(const KMO_Prefs& prefs) {
  return thumbsDBInUse(prefs.ints.value(pref_key::p_ThumbnailDatabaseUse),
                       prefs.strings.value(pref_key::p_ThumbnailDatabasePath));
}

}  // namespace

// The action is looked up by name; a name that is not in the map gives null and counts as
// disabled.
bool KMO_FoldersController::refreshFolderEnabled() const {
  QAction* action = keyact.action_map.value(QStringLiteral("RefreshFolder"));
  return action && action->isEnabled();
}

// Asks first, then clears with vacuum on, then reloads. Cancel, Escape or closing the box leaves
// the database as it is.
void KMO_FoldersController::clearThumbsDBManual() {
  if (!thumbsDatabaseInUse(prefs)) return;
  QMessageBox box(QMessageBox::Question, QStringLiteral("Disk thumbnail cache cleanup"),
                  QStringLiteral("Do you want to clear disk thumbnail cache contents?"),
                  QMessageBox::Yes | QMessageBox::Cancel, &window);
  // Removes the question-mark help button from the title bar while keeping the box's other window
  // flags.
  box.setWindowFlags(box.windowFlags() & ~Qt::WindowContextHelpButtonHint);
  styleBox(&box);
  if (box.exec() != QMessageBox::Yes) return;
  clearThumbsDB(true);
  // The folder is read again after the clearing and not before it, and just when the refresh
  // command is available to the user.
  if (refreshFolderEnabled()) reloadCurrentFolder();
}

void KMO_FoldersController::clearThumbsDBSizeChanged() {
  // A stored thumbnail size of 0 or less also ends the call without a question, even if the
  // database is in use.
  if (!thumbsDatabaseInUse(prefs) || prefs.ints.value(pref_key::ThumbnailDatabaseThumbSize) <= 0)
    return;
  QMessageBox box(
      QMessageBox::Question, QStringLiteral("Thumbnail size increased: stored database outdated"),
      QStringLiteral("You've increased thumbnails size, so stored thumbnails are not big enough.<p>Do "
                     "you wish to clear stored database, or use upsized (and blurred) thumbnails?"),
      QMessageBox::Ok | QMessageBox::Cancel);
  box.setWindowFlags(box.windowFlags() & ~Qt::WindowContextHelpButtonHint);
  box.button(QMessageBox::Ok)->setText(QStringLiteral("Clear disk cache"));
  box.button(QMessageBox::Cancel)->setText(QStringLiteral("Use resized thumbnails"));
  // The text label is found by the object name Qt gives it; if no label has that name, the box
  // keeps its normal width. The minimum is 50 times the width of a W, so a W of 12 pixels gives
  // 600.
  if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
    label->setMinimumWidth(50 * label->fontMetrics().horizontalAdvance(QLatin1Char('W')));
  styleBox(&box);
  // Any answer but Ok keeps the database, so the stored thumbnails go on being used at a larger
  // size.
  if (box.exec() != QMessageBox::Ok) {
    qDebug() << "Thumbs resized, disk cache NOT cleared";
    return;
  }
  // Passes false, so this clearing skips the vacuum that the manual command asks for.
  clearThumbsDB(false);
  if (refreshFolderEnabled()) reloadCurrentFolder();
  qDebug() << "Thumbs resized, disk cache cleared";
}

// Repeats the check for a database in use, so it can be called without a prompt before it. The
// leading :: on the last line picks the free function; without it the name would mean this method.
void KMO_FoldersController::clearThumbsDB(bool vacuum) {
  if (!thumbsDatabaseInUse(prefs)) return;
  // The writer stays null when there is no thread controller, and the clearing object is given
  // that null.
  thread_control_t* writer =
      caches.threadController() ? caches.threadController()->firstThread(THR_DB_WRITER) : nullptr;
  KMO_ThumbsDBClearIO io(writer, &window);
  ::clearThumbsDB(io, prefs.strings.value(pref_key::p_ThumbnailDatabasePath), vacuum);
}

void KMO_FoldersController::saveCurrentFrame() {
  KMO_RawProcessor* p = rawProcessor;
  // One of the three images holding data is enough to go on; with none there is no frame to save
  // and no dialog opens.
  if (!p || !(p->images[0].holdsData() || p->images[1].holdsData() || p->images[2].holdsData())) return;
  const QString currentFolder = context.currentFolder();
  const QString currentFile = context.currentFile();
  // Empty just until the first call, which starts in the current folder. After that the remembered
  // folder is kept until a successful save changes it.
  if (frameSaveFolder.isEmpty()) frameSaveFolder = currentFolder;
  // A negative outputSpace means that none is set here: -1 falls back to outputColorSpace, while 0
  // or 2 is used as it is. The result goes into the suggested file name.
  const int profile = p->procData.outputSpace >= 0 ? p->procData.outputSpace : p->outputColorSpace;
  const QString suggested = QDir(frameSaveFolder).filePath(frameFileName(currentFile, profile));
  const QString path = QFileDialog::getSaveFileName(&window, QStringLiteral("Save current frame"), suggested,
                                                    QStringLiteral("TIF files (*.tif *.tif)"));
  if (path.isEmpty()) return;
  KMO_Scene* scene = gui.viewGrid ? gui.viewGrid->scene(-1) : nullptr;
  // With no scene an empty image is passed on. The returned text decides the outcome: empty means
  // saved, anything else is shown as the reason.
  const QString error = saveFrameImage(scene ? scene->saveFrameToBuffer() : QImage(), path);
  if (!error.isEmpty()) {
    showCritical(QStringLiteral("Cannot save frame"),
                 QStringLiteral("The frame could not be saved as %1:<p>%2")
                     .arg(QDir::toNativeSeparators(path), error));
    return;
  }
  // Reached after a successful save alone, so a cancelled or failed one does not move the folder.
  // Saving to /a/b.tif makes the next dialog start in /a.
  frameSaveFolder = QFileInfo(path).absolutePath();
}
