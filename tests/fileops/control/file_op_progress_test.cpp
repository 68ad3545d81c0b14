// The progress dialogs of the file commands in the main window: copying and
// moving, renaming, and the culling batches; the copy and move boxes; the
// culling host's title and description. Each opens over the window with
// its label and range, frameless and at once; the file commands' dialogs
// block the window and take the dialog sheet under "DialogsFont"; the steps,
// the hiding, the cancel button and the closing reach the dialog the
// command opened.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QProgressDialog>
#include <QPushButton>

#include <functional>

#include "culling/control/culling_controller.h"
#include "culling/control/window_culling.h"
#include "fileops/control/fileops_controller.h"
#include "fileops/control/window_copy_move.h"
#include "fileops/control/window_rename.h"
#include "mainwindow/kmo_mainwindow.h"
#include "panels/kmo_dblc_label.h"
#include "panels/kmo_gi_xmp_window.h"
#include "prefs/base/kmo_interface_style.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "window/kmo_window_state.h"
#include "xmp/xmp_data.h"

namespace app_file_op_progress_test {

namespace {

QList<QProgressDialog*> progressDialogs(QWidget& window) {
  return window.findChildren<QProgressDialog*>();
}

TEST(FileOpProgress, EachCommandsDialogOpensOverTheWindowAndFollowsItsSteps) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  window.root().startupState = 1;
  window.resize(1000, 700);
  window.show();
  QCoreApplication::processEvents();
  kmo_window_state_t state = window.stateForTest();
  state.style.dialogStyle = QStringLiteral("QWidget { color: #123456; }");
  KMO_WindowCopyMove* copyMove = window.fileOpsController()->copyMove().copyMoveParts();
  KMO_WindowRename* rename = window.fileOpsController()->rename().renameParts();
  ASSERT_TRUE(copyMove && rename && window.cullingController());
  const int wideW = 40 * QFontMetrics(window.font()).horizontalAdvance(QLatin1Char('W'));

  KMO_WindowCulling& culling = window.cullingController()->cullingParts();
  const struct {
    const char* name;
    std::function<void(const QString&, int)> open;
    std::function<void(int)> value;
    std::function<void(bool)> visible;  // empty: the command never hides it
    std::function<bool()> cancelled;
    std::function<void()> close;
    bool modal, styled, wide;
  } hosts[] = {
      {"copy and move", [&](const QString& l, int m) { copyMove->progressOpen(l, m); },
       [&](int v) { copyMove->progressValue(v); }, [&](bool v) { copyMove->progressVisible(v); },
       [&] { return copyMove->progressCancelled(); }, [&] { copyMove->progressClose(); }, true, true, false},
      {"rename", [&](const QString& l, int m) { rename->progressOpen(l, m); },
       [&](int v) { rename->progressValue(v); }, [&](bool v) { rename->progressVisible(v); },
       [&] { return rename->progressCancelled(); }, [&] { rename->progressClose(); }, true, true, true},
      {"culling", [&](const QString& l, int m) { culling.progressOpen(l, m); },
       [&](int v) { culling.progressValue(v); }, {}, [&] { return culling.progressCancelled(); },
       [&] { culling.progressClose(); }, false, false, true},
  };
  for (const auto& h : hosts) {
    for (const int dialogsFont : {0, 1}) {
      SCOPED_TRACE(testing::Message() << h.name << " DialogsFont " << dialogsFont);
      state.prefs.ints[pref_key::DialogsFont] = dialogsFont;
      ASSERT_TRUE(progressDialogs(window).isEmpty());
      h.open(QStringLiteral("Working on 7 files"), 7);
      const QList<QProgressDialog*> open = progressDialogs(window);
      ASSERT_EQ(open.size(), 1);
      QProgressDialog* dialog = open.first();
      EXPECT_EQ(dialog->parentWidget(), &window);
      EXPECT_TRUE(dialog->isVisible());
      EXPECT_EQ(dialog->labelText(), QStringLiteral("Working on 7 files"));
      EXPECT_EQ(dialog->minimum(), 0);
      EXPECT_EQ(dialog->maximum(), 7);
      EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);
      EXPECT_EQ(dialog->windowModality(), h.modal ? Qt::WindowModal : Qt::NonModal);
      if (h.modal) EXPECT_EQ(dialog->minimumDuration(), 0);
      EXPECT_EQ(dialog->styleSheet(), h.styled && dialogsFont > 0 ? state.style.dialogStyle : QString());
      if (h.wide) EXPECT_EQ(dialog->minimumWidth(), wideW);
      h.value(3);
      EXPECT_EQ(dialog->value(), 3);
      if (h.visible) {
        h.visible(false);
        EXPECT_FALSE(dialog->isVisible());
        h.visible(true);
        EXPECT_TRUE(dialog->isVisible());
      }
      EXPECT_FALSE(h.cancelled());
      dialog->cancel();
      EXPECT_TRUE(h.cancelled());
      h.close();
      EXPECT_TRUE(progressDialogs(window).isEmpty());
    }
  }
  // With no dialog open the steps go nowhere and nothing is cancelled.
  copyMove->progressValue(2);
  copyMove->progressVisible(true);
  rename->progressValue(2);
  rename->progressVisible(true);
  culling.progressValue(2);
  EXPECT_FALSE(copyMove->progressCancelled());
  EXPECT_FALSE(rename->progressCancelled());
  EXPECT_FALSE(culling.progressCancelled());
  EXPECT_TRUE(progressDialogs(window).isEmpty());
  // A second opening replaces the first dialog.
  copyMove->progressOpen(QStringLiteral("first"), 2);
  copyMove->progressOpen(QStringLiteral("second"), 4);
  rename->progressOpen(QStringLiteral("first"), 2);
  rename->progressOpen(QStringLiteral("second"), 4);
  culling.progressOpen(QStringLiteral("first"), 2);
  culling.progressOpen(QStringLiteral("second"), 4);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const QList<QProgressDialog*> open = progressDialogs(window);
  ASSERT_EQ(open.size(), 3);
  for (QProgressDialog* dialog : open) EXPECT_EQ(dialog->labelText(), QStringLiteral("second"));
  copyMove->progressClose();
  rename->progressClose();
  culling.progressClose();
}

