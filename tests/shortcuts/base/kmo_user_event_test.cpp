#include "shortcuts/base/kmo_user_event.h"

#include <gtest/gtest.h>

namespace {

constexpr quint32 Shift = Qt::ShiftModifier;
constexpr quint32 Ctrl = Qt::ControlModifier;
constexpr quint32 Alt = Qt::AltModifier;

QString portable(const KMO_UserEvent& event) { return event.toString(QKeySequence::PortableText); }
QString readable(const KMO_UserEvent& event) { return event.toString(QKeySequence::NativeText); }

struct mouse_case_t {
  const char* text;
  quint32 button;
  quint32 modifiers;
  const char* written;
};

// Modifier words ignore case and order, button names are exact, and a "+"
// at the very start belongs to the button name.
constexpr mouse_case_t mouseCases[] = {
    {"Mouse:Shift+RClick", 0x2, Shift, "Mouse:Shift+RClick"},
    {"Mouse:LClick", 0x1, 0, "Mouse:LClick"},
    {"Mouse:+LClick", 0x0, 0, "Mouse:None"},
    {"Mouse:Ctrl+Shift+MClick", 0x4, Ctrl | Shift, "Mouse:Ctrl+Shift+MClick"},
    {"Mouse:shift+ctrl+MClick", 0x4, Ctrl | Shift, "Mouse:Ctrl+Shift+MClick"},
    {"Mouse:Ctrl+mclick", 0x0, Ctrl, "Mouse:Ctrl+None"},
    {"Mouse:Hyper+Alt+ExtraButton24", 0x4000000, Alt, "Mouse:Alt+ExtraButton24"},
    {"Mouse:NoButton", 0x0, 0, "Mouse:None"},
};

struct wheel_case_t {
  const char* text;
  quint32 orientation;
  qint32 delta;
  quint32 modifiers;
  const char* written;
};

// An unknown direction keeps the fresh wheel part (vertical, no delta),
// which is written as "down".
constexpr wheel_case_t wheelCases[] = {
    {"Wheel:Alt+WLeft", Qt::Horizontal, +1, Alt, "Wheel:Alt+WLeft"},
    {"Wheel:WRight", Qt::Horizontal, -1, 0, "Wheel:WRight"},
    {"Wheel:Shift+Ctrl+WUp", Qt::Vertical, +1, Ctrl | Shift, "Wheel:Ctrl+Shift+WUp"},
    {"Wheel:WDown", Qt::Vertical, -1, 0, "Wheel:WDown"},
    {"Wheel:WSideways", Qt::Vertical, 0, 0, "Wheel:WDown"},
};

struct key_case_t {
  const char* text;
  const char* sequence;  // the portable text the sequence is read from
  const char* written;
};

// Only the exact prefix "Key:" is taken off; anything else is a key
// sequence text as a whole.
constexpr key_case_t keyCases[] = {
    {"Ctrl+O", "Ctrl+O", "Key:Ctrl+O"},
    {"Key:Ctrl+O", "Ctrl+O", "Key:Ctrl+O"},
    {"key:Ctrl+O", "key:Ctrl+O", "Key:"},
    {"Shift+Alt+M", "Alt+Shift+M", "Key:Alt+Shift+M"},
    {"Key:Ctrl+,", "Ctrl+,", "Key:Ctrl+,"},
    {"mouse:LClick", "mouse:LClick", "Key:"},
};

// Writing a trigger and reading it back keeps both of its text forms.
void expectStableTexts(const KMO_UserEvent& event) {
  const KMO_UserEvent again(portable(event));
  EXPECT_EQ(portable(again), portable(event));
  EXPECT_EQ(readable(again), readable(event));
}

}  // namespace

TEST(KMO_UserEvent, MouseTextsReadAndWriteButtonAndModifiers) {
  for (const mouse_case_t& c : mouseCases) {
    SCOPED_TRACE(c.text);
    const KMO_UserEvent event(QString::fromLatin1(c.text));
    EXPECT_EQ(event.type, quint32(KMO_UserEvent::Mouse));
    EXPECT_EQ(event.mouse.button, c.button);
    EXPECT_EQ(event.mouse.modifiers, c.modifiers);
    EXPECT_EQ(portable(event), QLatin1String(c.written));
    expectStableTexts(event);
  }
}

TEST(KMO_UserEvent, WheelTextsReadAndWriteDirectionAndModifiers) {
  for (const wheel_case_t& c : wheelCases) {
    SCOPED_TRACE(c.text);
    const KMO_UserEvent event(QString::fromLatin1(c.text));
    EXPECT_EQ(event.type, quint32(KMO_UserEvent::Wheel));
    EXPECT_EQ(event.wheel.orientation, c.orientation);
    EXPECT_EQ(event.wheel.delta, c.delta);
    EXPECT_EQ(event.wheel.modifiers, c.modifiers);
    EXPECT_EQ(portable(event), QLatin1String(c.written));
    expectStableTexts(event);
  }
}

