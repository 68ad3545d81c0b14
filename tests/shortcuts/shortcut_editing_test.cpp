#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QCheckBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

#include "widgets/main_actions.h"
#include "shortcuts/kmo_shortcuts_editor.h"
#include "shortcuts/shortcut_editing.h"

namespace {

// The window's side of the editing road on stubs: real actions made from
// the registry, a settings file of its own, and a record of what the views
// and the menu texts were given.
struct EditingFixture : KMO_ShortcutEditingWindow, KMO_ShortcutEditingDialogs {
  QTemporaryDir dir;
  QWidget window;
  kmo_keyact_t keyact;
  QSettings store{dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat};
  QSettings lastUsed{dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat};
  shortcut_editing_ports_t ports;
  quint32 features;
  // Edits the editor applies on each run, and what each run returns.
  QList<std::function<int(KMO_ShortcutsEditor&)>> runs;
  QList<QRect> seenGeometry;
  QStringList questions;
  // The answers to the duplicate questions in turn, then `editAgain`.
  QList<bool> answers;
  bool editAgain = false;
  QList<bool> rightClickMenus;
  QStringList nextFileKeys;  // the NextFile keys the views were last given
  int textPatches = 0;

  explicit EditingFixture(quint32 features = 0) : features(features) {
    lastUsed.beginGroup(QStringLiteral("LastUsed"));
    main_actions::createActions(keyact, &window, features);
    ports.keyact = &keyact;
    ports.features = features;
    ports.parent = &window;
    ports.lastUsed = &lastUsed;
    ports.store = &store;
    ports.window = this;
    ports.dialogs = this;
  }

  QList<QRect> screens() const override { return QList<QRect>{QRect(0, 0, 1920, 1080)}; }
  void resetShortcuts() override { main_actions::resetShortcuts(keyact, features); }
  void specialKeys(QMap<QString, QAction*>& actions, bool rightClickMenu) override {
    rightClickMenus.append(rightClickMenu);
    nextFileKeys.clear();
    for (const QKeySequence& key : actions.value(QStringLiteral("NextFile"))->shortcuts())
      nextFileKeys.append(key.toString(QKeySequence::PortableText));
  }
  void patchTexts() override { ++textPatches; }
  int runEditor(KMO_ShortcutsEditor& editor) override {
    seenGeometry.append(editor.savedGeometry);
    return runs.isEmpty() ? 0 : runs.takeFirst()(editor);
  }
  bool askEditAgain(QWidget*, const QString& text) override {
    questions.append(text);
    return answers.isEmpty() ? editAgain : answers.takeFirst();
  }

  QStringList stored(const char* id) {
    return store.value(QStringLiteral("Shortcuts/%1").arg(id)).toStringList();
  }
};

std::function<int(KMO_ShortcutsEditor&)> edit(std::function<void(KMO_Shortcuts&)> change, int result = 1) {
  return [change, result](KMO_ShortcutsEditor& editor) {
    change(editor.shortcuts);
    return result;
  };
}

const KMO_UserEvent ctrlF2(QStringLiteral("Key:Ctrl+F2"));

}  // namespace

TEST(ShortcutEditing, CancelledEditorChangesAndStoresNothing) {
  EditingFixture f;
  f.runs.append(edit([](KMO_Shortcuts& s) { s.items["NextFile"].events = {ctrlF2}; }, 0));
  runShortcutEditing(f.ports);
  EXPECT_EQ(f.keyact.shortcuts.items["NextFile"].events.size(), 5);
  EXPECT_EQ(f.keyact.action_map.value("NextFile")->shortcuts().size(), 5);
  EXPECT_TRUE(f.store.allKeys().isEmpty());
  EXPECT_TRUE(f.rightClickMenus.isEmpty());
  EXPECT_EQ(f.textPatches, 0);
}

TEST(ShortcutEditing, DuplicateKeptWithNoIsAppliedStoredAndReachesTheViews) {
  EditingFixture f;
  // First OK leaves Ctrl+F2 on two actions; Yes reopens the same editor, whose
  // edits are still there; the second OK adds a key and the user keeps the
  // duplicate with No.
  f.runs.append(edit([](KMO_Shortcuts& s) {
    s.items["OpenFile"].events.append(ctrlF2);
    s.items["NextFile"].events = {ctrlF2};
  }));
  QRect editorGeometry;
  f.runs.append([&editorGeometry](KMO_ShortcutsEditor& editor) {
    EXPECT_EQ(editor.shortcuts.items["NextFile"].events, QList<KMO_UserEvent>{ctrlF2});
    editor.shortcuts.items["NextFile"].events.append(KMO_UserEvent(QStringLiteral("Key:Ctrl+F3")));
    editor.fixShiftBox->setChecked(false);
    editor.setGeometry(QRect(40, 50, 1500, 1000));
    editorGeometry = editor.geometry();
    return 1;
  });
  // Once the edits are applied the editor is not opened again.
  f.runs.append(edit([](KMO_Shortcuts& s) { s.items["NextFile"].events.clear(); }));
  f.answers = {true};
  runShortcutEditing(f.ports);
  EXPECT_EQ(f.runs.size(), 1);
  EXPECT_EQ(f.seenGeometry.size(), 2);
  ASSERT_EQ(f.questions.size(), 2);
  EXPECT_TRUE(f.questions.at(0).contains(QStringLiteral("<b>Ctrl+F2</b> assigned to: Open file, Open next file")));
  // Both actions carry the key; the key map names the later one.
  QAction* next = f.keyact.action_map.value("NextFile");
  EXPECT_EQ(next->shortcuts(), (QList<QKeySequence>{QKeySequence(Qt::CTRL + Qt::Key_F2), QKeySequence(Qt::CTRL + Qt::Key_F3)}));
  EXPECT_TRUE(f.keyact.action_map.value("OpenFile")->shortcuts().contains(QKeySequence(Qt::CTRL + Qt::Key_F2)));
  EXPECT_EQ(f.keyact.key_actions.value(QStringLiteral("Ctrl+F2")), next);
  EXPECT_FALSE(f.keyact.key_actions.contains(QStringLiteral("Right")));
  // The views get the new keys, the old ones are gone.
  EXPECT_EQ(f.nextFileKeys, (QStringList{"Ctrl+F2", "Ctrl+F3"}));
  EXPECT_EQ(f.rightClickMenus, QList<bool>{true});
  EXPECT_EQ(f.textPatches, 1);
  // Stored: the registry in "Shortcuts", the editor's geometry and option in "LastUsed".
  f.store.sync();
  EXPECT_EQ(f.stored("NextFile"), (QStringList{"Key:Ctrl+F2", "Key:Ctrl+F3"}));
  EXPECT_EQ(f.stored("OpenFile"), (QStringList{"Key:Ctrl+O", "Key:Ctrl+F2"}));
  EXPECT_EQ(f.store.value(QStringLiteral("LastUsed/ShortcutsEditorGeometry")).toRect(), editorGeometry);
  EXPECT_EQ(editorGeometry.topLeft(), QPoint(40, 50));
  EXPECT_FALSE(f.store.value(QStringLiteral("LastUsed/ShortcutsEditorFixShift")).toBool());
  EXPECT_FALSE(f.store.contains(QStringLiteral("Shortcuts/RecentFiles")));
}

