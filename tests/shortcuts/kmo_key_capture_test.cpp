/*
 * Drives the key capture prompt through its real modal loop and checks what it captures, how it
 * ends and whether input flows normally again. The fixture queues synthetic events, starts the
 * prompt and sends the events to a line edit in the parent window, not to the prompt, so the
 * prompt has to intercept input meant for other widgets. The loop's result is 1 for a capture and
 * 0 for a cancel, while -1 means the time limit struck. Most cases then type a probe key into a
 * field to show that the interception has ended.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>
#include <functional>
#include <tuple>
#include <vector>

#include "shortcuts/kmo_key_capture.h"

namespace {

// Input the prompt gets while it waits, sent once its modal loop runs.
using input_t = std::function<void(KMO_KeyCapture& prompt, QWidget& target)>;

// An ordinary widget input goes to, before and after a capture.
struct CaptureFixture {
  // Must be declared before the edit field, whose initialiser takes its address; as the parent it
  // also deletes the field.
  QWidget window;
  QLineEdit* edit = new QLineEdit(&window);

  // The window has to be visible, because hiding a window that is not shown sends no hide event
  // for the prompt to react to.
  CaptureFixture() { window.show(); }

  // Runs a prompt, sends `inputs` to the edit field during its loop; the result.
  int run(KMO_KeyCapture& prompt, const std::vector<input_t>& inputs) {
    // Without the closing delay the loop ends soon after a capture or cancel, well inside the time
    // limit below.
    prompt.closeDelayMs = 0;
    // A zero timer fires once an event loop runs, which here is the one inside exec(). All inputs
    // go out in one callback, so the loop cannot end between two of them. With the prompt as
    // context object, the timer dies with it.
    QTimer::singleShot(0, &prompt, [&prompt, this, inputs] {
      for (const input_t& input : inputs) input(prompt, *edit);
    });
    // A prompt that missed its way out ends with -1 instead of hanging.
    QTimer::singleShot(3000, &prompt, [&prompt] { prompt.done(-1); });
    return prompt.exec();
  }

  // Whether a typed key reaches the edit field: no filter holds it back.
  bool keyReachesWidget() {
    // Text left from an earlier probe would spoil the comparison below.
    edit->clear();
    // A line edit inserts the text an event carries, not its key code, so the "x" has to be given
    // here.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    // sendEvent delivers at once and passes through the application's event filters, so the answer
    // is known on the next line, and the field needs no focus.
    QApplication::sendEvent(edit, &press);
    return edit->text() == QLatin1String("x");
  }
};

input_t key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // Code and modifiers are copied into the closure, since the event is built later, when the
  // prompt's loop is already running.
  return [=](KMO_KeyCapture&, QWidget& target) {
    QKeyEvent press(QEvent::KeyPress, code, modifiers);
    QApplication::sendEvent(&target, &press);
  };
}

input_t click(Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  return [=](KMO_KeyCapture&, QWidget& target) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), button, button, modifiers);
    QApplication::sendEvent(&target, &press);
  };
}

// Shared by the captured step and the later comparison, so both conversions start from equal
// events.
QWheelEvent wheelStep(QPoint angle, Qt::KeyboardModifiers modifiers) {
  return QWheelEvent(QPointF(5, 5), QPointF(5, 5), QPoint(), angle, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
}

input_t wheel(QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  return [=](KMO_KeyCapture&, QWidget& target) {
    QWheelEvent step = wheelStep(angle, modifiers);
    QApplication::sendEvent(&target, &step);
  };
}

}  // namespace

TEST(KMO_KeyCapture, KeysAreCapturedOrCancelledAndInputIsFreeAfterwards) {
  struct key_case_t {
    const char* name;
    std::vector<input_t> inputs;
    int result;
    const char* sequence;  // portable text of the capture
  };
  const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
  // Two Shifts do not cancel yet and a following key is still captured; the third Shift in a row
  // cancels. A lone Ctrl does not finish the capture. Shift stays part of a letter's sequence,
  // "Shift+A", but is dropped for "!", where the symbol already implies it.
  const key_case_t cases[] = {
      {"Shift, Shift, A", {key(Qt::Key_Shift, shift), key(Qt::Key_Shift, shift), key(Qt::Key_A, shift)}, 1, "Shift+A"},
      {"three Shifts", {key(Qt::Key_Shift, shift), key(Qt::Key_Shift, shift), key(Qt::Key_Shift, shift)}, 0, ""},
      {"lone Ctrl, then Ctrl+C", {key(Qt::Key_Control, Qt::ControlModifier), key(Qt::Key_C, Qt::ControlModifier)}, 1,
       "Ctrl+C"},
      {"unknown key", {key(Qt::Key_unknown)}, 0, ""},
      {"extra Shift on a digit", {key(Qt::Key_Exclam, shift)}, 1, "!"},
  };
  for (const key_case_t& c : cases) {
    SCOPED_TRACE(c.name);
    CaptureFixture f;
    KMO_KeyCapture prompt(QStringLiteral("Open file"), QString(), 0, true, &f.window);
    EXPECT_EQ(f.run(prompt, c.inputs), c.result);
    // The flag has to agree with the loop's result, since the captured event is read only when a
    // capture took place.
    EXPECT_EQ(prompt.captured, c.result == 1);
    if (c.result == 1) EXPECT_EQ(prompt.capturedEvent.sequence.toString(), QString::fromLatin1(c.sequence));
    // The instructions in the label are replaced by the outcome when the capture ends.
    EXPECT_EQ(prompt.messageLabel->text(), c.result == 1 ? QStringLiteral("Capture done: %1").arg(c.sequence)
                                                         : QStringLiteral("Capture canceled"));
    // No key typed during the capture reached the field.
    EXPECT_TRUE(f.edit->text().isEmpty());
    EXPECT_TRUE(f.keyReachesWidget());
  }
}

TEST(KMO_KeyCapture, MouseButtonMatchesTheViewsConversion) {
  CaptureFixture f;
  // The 1 selects the kind of action that takes mouse buttons but neither keys nor wheel steps.
  // The old trigger, Alt+LClick, does not limit which button may replace it.
  KMO_KeyCapture prompt(QStringLiteral("Custom WB"), QStringLiteral("Alt+LClick"), 1, false, &f.window);
  ASSERT_EQ(f.run(prompt, {click(Qt::RightButton, Qt::AltModifier)}), 1);
  // The position differs from the captured click, (1,1) against (5,5), so equality shows that a
  // trigger does not depend on where the button was pressed.
  QMouseEvent later(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::RightButton, Qt::RightButton,
                    Qt::AltModifier);
  EXPECT_EQ(prompt.capturedEvent, KMO_UserEvent::fromQMouseEvent(&later));
  EXPECT_EQ(prompt.capturedEvent.toString(QKeySequence::PortableText), QStringLiteral("Mouse:Alt+RClick"));
  EXPECT_TRUE(f.keyReachesWidget());
}

TEST(KMO_KeyCapture, WheelStepTakesTheLargerDirectionAndItsSign) {
  struct wheel_case_t {
    QPoint angle;
    quint32 orientation;
    qint32 delta;
  };
  // The axis with the larger absolute angle wins: (-120, 30) is horizontal with delta -1, as 120
  // exceeds 30. A tie such as (60, 60) goes to vertical. The delta is a sign, not a distance, and
  // is +1 just for an angle above zero, so (0, 0) yields vertical -1.
  const wheel_case_t cases[] = {{QPoint(0, 120), Qt::Vertical, +1},
                                {QPoint(0, -120), Qt::Vertical, -1},
                                {QPoint(-120, 30), Qt::Horizontal, -1},
                                {QPoint(120, -30), Qt::Horizontal, +1},
                                {QPoint(60, 60), Qt::Vertical, +1},
                                {QPoint(0, 0), Qt::Vertical, -1}};
  for (const wheel_case_t& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angle.x() << "," << c.angle.y());
    CaptureFixture f;
    KMO_KeyCapture prompt(QStringLiteral("Zoom"), QString(), 0, false, &f.window);
    ASSERT_EQ(f.run(prompt, {wheel(c.angle, Qt::ShiftModifier)}), 1);
    EXPECT_EQ(prompt.capturedEvent.type, quint32(KMO_UserEvent::Wheel));
    EXPECT_EQ(prompt.capturedEvent.wheel.orientation, c.orientation);
    EXPECT_EQ(prompt.capturedEvent.wheel.delta, c.delta);
    EXPECT_EQ(prompt.capturedEvent.wheel.modifiers, quint32(Qt::ShiftModifier));
    // The same step converted outside the prompt must equal the capture, or a stored wheel trigger
    // would not match when it is used later.
    QWheelEvent later = wheelStep(c.angle, Qt::ShiftModifier);
    EXPECT_EQ(prompt.capturedEvent, KMO_UserEvent::fromQWheelEvent(&later));
    EXPECT_TRUE(f.keyReachesWidget());
  }
}

TEST(KMO_KeyCapture, EveryOtherWayOutFreesTheInput) {
  struct way_out_t {
    const char* name;
    std::function<void(KMO_KeyCapture& prompt, CaptureFixture& f)> leave;
  };
  const way_out_t ways[] = {
      {"the prompt is closed", [](KMO_KeyCapture& prompt, CaptureFixture&) { prompt.close(); }},
      {"the parent window is closed", [](KMO_KeyCapture&, CaptureFixture& f) { f.window.close(); }},
      {"the parent window is hidden", [](KMO_KeyCapture&, CaptureFixture& f) { f.window.hide(); }},
  };
  for (const way_out_t& way : ways) {
    SCOPED_TRACE(way.name);
    CaptureFixture f;
    KMO_KeyCapture prompt(QStringLiteral("Open file"), QString(), 0, false, &f.window);
    // Expecting 0 tells a real way out from the time limit, which would give -1. Capturing by
    // reference is fine because run() returns before the loop variables go.
    EXPECT_EQ(f.run(prompt, {[&](KMO_KeyCapture& p, QWidget&) { way.leave(p, f); }}), 0);
    EXPECT_FALSE(prompt.captured);
    EXPECT_TRUE(f.keyReachesWidget());
  }
}

// Only the prompt's own window ends the capture by going away: another
// window hidden or closed, or a widget inside its window hidden, leaves it
// waiting for the key.
TEST(KMO_KeyCapture, OtherWindowsGoingAwayLeaveTheCaptureRunning) {
  CaptureFixture f;
  // Both extra windows are shown first so that hiding and closing them really sends the events the
  // prompt must ignore.
  QWidget other;
  other.show();
  QWidget closed;
  closed.show();
  KMO_KeyCapture prompt(QStringLiteral("Open file"), QString(), 0, true, &f.window);
  // The target is the edit field inside the prompt's parent window, so its hide event comes from a
  // child, not from the window itself.
  const auto leave = [&](KMO_KeyCapture&, QWidget& target) {
    other.hide();
    closed.close();
    target.hide();
  };
  // The key still goes to the now hidden field; sendEvent does not need a visible receiver, and
  // the prompt must still be there to take it.
  EXPECT_EQ(f.run(prompt, {leave, key(Qt::Key_C, Qt::ControlModifier)}), 1);
  EXPECT_TRUE(prompt.captured);
  EXPECT_EQ(prompt.capturedEvent.sequence.toString(), QStringLiteral("Ctrl+C"));
}

TEST(KMO_KeyCapture, DeletingTheParentDuringTheCaptureFreesTheInput) {
  QLineEdit other;
  // Parent and prompt live on the heap because deleting the parent also deletes its child prompt;
  // a prompt on the stack would be destroyed twice.
  auto* parent = new QWidget;
  parent->show();
  // QPointer turns null when the prompt is destroyed, which lets the test check that without
  // touching freed memory.
  QPointer<KMO_KeyCapture> prompt = new KMO_KeyCapture(QStringLiteral("Open file"), QString(), 0, false, parent);
  // Fires inside the loop started below, so the prompt disappears while its own exec() is still on
  // the stack.
  QTimer::singleShot(0, parent, [parent] { delete parent; });
  prompt->exec();
  EXPECT_TRUE(prompt.isNull());
  // The probe goes to a separate field that outlives the parent; an interception left behind by
  // the deleted prompt would swallow the key or crash.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  QApplication::sendEvent(&other, &press);
  EXPECT_EQ(other.text(), QStringLiteral("x"));
}

TEST(KMO_KeyCapture, MessageNamesTheActionTheTriggerAndWhatItTakes) {
  // The message is built by the constructor, so no loop is needed. An empty old trigger gives the
  // "Adding" wording, a filled one the "Replacing" wording.
  const KMO_KeyCapture adding(QStringLiteral("Open file"), QString(), 0, false, nullptr);
  EXPECT_TRUE(adding.messageLabel->text().startsWith(QStringLiteral("<p>Adding new shortcut for <b>Open file</b><p>")));
  EXPECT_TRUE(adding.messageLabel->text().contains(QStringLiteral("<li>Or use Mouse Wheel")));
  EXPECT_TRUE(adding.messageLabel->text().endsWith(
      QStringLiteral("<p><b>To cancel Key Capture press 'Shift' key three times</b>")));
  const KMO_KeyCapture replacing(QStringLiteral("Custom WB"), QStringLiteral("Alt+LClick"), 1, false, nullptr);
  EXPECT_TRUE(replacing.messageLabel->text().startsWith(
      QStringLiteral("Replacing existing shortcut <b>Alt+LClick</b> for <b>Custom WB</b><p>")));
  EXPECT_TRUE(replacing.messageLabel->text().contains(
      QStringLiteral("<p>Keyboard and Mouse Wheel shortcuts are not supported for this action")));
  EXPECT_EQ(replacing.windowFlags() & (Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
            Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
}

// The prompt is a dialog of its own name that takes the keyboard focus, its
// message across the top row of its grid.
TEST(KMO_KeyCapture, ThePromptTakesTheFocusWithItsMessageOnTop) {
  const KMO_KeyCapture capture(QStringLiteral("Open file"), QString(), 0, false, nullptr);
  EXPECT_EQ(capture.windowTitle(), QStringLiteral("Key Capture"));
  EXPECT_EQ(capture.focusPolicy(), Qt::StrongFocus);
  ASSERT_NE(capture.layout, nullptr);
  // An empty cell yields a null item, so the item is tested before its widget is asked for, and
  // the check fails instead of crashing.
  EXPECT_EQ(capture.layout->itemAtPosition(0, 0) ? capture.layout->itemAtPosition(0, 0)->widget() : nullptr,
            capture.messageLabel);
  int row = -1, column = -1, rows = 0, columns = 0;
  capture.layout->getItemPosition(capture.layout->indexOf(capture.messageLabel), &row, &column, &rows, &columns);
  // Row 0, column 0, one row high and three columns wide.
  EXPECT_EQ(std::make_tuple(row, column, rows, columns), std::make_tuple(0, 0, 1, 3));
  EXPECT_FALSE(capture.styleSheet().isEmpty());
}

TEST(KMO_KeyCapture, BackgroundFollowsThePalettesLightness) {
  // The palette belongs to the whole application, so it is saved here and put back before the
  // checks, or later tests would run with altered colours.
  const QPalette original = QApplication::palette();
  QPalette palette = original;
  palette.setColor(QPalette::Active, QPalette::Window, QColor(200, 200, 200));
  QApplication::setPalette(palette);
  const KMO_KeyCapture onLight(QStringLiteral("A"), QString(), 0, false, nullptr);
  // Qt::gray is #a0a0a4, brighter than middle grey, yet it still gets the dark background; the
  // switch to white lies somewhere above it and no higher than 200.
  palette.setColor(QPalette::Active, QPalette::Window, QColor(Qt::gray));
  QApplication::setPalette(palette);
  const KMO_KeyCapture onGrey(QStringLiteral("A"), QString(), 0, false, nullptr);
  QApplication::setPalette(original);
  // The first prompt still has its light style although the palette changed after it was built, so
  // the colours are chosen at construction.
  EXPECT_TRUE(onLight.styleSheet().contains(QStringLiteral("solid #303030")));
  EXPECT_TRUE(onLight.styleSheet().contains(QStringLiteral("background: #ffffff")));
  EXPECT_TRUE(onGrey.styleSheet().contains(QStringLiteral("solid #808080")));
  EXPECT_TRUE(onGrey.styleSheet().contains(QStringLiteral("background: #404040")));
}

// Once a capture is cancelled or done the prompt stays up for its closing
// delay; keys typed then already go to the program, not to the prompt. So
// do keys typed as soon as the prompt is closed, hidden or rejected, before
// its loop has ended.
TEST(KMO_KeyCapture, KeysTypedWhileThePromptClosesReachTheProgram) {
  const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
  const struct {
    const char* name;
    std::vector<input_t> end;
    int result;
  } cases[] = {
      {"cancelled", {key(Qt::Key_Shift, shift), key(Qt::Key_Shift, shift), key(Qt::Key_Shift, shift)}, 0},
      {"captured", {key(Qt::Key_B, Qt::ControlModifier)}, 1},
      {"closed", {[](KMO_KeyCapture& p, QWidget&) { p.close(); }}, 0},
      {"hidden", {[](KMO_KeyCapture& p, QWidget&) { p.hide(); }}, 0},
      {"rejected", {[](KMO_KeyCapture& p, QWidget&) { p.reject(); }}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CaptureFixture f;
    KMO_KeyCapture prompt(QStringLiteral("Open file"), QString(), 0, false, &f.window);
    // The probe is appended to a copy as the last input. It runs in the same callback as the
    // ending input, before control returns to the loop.
    std::vector<input_t> inputs = c.end;
    bool reached = false;
    // The answer is stored during the loop; probing after run() would only show that input is free
    // once the prompt has ended.
    inputs.push_back([&](KMO_KeyCapture&, QWidget&) { reached = f.keyReachesWidget(); });
    EXPECT_EQ(f.run(prompt, inputs), c.result);
    EXPECT_TRUE(reached);
  }
}
