// The file-operations controller in the composition root: made over the
// window's preferences, actions, caches, status texts, list states and
// XMP configuration, the shared context, and the window's answers for what
// is made later, with the services of the opening, folders, culling and
// thumbnails controllers.
#include <QObject>

#include "app/composition_root.h"
#include "browse/opening/control/opening_controller.h"
#include "culling/control/culling_controller.h"
#include "fileops/control/fileops_controller.h"
#include "folders/control/folders_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "prefs/control/prefs_controller.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "window/window_dialogs.h"

namespace {

// The window's side of the file commands; a child of the controller, so it
// lives as long as the controller does.
class FileOpsWindow : public QObject, public KMO_FileOpsWindowPort {
 public:
  FileOpsWindow(KMO_MainWindow& window, const KMO_ThumbnailHosts& hosts) : w(window), hosts(hosts) {}

  quint32 featureSet() const override { return w.root().featureSet; }
  KMO_WindowRoadHost* roadHost() const override { return w.root().roadHost; }
  KMO_WindowFilterHost* filterHost() const override { return hosts.filter(); }
  KMO_WindowStatsHost* statsHost() const override { return hosts.stats(); }
  KMO_PrefsDialogService* prefsService() const override { return w.prefsController(); }
  KMO_subfolderDialog* subfolderDialog() const override { return w.root().dialogs.subfolderDialog(); }
  KMO_RenameDialog* renameDialog() const override { return w.root().dialogs.renameDialog(); }
  void refreshCurrentDir(const QString& folder, uint flags) override {
    emit w.filecache_refreshCurrentDir(folder, flags);
  }
  void refreshRenamed(uint flags, const QString& newFile, const rename_result_t& rename,
                      const QStringList& selected) override {
    emit w.filecache_refreshRenamed(flags, newFile, rename, selected);
  }
  void softRefresh() override { emit w.filecache_softRefresh(); }

 private:
  KMO_MainWindow& w;
  const KMO_ThumbnailHosts& hosts;
};

}  // namespace

bool composition::makeFileOpsController(KMO_MainWindow& w, const kmo_window_state_t& state,
                                        kmo_controllers_t& c) {
  auto* late = new FileOpsWindow(w, c.thumbnailsController->hosts());
  const kmo_fileops_parts_t parts{w,
                                  state.prefs,
                                  state.keyact,
                                  state.gui,
                                  state.style,
                                  state.xmpConfig,
                                  w.context(),
                                  w.root().caches,
                                  w.root().actions,
                                  w.root().statusTexts,
                                  w.root().selectionStates,
                                  w.thumbnailData(),
                                  w.root().foldersData,
                                  *late};
  c.fileOpsController = new KMO_FileOpsController(parts, *c.openingController, *c.foldersController,
                                                  *c.cullingController, c.thumbnailsController->fileList());
  late->setParent(c.fileOpsController);
  return true;
}