TEST(ShortcutEditing, RightClickOpensTheFileMenuOnlyWhileBoundToIt) {
  EditingFixture f;
  const KMO_UserEvent rightClick(QStringLiteral("Mouse:RClick"));
  f.runs.append(edit([&](KMO_Shortcuts& s) {
    s.items["FileContextMenu"].events.clear();
    s.items["MousePanning"].events = {rightClick};
  }));
  runShortcutEditing(f.ports);
  f.runs.append(edit([&](KMO_Shortcuts& s) {
    s.items["MousePanning"].events.clear();
    s.items["FileContextMenu"].events = {rightClick};
  }));
  runShortcutEditing(f.ports);
  EXPECT_EQ(f.rightClickMenus, (QList<bool>{false, true}));
  EXPECT_EQ(f.keyact.shortcuts.mouseActionLookup(rightClick), QStringLiteral("FileContextMenu"));
}

TEST(ShortcutEditing, StoredGeometryAndOptionReachTheEditorWhenUsable) {
  struct geometry_case_t {
    QRect stored;
    QRect passed;
  };
  const geometry_case_t cases[] = {{QRect(100, 100, 300, 200), QRect(100, 100, 300, 200)},
                                   {QRect(100, 100, 150, 900), QRect()},
                                   {QRect(1800, 100, 400, 300), QRect()}};
  for (const geometry_case_t& c : cases) {
    EditingFixture f;
    f.lastUsed.setValue(QStringLiteral("ShortcutsEditorGeometry"), c.stored);
    f.lastUsed.setValue(QStringLiteral("ShortcutsEditorFixShift"), false);
    bool fixShift = true;
    f.runs.append([&fixShift](KMO_ShortcutsEditor& editor) {
      fixShift = editor.fixShiftBox->isChecked();
      return 0;
    });
    runShortcutEditing(f.ports);
    EXPECT_EQ(f.seenGeometry, QList<QRect>{c.passed});
    EXPECT_FALSE(fixShift);
  }
}

TEST(ShortcutEditing, FeatureGatedActionGetsItsKeysOnlyWhileTheFeatureIsOn) {
  EditingFixture f(0x2);
  f.runs.append(edit([](KMO_Shortcuts& s) { s.items["Next2File"].events = {ctrlF2}; }));
  runShortcutEditing(f.ports);
  EXPECT_EQ(f.keyact.action_map.value("Next2File")->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL + Qt::Key_F2)});
  main_actions::resetShortcuts(f.keyact, 0);
  EXPECT_TRUE(f.keyact.action_map.value("Next2File")->shortcuts().isEmpty());
  EXPECT_EQ(f.keyact.shortcuts.items["Next2File"].events, QList<KMO_UserEvent>{ctrlF2});
  main_actions::resetShortcuts(f.keyact, 0x2);
  EXPECT_EQ(f.keyact.action_map.value("Next2File")->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL + Qt::Key_F2)});
  f.store.sync();
  EXPECT_EQ(f.stored("Next2File"), QStringList{"Key:Ctrl+F2"});
}

namespace {

// The program's own question about keys still held twice: titled as such,
// with the text it was given, no default button, and true only for Yes.
TEST(ShortcutEditing, TheDefaultQuestionAnswersYesOnlyForItsYesButton) {
  KMO_ShortcutEditingScreenDialogs dialogs;
  QWidget parent;
  for (const QMessageBox::StandardButton answer : {QMessageBox::Yes, QMessageBox::No}) {
    SCOPED_TRACE(int(answer));
    QString title, text;
    bool noDefault = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      title = box->windowTitle();
      text = box->text();
      noDefault = box->defaultButton() == nullptr;
      box->button(answer)->click();
    });
    closer.start(10);
    EXPECT_EQ(dialogs.askEditAgain(&parent, QStringLiteral("<b>A</b> assigned to: X, Y")),
              answer == QMessageBox::Yes);
    EXPECT_EQ(title, QStringLiteral("Duplicate shortcut assignments"));
    EXPECT_EQ(text, QStringLiteral("<b>A</b> assigned to: X, Y"));
    EXPECT_TRUE(noDefault);
  }
}

}  // namespace
