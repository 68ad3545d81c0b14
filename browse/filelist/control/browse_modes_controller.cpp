// The browse-modes controller: its making and connections, the opening
// road's view of the special modes, fixed file lists and subfolder browsing.
#include "browse/filelist/control/browse_modes_controller.h"

#include <QWidget>

#include "browse/filelist/browse_mode_notice.h"
#include "browse/filelist/control/fixed_list_notice.h"
#include "browse/filelist/control/kmo_slideshow_runner.h"
#include "browse/filelist/control/window_browse_lists.h"
#include "browse/filelist/control/window_hotfolder_host.h"
#include "browse/filelist/kmo_hotfolder_mode.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "folders/folders_data.h"
#include "services/kmo_image_service.h"

// The mode only selects the wording; the buttons, the check box and the result are the same for
// both kinds of list.
bool fixedFileListNotify(QWidget* window, QString styleSheet, bool& dontShowAgain, browsingMode_t mode) {
  return browseModeNotice(window, fixedFileListNoticeTitle(), fixedFileListNoticeText(mode), styleSheet,
                          dontShowAgain);
}

// The window becomes the QObject parent. The parts are copied, but the copy still holds references
// and pointers, so what they refer to must outlive the controller's use of it.
KMO_BrowseModesController::KMO_BrowseModesController(const kmo_browse_modes_parts_t& parts,
                                                     kmo_image_service& images)
    : QObject(&parts.window),
      parts_(parts),
      images_(images),
      hotfolder_(this),
      slideshowState_(&parts.window) {
  setObjectName(QStringLiteral("BrowseModesController"));
}

// The parts held by unique_ptr are only forward-declared in the header, so they must be destroyed
// here, where their types are complete. Members go in reverse order of declaration: the slideshow
// and hot-folder parts die before the window host they were built on.
KMO_BrowseModesController::~KMO_BrowseModesController() = default;

// To be called once. The connections are not made unique, so a second call would deliver each
// batch and each folder request twice.
void KMO_BrowseModesController::connectSignals() {
  connect(&hotfolder_, &KMO_Hotfolder_controller::hotfolder_openHotfolderFile, this,
          &KMO_BrowseModesController::openHotfolderFile);
  // The folder panel's data may be null; the controller then works without that request.
  if (parts_.foldersData)
    connect(parts_.foldersData, &folders_data_t::wantOpenWithSubfolders, this,
            &KMO_BrowseModesController::openFolderWithSubfolders_ex);
}

// ---- the opening road's view ----

browsingMode_t KMO_BrowseModesController::browsingMode() {
  // Until the opening road exists no special mode can be recorded, so the answer is plain folder
  // browsing.
  return images_.road() ? images_.road()->browsing().browsingMode : BrowseFolder;
}

// Without a road there is no special mode to leave, so the switch is allowed without a question.
// Otherwise the list part decides, and may show a prompt.
bool KMO_BrowseModesController::allowSwitchToNormalModeByFile(const QString& path, bool isFile,
                                                              bool subfolderLike) {
  KMO_WindowBrowseLists* parts = browseListParts();
  return !parts || parts->lists().allowSwitchToNormalModeByFile(path, isFile, subfolderLike);
}

// ---- fixed file lists ----

KMO_WindowBrowseLists* KMO_BrowseModesController::browseListParts() {
  // The window's side of the road is made just before the road.
  if (!browseListParts_ && images_.road()) browseListParts_ = std::make_unique<KMO_WindowBrowseLists>(*this);
  // Null as long as the road is missing. Nothing is remembered about a failed attempt, so the next
  // call tries again, and the part is kept once made. Every caller must test the result.
  return browseListParts_.get();
}

void KMO_BrowseModesController::openFileList() {
  if (KMO_WindowBrowseLists* parts = browseListParts()) parts->lists().openFileList();
}

// An empty result can also mean that the road does not exist yet, so it is no proof of an empty
// list file.
QStringList KMO_BrowseModesController::readFilenamesFromFile(const QString& path) {
  KMO_WindowBrowseLists* parts = browseListParts();
  return parts ? parts->lists().readFilenamesFromFile(path) : QStringList();
}

// Without a road the request is dropped, not kept for later.
void KMO_BrowseModesController::openStaticFilelist(const QString& listPath, bool clearFirst) {
  if (KMO_WindowBrowseLists* parts = browseListParts())
    parts->lists().openStaticFilelist(listPath, clearFirst);
}

// Takes files that are already resolved, so no list file is read here. The source, folders and
// depth travel along to describe the list being browsed.
void KMO_BrowseModesController::openStaticFilelist_ex(const QString& source, const QList<QFileInfo>& files,
                                                      const QSet<QString>& folders, browsingMode_t mode,
                                                      int depth, bool clearFirst) {
  if (KMO_WindowBrowseLists* parts = browseListParts())
    parts->lists().openStaticFilelist_ex(source, files, folders, mode, depth, clearFirst);
}

// ---- subfolder browsing ----

void KMO_BrowseModesController::openFolderWithSubfolders() {
  if (KMO_WindowBrowseLists* parts = browseListParts()) parts->subfolders().openFolderWithSubfolders();
}

// The slot behind the folder panel's signal. The folder comes from the panel, whereas
// openFolderWithSubfolders is given none.
void KMO_BrowseModesController::openFolderWithSubfolders_ex(const QString& path) {
  if (KMO_WindowBrowseLists* parts = browseListParts()) parts->subfolders().openFolderWithSubfolders_ex(path);
}

// Takes the depth from the caller, unlike the two entries above, which pass none.
void KMO_BrowseModesController::openFolderWithSubfolders_part2(const QString& folder, int depth,
                                                               bool doRefresh) {
  if (KMO_WindowBrowseLists* parts = browseListParts())
    parts->subfolders().openFolderWithSubfolders_part2(folder, depth, doRefresh);
}

// The controller's meta-object goes with its window-side code, so that
// programs linking this library without the main window never take it.
#include "moc_browse_modes_controller.cpp"
