// The preferences controller's dialog: made with the window, opened on a
// section, and applied through the window's side of the applier; the
// clearing of the "recently used" lists.
#include "prefs/control/prefs_controller.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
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
#include "prefs/pages/page_colour_management.h"
#include "prefs/pages/page_other.h"
#include "render/kmo_scene.h"
#include "services/kmo_folders_service.h"
#include "services/kmo_windows_service.h"
#include "views/kmo_view_grid.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/kmo_gui.h"
#include "window/kmo_controllers.h"
#include "window/window_actions.h"

KMO_PrefsController::KMO_PrefsController(const kmo_prefs_parts_t& parts) : QObject(&parts.window), p(parts) {}

KMO_PrefsController::~KMO_PrefsController() = default;

// Makes the dialog on first use and hands back the same one afterwards, so the connections are
// made once. Facts reported before the dialog existed are kept in members and replayed here; the
// setters pass later ones straight on.
KMO_Prefs_Dialog* KMO_PrefsController::dialog() {
  if (dialog_) return dialog_;
  dialog_ = new KMO_Prefs_Dialog(&p.window);
  dialog_->page<KMO_PrefsPageOther>()->simpleFoldersBox->setProperty("startvalue", simpleFoldersAtStart_);
  kmo_answer_prefs_pages(*dialog_, p);
  if (graphics_.capsKnown) dialog_->setGraphicsCaps(graphics_.caps, graphics_.sharpening, graphics_.renderer);
  if (graphics_.featuresKnown)
    dialog_->setGraphicsFeatures(graphics_.programBinaries, graphics_.desktopGL, graphics_.floatTextures);
  if (displayProfileKnown_) showDisplayProfileName();
  connect(dialog_, &KMO_Prefs_Dialog::interfaceChanged, this, &KMO_PrefsController::changeInterface);
  connect(dialog_, &KMO_Prefs_Dialog::bottomBarEditorWanted, this, &KMO_PrefsController::bottomBarEditorWanted);
  return dialog_;
}

// Records whether simple folder handling is on at this moment. An existing dialog is updated at
// once, and dialog() gives the same property to one made later.
void KMO_PrefsController::initDialogStartValue() {
  simpleFoldersAtStart_ = prefInt(p.prefs, pref_key::SimpleFoldersHandling) > 0;
  if (dialog_)
    dialog_->page<KMO_PrefsPageOther>()->simpleFoldersBox->setProperty("startvalue", simpleFoldersAtStart_);
}

// Stores before forwarding, so the report is kept whether or not a dialog exists yet; the known
// flag is what makes dialog() replay it.
void KMO_PrefsController::setGraphicsCaps(int caps, bool sharpening, const QString& renderer) {
  graphics_.capsKnown = true;
  graphics_.caps = caps;
  graphics_.sharpening = sharpening;
  graphics_.renderer = renderer;
  if (dialog_) dialog_->setGraphicsCaps(caps, sharpening, renderer);
}

void KMO_PrefsController::setGraphicsFeatures(bool programBinaries, bool desktopGL, bool floatTextures) {
  graphics_.featuresKnown = true;
  graphics_.programBinaries = programBinaries;
  graphics_.desktopGL = desktopGL;
  graphics_.floatTextures = floatTextures;
  if (dialog_) dialog_->setGraphicsFeatures(programBinaries, desktopGL, floatTextures);
}

void KMO_PrefsController::setDisplayProfileName(const QString& name) {
  // A separate flag marks the name as known, so that even an empty name is replayed to a dialog
  // made later.
  displayProfileKnown_ = true;
  displayProfileName_ = name;
  if (dialog_) showDisplayProfileName();
}

// Needs an existing dialog_, which both callers ensure; an absent page or label is passed over.
void KMO_PrefsController::showDisplayProfileName() {
  auto* page = dialog_->page<KMO_PrefsPageColourManagement>();
  if (page && page->cmDisplayProfileLabel) page->cmDisplayProfileLabel->setText(displayProfileName_);
}

// One index serves both the page stack and the section list, so their orders must match. The first
// dialog() call makes the dialog if needed.
void KMO_PrefsController::selectPreferencesSection(int section) {
  dialog()->pageStack->setCurrentIndex(section);
  dialog()->sectionList->setCurrentRow(section);
}

int KMO_PrefsController::realDialogFont() const {
  const int chosen = p.prefs.dialogsFont(-1);
  if (chosen > 0) return chosen;
  // Asking for the size does not create the dialog. QFontInfo reports the point size of the font
  // actually in use, also for a font set in pixels, where QFont::pointSize gives -1.
  return QFontInfo(dialog_ ? dialog_->font() : QApplication::font()).pointSize();
}

void KMO_PrefsController::showPreferences() { showPreferencesSection(-1); }

void KMO_PrefsController::showPreferencesEP() { showPreferencesSection(KMO_Prefs_Dialog::externalEditorsSection); }

void KMO_PrefsController::showPreferencesSection(int section) {
  // The dialog is made before the applier starts. The applier lives for this one run, while the
  // port it works through is kept for later runs.
  dialog();
  KMO_PrefsApplier(applierPort()).run(section);
}

KMO_PrefsApplierPort& KMO_PrefsController::applierPort() {
  if (!applierPort_) applierPort_ = std::make_shared<KMO_WindowPrefsApplierPort>(p, *this);
  return *applierPort_;
}

void KMO_PrefsController::redisplayForPreferences() {
  // Without a grid or scene the texture step is skipped, but the signals below still go out. The
  // maps and flags are dealt with first, so that the redisplay finds them already invalidated.
  if (KMO_Scene* scene = p.gui.viewGrid ? p.gui.viewGrid->scene(-1) : nullptr) {
    for (QMap<int, KMO_Texture*>* map : {&scene->sharpTextures, &scene->markTextures, &scene->smoothTextures})
      invalidate_scene_cache_map(*map);
    scene->texturesValid = false;
    scene->imageShown = false;
  }
  emit wantImageRedisplayed();
  p.services.windows->enableCopySettingsButtons();
  emit wantInformationPanelsUpdated();
  emit wantExposureMarksFollowed();
}

void KMO_PrefsController::forceImageRefreshForPreferences() {
  emit wantImageRefreshed();
}

void KMO_PrefsController::runCleanRecentLists() {
  KMO_CleanRecentListDialog dialog(&p.window);
  dialog.setStyleSheet(p.style.dialogStyle);
  // Cancelling leaves every list as it was.
  if (dialog.exec() != QDialog::Accepted) return;
  // The callback brings the running program into line, one list per bit: recent files and folders
  // are emptied in memory and their actions updated, copy and move destinations are loaded again
  // by the folders service, and the rename history is left to the signal's receiver.
  kmo_clean_recent_lists(dialog.status(), [this](int bit) {
    switch (bit) {
      case KMO_CleanRecentListDialog::RecentFiles:
        p.actions.recentFiles().clear();
        p.actions.updateRecentFileActions();
        break;
      case KMO_CleanRecentListDialog::RecentFolders:
        p.actions.recentFolders().clear();
        p.actions.updateRecentFolderActions();
        break;
      case KMO_CleanRecentListDialog::CopyDestinations:
        p.services.folders->loadRecentCopyToFolders();
        break;
      case KMO_CleanRecentListDialog::MoveDestinations:
        p.services.folders->loadRecentMoveToFolders();
        break;
      case KMO_CleanRecentListDialog::RenameHistory:
        emit wantRenameHistoryCleared();
        break;
      default:
        break;
    }
  });
}

#include "moc_prefs_controller.cpp"
