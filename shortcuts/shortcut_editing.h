#pragma once
// The main window's shortcut editing road: reads the editor's stored
// geometry and Shift option, runs the editor until its result has no key on
// two actions or the user keeps the duplicates, then applies the edited
// registry to the actions, the views and the menu texts and stores it. The
// window hands its parts over as ports, so tests run the road on stubs.
// GUI thread only.
#include <QList>
#include <QMap>
#include <QRect>
#include <QString>
#include <functional>

#include "shortcuts/base/kmo_keyact.h"

class KMO_ShortcutsEditor;
class QSettings;
class QWidget;

struct shortcut_editing_ports_t {
  kmo_keyact_t* keyact = nullptr;
  quint32 features = 0;         // the enabled optional features
  bool xmpRejectEnabled = true;  // "ShowXMPRejectButton" above 0
  QString styleSheet;
  int fontSize = 0;
  QWidget* parent = nullptr;
  QSettings* lastUsed = nullptr;  // entered in the group "LastUsed"
  QSettings* store = nullptr;     // the store at its top level, for the group "Shortcuts"
  // The available geometries of the screens, in order.
  std::function<QList<QRect>()> screens;
  // Gives the actions the registry's keys (the window's resetShortcuts).
  std::function<void()> resetShortcuts;
  // Hands the action map to the image and thumbnail views; `rightClickMenu`
  // tells the image views whether a plain right click opens the file menu.
  std::function<void(QMap<QString, QAction*>& actions, bool rightClickMenu)> specialKeys;
  // Renews the menu and action texts.
  std::function<void()> patchTexts;
  // Runs the editor: 1 after OK. Tests drive the editor here.
  std::function<int(KMO_ShortcutsEditor& editor)> runEditor;
  // Asks whether to edit again about the duplicates: true for Yes.
  std::function<bool(QWidget* parent, const QString& text)> askEditAgain;
};

// The real editor run and question box for the ports.
void useDefaultShortcutEditingDialogs(shortcut_editing_ports_t& ports);

// The whole road; nothing changes unless the editor is accepted.
void runShortcutEditing(shortcut_editing_ports_t& ports);
