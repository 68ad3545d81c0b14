// The opening commands and folder openings of the main view, each handed to
// the opening road.
#include "browse/opening/control/open_commands.h"

#include "browse/opening/base/kmo_folder_opening.h"
#include "browse/opening/base/kmo_open_by_path.h"
#include "browse/opening/base/kmo_opening_dispatch.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_neighbour_preparation.h"
#include "browse/opening/kmo_opening_road.h"
#include "services/kmo_image_service.h"

// Only the service is kept, not a road: every command asks it for the road afresh, so a road set,
// replaced or released later needs no update here.
KMO_OpenCommands::KMO_OpenCommands(const kmo_image_service& images, QObject* parent)
    : QObject(parent), images_(images) {}

void KMO_OpenCommands::openFile() {
  if (KMO_OpeningRoad* road = images_.road()) road->opening().openFile();
}

void KMO_OpenCommands::openFolder() {
  // This path frees the neighbour but leaves folderOpenedSinceStart_ as it was, unlike the
  // openings that go through folderOpening().
  dropPreparedNeighbour();
  if (KMO_OpeningRoad* road = images_.road()) road->folders().openFolder();
}

void KMO_OpenCommands::dropPreparedNeighbour() {
  if (KMO_OpeningRoad* road = images_.road()) road->neighbour().drop();
}

KMO_FolderOpening* KMO_OpenCommands::folderOpening() {
  // The mark is set before the road is looked up, so it stays set even when null is returned and
  // the caller opens nothing.
  markFolderOpened();
  dropPreparedNeighbour();
  KMO_OpeningRoad* road = images_.road();
  return road ? &road->folders() : nullptr;
}

void KMO_OpenCommands::openDroppedFolder(const QString& path, int flags) {
  if (KMO_FolderOpening* folders = folderOpening()) folders->openDroppedFolder(path, flags);
}

void KMO_OpenCommands::openStartupFolder(const QString& path) {
  // The mark is set here too, so once the start-up folder has been asked for,
  // folderOpenedSinceStart() answers true.
  if (KMO_FolderOpening* folders = folderOpening()) folders->openStartupFolder(path);
}

void KMO_OpenCommands::openRecentFolder(const QString& path) {
  if (KMO_FolderOpening* folders = folderOpening()) folders->openRecentFolder(path);
}

void KMO_OpenCommands::openRequestedFolder(const QString& path) {
  if (KMO_FolderOpening* folders = folderOpening()) folders->openRequestedFolder(path);
}

bool KMO_OpenCommands::folderOpenedSinceStart() const {
  KMO_OpeningRoad* road = images_.road();
  // Two sources are joined: the flag kept here, which outlives a change of road and is not cleared
  // by this class, and the road's own record of requests. With the flag false and no road the
  // answer is false.
  return folderOpenedSinceStart_ || (road && road->state().requestedSinceStart);
}

void KMO_OpenCommands::openThumbnailFolder(const QString& path) {
  // The neighbour goes before the folder opening starts. The origin passed on marks the request as
  // the folder panel's, and favourites arrive with the same origin.
  dropPreparedNeighbour();
  if (KMO_OpeningRoad* road = images_.road())
    road->folders().openThumbnailFolder(path, KMO_FolderOrigin::FolderPanel);
}

void KMO_OpenCommands::openThumbnailFolderAndFile(const QString& path) {
  dropPreparedNeighbour();
  if (KMO_OpeningRoad* road = images_.road())
    road->folders().openThumbnailFolderAndFile(path, KMO_FolderOrigin::FolderPanel);
}

void KMO_OpenCommands::sameFavoriteClicked(const QString& path) {
  if (KMO_OpeningRoad* road = images_.road()) road->folders().sameFavoriteClicked(path);
}

void KMO_OpenCommands::getFileList(DualFileInfoList list, QString folder, KMO_FC_REFRESHFLAGS flags,
                                   QString requested, rename_result_t rename, QStringList selected) {
  if (KMO_OpeningRoad* road = images_.road())
    road->deliverFileList(list, folder, flags, requested, rename, selected);
}

void KMO_OpenCommands::clearFileList() {
  // Goes through getFileList so that emptying the list takes the same delivery path as a filled
  // one, with no flags set.
  getFileList(DualFileInfoList(), QString(), KMO_FC_REFRESHFLAGS(0), QString(), rename_result_t(),
              QStringList());
}

void KMO_OpenCommands::noRawFilesFound(const QString& folder, int mode) {
  if (KMO_OpeningRoad* road = images_.road()) road->dispatch().noRawFilesFound(folder, mode);
}