TEST(KMO_UserEvent, TextsWithoutExactPrefixAreKeySequences) {
  for (const key_case_t& c : keyCases) {
    SCOPED_TRACE(c.text);
    const KMO_UserEvent event(QString::fromLatin1(c.text));
    EXPECT_EQ(event.type, quint32(KMO_UserEvent::Key));
    EXPECT_EQ(event.sequence, QKeySequence::fromString(QLatin1String(c.sequence), QKeySequence::PortableText));
    EXPECT_EQ(portable(event), QLatin1String(c.written));
  }
  EXPECT_NE(KMO_UserEvent(QStringLiteral("key:Ctrl+O")), KMO_UserEvent(QStringLiteral("Ctrl+O")));
}

TEST(KMO_UserEvent, ReadableTextsDropThePrefix) {
  EXPECT_EQ(readable(KMO_UserEvent(QStringLiteral("Mouse:Shift+RClick"))), QStringLiteral("Shift+RClick"));
  EXPECT_EQ(readable(KMO_UserEvent(QStringLiteral("Wheel:Alt+WLeft"))), QStringLiteral("Alt+WLeft"));
  EXPECT_EQ(readable(KMO_UserEvent(QStringLiteral("Key:Ctrl+O"))), QStringLiteral("Ctrl+O"));
}

TEST(KMO_UserEvent, FullTextsSpellButtonsAndDirectionsOut) {
  const KMO_UserEvent click(QStringLiteral("Mouse:Ctrl+MClick"));
  EXPECT_EQ(click.toFullString(QKeySequence::PortableText), QStringLiteral("Mouse:Ctrl+Middle Click"));
  EXPECT_EQ(click.toFullString(QKeySequence::NativeText), QStringLiteral("Ctrl+Middle Click"));
  KMO_UserEvent wheel(QStringLiteral("Wheel:WLeft"));
  EXPECT_EQ(wheel.toFullString(QKeySequence::NativeText), QStringLiteral("Wheel Left"));
  wheel.wheel.delta = 0;
  EXPECT_EQ(wheel.toFullString(QKeySequence::NativeText), QStringLiteral("Wheel Right"));
  EXPECT_EQ(KMO_UserEvent(QStringLiteral("F9")).toFullString(QKeySequence::PortableText), QStringLiteral("Key:F9"));
}

TEST(KMO_UserEvent, SeveralButtonsAreWrittenAsTheLowest) {
  KMO_UserEvent event(QStringLiteral("Mouse:RClick"));
  event.mouse.button = 0x1 | 0x2;
  EXPECT_EQ(portable(event), QStringLiteral("Mouse:LClick"));
  EXPECT_EQ(event.toFullString(QKeySequence::NativeText), QStringLiteral("Left Click"));
  EXPECT_EQ(KMO_UserEvent(portable(event)).mouse.button, 0x1u);
}

TEST(KMO_UserEvent, AnEventOfNoKindHasNoText) {
  KMO_UserEvent event;
  EXPECT_EQ(event.type, quint32(KMO_UserEvent::None));
  EXPECT_EQ(event.wheel.orientation, quint32(Qt::Vertical));
  EXPECT_EQ(event.wheel.delta, 0);
  for (auto format : {QKeySequence::PortableText, QKeySequence::NativeText}) {
    EXPECT_TRUE(event.toString(format).isEmpty());
    EXPECT_TRUE(event.toFullString(format).isEmpty());
  }
  event.type = 7;
  EXPECT_TRUE(portable(event).isEmpty());
}

TEST(KMO_UserEvent, EqualityComparesOnlyTheFieldsOfItsKind) {
  KMO_UserEvent a(QStringLiteral("Mouse:Alt+LClick"));
  KMO_UserEvent b(QStringLiteral("Mouse:Alt+LClick"));
  b.wheel.delta = 5;  // not part of a mouse trigger
  EXPECT_EQ(a, b);
  b.mouse.modifiers = 0;
  EXPECT_NE(a, b);
  KMO_UserEvent up(QStringLiteral("Wheel:WUp"));
  KMO_UserEvent bigUp = up;
  bigUp.wheel.delta = 120;  // same direction, but not the same value
  EXPECT_NE(up, bigUp);
  EXPECT_NE(KMO_UserEvent(QStringLiteral("Key:Ctrl+O")), KMO_UserEvent(QStringLiteral("Mouse:LClick")));
}
