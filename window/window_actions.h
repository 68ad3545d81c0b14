#pragma once
// The window's actions and menus: the action registry's entries, their texts
// that follow the preferences and the user's keys, the recent-files and
// recent-folders submenus, and the enabled states of a window without a file.
#include <QList>
#include <QString>
#include <QStringList>

class KMO_WindowPrivate;
class QAction;

class KMO_WindowActions {
 public:
  explicit KMO_WindowActions(KMO_WindowPrivate& state);

  // The recent files and folders, newest first, and their submenu entries.
  QStringList& recentFiles() const;
  QStringList& recentFolders() const;
  QList<QAction*>& recentFileActions() const;
  QList<QAction*>& recentFolderActions() const;
  void updateRecentFileActions();
  void updateRecentFolderActions();
  // The action registry: one action per action-table row that has one, the
  // recent-list entries, the connections of the actions to their
  // controllers' slots, the channel group and the document entries.
  void createActions();
  // The feature-gated entries shown or hidden by the feature set.
  void hideUnusedMenuItems();
  // The actions of a window without a file.
  void initActionStates();
  // Texts that follow the preferences and the user's keys.
  void patchMenus();
  void patchExposureLabels();
  void patchXMPLabels();
  void updateLabels();
  // Changes the action of `id` only when it exists and its state differs.
  void setActionEnabled(const QString& id, bool enabled);
  void setSubmenuEnabled(int code, bool enabled);

 private:
  KMO_WindowPrivate* const d;
};
