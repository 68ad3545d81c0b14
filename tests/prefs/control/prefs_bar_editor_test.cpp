// "Edit bottom bar items" on the Interface page of the window's preferences
// dialog runs the window's bar editor, whose answer holds at once.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "context/kmo_context.h"
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/layout_controller.h"
#include "panels/kmo_bb_fixed_text_button.h"
#include "panels/kmo_bottom_bar.h"
#include "panels/kmo_sb_editor.h"
#include "prefs/control/prefs_controller.h"
#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_interface.h"
#include "processing/raw_processor.h"
#include "services/layout_ports.h"
#include "widgets/kmo_gui.h"
#include "window/status_texts.h"

namespace {

// Drives the bar editor through its real modal dialog, once from the button on the preferences
// page and once straight from the layout controller. Because opening the editor blocks the caller,
// each test first queues a zero timer; it fires inside the editor's own event loop, changes a
// control and presses OK. Control then returns to the test, which reads the answer back from the
// layout controller's stored items and, for the text behaviour, from the visibility of an image
// button.
TEST(MainWindowPrefs, EditBottomBarItemsOpensTheBarEditorAndItsAnswerHoldsAtOnce) {
  KMO_MainWindow window;
  ASSERT_NE(window.prefsController()->dialog(), nullptr);
  const int before = window.layoutController()->statusBarItem("sb_zoom");
  // Picks a value that differs from the present one, so an answer that was never stored cannot
  // pass: 2 becomes 0, while 0 or 1 becomes 2.
  const int wanted = before == 2 ? 0 : 2;
  QWidget* editorParent = nullptr;
  bool seen = false;
  QTimer::singleShot(0, &window, [&] {
    auto* editor = qobject_cast<KMO_SB_Editor*>(QApplication::activeModalWidget());
    seen = editor != nullptr;
    // With no editor up, seen stays false and the expectation after the click reports it, rather
    // than a null pointer being used here.
    if (!editor) return;
    editorParent = editor->parentWidget();
    editor->findChild<QRadioButton*>(QStringLiteral("sb_zoom_%1").arg(wanted))->click();
    editor->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  window.prefsController()->dialog()->page<KMO_PrefsPageInterface>()->bottomBarEditorButton->click();
  EXPECT_TRUE(seen);
  EXPECT_EQ(editorParent, &window);
  EXPECT_EQ(window.layoutController()->statusBarItem("sb_zoom"), wanted);
}

// The text behaviour chosen in the bar editor reaches the window's image
// buttons: while it is 0 the button of an image the file lacks leaves the
// bar, otherwise it stays.
TEST(MainWindowPrefs, TheImageButtonsFollowTheTextBehaviourChosenInTheBarEditor) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  KMO_RawProcessor* raw = window.root().rawProcessor;
  KMO_BB_FixedTextButton* external = window.gui().bottomBar.viewExternalJpeg;
  ASSERT_TRUE(raw && external && window.gui().bottomBar.bar);
  window.context().setCurrentFile(QStringLiteral("/p/a.cr2"));
  // The hiding value 0 stands between the two others, so the button has to leave the bar and also
  // come back.
  for (const int behaviour : {1, 0, 2}) {
    SCOPED_TRACE(behaviour);
    QTimer::singleShot(0, &window, [behaviour] {
      QWidget* editor = QApplication::activeModalWidget();
      auto* box =
          editor ? editor->findChild<QComboBox*>(QStringLiteral("s_statusBarTextBehaviour")) : nullptr;
      if (!box) return;
      box->setCurrentIndex(behaviour);
      editor->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    window.layoutController()->runStatusBarEdit();
    ASSERT_EQ(window.layoutController()->statusBarItem(QStringLiteral("s_statusBarTextBehaviour")),
              behaviour);
    // Clears the flags of all images, so the button's image counts as lacking and the behaviour
    // alone decides whether it shows.
    for (SubImage_data& image : raw->images) image.flags = 0;
    window.root().statusTexts.updateImageSelectionButtons();
    EXPECT_EQ(external->isHidden(), behaviour == 0);
  }
}

}  // namespace
