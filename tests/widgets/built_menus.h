/*
 * Builds a window's action table and menu bar as tests need them, in the constructor alone, and
 * looks actions up by id.
 */
#pragma once
// A window with the actions and the menu bar made from the action table.
#include <QMainWindow>

#include "shortcuts/base/kmo_keyact.h"
#include "widgets/main_actions.h"

struct BuiltMenus {
  QMainWindow window;
  kmo_keyact_t keyact;
  QList<QAction*> recentFiles;
  QList<QAction*> recentFolders;

  explicit BuiltMenus(quint32 features = 0x1E) {
    // Fills keyact first: createMenus and hideUnusedMenuItems both work on that table.
    main_actions::createActions(keyact, &window, features);
    recentFiles = main_actions::createRecentActions(&window);
    recentFolders = main_actions::createRecentActions(&window);
    main_actions::createMenus(keyact, &window, recentFiles, recentFolders);
    main_actions::hideUnusedMenuItems(keyact, features);
  }
  // An unknown id gives nullptr, which callers must not dereference.
  QAction* action(const char* id) const { return keyact.action_map.value(QString::fromLatin1(id), nullptr); }
};
