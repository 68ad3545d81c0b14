/*
 * Feeds scripted key presses to captureKeyPress and checks how the capture ends and which trigger
 * it leaves behind. The helper run() carries the count of Shift presses from one press to the next
 * and stops at the first outcome other than Wait, so a test states a whole series and its one
 * result. The tests cover cancelling by repeated Shift, modifiers pressed alone, and the option
 * that drops a Shift already contained in the typed character.
 */
#include <gtest/gtest.h>

#include "shortcuts/base/key_capture_rules.h"

namespace {

struct press_t {
  int key;
  quint32 modifiers;
};

// Feeds presses to one capture until it ends; the outcome and what it took.
key_capture_outcome_t run(std::initializer_list<press_t> presses, bool removeExtraShift, KMO_UserEvent& event,
                          int* pressesUsed = nullptr) {
  // Belongs to one capture: it must outlive the single press for the Shift count to grow, and it
  // starts at zero again with the next run().
  int shifts = 0;
  int used = 0;
  for (const press_t& press : presses) {
    // Counted before the call, so the number includes the press that ended the capture.
    ++used;
    const auto outcome = captureKeyPress(shifts, press.key, press.modifiers, removeExtraShift, event);
    if (outcome != key_capture_outcome_t::Wait) {
      if (pressesUsed) *pressesUsed = used;
      return outcome;
    }
  }
  // The presses ran out while the capture was still waiting, so all of them were used.
  if (pressesUsed) *pressesUsed = used;
  return key_capture_outcome_t::Wait;
}

const quint32 shift = Qt::ShiftModifier;
const quint32 ctrl = Qt::ControlModifier;

}  // namespace

TEST(KeyCaptureRules, ShiftPressesCancelOnlyOnTheThirdInARow) {
  KMO_UserEvent event;
  // Two Shift presses stay below the limit of three, and the A that follows is still recorded with
  // its Shift.
  EXPECT_EQ(run({{Qt::Key_Shift, shift}, {Qt::Key_Shift, shift}, {Qt::Key_A, shift}}, false, event),
            key_capture_outcome_t::Captured);
  EXPECT_EQ(event.sequence, QKeySequence(QStringLiteral("Shift+A")));
  int used = 0;
  EXPECT_EQ(run({{Qt::Key_Shift, shift}, {Qt::Key_Shift, shift | ctrl}, {Qt::Key_Shift, shift | ctrl},
                 {Qt::Key_A, 0}},
                false, event, &used),
            key_capture_outcome_t::Cancel);
  // Three of the four presses were used: the third Shift cancelled and A was never fed. Ctrl being
  // held during the second and third did not break the row.
  EXPECT_EQ(used, 3);
  // A Ctrl press in between starts the count again; the lone Ctrl records nothing.
  EXPECT_EQ(run({{Qt::Key_Shift, shift}, {Qt::Key_Shift, shift}, {Qt::Key_Control, ctrl}, {Qt::Key_Shift, shift},
                 {Qt::Key_Shift, shift}},
                false, event),
            key_capture_outcome_t::Wait);
}

TEST(KeyCaptureRules, LoneModifiersWaitAndTheNextKeyIsTakenWithThem) {
  KMO_UserEvent event;
  EXPECT_EQ(run({{Qt::Key_Control, ctrl}, {Qt::Key_Alt, ctrl | Qt::AltModifier}, {Qt::Key_Meta, ctrl}}, false, event),
            key_capture_outcome_t::Wait);
  // The lone Ctrl is waited through and C ends the capture. Its own modifiers supply the Ctrl of
  // the recorded trigger.
  EXPECT_EQ(run({{Qt::Key_Control, ctrl}, {Qt::Key_C, ctrl}}, false, event), key_capture_outcome_t::Captured);
  EXPECT_EQ(event.type, quint32(KMO_UserEvent::Key));
  EXPECT_EQ(event.sequence, QKeySequence(QStringLiteral("Ctrl+C")));
  EXPECT_EQ(run({{Qt::Key_unknown, 0}}, false, event), key_capture_outcome_t::Unknown);
}

TEST(KeyCaptureRules, ExtraShiftGoesFromDigitsPunctuationAndSpecialKeysOnly) {
  struct shift_case_t {
    int key;
    quint32 modifiers;
    const char* withOption;
    const char* withoutOption;
  };
  // Each case gives the text with the option on, then off. Space (0x20) lies just below "!" (0x21)
  // and keeps its Shift, as do letters and the brace (0x7B). Removing Shift leaves other modifiers
  // alone: Ctrl+Shift+F5 becomes Ctrl+F5, and the keypad's Left keeps its Num.
  const shift_case_t cases[] = {
      {Qt::Key_Exclam, shift, "!", "Shift+!"},
      {Qt::Key_At, shift, "@", "Shift+@"},  // 0x40, the end of the first range
      {Qt::Key_Left, shift, "Left", "Shift+Left"},
      {Qt::Key_F5, shift | ctrl, "Ctrl+F5", "Ctrl+Shift+F5"},
      {Qt::Key_questiondown, shift, "¿", "Shift+¿"},  // 0xBF, the start of the second
      {Qt::Key_A, shift, "Shift+A", "Shift+A"},
      {Qt::Key_Space, shift, "Shift+Space", "Shift+Space"},
      {Qt::Key_BraceLeft, shift, "Shift+{", "Shift+{"},
      {Qt::Key_cedilla, shift, "Shift+¸", "Shift+¸"},  // 0xB8, inside the kept range
      {Qt::Key_Left, shift | Qt::KeypadModifier, "Num+Left", "Shift+Num+Left"},
  };
  for (const shift_case_t& c : cases) {
    SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
    for (bool option : {true, false}) {
      // A new event for each option value, so the text of the first pass cannot stand in for a
      // result the second failed to write.
      KMO_UserEvent event;
      ASSERT_EQ(run({{c.key, c.modifiers}}, option, event), key_capture_outcome_t::Captured);
      EXPECT_EQ(event.sequence.toString(QKeySequence::PortableText),
                QString::fromUtf8(option ? c.withOption : c.withoutOption));
    }
  }
}
