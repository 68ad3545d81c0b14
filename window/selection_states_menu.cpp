// The file context menu the selection offers.
#include <QStackedWidget>

#include "app/base/folder_names.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_folders.h"
#include "services/kmo_culling_service.h"
#include "services/kmo_file_ops_service.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/pref_keys.h"
#include "widgets/context_menu_widget.h"
#include "window/kmo_window_p.h"
#include "window/kmo_window_road_host.h"

// Copies the row, the window's state and the preferences into one request and builds the menu from
// that. Nothing is shown, which lets fileContextMenuEX share the work with callers that want just
// the entries.
kmo_context_menu_t KMO_SelectionStates::contextMenuFor(const QModelIndex& index, bool forceSingle,
                                                       bool fromSecondary, int windowNumber) {
  KMO_ThumbModel* model = d->context.listModel();
  // The roles read below belong to this model, so an index from another model, a proxy included,
  // gets the default menu.
  if (!model || !index.isValid() || index.model() != model) return kmo_context_menu_t();
  kmo_context_request_t r;
  r.path = index.data(TMR_PATH).toString();
  r.checked = index.data(TMR_CHECKED).toBool();
  r.checkedCount = index.data(TMR_CHECKED_COUNT).toInt();
  r.xmpOff = index.data(TMR_XMP_OFF).toBool();
  r.forceSingle = forceSingle;
  r.fromSecondary = fromSecondary;
  r.windowNumber = windowNumber;
  r.featureBits = d->featureSet;
  r.browsingMode = d->roadHost ? int(d->roadHost->browsingMode()) : 0;
  r.allowRotationWOXMP = d->prefs.ints.value(pref_key::AllowRotationWOXMP, 0);
  r.showXMPReject = d->prefs.ints.value(pref_key::ShowXMPRejectButton, 0);
  if (d->gui.foldersWindow && d->gui.foldersWindow->favoritePanel)
    r.favourites = d->gui.foldersWindow->favoritePanel->folderList();
  r.secondaryWindows = d->gui.viewGrid ? int(d->gui.viewGrid->shownCount) : 0;
  r.gridShown = d->gui.centralStack && d->gui.centralStack->currentIndex() == 1;
  r.mainViewVisible = d->gui.viewGrid && d->gui.viewGrid->view(-1) && d->gui.viewGrid->view(-1)->isVisible();
  r.imageInMainView = mainViewHoldsImage();
  r.xmpWritable = d->services.culling->xmpWritable();
  // The menu covers the checked files only when the row is one of at least two checked and single
  // mode is not forced. With three files checked, an unchecked row still gets a menu for itself
  // alone.
  const bool batch = r.checked && !forceSingle && model->checkedCount() > 1;
  if (batch) {
    // The empty target keeps the row's file from being counted separately from the checked ones. A
    // single-file menu skips both walks over the selection.
    r.xmpDoubles = hasXMPDoubles(QString());
    r.xmpCount = enabledXMPcount(QString());
  }
  // A batch takes the model's own count; otherwise the row's value read above stands.
  r.checkedCount = batch ? model->checkedCount() : r.checkedCount;
  r.selectedSubfolderName = selectedSubfolderName(d->prefs);
  r.trashFolderName = trashFolderName(d->prefs);
  r.rejectedFolderName = rejectedFolderName();
  r.undeleteEnabled = d->services.fileOps->undeleteEnabled();
  r.actions = context_menu::registrySnapshot(d->keyact);
  kmo_context_menu_t menu = context_menu::build(r);
  for (const QString& warning : menu.warnings) qWarning().noquote() << warning;
  return menu;
}

void KMO_SelectionStates::fileContextMenuEX(const QModelIndex& index, const QPoint& globalPos,
                                            bool forceSingle, bool fromSecondary, int windowNumber) {
  const kmo_context_menu_t menu = contextMenuFor(index, forceSingle, fromSecondary, windowNumber);
  // Also covers an index that contextMenuFor turned down.
  if (!menu.shown) return;
  const kmo_context_choice_t choice =
      context_menu::run(d->keyact, menu, d->style.menuStyle, globalPos, d->contextMenuExec);
  // The handler is called only after a choice, with the action, file and extra value taken from
  // it.
  if (choice.chosen) d->window->fileContextMenuChosen(choice.action, choice.file, choice.extra);
}
