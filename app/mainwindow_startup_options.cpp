// What the main window opens at start when nothing was named, the display
// state it brings back from the last run, and the check of the global
// folders the preferences name.
#include <QAction>
#include <QListWidget>
#include <QMetaObject>
#include <QPushButton>
#include <QStackedWidget>

#include "app/base/global_folders.h"
#include "app/base/startup_choice.h"
#include "app/base/view_settings.h"
#include "app/global_folders_question.h"
#include "app/kmo_mainwindow.h"
#include "thumbnails/thumbnails_controller.h"
#include "folders/folders_data.h"
#include "folders/kmo_filesystemtree.h"
#include "panels/kmo_histogram_window.h"
#include "prefs/kmo_prefs_dialog.h"
#include "views/base/kmo_display_controls.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_values.h"
#include "views/display_controller.h"
#include "vocab/pref_keys.h"

namespace {

// The main window's display controls as the restored view settings see them.
class WindowViewSettings : public KMO_ViewSettingsTarget {
 public:
  // Only a reference is kept, so the adapter must not outlive the window. restoreViewSettings
  // makes it as a local for a single call.
  explicit WindowViewSettings(KMO_MainWindow& window) : w(window) {}

  void setChannelMask(int mask) override { w.displayController()->setChannelMask(mask, true); }
  void setFocusPeakMode(int mode) override {
    // The mode is stored in the controls first, and setFP then brings it into effect.
    w.displayController()->displayControls().setFocusPeaking(mode);
    w.displayController()->setFP();
  }
  void setOverlayGridByIndex(int index) override { w.displayController()->setOverlayGridByIndex(index); }
  void setActionChecked(const QString& id, bool checked) override {
    // An identifier without an action is ignored. Only the check mark is set; the matching display
    // change comes through the other methods.
    if (QAction* action = w.keyact.action_map.value(id)) action->setChecked(checked);
  }
  void boostShadows() override { w.displayController()->boostShadows(); }
  void boostHighlights() override { w.displayController()->boostHighlights(); }
  void linearMode() override { w.displayController()->linearMode(); }
  void turnUSMEX(int state) override { w.displayController()->turnUSMEX(state); }
  void turnExposureCorrection() override { w.displayController()->turnExposureCorrection(); }
  void turnOE() override { w.displayController()->turnOE(); }
  void turnUE() override { w.displayController()->turnUE(); }
  void setGridRawReadButton(bool checked) override {
    // The histogram window or its button may be missing, and the stored state is then dropped.
    if (w.gui.histogramWindow && w.gui.histogramWindow->statsButton)
      w.gui.histogramWindow->statsButton->setChecked(checked);
  }
  void switchGridRawRead() override { w.thumbnailsController()->switchGridRawRead(); }

 private:
  KMO_MainWindow& w;
};

// A recent entry keeps its path in the action's data. An empty list or a null first action gives
// an empty string, which means there is no recent entry.
QString firstActionPath(const QList<QAction*>& actions) {
  return actions.isEmpty() || !actions.first() ? QString() : actions.first()->data().toString();
}

}  // namespace

// Only keys found in the settings are copied, so applyViewSettings can tell a value never stored
// from one stored as 0 or false.
void KMO_MainWindow::restoreViewSettings(KMO_Settings& settings) {
  QVariantMap stored;
  for (int i = 0; i < viewSettingsKeyCount; ++i) {
    const QString key = QString::fromLatin1(viewSettingsKeys[i]);
    if (settings.contains(key)) stored.insert(key, settings.value(key));
  }
  WindowViewSettings target(*this);
  applyViewSettings(stored, target);
}

// Fills startupPath from the preferences and returns true only when it did so. A path that is
// already set wins and is left alone.
bool KMO_MainWindow::execStartupOptions() {
  if (!startupPath.isEmpty()) return false;
  StartupChoiceInput in;
  in.option = prefClamped(prefs, pref_key::StartupOptionsV2);
  in.startupFolder = prefText(prefs, pref_key::StartupFolder);
  in.recentFile = firstActionPath(recentFileActions);
  in.recentFolder = firstActionPath(recentFolderActions);
  in.refuseSlowMedia = prefInt(prefs, pref_key::DisableSlowStartupMedia) > 0;
  if (foldersData && foldersData->tree) {
    const KMO_FileSystemTree* tree = foldersData->tree;
    // The lambda keeps a plain pointer to the tree, which is enough because the input lives only
    // as long as this call. Without a tree driveType stays empty, so chooseStartupPath has to cope
    // with that.
    in.driveType = [tree](const QString& path) { return int(tree->getFolderVolume(path).driveType); };
  }
  const QString path = chooseStartupPath(in);
  if (path.isEmpty()) return false;
  startupPath = path;
  return true;
}

// Asks about folders in the preferences that turned out bad. The result is 0 on every path, so it
// tells the caller nothing about the answer.
int KMO_MainWindow::checkGlobalFolders() {
  const BadFolderList records = collectBadFolders(prefs);
  if (records.isEmpty()) return 0;
  KMO_GlobalFoldersBox box;
  box.title = QString::fromLatin1(badFoldersTitle);
  box.text = badFoldersText(records);
  box.labelWidthW = badFoldersLabelWidth(records);
  if (prefInt(prefs, pref_key::DialogsFont) > 0) box.styleSheet = style.dialogStyle;
  // Made at the first need and kept for later checks. One set beforehand is used as it is.
  if (!globalFoldersQuestion) globalFoldersQuestion = std::make_shared<KMO_GlobalFoldersMessageBox>(this);

  switch (globalFoldersQuestion->ask(box)) {
    case KMO_GlobalFoldersQuestion::Disable:
      // Saved at once, so startupFinalSteps skips the check from the next start on.
      prefs.setInt(pref_key::GlobalFoldersCheckStart, 0);
      prefs.savePrefs();
      break;
    case KMO_GlobalFoldersQuestion::Edit:
      if (prefsDialog) {
        // The first bad folder decides which page opens. The same number selects the page and the
        // list row, so both must keep their sections in the same order.
        prefsDialog->pageStack->setCurrentIndex(records.first().section);
        prefsDialog->sectionList->setCurrentRow(records.first().section);
      }
      // The dialog opens once the check has returned.
      QMetaObject::invokeMethod(this, "showPreferences", Qt::QueuedConnection);
      break;
    // Nothing is stored, so the question returns at the next start while the folders stay bad.
    case KMO_GlobalFoldersQuestion::Ignore:
      break;
  }
  return 0;
}
