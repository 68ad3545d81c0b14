// The preferences controller's dialog: made with the window, opened on a
// section, and applied through the window's side of the applier; the
// clearing of the "recently used" lists.
#include "prefs/control/prefs_controller.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QListWidget>
#include <QStackedWidget>
#include <QWidget>

#include <utility>

#include "prefs/base/kmo_interface_style.h"
#include "prefs/base/kmo_prefs_applier.h"
#include "prefs/control/window_prefs_applier_port.h"
#include "prefs/control/window_prefs_pages.h"
#include "prefs/kmo_clean_recent_list_dialog.h"
#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_other.h"
#include "render/kmo_scene.h"
#include "views/kmo_view_grid.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/kmo_gui.h"

KMO_PrefsController::KMO_PrefsController(const kmo_prefs_parts_t& parts, services_t services)
    : QObject(&parts.window), p(parts), services_(std::move(services)) {}

KMO_PrefsController::~KMO_PrefsController() = default;

KMO_Prefs_Dialog* KMO_PrefsController::makeDialog() {
  if (!dialog_) dialog_ = new KMO_Prefs_Dialog(&p.window);
  return dialog_;
}

void KMO_PrefsController::initDialogStartValue() {
  dialog_->page<KMO_PrefsPageOther>()->simpleFoldersBox->setProperty(
      "startvalue", prefInt(p.prefs, pref_key::SimpleFoldersHandling) > 0);
  kmo_answer_prefs_pages(*dialog_, p);
}

void KMO_PrefsController::connectDialog() {
  connect(dialog_, &KMO_Prefs_Dialog::interfaceChanged, this, &KMO_PrefsController::changeInterface);
}

void KMO_PrefsController::selectPreferencesSection(int section) {
  if (!dialog_) return;
  dialog_->pageStack->setCurrentIndex(section);
  dialog_->sectionList->setCurrentRow(section);
}

int KMO_PrefsController::realDialogFont() const {
  const int chosen = p.prefs.dialogsFont(-1);
  if (chosen > 0) return chosen;
  return QFontInfo(dialog_ ? dialog_->font() : QApplication::font()).pointSize();
}

void KMO_PrefsController::showPreferences() { showPreferencesSection(-1); }

void KMO_PrefsController::showPreferencesEP() { showPreferencesSection(KMO_Prefs_Dialog::externalEditorsSection); }

void KMO_PrefsController::showPreferencesSection(int section) {
  if (!dialog_) return;
  KMO_PrefsApplier(applierPort()).run(section);
}

KMO_PrefsApplierPort& KMO_PrefsController::applierPort() {
  if (!applierPort_) applierPort_ = std::make_shared<KMO_WindowPrefsApplierPort>(p, *this);
  return *applierPort_;
}

void KMO_PrefsController::redisplayForPreferences() {
  if (KMO_Scene* scene = p.gui.viewGrid ? p.gui.viewGrid->scene(-1) : nullptr) {
    for (QMap<int, KMO_Texture*>* map : {&scene->sharpTextures, &scene->markTextures, &scene->smoothTextures})
      invalidate_scene_cache_map(*map);
    scene->texturesValid = false;
    scene->imageShown = false;
  }
  services_.displayImage();
  services_.enableCopySettingsButtons();
  services_.updateInformationPanels();
  services_.turnExposureMarks();
}

void KMO_PrefsController::forceImageRefreshForPreferences() { services_.forceImageRefresh(); }

void KMO_PrefsController::runCleanRecentLists() {
  KMO_CleanRecentListDialog dialog(&p.window);
  dialog.setStyleSheet(p.style.dialogStyle);
  if (dialog.exec() != QDialog::Accepted) return;
  kmo_clean_recent_lists(dialog.status(), [this](int bit) {
    switch (bit) {
      case KMO_CleanRecentListDialog::RecentFiles:
        services_.clearRecentFiles();
        break;
      case KMO_CleanRecentListDialog::RecentFolders:
        services_.clearRecentFolders();
        break;
      case KMO_CleanRecentListDialog::CopyDestinations:
        services_.loadRecentCopyToFolders();
        break;
      case KMO_CleanRecentListDialog::MoveDestinations:
        services_.loadRecentMoveToFolders();
        break;
      case KMO_CleanRecentListDialog::RenameHistory:
        services_.clearRenameHistory();
        break;
      default:
        break;
    }
  });
}

#include "moc_prefs_controller.cpp"
