#pragma once
// The main window's shortcut editing road: reads the editor's stored
// geometry and Shift option, runs the editor until its result has no key on
// two actions or the user keeps the duplicates, then applies the edited
// registry to the actions, the views and the menu texts and stores it. The
// window hands its side and the dialogs over as objects, so tests run the
// road on stubs.
// GUI thread only.
#include <QList>
#include <QMap>
#include <QRect>
#include <QString>

#include "shortcuts/base/kmo_keyact.h"

class KMO_ShortcutsEditor;
class QAction;
class QSettings;
class QWidget;

// What the road asks of the window: the screens' available geometries, the
// actions given the registry's keys, the views given the action map, and
// the menu and action texts renewed.
class KMO_ShortcutEditingWindow {
 public:
  virtual ~KMO_ShortcutEditingWindow() = default;
  // The available geometries of the screens, in order.
  virtual QList<QRect> screens() const = 0;
  // Gives the actions the registry's keys (the window's resetShortcuts).
  virtual void resetShortcuts() = 0;
  // Hands the action map to the image and thumbnail views; `rightClickMenu`
  // tells the image views whether a plain right click opens the file menu.
  virtual void specialKeys(QMap<QString, QAction*>& actions, bool rightClickMenu) = 0;
  // Renews the menu and action texts.
  virtual void patchTexts() = 0;
};

// How the editor runs and the question about the duplicates is asked.
class KMO_ShortcutEditingDialogs {
 public:
  virtual ~KMO_ShortcutEditingDialogs() = default;
  // Runs the editor: 1 after OK.
  virtual int runEditor(KMO_ShortcutsEditor& editor) = 0;
  // Asks whether to edit again about the duplicates: true for Yes.
  virtual bool askEditAgain(QWidget* parent, const QString& text) = 0;
};

// The editor run modally and the question box of the running program.
class KMO_ShortcutEditingScreenDialogs : public KMO_ShortcutEditingDialogs {
 public:
  int runEditor(KMO_ShortcutsEditor& editor) override;
  bool askEditAgain(QWidget* parent, const QString& text) override;
};

struct shortcut_editing_ports_t {
  kmo_keyact_t* keyact = nullptr;
  quint32 features = 0;         // the enabled optional features
  bool xmpRejectEnabled = true;  // "ShowXMPRejectButton" above 0
  QString styleSheet;
  int fontSize = 0;
  QWidget* parent = nullptr;
  QSettings* lastUsed = nullptr;  // entered in the group "LastUsed"
  QSettings* store = nullptr;     // the store at its top level, for the group "Shortcuts"
  KMO_ShortcutEditingWindow* window = nullptr;
  KMO_ShortcutEditingDialogs* dialogs = nullptr;
};

// The whole road; nothing changes unless the editor is accepted.
void runShortcutEditing(shortcut_editing_ports_t& ports);
