// A rename passed on: the metadata decoder, the two image caches, the view
// grid, the recent files and the thumbnail database follow the renamed
// files, and the checked files stay checked.
#include "browse/opening/control/rename_follow_up.h"

#include <QAction>
#include <QFileInfo>

#include "browse/opening/base/rename_pass_on.h"
#include "browse/opening/kmo_neighbour_preparation.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_jpeg_cache.h"
#include "metadata/kmo_metadata_decoder.h"
#include "metadata/kmo_thumb_db_writer_thread.h"
#include "metadata/thumbs_db_cache_params.h"
#include "services/kmo_image_service.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view_grid.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/kmo_gui.h"
#include "window/window_actions.h"
#include "window/window_caches.h"

namespace {

// Gives the rename pass-on its access to the window's parts. An object of this class is made on
// the stack for one pass and holds only a reference to the parts, so it must not outlive them.
// Parts that may not exist yet are tested in each step, and a missing one is skipped without
// stopping the others.
class WindowRenamePassOn : public KMO_RenamePassOnPort {
 public:
  explicit WindowRenamePassOn(const kmo_opening_parts_t& parts) : w(parts) {}

  void decoderFilesRenamed(const rename_result_t& rename) override {
    if (w.thumbnailData && w.thumbnailData->decoder) w.thumbnailData->decoder->filesRenamed(rename);
  }
  void jpegCacheRenamed(const rename_result_t& rename) override {
    if (w.caches.jpegCache()) w.caches.jpegCache()->renameCacheItems(rename);
  }
  void rawCacheRenamed(const rename_result_t& rename) override {
    if (w.caches.rawCache()) w.caches.rawCache()->renameCacheItems(rename);
  }
  void viewsRenamed(const rename_result_t& rename) override {
    if (w.gui.viewGrid) w.gui.viewGrid->renameFiles(rename);
  }
  QStringList recentFiles() override { return w.actions.recentFiles(); }
  void setRecentFile(int index, const QString& path, const QString& actionText) override {
    // The path list and the menu actions are tested separately, as they need not be equally long:
    // an index past the end of the list changes no path, and one without an action changes no menu
    // entry.
    if (index < w.actions.recentFiles().size()) w.actions.recentFiles()[index] = path;
    if (QAction* action = w.actions.recentFileActions().value(index)) {
      action->setText(actionText);
      // The action's data carries the full path, apart from the text shown, so both have to change
      // together.
      action->setData(path);
    }
  }
  bool thumbnailDatabaseInUse() override {
    // Both are needed: a use preference above zero and a database path that is not empty.
    return prefInt(w.prefs, pref_key::p_ThumbnailDatabaseUse) > 0 &&
           !prefText(w.prefs, pref_key::p_ThumbnailDatabasePath).isEmpty();
  }
  void queueDatabaseMove(const QString& oldPath, const QString& newPath) override {
    ThumbsDBCache_params request(TDB_MOVE);
    // In a move request the file field holds the old name and the paired file field the new one;
    // swapping them would turn the move round.
    request.item.file = KMO_FileInfoEx(QFileInfo(oldPath));
    request.item.file.locked = 0;
    request.item.pairedFile = QFileInfo(newPath);
    // The move is only queued here, for the database's writer thread to take up.
    KMO_ThumbDBWriterThread::pushToQueue(request, false, 1);
  }
  void setSelectionByPaths(const QStringList& paths) override {
    if (w.context.listModel()) w.context.listModel()->setSelectionByPaths(paths, true, false);
  }

 private:
  const kmo_opening_parts_t& w;
};

}  // namespace

// The parts are copied into this object, while the image service is kept by reference and has to
// outlive it.
KMO_RenameFollowUp::KMO_RenameFollowUp(const kmo_opening_parts_t& parts, const kmo_image_service& images,
                                       QObject* parent)
    : QObject(parent), parts_(parts), images_(images) {}

void KMO_RenameFollowUp::rewriteForRename(const rename_result_t& rename) {
  // The neighbour processed ahead is dropped before the new names go out, since it was prepared
  // under the names from before the rename. The road is asked for at each call because the service
  // may have none; the other followers are still served then.
  if (KMO_OpeningRoad* road = images_.road()) road->neighbour().drop();
  WindowRenamePassOn port(parts_);
  passRenameOn(port, rename);
}

void KMO_RenameFollowUp::rewriteRenamedSelection(const QStringList& selection,
                                                 const rename_result_t& rename) {
  // Only the selection is passed on here; the neighbour is left to rewriteForRename.
  WindowRenamePassOn port(parts_);
  passRenamedSelectionOn(port, selection, rename);
}
