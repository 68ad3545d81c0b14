/*
 * Turns triggers into text and back: modifier bits to words and words to bits, one mouse button to
 * its name and a name to its mask. The button functions share the one table, m_buttons, read from
 * its first row to its last, so the row order decides which name wins. splitTriggerText cuts a
 * stored trigger in two and has string2mod read the front half; the name half is left for the
 * caller to look up, for instance with string2but.
 */
#include "shortcuts/base/trigger_text.h"

#include <iterator>

#include <QStringList>

const mouse_button_t m_buttons[] = {
    {0x0, "NoButton", "No Button"},
    {0x1, "LClick", "Left Click"},
    {0x2, "RClick", "Right Click"},
    {0x4, "MClick", "Middle Click"},
    {0x8, "BClick", "Back button click"},
    {0x10, "FClick", "Forward button click"},
    {0x20, "TClick", "Task button click"},
    {0x40, "ExtraButton4", "ExtraButton4"},
    {0x80, "ExtraButton5", "ExtraButton5"},
    {0x100, "ExtraButton6", "ExtraButton6"},
    {0x200, "ExtraButton7", "ExtraButton7"},
    {0x400, "ExtraButton8", "ExtraButton8"},
    {0x800, "ExtraButton9", "ExtraButton9"},
    {0x1000, "ExtraButton10", "ExtraButton10"},
    {0x2000, "ExtraButton11", "ExtraButton11"},
    {0x4000, "ExtraButton12", "ExtraButton12"},
    {0x8000, "ExtraButton13", "ExtraButton13"},
    {0x10000, "ExtraButton14", "ExtraButton14"},
    {0x20000, "ExtraButton15", "ExtraButton15"},
    {0x40000, "ExtraButton16", "ExtraButton16"},
    {0x80000, "ExtraButton17", "ExtraButton17"},
    {0x100000, "ExtraButton18", "ExtraButton18"},
    {0x200000, "ExtraButton19", "ExtraButton19"},
    {0x400000, "ExtraButton20", "ExtraButton20"},
    {0x800000, "ExtraButton21", "ExtraButton21"},
    {0x1000000, "ExtraButton22", "ExtraButton22"},
    {0x2000000, "ExtraButton23", "ExtraButton23"},
    {0x4000000, "ExtraButton24", "ExtraButton24"},
};
const int m_buttonsSize = int(std::size(m_buttons));

namespace {

// Qt keeps other bits, such as the keypad flag, beside these four; masking them off keeps them out
// of the key sequence in mod2string.
constexpr quint32 modifierBits = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// The first row sharing a bit with `button` wins. For 0x6 that is "RClick" (0x2), not "MClick"
// (0x4). Row 0 has mask 0 and so can never match, which makes zero input return null.
const mouse_button_t* lowestButton(quint32 button) {
  for (const mouse_button_t& row : m_buttons)
    if (row.mask & button) return &row;
  return nullptr;
}

}  // namespace

QString mod2string(quint32 modifiers, QKeySequence::SequenceFormat format) {
  const int bits = int(modifiers & modifierBits);
  return bits ? QKeySequence(bits).toString(format) : QString();
}

quint32 string2mod(const QString& text) {
  quint32 bits = 0;
  for (const QString& part : text.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
    const QString word = part.toLower();
    if (word == QLatin1String("ctrl")) bits |= Qt::ControlModifier;
    else if (word == QLatin1String("shift")) bits |= Qt::ShiftModifier;
    else if (word == QLatin1String("alt")) bits |= Qt::AltModifier;
    else if (word == QLatin1String("meta")) bits |= Qt::MetaModifier;
  }
  return bits;
}

QString but2string(quint32 button) {
  const mouse_button_t* row = lowestButton(button);
  return QString::fromLatin1(row ? row->name : "None");
}

QString but2fullstring(quint32 button) {
  const mouse_button_t* row = lowestButton(button);
  return QString::fromLatin1(row ? row->fullName : "None");
}

quint32 string2but(const QString& text) {
  // The comparison is case-sensitive, unlike the one in string2mod. "NoButton" matches row 0 and
  // returns 0, the same result as an unknown name.
  for (const mouse_button_t& row : m_buttons)
    if (text == QLatin1String(row.name)) return row.mask;
  return 0;
}

void splitTriggerText(const QString& text, quint32& modifiers, QString& name) {
  const int plus = text.lastIndexOf(QLatin1Char('+'));
  // This covers both no "+" (-1) and a "+" at index 0. `modifiers` is not written here, so the
  // caller's value survives. In "Ctrl+Shift+LClick" the last "+" is at 10, giving "Ctrl+Shift" and
  // "LClick".
  if (plus < 1) {
    name = text;
    return;
  }
  modifiers = string2mod(text.left(plus));
  name = text.mid(plus + 1);
}