// Each box of copying and moving offers its own buttons over the window,
// the locked files' box with "Continue anyway" and Cancel as its default;
// only the accepting button answers yes.
TEST(FileOpProgress, EachCopyAndMoveBoxOffersItsButtonsAndOnlyTheAcceptingOneSaysYes) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  window.root().startupState = 1;
  window.show();
  KMO_WindowCopyMove* copyMove = window.fileOpsController()->copyMove().copyMoveParts();
  ASSERT_NE(copyMove, nullptr);
  const struct {
    kmo_cm_box kind;
    QStringList buttons;  // sorted, without their shortcut marks
    QString defaultButton;  // the one set by the command, if any
    QString accepting;
  } cases[] = {
      {kmo_cm_box::Declined, {"OK"}, "", "OK"},
      {kmo_cm_box::Confirm, {"Cancel", "OK"}, "", "OK"},
      {kmo_cm_box::Locked, {"Cancel", "Continue anyway"}, "Cancel", "Continue anyway"},
      {kmo_cm_box::SameFolder, {"OK"}, "", "OK"},
      {kmo_cm_box::CopyError, {"Cancel", "Ignore"}, "", "Ignore"},
  };
  for (const auto& c : cases) {
    for (const QString& press : c.buttons) {
      SCOPED_TRACE(testing::Message() << int(c.kind) << " " << press.toStdString());
      QStringList shown;
      QString byDefault, title;
      QWidget* parent = nullptr;
      QTimer::singleShot(0, &window, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        parent = box->parentWidget();
        QAbstractButton* chosen = nullptr;
        for (QAbstractButton* b : box->buttons()) {
          const QString text = b->text().remove(QLatin1Char('&'));
          shown << text;
          if (text == press) chosen = b;
        }
        if (box->defaultButton()) byDefault = box->defaultButton()->text().remove(QLatin1Char('&'));
        if (chosen)
          chosen->click();
        else
          box->reject();
      });
      const bool yes = copyMove->ask(c.kind, QStringLiteral("The title"), QStringLiteral("The text"));
      shown.sort();
      EXPECT_EQ(shown, c.buttons);
      EXPECT_EQ(title, QStringLiteral("The title"));
      EXPECT_EQ(parent, &window);
      if (!c.defaultButton.isEmpty()) EXPECT_EQ(byDefault, c.defaultButton);
      EXPECT_EQ(yes, press == c.accepting);
    }
  }
}

// The title and the description reach the XMP panel by the mask: each
// only when its bit is set, the other left as it was.
TEST(FileOpProgress, TheCullingHostShowsTheTitleAndTheDescriptionItsMaskNames) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  KMO_GI_XMPWindow* panel = window.gui().xmpWindow;
  ASSERT_NE(panel, nullptr);
  KMO_WindowCulling& culling = window.cullingController()->cullingParts();
  const struct {
    unsigned mask;
    const char* title;
    const char* description;
  } cases[] = {
      {XMPF_TITLE, "new title", "old description"},
      {XMPF_DESCRIPTION, "old title", "new description"},
      {XMPF_TITLE | XMPF_DESCRIPTION, "new title", "new description"},
      {XMPF_RATING, "old title", "old description"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    panel->titleText = QStringLiteral("old title");
    panel->descriptionText = QStringLiteral("old description");
    panel->updateLabels();
    culling.showTitleDescription(QStringLiteral("new title"), QStringLiteral("new description"), c.mask);
    EXPECT_EQ(panel->titleText, QLatin1String(c.title));
    EXPECT_EQ(panel->descriptionText, QLatin1String(c.description));
    EXPECT_TRUE(panel->titleLine->text().contains(QLatin1String(c.title)));
    EXPECT_TRUE(panel->descriptionLine->text().contains(QLatin1String(c.description)));
  }
}

}  // namespace

}  // namespace app_file_op_progress_test
