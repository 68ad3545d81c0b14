#pragma once
// The main window's action record: its top menus, its actions by action id,
// the submenus and their parent entries by menu place, the channel group,
// the key-to-action map and the shortcut registry.
#include <QList>
#include <QMap>
#include <QString>

#include "shortcuts/base/kmo_shortcuts.h"

class QAction;
class QActionGroup;
class QMenu;

struct kmo_keyact_t {
  QList<QMenu*> top_menus;                 // children of the window, not owned here
  QMap<QString, QAction*> action_map;      // action id -> action; null for rows without one
  QMap<int, QMenu*> submenus;              // menu place -> submenu
  QMap<int, QAction*> submenu_actions;     // menu place -> parent entry opening the submenu
  QActionGroup* channel_group = nullptr;   // the exclusive channel actions
  QMap<QString, QAction*> key_actions;     // key text -> action carrying the key
  KMO_Shortcuts shortcuts;
};
