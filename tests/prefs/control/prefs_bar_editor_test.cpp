// "Edit bottom bar items" on the Interface page of the window's preferences
// dialog runs the window's bar editor, whose answer holds at once.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "mainwindow/kmo_mainwindow.h"
#include "panels/kmo_sb_editor.h"
#include "prefs/control/prefs_controller.h"
#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_interface.h"
#include "services/layout_ports.h"

namespace {

TEST(MainWindowPrefs, EditBottomBarItemsOpensTheBarEditorAndItsAnswerHoldsAtOnce) {
  KMO_MainWindow window;
  ASSERT_NE(window.prefsController()->dialog(), nullptr);
  const int before = window.barLayoutPort().statusBarItem("sb_zoom");
  const int wanted = before == 2 ? 0 : 2;
  QWidget* editorParent = nullptr;
  bool seen = false;
  QTimer::singleShot(0, &window, [&] {
    auto* editor = qobject_cast<KMO_SB_Editor*>(QApplication::activeModalWidget());
    seen = editor != nullptr;
    if (!editor) return;
    editorParent = editor->parentWidget();
    editor->findChild<QRadioButton*>(QStringLiteral("sb_zoom_%1").arg(wanted))->click();
    editor->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  window.prefsController()->dialog()->page<KMO_PrefsPageInterface>()->bottomBarEditorButton->click();
  EXPECT_TRUE(seen);
  EXPECT_EQ(editorParent, &window);
  EXPECT_EQ(window.barLayoutPort().statusBarItem("sb_zoom"), wanted);
}

}  // namespace
