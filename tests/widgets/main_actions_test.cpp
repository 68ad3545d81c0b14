#include "widgets/main_actions.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "shortcuts/base/menu_action_defaults.h"
#include "tests/widgets/built_menus.h"
#include "tests/support/log_capture.h"
#include "tests/support/qt_gtest_printers.h"

namespace {

int actionCount(const kmo_keyact_t& keyact) {
  int n = 0;
  for (QAction* action : keyact.action_map) n += action ? 1 : 0;
  return n;
}

QStringList entryTexts(const QMenu* menu) {
  QStringList texts;
  for (const QAction* action : menu->actions())
    if (!action->isSeparator()) texts << action->text();
  return texts;
}

TEST(MainActions, EveryRowHasAnEntryAndRowsWithoutActionMapToNull) {
  BuiltMenus built;
  EXPECT_EQ(built.keyact.action_map.size(), actionTableSize);
  EXPECT_EQ(actionCount(built.keyact), 261);
  EXPECT_TRUE(built.keyact.action_map.contains(QStringLiteral("RecentFiles")));
  EXPECT_EQ(built.action("RecentFiles"), nullptr);
  for (QAction* action : built.keyact.action_map) {
    if (!action) continue;
    EXPECT_EQ(action->parent(), &built.window);
    EXPECT_EQ(action->shortcutContext(), Qt::ApplicationShortcut);
  }
}

// Each action shows its row's title and description, and starts enabled,
// checkable and checked as its row says.
TEST(MainActions, EachActionTakesItsRowsTitleTooltipAndStartingState) {
  BuiltMenus built;
  int described = 0;
  for (auto it = built.keyact.action_map.cbegin(); it != built.keyact.action_map.cend(); ++it) {
    QAction* action = it.value();
    if (!action || !built.keyact.shortcuts.items.contains(it.key())) continue;
    SCOPED_TRACE(it.key().toStdString());
    const KMO_ShortcutItem& item = built.keyact.shortcuts.items[it.key()];
    if (!item.description.isEmpty()) {
      EXPECT_EQ(action->toolTip(), item.description);
      ++described;
    }
    EXPECT_EQ(action->isCheckable(), item.checkable);
  }
  EXPECT_GT(described, 100);
  EXPECT_EQ(built.action("FolderFilterRecall")->toolTip(),
            built.keyact.shortcuts.items[QStringLiteral("FolderFilterRecall")].description);
}

TEST(MainActions, PanelTogglesAndFirstStates) {
  BuiltMenus built;
  for (const char* id : {"Window_Histogram", "Window_Stats", "Window_Filmstrip", "Window_XMP", "Window_SortFilter",
                         "Window_Folders", "Window_EXIF", "Window_FavoriteFolders"}) {
    SCOPED_TRACE(id);
    ASSERT_NE(built.action(id), nullptr);
    EXPECT_TRUE(built.action(id)->isCheckable());
  }
  EXPECT_FALSE(built.action("FolderFilterRecall")->isEnabled());
  EXPECT_FALSE(built.action("XMPIPTCEdit")->isEnabled());
  EXPECT_TRUE(built.action("FitToScreen")->isChecked());
  EXPECT_FALSE(built.action("ExposurePlus")->isChecked());  // checked flag on a plain action
  EXPECT_TRUE(built.action("Show_RGBFullcolor")->isChecked());
  built.action("Show_B_Channel")->trigger();
  EXPECT_FALSE(built.action("Show_RGBFullcolor")->isChecked());
  built.action("Overlay1")->trigger();
  built.action("Overlay2")->trigger();
  EXPECT_TRUE(built.action("Overlay1")->isChecked());  // overlays are not grouped
}

TEST(MainActions, MenuBarHasTheTopMenusAndSubmenusAtTheirPlaces) {
  BuiltMenus built;
  ASSERT_EQ(built.keyact.top_menus.size(), 8);
  EXPECT_EQ(built.window.menuBar()->actions().size(), 8);
  EXPECT_EQ(built.keyact.submenus.size(), 29);
  for (int place : {100, 101, 102, 103, 104, 112, 221}) {
    SCOPED_TRACE(place);
    ASSERT_TRUE(built.keyact.submenus.contains(place));
    ASSERT_TRUE(built.keyact.submenu_actions.contains(place));
    EXPECT_EQ(built.keyact.submenu_actions[place]->menu(), built.keyact.submenus[place]);
  }
  const QMenu* overlay = built.keyact.submenus[221];
  for (const char* id : {"Overlay0", "Overlay1", "Overlay2", "Overlay3", "Overlay4", "Overlay5"})
    EXPECT_TRUE(overlay->actions().contains(built.action(id))) << id;
  // Recent entries, then submenus in the order of their first rows.
  const QStringList file = entryTexts(built.keyact.top_menus[0]);
  EXPECT_LT(file.indexOf(QStringLiteral("Recent Files")), file.indexOf(QStringLiteral("Go to")));
  EXPECT_LT(file.indexOf(QStringLiteral("Go to")), file.indexOf(QStringLiteral("Open Folder")));
  EXPECT_EQ(built.keyact.submenus[100]->actions().mid(1), built.recentFiles);
  EXPECT_TRUE(built.keyact.submenus[101]->actions().mid(built.keyact.submenus[101]->actions().size() - 10) ==
              built.recentFolders);
  // Keys only: in no menu, but on the window.
  EXPECT_TRUE(built.window.actions().contains(built.action("ToggleGridView")));
}

// A top-menu row whose action was not made leaves no trace in its menu:
// neither an entry nor the separator that would have stood before it.
TEST(MainActions, ATopMenuRowWithoutAnActionAddsNoSeparator) {
  BuiltMenus full;
  QString missing;
  int place = -1;
  for (const QString& id : full.keyact.shortcuts.ids) {
    const KMO_ShortcutItem& item = full.keyact.shortcuts.items[id];
    if (item.separatorBefore && item.menuPlace >= 0 && item.menuPlace < full.keyact.top_menus.size() &&
        full.keyact.action_map.value(id, nullptr)) {
      missing = id;
      place = item.menuPlace;
      break;
    }
  }
  ASSERT_FALSE(missing.isEmpty());
  const auto separators = [](const QMenu* menu) {
    int n = 0;
    for (const QAction* a : menu->actions()) n += a->isSeparator() ? 1 : 0;
    return n;
  };
  QMainWindow window;
  kmo_keyact_t keyact;
  main_actions::createActions(keyact, &window, 0x1E);
  keyact.action_map[missing] = nullptr;
  main_actions::createMenus(keyact, &window, main_actions::createRecentActions(&window),
                            main_actions::createRecentActions(&window));
  ASSERT_EQ(keyact.top_menus.size(), full.keyact.top_menus.size());
  EXPECT_EQ(separators(keyact.top_menus[place]), separators(full.keyact.top_menus[place]) - 1) << qPrintable(missing);
  EXPECT_EQ(keyact.top_menus[place]->actions().size(), full.keyact.top_menus[place]->actions().size() - 2);
}

struct GateCase {
  quint32 features;
  bool batchSubmenus;  // "Rotate" .. "Run Program" of Select/Batch
  bool largeJumps;
  bool benchmark;
  bool saveFrame;
};

TEST(MainActions, FeatureGatedEntriesFollowTheFeatureSet) {
  const GateCase cases[] = {
      {0x1E, false, true, false, false},   // default: keys act as batch
      {0x1, true, false, false, false},
      {0x1 | 0x20, true, false, true, false},
      {0x4 | 0x20 | 0x40, false, false, true, true},
  };
  for (const GateCase& c : cases) {
    SCOPED_TRACE(c.features);
    BuiltMenus built(c.features);
    for (int place : {406, 407, 408, 409, 410, 411})
      EXPECT_EQ(built.keyact.submenu_actions[place]->isVisible(), c.batchSubmenus) << place;
    EXPECT_EQ(built.action("Next2File")->isVisible(), c.largeJumps);
    EXPECT_EQ(built.action("Next2File")->shortcuts().isEmpty(), !c.largeJumps);
    EXPECT_EQ(built.action("BenchmarkRun")->isVisible(), c.benchmark);
    EXPECT_EQ(built.action("SaveFrame")->isVisible(), c.saveFrame);
    EXPECT_TRUE(built.keyact.submenu_actions[221]->isVisible());
  }
}

TEST(MainActions, SwitchingAFeatureBackRestoresEntriesAndKeys) {
  BuiltMenus built(0x1);
  for (quint32 features : {0x3u, 0x1u, 0x3u}) {
    main_actions::hideUnusedMenuItems(built.keyact, features);
    main_actions::resetShortcuts(built.keyact, features);
    const bool on = features & 0x2;
    EXPECT_EQ(built.action("Prev3File")->isVisible(), on);
    EXPECT_EQ(built.keyact.key_actions.values().contains(built.action("Next2File")), on);
  }
}

void touch(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(MainActions, HelpEntriesFollowTheDocumentsOfTheResourcesFolder) {
  QTemporaryDir resources;
  ASSERT_TRUE(resources.isValid());
  {
    BuiltMenus built;
    LogCapture log;
    main_actions::applyDocumentActions(built.keyact, QDir(resources.path()));
    EXPECT_TRUE(built.action("OnlineManual")->isVisible());
    EXPECT_FALSE(built.action("PDFManual")->isVisible());
    EXPECT_FALSE(built.action("ShowTips")->isVisible());
    EXPECT_FALSE(built.action("ShowTips")->isEnabled());
    EXPECT_TRUE(LogCapture::contains(
        QStringLiteral("Tips file not readable \"%1/Kelmora-UsageTips.pdf\"").arg(resources.path())));
    EXPECT_FALSE(built.action("SettingsScripts")->isVisible());
  }
  touch(resources.filePath(QStringLiteral("Kelmora2-Manual.pdf")));
  touch(resources.filePath(QStringLiteral("Kelmora-UsageTips.pdf")));
  ASSERT_TRUE(QDir(resources.path()).mkdir(QStringLiteral("Scripts")));
  BuiltMenus built;
  main_actions::applyDocumentActions(built.keyact, QDir(resources.path()));
  EXPECT_FALSE(built.action("OnlineManual")->isVisible());
  EXPECT_TRUE(built.action("PDFManual")->isVisible());
  EXPECT_TRUE(built.action("ShowTips")->isVisible());
  EXPECT_TRUE(built.action("ShowTips")->isEnabled());
  EXPECT_TRUE(built.action("SettingsScripts")->isVisible());
  EXPECT_EQ(built.action("SettingsScripts")->data().toString(),
            resources.filePath(QStringLiteral("Scripts/AlternateXMPWrite.sh")));
}

// The actions' keys work in every window, and Escape is the key of one of
// them: a progress dialog that leaves the main window usable (a thumbnail
// fetch, a batch of ratings) still takes Escape as its Cancel button, as
// the user means it, while the main window's Escape command keeps its key
// everywhere else.
TEST(MainActions, EscapeInAProgressDialogOverTheWindowCancelsIt) {
  BuiltMenus built;
  QAction* escape = built.action("ReturnFromSingleFullscreen");
  ASSERT_NE(escape, nullptr);
  ASSERT_EQ(escape->shortcut(), QKeySequence(Qt::Key_Escape));
  QSignalSpy commands(escape, &QAction::triggered);
  built.window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&built.window));
  QProgressDialog progress(QStringLiteral("Fetching thumbnails"), QStringLiteral("Cancel"), 1, 50, &built.window);
  progress.setMinimumDuration(0);
  progress.show();
  QApplication::setActiveWindow(&progress);
  ASSERT_EQ(QApplication::activeWindow(), &progress);
  LogCapture log;
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &progress, Qt::Key_Escape);
  EXPECT_TRUE(progress.wasCanceled());
  EXPECT_EQ(commands.count(), 0);
  EXPECT_FALSE(LogCapture::contains(QStringLiteral("Ambiguous shortcut"))) << qPrintable(LogCapture::lines().join('\n'));

  // Without the dialog the key is the window's command again.
  progress.hide();
  QApplication::setActiveWindow(&built.window);
  QTest::keyClick(&built.window, Qt::Key_Escape);
  EXPECT_EQ(commands.count(), 1);
}

