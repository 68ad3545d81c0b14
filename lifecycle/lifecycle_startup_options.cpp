// What the main window opens at start when nothing was named, the display
// state it brings back from the last run, and the check of the global
// folders the preferences name.
#include <QAction>
#include <QListWidget>
#include <QMainWindow>
#include <QMetaObject>
#include <QPushButton>
#include <QStackedWidget>

#include "app/base/global_folders.h"
#include "app/base/startup_choice.h"
#include "app/base/view_settings.h"
#include "folders/folders_data.h"
#include "folders/kmo_filesystemtree.h"
#include "lifecycle/global_folders_question.h"
#include "lifecycle/lifecycle_controller.h"
#include "prefs/base/kmo_interface_style.h"
#include "prefs/base/prefs_dialog_service.h"
#include "prefs/kmo_prefs_dialog.h"
#include "vocab/kmo_prefs.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "window/window_actions.h"

namespace {

// Only the first entry of a recent list counts. An empty list, a null first action or an action
// without data gives an empty string, and later entries are not tried.
QString firstActionPath(const QList<QAction*>& actions) {
  return actions.isEmpty() || !actions.first() ? QString() : actions.first()->data().toString();
}

}  // namespace

// Copies into the map just the keys the settings really hold, so a key that was never stored has
// no entry rather than an invalid value. Without a viewSettings target nothing is applied.
void KMO_LifecycleController::restoreViewSettings(KMO_Settings& settings) {
  QVariantMap stored;
  for (int i = 0; i < viewSettingsKeyCount; ++i) {
    const QString key = QString::fromLatin1(viewSettingsKeys[i]);
    if (settings.contains(key)) stored.insert(key, settings.value(key));
  }
  if (parts_.viewSettings) applyViewSettings(stored, *parts_.viewSettings);
}

// Returns true only when this call filled startupPath_. A path that is already there is kept and
// gives false; a choice that comes out empty also gives false and leaves startupPath_ empty.
bool KMO_LifecycleController::execStartupOptions() {
  if (!startupPath_.isEmpty()) return false;
  StartupChoiceInput in;
  in.option = prefClamped(parts_.prefs, pref_key::StartupOptionsV2);
  in.startupFolder = prefText(parts_.prefs, pref_key::StartupFolder);
  in.recentFile = firstActionPath(parts_.actions.recentFileActions());
  in.recentFolder = firstActionPath(parts_.actions.recentFolderActions());
  in.refuseSlowMedia = prefInt(parts_.prefs, pref_key::DisableSlowStartupMedia) > 0;
  if (parts_.foldersData && parts_.foldersData->tree) {
    const KMO_FileSystemTree* tree = parts_.foldersData->tree;
    // The tree is captured as a plain pointer and lives on in the local input, which
    // chooseStartupPath reads below. With no tree, driveType stays unset.
    in.driveType = [tree](const QString& path) { return int(tree->getFolderVolume(path).driveType); };
  }
  const QString path = chooseStartupPath(in);
  if (path.isEmpty()) return false;
  startupPath_ = path;
  return true;
}

// The result is 0 on every path; the user's answer takes effect through the preferences instead.
int KMO_LifecycleController::checkGlobalFolders() {
  const BadFolderList records = collectBadFolders(parts_.prefs);
  if (records.isEmpty()) return 0;
  KMO_GlobalFoldersBox box;
  box.title = QString::fromLatin1(badFoldersTitle);
  box.text = badFoldersText(records);
  box.labelWidthW = badFoldersLabelWidth(records);
  if (prefInt(parts_.prefs, pref_key::DialogsFont) > 0) box.styleSheet = parts_.style.dialogStyle;
  // Made on first need and kept for later checks. A question object set beforehand is used as it
  // is, so the message box can be replaced.
  if (!globalFoldersQuestion) globalFoldersQuestion = std::make_shared<KMO_GlobalFoldersMessageBox>(&parts_.window);

  switch (globalFoldersQuestion->ask(box)) {
    case KMO_GlobalFoldersQuestion::Disable:
      parts_.prefs.setInt(pref_key::GlobalFoldersCheckStart, 0);
      // Saved at once, so the answer does not wait for a later save of the preferences.
      parts_.prefs.savePrefs();
      break;
    case KMO_GlobalFoldersQuestion::Edit: {
      KMO_PrefsDialogService* preferences = parts_.prefsService;
      // The list cannot be empty here because of the early return, so first() is valid. With
      // several bad folders the first one decides the section.
      preferences->selectPreferencesSection(records.first().section);
      // The dialog opens, on the selected section, once the check has
      // returned.
      QMetaObject::invokeMethod(
          this, [preferences] { preferences->showPreferencesSection(-1); }, Qt::QueuedConnection);
      break;
    }
    case KMO_GlobalFoldersQuestion::Ignore:
      break;
  }
  return 0;
}
