#include "mainwindow/layout_controller.h"

#include <QAction>
#include <QMainWindow>
#include <QDebug>
#include <QStackedWidget>

#include <utility>

#include "app/base/kmo_fontinfo.h"
#include "folders/folders_data.h"
#include "folders/kmo_dirview.h"
#include "folders/kmo_favorite_folders_view.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_folders.h"
#include "widgets/kmo_gui.h"
#include "panels/base/status_bar_items.h"
#include "panels/kmo_bottom_bar.h"
#include "panels/kmo_sb_editor.h"
#include "prefs/base/kmo_interface_style.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"

namespace {

// A view's current item, or its first row, is activated as if clicked.
void activateCurrentItem(KMO_ThumbView* view) {
  if (!view) return;
  const QModelIndex current = view->currentIndex();
  if (current.isValid()) {
    emit view->itemCLK(current, false);
  } else if (view->model() && view->model()->rowCount() > 0) {
    emit view->itemCLK(view->model()->index(0, 0), false);
  }
}

}  // namespace

KMO_LayoutController::KMO_LayoutController(services_t services, QObject* parent)
    : QObject(parent), s_(std::move(services)) {}

KMO_LayoutController::~KMO_LayoutController() = default;

QAction* KMO_LayoutController::action(const char* id) const {
  return s_.actions->value(QString::fromLatin1(id), nullptr);
}

void KMO_LayoutController::histogramOnOff() {}     // the panel follows its own show-and-hide action
void KMO_LayoutController::exifWindowOnOff() {}    // the panel follows its own show-and-hide action
void KMO_LayoutController::statsWindowOnOff() {}   // the panel follows its own show-and-hide action
void KMO_LayoutController::xmpWindowOnOff() {}     // the panel follows its own show-and-hide action
void KMO_LayoutController::filterWindowOnOff() {}  // the panel follows its own show-and-hide action

void KMO_LayoutController::filmstripOnOff() {
  KMO_Filmstrip* strip = s_.gui->filmstripWindow;
  if (!strip) return;
  // Sent by the panel's own action, whose triggering has already turned its
  // check mark to the user's wish; sent by the bottom bar's button, the
  // panel toggles. The action is never triggered from here: its triggering
  // sends this command again.
  const QAction* toggle = qobject_cast<const QAction*>(sender());
  const bool wanted = toggle && toggle == strip->toggleAction.data() ? toggle->isChecked() : !strip->isVisible();
  strip->setManualVisible(wanted);
}

void KMO_LayoutController::foldersOnOff() {
  KMO_Folders* panel = s_.gui->foldersWindow;
  if (!panel) return;
  // The panel's own action has already changed its wish when it sent this;
  // called otherwise the panel toggles.
  const QAction* toggle = qobject_cast<const QAction*>(sender());
  const bool wanted = toggle && toggle->isCheckable() ? toggle->isChecked() : !panel->isVisible();
  panel->setManualVisible(wanted);
  if (wanted && s_.showShownFolderInTree) s_.showShownFolderInTree();
}

void KMO_LayoutController::setFocusToFolders() {
  if (s_.folders && s_.folders->view && s_.folders->view->isVisible())
    s_.folders->view->setFocus(Qt::OtherFocusReason);
}

void KMO_LayoutController::setFocusToFavoriteFolders() {
  if (!s_.gui->foldersWindow || !s_.gui->foldersWindow->favoritePanel) return;
  QWidget* list = s_.gui->foldersWindow->favoritePanel->view;
  if (list && list->isVisible()) list->setFocus(Qt::OtherFocusReason);
}

void KMO_LayoutController::setFocusToFilmstrip() {
  if (!s_.gui->filmstripWindow) return;
  if (QWidget* content = s_.gui->filmstripWindow->widget())
    if (content->isVisible()) content->setFocus(Qt::OtherFocusReason);
  activateCurrentItem(s_.thumbnails ? s_.thumbnails->filmstripView : nullptr);
}

void KMO_LayoutController::setFocusToGrid() {
  thumbnail_data_t* thumbnails = s_.thumbnails;
  if (!s_.gui->gridContainer || !s_.gui->gridContainer->isVisible() || !thumbnails || !thumbnails->gridView) return;
  thumbnails->gridView->setFocus(Qt::OtherFocusReason);
  activateCurrentItem(thumbnails->gridView);
}

void KMO_LayoutController::runStatusBarEdit() {
  QHash<QString, QVariant>& settings = statusBarSettings_;
  if (!editStatusBarSettings(settings, s_.window, s_.style->dialogStyle))
    return;
  resizeStatusBarLabels(s_.gui->bottomBar, s_.fonts->bottomBarMetrics,
                        settings.value(QString::fromLatin1(kStatusBarTextBehaviourKey), 0).toInt());
  if (prefInt(*s_.prefs, pref_key::ExtraDebug) > 0)
    qDebug() << "running setStatusBarVisibility() from statusbar editor";
  setStatusBarVisibility();
  storeStatusBarSettings(settings);
}

#include "moc_layout_controller.cpp"