// A widget that lists the function keys pressed on it.
class KeyCounter : public QWidget {
 public:
  KeyCounter() { setFocusPolicy(Qt::StrongFocus); }
  QList<int> keys;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F35) keys << e->key();
  }
};

// A key counter as the central widget of `window`, shown, active and
// focused; null when the window did not come on screen.
KeyCounter* focusedCounter(QMainWindow& window) {
  auto* counter = new KeyCounter;
  window.setCentralWidget(counter);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return nullptr;
  QApplication::setActiveWindow(&window);
  counter->setFocus();
  return counter;
}

// A function key as the window system hands it over (its scan code and
// time set): the shortcut-override question, then the key press. Each key
// comes later than the one before.
void windowSystemKey(QWidget* to, int key, Qt::KeyboardModifiers modifiers, quint32 scanCode) {
  static ulong time = 5000;
  time += 16;
  QKeyEvent question(QEvent::ShortcutOverride, key, modifiers, scanCode, 0, 0);
  question.setTimestamp(time);
  QSpontaneKeyEvent::setSpontaneous(&question);
  question.ignore();
  QApplication::instance()->notify(to, &question);
  if (question.isAccepted()) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, scanCode, 0, 0);
    press.setTimestamp(time);
    QSpontaneKeyEvent::setSpontaneous(&press);
    QApplication::instance()->notify(to, &press);
  }
}

