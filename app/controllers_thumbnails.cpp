// The thumbnails controller in the composition root, made over the window,
// with what it asks of the other features connected to them; its own
// connections are made once the thumbnail views, the sort and filter panel
// and the periodic timeline exist.
#include <QDockWidget>

#include "app/composition_root.h"
#include "browse/opening/base/kmo_open_by_path.h"
#include "browse/opening/control/open_commands.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/control/rename_follow_up.h"
#include "browse/opening/kmo_opening_road.h"
#include "culling/control/bottom_bar_ratings.h"
#include "culling/control/culling_controller.h"
#include "fileops/base/kmo_undo_stack.h"
#include "fileops/control/fileops_controller.h"
#include "fileops/control/undo_commands.h"
#include "folders/control/folders_controller.h"
#include "folders/control/recent_folders.h"
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/layout_controller.h"
#include "thumbnails/control/grid_commands.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "thumbnails/control/thumbnails_grid_switch.h"
#include "thumbnails/control/thumbnails_list_receiver.h"
#include "views/control/display_controller.h"
#include "views/control/windows_controller.h"
#include "window/kmo_window_filter_host.h"
#include "window/kmo_window_stats_host.h"

namespace {

// The window's side of the grid switch; a child of the controller, so it
// lives as long as the controller does.
class ThumbnailsWindow : public QObject, public KMO_ThumbnailsWindowPort {
 public:
  // Keeps just the reference, so each answer is read from the window at the moment of asking. An
  // object put in place after the controller was made is then found without telling the
  // controller.
  explicit ThumbnailsWindow(KMO_MainWindow& window) : w(window) {}

  // May be null: PrefsWindow::browsingMode tests this same pointer before using it, and it is
  // passed on here untested.
  KMO_WindowRoadHost* roadHost() const override { return w.root().roadHost; }
  // The pointer is dereferenced here, so the layout controller has to exist before the first call.
  KMO_ReturnStepsPort& returnSteps() const override { return *w.layoutController(); }
  quint32 featureSet() const override { return w.root().featureSet; }
  void forceImageRefresh(bool force) override { w.forceImageRefresh_ex(force); }
  Qt::DockWidgetArea dockWidgetArea(QDockWidget* dock) const override { return w.dockWidgetArea(dock); }

 private:
  KMO_MainWindow& w;
};

}  // namespace

bool composition::makeThumbnailsController(KMO_MainWindow& w, const kmo_window_state_t& state,
                                           kmo_controllers_t& c) {
  // Made first because the parts hold a reference to it, and without a parent because its owner
  // does not exist yet; setParent below hands it over.
  auto* late = new ThumbnailsWindow(w);
  const kmo_thumbnails_parts_t parts{w,
                                     state.prefs,
                                     state.keyact,
                                     state.gui,
                                     w.initialised(),
                                     w.context(),
                                     w.root().caches,
                                     w.shownFile(),
                                     w.imageControls(),
                                     w.root().actions,
                                     w.root().rawProcessor,
                                     w.thumbnailData(),
                                     w.root().foldersData,
                                     *late};
  // The opening controller is dereferenced here and used again for the connections below, so
  // makeOpeningController has to run earlier.
  auto* thumbnails = new KMO_ThumbnailsController(parts, *c.openingController);
  c.thumbnailsController = thumbnails;
  late->setParent(thumbnails);
  KMO_OpeningController* opening = c.openingController;
  using G = KMO_GridCommands;
  KMO_GridCommands* gridCommands = &thumbnails->gridCommands();
  // The road is looked up for each opened row rather than captured, and without a road the request
  // does nothing. The lambda may hold w by reference because that refers to the window itself, not
  // to this call's stack. With the opening controller as context, the connection ends when that
  // controller is destroyed.
  QObject::connect(gridCommands, &G::wantRowFileOpened, opening, [&w](const QString& path) {
    if (KMO_OpeningRoad* road = w.openingRoad()) road->opening().openRowFile(path, 0);
  });
  QObject::connect(gridCommands, &G::wantFileDialog, &opening->openCommands(), &KMO_OpenCommands::openFile);
  using R = KMO_ThumbnailsListReceiver;
  KMO_ThumbnailsListReceiver* list = &thumbnails->listReceiver();
  KMO_RenameFollowUp* rename = &opening->renameFollowUp();
  QObject::connect(list, &R::wantRenameFollowed, rename, &KMO_RenameFollowUp::rewriteForRename);
  QObject::connect(list, &R::wantRenamedSelectionFollowed, rename,
                   &KMO_RenameFollowUp::rewriteRenamedSelection);
  return true;
}

// Needs the thumbnails, display, windows, culling, folders and file operations controllers in c,
// since they are dereferenced without a test. Run it once: a second run would double the
// connections, and one undo request would then call undoLastOp twice.
void composition::connectThumbnails(kmo_controllers_t& c) {
  KMO_ThumbnailsController* thumbnails = c.thumbnailsController;
  // These services cannot go in through the constructor: the display and windows controllers are
  // themselves made with this controller's file list, so they come later.
  thumbnails->connectServices(c.displayController->service(), c.windowsController->service());
  using G = KMO_ThumbnailsGridSwitch;
  KMO_ThumbnailsGridSwitch* grid = &thumbnails->gridSwitch();
  QObject::connect(grid, &G::wantMultiWindowControls, c.windowsController,
                   &KMO_WindowsController::enableMultiWindowControls);
  QObject::connect(grid, &G::wantXMPButtonsCacheCleared, &c.cullingController->bottomBar(),
                   &KMO_BottomBarRatings::clearXMPButtonsCache);
  using R = KMO_ThumbnailsListReceiver;
  KMO_ThumbnailsListReceiver* list = &thumbnails->listReceiver();
  // The lambda supplies the second argument, which the signal does not carry. It captures the
  // pointer to the recent folders instead of c, so it does not depend on the controllers record
  // after this call.
  QObject::connect(list, &R::wantRememberFolder, &c.foldersController->recent(),
                   [recent = &c.foldersController->recent()](const QString& folder) {
                     recent->rememberFolder(folder, 0);
                   });
  KMO_UndoCommands* undo = &c.fileOpsController->undo();
  // The undone record is read from the stack when the signal arrives. Reading it while connecting
  // would pass on whatever the stack held at start-up.
  QObject::connect(list, &R::wantUndoSelectionRestored, undo,
                   [undo] { undo->restoreUndoSelectionActive(undo->stack().undoneRecord); });
  QObject::connect(list, &R::wantUndoLastOp, undo, &KMO_UndoCommands::undoLastOp);
}
