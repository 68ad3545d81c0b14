#include "widgets/main_actions.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>

#include <functional>

#include "widgets/base/menu_text_rules.h"
#include "shortcuts/base/menu_action_defaults.h"

namespace main_actions {
namespace {

const char* const initiallyDisabled[] = {"FilterGoLevelUp",    "FilterCancel",         "RefreshFile",
                                         "FolderFilterToggle", "FolderFilterRemember", "FolderFilterRecall"};
const char* const channelActions[] = {"Show_RGBFullcolor", "Show_R_Channel", "Show_G_Channel", "Show_B_Channel",
                                      "Show_BW"};

// Escape in a progress dialog that leaves the main window usable (a
// thumbnail fetch, a batch of ratings) is its Cancel button, as the user
// means it. The actions' keys reach every window, and the main window's
// Escape command would otherwise meet the dialog's own Escape key, and
// neither would act. Dialogs without a Cancel button leave the key alone.
class ProgressEscape : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
    if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) return false;
    auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeWindow());
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!dialog || !widget || widget->window() != dialog) return false;
    QAbstractButton* cancel = dialog->findChild<QAbstractButton*>();
    if (!cancel || !cancel->isVisible()) return false;
    // Taking the override keeps the key from every shortcut; the key itself
    // then clicks Cancel.
    if (type == QEvent::KeyPress) cancel->click();
    event->accept();
    return true;
  }
};

// A function key that the interface thread reads late, once the keyboard
// has moved on (the user already holds the next chord's Ctrl and Alt while
// the window was busy), is matched against the keyboard's state of that
// later moment rather than the modifiers it was pressed with: read while
// Ctrl+Alt are held, Ctrl+Alt+Shift+F5 becomes the console-switch level of
// F5, and the window system offers Ctrl+Shift+F5 and Alt+Shift+F5 in its
// place, which gives another command or, where both have one, none at all.
// A function key means nothing but itself with the modifiers it was
// pressed with: while those differ from the ones held now, the window
// system's match is skipped and the key is matched again by exactly them,
// as a key the program hands itself is (then, without a command, it goes on
// to the focus widget as any key does).
class LateFunctionKey : public QObject {
 public:
  LateFunctionKey(std::function<Qt::KeyboardModifiers()> held, QObject* parent)
      : QObject(parent), held_(std::move(held)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Only the window system's own keys carry a scan code; keys the
    // program sends itself are matched exactly already.
    if (!key->nativeScanCode() || key->key() < Qt::Key_F1 || key->key() > Qt::Key_F35 || !watched->isWidgetType())
      return false;
    const Qt::KeyboardModifiers chord = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (type == QEvent::ShortcutOverride) {
      if ((held_() & chord) == (key->modifiers() & chord)) return false;
      // Taking the override keeps the key from the window system's match;
      // its key press comes next and is matched below.
      lateScanCode_ = key->nativeScanCode();
      lateTime_ = key->timestamp();
      event->accept();
      return true;
    }
    if (key->nativeScanCode() != lateScanCode_ || key->timestamp() != lateTime_) return false;
    lateScanCode_ = 0;
    QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                    key->nativeModifiers(), key->text(), key->isAutoRepeat(), ushort(key->count()));
    again.setTimestamp(key->timestamp());
    QCoreApplication::sendEvent(watched, &again);
    // The copy went its whole way (a command, or the widget and its
    // parents): the key itself goes no further.
    event->accept();
    return true;
  }

 private:
  std::function<Qt::KeyboardModifiers()> held_;
  quint32 lateScanCode_ = 0;
  ulong lateTime_ = 0;
};

QAction* actionOf(const kmo_keyact_t& keyact, const char* id) {
  return keyact.action_map.value(QString::fromLatin1(id), nullptr);
}

QAction* makeAction(const KMO_ShortcutItem& item, QWidget* window) {
  auto* action = new QAction(item.title, window);
  action->setShortcutContext(Qt::ApplicationShortcut);
  action->setEnabled(!item.disabled);
  action->setCheckable(item.checkable);
  if (item.checkable) action->setChecked(item.checked);
  action->setToolTip(item.description);
  return action;
}

// The submenu of `place`, made on first use under its top menu; null when
// that top menu does not exist.
QMenu* submenuFor(kmo_keyact_t& keyact, QWidget* window, int place, bool separatorBefore) {
  if (QMenu* menu = keyact.submenus.value(place, nullptr)) return menu;
  const int top = (place - 100) / 100;
  const int title = place % 100;
  if (top < 0 || top >= keyact.top_menus.size() || title >= KMO_Shortcuts::secondMenuTitles.size()) return nullptr;
  QMenu* parent = keyact.top_menus.at(top);
  if (separatorBefore) parent->addSeparator();
  auto* menu = new QMenu(KMO_Shortcuts::secondMenuTitles.at(title), window);
  keyact.submenu_actions.insert(place, parent->addMenu(menu));
  keyact.submenus.insert(place, menu);
  return menu;
}

void placeInSubmenu(kmo_keyact_t& keyact, QMainWindow* window, const KMO_ShortcutItem& item, QAction* action,
                    const QList<QAction*>& recentFileActions, const QList<QAction*>& recentFolderActions) {
  QMenu* menu = submenuFor(keyact, window, item.menuPlace, item.separatorBefore);
  if (!menu) return;
  if (item.flags & 8) {
    if (action) window->addAction(action);
    return;
  }
  if (item.separatorBefore) menu->addSeparator();
  if (action) {
    menu->addAction(action);
    window->addAction(action);
  } else if (item.menuPlace == 100) {
    menu->addActions(recentFileActions);
  } else if (item.menuPlace == 101) {
    menu->addActions(recentFolderActions);
  }
}

}  // namespace