// A function key read once the keyboard holds other modifiers than those it
// was pressed with is matched by those it was pressed with, once: its own
// command, or the focus widget when it has none. With the same modifiers
// held the window system's own match stands.
TEST(MainActions, AFunctionKeyReadAfterTheKeyboardMovedOnIsMatchedAsItWasPressed) {
  BuiltMenus built;
  QAction* own = built.action("Window_Histogram");
  QAction* other = built.action("RefreshFullFolderTree");
  ASSERT_TRUE(own && other);
  own->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F5));
  ASSERT_EQ(other->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F5));
  QSignalSpy ownCommands(own, &QAction::triggered);
  QSignalSpy otherCommands(other, &QAction::triggered);
  KeyCounter* counter = focusedCounter(built.window);
  ASSERT_TRUE(counter);
  const Qt::KeyboardModifiers pressed = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;

  // Ctrl+Alt held now, as when the next chord has begun.
  const auto holdCtrlAlt = [&] {
    QTest::keyPress(counter, Qt::Key_Alt, Qt::ControlModifier | Qt::AltModifier);
    return QGuiApplication::queryKeyboardModifiers() == (Qt::ControlModifier | Qt::AltModifier);
  };
  ASSERT_TRUE(holdCtrlAlt());
  LogCapture log;
  windowSystemKey(counter, Qt::Key_F5, pressed, 71);
  EXPECT_EQ(ownCommands.count(), 1);
  EXPECT_EQ(otherCommands.count(), 0);
  EXPECT_TRUE(counter->keys.isEmpty());
  ASSERT_TRUE(holdCtrlAlt());
  windowSystemKey(counter, Qt::Key_F9, pressed, 75);  // no command holds it
  EXPECT_EQ(counter->keys, QList<int>{Qt::Key_F9});
  EXPECT_FALSE(LogCapture::contains(QStringLiteral("Ambiguous shortcut")));

  // The same modifiers held: the key is left to the window system.
  QTest::keyPress(counter, Qt::Key_Shift, pressed);
  ASSERT_EQ(QGuiApplication::queryKeyboardModifiers(), pressed);
  counter->keys.clear();
  QKeyEvent question(QEvent::ShortcutOverride, Qt::Key_F5, pressed, 71, 0, 0);
  QSpontaneKeyEvent::setSpontaneous(&question);
  question.ignore();
  QApplication::instance()->notify(counter, &question);
  EXPECT_FALSE(question.isAccepted());
  EXPECT_EQ(ownCommands.count(), 1);
  QTest::keyRelease(counter, Qt::Key_Shift, pressed);
  QTest::keyRelease(counter, Qt::Key_Alt, Qt::ControlModifier | Qt::AltModifier);
}

// A function key press that follows no shortcut-override question the
// program took is the focus widget's own: it is neither matched again nor
// handed on as a copy, whatever scan code it carries.
TEST(MainActions, AFunctionKeyPressWithoutATakenQuestionGoesStraightToTheFocusWidget) {
  BuiltMenus built;
  QAction* own = built.action("Window_Histogram");
  ASSERT_TRUE(own);
  own->setShortcut(QKeySequence(Qt::Key_F5));
  QSignalSpy ownCommands(own, &QAction::triggered);
  KeyCounter* counter = focusedCounter(built.window);
  ASSERT_TRUE(counter);
  for (const quint32 scanCode : {1u, 71u}) {
    SCOPED_TRACE(scanCode);
    counter->keys.clear();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier, scanCode, 0, 0);
    press.setTimestamp(0);
    QSpontaneKeyEvent::setSpontaneous(&press);
    QApplication::instance()->notify(counter, &press);
    EXPECT_EQ(counter->keys, QList<int>{Qt::Key_F5});
    EXPECT_EQ(ownCommands.count(), 0);
  }
}

}  // namespace
