// The file context menu of a thumbnail or an image window: built from the
// window's state, shown at the pointer with the program's keys suspended,
// and its chosen entry run from the event loop by the dispatcher.
#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QStackedWidget>

#include "app/base/action_features.h"
#include "app/base/folder_names.h"
#include "browse/opening/control/opening_controller.h"
#include "fileops/control/fileops_controller.h"
#include "fileops/control/window_external_programs.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_folders.h"
#include "widgets/base/context_menu_dispatch.h"
#include "widgets/base/context_menu_model.h"
#include "mainwindow/kmo_mainwindow.h"
#include "culling/control/culling_controller.h"
#include "prefs/base/prefs_dialog_service.h"
#include "prefs/kmo_prefs_dialog.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "views/kmo_view_title.h"
#include "vocab/pref_keys.h"
#include "widgets/context_menu_widget.h"
#include "window/kmo_window_p.h"
#include "window/kmo_window_road_host.h"
#include "window/selection_states.h"

namespace {

// The window's operations for the dispatcher.
class WindowContextMenuPort : public kmo_context_menu_port {
 public:
  // Keeps only a reference to the window, so a port is cheap to make for one dispatch and must not
  // outlive the window.
  explicit WindowContextMenuPort(KMO_MainWindow& window) : w(window) {}

  // An id without an action counts as hidden, so an unknown entry is left out and is no error.
  bool actionVisible(const QString& id) override {
    const QAction* action = w.keyact().action_map.value(id, nullptr);
    return action && action->isVisible();
  }
  // An enabled action settles it at once. A disabled or missing one gets a second chance if its id
  // names a batch program, whose own rule then decides.
  bool actionEnabled(const QString& id) override {
    const QAction* action = w.keyact().action_map.value(id, nullptr);
    if (action && action->isEnabled()) return true;
    // A batch program entry is offered by the rule its run follows.
    const QLatin1String batchProgram("Batch_ExternalProg");
    // The program's number is the text after the prefix: "Batch_ExternalProg3" asks the rule about
    // 3. A suffix that is no number becomes 0, as toInt() returns on failure.
    if (id.startsWith(batchProgram))
      return batchProgramActionRunnable(w.keyact().action_map, id.mid(batchProgram.size()).toInt(),
                                        (w.root().featureSet & FEATURE_KEYS_AS_BATCH) != 0);
    return false;
  }
  // A missing action and one without data both give an empty string, so the caller cannot tell
  // them apart.
  QString actionData(const QString& id) override {
    const QAction* action = w.keyact().action_map.value(id, nullptr);
    return action ? action->data().toString() : QString();
  }
  // Zero before the view grid exists, the same answer as when no secondary window is shown.
  int secondaryWindowCount() override { return w.gui().viewGrid ? int(w.gui().viewGrid->shownCount) : 0; }

  // Handed out as a reference, so the file operations controller has to exist before an entry is
  // dispatched.
  kmo_file_ops_menu_port& fileOps() override { return *w.fileOpsController(); }
  void showPreferencesEP() override {
    w.prefsService()->showPreferencesSection(KMO_Prefs_Dialog::externalEditorsSection);
  }
  // This and the operations after it pass their arguments on unchanged; how an empty list or path
  // is treated is up to the culling and opening controllers.
  void batchRotate(const kmo_filelist_t& l, int step, const QString& f) override {
    w.cullingController()->batchRotate(l, step, f);
  }
  void batchRatingLabel(const kmo_filelist_t& l, int rating, int label, bool relative,
                        const QString& f) override {
    w.cullingController()->batchRatingLabel(l, rating, label, relative, f);
  }
  void batchEditIPTCDispatcher(const kmo_filelist_t& l, const QString& f) override {
    w.cullingController()->batchEditIPTCDispatcher(l, f);
  }
  void editIPTC(int focus, const QString& f) override { w.cullingController()->editIPTC(focus, f); }
  void openPlain(const QString& f) override { w.openingController()->openPlain(f); }
  void reloadCurrentFile() override { w.openingController()->reloadCurrentFile(); }
  void reloadCurrentFilesBatch(const kmo_filelist_t& l, const QString& f) override {
    w.openingController()->reloadCurrentFilesBatch(l, f);
  }
  void openDroppedFile2(const QString& f, int window) override {
    w.openingController()->openDroppedFile2(f, window);
  }

 private:
  KMO_MainWindow& w;
};

}  // namespace

// Alt is read at the moment of the call and narrows the menu to the one file under the pointer,
// even when more are selected. The final -2 keeps this origin apart from singleFileContextMenu(),
// which passes -1 or a window number.
void KMO_MainWindow::fileContextMenu(const QModelIndex& index, const QPoint& globalPosition) {
  const bool forceSingle = QGuiApplication::keyboardModifiers() & Qt::AltModifier;
  selectionStates().fileContextMenuEX(index, globalPosition, forceSingle, false, -2);
}

// Opens the menu for exactly one file. A negative window means the file operations' current single
// target, and 0 to 2 mean the file named in that image window's title. Each lookup that fails ends
// the call without a menu.
void KMO_MainWindow::singleFileContextMenu(int window, const QPoint& globalPosition) {
  KMO_ThumbModel* model = d->context.listModel();
  if (!model || window > 2) return;
  QString path;
  if (window < 0) {
    path = d->controllers.fileOpsController->fileOpsSingleTarget();
  } else if (d->gui.viewGrid) {
    const KMO_ViewTitle* title = d->gui.viewGrid->title(window);
    // The path comes from the label's property and not from its visible text. A label without the
    // property yields an empty string, which the next check turns away.
    if (title && title->fileNameLabel) path = title->fileNameLabel->property("_fullpath").toString();
  }
  if (path.isEmpty()) return;
  // The menu works on a row of the file list, so a file still displayed but no longer listed gets
  // none.
  const QModelIndex index = model->indexOfPath(path);
  if (!index.isValid()) return;
  // Always forced to a single file. Window 1 passes true and 1, while any negative window passes
  // false and -1.
  selectionStates().fileContextMenuEX(index, globalPosition, true, window >= 0, window < 0 ? -1 : window);
}

// The signal's strings are the action id, the target path and the extra.
void KMO_MainWindow::contextMenuActivated(const QString& action, const QString& file, const QString& extra) {
  // The port lives on the stack and is gone when this returns, so the dispatcher may use it only
  // during the call.
  WindowContextMenuPort port(*this);
  context_menu::dispatch(port, action, file, extra);
}
