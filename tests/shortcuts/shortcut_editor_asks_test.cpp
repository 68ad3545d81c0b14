// The shortcut editor's questions as the running program asks them: the
// capture prompt and the message boxes, answered as a user would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "shortcuts/kmo_key_capture.h"
#include "shortcuts/shortcut_editor_asks.h"

namespace shortcut_editor_asks_test {

namespace {

// Runs `answer` on the first modal window that opens while `ask` runs.
template <class Ask>
auto whileAsked(const std::function<void(QWidget* modal)>& answer, Ask&& ask) {
  // A modal box or prompt runs its own event loop inside ask(), so code after the call could not
  // answer it. The timer fires within that nested loop and looks for the window there. Both timers
  // are locals, so they stop once ask() has returned.
  QTimer poll;
  bool answered = false;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || answered) return;
    // Set before the answer runs, because an answer that lets events through could bring the next
    // timeout in here again. A second modal window in the same call is therefore left unanswered.
    answered = true;
    answer(modal);
  });
  poll.start(10);
  // Nothing answered after a generous while closes whatever is open.
  QTimer giveUp;
  giveUp.setSingleShot(true);
  QObject::connect(&giveUp, &QTimer::timeout, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  // After 20 seconds the open window is closed, so ask() can return and the expectations fail
  // instead of the test hanging.
  giveUp.start(20000);
  return ask();
}

// What a message box showed, and the button it was closed with.
struct BoxSeen {
  QString title, text, informative;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  bool yesIsDefault = false;
};

std::function<void(QWidget*)> pressAndRecord(QMessageBox::StandardButton button, BoxSeen& seen) {
  // The button is copied, but seen is held by reference, so it must outlive the returned function.
  // The ASSERT leaves just this lambda; a window of another type stays open until giveUp closes
  // it.
  return [button, &seen](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.informative = box->informativeText();
    seen.icon = box->icon();
    // The first half matters for a box without a Yes button: button(Yes) is null there, and a null
    // default button would compare equal to it.
    seen.yesIsDefault = box->button(QMessageBox::Yes) && box->defaultButton() == box->button(QMessageBox::Yes);
    // The click comes last because it ends the box, whose contents must be read while it is still
    // open.
    box->button(button)->click();
  };
}

TEST(ShortcutEditorAsks, TheQuestionsShowTheirTextsAndReturnTheButtonPressed) {
  KMO_ShortcutEditorScreenAsks asks;
  QWidget parent;
  parent.show();
  for (const auto& [button, yes] : {std::pair<QMessageBox::StandardButton, bool>{QMessageBox::Yes, true},
                                    {QMessageBox::No, false}}) {
    SCOPED_TRACE(yes);
    BoxSeen seen;
    EXPECT_EQ(whileAsked(pressAndRecord(button, seen),
                         [&] {
                           return asks.confirm(&parent, QStringLiteral("Move the trigger?"),
                                               QStringLiteral("Open holds it."));
                         }),
              yes);
    EXPECT_EQ(seen.text, QStringLiteral("Move the trigger?"));
    EXPECT_EQ(seen.informative, QStringLiteral("Open holds it."));
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_TRUE(seen.yesIsDefault);
  }

  BoxSeen refused;
  whileAsked(pressAndRecord(QMessageBox::Ok, refused), [&] {
    asks.refuse(&parent, QStringLiteral("This trigger is fixed."));
    return 0;
  });
  EXPECT_EQ(refused.text, QStringLiteral("This trigger is fixed."));
  EXPECT_EQ(refused.icon, QMessageBox::Critical);

  BoxSeen informed;
  whileAsked(pressAndRecord(QMessageBox::Ok, informed), [&] {
    asks.inform(&parent, QStringLiteral("Keys"), QStringLiteral("Saved."));
    return 0;
  });
  EXPECT_EQ(informed.title, QStringLiteral("Keys"));
  EXPECT_EQ(informed.text, QStringLiteral("Saved."));
}

// The capture prompt: a key gives the trigger, a cancelled capture gives
// none, and a prompt whose parent goes away meanwhile gives none either.
TEST(ShortcutEditorAsks, TheCaptureReturnsTheKeyPressedOrNothing) {
  KMO_ShortcutEditorScreenAsks asks;
  const auto press = [](int code) {
    return [code](QWidget* modal) {
      // Set before the key is sent, so that the delay is already zero when the prompt handles the
      // key.
      if (auto* prompt = qobject_cast<KMO_KeyCapture*>(modal)) prompt->closeDelayMs = 0;
      QKeyEvent key(QEvent::KeyPress, code, Qt::NoModifier);
      // sendEvent delivers at once and takes no ownership, which is why the event can live on the
      // stack. It also goes straight to the modal window, whichever widget has the focus.
      QApplication::sendEvent(modal, &key);
    };
  };
  QWidget parent;
  parent.show();
  key_capture_request_t request;
  request.description = QStringLiteral("Open file");
  request.parent = &parent;

  KMO_UserEvent event;
  EXPECT_TRUE(whileAsked(press(Qt::Key_F7), [&] { return asks.capture(request, event); }));
  EXPECT_EQ(event.type, quint32(KMO_UserEvent::Key));
  EXPECT_EQ(event.sequence, QKeySequence(Qt::Key_F7));

  KMO_UserEvent untouched;
  // Qt::Key_unknown plays the cancelled capture here: the call returns false and the event keeps
  // its initial type, None.
  EXPECT_FALSE(whileAsked(press(Qt::Key_unknown), [&] { return asks.capture(request, untouched); }));
  EXPECT_EQ(untouched.type, quint32(KMO_UserEvent::None));

  // On the heap because the answer deletes it while capture() is still running with it as the
  // parent. request.parent dangles after that, so the request must get another parent before it is
  // used again.
  auto* doomed = new QWidget;
  doomed->show();
  request.parent = doomed;
  EXPECT_FALSE(whileAsked([doomed](QWidget*) { delete doomed; }, [&] { return asks.capture(request, untouched); }));
  EXPECT_EQ(untouched.type, quint32(KMO_UserEvent::None));
}

}  // namespace

}  // namespace shortcut_editor_asks_test
