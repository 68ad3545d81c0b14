// The text forms of mouse and wheel triggers: modifier words, button names
// and the split of "<modifiers>+<name>".
#include "shortcuts/base/trigger_text.h"

#include <gtest/gtest.h>

#include "tests/support/qt_gtest_printers.h"

namespace {

TEST(TriggerText, ModifierWordsBothWays) {
  const struct {
    quint32 bits;
    const char* text;
  } cases[] = {
      {0, ""},
      {Qt::ControlModifier, "Ctrl+"},
      {Qt::ShiftModifier, "Shift+"},
      {Qt::AltModifier, "Alt+"},
      {Qt::MetaModifier, "Meta+"},
      {Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+"},
      {Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier, "Meta+Ctrl+Alt+Shift+"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(mod2string(c.bits, QKeySequence::PortableText), QString::fromLatin1(c.text));
    EXPECT_EQ(string2mod(QString::fromLatin1(c.text)), c.bits);
  }
  // Bits other than the four modifiers are not written.
  EXPECT_EQ(mod2string(Qt::KeypadModifier | Qt::ControlModifier, QKeySequence::PortableText), "Ctrl+");
  EXPECT_EQ(mod2string(Qt::KeypadModifier, QKeySequence::PortableText), QString());
  // Words in any case and order; unknown words and empty parts are ignored.
  EXPECT_EQ(string2mod("shift+CTRL"), quint32(Qt::ControlModifier | Qt::ShiftModifier));
  EXPECT_EQ(string2mod("Hyper+Alt++"), quint32(Qt::AltModifier));
  EXPECT_EQ(string2mod(""), 0u);
}

// Every row of the button table: the button of bit i - 1 is row i, its
// names lead back to it, and a set of buttons is named by its lowest.
TEST(TriggerText, EveryButtonByNameAndMask) {
  ASSERT_EQ(m_buttonsSize, 28);
  EXPECT_EQ(m_buttons[0].mask, 0u);
  for (int i = 1; i < m_buttonsSize; ++i) {
    SCOPED_TRACE(i);
    const mouse_button_t& row = m_buttons[i];
    EXPECT_EQ(row.mask, 1u << (i - 1));
    EXPECT_EQ(but2string(row.mask), QString::fromLatin1(row.name));
    EXPECT_EQ(but2fullstring(row.mask), QString::fromLatin1(row.fullName));
    EXPECT_EQ(string2but(QString::fromLatin1(row.name)), row.mask);
    EXPECT_EQ(but2string(row.mask | 0x8000000u), QString::fromLatin1(row.name));
  }
  const struct {
    quint32 mask;
    const char* name;
    const char* fullName;
  } named[] = {
      {Qt::LeftButton, "LClick", "Left Click"},        {Qt::RightButton, "RClick", "Right Click"},
      {Qt::MiddleButton, "MClick", "Middle Click"},    {Qt::BackButton, "BClick", "Back button click"},
      {Qt::ForwardButton, "FClick", "Forward button click"}, {Qt::TaskButton, "TClick", "Task button click"},
      {Qt::ExtraButton4, "ExtraButton4", "ExtraButton4"},    {Qt::ExtraButton24, "ExtraButton24", "ExtraButton24"},
      {Qt::RightButton | Qt::MiddleButton, "RClick", "Right Click"},
  };
  for (const auto& n : named) {
    SCOPED_TRACE(n.name);
    EXPECT_EQ(but2string(n.mask), QString::fromLatin1(n.name));
    EXPECT_EQ(but2fullstring(n.mask), QString::fromLatin1(n.fullName));
  }
  EXPECT_EQ(but2string(0), "None");
  EXPECT_EQ(but2fullstring(0x8000000u), "None");
  // Names are matched exactly: no other case, no full names.
  EXPECT_EQ(string2but("lclick"), 0u);
  EXPECT_EQ(string2but("Left Click"), 0u);
  EXPECT_EQ(string2but("NoButton"), 0u);
  EXPECT_EQ(string2but(""), 0u);
}

TEST(TriggerText, SplitAtTheLastPlus) {
  const struct {
    const char* text;
    quint32 modifiers;
    const char* name;
  } cases[] = {
      {"Ctrl+LClick", Qt::ControlModifier, "LClick"},
      {"Ctrl+Shift+WheelUp", Qt::ControlModifier | Qt::ShiftModifier, "WheelUp"},
      {"RClick", 0xFFu, "RClick"},  // no modifiers: the ones passed in stay
      {"+", 0xFFu, "+"},            // a leading "+" belongs to the name
      {"+MClick", 0xFFu, "+MClick"},
      {"A+", Qt::NoModifier, ""},   // an unknown word names no modifier
      {"Alt+", Qt::AltModifier, ""},
      {"Alt++", Qt::AltModifier, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    quint32 modifiers = 0xFF;
    QString name = "unset";
    splitTriggerText(QString::fromLatin1(c.text), modifiers, name);
    EXPECT_EQ(modifiers, c.modifiers);
    EXPECT_EQ(name, QString::fromLatin1(c.name));
  }
}

}  // namespace
