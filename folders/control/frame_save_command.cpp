// Saving the shown frame: the dialog proposes the folder of the last saved
// frame and a name after the current file and its colour profile.
#include "folders/control/frame_save_command.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "context/kmo_context.h"
#include "folders/base/thumbs_db_clearing.h"
#include "folders/frame_saving.h"
#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "views/kmo_view_grid.h"
#include "widgets/kmo_gui.h"

// The reference in shared_ is kept for showMessage(), so the shared object has to outlive this
// command.
KMO_FrameSaveCommand::KMO_FrameSaveCommand(const KMO_FoldersShared& shared)
    : kmo_folders_parts_t(shared.parts()), shared_(shared) {}

// Does nothing unless at least one of the processor's three image slots holds data. The folder is
// remembered only after a save without an error, so cancelling or failing never makes the chosen
// folder the next proposal.
void KMO_FrameSaveCommand::saveCurrentFrame() {
  KMO_RawProcessor* p = rawProcessor;
  if (!p || !(p->images[0].holdsData() || p->images[1].holdsData() || p->images[2].holdsData())) return;
  const QString currentFolder = context.currentFolder();
  const QString currentFile = context.currentFile();
  // Only an empty value is filled in: a folder remembered from an earlier save wins over the
  // current one.
  if (frameSaveFolder.isEmpty()) frameSaveFolder = currentFolder;
  // A negative outputSpace counts as not set, while 0 is a real value: 0 stays 0, but -1 with an
  // outputColorSpace of 3 names the file after profile 3.
  const int profile = p->procData.outputSpace >= 0 ? p->procData.outputSpace : p->outputColorSpace;
  const QString suggested = QDir(frameSaveFolder).filePath(frameFileName(currentFile, profile));
  const QString path = QFileDialog::getSaveFileName(&window, QStringLiteral("Save current frame"), suggested,
                                                    QStringLiteral("TIF files (*.tif *.tif)"));
  if (path.isEmpty()) return;
  // Without a grid or a scene a null QImage is passed on, and the text saveFrameImage() returns
  // decides what happens.
  KMO_Scene* scene = gui.viewGrid ? gui.viewGrid->scene(-1) : nullptr;
  const QString error = saveFrameImage(scene ? scene->saveFrameToBuffer() : QImage(), path);
  if (!error.isEmpty()) {
    shared_.showMessage(QMessageBox::Critical, QStringLiteral("Cannot save frame"),
                        QStringLiteral("The frame could not be saved as %1:<p>%2")
                            .arg(QDir::toNativeSeparators(path), error));
    return;
  }
  frameSaveFolder = QFileInfo(path).absolutePath();
}

#include "moc_frame_save_command.cpp"
