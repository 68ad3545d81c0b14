/*
 * Checks the trigger value that stands for a key sequence, a mouse button or a wheel step, and its
 * conversions from and to text and from Qt's mouse and wheel events. Expected values are built
 * field by field by small helpers, so the parser is not checked against itself. One table drives
 * the reading and writing tests: each text is parsed, compared with the built value, written, and
 * read once more. Other tests fix which fields count in a comparison and what null, empty or
 * out-of-range input gives.
 */
#include "shortcuts/base/kmo_user_event.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <ostream>

#include <gtest/gtest.h>

namespace {

constexpr quint32 Shift = Qt::ShiftModifier;
constexpr quint32 Ctrl = Qt::ControlModifier;
constexpr quint32 Alt = Qt::AltModifier;

// The portable form carries the prefix that tells the kinds apart and is the one that can be read
// back; the readable form below has no prefix.
QString portable(const KMO_UserEvent& event) { return event.toString(QKeySequence::PortableText); }
QString readable(const KMO_UserEvent& event) { return event.toString(QKeySequence::NativeText); }

KMO_UserEvent mouseEvent(quint32 button, quint32 modifiers) {
  KMO_UserEvent event;
  event.type = KMO_UserEvent::Mouse;
  event.mouse = {button, modifiers};
  return event;
}

KMO_UserEvent wheelEvent(quint32 orientation, qint32 delta, quint32 modifiers) {
  KMO_UserEvent event;
  event.type = KMO_UserEvent::Wheel;
  // The struct's order differs from the parameters: modifiers come first. Modifiers and
  // orientation have the same type, so swapping them would compile without complaint.
  event.wheel = {modifiers, orientation, delta};
  return event;
}

KMO_UserEvent keyEvent(const char* sequence) {
  KMO_UserEvent event;
  event.type = KMO_UserEvent::Key;
  // Takes the sequence without a "Key:" prefix, since QKeySequence does not know it.
  event.sequence = QKeySequence::fromString(QLatin1String(sequence), QKeySequence::PortableText);
  return event;
}

// What is written may differ from the text that was read, because writing puts modifiers in a
// fixed order and adds the prefix.
struct parse_case_t {
  const char* text;
  KMO_UserEvent read;
  const char* written;
};

// Modifier words ignore case and order, button names are exact, a "+" at the
// very start belongs to the name, an unknown wheel direction keeps the fresh
// wheel part (vertical, no delta, written as "down"), and only the exact
// prefix "Key:" is taken off a key sequence.
const parse_case_t parseCases[] = {
    {"Mouse:Shift+RClick", mouseEvent(0x2, Shift), "Mouse:Shift+RClick"},
    {"Mouse:LClick", mouseEvent(0x1, 0), "Mouse:LClick"},
    {"Mouse:+LClick", mouseEvent(0x0, 0), "Mouse:None"},
    {"Mouse:Ctrl+Shift+MClick", mouseEvent(0x4, Ctrl | Shift), "Mouse:Ctrl+Shift+MClick"},
    {"Mouse:shift+ctrl+MClick", mouseEvent(0x4, Ctrl | Shift), "Mouse:Ctrl+Shift+MClick"},
    {"Mouse:Ctrl+mclick", mouseEvent(0x0, Ctrl), "Mouse:Ctrl+None"},
    {"Mouse:Hyper+Alt+ExtraButton24", mouseEvent(0x4000000, Alt), "Mouse:Alt+ExtraButton24"},
    {"Mouse:NoButton", mouseEvent(0x0, 0), "Mouse:None"},
    {"Wheel:Alt+WLeft", wheelEvent(Qt::Horizontal, +1, Alt), "Wheel:Alt+WLeft"},
    {"Wheel:WRight", wheelEvent(Qt::Horizontal, -1, 0), "Wheel:WRight"},
    {"Wheel:Shift+Ctrl+WUp", wheelEvent(Qt::Vertical, +1, Ctrl | Shift), "Wheel:Ctrl+Shift+WUp"},
    {"Wheel:WDown", wheelEvent(Qt::Vertical, -1, 0), "Wheel:WDown"},
    {"Wheel:WSideways", wheelEvent(Qt::Vertical, 0, 0), "Wheel:WDown"},
    {"Ctrl+O", keyEvent("Ctrl+O"), "Key:Ctrl+O"},
    {"Key:Ctrl+O", keyEvent("Ctrl+O"), "Key:Ctrl+O"},
    {"Shift+Alt+M", keyEvent("Alt+Shift+M"), "Key:Alt+Shift+M"},
    {"Key:Ctrl+,", keyEvent("Ctrl+,"), "Key:Ctrl+,"},
    {"key:Ctrl+O", keyEvent("key:Ctrl+O"), "Key:"},
    {"mouse:LClick", keyEvent("mouse:LClick"), "Key:"},
};

}  // namespace

// Stands outside the unnamed namespace because GoogleTest finds it through the namespace of
// KMO_UserEvent. The delta is printed as well, since steps of 1 and 120 write the same text and a
// failure would otherwise show two equal values.
void PrintTo(const KMO_UserEvent& event, std::ostream* out) {
  *out << event.type << " \"" << portable(event).toStdString() << "\" delta " << event.wheel.delta;
}

