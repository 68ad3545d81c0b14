#pragma once
// The main window's action record: its menus, its actions by name, the
// submenus by menu place and the shortcut registry.
#include <QAction>
#include <QList>
#include <QMap>
#include <QMenu>
#include <QString>

#include "shortcuts/base/kmo_shortcuts.h"

struct kmo_keyact_t {
  QList<QMenu*> menus;                  // children of the window, not owned here
  QMap<QString, QAction*> action_map;   // action object name -> action
  QMap<int, QAction*> submenuActions;   // menu place -> submenu action
  QMap<int, QMenu*> submenus;           // menu place -> submenu
  quint32 actionGroupMask = 0;          // set by the main window
  QMap<QString, QAction*> actionsById;  // action id -> action
  KMO_Shortcuts shortcuts;
};
