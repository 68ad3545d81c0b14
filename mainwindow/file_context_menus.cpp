// The file context menus of a thumbnail or an image window and the
// dispatch of their chosen entries.
#include "mainwindow/file_context_menus.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QStackedWidget>

#include "app/base/action_features.h"
#include "app/base/folder_names.h"
#include "browse/opening/base/kmo_open_by_path.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/control/reload_commands.h"
#include "browse/opening/control/secondary_openings.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "culling/control/culling_controller.h"
#include "fileops/control/fileops_controller.h"
#include "fileops/control/window_external_programs.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_folders.h"
#include "mainwindow/kmo_mainwindow.h"
#include "prefs/base/prefs_dialog_service.h"
#include "prefs/control/prefs_controller.h"
#include "prefs/kmo_prefs_dialog.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "views/kmo_view_title.h"
#include "vocab/pref_keys.h"
#include "widgets/base/context_menu_dispatch.h"
#include "widgets/base/context_menu_model.h"
#include "widgets/context_menu_widget.h"
#include "window/kmo_window_road_host.h"
#include "window/selection_states.h"

namespace {

// The window's operations for the dispatcher.
class WindowContextMenuPort : public kmo_context_menu_port {
 public:
  explicit WindowContextMenuPort(KMO_MainWindow& window) : w(window) {}

  // An id the action map doesn't hold gives a null action, which counts as hidden here, as
  // disabled in actionEnabled() and as empty text in actionData().
  bool actionVisible(const QString& id) override {
    const QAction* action = w.keyact().action_map.value(id, nullptr);
    return action && action->isVisible();
  }
  bool actionEnabled(const QString& id) override {
    const QAction* action = w.keyact().action_map.value(id, nullptr);
    // A disabled action isn't the final answer: the ids of batch programs still go through the
    // check below, so such an entry can be offered while its own action is disabled.
    if (action && action->isEnabled()) return true;
    // A batch program entry is offered by the rule its run follows.
    const QLatin1String batchProgram("Batch_ExternalProg");
    // The text after the prefix is the program's number, so "Batch_ExternalProg3" asks about
    // program 3; toInt() gives 0 when that text isn't a number.
    if (id.startsWith(batchProgram))
      return batchProgramActionRunnable(w.keyact().action_map, id.mid(batchProgram.size()).toInt(),
                                        (w.root().featureSet & FEATURE_KEYS_AS_BATCH) != 0);
    return false;
  }
  QString actionData(const QString& id) override {
    const QAction* action = w.keyact().action_map.value(id, nullptr);
    return action ? action->data().toString() : QString();
  }
  // Without a grid there are no secondary windows, so the answer is 0.
  int secondaryWindowCount() override { return w.gui().viewGrid ? int(w.gui().viewGrid->shownCount) : 0; }

  // Dereferenced unchecked, like the other controllers used below, so a port may only be used once
  // the window's controllers have been made.
  kmo_file_ops_menu_port& fileOps() override { return *w.fileOpsController(); }
  void showPreferencesEP() override {
    KMO_PrefsDialogService& prefs = *w.prefsController();
    prefs.showPreferencesSection(KMO_Prefs_Dialog::externalEditorsSection);
  }
  void batchRotate(const kmo_filelist_t& l, int step, const QString& f) override {
    w.cullingController()->orientation().batchRotate(l, step, f);
  }
  void batchRatingLabel(const kmo_filelist_t& l, int rating, int label, bool relative,
                        const QString& f) override {
    w.cullingController()->ratings().batchRatingLabel(l, rating, label, relative, f);
  }
  void batchEditIPTCDispatcher(const kmo_filelist_t& l, const QString& f) override {
    w.cullingController()->iptc().batchEditIPTCDispatcher(l, f);
  }
  void editIPTC(int focus, const QString& f) override { w.cullingController()->iptc().editIPTC(focus, f); }
  void openPlain(const QString& f) override {
    // The opening road can be absent; the request is then dropped silently.
    if (KMO_OpeningRoad* road = w.openingRoad()) road->opening().openPlain(f);
  }
  void reloadCurrentFile() override { w.openingController()->reload().reloadCurrentFile(); }
  void reloadCurrentFilesBatch(const kmo_filelist_t& l, const QString& f) override {
    w.openingController()->reload().reloadCurrentFilesBatch(l, f);
  }
  void openDroppedFile2(const QString& f, int window) override {
    w.openingController()->secondaryOpenings().openDroppedFile2(f, window);
  }

 private:
  KMO_MainWindow& w;
};

}  // namespace

// Being the parent, the window deletes this object, so nobody else may.
KMO_FileContextMenus::KMO_FileContextMenus(KMO_MainWindow& window) : QObject(&window), w(window) {}

void KMO_FileContextMenus::showForThumbnail(const QModelIndex& index, const QPoint& globalPosition) {
  // Alt is read when the menu is requested; releasing it afterwards changes nothing.
  const bool forceSingle = QGuiApplication::keyboardModifiers() & Qt::AltModifier;
  w.root().selectionStates.fileContextMenuEX(index, globalPosition, forceSingle, false, -2);
}

void KMO_FileContextMenus::showForImageWindow(int window, const QPoint& globalPosition) {
  KMO_ThumbModel* model = w.context().listModel();
  // Negative numbers pass this check and mean the primary view; 0 to 2 are looked up in the grid.
  if (!model || window > 2) return;
  QString path;
  if (window < 0) {
    path = w.fileOpsController()->targets().singleTarget();
  } else if (w.gui().viewGrid) {
    const KMO_ViewTitle* title = w.gui().viewGrid->title(window);
    // The path comes from a property of the title's label, not from its visible text. A label
    // without that property gives an empty path, which ends the call below, just as a missing grid
    // or title does.
    if (title && title->fileNameLabel) path = title->fileNameLabel->property("_fullpath").toString();
  }
  if (path.isEmpty()) return;
  // The menu is opened by model index, so the path has to be found in the list first.
  const QModelIndex index = model->indexOfPath(path);
  if (!index.isValid()) return;
  // Any negative window is passed on as -1 with the flag before it false, while window 1 gives
  // true and 1. A thumbnail's menu passes -2 instead, which keeps the three origins distinct.
  w.root().selectionStates.fileContextMenuEX(index, globalPosition, true, window >= 0,
                                             window < 0 ? -1 : window);
}

void KMO_FileContextMenus::run(const QString& action, const QString& file, const QString& extra) {
  // The port lives on the stack for this one dispatch, so nothing may keep a reference to it after
  // the call returns.
  WindowContextMenuPort port(w);
  context_menu::dispatch(port, action, file, extra);
}