TEST(KMO_UserEvent, PortableTextsReadAndWriteEveryKind) {
  for (const parse_case_t& c : parseCases) {
    SCOPED_TRACE(c.text);
    const KMO_UserEvent event(QString::fromLatin1(c.text));
    EXPECT_EQ(event, c.read);
    EXPECT_EQ(portable(event), QLatin1String(c.written));
    // Written and read back, a trigger keeps both of its text forms.
    const KMO_UserEvent again(portable(event));
    // Compares texts and not events, because an event may change on the way: "Wheel:WSideways" has
    // delta 0, is written as "Wheel:WDown" and comes back with delta -1.
    EXPECT_EQ(portable(again), portable(event));
    EXPECT_EQ(readable(again), readable(event));
  }
  EXPECT_NE(KMO_UserEvent(QStringLiteral("key:Ctrl+O")), keyEvent("Ctrl+O"));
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
  // Left is the positive horizontal direction. Zero is not positive, so it is spelled as the
  // opposite one, just as a vertical step without delta is written as down.
  wheel.wheel.delta = 0;
  EXPECT_EQ(wheel.toFullString(QKeySequence::NativeText), QStringLiteral("Wheel Right"));
  // A key sequence has no longer spelling, so its full text equals the ordinary portable one.
  EXPECT_EQ(KMO_UserEvent(QStringLiteral("F9")).toFullString(QKeySequence::PortableText), QStringLiteral("Key:F9"));
}

TEST(KMO_UserEvent, SeveralButtonsAreWrittenAsTheLowest) {
  KMO_UserEvent event(QStringLiteral("Mouse:RClick"));
  // A combined mask of 3 holds the left and the right button. The lowest bit, 1, decides the name,
  // so reading the text back yields the left button alone.
  event.mouse.button = 0x1 | 0x2;
  EXPECT_EQ(portable(event), QStringLiteral("Mouse:LClick"));
  EXPECT_EQ(event.toFullString(QKeySequence::NativeText), QStringLiteral("Left Click"));
  EXPECT_EQ(KMO_UserEvent(portable(event)).mouse.button, 0x1u);
}

TEST(KMO_UserEvent, AnEventOfNoKindHasNoText) {
  KMO_UserEvent event;
  EXPECT_EQ(event.type, quint32(KMO_UserEvent::None));
  // These starting values matter for parsing, where a wheel text with an unknown direction leaves
  // them as they are.
  EXPECT_EQ(event.wheel.orientation, quint32(Qt::Vertical));
  EXPECT_EQ(event.wheel.delta, 0);
  for (auto format : {QKeySequence::PortableText, QKeySequence::NativeText}) {
    EXPECT_TRUE(event.toString(format).isEmpty());
    EXPECT_TRUE(event.toFullString(format).isEmpty());
  }
  // A number that matches no kind is treated like None and gives an empty text.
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
  // Events of different kinds are unequal before any of their fields are considered.
  EXPECT_NE(KMO_UserEvent(QStringLiteral("Key:Ctrl+O")), KMO_UserEvent(QStringLiteral("Mouse:LClick")));
  // Events of no kind are all the same, whatever their other fields hold.
  KMO_UserEvent none, otherNone;
  otherNone.wheel.delta = 120;
  otherNone.mouse.modifiers = Qt::AltModifier;
  EXPECT_EQ(none, otherNone);
  EXPECT_NE(none, up);
}

TEST(KMO_UserEvent, MousePressGivesItsOwnButtonAndModifiers) {
  // The left button is still held: the trigger is the button of this press.
  const QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 4), Qt::RightButton,
                          Qt::LeftButton | Qt::RightButton, Qt::AltModifier);
  const KMO_UserEvent event = KMO_UserEvent::fromQMouseEvent(&press);
  EXPECT_EQ(event, KMO_UserEvent(QStringLiteral("Mouse:Alt+RClick")));
  EXPECT_EQ(readable(event), QStringLiteral("Alt+RClick"));
  // A null event still gives a trigger of the mouse kind, with no button and no modifiers, and not
  // one of kind None.
  EXPECT_EQ(KMO_UserEvent::fromQMouseEvent(nullptr), mouseEvent(0, 0));
}

TEST(KMO_UserEvent, WheelStepTakesTheLargerComponentsSign) {
  struct wheel_case_t {
    QPoint angle;
    Qt::KeyboardModifiers modifiers;
    const char* trigger;
  };
  // The step is reduced to its direction, so 120 equals the +1 of "WUp". For (-120, 30) the
  // horizontal part is larger and its minus sign means right. At (60, -60) both are equally large
  // and the vertical one wins. A step of (0, 0) counts as down, with delta -1.
  const wheel_case_t cases[] = {
      {{0, 120}, Qt::NoModifier, "Wheel:WUp"},
      {{0, -120}, Qt::NoModifier, "Wheel:WDown"},
      {{-120, 30}, Qt::NoModifier, "Wheel:WRight"},
      {{60, -60}, Qt::NoModifier, "Wheel:WDown"},
      {{0, 0}, Qt::NoModifier, "Wheel:WDown"},
      {{0, 120}, Qt::ShiftModifier, "Wheel:Shift+WUp"},
  };
  for (const wheel_case_t& c : cases) {
    SCOPED_TRACE(c.trigger);
    // The pixel delta stays null, so the angle is the only movement these events carry.
    const QWheelEvent step(QPointF(5, 5), QPointF(5, 5), QPoint(), c.angle, Qt::NoButton, c.modifiers,
                           Qt::NoScrollPhase, false);
    EXPECT_EQ(KMO_UserEvent::fromQWheelEvent(&step), KMO_UserEvent(QLatin1String(c.trigger)));
  }
  // Without an event the delta stays 0, which differs from the -1 that a real event with a zero
  // angle gives.
  EXPECT_EQ(KMO_UserEvent::fromQWheelEvent(nullptr), wheelEvent(Qt::Vertical, 0, 0));
}
