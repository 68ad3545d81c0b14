/*
 * Checks how a shortcut item hands its key triggers to a QAction and enters them in a map from key
 * text to action. Each test takes items from a fresh registry, calls setActionShortcuts with a map
 * of its own, and then compares the action with the map.
 */
#include <QAction>
#include <gtest/gtest.h>

#include "shortcuts/base/kmo_shortcuts.h"

TEST(KMO_ShortcutItem, ActionGetsTheKeyTriggersInOrderAndItsTitle) {
  KMO_Shortcuts registry;
  KMO_ShortcutItem& next = registry.items["NextFile"];
  // A mouse trigger behind the five key triggers: neither the action's shortcuts nor the map may
  // pick it up.
  next.events.append(KMO_UserEvent(QStringLiteral("Mouse:MClick")));
  QAction action(QStringLiteral("old text"));
  QAction earlier;
  // Space already belongs to another action. The call takes it over, so the map ends with five
  // entries, not six.
  QMap<QString, QAction*> keyMap{{QStringLiteral("Space"), &earlier}};
  next.setActionShortcuts(&action, keyMap);
  const QList<QKeySequence> expected{QKeySequence(QStringLiteral("Ctrl+Right")), QKeySequence(QStringLiteral("Space")),
                                     QKeySequence(QStringLiteral("Ctrl+Num+Right")),
                                     QKeySequence(QStringLiteral("Right")), QKeySequence(QStringLiteral("Num+Right"))};
  EXPECT_EQ(action.shortcuts(), expected);
  EXPECT_EQ(action.shortcut(), expected.first());
  EXPECT_EQ(action.text(), QStringLiteral("Next File"));
  EXPECT_EQ(keyMap.size(), 5);
  EXPECT_EQ(keyMap.value(QStringLiteral("Space")), &action);
  EXPECT_FALSE(keyMap.contains(QStringLiteral("MClick")));
}

TEST(KMO_ShortcutItem, ActionWithoutKeyTriggersLosesItsShortcutAndKeepsItsText) {
  KMO_Shortcuts registry;
  QAction action(QStringLiteral("kept"));
  action.setShortcut(QKeySequence(QStringLiteral("F12")));
  QMap<QString, QAction*> keyMap;
  registry.items["FileContextMenu"].setActionShortcuts(&action, keyMap);
  EXPECT_TRUE(action.shortcut().isEmpty());
  EXPECT_EQ(action.text(), QStringLiteral("kept"));
  EXPECT_TRUE(keyMap.isEmpty());
  // A null action adds nothing to the map, although this item does have a key trigger.
  registry.items["OpenFile"].setActionShortcuts(nullptr, keyMap);
  EXPECT_TRUE(keyMap.isEmpty());
}