void createActions(kmo_keyact_t& keyact, QWidget* window, quint32 featureBits) {
  qApp->installEventFilter(new ProgressEscape(window));
  qApp->installEventFilter(new LateFunctionKey(&QGuiApplication::queryKeyboardModifiers, window));
  for (const QString& id : keyact.shortcuts.ids) {
    const KMO_ShortcutItem& item = keyact.shortcuts.items[id];
    keyact.action_map.insert(id, (item.flags & NoQAction) ? nullptr : makeAction(item, window));
  }
  resetShortcuts(keyact, featureBits);
  for (const char* id : initiallyDisabled)
    if (QAction* action = actionOf(keyact, id)) action->setEnabled(false);
  keyact.channel_group = new QActionGroup(window);
  for (const char* id : channelActions)
    if (QAction* action = actionOf(keyact, id)) keyact.channel_group->addAction(action);
  keyact.channel_group->setExclusive(true);
  if (QAction* rgb = actionOf(keyact, "Show_RGBFullcolor")) rgb->setChecked(true);
}

void applyDocumentActions(kmo_keyact_t& keyact, const QDir& resources) {
  const bool manual = QFileInfo(resources.filePath(QStringLiteral("Kelmora2-Manual.pdf"))).isReadable();
  if (QAction* hidden = actionOf(keyact, manual ? "OnlineManual" : "PDFManual")) hidden->setVisible(false);
  const QString tips = resources.absoluteFilePath(QStringLiteral("Kelmora-UsageTips.pdf"));
  if (!QFileInfo(tips).isReadable()) {
    qDebug() << "Tips file not readable" << tips;
    if (QAction* showTips = actionOf(keyact, "ShowTips")) {
      showTips->setVisible(false);
      showTips->setEnabled(false);
    }
  }
  if (QAction* scripts = actionOf(keyact, "SettingsScripts")) {
    const QFileInfo folder(resources.filePath(QStringLiteral("Scripts/")));
    if (folder.isDir() && folder.isReadable())
      scripts->setData(resources.absoluteFilePath(QStringLiteral("Scripts/AlternateXMPWrite.sh")));
    else
      scripts->setVisible(false);
  }
}

QList<QAction*> createRecentActions(QWidget* window) {
  QList<QAction*> actions;
  for (int i = 0; i < 10; ++i) {
    auto* action = new QAction(window);
    action->setVisible(false);
    actions.append(action);
  }
  return actions;
}

void createMenus(kmo_keyact_t& keyact, QMainWindow* window, const QList<QAction*>& recentFileActions,
                 const QList<QAction*>& recentFolderActions) {
  QMenuBar* bar = window->menuBar();
  bar->setCursor(Qt::ArrowCursor);
  for (const QString& title : KMO_Shortcuts::topMenuTitles) {
    auto* menu = new QMenu(title, window);
    bar->addMenu(menu);
    keyact.top_menus.append(menu);
  }
  for (const QString& id : keyact.shortcuts.ids) {
    const KMO_ShortcutItem& item = keyact.shortcuts.items[id];
    QAction* action = keyact.action_map.value(id, nullptr);
    if (action && (item.flags & DisabledWhenMenusBuilt)) action->setEnabled(false);
    const int place = item.menuPlace;
    if (place < 0) {
      if (action) window->addAction(action);
    } else if (place < keyact.top_menus.size()) {
      if (!action) continue;
      QMenu* menu = keyact.top_menus.at(place);
      if (item.separatorBefore) menu->addSeparator();
      menu->addAction(action);
      window->addAction(action);
    } else if (place >= 100) {
      placeInSubmenu(keyact, window, item, action, recentFileActions, recentFolderActions);
    }
  }
}

QSet<int> usedMenuPlaces(const KMO_Shortcuts& shortcuts, quint32 features) {
  QSet<int> used;
  for (const QString& id : shortcuts.ids) {
    const KMO_ShortcutItem& item = shortcuts.items[id];
    if (menu_rules::featureMaskSatisfied(item.groupMask, features)) used.insert(item.menuPlace);
  }
  return used;
}

void hideUnusedMenuItems(kmo_keyact_t& keyact, quint32 features) {
  const QSet<int> used = usedMenuPlaces(keyact.shortcuts, features);
  for (const QString& id : keyact.shortcuts.ids) {
    const KMO_ShortcutItem& item = keyact.shortcuts.items[id];
    QAction* action = keyact.action_map.value(id, nullptr);
    if (item.groupMask != 0 && action)
      action->setVisible(menu_rules::featureMaskSatisfied(item.groupMask, features));
  }
  for (auto it = keyact.submenu_actions.cbegin(); it != keyact.submenu_actions.cend(); ++it)
    it.value()->setVisible(used.contains(it.key()));
}

void resetShortcuts(kmo_keyact_t& keyact, quint32 features) {
  keyact.key_actions.clear();
  for (const QString& id : keyact.shortcuts.ids) {
    const KMO_ShortcutItem& item = keyact.shortcuts.items[id];
    QAction* action = keyact.action_map.value(id, nullptr);
    if (menu_rules::featureMaskSatisfied(item.groupMask, features))
      item.setActionShortcuts(action, keyact.key_actions);
    else if (action)
      action->setShortcuts(QList<QKeySequence>());  // the alternate keys too
  }
}

}  // namespace main_actions
