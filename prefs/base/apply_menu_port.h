#pragma once
// What the logging, view, sorting, selection and menu preferences need of
// the window: its named actions and menus, the folder tree, the sort
// request, the thumbnail selection and the XMP configuration.
#include <QMap>
#include <QString>
#include <QtGlobal>

// The parts of the XMP configuration that stay referenced while the new one
// replaces it, until the preferences are saved.
struct KMO_PreviousXMPConfig {
  QMap<int, QMap<int, QString>> labelSets;
  QString settingsString;
};

class KMO_ApplyMenuPort {
 public:
  virtual ~KMO_ApplyMenuPort() = default;

  // Makes a named action visible and enabled, or hidden and disabled.
  virtual void setActionShown(const QString& id, bool shown) = 0;
  // Re-reads the pixel ratio of the main screen for the zoom.
  virtual void changeMainScreenRetina() = 0;
  // Lets the folder tree ignore folder refresh requests; nothing in the
  // simplified folder handling, which has no tree.
  virtual void setFolderRefreshSuppressed(bool suppressed) = 0;
  // The collation switch that ignores punctuation in file names.
  virtual void setIgnoreDashes(int value) = 0;
  // Asks the next filter pass to sort the file list again.
  virtual void requestResort() = 0;
  // The selection-dependent state from the checked files of the list.
  virtual void refreshSelectionCount() = 0;
  virtual void setShiftClick(int rangeStart, bool expand) = 0;
  // Builds the XMP configuration from the preferences with the next
  // generation and answers the parts of the one it replaced.
  virtual KMO_PreviousXMPConfig rebuildXMPConfig() = 0;
  virtual quint32 features() = 0;
  virtual void setFeatures(quint32 features) = 0;
  // Hides the menu entries of unused features, patches the menu texts and
  // sets the shortcuts again.
  virtual void rebuildMenusAndKeys() = 0;
  virtual bool gridVisible() = 0;
  // The file menu's entries for the current file (empty when none).
  virtual void setupFileMenu() = 0;
  // The menus of the recent copy and move targets.
  virtual void loadRecentCopyMoveFolders() = 0;
  // The thumbnail lists' selection mode from the preferences.
  virtual void setupSelectionMode() = 0;
  virtual void patchGridOverlayMenus() = 0;
};
